#include "returns/ui19/Ui19Reports.h"

#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"

namespace kv::returns {

namespace {

using report::HAlign;
using report::RectMm;
using store::FieldType;

const report::Font kTitle{QStringLiteral("Arial"), 12, true};
const report::Font kBold{QStringLiteral("Arial"), 8, true};
const report::Font kSmall{QStringLiteral("Arial"), 8};

QString fieldText(store::DataSet &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString();
}

// The fields of a print line, in the order of the statement below.
std::unique_ptr<store::ClientDataSet> newLines(const QString &name)
{
    auto lines = std::make_unique<store::ClientDataSet>(name);
    lines->FieldDefs() = store::TableLayout(name);
    lines->FieldDefs()
        .field(QStringLiteral("Nommer"), FieldType::Integer)
        .str(QStringLiteral("Name"), 60)
        .str(QStringLiteral("Surname"), 60)
        .str(QStringLiteral("Initials"), 20)
        .str(QStringLiteral("Identity"), 30)
        .field(QStringLiteral("Year"), FieldType::Integer)
        .str(QStringLiteral("Month"), 20)
        .field(QStringLiteral("Remuneration"), FieldType::Currency)
        .field(QStringLiteral("Hours"), FieldType::Float)
        .field(QStringLiteral("Employed"), FieldType::Date)
        .field(QStringLiteral("Dismissed"), FieldType::Date)
        .str(QStringLiteral("Contributor"), 3)
        .str(QStringLiteral("TerminationCode"), 2)
        .str(QStringLiteral("NonContributorCode"), 2);
    lines->CreateDataSet();
    return lines;
}

std::unique_ptr<store::ClientDataSet> readLines(const QString &name, const QString &where, const QVariantList &values)
{
    auto lines = newLines(name);
    store::StatementLease rows = data::Formdata->Table12->database().prepare(
        QStringLiteral("SELECT s.KV_Nom, a.\"Van & voorletters\", a.Handelsnaam, a.Voorletters, a.\"ID nommer\", "
                       "a.Paspoortno, s.Year, s.Month, s.Renumeration, s.Hours, a.\"Datum indiens\", "
                       "a.\"Datum ontslag\", s.Contributor, s.ReasonCode FROM UI19_schedule s JOIN AANSTEL a "
                       "ON a.Nommer = s.KV_Nom WHERE s.KV_Nom >= ?1 AND s.KV_Nom <= ?2 %1 "
                       "ORDER BY s.KV_Nom, s.Year, s.Nr")
            .arg(where));
    rows.bindAll(values);
    while (rows.step()) {
        const QString id = rows.columnText(4).trimmed();
        const QString reason = rows.columnText(13);
        lines->Append();
        auto set = [&lines](const char *field, const QVariant &value) {
            store::Field &target = lines->FieldByName(QString::fromLatin1(field));
            if (value.isNull() || (value.typeId() == QMetaType::QDate && !value.toDate().isValid()))
                target.Clear();
            else
                target.SetValue(value);
        };
        set("Nommer", rows.columnInt(0));
        set("Name", rows.columnText(1));
        set("Surname", rows.columnText(2));
        set("Initials", rows.columnText(3));
        set("Identity", id.isEmpty() ? rows.columnText(5) : id);
        set("Year", rows.columnInt(6));
        set("Month", rows.columnText(7));
        set("Remuneration", store::fromStorage(rows.statement(), 8, FieldType::Currency));
        set("Hours", rows.columnDouble(9));
        set("Employed", store::fromStorage(rows.statement(), 10, FieldType::Date));
        set("Dismissed", store::fromStorage(rows.statement(), 11, FieldType::Date));
        set("Contributor", rows.columnText(12));
        set("TerminationCode", terminationReasonCode(reason));
        set("NonContributorCode", nonContributorReasonCode(reason));
        lines->Post();
    }
    lines->First();
    return lines;
}

void addEmployerDetails(report::Band &band, double top, const Ui19Heading &heading)
{
    const QStringList details{QStringLiteral("1.1 UIF Reference Number : ") + heading.uifReference,
                              QStringLiteral("1.2 PAYE Reference Number : ") + heading.payeNumber,
                              QStringLiteral("1.3 Trading Name : ") + heading.companyName,
                              QStringLiteral("1.4 Address : ") + heading.addressLines[0] + QLatin1Char(' ')
                                  + heading.addressLines[1],
                              QStringLiteral("1.5 ") + heading.addressLines[2] + QLatin1Char(' ')
                                  + heading.addressLines[3] + QLatin1Char(' ') + heading.postalCode,
                              QStringLiteral("1.6 Company Registration Number : ") + heading.companyNumber,
                              QStringLiteral("1.7 E-mail : ") + heading.email,
                              QStringLiteral("1.8 Contact Person : ") + heading.contact,
                              QStringLiteral("1.9 Telephone : ") + heading.telephone};
    for (int i = 0; i < details.size(); ++i)
        band.addText({0, top + i * 4.5, 190, 4.5}, details[i]).setFont(kSmall);
}

void addDeclaration(report::Band &band, double top, const Ui19Heading &heading, bool signature)
{
    band.addText({0, top, 260, 5}, QStringLiteral("I, ") + heading.declarantName + QStringLiteral(" (ID ")
                                       + heading.declarantId
                                       + QStringLiteral("), declare that the above information is true and correct."))
        .setFont(kSmall);
    band.addText({0, top + 8, 80, 5}, QStringLiteral("Signature : ____________________")).setFont(kSmall);
    band.addText({90, top + 8, 60, 5}, QStringLiteral("Date : ______________")).setFont(kSmall);
    if (signature && heading.useSignature) {
        band.addPicture({30, top + 4, 40, 10}, heading.signature).setName(QStringLiteral("Signature"));
        band.addText({160, top + 8, 80, 5}, QStringLiteral("Printed : [Date] [Time]"))
            .setName(QStringLiteral("Printed"))
            .setFont(kSmall);
    }
    band.addText({0, top + 15, 277, 4},
                 QStringLiteral("Termination reason codes: 02 = Deceased, 03 = Retired, 04 = Dismissed, 05 = "
                                "Contract expired, 06 = Resigned, 07 = Constructively dismissed, 08 = Insolvency"))
        .setFont(kSmall);
    band.addText({0, top + 19, 277, 4},
                 QStringLiteral("Non-contributor reason codes: 01 = Less than 24 hours a month, 02 = Learner, 03 = "
                                "Public servant, 04 = Foreigner on contract, 05 = Paid by commission only"))
        .setFont(kSmall);
}

struct Column {
    const char *header;
    const char *field;
    double width;
    const char *format;
};

// The columns A to J; the landscape layouts split the dates in cells.
std::vector<Column> declarationColumns(bool landscape)
{
    std::vector<Column> columns{{"A Surname", "Surname", 34, ""},
                                {"B Initials", "Initials", 16, ""},
                                {"C ID Number / Passport Nr", "Identity", 34, ""},
                                {"D Monthly Remuneration", "Remuneration", 24, "0.00"},
                                {"E Hours", "Hours", 14, "0.0"}};
    if (landscape) {
        for (const char *field : {"Employed", "Dismissed"})
            for (const auto &[cell, format] : {std::pair{"DD", "dd"}, {"MM", "MM"}, {"YY", "yy"}})
                columns.push_back({cell, field, 8, format});
    } else {
        columns.push_back({"F Employment Date", "Employed", 18, "dd/MM/yyyy"});
        columns.push_back({"G Termination Date", "Dismissed", 18, "dd/MM/yyyy"});
    }
    columns.push_back({"H Termination Reason Code", "TerminationCode", 14, ""});
    columns.push_back({"I Contributor", "Contributor", 14, ""});
    columns.push_back({"J Reason", nullptr, 14, ""});
    return columns;
}

void addColumns(report::Band &header, report::Band &line, const std::vector<Column> &columns, double headerTop)
{
    double left = 0;
    for (const Column &column : columns) {
        header.addText({left, headerTop, column.width, 8}, QString::fromLatin1(column.header))
            .setFont(kBold)
            .setWordWrap();
        if (column.field) {
            report::Item &item = line.addField({left, 0, column.width, 5}, QString::fromLatin1(column.field));
            item.setFont(kSmall);
            item.displayFormat = QString::fromLatin1(column.format);
            if (QString::fromLatin1(column.field) == QLatin1String("Remuneration"))
                item.setAlignment(HAlign::Right);
        }
        left += column.width;
    }
}

QString monthHeading(const Ui19Heading &heading)
{
    return QStringLiteral("EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF: ") + heading.year + QLatin1Char(' ')
           + heading.month;
}

}  // namespace

Ui19Heading readUi19Heading()
{
    store::Table &company = *data::Formdata->Tablemagt;
    store::Table &creator = *data::Formdata->Table45;
    store::OpenedTables opened{&company, &creator};
    company.First();
    creator.First();
    Ui19Heading heading;
    heading.companyName = fieldText(company, "FirmaNaam");
    for (int i = 0; i < 4; ++i)
        heading.addressLines[i] = company.FieldByName(QStringLiteral("Adreslyn%1").arg(i + 1)).AsString();
    heading.postalCode = fieldText(company, "Poskode");
    heading.email = fieldText(company, "Epos");
    heading.payeNumber = fieldText(company, "LBSnommer");
    heading.companyNumber = fieldText(company, "MaatskappyNo");
    heading.uifReference = fieldText(company, "WVFNommer");
    heading.contact = fieldText(creator, "Kontakpersoon");
    heading.telephone = fieldText(creator, "Telefoon");
    return heading;
}

std::unique_ptr<store::ClientDataSet> ui19DeclarationLines(const QString &month, const EmployeeRange &range)
{
    return readLines(QStringLiteral("UI19Lines"), QStringLiteral("AND s.Month = ?3 AND s.Contributor = 'YES'"),
                     {range.from, range.to, month});
}

std::unique_ptr<store::ClientDataSet> ui19ScheduleLines(const EmployeeRange &range, bool contributorsOnly)
{
    return readLines(QStringLiteral("ScheduleLines"),
                     contributorsOnly ? QStringLiteral("AND s.Contributor = 'YES'") : QString(),
                     {range.from, range.to});
}

std::unique_ptr<report::Report> FR_UI19(Ui19Layout layout, store::DataSet &lines, const Ui19Heading &heading)
{
    static const char *const names[] = {"FR_UI19", "FR_UI192", "FR_UI19LandScape"};
    auto result = std::make_unique<report::Report>(QString::fromLatin1(names[int(layout)]));
    const bool landscape = layout != Ui19Layout::Portrait;
    result->page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    const std::vector<Column> columns = declarationColumns(landscape);
    if (layout == Ui19Layout::PerWorker) {
        // The whole form in the one band of each worker, a page each.
        report::Band &worker = result->addMasterData(lines, 150);
        worker.startNewPage = true;
        worker.addText({0, 0, 277, 6}, QStringLiteral("UNEMPLOYMENT INSURANCE ACT 63 OF 2001")).setFont(kTitle);
        worker.addText({0, 7, 277, 6}, monthHeading(heading)).setFont(kTitle);
        addEmployerDetails(worker, 15, heading);
        report::Band row(report::BandKind::MasterData, 5, QString());
        addColumns(worker, row, columns, 58);
        for (report::Item item : row.items) {
            item.rect.top += 67;
            worker.items.push_back(item);
        }
        addDeclaration(worker, 80, heading, true);
        return result;
    }
    report::Band &title = result->addBand(report::BandKind::ReportTitle, 60);
    title.addText({0, 0, 190, 6}, QStringLiteral("UNEMPLOYMENT INSURANCE ACT 63 OF 2001")).setFont(kTitle);
    title.addText({0, 7, 277, 6}, monthHeading(heading)).setFont(kTitle);
    addEmployerDetails(title, 15, heading);
    report::Band &header = result->addBand(report::BandKind::ColumnHeader, 9);
    report::Band &line = result->addMasterData(lines, 5);
    addColumns(header, line, columns, 0);
    report::Band &summary = result->addBand(report::BandKind::Summary, 26);
    addDeclaration(summary, 2, heading, layout == Ui19Layout::Landscape);
    return result;
}

namespace {

std::unique_ptr<report::Report> perEmployeeReport(const QString &name, store::DataSet &lines,
                                                  const Ui19Heading &heading, const QString &titleText,
                                                  const std::vector<Column> &columns, bool declaration)
{
    auto result = std::make_unique<report::Report>(name);
    report::Group &employee = result->addGroup(QStringLiteral("Nommer"), 48);
    employee.header.startNewPage = true;
    report::Band &top = employee.header;
    top.addText({0, 0, 190, 6}, titleText).setFont(kTitle).setWordWrap();
    addEmployerDetails(top, 8, heading);
    top.addField({0, 50 - 10, 90, 4.5}, QStringLiteral("Name")).setFont(kBold);
    top.addField({95, 50 - 10, 60, 4.5}, QStringLiteral("Identity")).setFont(kSmall);
    report::Band &line = result->addMasterData(lines, 5);
    report::Band header(report::BandKind::ColumnHeader, 8, QString());
    addColumns(header, line, columns, 0);
    for (report::Item item : header.items) {
        item.rect.top += 44;
        item.rect.height = 4;
        top.items.push_back(item);
    }
    report::Band &footer = result->addBand(report::BandKind::PageFooter, 26);
    if (declaration)
        addDeclaration(footer, 0, heading, true);
    else {
        footer.addText({0, 0, 60, 5}, QStringLiteral("Date : ______________")).setFont(kSmall);
        if (heading.useSignature) {
            footer.addPicture({70, 0, 40, 10}, heading.signature).setName(QStringLiteral("Signature"));
            footer.addText({120, 0, 70, 5}, QStringLiteral("Printed : [Date]")).setName(QStringLiteral("Printed"));
        }
    }
    return result;
}

}  // namespace

std::unique_ptr<report::Report> FR_WorkSched(store::DataSet &lines, const Ui19Heading &heading)
{
    return perEmployeeReport(QStringLiteral("FR_WorkSched"), lines, heading,
                             QStringLiteral("WORK SCHEDULE FOR INDIVIDUAL EMPLOYEES WITH FLUCTUATING SALARY AND HOURS"),
                             {{"Year", "Year", 14, "0"},
                              {"Month", "Month", 22, ""},
                              {"Renumeration", "Remuneration", 26, "0.00"},
                              {"Hours Worked", "Hours", 20, "0.0"},
                              {"Contributor Y/N", "Contributor", 20, ""},
                              {"Reason Code for Non Contributing", "NonContributorCode", 30, ""}},
                             false);
}

std::unique_ptr<report::Report> FR_UI19Sum(store::DataSet &lines, const Ui19Heading &heading)
{
    auto result =
        perEmployeeReport(QStringLiteral("FR_UI19Sum"), lines, heading,
                          QStringLiteral("UNEMPLOYMENT INSURANCE ACT 63 OF 2001 - EMPLOYERS DECLARATION OF EMPLOYEE: "),
                          {{"Year", "Year", 12, "0"},
                           {"Month", "Month", 20, ""},
                           {"ID Number / Passport Nr", "Identity", 30, ""},
                           {"Monthly Remuneration", "Remuneration", 24, "0.00"},
                           {"Hours", "Hours", 14, "0.0"},
                           {"Employment Date", "Employed", 20, "dd/MM/yyyy"},
                           {"Termination Date", "Dismissed", 20, "dd/MM/yyyy"},
                           {"Termination Reason Code", "TerminationCode", 18, ""},
                           {"Contributor", "Contributor", 16, ""}},
                          true);
    return result;
}

}  // namespace kv::returns
