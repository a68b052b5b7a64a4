#pragma once
// The clock reader: a coin clock read through a clock-reader library of our
// own, or through the files a clock's own program writes.
//
// "PKLOK.INI" of the program folder, [KLOK]:
//   HUIDIGEDLL   the file name of the clock-reader library. It is loaded
//                from the folder of the program's executable only; a name
//                with a folder in it ("/", "\", "..") is refused, so that no
//                library is ever loaded from a folder a clerk can write to.
//   RECORDSFILE  without a library: the file of punches that the clock's own
//                program writes (a name in the program folder, or a path).
//   NUMBERFILE   without a library: the file whose first line is the number
//                of the coin at the reader.
//
// The library's C interface. Texts are UTF-8 and zero-terminated; a buffer
// is `size` bytes long, the zero included. Every function returns 0 when it
// succeeded and anything else when it did not:
//   int Clock_GetHeader(char *buffer, int size);   the reader's header text
//   int Clock_Download(const char *recordsPath);   the clock's punches into
//                                                   the file at recordsPath
//   int Clock_ReadNumber(char *buffer, int size);  the path of a text file
//                                                   whose first line is the
//                                                   number of the coin now
//                                                   at the reader
// The punches are written to "RECORDS.DAT" of the program folder, one a
// line: clock number, date as day/month/two-digit year, time, separated by
// commas (PunchFiles.h reads them).
//
// Every failure raises ClockDriverError with the message to show: no reader
// set up, a library that cannot be loaded or lacks the function, a function
// that reports a failure, no records file, no number read.

#include "platform/rtl/Errors.h"

#include <QString>

namespace kv::attendance {

inline const QString kClockDriverIni = QStringLiteral("PKLOK.INI");
inline const QString kClockRecordsFile = QStringLiteral("RECORDS.DAT");

extern "C" {
using ClockGetHeaderFunction = int (*)(char *buffer, int size);
using ClockDownloadFunction = int (*)(const char *recordsPath);
using ClockReadNumberFunction = int (*)(char *buffer, int size);
}

class ClockDriverError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

struct ClockDriverSettings {
    QString library;      // HUIDIGEDLL
    QString recordsFile;  // RECORDSFILE
    QString numberFile;   // NUMBERFILE
};
// The settings of PKLOK.INI in `programFolder`; all empty without the file.
// The program only reads this file.
ClockDriverSettings readClockDriverSettings(const QString &programFolder);

class ClockDriver {
public:
    // `libraryFolder`: the folder the library is loaded from, the
    // executable's (os::ExecutableFolder()).
    ClockDriver(ClockDriverSettings settings, QString programFolder, QString libraryFolder);

    // Whether a library or the records file is set up.
    bool readsRecords() const;

    // The library's header text; empty without a library or without the
    // function, or when it fails. Never raises.
    QString header() const;

    // The path of the file that now holds the clock's punches: RECORDS.DAT
    // of the program folder after the library's download, or RECORDSFILE.
    // Raises ClockDriverError, also when no such file is there afterwards.
    QString downloadRecords() const;

    // The number of the coin at the reader, never empty: raises
    // ClockDriverError when no number was read.
    QString readNumber() const;

private:
    QString libraryPath() const;
    QString programFile(const QString &name) const;

    ClockDriverSettings m_settings;
    QString m_programFolder;
    QString m_libraryFolder;
};

}  // namespace kv::attendance
