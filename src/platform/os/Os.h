#pragma once
// What the program asks of the operating system: the computer's name, the
// mounted volumes that stand in for drive letters, opening a file or web
// address with the desktop, and starting another program.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::os {

// The host name of this computer; "localhost" when it has none.
QString ComputerName();

struct Volume {
    QString rootPath;     // where it is mounted, e.g. "/media/anna/USB DISK"
    QString displayName;  // its label, or the last part of rootPath without one
};

// The mounted file systems a clerk may keep backups on, as the mount table
// lists them (/proc/self/mounts, else /etc/mtab; `mountTable` names another
// table in that format, as the tests do): every mount that is mounted
// read-write on a folder this user can write to and is not one of the
// system's own (IsSystemMount). Disks, memory sticks and network shares
// alike, wherever they are mounted. A mount point mounted over counts once,
// as its top mount. Sorted by root path.
QList<Volume> WritableVolumes(const QString &mountTable = {});

// True for the system's own mounts, which are no place for backups: the
// root, /boot, /efi, /etc, /usr, /var, /tmp, /snap, /proc, /sys, /dev and
// /run with everything below them (but for the removable media under
// /run/media/), and every pseudo or virtual file system (proc, sysfs,
// tmpfs, devtmpfs, cgroup, overlay, squashfs and their kind) wherever it is
// mounted.
bool IsSystemMount(const QString &mountPoint, const QString &fileSystemType);

// Opens a file (an existing local path, made absolute) or a web address
// ("https://...", "mailto:...", "www.example.com") with the desktop's
// program for it. False when the file does not exist, the text is no address,
// no GUI application runs, or the desktop could not open it. Never waits.
bool OpenWithDesktop(const QString &fileOrUrl);

// Starts the program at the given path (a relative path is taken from the
// current folder, never searched for) with the arguments passed as they
// stand, without any shell. False when the program is missing or not
// executable, when workingDir is given and is no folder, or when it could not
// be started. Without wait it runs on alone. With wait this call blocks until
// the program ends, true only when it ended normally (not by a signal), and
// *exitCode receives its exit code (-1 when it did not run to an end). The
// program's output goes to this process's own output; its input is empty.
bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingDir = {},
                  bool wait = false, int *exitCode = nullptr);

// The folder of the running executable.
QString ExecutableFolder();

}  // namespace kv::os
