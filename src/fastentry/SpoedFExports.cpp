// The fast-entry form's page exports: the register of one of weeks 1 to 5,
// the quantities, tariffs, earnings, deductions and summary of the pay
// sheets and the period's leave, each of the pay sheets the filter leaves
// in the current order. Each file is written whole under a temporary name
// and renamed over the old one, so a file that cannot be written leaves the
// old one as it was; then the desktop's program opens it, without anything
// waiting for it (a computer without one just has the file).
//
// The headings take the column titles of the page's grid as they stand,
// each over the value it names.

#include "fastentry/SpoedF.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "fastentry/PageExport.h"
#include "fastentry/WeekRegister.h"
#include "platform/os/Os.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

#include <functional>
#include <vector>

namespace kv::fastentry {

namespace {

using store::Field;
using store::Table;

using data::fd;

QStringList slotFields(const QString &base, int first = 1, int last = 10)
{
    QStringList fields;
    for (int n = first; n <= last; ++n)
        fields << base + QString::number(n);
    return fields;
}

// The titles the grid shows over the fields' columns.
QStringList titles(const ui::DBGrid *grid, const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields) {
        const ui::GridColumn column = grid->Column(field);
        out << (column.title.isEmpty() ? field : column.title);
    }
    return out;
}

// One line a listed pay sheet, from the first on, with `more` values after
// the fields; the pay sheets stand on the last one afterwards.
QStringList dataLines(const QStringList &fieldNames, const std::function<QStringList()> &more = {})
{
    Table &sheets = *fd().Table16;
    sheets.CheckBrowseMode();
    std::vector<const Field *> fields;
    for (const QString &name : fieldNames)
        fields.push_back(&sheets.FieldByName(name));
    QStringList lines;
    store::ControlsOff off(sheets);
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        QStringList values;
        for (const Field *field : fields)
            values << exportText(*field);
        if (more)
            values += more();
        lines << exportLine(values);
    }
    return lines;
}

// The ID number of the current pay sheet's employee; empty without one.
QString employeeIdNumber()
{
    Table &staff = *fd().Table12;
    staff.FollowMaster();
    if (!staff.Active() || staff.IsEmpty()
        || staff.FieldByName(QStringLiteral("Nommer")).Value() != fd().Table16->FieldByName(QStringLiteral("Nommer")).Value())
        return QString();
    return exportText(staff.FieldByName(QStringLiteral("ID nommer")));
}

const QStringList kNumberAndName{QStringLiteral("Nommer"), QStringLiteral("Naam")};

}  // namespace

void TSpoedForm::writeExport(const QString &fileName, const QStringList &lines, bool tellFileName)
{
    const QString path = QDir(data::payrollFolder()).filePath(fileName);
    rtl::WriteTextFile(path, lines);
    os::OpenWithDesktop(path);
    if (tellFileName)
        ui::ShowMessage(QStringLiteral("Filename: ") + fileName);
}

// The title carries the first and the last date of the day table, whatever
// the week.
void TSpoedForm::RegisterExportClick(int week)
{
    const DayTable days = DayTable::read(*fd().TableBSUre);
    const QString title = QStringLiteral("Attendance Register - WEEK %1 - PERIODE VANAF ").arg(week)
                          + rtl::DateToStr(days.firstDate()) + QStringLiteral(" TOT ")
                          + rtl::DateToStr(days.lastDate());
    QStringList heading = kNumberAndName;
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "SU"})
        heading << QString::number(week) + QLatin1String(day);
    for (const char *split : {"TOT", "N", "O1", "O2"})
        heading << QStringLiteral("W%1").arg(week) + QLatin1String(split);
    const QStringList lines = QStringList{exportLine({title}), exportLine(heading) + QLatin1Char(',')}
                              + dataLines(kNumberAndName + weekRegisterFields(week));
    writeExport(QStringLiteral("Register.csv"), lines, false);
}

// The hours accumulated stand under their own title, "Hrs accum.".
void TSpoedForm::Exportpasheet1Click()
{
    const QStringList fields = slotFields(QStringLiteral("Hoev")) + QStringList{"UreGewerk", "UreOpgehoop"};
    const QStringList heading = QStringList{"Number", "Name"} + titles(VGrid1, fields);
    writeExport(QStringLiteral("Hoeveelhede.csv"),
                QStringList{exportLine({QStringLiteral("PAYSHEET QUANTITIES")}), exportLine(heading)}
                    + dataLines(kNumberAndName + fields),
                true);
}

void TSpoedForm::ExporttoExcel2Click()
{
    const QStringList fields = slotFields(QStringLiteral("Tarief")) + QStringList{"Betaal"};
    const QStringList heading = QStringList{"Number", "Inc", "Name"} + titles(TGrid1, fields) + QStringList{"ID number"};
    writeExport(QStringLiteral("Tariffs.csv"),
                QStringList{exportLine({QStringLiteral("PAYSHEET TARIFFS")}), exportLine(heading)}
                    + dataLines(QStringList{"Nommer", "Volgnr", "Naam"} + fields,
                                [] { return QStringList{employeeIdNumber()}; }),
                true);
}

void TSpoedForm::ExportearningstoExcel1Click()
{
    const QStringList fields = slotFields(QStringLiteral("Bedr")) + QStringList{"TotVerd", "Kontver"};
    const QStringList heading = QStringList{"Number", "Name"} + titles(VGrid2, fields);
    writeExport(QStringLiteral("Earnings.csv"),
                QStringList{exportLine({QStringLiteral("PAYSHEET EARNINGS")}), exportLine(heading)}
                    + dataLines(kNumberAndName + fields),
                true);
}

void TSpoedForm::ExportdeductionstoExcel1Click()
{
    const QStringList fields = slotFields(QStringLiteral("Bedrag"));
    const QStringList heading = QStringList{"Number", "Name"} + titles(AGrid1, fields) + QStringList{"Total deduction"};
    writeExport(QStringLiteral("Deductions.csv"),
                QStringList{exportLine({QStringLiteral("PAYSHEET DEDUCTIONS")}), exportLine(heading)}
                    + dataLines(kNumberAndName + fields + QStringList{"TotAft"}),
                true);
}

void TSpoedForm::ExporttoExcel3Click()
{
    const QStringList fields = QStringList{"Tarief1", "Hoev1"} + slotFields(QStringLiteral("Bedr"), 1, 3)
                               + slotFields(QStringLiteral("Bedrag"), 3, 5);
    const QStringList heading =
        QStringList{"Number", "Name", "NO"} + titles(AGrid2, fields) + QStringList{"Gross", "Tot deduct", "Nett"};
    writeExport(QStringLiteral("Summary.csv"),
                QStringList{exportLine({QStringLiteral("PAYSHEET SUMMARY")}), exportLine(heading)}
                    + dataLines(QStringList{"Nommer", "Naam", "Volgnr"} + fields
                                + QStringList{"TotVerd", "TotAft", "NKleing"}),
                true);
}

// The headings in the order of the values: the balance and the increment
// first, as the file has always carried them.
void TSpoedForm::ExporttoExcel4Click()
{
    const QStringList fields{"Verlofbal", "Verlofink", "Afwesig", "BV", "OV", "SV", "MV", "Opmerking"};
    const QStringList heading = QStringList{"Number", "Name"} + titles(DBGrid2, fields);
    writeExport(QStringLiteral("Verlof.csv"),
                QStringList{exportLine({QStringLiteral("LEAVE FOR THIS PERIOD")}), exportLine(heading)}
                    + dataLines(kNumberAndName + fields),
                true);
}

}  // namespace kv::fastentry
