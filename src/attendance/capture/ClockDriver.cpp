#include "attendance/capture/ClockDriver.h"

#include "platform/ini/IniFile.h"
#include "platform/os/Library.h"
#include "platform/rtl/TextFile.h"

#include <QDir>
#include <QFile>

#include <array>

namespace kv::attendance {

namespace {

const QString kKlok = QStringLiteral("KLOK");
constexpr int kTextBufferBytes = 1024;

// A library name as HUIDIGEDLL may give it: a bare file name.
bool isBareLibraryName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The library at `path` with the function `name` resolved.
template <class Function>
Function loadFunction(os::Library &library, const QString &path, const char *name)
{
    if (!library.load(path))
        throw ClockDriverError(QStringLiteral("The clock-reader library %1 could not be loaded: %2")
                                   .arg(shown(path), library.errorString()));
    const auto function = library.function<Function>(name);
    if (!function)
        throw ClockDriverError(QStringLiteral("The clock-reader library %1 has no function %2.")
                                   .arg(shown(path), QString::fromLatin1(name)));
    return function;
}

void requireSuccess(int result, const QString &path, const char *name)
{
    if (result != 0)
        throw ClockDriverError(QStringLiteral("The clock-reader library %1 reported a failure of %2 (code %3).")
                                   .arg(shown(path), QString::fromLatin1(name))
                                   .arg(result));
}

QString bufferText(const std::array<char, kTextBufferBytes> &buffer)
{
    return QString::fromUtf8(buffer.data(), qsizetype(qstrnlen(buffer.data(), buffer.size())));
}

// The first line of the number file, without blanks around it.
QString firstLineOf(const QString &path)
{
    if (!QFile::exists(path))
        throw ClockDriverError(
            QStringLiteral("No coin number was read: the number file %1 is not there. Nothing was changed.")
                .arg(shown(path)));
    const QStringList lines = rtl::ReadTextFile(path);
    const QString number = lines.isEmpty() ? QString() : lines.first().trimmed();
    if (number.isEmpty())
        throw ClockDriverError(
            QStringLiteral("No coin number was read: the number file %1 is empty. Nothing was changed.")
                .arg(shown(path)));
    return number;
}

}  // namespace

ClockDriverSettings readClockDriverSettings(const QString &programFolder)
{
    const ini::IniFile ini(QDir(programFolder).filePath(kClockDriverIni));
    return {ini.ReadString(kKlok, QStringLiteral("HUIDIGEDLL"), QString()).trimmed(),
            ini.ReadString(kKlok, QStringLiteral("RECORDSFILE"), QString()).trimmed(),
            ini.ReadString(kKlok, QStringLiteral("NUMBERFILE"), QString()).trimmed()};
}

ClockDriver::ClockDriver(ClockDriverSettings settings, QString programFolder, QString libraryFolder)
    : m_settings(std::move(settings)), m_programFolder(std::move(programFolder)),
      m_libraryFolder(std::move(libraryFolder))
{
}

bool ClockDriver::readsRecords() const
{
    return !m_settings.library.isEmpty() || !m_settings.recordsFile.isEmpty();
}

QString ClockDriver::libraryPath() const
{
    if (!isBareLibraryName(m_settings.library))
        throw ClockDriverError(QStringLiteral("PKLOK.INI [KLOK] HUIDIGEDLL \"%1\" is refused: the clock-reader library "
                                              "is named without a folder and loaded from the program's own folder.")
                                   .arg(m_settings.library));
    return QDir(m_libraryFolder).filePath(m_settings.library);
}

QString ClockDriver::programFile(const QString &name) const
{
    return QDir(m_programFolder).filePath(name);
}

QString ClockDriver::header() const
{
    if (m_settings.library.isEmpty())
        return {};
    try {
        const QString path = libraryPath();
        os::Library library;
        const auto getHeader = loadFunction<ClockGetHeaderFunction>(library, path, "Clock_GetHeader");
        std::array<char, kTextBufferBytes> buffer{};
        if (getHeader(buffer.data(), int(buffer.size())) != 0)
            return {};
        buffer.back() = '\0';
        return bufferText(buffer);
    } catch (const ClockDriverError &) {
        return {};
    }
}

QString ClockDriver::downloadRecords() const
{
    if (m_settings.library.isEmpty()) {
        if (m_settings.recordsFile.isEmpty())
            throw ClockDriverError(QStringLiteral("No clock reader is set up: PKLOK.INI [KLOK] names neither a "
                                                  "clock-reader library (HUIDIGEDLL) nor a records file "
                                                  "(RECORDSFILE)."));
        const QString records = programFile(m_settings.recordsFile);
        if (!QFile::exists(records))
            throw ClockDriverError(
                QStringLiteral("The clock's records file %1 is not there. Nothing was imported.").arg(shown(records)));
        return records;
    }
    const QString path = libraryPath();
    const QString records = programFile(kClockRecordsFile);
    os::Library library;
    const auto download = loadFunction<ClockDownloadFunction>(library, path, "Clock_Download");
    requireSuccess(download(QFile::encodeName(records).constData()), path, "Clock_Download");
    if (!QFile::exists(records))
        throw ClockDriverError(QStringLiteral("The clock-reader library %1 wrote no records file %2. Nothing was "
                                              "imported.")
                                   .arg(shown(path), shown(records)));
    return records;
}

QString ClockDriver::readNumber() const
{
    if (m_settings.library.isEmpty()) {
        if (m_settings.numberFile.isEmpty())
            throw ClockDriverError(QStringLiteral("No coin number was read: PKLOK.INI [KLOK] names neither a "
                                                  "clock-reader library (HUIDIGEDLL) nor a number file "
                                                  "(NUMBERFILE). Nothing was changed."));
        return firstLineOf(programFile(m_settings.numberFile));
    }
    const QString path = libraryPath();
    QString numberFile;
    {
        os::Library library;
        const auto readNumber = loadFunction<ClockReadNumberFunction>(library, path, "Clock_ReadNumber");
        std::array<char, kTextBufferBytes> buffer{};
        requireSuccess(readNumber(buffer.data(), int(buffer.size())), path, "Clock_ReadNumber");
        buffer.back() = '\0';
        numberFile = bufferText(buffer);
    }
    if (numberFile.isEmpty())
        throw ClockDriverError(
            QStringLiteral("No coin number was read: the clock-reader library %1 named no number file. Nothing was "
                           "changed.")
                .arg(shown(path)));
    return firstLineOf(numberFile);
}

}  // namespace kv::attendance
