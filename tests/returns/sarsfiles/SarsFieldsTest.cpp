// The writers of the tax authority's fields and the two check digits.

#include "returns/sarsfiles/SarsFields.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by the namespace of its argument, so it has to stay in the global
// namespace, where QString is declared. It lets a failed comparison show the text itself in
// quotes, which makes leading and trailing blanks visible.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::returns::test {

namespace {

enum class Writer { VA, VN, VNPresies };

// `faults` does not own its array: it refers to one that lives as long as the table of cases, so a
// WriterCase must not be kept beyond that table.
struct WriterCase {
    bool english;
    Writer writer;
    int length;
    const char *code;
    const char *value;
    bool mandatory;
    const char *result;
    std::initializer_list<const char *> faults;
};

// The VNPresies call stands after the switch so that the function returns on each path, while the
// switch still names the three Writer values and a compiler can warn when a fourth is added.
QString write(SarsFields &fields, const WriterCase &c)
{
    const QString code = QString::fromLatin1(c.code);
    const QString value = QString::fromUtf8(c.value);
    switch (c.writer) {
    case Writer::VA:
        return fields.VA(c.length, code, value, c.mandatory);
    case Writer::VN:
        return fields.VN(c.length, code, value, c.mandatory);
    case Writer::VNPresies:
        break;
    }
    return fields.VNPresies(c.length, code, value, c.mandatory);
}

}  // namespace

// Each writer's field and fault lines, in both languages; employer codes
// name the employer, employee codes the pay sheet.
TEST(SarsFields, WritersGiveTheFieldAndOneLinePerBrokenRule)
{
    // 95 characters are five more than the length of 90 in the case that uses them. The byte
    // arrays below need names because the cases keep bare pointers into them.
    const QString ninetyFive(95, QLatin1Char('x'));
    const QByteArray longValue = ninetyFive.toLatin1();
    // VA keeps the first 90 characters and reports nothing. That differs from VN, where 123 in a
    // field of 2 becomes 12 and gives a fault line.
    const QByteArray cut = "2010,\"" + longValue.left(90) + "\"";
    // The order of the fault lines follows the steps of a writer. A lone quote in 3015 is removed
    // first, which gives the first line; nothing is then left of a mandatory field, which gives
    // the second. In the same way 80010A5009087 is dropped for its letter and the empty rest is
    // then too short for VNPresies, even though that field is optional.
    const WriterCase cases[] = {
        {true, Writer::VA, 90, "2010", "", true, "2010,",
         {"2010 - Mandatory field / Trading name of employer / Besigheid of Boerdery se naam/Company or Employer "
          "Information"}},
        {false, Writer::VA, 90, "2010", " ", true, "2010,",
         {"2010 - Verpligte veld / Trading name of employer / Besigheid of Boerdery se naam/Company or Employer "
          "Information"}},
        {true, Writer::VA, 120, "3030", "  Abc", true, "3030,",
         {"3030 - Mandatory field / Employee surname or trading name/Botha J/12"}},
        {true, Writer::VA, 120, "3030", " Abc", true, "3030,\" Abc\"", {}},
        {true, Writer::VA, 90, "2010", longValue.constData(), true, cut.constData(), {}},
        {true, Writer::VA, 70, "2027", "", false, "2027,", {}},
        {true, Writer::VA, 50, "2036", "", true, "2036,",
         {"2036 - Mandatory field / Employer Contact Person Surname/Company or Employer Information"}},
        // A quote, a comma or a pipe would break the record: removed, reported.
        {true, Writer::VA, 120, "3030", "O\"Neil, | Sons", true, "3030,\"ONeil  Sons\"",
         {"3030 - Character that breaks the record removed: \",|/Employee surname or trading name/Botha J/12"}},
        {false, Writer::VA, 90, "2010", "A,B", true, "2010,\"AB\"",
         {"2010 - Karakter wat die rekord breek verwyder: ,/Trading name of employer / Besigheid of Boerdery se "
          "naam/Company or Employer Information"}},
        {true, Writer::VA, 6, "3015", "\"", true, "3015,",
         {"3015 - Character that breaks the record removed: \"/Type of Certificate/Botha J/12",
          "3015 - Mandatory field / Type of Certificate/Botha J/12"}},
        {true, Writer::VN, 6, "2031", "2025 02", false, "2031,",
         {"2031 - Numeric field that has letters in it/Period of Reconciliation/Company or Employer Information"}},
        {false, Writer::VN, 6, "2031", "2025.2", false, "2031,",
         {"2031 - Numeriese veld maar bevat alfa karakters/Period of Reconciliation/Company or Employer "
          "Information"}},
        {true, Writer::VN, 6, "2031", "", false, "2031,", {}},
        {true, Writer::VN, 8, "3170", " 20250301 ", true, "3170,20250301", {}},
        {true, Writer::VN, 8, "3170", " ", true, "3170,", {"3170 - Mandatory field / Date Employed From/Botha J/12"}},
        {false, Writer::VN, 2, "4150", "123", false, "4150,12",
         {"4150 - Getal is te lank. Stel reg/Reason code for IT3(a)/Botha J/12"}},
        {true, Writer::VNPresies, 13, "3060", "", false, "3060,",
         {"3060 - Value is too short.  Please correct/Identity number/Botha J/12"}},
        {true, Writer::VNPresies, 4, "2080", "12345", true, "2080,1234",
         {"2080 - Value is too long./Employer Physical Address: Postal Code/Company or Employer Information"}},
        {false, Writer::VNPresies, 4, "2080", "", true, "2080,",
         {"2080 - Verpligte veld / Employer Physical Address: Postal Code/Company or Employer Information",
          "2080 - Getal is te kort. Stel reg/Employer Physical Address: Postal Code/Company or Employer "
          "Information"}},
        {true, Writer::VNPresies, 13, "3060", "80010A5009087", false, "3060,",
         {"3060 - Numeric field that has letters in it/Identity number/Botha J/12",
          "3060 - Value is too short.  Please correct/Identity number/Botha J/12"}},
        {false, Writer::VNPresies, 4, "2030", "2026", true, "2030,2026", {}},
    };
    for (const WriterCase &c : cases) {
        // Fresh fields for each case, so that the list of faults cannot hold lines of an earlier
        // one.
        SarsFields fields(c.english);
        // These two values form the ending "Botha J/12" of the employee lines.
        fields.setPaySheet(QStringLiteral("Botha J"), QStringLiteral("12"));
        const QString result = write(fields, c);
        SCOPED_TRACE(std::string(c.code) + " " + c.value);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        // The whole list is compared, so a missing, extra or misplaced line fails, and a case
        // without faults proves that nothing was reported.
        QStringList expected;
        for (const char *fault : c.faults)
            expected << QString::fromUtf8(fault);
        EXPECT_EQ(fields.faults(), expected);
    }
}

// The cases agree with the Luhn sum. In 8001015009087 the odd places from the left add up to 20
// and the doubled even places, with the digits of 18 and 16 added together, to 20: 40 is a
// multiple of ten. Ending in 6 it would be 39. Thirteen zeros give 0 and pass, so the date part is
// not tested.
TEST(SarsFields, IdentityNumbersNeedThirteenDigitsAndTheirCheckDigit)
{
    const std::pair<const char *, bool> cases[] = {
        {"8001015009087", true}, {"8001015009086", false}, {"800101500908", false},  {"80010150090870", false},
        {"800101500908A", false}, {"", false},            {"0000000000000", true}, {"9202204720083", true},
    };
    for (const auto &[id, valid] : cases)
        EXPECT_EQ(CheckIDNumber(QString::fromLatin1(id)), valid) << id;
}

TEST(SarsFields, CodeDescriptionsAreTheFieldNames)
{
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3215")),
              QStringLiteral("Employee Address Details - Residential: Suburb/District"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("3218")),
              QStringLiteral("Mark here with an \"X\" if same as above or complete your Postal Address"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("6030")), QStringLiteral("Employer total amount"));
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("2036")), QStringLiteral("Employer Contact Person Surname"));
    // Qt treats a null and an empty QString as equal, so this asks for no text and does not tell
    // the two apart.
    EXPECT_EQ(SarsCodeDescription(QStringLiteral("")), QString());
}

// The code sum of a large file passes what 32 bits hold.
TEST(SarsFields, TheCodeSumDoesNotWrap)
{
    SarsRecords records;
    for (int field = 0; field < 310000; ++field)
        records.put(QStringLiteral("7004,1.00"));
    // Closing the record appends the code 9999 that the line must end with, and that code is
    // counted in the sum as well.
    records.endRecord();
    // 7004 x 310 000 = 2 171 240 000, plus 9999 for the end of the record. A signed 32-bit number
    // stops at 2 147 483 647.
    EXPECT_EQ(records.codeSum(), 2171249999LL);
    EXPECT_EQ(records.records(), 1);
    EXPECT_TRUE(records.lines().value(0).endsWith(QStringLiteral("7004,1.00,9999")));
}

}  // namespace kv::returns::test
