#pragma once
// Raw printing: bytes sent to a printer as they stand, with no driver, page
// setup or printer codes added, as text for a dot-matrix printer needs.
//
// The program's text prints name a printer port ("LPT1", "LPT2"). Each port
// is given its printer in the program-wide settings file, section
// [RawPrinters]:
//
//   [RawPrinters]
//   LPT1=Epson_LX350         a CUPS queue: the job goes to `lp -d Epson_LX350 -o raw`
//   LPT2=/dev/usb/lp0        a value starting with "/" is a device file, written directly
//   LpProgram=/usr/bin/lp    the lp program; "lp" (found on the PATH) when not set
//
// Port names ignore letter case. `lp` is started with an argument list,
// never through a shell, and receives the job on its standard input.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace kv::os {

struct RawPrinterTarget {
    enum class Kind { Queue, Device };
    Kind kind = Kind::Queue;
    QString port;       // the port it was found for ("LPT1")
    QString name;       // the queue's name or the device file's path
    QString lpProgram;  // the lp program (queues only)

    // The arguments lp is started with for this queue.
    QStringList lpArguments() const;
};

// The printer the settings file gives the port. Throws kv::rtl::InOutError
// naming the port and the settings file when the port has none.
RawPrinterTarget RawPrinterTargetFor(const QString &port, const QString &settingsPath);

// One print job on a port: written piece by piece, sent by Close(). A job
// for a device file writes to the device as it goes; a job for a queue is
// kept until Close() hands it to lp in one piece, so a queue never receives
// half a job. A job not closed is dropped.
class RawPrinter {
public:
    // Finds the port's printer and opens the job; a device that does not
    // exist or cannot be opened throws kv::rtl::InOutError.
    RawPrinter(const QString &port, const QString &settingsPath);
    explicit RawPrinter(const RawPrinterTarget &target);
    ~RawPrinter();
    RawPrinter(const RawPrinter &) = delete;
    RawPrinter &operator=(const RawPrinter &) = delete;

    const RawPrinterTarget &target() const { return m_target; }

    // Throws kv::rtl::InOutError when the device does not take the bytes,
    // or when the job is closed already.
    void Write(const QByteArray &bytes);
    // Ends the job. An empty job sends nothing. A queue's job is handed to
    // lp, which must end with exit code 0 within the time limit; otherwise
    // kv::rtl::InOutError with what lp said.
    void Close();

    // How long Close() waits for lp, in milliseconds (default 60 seconds).
    static void setLpTimeout(int milliseconds);

private:
    void openDevice();
    void sendToQueue();

    RawPrinterTarget m_target;
    std::unique_ptr<QFile> m_device;
    QByteArray m_job;
    bool m_written = false;
    bool m_closed = false;
};

}  // namespace kv::os
