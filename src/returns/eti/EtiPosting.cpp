#include "returns/eti/EtiPosting.h"

#include "data/Unitdata.h"
#include "payrun/HistoryWriters.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/store/StagedFiles.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"
#include "returns/eti/EtiColumns.h"
#include "returns/eti/EtiRules.h"
#include "returns/eti/EtiWork.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace kv::returns::eti {

using store::Database;
using store::StatementLease;

namespace {

const QString kSection = QStringLiteral("ETI");
const QString kFileNr = QStringLiteral("FileNr");
const QString kEtiCode = QStringLiteral("4118");
constexpr int kEtiAccount = 24;

enum class Kind { Number, Date, Boolean, Text };

// A column as the file shows a field: numbers in their shortest form,
// dates in the short date format, "True" or "False"; empty when empty.
QString plain(const StatementLease &st, int column, Kind kind)
{
    if (st.columnIsNull(column))
        return QString();
    switch (kind) {
    case Kind::Number: return rtl::FloatToStr(st.columnDouble(column));
    case Kind::Date: return rtl::DateToStr(QDate::fromString(st.columnText(column).left(10), Qt::ISODate));
    case Kind::Boolean: return st.columnInt(column) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Text: break;
    }
    return st.columnText(column);
}

QStringList accountLines(data::TFormdata &m)
{
    QStringList lines;
    StatementLease st = m.Table1->database().prepare(
        QStringLiteral("SELECT No, Beskrywing, ETI FROM %1 ORDER BY No").arg(m.Table1->qualifiedName()));
    while (st.step())
        lines << QStringList{plain(st, 0, Kind::Number), plain(st, 1, Kind::Text), plain(st, 2, Kind::Number)}.join(
            QStringLiteral(", "));
    return lines;
}

QStringList rowLines(data::TFormdata &m, const PostingChoice &choice)
{
    const QHash<int, double> ages = payrun::employeeAges(*m.Table12);
    QStringList lines;
    StatementLease st = m.Table12->database().prepare(
        QStringLiteral("SELECT a.Nommer, a.\"Van & voorletters\", a.\"Datum indiens\", a.\"Datum ontslag\", "
                       "a.Bklere9, a.Oorpakgrootte, r.Month, r.Minimum, r.StartPer, r.EndPer, r.PerEndDate, "
                       "r.DisQ, r.MNo, r.Hrs, r.Gross, r.Gross_m, r.ETI_m FROM %1 a JOIN %2 r ON r.No = a.Nommer "
                       "WHERE a.Nommer BETWEEN ? AND ? ORDER BY a.Nommer, r.Nr")
            .arg(m.Table12->qualifiedName(), m.Table_ETI->qualifiedName()));
    st.bindAll({choice.fromEmployee, choice.toEmployee});
    while (st.step()) {
        const QString disq = plain(st, 11, Kind::Boolean);
        lines << QStringList{plain(st, 0, Kind::Number),
                             plain(st, 1, Kind::Text),
                             rtl::FloatToStr(ages.value(int(st.columnInt(0)))),
                             plain(st, 2, Kind::Date),
                             plain(st, 3, Kind::Date),
                             plain(st, 4, Kind::Boolean),
                             plain(st, 5, Kind::Text),
                             plain(st, 6, Kind::Number),
                             plain(st, 7, Kind::Number),
                             plain(st, 8, Kind::Number),
                             plain(st, 9, Kind::Number),
                             plain(st, 10, Kind::Date),
                             disq,
                             plain(st, 12, Kind::Number),
                             plain(st, 13, Kind::Number),
                             disq,
                             plain(st, 14, Kind::Number),
                             plain(st, 15, Kind::Number),
                             plain(st, 16, Kind::Number)}
                     .join(QStringLiteral(", "));
    }
    return lines;
}

// One ETI row of the history: a debit for ETI the month still allows, a
// credit for ETI booked beyond it.
class EtiRowWriter {
public:
    EtiRowWriter(data::TFormdata &m, const PostingContext &context) : m_writer(*m.Table21), m_context(context) {}

    void append(const QVariant &period, qint64 employee, bool correction, qint64 debitUnits)
    {
        set("Periode", period);
        set("Klok", employee);
        set("Rekening", kEtiAccount);
        set("Datum", m_context.today);
        set("Verwysing", correction ? QStringLiteral("Correction") : QStringLiteral("ETI"));
        set("Beskrywing", correction ? QStringLiteral("ETI correction") : QStringLiteral("ETI calculated"));
        if (debitUnits < 0)
            set("Krediet", money(-debitUnits));
        else
            set("Debiet", money(debitUnits));
        set("Bygewerk", m_context.user);
        set("Kode", kEtiCode);
        m_writer.append();
    }

private:
    void set(const char *field, const QVariant &value)
    {
        m_writer.set(m_writer.fieldIndex(QString::fromLatin1(field)), value);
    }

    store::TableWriter m_writer;
    const PostingContext &m_context;
};

// The chosen months' worked-out ETI in whole cents before it is claimed,
// also where it was typed in the month rows.
void roundClaims(data::TFormdata &m, const PostingChoice &choice)
{
    Database &db = m.Table_ETI->database();
    QList<std::pair<qint64, qint64>> changed;  // rowid, units
    {
        StatementLease st = db.prepare(QStringLiteral("SELECT r.rowid, r.ETI_m FROM %1 r JOIN %2 a ON a.Nommer = r.No "
                                                      "WHERE a.Nommer BETWEEN ? AND ? AND r.Month BETWEEN ? AND ? "
                                                      "AND r.ETI_m IS NOT NULL")
                                           .arg(m.Table_ETI->qualifiedName(), m.Table12->qualifiedName()));
        st.bindAll({choice.fromEmployee, choice.toEmployee, choice.fromMonth, choice.toMonth});
        while (st.step())
            if (const qint64 units = unitsAt(st, 1); claimedUnits(units) != units)
                changed.append({st.columnInt(0), claimedUnits(units)});
    }
    for (const auto &[row, units] : changed)
        db.exec(QStringLiteral("UPDATE %1 SET ETI_m = ? WHERE rowid = ?").arg(m.Table_ETI->qualifiedName()),
                {money(units), row});
}

int postHistoryRows(data::TFormdata &m, const PostingChoice &choice, const PostingContext &context)
{
    EtiRowWriter writer(m, context);
    StatementLease st = m.Table12->database().prepare(
        QStringLiteral("SELECT a.Nommer, r.EndPer, r.ETI, r.ETI_m FROM %1 a JOIN %2 r ON r.No = a.Nommer "
                       "WHERE a.Nommer BETWEEN ? AND ? AND r.Month BETWEEN ? AND ? ORDER BY a.Nommer, r.Nr")
            .arg(m.Table12->qualifiedName(), m.Table_ETI->qualifiedName()));
    st.bindAll({choice.fromEmployee, choice.toEmployee, choice.fromMonth, choice.toMonth});
    int rows = 0;
    while (st.step()) {
        writer.append(st.column(1), st.columnInt(0), choice.correction, unitsAt(st, 3) - unitsAt(st, 2));
        ++rows;
    }
    return rows;
}

void settleMonths(data::TFormdata &m, const PostingChoice &choice)
{
    Database &db = m.Table21->database();
    db.exec(QStringLiteral("UPDATE %1 SET ETI = ETI_m WHERE No BETWEEN ? AND ? AND Month BETWEEN ? AND ? "
                           "AND No IN (SELECT Nommer FROM %2)")
                .arg(m.Table_ETI->qualifiedName(), m.Table12->qualifiedName()),
            {choice.fromEmployee, choice.toEmployee, choice.fromMonth, choice.toMonth});
    db.exec(QStringLiteral("UPDATE %1 SET ETI_per = ETI_m WHERE Nommer BETWEEN ? AND ?")
                .arg(m.Table_ETIsummary->qualifiedName()),
            {choice.fromMonth, choice.toMonth});
}

QString taxYearText(data::TFormdata &m)
{
    StatementLease st = m.Tablemagt->database().prepare(
        QStringLiteral("SELECT Belastingjaar FROM %1 LIMIT 1").arg(m.Tablemagt->qualifiedName()));
    return st.step() ? rtl::FloatToStr(st.columnDouble(0)) : QString();
}

QVariant periodDate(data::TFormdata &m, int period, const char *field)
{
    StatementLease st = m.Table6->database().prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Periodenr = ?")
                                                         .arg(QString::fromLatin1(field), m.Table6->qualifiedName()));
    st.bind(1, period);
    return st.step() ? st.column(0) : QVariant();
}

// The month's ETI row of EMP_Detail for the payroll and tax year: the row
// already there is updated, else one is added.
int recordMonths(data::TFormdata &m, const PostingChoice &choice, const PostingContext &context)
{
    Database &db = m.Table21->database();
    const QString finYear = taxYearText(m);
    const QString details = m.EMP_Detail->qualifiedName();
    StatementLease months = db.prepare(QStringLiteral("SELECT Nommer, Maand, BPer, EPer, ETI_per FROM %1 "
                                                      "WHERE Nommer BETWEEN ? AND ? ORDER BY Nommer")
                                           .arg(m.Table_ETIsummary->qualifiedName()));
    months.bindAll({choice.fromMonth, choice.toMonth});
    int recorded = 0;
    while (months.step()) {
        const QString month = months.columnText(1).left(3);
        const int first = int(months.columnInt(2)), last = int(months.columnInt(3));
        const QVariantList values{finYear,
                                  months.column(4),
                                  first,
                                  last,
                                  periodDate(m, first, "Begindatum"),
                                  periodDate(m, last, "Einddatum"),
                                  context.stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
        const QVariantList key{context.payrollName, QStringLiteral("ETI"), month, finYear};
        const QVariant found = db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE Payroll = ? AND Code = ? AND "
                                                        "Month = ? AND FinYear = ? LIMIT 1")
                                             .arg(details),
                                         key);
        if (found.isValid() && !found.isNull()) {
            db.exec(QStringLiteral("UPDATE %1 SET FinYear = ?, Amount = ?, BPer = ?, EPer = ?, BDate = ?, "
                                   "EDate = ?, DateStamp = ? WHERE rowid = ?")
                        .arg(details),
                    values + QVariantList{found});
        } else {
            const qint64 inc = db.nextAutoInc(m.EMP_Detail->schema(), m.EMP_Detail->TableName(), QStringLiteral("Inc"));
            db.exec(QStringLiteral("INSERT INTO %1 (FinYear, Amount, BPer, EPer, BDate, EDate, DateStamp, "
                                   "Payroll, Code, Month, Inc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(details),
                    values + QVariantList{context.payrollName, QStringLiteral("ETI"), month, inc});
            db.autoIncUsed(m.EMP_Detail->schema(), m.EMP_Detail->TableName(), QStringLiteral("Inc"), inc);
        }
        ++recorded;
    }
    return recorded;
}

void refuseMonthsWithoutPeriods(data::TFormdata &m, const PostingChoice &choice)
{
    const QList<int> empty = monthsWithoutPeriods(m, choice);
    if (empty.isEmpty())
        return;
    QStringList numbers;
    for (int month : empty)
        numbers << QString::number(month);
    throw KovaldiError(QStringLiteral("No posted pay period ends in month %1 of the tax year: post its pay periods "
                                      "first, or choose months with posted pay periods. Nothing was posted.")
                           .arg(numbers.join(QStringLiteral(", "))));
}

QString differencesFile(const QString &folder, int number)
{
    return QDir(folder).filePath(QStringLiteral("ETI_Verskille.%1").arg(number));
}

// The differences files on their way into place, as StagedFiles names them:
// "ETI_Verskille.<n>.staged.<random>.tmp".
QSet<int> pendingNumbers(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^ETI_Verskille\\.([0-9]+)\\.staged\\.[0-9a-f]{8}\\.tmp$"));
    QSet<int> numbers;
    for (const QString &file :
         QDir(folder).entryList({QStringLiteral("ETI_Verskille.*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(file);
        bool whole = false;
        const int number = match.hasMatch() ? match.captured(1).toInt(&whole) : 0;
        if (whole && store::isStagedTemporary(file))
            numbers.insert(number);
    }
    return numbers;
}

}  // namespace

int freeFileNumber(const QString &payrollFolder, int number)
{
    const QSet<int> pending = pendingNumbers(payrollFolder);
    const auto taken = [&](int n) {
        return pending.contains(n) || QFileInfo::exists(differencesFile(payrollFolder, n));
    };
    while (number < std::numeric_limits<int>::max() - 1 && taken(number))
        ++number;
    if (taken(number))
        throw KovaldiError(QStringLiteral("No free number is left for a differences file ETI_Verskille.<n> in %1.")
                               .arg(payrollFolder));
    return number;
}

QString etiIniPath(const QString &payrollFolder)
{
    return QDir(payrollFolder).filePath(QStringLiteral("ETIini.ini"));
}

std::optional<int> readFileNumber(const QString &iniPath)
{
    const QString text = ini::IniFile(iniPath).ReadString(kSection, kFileNr, QStringLiteral("1"));
    int value = 0;
    if (!rtl::TryStrToInt(text.trimmed(), value) || value < 1 || value == std::numeric_limits<int>::max())
        return std::nullopt;
    return value;
}

QStringList differenceLines(data::TFormdata &m, const PostingChoice &choice, const QDate &today)
{
    QStringList lines{QStringLiteral("No, Beskrywing, ETI")};
    lines << accountLines(m);
    lines << QStringLiteral(" ");
    lines << QStringLiteral("Nommer, Van & Voorletters, Ouderdom, Datum Indiens, Datum Ontslag, 1Ock13, EMonth, "
                            "Month, Minimum, StartPer, EndPer, PerEndDate, DisQ, MNo, Hrs, Dismissed, Gross, "
                            "Gross_M, ETI_m");
    lines << rowLines(m, choice);
    lines << rtl::DateToStr(today);
    return lines;
}

QList<int> monthsWithoutPeriods(data::TFormdata &m, const PostingChoice &choice)
{
    const MonthMap map = monthMap(payPeriods(m));
    QList<int> months;
    for (int month = std::max(choice.fromMonth, 1); month <= std::min(choice.toMonth, 12); ++month)
        if (map.start[month] == 0 || map.end[month] < map.start[month])
            months << month;
    return months;
}

PostingResult postEtiDifferences(data::TFormdata &m, const PostingChoice &choice, const PostingContext &context)
{
    refuseMonthsWithoutPeriods(m, choice);
    const QString iniPath = etiIniPath(context.payrollFolder);
    const std::optional<int> number = readFileNumber(iniPath);
    if (!number)
        throw rtl::ConversionError(
            QStringLiteral("The setting [ETI] FileNr of %1 is not a whole number of at least 1.").arg(iniPath));
    PostingResult result;
    Database &db = m.Table21->database();
    store::StagedFiles file;  // goes, unmoved, when the posting fails
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        // Under the write lock: a posting killed after its commit has its
        // file put in place, one killed before it has its file removed, so
        // the numbers taken are those of postings that stood.
        store::settleStagedFiles(db, {context.payrollFolder});
        result.fileNumber = freeFileNumber(context.payrollFolder, *number);
        result.filePath = differencesFile(context.payrollFolder, result.fileNumber);
        roundClaims(m, choice);
        const QStringList lines = differenceLines(m, choice, context.today);
        result.rowsPosted = postHistoryRows(m, choice, context);
        if (context.afterHistoryRows)
            context.afterHistoryRows();
        settleMonths(m, choice);
        writeEtiSummary(m);
        result.monthsRecorded = recordMonths(m, choice, context);
        file.stageLines(result.filePath, lines);
        if (context.beforeCommit)
            context.beforeCommit();
        file.commit(transaction);
    }
    // The posting stands. A file that cannot be moved into place leaves its
    // number free; a counter that cannot be moved only costs the next run a
    // look for the next free number.
    for (const store::StagedFiles::Unplaced &unplaced : file.placeEach())
        result.fileError = unplaced.reason;
    if (result.fileError.isEmpty()) {
        try {
            ini::IniFile(iniPath).WriteString(kSection, kFileNr, QString::number(result.fileNumber + 1));
        } catch (const rtl::InOutError &e) {
            result.counterError = e.message();
        }
    }
    m.refreshOpenTables();
    return result;
}

int postMonthEti(data::TFormdata &m, int month, const PostingContext &context)
{
    if (month < 1 || month > 12)
        return 0;
    refuseMonthsWithoutPeriods(m, {month, month, 0, 0, false});
    Database &db = m.Table21->database();
    int rows = 0;
    {
        store::Transaction transaction(db, store::TransactionKind::Immediate);
        EtiRowWriter writer(m, context);
        StatementLease st = db.prepare(QStringLiteral("SELECT b.Nommer, r.EndPer, r.ETI_m FROM %1 b JOIN %2 r ON "
                                                      "r.No = b.Nommer WHERE b.Betaal = 'Betaal' AND r.Month = ? "
                                                      "ORDER BY b.Nommer, r.Nr")
                                           .arg(m.Table16->qualifiedName(), m.Table_ETI->qualifiedName()));
        st.bind(1, month);
        while (st.step()) {
            writer.append(st.column(1), st.columnInt(0), false, claimedUnits(unitsAt(st, 2)));
            ++rows;
        }
        if (context.afterHistoryRows)
            context.afterHistoryRows();
        transaction.commit();
    }
    m.refreshOpenTables();
    return rows;
}

}  // namespace kv::returns::eti
