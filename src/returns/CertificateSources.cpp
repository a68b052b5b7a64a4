#include "returns/CertificateSources.h"

#include "platform/store/Table.h"
#include "returns/UifFields.h"

#include <cmath>

namespace kv::returns {

namespace {

struct TableRead {
    QString name;
    QString index;
    QStringList fields;
};

// Every row of a table of the folder, in its order, with the fields named.
template <typename Each>
void readRows(const QString &folder, const TableRead &table, Each &&each)
{
    store::Table cursor(QStringLiteral("Certificate") + table.name);
    cursor.SetDatabaseName(folder);
    cursor.SetTableName(table.name);
    if (!table.index.isEmpty())
        cursor.SetIndexName(table.index);
    cursor.Open();
    std::vector<store::Field *> fields;
    for (const QString &name : table.fields)
        fields.push_back(&cursor.FieldByName(name));
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        SourceRow row;
        row.reserve(int(fields.size()));
        for (store::Field *field : fields)
            row.insert(field->FieldName(), field->Value());
        each(row);
    }
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromLatin1(name);
    return result;
}

}  // namespace

QString textOf(const SourceRow &row, const char *field)
{
    return row.value(QLatin1String(field)).toString();
}

bool filled(const SourceRow &row, const char *field)
{
    return !textOf(row, field).isEmpty();
}

double numberOf(const SourceRow &row, const char *field)
{
    return row.value(QLatin1String(field)).toDouble();
}

QDate dateOf(const SourceRow &row, const char *field)
{
    const QDate date = row.value(QLatin1String(field)).toDate();
    return isEmptyDeclarationDate(date) ? QDate() : date;
}

QString wholeText(double number)
{
    return QString::number(std::llround(number));
}

CertificateSources readCertificateSources(const QString &folder, const QStringList &employeeFields)
{
    CertificateSources sources;
    auto firstOnly = [](SourceRow &target) {
        return [&target](const SourceRow &row) {
            if (target.isEmpty())
                target = row;
        };
    };
    readRows(folder,
             {QStringLiteral("FIRMA"), QString(),
              names({"FirmaNaam",  "LBSnommer", "SDLRefNo",      "UIFRefNo",  "Position",
                     "Fax",        "Epos",      "Belastingjaar", "SIC",       "Diplomatic",
                     "ComplexNo",  "Complex",   "Adreslyn1",     "Adreslyn2", "Adreslyn3",
                     "Adreslyn4",  "Poskode",   "Diplomatiek",   "IRP5NO",    "BetaalPeriode",
                     "TradeClass", "BWspan",    "EWspan",        "BKlok",     "EKlok"})},
             firstOnly(sources.company));
    readRows(folder,
             {QStringLiteral("Skepper"), QString(),
              names({"Indikator", "Kontakpersoon", "Telefoon", "FindatumEerste", "FindatumLaaste"})},
             firstOnly(sources.creator));
    QHash<int, int> position;
    readRows(folder, {QStringLiteral("BSTAAT"), QStringLiteral("Numeries"), names({"Nommer", "Naam", "Werkspan"})},
             [&](const SourceRow &row) {
                 SourceEmployee employee;
                 employee.number = row.value(QStringLiteral("Nommer")).toInt();
                 employee.payName = row.value(QStringLiteral("Naam")).toString();
                 employee.workTeam = row.value(QStringLiteral("Werkspan")).toString();
                 position.insert(employee.number, int(sources.employees.size()));
                 sources.employees.push_back(std::move(employee));
             });
    auto detail = [&](const TableRead &table, const char *key, auto add) {
        readRows(folder, table, [&](const SourceRow &row) {
            const auto found = position.constFind(row.value(QLatin1String(key)).toInt());
            if (found != position.constEnd())
                add(sources.employees[size_t(*found)], row);
        });
    };
    detail({QStringLiteral("AANSTEL"), QString(), employeeFields}, "Nommer",
           [](SourceEmployee &e, const SourceRow &row) {
               if (e.record.isEmpty())
                   e.record = row;
           });
    detail({QStringLiteral("Ontslag"), QString(), names({"Nommer", "Indiensdatum", "Ontslagdatum"})}, "Nommer",
           [](SourceEmployee &e, const SourceRow &row) { e.spells.push_back(row); });
    detail({QStringLiteral("Tax"), QString(), names({"Nommer", "Grp", "Kode", "Bedrag", "IndKlaring", "Beskrywing"})},
           "Nommer", [](SourceEmployee &e, const SourceRow &row) { e.amounts.push_back(row); });
    detail({QStringLiteral("ETIReport"), QString(),
            names({"No", "Month", "PerEndDate", "StartDate", "DisQ", "ETI", "MNo", "Hrs", "Gross", "Minimum"})},
           "No", [](SourceEmployee &e, const SourceRow &row) { e.etiMonths.push_back(row); });
    return sources;
}

}  // namespace kv::returns
