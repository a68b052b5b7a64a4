/*
 * Checks that CSV lines are written with quotes only where a field needs them, are split back into
 * the same fields, and are refused when a quoted field is malformed.
 */
#include "platform/rtl/CsvText.h"
#include "platform/rtl/RtlErrors.h"

#include <gtest/gtest.h>

namespace kv::rtl {
namespace {

// The separator decides what needs quotes: with a semicolon, a;b is quoted and a,b is not.
TEST(CsvText, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(CsvLine({"1", "SMITH J", "", "8001015009087"}), QStringLiteral("1,SMITH J,,8001015009087"));
    EXPECT_EQ(CsvLine({"Smit, J", "say \"hi\"", "Rooi\nBlou", "Vlië"}),
              QStringLiteral("\"Smit, J\",\"say \"\"hi\"\"\",\"Rooi\nBlou\",Vlië"));
    EXPECT_EQ(CsvField(QStringLiteral("a;b"), QLatin1Char(';')), QStringLiteral("\"a;b\""));
    EXPECT_EQ(CsvField(QStringLiteral("a,b"), QLatin1Char(';')), QStringLiteral("a,b"));
}

TEST(CsvText, SplitsWhatWasWrittenAndPlainFields)
{
    const struct {
        const char *line;
        QStringList fields;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"1,,3", {"1", "", "3"}},
        {"\"Smit, J\",2", {"Smit, J", "2"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\",x", {"", "x"}},
        {"5 \"inch\",x", {"5 \"inch\"", "x"}},  // a quote inside a plain field stays
        {"\"3160\",\"12\"", {"3160", "12"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCsvLine(QString::fromUtf8(c.line)), c.fields) << c.line;

    // Fields that look like CSV syntax themselves must survive writing and splitting unchanged.
    const QStringList tricky{"", "Smit, J", "\"", "a\"\"b", ",", "Vlië"};
    EXPECT_EQ(SplitCsvLine(CsvLine(tricky)), tricky);
}

// The lines hold a quote that is never closed, text after a closing quote, and an open quote in
// the last field.
TEST(CsvText, RefusesABrokenQuotedField)
{
    for (const char *line : {"\"open,end", "\"closed\"x,y", "a,\"b"})
        EXPECT_THROW(SplitCsvLine(QString::fromUtf8(line)), ConversionError) << line;
}

}  // namespace
}  // namespace kv::rtl
