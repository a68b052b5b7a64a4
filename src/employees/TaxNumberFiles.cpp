#include "employees/TaxNumberFiles.h"

#include "data/TaxNumber.h"
#include "data/Unitdata.h"
#include "employees/EmployeeWalk.h"
#include "employees/ExchangeFiles.h"
#include "employees/Indiens.h"
#include "platform/excel/Desktop.h"
#include "platform/rtl/CsvText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFileInfo>
#include <QMenu>

#include <optional>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kName = QStringLiteral("Van & voorletters");
const QString kTaxNumber = QStringLiteral("Belasting nr");
const QString kInvalidNumber = QStringLiteral("Ongeldige werknemer nommer, prosedure eindig!");
constexpr int kIrp5Fields = 19;
constexpr int kHeadingLines = 2;
constexpr int kSarsIdLength = 13;
constexpr int kSarsTaxNumberLength = 10;

QStringList lines(Table &employees, const QStringList &heading, const QStringList &fields)
{
    QStringList out = heading;
    EmployeeWalk walk(employees, false);
    for (employees.First(); !employees.Eof(); employees.Next()) {
        QStringList values;
        for (const QString &field : fields) {
            const store::Field &f = employees.FieldByName(field);
            values << (field == kTaxNumber ? data::taxNumberText(f.Value()) : exchangeText(f));
        }
        out << rtl::CsvLine(values);
    }
    return out;
}

QString writeAndShow(const QString &path, const QStringList &lines)
{
    rtl::WriteTextFile(path, lines);
    excel::ShowWorkbook(path);
    return path;
}

bool confirmed(const QString &question)
{
    return ui::MessageDlg(question, ui::mtInformation, ui::mbYesNo) == ui::mrYes;
}

// The file the clerk picks; empty after "Invalid file!" when cancelled.
QString chosenFile(const QString &folder = QString(), const QString &filter = QString())
{
    const QString path = ui::PromptForOpenFileName(QString(), filter, folder);
    if (path.isEmpty())
        ui::ShowMessage(QStringLiteral("Invalid file!"));
    return path;
}

// The lines of the file, or nothing after "Import File not found!". A file
// that is there but cannot be read (one beyond the bounds of a text file)
// raises its own error, which names the file and the reason.
std::optional<QStringList> fileLines(const QString &path)
{
    try {
        return rtl::ReadTextFile(path);
    } catch (const rtl::InOutError &) {
        if (QFileInfo(path).isFile())
            throw;
        ui::ShowMessage(QStringLiteral("Import File not found!"));
        return std::nullopt;
    }
}

// The text after ",<code>," up to the next comma, at most `length` long;
// empty when the line has no such code.
QString sarsValue(const QString &line, const QString &code, int length)
{
    const QString marker = QLatin1Char(',') + code + QLatin1Char(',');
    const qsizetype at = line.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype start = at + marker.size();
    const qsizetype end = line.indexOf(QLatin1Char(','), start);
    return line.mid(start, end < 0 ? -1 : end - start).left(length);
}

struct Irp5Record {
    int number;
    QString name;
    QList<QVariant> values;  // of irp5DataFields() from the second on
};

QList<Irp5Record> checkedIrp5Records(Table &employees, const QString &path)
{
    QList<Irp5Record> records;
    const QStringList &fields = irp5DataFields();
    for (const FileLine &line : readExchangeFile(path)) {
        if (line.number <= kHeadingLines)
            continue;
        if (line.fields.size() != kIrp5Fields)
            throw ImportRefused(path, line.number,
                                QStringLiteral("it has %1 fields; every line needs %2")
                                    .arg(line.fields.size())
                                    .arg(kIrp5Fields));
        Irp5Record record{0, line.fields[1], {}};
        if (!rtl::TryStrToInt(line.fields[0], record.number))
            throw ImportRefused(path, line.number, kInvalidNumber + QStringLiteral(" ('%1')").arg(line.fields[0]));
        for (int i = 1; i < kIrp5Fields; ++i)
            record.values << exchangeValue(employees.FieldByName(fields[i]), line.fields[i], path, line.number);
        records << record;
    }
    return records;
}

void applyIrp5Record(Table &employees, const Irp5Record &record, bool matchName)
{
    static const QStringList keepWhenSet{QStringLiteral("ID nommer"), QStringLiteral("Paspoortno"), kTaxNumber};
    if (!employees.FindKey({record.number}))
        return;
    if (matchName && employees.FieldByName(kName).AsString() != record.name)
        return;
    const QStringList &fields = irp5DataFields();
    employees.Edit();
    for (int i = 1; i < kIrp5Fields; ++i) {
        store::Field &field = employees.FieldByName(fields[i]);
        if (matchName && keepWhenSet.contains(fields[i]) && !field.IsNull())
            continue;
        field.SetValue(record.values[i - 1]);
    }
    employees.Post();
}

}  // namespace

const QStringList &irp5DataFields()
{
    static const QStringList fields{kNommer,         kName,           "Handelsnaam",   "Volle voorname",
                                    "Voorletters",   "Huwelikstatus", "Geslag",        "Geboortedatum",
                                    "ID nommer",     "Paspoortno",    "AardPersoon",   kTaxNumber,
                                    "Bank",          "Taknommer",     "Bankrekeningnr", "AccountType",
                                    "AccountHolder", "Branchname",    "HolderRelation"};
    return fields;
}

QStringList taxNumberLines(Table &employees)
{
    return lines(employees,
                 {QStringLiteral("TAX NUMBERS EXPORTED FROM KOVALDI"), QStringLiteral("Number,Name,ID number,Tax Number")},
                 {kNommer, kName, QStringLiteral("ID nommer"), kTaxNumber});
}

QStringList irp5DataLines(Table &employees)
{
    return lines(employees,
                 {QStringLiteral("IRP5 DATA"),
                  QStringLiteral("Number,Name,Surname,First Two Names,Initials,MaritalStatus,Gender,DOB,IDnr,"
                                 "PassportNr,NatureOfPerson,TaxNumber,BankName,BranchCode,AccountNumber,AccountType,"
                                 "AccountHolder,BranchName,AccountRelation")},
                 irp5DataFields());
}

QString exportTaxNumbers(data::TFormdata &module)
{
    return writeAndShow(fileBeside(*module.Table12, QStringLiteral("TaxNumbers.csv")), taxNumberLines(*module.Table12));
}

QString exportIrp5Data(data::TFormdata &module)
{
    return writeAndShow(fileBeside(*module.Table12, QStringLiteral("IRP5data.csv")), irp5DataLines(*module.Table12));
}

void importTaxNumbersFromSars(data::TFormdata &module)
{
    if (!confirmed(QStringLiteral("Import Tax numbers form SARS csv file - are you sure?")))
        return;
    const QString path = chosenFile();
    if (path.isEmpty())
        return;
    const QStringList file = rtl::ReadTextFile(path);
    Table &employees = *module.Table12;
    NumberOrderScope order(employees);
    {
        EmployeeWalk keep(employees, false);
        for (QString line : file) {
            // The certificate file may put every value in double quotes.
            line.remove(QLatin1Char('"'));
            if (!line.contains(QLatin1String(",3160,")) || !line.contains(QLatin1String(",3100,")))
                continue;
            int number = 0;
            if (!rtl::TryStrToInt(sarsValue(line, QStringLiteral("3160"), int(line.size())), number)
                || !employees.FindKey({number}))
                continue;
            const QString id = sarsValue(line, QStringLiteral("3060"), kSarsIdLength);
            const QString own = employees.FieldByName(QStringLiteral("ID nommer")).AsString();
            if (own.isEmpty() || own != id)
                continue;
            employees.Edit();
            employees.FieldByName(kTaxNumber).SetAsString(sarsValue(line, QStringLiteral("3100"), kSarsTaxNumberLength));
            employees.Post();
        }
    }
    ui::ShowMessage(QStringLiteral("Import complete"));
}

void importTaxNumbersFromCsv(data::TFormdata &module)
{
    if (!confirmed(QStringLiteral("Import Tax numbers form csv file - are you sure? Import Comma Delimited Format : "
                                  "Employeenr comma taxnr")))
        return;
    const QString path = chosenFile();
    if (path.isEmpty())
        return;
    const std::optional<QStringList> file = fileLines(path);
    if (!file)
        return;
    // Every line is checked before any employee changes.
    QList<std::pair<int, QString>> taxNumbers;
    for (int i = 0; i < file->size(); ++i) {
        const QStringList fields = rtl::SplitCsvLine(file->at(i));
        int number = 0;
        if (!rtl::TryStrToInt(fields.first(), number)) {
            ui::ShowMessage(kInvalidNumber);
            return;
        }
        if (fields.size() > 2)
            throw ImportRefused(path, i + 1,
                                QStringLiteral("it has %1 fields; a line holds the employee number and the tax number")
                                    .arg(fields.size()));
        taxNumbers.append({number, fields.value(1)});
    }
    Table &employees = *module.Table12;
    NumberOrderScope order(employees);
    EmployeeWalk keep(employees, false);
    inOneTransaction(employees, [&] {
        for (const auto &[number, taxNumber] : taxNumbers) {
            if (!employees.FindKey({number}))
                continue;
            employees.Edit();
            if (employees.FieldByName(kTaxNumber).IsNull())
                employees.FieldByName(kTaxNumber).SetAsString(taxNumber);
            employees.Post();
        }
    });
}

void importIrp5Data(data::TFormdata &module, bool matchName)
{
    const QString question = matchName ? QStringLiteral("Import IRP5 data (Verify Employee no + Name) - are you sure?")
                                       : QStringLiteral("Import IRP5 data (Verify Employee no) - are you sure?");
    if (!confirmed(question))
        return;
    Table &employees = *module.Table12;
    const QString path = chosenFile(employees.DatabaseName(), QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*.*"));
    if (path.isEmpty())
        return;
    const QList<Irp5Record> records = checkedIrp5Records(employees, path);
    NumberOrderScope order(employees);
    EmployeeWalk keep(employees, false);
    inOneTransaction(employees, [&] {
        for (const Irp5Record &record : records)
            applyIrp5Record(employees, record, matchName);
    });
}

QStringList exchangeFormatText()
{
    return {
        QStringLiteral("The File must be plain text"),
        QStringLiteral("Each text line represents one record"),
        QStringLiteral("Each field in a record must be separated by a comma"),
        QStringLiteral("A field that holds a comma or a double quote is put in double quotes"),
        QStringLiteral("The last field should not be followed by a comma"),
        QStringLiteral("Do not put spaces between lines"),
        QStringLiteral("Dates are written year/month/day: 1980/01/01"),
        QString(),
        QStringLiteral("Menu option : Export Tax Numbers"),
        QStringLiteral("Number,Name,ID number,Tax Number"),
        QStringLiteral("1,SMITH J,8001015009087,1234567890"),
        QString(),
        QStringLiteral("Menu option : Export IRP5 Data (an empty field still gets its comma)"),
        QStringLiteral("Number,Name,Surname,First Two Names,Initials,MaritalStatus,Gender,DOB,IDnr,PassportNr,"),
        QStringLiteral("NatureOfPerson,TaxNumber,BankName,BranchCode,AccountNumber,AccountType,AccountHolder,"),
        QStringLiteral("BranchName,AccountRelation"),
        QStringLiteral("1,SMITH J,SMITH,JOHN,J,Married,Manlik,1980/01/01,8001015009087,,A,1234567890,ABSA,632005,"),
        QStringLiteral("4071234567,1,SMITH J,PRETORIA,1"),
        QString(),
        QStringLiteral("Menu option : Import Taxno from csv (employee number and tax number, no heading line)"),
        QStringLiteral("1,1234567890"),
    };
}

void addTaxNumberCommands(QMenu *exportMenu, QMenu *importMenu, QWidget *owner)
{
    const auto add = [owner](QMenu *menu, const QString &caption, std::function<void()> command) {
        QAction *action = menu->addAction(caption);
        ui::connectGuarded(action, &QAction::triggered, owner, std::move(command));
        return action;
    };
    data::TFormdata &module = *data::Formdata;
    add(exportMenu, QStringLiteral("Export Tax numbers"), [&module] { exportTaxNumbers(module); });
    add(exportMenu, QStringLiteral("Export IRP5 data"), [&module] { exportIrp5Data(module); });
    add(importMenu, QStringLiteral("Import Taxno from SARS csv"), [&module] { importTaxNumbersFromSars(module); });
    add(importMenu, QStringLiteral("Import Taxno from csv"), [&module] { importTaxNumbersFromCsv(module); });
    add(importMenu, QStringLiteral("Import IRP5 data"), [&module] { importIrp5Data(module, false); })
        ->setToolTip(QStringLiteral("Verify Employee no"));
    add(importMenu, QStringLiteral("Import IRP5 data2"), [&module] { importIrp5Data(module, true); })
        ->setToolTip(QStringLiteral("Verify Employee no + Name"));
}

}  // namespace kv::employees
