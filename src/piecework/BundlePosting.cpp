#include "piecework/BundlePosting.h"

#include "piecework/Bundles.h"

#include "data/Unitdata.h"
#include "platform/store/Database.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QHash>
#include <QSet>

#include <map>
#include <set>
#include <utility>

namespace kv::piecework {

namespace {

using store::Table;

constexpr int kEarningSlots = 10;

double number(Table &t, const char *field)
{
    const store::Field &f = t.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

QString slot(const char *base, int k)
{
    return QString::fromLatin1(base) + QString::number(k);
}

using Slot = std::pair<int, int>;  // worker, account

// Filters the bundle list to the bundles of the period (and, when asked,
// only the unposted ones).
void filterToPeriod(Table &bundles, int period, bool unpostedOnly)
{
    bundles.SetFiltered(false);
    QString filter = QStringLiteral("(Period = %1)").arg(period);
    if (unpostedOnly)
        filter += QStringLiteral(" and (Posted = 'False')");
    bundles.SetFilter(filter);
    bundles.SetFiltered(true);
}

void removeFilter(Table &bundles)
{
    bundles.SetFiltered(false);
    bundles.SetFilter(QString());
}

int accountOf(data::TFormdata &fd, const QString &activity)
{
    Table &activities = *fd.TableActivities;
    if (!activities.Locate(QStringLiteral("Activity"), activity))
        return 0;
    return static_cast<int>(number(activities, "Account"));
}

std::vector<PostedBundle> readBundles(data::TFormdata &fd)
{
    Table &bundles = *fd.TablePWMain;
    Table &lines = *fd.TablePWDetail;
    std::vector<PostedBundle> out;
    for (bundles.First(); !bundles.Eof(); bundles.Next()) {
        PostedBundle b;
        b.number = bundles.FieldByName(QStringLiteral("No")).AsInteger();
        b.account = accountOf(fd, bundles.FieldByName(QStringLiteral("Activity")).AsString());
        lines.FollowMaster();  // the bundles' controls are off, so the rows are told here
        for (lines.First(); !lines.Eof(); lines.Next())
            b.lines.push_back({lines.FieldByName(QStringLiteral("WorkerNo")).AsInteger(), number(lines, "AdjQty"),
                               number(lines, "AdjTariff"), number(lines, "SubTot"), number(lines, "HrsWorked")});
        out.push_back(std::move(b));
    }
    return out;
}

// The accounts 1 to 10 that more than one activity pays into.
std::set<int> sharedAccounts(Table &activities)
{
    std::map<int, int> count;
    for (activities.First(); !activities.Eof(); activities.Next())
        ++count[static_cast<int>(number(activities, "Account"))];
    std::set<int> shared;
    for (const auto &[account, n] : count)
        if (account >= 1 && account <= kEarningSlots && n > 1)
            shared.insert(account);
    return shared;
}

QString postedTable(Table &bundles)
{
    return store::quoteIdent(bundles.schema()) + QStringLiteral(".PWPosted");
}

std::set<Slot> slotsWrittenBefore(Table &bundles, int period)
{
    std::set<Slot> taken;
    auto st = bundles.database().prepare(
        QStringLiteral("SELECT WorkerNo, Account FROM %1 WHERE Period = ?").arg(postedTable(bundles)));
    st.bindAll({period});
    while (st.step())
        taken.insert({static_cast<int>(st.columnInt(0)), static_cast<int>(st.columnInt(1))});
    return taken;
}

void recordSlots(Table &bundles, int period, const std::set<Slot> &taken)
{
    store::Database &db = bundles.database();
    const QString table = postedTable(bundles);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE Period = ?").arg(table), {period});
    const QString insert = QStringLiteral("INSERT INTO %1 (Period, WorkerNo, Account) VALUES (?, ?, ?)").arg(table);
    for (const auto &[worker, account] : taken)
        db.exec(insert, {period, worker, account});
}

// The number of the first unposted bundle of the period for which `ready`,
// called with the bundle current and its rows told, says false; the list is
// then left filtered to those bundles, standing on it. None: the filter is
// removed.
template <typename Ready>
std::optional<int> firstUnreadyBundle(data::TFormdata &fd, int period, Ready &&ready)
{
    Table &bundles = *fd.TablePWMain;
    filterToPeriod(bundles, period, true);
    for (bundles.First(); !bundles.Eof(); bundles.Next()) {
        fd.TablePWDetail->FollowMaster();
        if (!ready())
            return bundles.FieldByName(QStringLiteral("No")).AsInteger();
    }
    removeFilter(bundles);
    return std::nullopt;
}

void markPosted(Table &bundles)
{
    for (bundles.First(); !bundles.Eof(); bundles.Next()) {
        if (bundles.FieldByName(QStringLiteral("Posted")).AsBoolean())
            continue;
        bundles.Edit();
        bundles.FieldByName(QStringLiteral("Posted")).SetAsBoolean(true);
        bundles.Post();
    }
}

void setPieceworkHours(Table &staff, int worker, double hours)
{
    if (!staff.Locate(QStringLiteral("Nommer"), worker))
        return;
    if (!staff.FieldByName(QStringLiteral("Verlofbegin")).IsNull() && number(staff, "Verlofbegin") == hours)
        return;
    staff.Edit();
    staff.FieldByName(QStringLiteral("Verlofbegin")).SetAsFloat(hours);
    staff.Post();
}

struct SheetWork {
    const std::vector<const PostingEntry *> *entries = nullptr;
    const std::set<Slot> *before = nullptr;
    const std::set<int> *shared = nullptr;
};

// Writes one pay sheet's taken; returns the taken written.
std::set<int> writeSheet(Table &sheets, int worker, const SheetWork &work)
{
    std::set<int> written;
    sheets.Edit();
    try {
        if (work.entries) {
            for (const PostingEntry *e : *work.entries) {
                if (e->account < 1 || e->account > kEarningSlots)
                    continue;
                sheets.FieldByName(slot("Hoev", e->account)).SetAsFloat(e->qty);
                sheets.FieldByName(slot("Tarief", e->account)).SetAsFloat(e->tariff);
                written.insert(e->account);
            }
        }
        for (const auto &[who, account] : *work.before) {
            if (who != worker || written.count(account))
                continue;
            sheets.FieldByName(slot("Hoev", account)).SetAsFloat(0);
            sheets.FieldByName(slot("Tarief", account)).SetAsFloat(0);
        }
        sheets.CalculateFields();
        for (int k : *work.shared) {
            const double amount = number(sheets, slot("Bedr", k).toLatin1().constData());
            sheets.FieldByName(slot("Hoev", k)).SetAsFloat(1);
            sheets.FieldByName(slot("Tarief", k)).SetAsFloat(amount);
        }
        if (sheets.Modified())
            sheets.Post();
        else
            sheets.Cancel();
    } catch (...) {
        sheets.Cancel();
        throw;
    }
    return written;
}

}  // namespace

PostingEntries collectEntries(const std::vector<PostedBundle> &bundles)
{
    PostingEntries out;
    std::map<Slot, std::size_t> found;
    for (const PostedBundle &b : bundles) {
        if (b.account == 0)
            continue;
        for (const PostedLine &line : b.lines) {
            const auto [it, added] = found.try_emplace({b.account, line.worker}, out.entries.size());
            if (added) {
                out.entries.push_back({b.account, line.worker, line.adjQty, line.subTot, line.adjTariff, line.hours});
                continue;
            }
            PostingEntry &e = out.entries[it->second];
            e.qty = static_cast<double>(static_cast<long double>(e.qty) + line.adjQty);
            e.subTot = static_cast<double>(static_cast<long double>(e.subTot) + line.subTot);
            e.hours = static_cast<double>(static_cast<long double>(e.hours) + line.hours);
            if (e.qty == 0) {
                out.refusal = QStringLiteral("The quantities of worker %1 on account %2 add up to 0 with bundle %3: "
                                             "no tariff can be worked out. Correct the bundles first.")
                                  .arg(line.worker)
                                  .arg(b.account)
                                  .arg(b.number);
                out.entries.clear();
                return out;
            }
            e.tariff = static_cast<double>(static_cast<long double>(e.subTot) / e.qty);
        }
    }
    return out;
}

std::optional<int> bundleWithoutAmounts(data::TFormdata &fd, int period)
{
    Table &lines = *fd.TablePWDetail;
    store::NoCalcFields storedOnly({&lines});
    return firstUnreadyBundle(fd, period, [&] {
        for (lines.First(); !lines.Eof(); lines.Next())
            if (lines.FieldByName(QStringLiteral("SubTot")).IsNull())
                return false;
        return true;
    });
}

std::optional<int> bundleChangedSinceCalculated(data::TFormdata &fd, int period)
{
    return firstUnreadyBundle(fd, period, [&] { return currentBundleAsPriced(fd); });
}

QString postingRefusal(data::TFormdata &fd, int period)
{
    if (const std::optional<int> bundle = bundleWithoutAmounts(fd, period))
        return QStringLiteral("Bundle %1 contains workers with no Qty. Please fix first.").arg(*bundle);
    if (const std::optional<int> bundle = bundleChangedSinceCalculated(fd, period))
        return QStringLiteral("Bundle %1 has changed since it was calculated: its amounts are not those its "
                              "quantities, hours and sliding scale give now. Recalculate the bundle (and apply the "
                              "minimum wage again where it is due) before posting.")
            .arg(*bundle);
    return {};
}

QString postAllBundles(data::TFormdata &fd, int period)
{
    Table &bundles = *fd.TablePWMain;
    Table &sheets = *fd.Table16;
    Table &staff = *fd.Table12;
    store::ControlsOff quietBundles(bundles), quietLines(*fd.TablePWDetail), quietSheets(sheets);
    if (const QString refusal = postingRefusal(fd, period); !refusal.isEmpty())
        return refusal;
    filterToPeriod(bundles, period, false);
    const PostingEntries collected = collectEntries(readBundles(fd));
    if (!collected.refusal.isEmpty()) {
        removeFilter(bundles);
        return collected.refusal;
    }
    QHash<int, std::vector<const PostingEntry *>> byWorker;
    for (const PostingEntry &e : collected.entries)
        byWorker[e.worker].push_back(&e);
    const std::set<int> shared = sharedAccounts(*fd.TableActivities);

    try {
        store::NoCalcOnEdit noCalc({&sheets, &staff, &bundles});  // the shared slots calculate when they read
        store::Transaction transaction(bundles.database());
        const std::set<Slot> before = slotsWrittenBefore(bundles, period);
        markPosted(bundles);
        std::set<Slot> written;
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            const store::Field &nommer = sheets.FieldByName(QStringLiteral("Nommer"));
            if (nommer.IsNull())
                continue;
            const int worker = nommer.AsInteger();
            const auto entries = byWorker.constFind(worker);
            const std::vector<const PostingEntry *> *mine = entries == byWorker.cend() ? nullptr : &*entries;
            long double hours = 0;
            if (mine)
                for (const PostingEntry *e : *mine)
                    hours += e->hours;
            setPieceworkHours(staff, worker, static_cast<double>(hours));
            for (int account : writeSheet(sheets, worker, {mine, &before, &shared}))
                written.insert({worker, account});
        }
        recordSlots(bundles, period, written);
        transaction.commit();
    } catch (...) {
        removeFilter(bundles);
        throw;
    }
    removeFilter(bundles);
    sheets.First();
    return {};
}

}  // namespace kv::piecework
