/*
 * Turns the pay sheets, the employee records, the pay calendar and the work groups into lines of
 * text, and writes a finished list into the payroll folder. The functions that build lines only
 * return them; writeListAndOpen is the one that writes, so a caller can still decide after seeing
 * the lines. The clerk's lists first take their range from the company record, then walk the pay
 * sheets with forEachSheet and look up the employee of a sheet by its number where they need staff
 * fields. Their rows go through csvLine, while the exchange lines are joined with bare commas and
 * rely on exchangeText and exchangeProblems to keep fields apart.
 */
#include "paysheet/PaySheetExports.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "paysheet/PaySheetWalk.h"
#include "platform/os/Os.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

#include <functional>

namespace kv::paysheet {

namespace {

using store::DataSet;
using store::Table;

// Each field is quoted on its own before the join, so the commas added here are the only ones that
// separate columns.
QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << rtl::CsvField(field);
    return quoted.join(QLatin1Char(','));
}

QString text(DataSet &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString();
}

// The values come in the order of `fields`. A heading line and its field list must therefore be
// changed together, or the columns shift under the wrong titles.
QStringList texts(DataSet &ds, const QStringList &fields)
{
    QStringList values;
    values.reserve(fields.size());
    for (const QString &field : fields)
        values << ds.FieldByName(field).AsString();
    return values;
}

// Both ends are included: base "Bedr" with 1 and 10 gives ten names.
QStringList slotNames(const char *base, int first, int last)
{
    QStringList names;
    for (int slot = first; slot <= last; ++slot)
        names << slotField(base, slot);
    return names;
}

// Walks the pay sheets with the table's controls off and puts the cursor
// back where it stood.
void forEachSheet(Table &sheets, const std::function<void(DataSet &)> &visit)
{
    store::ControlsOff quiet(sheets);
    sheets.CheckBrowseMode();
    // An empty table has no row to mark. The 0 is then only a filler, as the jump back is skipped
    // under the same condition.
    const bool any = !sheets.IsEmpty();
    const store::Bookmark here = any ? sheets.GetBookmark() : 0;
    // The callback gets the walked table itself and must leave its cursor alone, because Next goes
    // on from wherever the cursor stands.
    for (sheets.First(); !sheets.Eof(); sheets.Next())
        visit(sheets);
    if (any)
        sheets.GotoBookmark(here);
}

// Gives one text for each asked field even when the sheet has no employee, so the line keeps its
// number of columns. The lookup must come first, since `texts` reads the row on which it leaves
// `staff`.
QStringList employeeTexts(Table &staff, int number, const QStringList &fields)
{
    if (employeeOfSheet(staff, number))
        return texts(staff, fields);
    QStringList empty;
    for (qsizetype i = 0; i < fields.size(); ++i)
        empty << QString();
    return empty;
}

// Moves the company table to its first row and leaves it there; the range and the title line are
// read from that row.
Table &companyRecord(data::TFormdata &module)
{
    Table &company = *module.Tablemagt;
    company.First();
    return company;
}

// Only the exact word counts: an empty field or another spelling or case keeps the sheet off the
// wage and ETI lists.
bool toBePaid(DataSet &sheet)
{
    return text(sheet, "Betaal") == QLatin1String("Betaal");
}

// Line 1 of the wage and ETI lists.
QString titleLine(const QString &title, Table &company)
{
    return csvLine({title, QStringLiteral("Vanaf datum:"), text(company, "BPerDatum"), QStringLiteral("Tot datum:"),
                    text(company, "EPerDatum")});
}

// A comma or a line break of an exchange file's text: listed, or a blank.
bool breaksFields(const QString &value)
{
    return value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
}

// Replaces character by character, so the length stays the same: "DU TOIT, J" gets two blanks in
// the middle, and a CR LF also becomes two. The characters must stay the same as those
// breaksFields looks for.
QString exchangeText(QString value, bool blankCommas)
{
    if (blankCommas)
        for (QChar &c : value)
            if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
    return value;
}

// Employee fields in the order of the score headings in evaluationLines. The last two headings
// there are worded differently from the field names.
const QStringList kScores = {QStringLiteral("Bekwaamheid"), QStringLiteral("Kwaliteit"), QStringLiteral("Werktempo"),
                             QStringLiteral("Netheid"),     QStringLiteral("Teenwoordig"), QStringLiteral("Gedrag"),
                             QStringLiteral("Houding"),     QStringLiteral("Lojaliteit"), QStringLiteral("Fisiek"),
                             QStringLiteral("Geestes"),     QStringLiteral("Betroubaar")};

}  // namespace

// Both ends belong to the range. Work groups compare as text, so "10" lies between "1" and "9",
// while employee numbers compare as numbers.
bool ExportRange::holds(const QString &workGroup, int number) const
{
    return firstWorkGroup <= workGroup && workGroup <= lastWorkGroup && firstNumber <= number && number <= lastNumber;
}

// Reads the row the table stands on, so the callers go through companyRecord first. The values
// follow the member order of ExportRange.
ExportRange companyRange(DataSet &company)
{
    return {text(company, "BWspan"), text(company, "EWspan"),
            company.FieldByName(QStringLiteral("BKlok")).AsInteger(),
            company.FieldByName(QStringLiteral("EKlok")).AsInteger()};
}

QStringList wageListLines(data::TFormdata &module)
{
    Table &company = companyRecord(module);
    const ExportRange range = companyRange(company);
    const auto &descriptions = data::PaySheetColumns.descriptions;
    QStringList header{QStringLiteral("Nommer"), QStringLiteral("Naam")};
    // Descriptions 0 to 9 head the fields Bedr1 to Bedr10, and 10 to 19 head Bedrag1 to Bedrag10.
    // With the fixed titles, heading and row both come to 26 columns.
    for (int slot = 0; slot < 10; ++slot)
        header << descriptions[slot];
    header << QStringLiteral("Bruto") << QStringLiteral("Kontantverdienste");
    for (int slot = 10; slot < 20; ++slot)
        header << descriptions[slot];
    header << QStringLiteral("Netto Kontant") << QStringLiteral("Ure gewerk");
    const QStringList fields = QStringList{QStringLiteral("Nommer"), QStringLiteral("Naam")} + slotNames("Bedr", 1, 10) +
                               QStringList{QStringLiteral("TotVerd"), QStringLiteral("Kontver")} +
                               slotNames("Bedrag", 1, 10) +
                               QStringList{QStringLiteral("NKleing"), QStringLiteral("UreGewerk")};

    QStringList lines{titleLine(QStringLiteral("Lone en Salarisse"), company), csvLine(header)};
    forEachSheet(*module.Table16, [&](DataSet &sheet) {
        if (range.holds(text(sheet, "Werkspan"), sheetNumber(sheet)) && toBePaid(sheet))
            lines << csvLine(texts(sheet, fields));
    });
    return lines;
}

QStringList etiListLines(data::TFormdata &module)
{
    Table &company = companyRecord(module);
    const ExportRange range = companyRange(company);
    const QStringList sheetFields = QStringList{QStringLiteral("Nommer"), QStringLiteral("Naam")} +
                                    slotNames("Bedr", 1, 10) +
                                    QStringList{QStringLiteral("TotVerd"), QStringLiteral("ETI")};
    // These five follow the fourteen sheet fields and match the last five names of the fixed
    // heading, which has 19 columns.
    const QStringList staffFields = {QStringLiteral("Geboortedatum"), QStringLiteral("Ouderdom1"),
                                     QStringLiteral("Datum indiens"), QStringLiteral("Posbenaming"),
                                     QStringLiteral("ETICandidate")};
    QStringList lines{titleLine(QStringLiteral("ETI verslag"), company),
                      QStringLiteral("Number,Name,Acc1,Acc2,Acc3,Acc4,Acc5,Acc6,Acc7,Acc8,Acc9,Acc10,Total,ETI amount,"
                                     "DOB,Age,DateEnrolled,Post,ETICandidate")};
    int count = 0;
    rtl::Currency total;
    forEachSheet(*module.Table16, [&](DataSet &sheet) {
        const int number = sheetNumber(sheet);
        if (!range.holds(text(sheet, "Werkspan"), number) || !toBePaid(sheet))
            return;
        lines << csvLine(texts(sheet, sheetFields) + employeeTexts(*module.Table12, number, staffFields));
        const double eti = sheet.FieldByName(QStringLiteral("ETI")).AsFloat();
        // Sheets without a positive amount are still listed above, but they count neither in the
        // number nor in the total of the footer.
        if (eti > 0) {
            ++count;
            total += rtl::ToCurrency(eti);
        }
    });
    lines << QStringLiteral("Number of ETI employee,Total Amount");
    // The total has two decimals and a decimal point and is padded to 12 characters: 1234.5
    // becomes "1234.50" with five blanks before it. It holds no comma, so the line has two columns
    // without passing through csvLine.
    lines << QStringLiteral("%1,R %2").arg(count).arg(QString::number(total.toDouble(), 'f', 2), 12);
    return lines;
}

QStringList evaluationLines(data::TFormdata &module)
{
    const ExportRange range = companyRange(companyRecord(module));
    QStringList lines{csvLine({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Bekwaamheid"),
                               QStringLiteral("Kwaliteit"), QStringLiteral("Werktempo"), QStringLiteral("Netheid"),
                               QStringLiteral("Teenwoordig"), QStringLiteral("Gedrag"), QStringLiteral("Houding"),
                               QStringLiteral("Lojaliteit"), QStringLiteral("Fisiek"),
                               QStringLiteral("Geestes toestand"), QStringLiteral("Betroubaarheid")})};
    forEachSheet(*module.Table16, [&](DataSet &sheet) {
        const int number = sheetNumber(sheet);
        // Unlike the other two lists, this one does not ask toBePaid. A sheet without an employee
        // record keeps its number and name and gets eleven empty scores.
        if (range.holds(text(sheet, "Werkspan"), number))
            lines << csvLine(QStringList{text(sheet, "Nommer"), text(sheet, "Naam")} +
                             employeeTexts(*module.Table12, number, kScores));
    });
    return lines;
}

QStringList periodLines(Table &calendar)
{
    QStringList lines;
    store::OpenFor open(calendar);
    store::ControlsOff quiet(calendar);
    // Any update status other than exactly "JA", an empty one included, is written as False.
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        lines << QStringList{text(calendar, "Periodenr"), text(calendar, "Begindatum"), text(calendar, "Einddatum"),
                             text(calendar, "Opdateer") == QLatin1String("JA") ? QStringLiteral("True")
                                                                              : QStringLiteral("False")}
                     .join(QLatin1Char(','));
    return lines;
}

// Takes every pay sheet, whatever the company's range or the pay mark. The order of the four
// fields is the file's format.
QStringList workerLines(Table &sheets, bool blankCommas)
{
    QStringList lines;
    forEachSheet(sheets, [&](DataSet &sheet) {
        lines << QStringList{text(sheet, "Nommer"), exchangeText(text(sheet, "Naam"), blankCommas),
                             exchangeText(text(sheet, "Werkspan"), blankCommas), text(sheet, "Tarief1")}
                     .join(QLatin1Char(','));
    });
    return lines;
}

// Each line is one work group, so a line break left in a name would show up as an extra group.
QStringList workGroupLines(Table &groups, bool blankCommas)
{
    QStringList lines;
    store::OpenFor open(groups);
    store::ControlsOff quiet(groups);
    for (groups.First(); !groups.Eof(); groups.Next())
        lines << exchangeText(text(groups, "Werkspan"), blankCommas);
    return lines;
}

// Tests the same values that workerLines and workGroupLines pass through exchangeText; another
// text column there needs its test here too. A sheet with a bad name and a bad work group gives
// two entries.
QStringList exchangeProblems(Table &sheets, Table &groups)
{
    QStringList problems;
    forEachSheet(sheets, [&](DataSet &sheet) {
        const QString who = QStringLiteral("Employee %1 (%2)").arg(text(sheet, "Nommer"), text(sheet, "Naam"));
        if (breaksFields(text(sheet, "Naam")))
            problems << who + QStringLiteral(": name");
        if (breaksFields(text(sheet, "Werkspan")))
            problems << who + QStringLiteral(": work group");
    });
    store::OpenFor open(groups);
    store::ControlsOff quiet(groups);
    for (groups.First(); !groups.Eof(); groups.Next())
        if (breaksFields(text(groups, "Werkspan")))
            problems << QStringLiteral("Work group \"%1\"").arg(text(groups, "Werkspan"));
    return problems;
}

void writeListAndOpen(const QString &fileName, const QStringList &lines)
{
    const QString path = QDir(data::payrollFolder()).filePath(fileName);
    // Must come before the opening. If writing throws, nothing is opened and the message below is
    // not shown.
    rtl::WriteTextFile(path, lines);
    if (os::OpenWithDesktop(path))
        return;
    const bool english = data::mainWindow().Eng();
    ui::MessageDlg((english ? QStringLiteral("%1 was written, but no program on this computer opens it.")
                            : QStringLiteral("%1 is geskryf, maar geen program op hierdie rekenaar maak dit oop nie."))
                       .arg(QDir::toNativeSeparators(path)),
                   ui::mtWarning, ui::mbOK);
}

}  // namespace kv::paysheet
