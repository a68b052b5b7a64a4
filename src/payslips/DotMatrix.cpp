// The plain-text pay sheet for dot-matrix printers: one sheet of the current
// pay sheet, in the fixed columns the stationery expects.

#include "payslips/DotMatrix.h"

#include "data/Unitdata.h"
#include "payslips/TextColumns.h"
#include "platform/os/RawPrinter.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"

namespace kv::payslips {

// Both port questions clear this before they ask, so a port chosen for an earlier print does not
// survive when the user declines both.
QString PrinterPort;

namespace {

constexpr int kCut = 60;           // company and employee texts
constexpr int kDateCut = 12;
constexpr int kDescriptionCut = 15;
const QString kRule = QString(77, QLatin1Char('-'));
// The one company whose sheets show a day rate in place of the leave days.
const QString kDayRateCompany = QStringLiteral("KRAALDAM BOERDERYE");

// A slot description: its first 15 characters, filled to 16 columns.
QString description(const QString &text)
{
    // The cut has to come first because leftJustified pads but does not shorten. A 20-character
    // text keeps 15 characters and gains one blank, so it cannot run into the figure or edge that
    // follows.
    return text.left(kDescriptionCut).leftJustified(kDescriptionCut + 1, QLatin1Char(' '));
}

QString header(bool withBalances)
{
    return withBalances ? QStringLiteral("EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT BALANCE")
                        : QStringLiteral("EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT");
}

QString slotLine(const DotMatrixSheet::Slot &slot, bool withBalances)
{
    // The widths 16 + 8 + 6 + 10 and the " |" put the bar in column 42. The deduction side adds 16
    // + 9 for 67 columns, and the balance brings the line to 77, the width of kRule. A changed
    // width here has to be matched in the totals lines, which place their bar by counted blanks.
    QString line = description(slot.description) + fixedColumns(slot.tariff, 2, 8) +
                   fixedColumns(slot.quantity, 1, 6) + fixedColumns(slot.amount, 2, 10) + QStringLiteral(" |") +
                   description(slot.deduction) + fixedColumns(slot.deductionAmount, 2, 9);
    if (withBalances)
        line += fixedColumns(slot.balance, 2, 10);
    return line;
}

// Slots 1 and 7 earned per nine-hour day of the hours in slot 1.
double dayRate(const DotMatrixSheet &s)
{
    // Hours divided by 9 give the days. With 45 hours in slot 1 and amounts of 900 and 100 in
    // slots 1 and 7, the rate is 1000 / 5 = 200. Zero hours return 0 instead of dividing by zero.
    const double hours = s.rows[0].quantity;
    return hours == 0 ? 0.0 : (s.rows[0].amount + s.rows[6].amount) / (hours / 9);
}

QString roundedNetLine(const DotMatrixSheet &s, bool hideLeave)
{
    // The match is on the exact company name, and it is tested before hideLeave, so that flag has
    // no effect on a day-rate sheet.
    if (s.FirmaNaam == kDayRateCompany)
        return spaces(12) + QStringLiteral("         DAGTARIEF") + fixedColumns(dayRate(s), 2, 10) +
               QStringLiteral(" |") + spaces(7) + QStringLiteral("    NETTO AFGEROND") + fixedColumns(s.NKleing, 2, 10);
    // The 41 blanks equal the 17 characters of the label plus 5 for the days and 19 of filling, so
    // the bar stays in column 42 whether or not the leave is shown.
    const QString leave = hideLeave ? spaces(41)
                                    : QStringLiteral("Leave available :") + fixedColumns(s.Verlofbal, 1, 5) +
                                          spaces(19);
    return leave + QStringLiteral("|") + spaces(11) + QStringLiteral("NETTO ROUNDED ") +
           fixedColumns(s.NKleing, 2, 10);
}

QStringList companyLines(const DotMatrixSheet &s)
{
    // Each line is cut to 60 characters after its parts are joined, so a long address loses its
    // postal code first and a long contact name pushes the telephone number out.
    return {(QStringLiteral("UIF Nr: ") + s.WVFNommer + QStringLiteral(" - Contact : ") + s.Vraesteller +
             QStringLiteral(" - Tel: ") + s.Telefoon)
                .left(kCut),
            (QStringLiteral("Address : ") + s.Adreslyn1 + QStringLiteral(" , ") + s.Adreslyn2 + QStringLiteral(" , ") +
             s.Poskode)
                .left(kCut),
            (QStringLiteral("Hours worked : ") + rtl::FloatToStr(s.UreGewerk)).left(kCut)};
}

QString str(store::DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsString();
}

double flt(store::DataSet &ds, const QString &field)
{
    return ds.FieldByName(field).AsFloat();
}

// Deduction slot 1 keeps its balance in Bal9, slot 2 in Bal10, slot i from 3 in Bal(i-2).
QString balanceField(int slot)
{
    // Slots 1 to 10 therefore read Bal9, Bal10, Bal1, Bal2 and so on up to Bal8, each balance
    // field once. Slot 10, for example, reads Bal8.
    return QStringLiteral("Bal%1").arg(slot <= 2 ? slot + 8 : slot - 2);
}

void readCompany(store::DataSet &firma, DotMatrixSheet &s)
{
    s.FirmaNaam = str(firma, "FirmaNaam");
    s.WVFNommer = str(firma, "WVFNommer");
    s.Vraesteller = str(firma, "Vraesteller");
    s.Telefoon = str(firma, "Telefoon");
    s.Adreslyn1 = str(firma, "Adreslyn1");
    s.Adreslyn2 = str(firma, "Adreslyn2");
    s.Poskode = str(firma, "Poskode");
    s.BPerDatum = firma.FieldByName("BPerDatum").AsDate();
    s.EPerDatum = firma.FieldByName("EPerDatum").AsDate();
    s.Ryhoogte = firma.FieldByName("Ryhoogte").AsInteger();
}

void readPaySheet(store::DataSet &bstaat, DotMatrixSheet &s)
{
    s.Nommer = bstaat.FieldByName("Nommer").AsInteger();
    s.Naam = str(bstaat, "Naam");
    s.Werkspan = str(bstaat, "Werkspan");
    s.Koevert_boodskap = str(bstaat, "Koevert_boodskap");
    s.UreGewerk = flt(bstaat, "UreGewerk");
    // The field names count from 1 and the array from 0, so Beskr1 lands in rows[0]. dayRate
    // relies on this when it takes slots 1 and 7 from rows[0] and rows[6].
    for (int i = 1; i <= 10; ++i) {
        DotMatrixSheet::Slot &slot = s.rows[i - 1];
        const QString n = QString::number(i);
        slot.description = str(bstaat, "Beskr" + n);
        slot.tariff = flt(bstaat, "Tarief" + n);
        slot.quantity = flt(bstaat, "Hoev" + n);
        slot.amount = flt(bstaat, "Bedr" + n);
        slot.deduction = str(bstaat, "ABeskr" + n);
        slot.deductionAmount = flt(bstaat, "Bedrag" + n);
        slot.balance = flt(bstaat, balanceField(i));
    }
    s.TotVerd = flt(bstaat, "TotVerd");
    s.TotAft = flt(bstaat, "TotAft");
    s.Kontver = flt(bstaat, "Kontver");
    s.Netto = flt(bstaat, "Netto");
    s.NKleing = flt(bstaat, "NKleing");
    s.Verlofbal = flt(bstaat, "Verlofbal");
}

// The employee record follows the pay sheet; without one of the same number
// the job title and identity number stay empty.
void readEmployee(store::DataSet &aanstel, DotMatrixSheet &s)
{
    // Active and IsEmpty are tested before the field is read. The number check keeps another
    // employee's job title and identity number off the sheet when the record standing in the table
    // belongs to someone else.
    if (!aanstel.Active() || aanstel.IsEmpty() || aanstel.FieldByName("Nommer").AsInteger() != s.Nommer)
        return;
    s.Posbenaming = str(aanstel, "Posbenaming");
    s.IDNommer = str(aanstel, "ID nommer");
}

void writeSheet(os::RawPrinter &out, bool withBalances, bool fier)
{
    // The sheet is read afresh on each call, from wherever the data module's tables stand. The
    // caller moves to the next pay sheet between calls.
    const DotMatrixSheet sheet = readDotMatrixSheet();
    out.Write(dotMatrixText(dotMatrixSheetLines(sheet, withBalances, fier)));
}

}  // namespace

DotMatrixSheet readDotMatrixSheet()
{
    DotMatrixSheet sheet;
    // readPaySheet has to run before readEmployee, which compares the employee's number with the
    // Nommer just read. The tables are only read here, not moved.
    readCompany(*data::Formdata->Tablemagt, sheet);
    readPaySheet(*data::Formdata->Table16, sheet);
    readEmployee(*data::Formdata->Table12, sheet);
    return sheet;
}

QStringList dotMatrixSheetLines(const DotMatrixSheet &s, bool withBalances, bool hideLeave)
{
    const QString dot = QStringLiteral(".");
    const QString name = s.Naam.left(kCut);
    // These four lines, one each for name, period, work group, rule and heading, ten slots, three
    // totals lines, a blank, the message, a rule and three company lines make the 28 fixed lines.
    // Adding or dropping one shifts the start of the following sheets on the stationery.
    QStringList lines{dot, dot, QStringLiteral("PAY SHEET    ") + s.FirmaNaam.left(kCut), QString()};
    // The number is padded to 3 columns and followed by 2 blanks, so the name starts in column 6.
    // Filling the name to 42 puts the job title in column 48, as long as the number has at most
    // three digits and the name at most 42 characters.
    lines << QString::number(s.Nommer).left(kCut).rightJustified(3, QLatin1Char(' ')) + QStringLiteral("  ") + name +
                 spaces(42 - int(name.size())) + s.Posbenaming.left(kCut);
    lines << QStringLiteral("Period   : From  : ") + rtl::DateToStr(s.BPerDatum).left(kDateCut) + QStringLiteral(" to  ") +
                 rtl::DateToStr(s.EPerDatum).left(kDateCut) + QStringLiteral("   ") + QStringLiteral("IDNo : ") +
                 s.IDNommer.left(kCut);
    lines << QStringLiteral("Work group : ") + s.Werkspan << kRule << header(withBalances);
    for (const DotMatrixSheet::Slot &slot : s.rows)
        lines << slotLine(slot, withBalances);
    lines << spaces(16) + QStringLiteral("BRUTO INCOME  ") + fixedColumns(s.TotVerd, 2, 10) + QStringLiteral(" |") +
                 spaces(7) + QStringLiteral("TOTAL DEDUCTIONS  ") + fixedColumns(s.TotAft, 2, 10);
    lines << spaces(12) + QStringLiteral("CASH EARNINGS     ") + fixedColumns(s.Kontver, 2, 10) + QStringLiteral(" |") +
                 spaces(12) + QStringLiteral("NET CALCULATED") + fixedColumns(s.Netto, 2, 10);
    lines << roundedNetLine(s, hideLeave) << QString() << s.Koevert_boodskap.left(kCut) << kRule;
    lines << companyLines(s);
    // A Ryhoogte of 8 adds 6 filler lines, for 34 in all; 2 or less adds none.
    for (int i = 0; i < s.Ryhoogte - 2; ++i)
        lines << dot;
    return lines;
}

QByteArray dotMatrixText(const QStringList &lines)
{
    QByteArray bytes;
    // The last line gets its CR LF too, so the next sheet in the same job begins on a new line.
    for (const QString &line : lines)
        bytes += rtl::toWindows1252(line) + "\r\n";
    return bytes;
}

void WriteDotMatrixPaySheet(os::RawPrinter &TextSheetFile, bool fier)
{
    writeSheet(TextSheetFile, false, fier);
}

void WriteDotMatrixPaySheetBalances(os::RawPrinter &TextSheetFile, bool fier)
{
    writeSheet(TextSheetFile, true, fier);
}

}  // namespace kv::payslips
