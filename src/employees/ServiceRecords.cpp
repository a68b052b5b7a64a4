#include "employees/ServiceRecords.h"

#include "data/Unitdata.h"
#include "employees/EmployeeWalk.h"
#include "employees/ExchangeFiles.h"
#include "platform/excel/Desktop.h"
#include "platform/rtl/CsvText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kv::employees {

using store::Table;

namespace {

const QString kNommer = QStringLiteral("Nommer");
const QString kStart = QStringLiteral("Indiensdatum");
const QString kEnd = QStringLiteral("Ontslagdatum");
const QString kEquityReason = QStringLiteral("EquityReason");
const QString kReason = QStringLiteral("RedeVirOntslag");
const QDate kEarliestStart(1950, 1, 1);
constexpr int kShortestDate = 5;
constexpr int kListedAtMost = 25;

struct ServiceRecord {
    qint64 nr = 0;
    int employee = 0;
    QDate start, end;
    QString equityReason;
    QString reason;

    // What a line of the file holds of the record.
    QString reasonLine() const { return reason.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0); }
    bool sameAsInFile(const ServiceRecord &other) const
    {
        return employee == other.employee && start == other.start && end == other.end
               && equityReason == other.equityReason && reasonLine() == other.reasonLine();
    }
};

// A private cursor over the service records in the payroll's folder, in
// the order they were entered.
class ServiceTable {
public:
    explicit ServiceTable(data::TFormdata &module)
    {
        m_table.SetDatabaseName(module.Table12->DatabaseName());
        m_table.SetTableName(QStringLiteral("Ontslag"));
        m_table.Open();
    }
    Table &operator*() { return m_table; }
    Table *operator->() { return &m_table; }

    QHash<int, QList<ServiceRecord>> byEmployee()
    {
        QHash<int, QList<ServiceRecord>> records;
        for (m_table.First(); !m_table.Eof(); m_table.Next()) {
            ServiceRecord r{m_table.FieldByName(QStringLiteral("Nr")).Value().toLongLong(),
                            m_table.FieldByName(kNommer).AsInteger(),
                            m_table.FieldByName(kStart).AsDate(),
                            m_table.FieldByName(kEnd).AsDate(),
                            m_table.FieldByName(kEquityReason).AsString(),
                            m_table.FieldByName(kReason).AsString()};
            records[r.employee].append(r);
        }
        return records;
    }

private:
    Table m_table{QStringLiteral("ServiceRecords")};
};

// The employee numbers of the walk, in its order.
QList<int> walkedNumbers(Table &employees, bool wholeFile)
{
    QList<int> numbers;
    EmployeeWalk walk(employees, wholeFile);
    for (employees.First(); !employees.Eof(); employees.Next())
        numbers << employees.FieldByName(kNommer).AsInteger();
    return numbers;
}

// The fault of one employee's records, also noting those that go.
QString checkRecords(int employee, const QList<ServiceRecord> &records, ServiceDateCheck &check)
{
    const QString number = QString::number(employee);
    QDate previousEnd;
    for (int i = 0; i < records.size(); ++i) {
        const ServiceRecord &r = records[i];
        const QDate limit = previousEnd;
        previousEnd = r.end;  // a record that goes still sets the limit of the next
        if ((!r.start.isValid() && !r.end.isValid()) || (r.start.isValid() && r.start < kEarliestStart)) {
            check.removable.append({r.nr, employee, r.start, r.end});
            continue;
        }
        if (r.start.isValid() && limit.isValid() && r.start < limit)
            return QStringLiteral("Employment start date is before previous dismissal date for employee ") + number;
        if (i == records.size() - 1)
            continue;
        if (r.start.isValid() && !r.end.isValid())
            return QStringLiteral("Missing dismissal date for employee ") + number;
        if (!r.start.isValid() && r.end.isValid())
            return QStringLiteral("Missing employment start date for employee ") + number;
    }
    return QString();
}

QString removableList(const QList<ServiceDateCheck::Record> &records)
{
    QStringList lines;
    for (int i = 0; i < records.size() && i < kListedAtMost; ++i) {
        const auto &r = records[i];
        lines << QStringLiteral("Employee %1: %2 - %3")
                     .arg(r.employee)
                     .arg(r.start.isValid() ? exchangeDate(r.start) : QStringLiteral("(no date)"),
                          r.end.isValid() ? exchangeDate(r.end) : QStringLiteral("(no date)"));
    }
    if (records.size() > kListedAtMost)
        lines << QStringLiteral("and %1 more").arg(records.size() - kListedAtMost);
    return lines.join(QLatin1Char('\n'));
}

void removeRecords(data::TFormdata &module, const QList<ServiceDateCheck::Record> &records)
{
    ServiceTable table(module);
    store::Transaction transaction(table->database());
    for (const auto &r : records)
        if (table->Locate(QStringLiteral("Nr"), r.nr))
            table->Delete();
    transaction.commit();
}

void refreshShown(data::TFormdata &module)
{
    if (module.TableOntslag->Active())
        module.TableOntslag->Refresh();
}

// A date field of the file: shorter than five characters is no date.
QDate fileDate(const QString &text, const store::Field &field, const QString &path, int line)
{
    if (text.trimmed().size() < kShortestDate)
        return QDate();
    return exchangeValue(field, text, path, line).toDate();
}

QList<ServiceRecord> checkedFileRecords(data::TFormdata &module, ServiceTable &table, const QString &path)
{
    const QList<int> known = walkedNumbers(*module.Table12, true);
    const QSet<int> employees(known.begin(), known.end());
    QList<ServiceRecord> records;
    for (const FileLine &line : readExchangeFile(path)) {
        if (line.fields.size() < 4)
            throw ImportRefused(path, line.number,
                                QStringLiteral("it has %1 fields; a line needs the employee number, the two dates "
                                               "and the equity reason")
                                    .arg(line.fields.size()));
        ServiceRecord r;
        if (!rtl::TryStrToInt(line.fields[0], r.employee))
            throw ImportRefused(path, line.number,
                                QStringLiteral("'%1' is not an employee number").arg(line.fields[0]));
        if (!employees.contains(r.employee))
            throw ImportRefused(path, line.number, QStringLiteral("there is no employee %1").arg(r.employee));
        r.start = fileDate(line.fields[1], table->FieldByName(kStart), path, line.number);
        r.end = fileDate(line.fields[2], table->FieldByName(kEnd), path, line.number);
        r.equityReason =
            exchangeValue(table->FieldByName(kEquityReason), line.fields[3], path, line.number).toString();
        r.reason = QStringList(line.fields.mid(4)).join(QLatin1Char(','));
        records << r;
    }
    return records;
}

void setDate(store::Field &field, const QDate &date)
{
    date.isValid() ? field.SetValue(date) : field.Clear();
}

}  // namespace

ServiceDateCheck checkServiceDates(data::TFormdata &module)
{
    ServiceTable table(module);
    const auto records = table.byEmployee();
    ServiceDateCheck check;
    for (int employee : walkedNumbers(*module.Table12, false)) {
        check.fault = checkRecords(employee, records.value(employee), check);
        if (!check.fault.isEmpty()) {
            check.faultEmployee = employee;
            break;
        }
    }
    return check;
}

int validateServiceDates(data::TFormdata &module)
{
    const ServiceDateCheck check = checkServiceDates(module);
    Table &employees = *module.Table12;
    if (!check.fault.isEmpty()) {
        employees.Locate(kNommer, check.faultEmployee);
        ui::MessageDlg(check.fault, ui::mtError, ui::mbOK);
        return 0;
    }
    int removed = 0;
    if (!check.removable.isEmpty()
        && ui::MessageDlg(QStringLiteral("These service records have neither date, or begin before 1950:\n\n%1\n\n"
                                         "Remove them?")
                              .arg(removableList(check.removable)),
                          ui::mtWarning, ui::mbYesNo)
               == ui::mrYes) {
        removeRecords(module, check.removable);
        refreshShown(module);
        removed = int(check.removable.size());
    }
    employees.First();
    return removed;
}

QStringList serviceRecordLines(data::TFormdata &module)
{
    ServiceTable table(module);
    const auto records = table.byEmployee();
    QStringList lines;
    for (int employee : walkedNumbers(*module.Table12, false))
        for (const ServiceRecord &r : records.value(employee))
            lines << rtl::CsvLine({QString::number(employee), exchangeDate(r.start), exchangeDate(r.end),
                                   r.equityReason, r.reasonLine()});
    return lines;
}

QString exportServiceRecords(data::TFormdata &module)
{
    const QString path = fileBeside(*module.Table12, QStringLiteral("ServiceRecord.csv"));
    rtl::WriteTextFile(path, serviceRecordLines(module));
    module.Table12->First();
    return path;
}

int importServiceRecords(data::TFormdata &module)
{
    const QString path = fileBeside(*module.Table12, QStringLiteral("ServiceRecord.csv"));
    ServiceTable table(module);
    const QList<ServiceRecord> fromFile = checkedFileRecords(module, table, path);
    QHash<int, QList<ServiceRecord>> present = table.byEmployee();
    int added = 0;
    inOneTransaction(*table, [&] {
        for (const ServiceRecord &r : fromFile) {
            QList<ServiceRecord> &own = present[r.employee];
            if (std::any_of(own.begin(), own.end(), [&r](const ServiceRecord &p) { return p.sameAsInFile(r); }))
                continue;
            table->Append();
            table->FieldByName(kNommer).SetAsInteger(r.employee);
            setDate(table->FieldByName(kStart), r.start);
            setDate(table->FieldByName(kEnd), r.end);
            table->FieldByName(kEquityReason).SetAsString(r.equityReason);
            table->FieldByName(kReason).SetAsString(r.reason);
            table->Post();
            own.append(r);
            ++added;
        }
    });
    refreshShown(module);
    ui::ShowMessage(QStringLiteral("%1 service records imported; %2 were present already.")
                        .arg(added)
                        .arg(fromFile.size() - added));
    return added;
}

QString generalEquityReport(data::TFormdata &module)
{
    const QString path = fileBeside(*module.Table12, QStringLiteral("General_equity.csv"));
    QStringList lines{QStringLiteral("GENERAL EQUITY"),
                      QStringLiteral("Number,Name,Surname,\"IDNo\",DOB,Job description,Date in Service,Dismissed,"
                                     "Appointment,Sex,Race,Disability")};
    ServiceTable table(module);
    const auto records = table.byEmployee();
    Table &employees = *module.Table12;
    {
        EmployeeWalk walk(employees, false);
        inOneTransaction(employees, [&] {
            for (employees.First(); !employees.Eof(); employees.Next()) {
                const auto text = [&employees](const char *field) {
                    return exchangeText(employees.FieldByName(QString::fromLatin1(field)));
                };
                const QString dismissedBefore = text("Datum ontslag");
                const QList<ServiceRecord> own = records.value(employees.FieldByName(kNommer).AsInteger());
                if (!own.isEmpty()) {
                    employees.Edit();
                    setDate(employees.FieldByName(QStringLiteral("Datum indiens")), own.last().start);
                    setDate(employees.FieldByName(QStringLiteral("Datum ontslag")), own.last().end);
                    employees.Post();
                }
                lines << rtl::CsvLine({text("Nommer"), text("Volle voorname"), text("Handelsnaam"), text("ID nommer"),
                                       text("Geboortedatum"), text("Posbenaming"), text("Datum indiens"),
                                       dismissedBefore, text("Permanent"), text("Geslag"), text("Designation"),
                                       text("Disabled")});
            }
        });
    }
    rtl::WriteTextFile(path, lines);
    excel::ShowWorkbook(path);
    return path;
}

void addServiceRecordCommands(QMenu *popup, QWidget *owner, std::function<void()> editTable)
{
    data::TFormdata &module = *data::Formdata;
    const auto add = [popup, owner](const QString &caption, std::function<void()> command) {
        ui::connectGuarded(popup->addAction(caption), &QAction::triggered, owner, std::move(command));
    };
    add(QStringLiteral("Service Dates Validation"), [&module] { validateServiceDates(module); });
    add(QStringLiteral("Edit Table"), std::move(editTable));
    add(QStringLiteral("Export"), [&module] { exportServiceRecords(module); });
    add(QStringLiteral("Import"), [&module] { importServiceRecords(module); });
}

}  // namespace kv::employees
