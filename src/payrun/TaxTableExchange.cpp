#include "payrun/TaxTableExchange.h"

#include "data/Globals.h"
#include "platform/os/Library.h"
#include "platform/os/Os.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace kv::payrun {

namespace {

bool english() { return data::mainWindow().Eng(); }

QString say(const QString &inEnglish, const QString &inAfrikaans) { return english() ? inEnglish : inAfrikaans; }

QString systemError(int error) { return qt_error_string(error); }

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The question's bytes: Windows-1252, which for the digits, signs and
// separators of a question is ASCII as it stands.
QByteArray questionBytes(const TaxQuestion &question)
{
    QByteArray bytes;
    for (const QString &line : questionLines(question))
        bytes += (isAscii(line) ? line.toLatin1() : rtl::toWindows1252(line)) + "\r\n";
    return bytes;
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void questionNotWritten(int error)
{
    throw TaxExchangeError(say(QStringLiteral("the question file \"%1\" could not be written (%2)"),
                               QStringLiteral("die vraaglêer \"%1\" kon nie geskryf word nie (%2)"))
                               .arg(QString::fromLatin1(kQuestionFile), systemError(error)));
}

// The question is written over the one before it: one open and one write,
// and what a longer earlier question leaves behind cut off. The file is
// neither removed nor emptied first: ext4 writes a file out at once when it
// is emptied or replaced and then written again, which costs many times the
// question. Nothing is synced: the file lives only until the library has
// read it. A question file that cannot be opened so (a link, a file without
// write permission) is removed and made afresh.
void writeQuestion(const TaxQuestion &question)
{
    const QByteArray bytes = questionBytes(question);
    int fd = ::open(kQuestionFile, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ::unlink(kQuestionFile);
        fd = ::open(kQuestionFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            questionNotWritten(errno);
    }
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool written = before >= 0 && writeWhole(fd, bytes)
                         && (before <= off_t(bytes.size()) || ::ftruncate(fd, off_t(bytes.size())) == 0);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written)
        questionNotWritten(error);
    if (!closed)
        questionNotWritten(errno);
}

// The first byte of an answer file that holds no answer for the question
// being asked: no answer, which is text, begins with it.
constexpr char kNoAnswer = '\0';

// As much of the answer as its first line can use, in one read: a line
// longer than this is shown cut anyway, and is no amount.
constexpr qsizetype kAnswerBytes = 4096;

[[noreturn]] void answerNotRead(const QString &reason)
{
    throw TaxExchangeError(say(QStringLiteral("the answer file \"%1\" could not be read (%2)"),
                               QStringLiteral("die antwoordlêer \"%1\" kon nie gelees word nie (%2)"))
                               .arg(QString::fromLatin1(kAnswerFile), reason));
}

// The answer file of one question, held open from before the question to
// the read of its answer. An answer left by an earlier question must never
// be taken for this one: before the question the first byte of the file is
// overwritten with kNoAnswer, so that an answer read after the call was
// written for this question. The file is neither removed nor emptied: the
// library then writes its answer into the same file, and no file is made
// anew or cut to nothing for every question, each of which costs ext4 many
// times the answer. One that cannot be opened so (a link) is removed.
class AnswerFile {
public:
    AnswerFile()
    {
        m_fd = ::open(kAnswerFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd >= 0) {
            if (::pwrite(m_fd, &kNoAnswer, 1, 0) == 1)
                return;
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            errno = error;
        } else if (errno == ENOENT) {
            return;
        }
        if (::unlink(kAnswerFile) != 0 && errno != ENOENT)
            throw TaxExchangeError(say(QStringLiteral("the old answer file \"%1\" could not be deleted (%2)"),
                                       QStringLiteral("die ou antwoordlêer \"%1\" kon nie geskrap word nie (%2)"))
                                       .arg(QString::fromLatin1(kAnswerFile), systemError(errno)));
    }
    ~AnswerFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AnswerFile(const AnswerFile &) = delete;
    AnswerFile &operator=(const AnswerFile &) = delete;

    // The answer's first bytes, from the file held open when the library
    // wrote into it; else (no file before the question, or a library that
    // made a new one or wrote none) from the file of that name now.
    QByteArray firstBytes(const QString &path) const
    {
        if (m_fd >= 0) {
            QByteArray bytes = readFrom(m_fd);
            if (!bytes.isEmpty() && bytes.front() != kNoAnswer)
                return bytes;
        }
        const int fd = ::open(kAnswerFile, O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            throw noAnswer(path);
        if (fd < 0)
            answerNotRead(systemError(errno));
        QByteArray bytes;
        try {
            bytes = readFrom(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        if (bytes.isEmpty() || bytes.front() == kNoAnswer)
            throw noAnswer(path);
        return bytes;
    }

private:
    static QByteArray readFrom(int fd)
    {
        QByteArray bytes(kAnswerBytes, Qt::Uninitialized);
        ssize_t n = 0;
        do
            n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            answerNotRead(systemError(errno));
        bytes.truncate(n);
        return bytes;
    }
    static TaxExchangeError noAnswer(const QString &path)
    {
        return TaxExchangeError(
            say(QStringLiteral("the tax-table library \"%1\" wrote no answer in \"%2\""),
                QStringLiteral("die belastingtabel-biblioteek \"%1\" het geen antwoord in \"%2\" geskryf nie"))
                .arg(path, QString::fromLatin1(kAnswerFile)));
    }

    int m_fd = -1;
};

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
}

// The answer's first line as far as it can be shown: up to a line break of
// any kind, and not more than a line of a message.
QString answerLine(const QString &line)
{
    constexpr int kLongest = 200;
    qsizetype end = 0;
    while (end < line.size() && end <= kLongest && !isLineBreak(line[end]))
        ++end;
    return end > kLongest ? line.left(kLongest) + QStringLiteral("...") : line.left(end);
}

// The text of the answer's first bytes: 8-bit Windows-1252, after a UTF-8
// byte order mark as UTF-8.
QString answerText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        answerNotRead(say(QStringLiteral("it holds a NUL character, which no text file holds"),
                          QStringLiteral("dit bevat 'n NUL-karakter, wat geen tekslêer bevat nie")));
    static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return rtl::fromWindows1252(bytes);
    return QString::fromLatin1(bytes);
}

double readAnswer(const QString &path, const AnswerFile &answer)
{
    const QString first = answerLine(answerText(answer.firstBytes(path)));
    if (const std::optional<double> tax = parseTaxAnswer(first)) {
        if (*tax < 0)
            throw TaxExchangeError(say(QStringLiteral("the tax-table library answered a negative tax (%1)"),
                                       QStringLiteral("die belastingtabel-biblioteek het 'n negatiewe belasting "
                                                      "geantwoord (%1)"))
                                       .arg(first));
        return *tax;
    }
    // The library's refusal says why (a tax year whose table it does not
    // hold, say); it is passed on in its own words.
    static const QLatin1String kRefusal("ERROR: ");
    if (first.startsWith(kRefusal) && first.size() > kRefusal.size())
        throw TaxExchangeError(say(QStringLiteral("the tax-table library gave no tax: %1"),
                                   QStringLiteral("die belastingtabel-biblioteek het geen belasting gegee nie: %1"))
                                   .arg(first.mid(kRefusal.size())));
    throw TaxExchangeError(say(QStringLiteral("the tax-table library answered \"%1\" instead of an amount"),
                               QStringLiteral("die belastingtabel-biblioteek het \"%1\" geantwoord in plaas van 'n bedrag"))
                               .arg(first));
}

}  // namespace

QString taxTablesLibraryPath()
{
    return os::ExecutableFolder() + QLatin1Char('/') + QLatin1String(kTaxTablesLibraryFile);
}

double periodsPerYear(const QString &betaalPeriode)
{
    static const std::pair<const char *, double> kPeriods[] = {
        {"Jaarliks", 1},       {"Maandeliks", 12},   {"Vier Weekliks", 13}, {"Drie Weekliks", 17.33},
        {"Twee Weekliks", 26}, {"Weekliks", 52},     {"Daagliks", 365},
    };
    for (const auto &[text, periods] : kPeriods)
        if (betaalPeriode == QLatin1String(text))
            return periods;
    return 0;
}

QString taxEntryPoint(const QString &belastingTabelle)
{
    if (belastingTabelle == QLatin1String("R.S.A."))
        return QStringLiteral("BelastRSA");
    if (belastingTabelle == QLatin1String("Swaziland"))
        return QStringLiteral("BelastSWAZ");
    return QStringLiteral("BelastNAM");
}

QStringList questionLines(const TaxQuestion &question)
{
    return {rtl::FloatToStr(question.taxable), rtl::FloatToStr(question.age), rtl::FloatToStr(question.periodsPerYear),
            QString::number(question.taxYear)};
}

std::optional<double> parseTaxAnswer(const QString &line)
{
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!kNumber.match(line).hasMatch())
        return std::nullopt;
    QString text = line.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ---------------------------------------------------------------- the library

TaxTablesLibrary::TaxTablesLibrary(QString path) : m_path(std::move(path)), m_library(std::make_unique<os::Library>())
{
}

TaxTablesLibrary::~TaxTablesLibrary() = default;

TaxTablesLibrary::Entry TaxTablesLibrary::entry(const QString &name)
{
    if (!m_library->isLoaded() && !m_library->load(m_path))
        throw TaxExchangeError(say(QStringLiteral("the tax-table library \"%1\" could not be loaded (%2)"),
                                   QStringLiteral("die belastingtabel-biblioteek \"%1\" kon nie gelaai word nie (%2)"))
                                   .arg(m_path, m_library->errorString()));
    if (m_entry && name == m_entryName)
        return m_entry;
    const auto found = m_library->function<Entry>(name.toLatin1().constData());
    if (!found)
        throw TaxExchangeError(say(QStringLiteral("the tax-table library \"%1\" has no entry point %2"),
                                   QStringLiteral("die belastingtabel-biblioteek \"%1\" het geen ingang %2 nie"))
                                   .arg(m_path, name));
    m_entryName = name;
    m_entry = found;
    return m_entry;
}

double TaxTablesLibrary::ask(const QString &entryPoint, const TaxQuestion &question)
{
    const AnswerFile answer;
    const Entry call = entry(entryPoint);
    writeQuestion(question);
    call();
    return readAnswer(m_path, answer);
}

double askTaxTables(const QString &libraryPath, const QString &entryPoint, const TaxQuestion &question)
{
    return TaxTablesLibrary(libraryPath).ask(entryPoint, question);
}

}  // namespace kv::payrun
