#pragma once
// The automatic backup written every time a payroll is opened: the payroll
// name and the running number kept in "Autobackup.ini" in the program
// folder, and the name of each numbered archive.

#include "platform/ini/IniFile.h"

#include <QString>

namespace kv::data {

// [AUTOBACKUP] of "Autobackup.ini" in the program folder. This is the only
// code that reads or writes the file; a missing file reads as the defaults
// and is created by the first write.
class AutoBackupSettings {
public:
    explicit AutoBackupSettings(const QString &programFolder);

    QString fileName() const { return m_ini.fileName(); }
    // The payroll to back up (default "TEST").
    QString Stelsel() const;
    void SetStelsel(const QString &name);
    // The number of the last automatic archive written (default 9, so that
    // the first archive of a new installation is number 10). A number too
    // large for an int reads as 0, which is out of range too.
    int Teller() const;
    void SetTeller(int number);

private:
    ini::IniFile m_ini;
};

// The number of the next archive: one more than `teller`, from 1 to 99;
// after 99, and after any counter outside 1 to 99 (a file edited by hand),
// it starts again at 1. So at most 99 automatic archives exist per payroll.
int nextAutoBackupNumber(int teller);

// <programFolder>/<stelsel>_autobk_<number>.zip
QString autoBackupArchivePath(const QString &programFolder, const QString &stelsel, int number);

}  // namespace kv::data
