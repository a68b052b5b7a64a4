#!/usr/bin/env python3
"""The layer check: the program's own tree passes, and a small tree shows
each kind of include that it refuses and the ones it lets through."""

import os
import subprocess
import sys
import tempfile
import unittest

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(PROJECT, 'scripts', 'check-layers')

LAYERS = """\
layer platform/rtl
layer platform/ui platform/store
layer data
layer returns/common
layer payrun paysheet returns returns/uif returns/ui19
layer app
never data: platform/ui
interface paysheet: payrun/Posting.h
interface returns: returns/uif/UifReturn.h returns/ui19/Ui19Run.h
interface returns/ui19: returns/uif/UifReturn.h
private returns/common: returns
"""


def run(*args):
    return subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def tree(self, files, layers=LAYERS):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(['rm', '-rf', root]))
        for name, text in files.items():
            path = os.path.join(root, 'src', name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        with open(os.path.join(root, 'layers.txt'), 'w') as f:
            f.write(layers)
        return run('--src', os.path.join(root, 'src'), '--layers', os.path.join(root, 'layers.txt'))

    def test_the_programs_own_tree_passes(self):
        result = run()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_broken_rule_is_named_with_its_file_and_line(self):
        base = {
            'platform/rtl/Errors.h': '',
            'platform/ui/Forms.h': '#include "platform/rtl/Errors.h"\n',
            'platform/store/Table.h': '',
            'data/Money.h': '',
            'payrun/Posting.h': '',
            'payrun/Paye.h': '',
            'paysheet/Bstate.h': '',
            'app/Main.h': '',
            'returns/common/PayrollFiles.h': '',
            'returns/Joernl.h': '',
            'returns/uif/UifReturn.h': '',
            'returns/uif/UifFields.h': '',
            'returns/ui19/Ui19Run.h': '',
        }
        cases = [
            # (file, its text, expected words of the message; None: allowed)
            ('data/Rules.cpp', '#include "app/Main.h"\n', 'app is a higher layer than data'),
            ('platform/rtl/Text.cpp', '#include <QString>\n#include "data/Money.h"\n', 'data is a higher layer'),
            ('data/Show.cpp', '#include "platform/ui/Forms.h"\n', 'data never includes platform/ui'),
            ('platform/store/Cursor.cpp', '#include "platform/ui/Forms.h"\n', 'of its own layer'),
            ('paysheet/Close.cpp', '#include "payrun/Paye.h"\n', 'of its own layer'),
            ('payrun/Back.cpp', '#include "paysheet/Bstate.h"\n', 'of its own layer'),
            ('paysheet/Post.cpp', '#include "payrun/Posting.h"\n#include "data/Money.h"\n', None),
            ('app/Run.cpp', '#include "paysheet/Bstate.h"\n#include "platform/rtl/Errors.h"\n', None),
            ('data/Own.cpp', '#include "Money.h"\n#include "data/Money.h"\n#include "gen/Unknown.h"\n', None),
            ('output/BankFile.cpp', '#include "data/Money.h"\n', 'places in no layer'),
            # A climb with "../" compiles (a quoted include looks beside its
            # file first) and is refused whatever it reaches, naming the
            # rooted path.
            ('data/Up.cpp', '#include "../app/Main.h"\n', 'climbs out of its folder with "../": include "app/Main.h"'),
            ('data/Same.cpp', '#include "../data/Money.h"\n', 'include "data/Money.h"'),
            ('paysheet/Deep.cpp', '#include "../payrun/../app/Main.h"\n', 'include "app/Main.h"'),
            ('app/Gone.cpp', '#include "../gen/Unknown.h"\n', 'include the path from src/'),
            # <folder/x.h> of our own folders is judged as "folder/x.h" is;
            # Qt's and the system's headers are not.
            ('data/Angle.cpp', '#include <QString>\n#include <app/Main.h>\n', 'app is a higher layer than data'),
            ('app/Angle.cpp', '#include <QString>\n#include <data/Money.h>\n#include <sqlite3.h>\n', None),
            ('payrun/Angle.cpp', '#include <paysheet/Bstate.h>\n', 'of its own layer'),
            # The returns of one dialog: each reaches another only through
            # the headers listed for it, and what they share is theirs alone.
            ('returns/ui19/Ui19Run.cpp', '#include "returns/uif/UifReturn.h"\n#include "returns/common/PayrollFiles.h"\n',
             None),
            ('returns/Joernl.cpp', '#include "returns/ui19/Ui19Run.h"\n#include "returns/common/PayrollFiles.h"\n', None),
            ('returns/ui19/Ui19Rules.cpp', '#include "returns/uif/UifFields.h"\n',
             'returns/ui19 reaches returns/uif, of its own layer'),
            ('returns/uif/Back.cpp', '#include "returns/ui19/Ui19Run.h"\n', 'returns/uif reaches returns/ui19'),
            ('returns/uif/Frame.cpp', '#include "returns/Joernl.h"\n', 'returns/uif reaches returns,'),
            ('returns/common/Up.cpp', '#include "returns/uif/UifReturn.h"\n', 'returns/uif is a higher layer'),
            ('payrun/Files.cpp', '#include "returns/common/PayrollFiles.h"\n', 'returns/common is private to returns'),
            ('app/Files.cpp', '#include "returns/uif/UifReturn.h"\n#include <returns/common/PayrollFiles.h>\n',
             'returns/common is private to returns'),
            # An .inl file is a source like any other.
            ('data/Inline.inl', '#include "app/Main.h"\n', 'app is a higher layer than data'),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                result = self.tree({**base, name: text})
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(name, result.stderr)
                    self.assertIn(expected, result.stderr)
                    if 'no layer' not in expected:
                        self.assertRegex(result.stderr, r'%s:\d+: includes [<"]' % name.replace('.', r'\.'))

    def test_a_layer_file_that_names_a_folder_twice_or_an_unplaced_interface_is_refused(self):
        for layers in ['layer data\nlayer data\n', 'layer data\ninterface data: other/X.h\n', 'layers data\n',
                       'layer data\nprivate data: other\n']:
            with self.subTest(layers):
                result = self.tree({'data/Money.h': ''}, layers)
                self.assertEqual(result.returncode, 2, result.stderr)


if __name__ == '__main__':
    unittest.main()
