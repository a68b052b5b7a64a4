#include "taxtables/Exchange.h"

#include "taxtables/NumberText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace kv::taxtables {

namespace {

constexpr int kQuestionLines = 4;
constexpr size_t kMaxQuestionBytes = 4096;
constexpr size_t kMaxQuotedChars = 40;
constexpr double kLargestTaxYear = 1e15;  // keeps the year exact as an integer
constexpr const char *kErrorPrefix = "ERROR: ";
constexpr const char *kLineEnd = "\r\n";

constexpr const char *kLineNames[kQuestionLines] = {"taxable remuneration", "age", "periods per year", "tax year"};

// A line of the question as printable text in double quotes, shortened.
std::string quoted(std::string_view text)
{
    std::string shown = "\"";
    for (size_t i = 0; i < text.size() && i < kMaxQuotedChars; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMaxQuotedChars)
        shown += "...";
    return shown + "\"";
}

// The lines of the text, ends (LF, CR LF) removed, blank lines at the end
// dropped.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string_view::npos)
        lines.pop_back();
    return lines;
}

// The bytes of the question file, at most one more than a question may
// hold; empty when it cannot be opened or read (a folder of that name, say).
std::optional<std::string> readQuestionFile()
{
    const int fd = ::open(kQuestionFile, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text(kMaxQuestionBytes + 1, '\0');
    size_t done = 0;
    bool failed = false;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    text.resize(done);
    return text;
}

std::string separatorError()
{
    return std::string(kQuestionFile) + " uses both \".\" and \",\" as the decimal separator";
}

// Writes the content from the start of the file.
bool writeAll(int fd, const std::string &content)
{
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the answer over the previous one, in the same file (which the
// program marks as holding no answer before it asks). The file is neither
// emptied first nor replaced by a renamed one: ext4 writes a file out at
// once after either, which costs many times the answer. Only what is left
// of a longer earlier answer is cut off. A file that cannot be opened so
// (a link, say) is removed and made afresh.
bool writeAnswerFile(const std::string &content)
{
    int fd = ::open(kAnswerFile, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ::unlink(kAnswerFile);
        fd = ::open(kAnswerFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
    }
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const off_t size = static_cast<off_t>(content.size());
    const bool written = before >= 0 && writeAll(fd, content) && (before <= size || ::ftruncate(fd, size) == 0);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

std::string taxLine(Country country, const Question &q)
{
    if (!(q.periodsPerYear > 0))
        return kErrorPrefix + std::string("periods per year must be more than 0, not ") +
               generalNumberText(q.periodsPerYear, q.separator);
    const TableChoice choice = yearTable(country, q.taxYear);
    if (choice.table == nullptr)
        return kErrorPrefix + choice.refusal;
    const long double tax = periodTax(*choice.table, q.taxable, q.age, q.periodsPerYear);
    if (!(tax <= std::numeric_limits<double>::max()))
        return kErrorPrefix + std::string("the tax is out of range");
    return generalNumberText(static_cast<double>(tax), q.separator);
}

}  // namespace

QuestionRead parseQuestion(std::string_view text)
{
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.size() != kQuestionLines)
        return {std::nullopt, std::string(kQuestionFile) + " has " + std::to_string(lines.size()) + " lines, " +
                                  std::to_string(kQuestionLines) + " expected"};
    double values[kQuestionLines] = {};
    char separator = 0;
    for (int i = 0; i < kQuestionLines; ++i) {
        const std::optional<ParsedNumber> number = parseNumber(lines[i]);
        if (!number)
            return {std::nullopt, "line " + std::to_string(i + 1) + " of " + kQuestionFile + " (" + kLineNames[i] +
                                      ") is not a number: " + quoted(lines[i])};
        if (number->separator != 0 && separator != 0 && number->separator != separator)
            return {std::nullopt, separatorError()};
        if (number->separator != 0)
            separator = number->separator;
        values[i] = number->value;
    }
    const double year = values[3];
    if (year != std::trunc(year))
        return {std::nullopt, "the tax year is not a whole number: " + quoted(lines[3])};
    if (std::fabs(year) >= kLargestTaxYear)
        return {std::nullopt, "the tax year is out of range: " + quoted(lines[3])};
    Question q{values[0], values[1], values[2], static_cast<long long>(year), separator != 0 ? separator : '.'};
    return {q, {}};
}

std::string answerLine(Country country, std::string_view questionText)
{
    const QuestionRead read = parseQuestion(questionText);
    if (!read.question)
        return kErrorPrefix + read.error;
    return taxLine(country, *read.question);
}

void answerQuestionFile(Country country) noexcept
{
    try {
        const std::optional<std::string> text = readQuestionFile();
        std::string line;
        if (!text)
            line = kErrorPrefix + std::string("cannot read ") + kQuestionFile;
        else if (text->size() > kMaxQuestionBytes)
            line = kErrorPrefix + std::string(kQuestionFile) + " is too long for a question";
        else
            line = answerLine(country, *text);
        if (writeAnswerFile(line + kLineEnd))
            return;
    } catch (...) {
        // Out of memory: no answer can be made; the stale one goes below.
    }
    // No earlier answer, nor a part of this one, may be read for it.
    ::unlink(kAnswerFile);
}

}  // namespace kv::taxtables
