#include "returns/history/HistoryJournal.h"

#include "data/Money.h"
#include "data/login/PasswordHash.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSet.h"
#include "platform/store/Database.h"
#include "platform/store/Field.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>

namespace kv::returns {

namespace {

std::function<void()> &writeHook()
{
    static std::function<void()> hook;
    return hook;
}

void beforeCommit()
{
    if (writeHook())
        writeHook()();
}

// Runs `write` in one transaction of the open payroll; nothing of it stays
// when it throws.
template <typename Write>
int inOneTransaction(store::Database &db, Write &&write)
{
    store::Transaction transaction(db);
    const int rows = write();
    beforeCommit();
    transaction.commit();
    return rows;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

[[noreturn]] void badBox(const QString &caption, const QString &text, const QString &need)
{
    throw KovaldiError(QStringLiteral("The filter box \"%1\" holds \"%2\": %3 is needed; the filter stays as it was.")
                           .arg(caption, text, need));
}

const QString kHistory = QStringLiteral("main.Trsaksie");

int changedRows(store::Database &db, const QString &sql, const QVariantList &values)
{
    db.exec(sql, values);
    return db.changes();
}

void requireOnePeriod(const HistoryFilter &filter, const QString &what)
{
    if (!filter.period)
        throw KovaldiError(QStringLiteral("%1 needs the filter \"Periode\" ticked with the period; "
                                          "nothing is changed.")
                               .arg(what));
}

// Appends one row of the given account, amount, description and code.
void appendRow(store::Database &db, int period, int number, int account, double debit, const QString &description,
               const QString &code)
{
    const qint64 nr = db.nextAutoInc(QStringLiteral("main"), QStringLiteral("Trsaksie"), QStringLiteral("Nr"));
    store::StatementLease insert =
        db.prepare(QStringLiteral("INSERT INTO main.Trsaksie (Nr, Klok, Rekening, Periode, Debiet, Beskrywing, Kode) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    insert.bindAll({nr, number, account, period, debit, description, code});
    insert.step();
    db.autoIncUsed(QStringLiteral("main"), QStringLiteral("Trsaksie"), QStringLiteral("Nr"), nr);
}

// Per employee with rows in `period`: the credits on the earnings accounts
// and whether a row of `account` is there already.
struct PeriodRows {
    double earnings = 0;
    bool hasAccount = false;
};

QHash<int, PeriodRows> periodRows(store::Database &db, int period, int account)
{
    store::StatementLease query = db.prepare(
        QStringLiteral("SELECT Klok, SUM(CASE WHEN Rekening BETWEEN 1 AND ? THEN COALESCE(Krediet, 0) ELSE 0 END), "
                       "MAX(Rekening = ?) FROM main.Trsaksie WHERE Periode = ? GROUP BY Klok"));
    query.bindAll({kLastEarningsAccount, account, period});
    QHash<int, PeriodRows> rows;
    while (query.step())
        rows.insert(int(query.columnInt(0)), {query.columnDouble(1), query.columnInt(2) != 0});
    return rows;
}

QList<int> paySheetNumbers(store::Database &db)
{
    store::StatementLease query =
        db.prepare(QStringLiteral("SELECT Nommer FROM main.BSTAAT WHERE Nommer IS NOT NULL ORDER BY Nommer"));
    QList<int> numbers;
    while (query.step())
        numbers << int(query.columnInt(0));
    return numbers;
}

const QString kMergeAlias = QStringLiteral("mergesource");
const QString kCopiedFields = QStringLiteral("Klok, Rekening, Periode, Datum, Verwysing, Beskrywing, Hoev, Tarief, "
                                             "Debiet, Krediet, Bygewerk, Kode, Ind, Klaringno");

// The other payroll's database attached read-only while it lives.
class ReadOnlyAttachment {
public:
    ReadOnlyAttachment(store::Database &db, const QString &folder) : m_db(db)
    {
        QUrl uri = QUrl::fromLocalFile(QDir(folder).filePath(QString::fromLatin1(store::databaseFileName())));
        uri.setQuery(QStringLiteral("mode=ro"));
        m_db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(store::quoteIdent(kMergeAlias)),
                  {uri.toString(QUrl::FullyEncoded)});
    }
    ~ReadOnlyAttachment()
    {
        try {
            m_db.exec(QStringLiteral("DETACH DATABASE %1").arg(store::quoteIdent(kMergeAlias)));
        } catch (...) {
            // The connection lets go of it when the payroll closes.
        }
    }
    ReadOnlyAttachment(const ReadOnlyAttachment &) = delete;
    ReadOnlyAttachment &operator=(const ReadOnlyAttachment &) = delete;

private:
    store::Database &m_db;
};

QString textField(store::DataSet &row, const char *name)
{
    return rtl::CsvField(row.FieldByName(QString::fromLatin1(name)).AsString());
}

double number(store::DataSet &row, const char *name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsFloat();
}

template <typename Visit>
void eachRowInView(store::DataSet &history, Visit &&visit)
{
    history.DisableControls();
    try {
        for (history.First(); !history.Eof(); history.Next())
            visit();
        history.First();
    } catch (...) {
        history.EnableControls();
        throw;
    }
    history.EnableControls();
}

}  // namespace

// ------------------------------------------------------------------ filter

QString HistoryFilter::text() const
{
    QStringList terms;
    if (period)
        terms << QStringLiteral("(Periode = %1)").arg(*period);
    if (number)
        terms << QStringLiteral("(Klok = %1)").arg(*number);
    if (account)
        terms << QStringLiteral("(Rekening = %1)").arg(*account);
    if (code)
        terms << QStringLiteral("(Kode = '%1')").arg(QString(*code).replace(QLatin1Char('\''), QStringLiteral("''")));
    return terms.join(QStringLiteral("AND"));
}

QString HistoryFilter::condition(QVariantList &values) const
{
    QStringList terms;
    const auto term = [&](const char *field, const QVariant &value) {
        terms << QStringLiteral("%1 = ?").arg(QString::fromLatin1(field));
        values << value;
    };
    if (period)
        term("Periode", *period);
    if (number)
        term("Klok", *number);
    if (account)
        term("Rekening", *account);
    if (code)
        term("Kode", *code);
    return terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
}

bool HistoryFilter::accepts(store::DataSet &row) const
{
    const auto is = [&row](const char *field, int value) {
        const store::Field &f = row.FieldByName(QString::fromLatin1(field));
        return !f.IsNull() && f.AsInteger() == value;
    };
    return (!period || is("Periode", *period)) && (!number || is("Klok", *number))
           && (!account || is("Rekening", *account))
           && (!code || row.FieldByName(QStringLiteral("Kode")).AsString() == *code);
}

HistoryFilter parseHistoryFilter(const QList<HistoryFilterBox> &boxes)
{
    HistoryFilter filter;
    std::optional<int> *numbers[] = {&filter.period, &filter.number, &filter.account};
    for (int index = 0; index < boxes.size() && index < 4; ++index) {
        const HistoryFilterBox &box = boxes[index];
        if (!box.ticked)
            continue;
        if (index == 3) {
            if (box.text.isEmpty() || box.text.size() > 5)
                badBox(box.caption, box.text, QStringLiteral("a code of one to five characters"));
            filter.code = box.text;
            continue;
        }
        const std::optional<int> value = wholeNumber(box.text);
        if (!value)
            badBox(box.caption, box.text, QStringLiteral("a whole number"));
        *numbers[index] = value;
    }
    return filter;
}

void applyHistoryFilter(store::DataSet &history, const HistoryFilter &filter)
{
    history.SetFilter(QString());
    if (filter.isEmpty()) {
        history.SetFiltered(false);
        history.SetOnFilterRecord({});
        return;
    }
    history.SetOnFilterRecord([filter](store::DataSet &row, bool &accept) { accept = filter.accepts(row); });
    history.SetFiltered(true);
}

bool unlocksHistoryEditing(store::Database &db, const QString &typed)
{
    store::StatementLease users =
        db.prepare(QStringLiteral("SELECT Wagwoord FROM main.WAGWOORD WHERE Toegang IN (3, 5)"));
    bool match = false;
    while (users.step())
        match = data::verifyPassword(typed, users.columnText(0)) || match;
    return match;
}

// ----------------------------------------------------------------- repairs

int recodeHistory(store::Database &db, const HistoryFilter &filter)
{
    return inOneTransaction(db, [&] {
        QVariantList values;
        const QString where = filter.condition(values);
        return changedRows(db,
                           QStringLiteral("UPDATE %1 SET (Kode, Klaringno, Ind) = "
                                          "(SELECT r.Kode, r.Klaringno, r.Indikator FROM main.REKENING r "
                                          "WHERE r.No = %1.Rekening) "
                                          "WHERE Rekening BETWEEN 1 AND %2 AND %3 AND EXISTS "
                                          "(SELECT 1 FROM main.REKENING r WHERE r.No = %1.Rekening)")
                               .arg(kHistory)
                               .arg(kLastCodedAccount)
                               .arg(where),
                           values);
    });
}

int addSdlRows(store::Database &db, int fromPeriod, int toPeriod, bool zeroAmounts)
{
    return inOneTransaction(db, [&] {
        const QList<int> employees = paySheetNumbers(db);
        int added = 0;
        for (int period = fromPeriod; period <= toPeriod; ++period) {
            const QHash<int, PeriodRows> rows = periodRows(db, period, kSdlAccount);
            for (int employee : employees) {
                const auto found = rows.constFind(employee);
                if (found == rows.constEnd() || found->hasAccount)
                    continue;
                const double levy = zeroAmounts ? 0.0 : data::RoundToCents(found->earnings / 100.0);
                appendRow(db, period, employee, kSdlAccount, levy, QStringLiteral("SDL contribution"),
                          QStringLiteral("4142"));
                ++added;
            }
        }
        return added;
    });
}

int addUifZeroRows(store::Database &db, int fromPeriod, int toPeriod, int fromWorker, int toWorker)
{
    return inOneTransaction(db, [&] {
        int added = 0;
        for (int period = fromPeriod; period <= toPeriod; ++period) {
            const QHash<int, PeriodRows> rows = periodRows(db, period, kUifAccount);
            for (int employee = fromWorker; employee <= toWorker; ++employee) {
                const auto found = rows.constFind(employee);
                if (found == rows.constEnd() || found->hasAccount)
                    continue;
                appendRow(db, period, employee, kUifAccount, 0.0, QStringLiteral("UIF contribution"),
                          QStringLiteral("4141"));
                ++added;
            }
        }
        return added;
    });
}

int removeSdlRows(store::Database &db, const HistoryFilter &filter)
{
    return inOneTransaction(db, [&] {
        QVariantList values{QStringLiteral("4142"), QStringLiteral("SDL contribution"), kSdlAccount};
        const QString where = filter.condition(values);
        return changedRows(db,
                           QStringLiteral("DELETE FROM %1 WHERE (Kode = ? OR Beskrywing = ? OR Rekening = ?) AND %2")
                               .arg(kHistory, where),
                           values);
    });
}

int removePayeValues(store::Database &db, const HistoryFilter &filter)
{
    return inOneTransaction(db, [&] {
        QVariantList values{QStringLiteral("Value removed - not a tax amount"), kPayeAccount};
        const QString where = filter.condition(values);
        return changedRows(db,
                           QStringLiteral("UPDATE %1 SET Debiet = 0, Krediet = 0, Hoev = 0, Tarief = 0, Beskrywing = ? "
                                          "WHERE Rekening = ? AND %2")
                               .arg(kHistory, where),
                           values);
    });
}

int renumberPeriod(store::Database &db, const HistoryFilter &filter, int newPeriod)
{
    requireOnePeriod(filter, QStringLiteral("Renumbering a period"));
    if (*filter.period == newPeriod)
        return 0;
    return inOneTransaction(db, [&] {
        QVariantList values{newPeriod};
        const QString where = filter.condition(values);
        return changedRows(db, QStringLiteral("UPDATE %1 SET Periode = ? WHERE %2").arg(kHistory, where), values);
    });
}

int deletePeriod(store::Database &db, const HistoryFilter &filter, bool keepEti)
{
    requireOnePeriod(filter, QStringLiteral("Deleting a period"));
    return inOneTransaction(db, [&] {
        QVariantList values;
        QString where = filter.condition(values);
        if (keepEti) {
            where += QStringLiteral(" AND Rekening IS NOT ?");
            values << kEtiAccount;
        }
        db.forgetAutoInc(QStringLiteral("main"), QStringLiteral("Trsaksie"));
        return changedRows(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(kHistory, where), values);
    });
}

std::optional<int> periodNumber(const QString &text)
{
    const std::optional<int> value = wholeNumber(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// ------------------------------------------------------------------ merging

QString mergeSourceFolder(const QString &programFolder, const QString &name, const QString &openFolder)
{
    if (!data::isPlainFolderName(name))
        throw KovaldiError(QStringLiteral("\"%1\" is not the name of a payroll folder in %2: give the folder's own "
                                          "name, without \"\\\", \"/\" or \"..\"; nothing is merged.")
                               .arg(name, QDir::toNativeSeparators(programFolder)));
    const QString folder = QDir(programFolder).filePath(name);
    if (!data::isFolderDirectlyInside(programFolder, folder))
        throw KovaldiError(QStringLiteral("%1 : File not found").arg(QDir::toNativeSeparators(folder)));
    if (store::Database::canonicalFolder(folder) == store::Database::canonicalFolder(openFolder))
        throw KovaldiError(QStringLiteral("\"%1\" is the open payroll; nothing is merged.").arg(name));
    if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(store::databaseFileName()))))
        throw KovaldiError(QStringLiteral("The payroll folder \"%1\" holds no payment history; nothing is merged.")
                               .arg(QDir::toNativeSeparators(folder)));
    return folder;
}

int mergeHistory(store::Database &db, const QString &sourceFolder, std::optional<int> period)
{
    ReadOnlyAttachment source(db, sourceFolder);
    if (!db.tableExists(kMergeAlias, QStringLiteral("Trsaksie")))
        throw KovaldiError(QStringLiteral("The payroll folder \"%1\" holds no payment history; nothing is merged.")
                               .arg(QDir::toNativeSeparators(sourceFolder)));
    return inOneTransaction(db, [&] {
        QVariantList values;
        QString where = QStringLiteral("1");
        if (period) {
            where = QStringLiteral("Periode = ?");
            values << *period;
        }
        const qint64 first = db.nextAutoInc(QStringLiteral("main"), QStringLiteral("Trsaksie"), QStringLiteral("Nr"));
        values.prepend(first);
        const int copied =
            changedRows(db,
                        QStringLiteral("INSERT INTO %1 (Nr, %2) SELECT ? + ROW_NUMBER() OVER "
                                       "(ORDER BY Periode, Klok, Rekening, Nr) - 1, %2 FROM %3.Trsaksie WHERE %4")
                            .arg(kHistory, kCopiedFields, store::quoteIdent(kMergeAlias), where),
                        values);
        return copied;
    });
}

// ------------------------------------------------------------------ exports

QString fixedNumber(double value, int width, int decimals)
{
    return QString::number(value, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

QString generalNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QStringList historyExportLines(store::DataSet &history)
{
    QStringList lines{QStringLiteral("MAIN EXPORT DATA"),
                      QStringLiteral("Period,EmployeeNr,Account,Date,Reference,Quantity,Rate,Debit,Credit,"
                                     "Description,Admin,Code,Ind,Klaring")};
    eachRowInView(history, [&] {
        lines << QStringList{textField(history, "Periode"),
                             textField(history, "Klok"),
                             textField(history, "Rekening"),
                             textField(history, "Datum"),
                             textField(history, "Verwysing"),
                             fixedNumber(number(history, "Hoev"), 8, 1),
                             fixedNumber(number(history, "Tarief"), 10, 2),
                             fixedNumber(number(history, "Debiet"), 10, 2),
                             fixedNumber(number(history, "Krediet"), 10, 2),
                             textField(history, "Beskrywing"),
                             textField(history, "Bygewerk"),
                             textField(history, "Kode"),
                             textField(history, "Ind"),
                             textField(history, "Klaringno")}
                     .join(QLatin1Char(','));
    });
    return lines;
}

QStringList pastelExportLines(store::DataSet &history)
{
    QStringList lines{
        QStringLiteral("PASTEL EXPORT DATA"),
        QStringLiteral("Employee nr,Transaction Code,Job Code,Cost Centre,Quantity,Rate,Amount,Override")};
    eachRowInView(history, [&] {
        if (number(history, "Krediet") == 0.0)
            return;
        lines << QStringList{textField(history, "Klok"),
                             textField(history, "Rekening"),
                             QStringLiteral("001"),
                             QStringLiteral("002"),
                             fixedNumber(number(history, "Hoev"), 8, 1),
                             fixedNumber(number(history, "Tarief"), 8, 2),
                             fixedNumber(number(history, "Krediet"), 8, 2),
                             QStringLiteral("N")}
                     .join(QLatin1Char(','));
    });
    return lines;
}

const PerEmployeeExport &payePerEmployee()
{
    static const PerEmployeeExport file{QStringLiteral("PAYEPerEmployee.csv"), QStringLiteral("PAYE Per Employee"),
                                        QStringLiteral("Number,PAYE"), kPayeAccount};
    return file;
}

const PerEmployeeExport &uifPerEmployee()
{
    static const PerEmployeeExport file{QStringLiteral("UIFPerEmployee.csv"), QStringLiteral("UIF Per Employee"),
                                        QStringLiteral("Number,UIF"), kUifAccount};
    return file;
}

const PerEmployeeExport &sdlPerEmployee()
{
    static const PerEmployeeExport file{QStringLiteral("SDLPerEmployee.csv"), QStringLiteral("SDL Per Employee"),
                                        QStringLiteral("Number,SDL"), kSdlAccount};
    return file;
}

QStringList perEmployeeLines(store::Database &db, const HistoryFilter &inView, const PerEmployeeExport &file)
{
    QVariantList values;
    const QString where = inView.condition(values);
    store::StatementLease range = db.prepare(
        QStringLiteral("SELECT MIN(0, COALESCE(MIN(Klok), 0)), MAX(0, COALESCE(MAX(Klok), 0)) FROM %1 WHERE %2")
            .arg(kHistory, where));
    range.bindAll(values);
    range.step();
    const int lowest = int(range.columnInt(0));
    const int highest = int(range.columnInt(1));
    QHash<int, double> totals;
    store::StatementLease sums =
        db.prepare(QStringLiteral("SELECT Klok, SUM(COALESCE(Debiet, 0) - COALESCE(Krediet, 0)) FROM main.Trsaksie "
                                  "WHERE Rekening = ? AND Klok BETWEEN ? AND ? GROUP BY Klok"));
    sums.bindAll({file.account, lowest, highest});
    while (sums.step())
        totals.insert(int(sums.columnInt(0)), sums.columnDouble(1));
    QStringList lines{file.title, file.header};
    double grandTotal = 0;
    for (int number = lowest; number <= highest; ++number) {
        const double total = data::RoundToCents(totals.value(number));
        lines << QString::number(number) + QLatin1Char(',') + generalNumber(total);
        grandTotal += total;
    }
    lines << QStringLiteral("TOTAL = ,") + generalNumber(data::RoundToCents(grandTotal));
    return lines;
}

void setHistoryWriteHookForTests(std::function<void()> hook)
{
    writeHook() = std::move(hook);
}

}  // namespace kv::returns
