#include "employees/EmployeeRenumber.h"

#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Database.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kv::employees {

using store::Database;

namespace {

const QString kActive = QStringLiteral("Aktief");

QString text(store::Statement &row, int column)
{
    return row.columnIsNull(column) ? QString() : row.columnText(column);
}

bool active(const EmployeeKey &e)
{
    return e.aktief == kActive;
}

bool tooManyToRenumber(const QList<EmployeeKey> &employees)
{
    int highest = 0;
    int inactive = 0;
    for (const EmployeeKey &e : employees) {
        highest = std::max(highest, e.number);
        if (!active(e))
            ++inactive;
    }
    return highest > kRenumberHighestAllowed || employees.size() > kRenumberMostRecords
        || inactive > kRenumberMostInactive;
}

// The order of the employee table's `Numeries` within one group.
bool numeriesBefore(const EmployeeKey &a, const EmployeeKey &b)
{
    if (a.aktief != b.aktief)
        return a.aktief < b.aktief;
    return a.number < b.number;
}

int nextFreeFrom(Database &db, int first)
{
    for (int n = first; n <= kLastEmployeeNumber; ++n)
        if (db.scalar(QStringLiteral("SELECT 1 FROM main.AANSTEL WHERE Nommer = ?"), {n}).isNull())
            return n;
    throw KovaldiError(QStringLiteral("No employee number from %1 to %2 is free").arg(first).arg(kLastEmployeeNumber));
}

}  // namespace

QList<EmployeeKey> readEmployeeKeys(Database &db)
{
    store::Statement &rows = db.prepare(QStringLiteral(
        "SELECT Nommer, \"Van & voorletters\", Werkspan, Aktief, \"ID nommer\" FROM main.AANSTEL "
        "WHERE Nommer IS NOT NULL ORDER BY Nommer"));
    QList<EmployeeKey> keys;
    while (rows.step())
        keys.append({int(rows.columnInt(0)), text(rows, 1), text(rows, 2), text(rows, 3), text(rows, 4)});
    rows.reset();
    return keys;
}

QStringList readWorkGroups(Database &db)
{
    store::Statement &rows = db.prepare(QStringLiteral("SELECT Werkspan FROM main.WSPAN ORDER BY rowid"));
    QStringList groups;
    while (rows.step())
        groups << text(rows, 0);
    rows.reset();
    return groups;
}

RenumberAllPlan planRenumberAll(const QList<EmployeeKey> &employees, const QStringList &groups)
{
    RenumberAllPlan plan;
    if (tooManyToRenumber(employees)) {
        plan.check = RenumberAllCheck::TooMany;
        return plan;
    }
    const QSet<QString> known(groups.begin(), groups.end());
    for (const EmployeeKey &e : employees) {
        if (e.group.isEmpty()) {
            plan.check = RenumberAllCheck::NoGroup;
            return plan;
        }
        if (!known.contains(e.group))
            plan.outside.append(e);
    }
    if (!plan.outside.isEmpty()) {
        plan.check = RenumberAllCheck::UnknownGroup;
        return plan;
    }
    plan.moves = numberByWorkGroup(employees, groups);
    return plan;
}

QList<QPair<int, int>> numberByWorkGroup(const QList<EmployeeKey> &employees, const QStringList &groups)
{
    QList<QPair<int, int>> moves;
    int lastActive = 0;
    int lastInactive = kFirstInactiveNumber - 1;
    QSet<QString> done;
    for (const QString &group : groups) {
        if (done.contains(group))
            continue;
        done.insert(group);
        QList<EmployeeKey> members;
        for (const EmployeeKey &e : employees)
            if (e.group == group)
                members.append(e);
        std::sort(members.begin(), members.end(), numeriesBefore);
        for (const EmployeeKey &e : members)
            moves.append({e.number, active(e) ? ++lastActive : ++lastInactive});
    }
    return moves;
}

QString renumberStepText(data::EmployeeRows rows)
{
    using R = data::EmployeeRows;
    switch (rows) {
    case R::PaySheet: return QStringLiteral("Betaalstaat");
    case R::PostedPaySheets: return QStringLiteral("Vorige Betaalstate");
    case R::Employment: return QStringLiteral("Datum indiens/ontslag");
    case R::Leave: return QStringLiteral("Verlof");
    case R::Letters: return QStringLiteral("Briewe");
    case R::Duties: return QStringLiteral("Benutting");
    case R::Courses: return QStringLiteral("Kursusse");
    case R::Promotions: return QStringLiteral("Bevorderings");
    case R::Ledger: return QStringLiteral("Rekeninge");
    case R::Notes: return QStringLiteral("Waarskuwings");
    case R::Evaluations: return QStringLiteral("Evaluerings");
    case R::PayHistory: return QStringLiteral("Betaalgeskiedenis");
    case R::Certificates: return QStringLiteral("Sertifikate");
    case R::Eti: return QStringLiteral("ETI");
    case R::Clock: return QStringLiteral("Klok");
    case R::Piecework: return QStringLiteral("Stukwerk");
    case R::ReportWork: return QStringLiteral("Verslae");
    case R::PersonalFile: return QString::fromUtf8("Personeellêer");
    }
    return QString();
}

NewNumberCheck checkNewNumber(Database &db, const QString &typed, int &number)
{
    if (!rtl::TryStrToInt(typed.trimmed(), number) || !isValidEmployeeNumber(number))
        return NewNumberCheck::Invalid;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM main.AANSTEL WHERE Nommer = ?"), {number}).isNull())
        return NewNumberCheck::Taken;
    return NewNumberCheck::Fine;
}

void applyRenumbering(data::TFormdata &module, const QList<QPair<int, int>> &moves, const data::TableStep &step)
{
    Database &db = module.Table12->database();
    try {
        data::renumberEmployees(db, moves, step);
    } catch (...) {
        module.refreshOpenTables();
        throw;
    }
    module.refreshOpenTables();
}

QList<MergePair> planConsolidation(const QList<EmployeeKey> &employees)
{
    QList<EmployeeKey> byNumber = employees;
    std::sort(byNumber.begin(), byNumber.end(),
              [](const EmployeeKey &a, const EmployeeKey &b) { return a.number < b.number; });
    QHash<QString, int> first;
    QList<MergePair> pairs;
    for (const EmployeeKey &e : byNumber) {
        if (e.id.isEmpty())
            continue;
        const auto it = first.constFind(e.id);
        if (it == first.constEnd())
            first.insert(e.id, e.number);
        else
            pairs.append({e.number, it.value(), e.id});
    }
    return pairs;
}

MergeOutcome mergePair(Database &db, const MergePair &pair)
{
    MergeOutcome outcome{pair, 0, data::collidingTables(db, pair.from, pair.into)};
    if (!outcome.collidingTables.isEmpty())
        return outcome;
    store::Transaction transaction(db);
    data::mergeEmployeeRows(db, pair.from, pair.into);
    const int moved = nextFreeFrom(db, kFirstConsolidationNumber);
    data::renumberEmployees(db, {{pair.from, moved}});
    db.exec(QStringLiteral("UPDATE main.AANSTEL SET Krimrekord = ?, Aktief = ? WHERE Nommer = ?"),
            {QStringLiteral("Verskuif na %1").arg(pair.into), kActive, moved});
    transaction.commit();
    outcome.movedTo = moved;
    return outcome;
}

}  // namespace kv::employees
