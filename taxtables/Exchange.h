#pragma once
// The question and answer files through which the program asks for the tax
// of a period. Both lie in the current folder.
//
// "Vraag.txt": four lines, each ended by CR LF or LF (the last may lack
// it), each a number as parseNumber reads it, "." or "," as the decimal
// separator (the program writes its regional one):
//   1  taxable remuneration of the period (the tax adjustment passes the
//      remuneration of several periods)
//   2  the employee's age in years with its fraction
//   3  periods per year, more than 0 (the tax adjustment passes periods per
//      year divided by the periods worked)
//   4  the tax year as a whole number ("2026": March 2025 to February 2026)
// Blank lines after the fourth are ignored.
//
// "Antwoord.txt": one line ended by CR LF: the tax for the amount of line
// 1, in general number text with the decimal separator of the question ("."
// when the question has none), or "ERROR: " and the reason when no tax can
// be given. It is written over the previous answer, in the same file
// (whose first byte the program sets to NUL before it asks, so that it
// holds no answer until the library has written one); when it cannot be
// written whole, the file is removed, so that neither an earlier answer nor
// a part of this one is ever read for it.

#include "taxtables/YearTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv::taxtables {

inline constexpr char kQuestionFile[] = "Vraag.txt";
inline constexpr char kAnswerFile[] = "Antwoord.txt";

struct Question {
    double taxable = 0;
    double age = 0;
    double periodsPerYear = 0;
    long long taxYear = 0;
    char separator = '.';
};

// The question, or the reason it cannot be read (without "ERROR: ").
struct QuestionRead {
    std::optional<Question> question;
    std::string error;
};

QuestionRead parseQuestion(std::string_view text);

// The answer's line, without its line end, for the text of a question file.
std::string answerLine(Country country, std::string_view questionText);

// Reads the question file and writes the answer file; never throws.
void answerQuestionFile(Country country) noexcept;

}  // namespace kv::taxtables
