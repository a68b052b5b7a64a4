#include "returns/sarsfiles/CertificateSources.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"
#include "platform/store/StagedFiles.h"
#include "returns/common/EmployerContact.h"
#include "returns/uif/UifFields.h"

#include <cmath>

namespace kv::returns {

namespace {

struct TableRead {
    QString name;
    QString order;  // the field the rows come in order of; entry order after it
    QStringList fields;
};

// Every row of a table of the folder, in its order, with the fields named,
// read by one statement and converted as a cursor converts them.
template <typename Each>
void readRows(const QString &folder, const TableRead &table, Each &&each)
{
    const store::TableLayout *layout = store::Table::knownLayout(table.name);
    if (!layout)
        throw KovaldiError(QStringLiteral("No layout is declared for table %1").arg(table.name));
    std::vector<store::FieldType> types;
    QStringList columns;
    for (const QString &name : table.fields) {
        const store::FieldDef *field = layout->findField(name);
        if (!field)
            throw KovaldiError(QStringLiteral("Table %1 has no field %2").arg(table.name, name));
        types.push_back(field->type);
        columns << store::quoteIdent(field->name);
    }
    const store::Session::Location location = store::Session::instance().resolve(folder);
    const QString order = table.order.isEmpty() ? QStringLiteral("rowid")
                                                : store::quoteIdent(table.order) + QStringLiteral(", rowid");
    store::StatementLease st = location.db->prepare(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY %4")
                                                        .arg(columns.join(QLatin1Char(',')),
                                                             store::quoteIdent(location.schema),
                                                             store::quoteIdent(table.name), order));
    auto names = std::make_shared<SourceRow::Names>();
    for (int column = 0; column < int(table.fields.size()); ++column)
        names->insert(table.fields[column], column);
    while (st.step()) {
        QVariantList values;
        values.reserve(int(types.size()));
        for (int column = 0; column < int(types.size()); ++column)
            values.append(store::fromStorage(st.statement(), column, types[size_t(column)]));
        const SourceRow row(names, std::move(values));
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

// What the company record gives where the creator record or the
// company's own field for the files is empty: the contact person and
// telephone, and the fax (`Faks`), as the create wizard asks them.
void fillContactFromCompany(CertificateSources &sources)
{
    const SourceRow &company = sources.company;
    const EmployerContact contact = employerContact({textOf(sources.creator, "Kontakpersoon"),
                                                     textOf(sources.creator, "Telefoon")},
                                                    {textOf(company, "Vraesteller"), textOf(company, "Telefoon")});
    sources.creator.insert(QStringLiteral("Kontakpersoon"), contact.person);
    sources.creator.insert(QStringLiteral("Telefoon"), contact.telephone);
    sources.company.insert(QStringLiteral("Fax"), ownOrCompany(textOf(company, "Fax"), textOf(company, "Faks")));
}

// A street number: a word that begins with a digit ("12", "12A", "3-5"),
// short enough for the field of the street number.
bool isStreetNumber(const QString &word)
{
    constexpr int kStreetNumberLength = 8;
    return !word.isEmpty() && word.size() <= kStreetNumberLength && word.at(0).isDigit()
           && !word.contains(QLatin1Char(' '));
}

struct StreetLine {
    QString number;
    QString street;
};

// "12 Kerkstraat" and "Kerkstraat 12" are the number and the street; a
// line without a number at either end is the street alone.
StreetLine splitStreetLine(const QString &line)
{
    const qsizetype first = line.indexOf(QLatin1Char(' '));
    if (first > 0 && isStreetNumber(line.left(first)))
        return {line.left(first), line.mid(first + 1)};
    const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
    if (last > 0 && isStreetNumber(line.mid(last + 1)))
        return {line.mid(last + 1), line.left(last)};
    return {QString(), line};
}

// The company's four address lines as the files write them: `Adreslyn1`
// the street number, `Adreslyn2` the street or farm, `Adreslyn3` the suburb
// or district and `Adreslyn4` the city or town, as the company setup names
// them. Lines typed as an address is written on an envelope read the same:
// the street line is the first line (or the second, after a first that is
// empty or a street number alone), its number split off at either end; of
// the filled lines after it the last is the city and those before it the
// suburb.
void fillAddressFromLines(CertificateSources &sources)
{
    QStringList lines;
    for (const char *field : {"Adreslyn1", "Adreslyn2", "Adreslyn3", "Adreslyn4"})
        lines << textOf(sources.company, field).simplified();
    StreetLine street{lines[0], lines[1]};
    int next = 2;
    if (!isStreetNumber(lines[0])) {
        const int at = lines[0].isEmpty() ? 1 : 0;
        street = splitStreetLine(lines[at]);
        next = at + 1;
    }
    QStringList after;
    for (int line = next; line < int(lines.size()); ++line)
        if (!lines[line].isEmpty())
            after << lines[line];
    const QString city = after.isEmpty() ? QString() : after.takeLast();
    const QString fields[] = {street.number, street.street, after.join(QLatin1Char(' ')), city};
    for (int line = 0; line < 4; ++line)
        sources.company.insert(QStringLiteral("Adreslyn%1").arg(line + 1), fields[line]);
}

void openOn(store::Table &table, const QString &folder, const QString &name)
{
    table.SetDatabaseName(folder);
    table.SetTableName(name);
    table.Open();
}

}  // namespace

// The key of a field named by a literal, made once: the builders look up
// every field of every record by its literal name.
const QString &fieldKey(const char *field)
{
    static QHash<const void *, QString> keys;
    auto found = keys.find(field);
    if (found == keys.end())
        found = keys.insert(field, QString::fromLatin1(field));
    return *found;
}

namespace {

// Where a field named by a literal stands in the rows of the last table it
// was read from: the builders read the same fields of thousands of rows
// of one table, so the name is looked up once per table, not once per row.
// The slot keeps the table's names alive, so no other table's names can
// take their place unnoticed.
struct FieldSlot {
    std::shared_ptr<const SourceRow::Names> names;
    int index = -1;
};

QVariant valueOf(const SourceRow &row, const char *field)
{
    static QHash<const void *, FieldSlot> found;
    FieldSlot &slot = found[field];
    if (slot.names != row.names()) {
        slot.names = row.names();
        slot.index = slot.names ? slot.names->value(fieldKey(field), -1) : -1;
    }
    return slot.index >= 0 ? row.at(slot.index) : row.value(fieldKey(field));
}

}  // namespace

QString textOf(const SourceRow &row, const char *field)
{
    return valueOf(row, field).toString();
}

bool filled(const SourceRow &row, const char *field)
{
    return !textOf(row, field).isEmpty();
}

double numberOf(const SourceRow &row, const char *field)
{
    return valueOf(row, field).toDouble();
}

QDate dateOf(const SourceRow &row, const char *field)
{
    const QDate date = valueOf(row, field).toDate();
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
                     "TradeClass", "BWspan",    "EWspan",        "BKlok",     "EKlok"})
                  + names({"Vraesteller", "Telefoon", "Faks", "Surname"})},
             firstOnly(sources.company));
    readRows(folder,
             {QStringLiteral("Skepper"), QString(),
              names({"Indikator", "Kontakpersoon", "Telefoon", "FindatumEerste", "FindatumLaaste"})},
             firstOnly(sources.creator));
    fillContactFromCompany(sources);
    fillAddressFromLines(sources);
    QHash<int, int> position;
    readRows(folder, {QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), names({"Nommer", "Naam", "Werkspan"})},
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
    detail({QStringLiteral("Tax"), QString(), names({"Nommer", "Kode", "Bedrag"})}, "Nommer",
           [](SourceEmployee &e, const SourceRow &row) { e.amounts.push_back(row); });
    detail({QStringLiteral("ETIReport"), QString(),
            names({"No", "Month", "PerEndDate", "StartDate", "DisQ", "ETI", "MNo", "Hrs", "Gross", "Minimum"})},
           "No", [](SourceEmployee &e, const SourceRow &row) { e.etiMonths.push_back(row); });
    return sources;
}

EmploymentDates employmentDates(const SourceEmployee &employee, const QDate &periodStart, const QDate &periodEnd)
{
    EmploymentDates dates;
    bool chosen = false;
    for (auto spell = employee.spells.rbegin(); spell != employee.spells.rend() && !chosen; ++spell) {
        const QDate start = dateOf(*spell, "Indiensdatum");
        if (!start.isValid() || start <= periodStart) {
            dates.from = start;
            chosen = true;
        }
    }
    if (!chosen && !employee.spells.empty())
        dates.from = dateOf(employee.spells.front(), "Indiensdatum");
    if (dates.from.isValid() && periodStart.isValid() && periodStart > dates.from)
        dates.from = periodStart;
    dates.to = periodEnd;
    if (!employee.spells.empty()) {
        const QDate left = dateOf(employee.spells.back(), "Ontslagdatum");
        if (left.isValid() && (!dates.to.isValid() || left < dates.to))
            dates.to = left;
    }
    return dates;
}

void stampCreator(const QString &folder, const QDateTime &now, const std::optional<QDate> &periodEnd)
{
    store::Table creator(QStringLiteral("CertificateCreator"));
    openOn(creator, folder, QStringLiteral("Skepper"));
    if (creator.IsEmpty())
        creator.Append();
    else
        creator.Edit();
    creator.FieldByName(QStringLiteral("Datum")).SetValue(now.date());
    if (periodEnd)
        creator.FieldByName(QStringLiteral("FindatumLaaste")).SetValue(*periodEnd);
    creator.Post();
}

void issueNumbers(const QString &folder, const CertificateBuild &build, const std::vector<NumberedEmployee> &numbered)
{
    store::Table staff(QStringLiteral("CertificateStaff"));
    openOn(staff, folder, QStringLiteral("AANSTEL"));
    store::StatementLease update = staff.database().prepare(
        QStringLiteral("UPDATE %1 SET IRP5 = ?, Betaalper = ? WHERE Nommer = ?").arg(staff.qualifiedName()));
    QList<IssuedCertificate> issued;
    issued.reserve(qsizetype(numbered.size()));
    for (const NumberedEmployee &n : numbered) {
        update.reset();
        update.bindAll({shortCertificateNumber(n.number), n.payPeriods, n.employee});
        update.statement().step();
        issued.append({n.number, n.certificate, n.employee});
    }
    recordCertificates(folder, build, issued);
}

// The split certificate tables, from `Tax` by group: the rows of the
// employees on a pay sheet, in pay-sheet order and in `Tax`'s order within
// one employee, each table numbered on from its next AutoInc number. The
// rows are copied in SQL: `Tax` has the split tables' fields and sizes, so
// every value is stored as it stands.
void rebuildSplitTables(const QString &folder)
{
    // Groups 1-4, 5, 6, and the rest up to 8 (an empty group counts as 0).
    const char *const groups[] = {"g BETWEEN 1 AND 4", "g = 5", "g = 6", "g <= 8 AND NOT (g BETWEEN 1 AND 6)"};
    for (int split = 0; split < 4; ++split) {
        store::Table table(QStringLiteral("CertificateSplitTax%1").arg(split + 1));
        openOn(table, folder, QStringLiteral("Tax%1").arg(split + 1));
        table.EmptyTable();
        table.Close();
        store::Database &db = table.database();
        const QString schema = store::quoteIdent(table.schema());
        const qint64 first = db.nextAutoInc(table.schema(), table.TableName(), QStringLiteral("Nr"));
        db.exec(QStringLiteral("INSERT INTO %1 (Nr, Nommer, Grp, Kode, IndKlaring, Bedrag, Beskrywing) "
                               "SELECT ? - 1 + ROW_NUMBER() OVER (ORDER BY Nommer, rowid), "
                               "Nommer, Grp, Kode, IndKlaring, Bedrag, Beskrywing FROM "
                               "(SELECT rowid, *, IFNULL(Grp, 0) AS g FROM %2.Tax) "
                               "WHERE Nommer IN (SELECT Nommer FROM %2.BSTAAT) AND %3 ORDER BY Nommer, rowid")
                    .arg(table.qualifiedName(), schema, QLatin1String(groups[split])),
                {first});
        const qint64 last = db.scalar(QStringLiteral("SELECT MAX(Nr) FROM %1").arg(table.qualifiedName())).toLongLong();
        if (last >= first)
            db.autoIncUsed(table.schema(), table.TableName(), QStringLiteral("Nr"), last);
    }
}

void commitWithFiles(store::Transaction &transaction, const QString &filePath, const QByteArray &fileBytes,
                     const QString &faultPath, const QStringList &faults)
{
    store::StagedFiles files;
    files.stage(filePath, fileBytes);
    files.stageLines(faultPath, faults);
    files.commit(transaction);
    files.place();
}

}  // namespace kv::returns
