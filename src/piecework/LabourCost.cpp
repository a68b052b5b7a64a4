#include "piecework/LabourCost.h"

#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/DataSource.h"

#include <QHash>

#include <optional>

namespace kv::piecework {

namespace {

using store::ClientDataSet;
using store::FieldType;
using store::Table;

// The report grids show the costs as every amount is shown: with cents.
const QString kMoneyFormat = QStringLiteral("#0.00");

struct Sums {
    long double cost = 0, qty = 0, hours = 0;
    bool seen = false;
};

double number(store::DataSet &ds, const QString &field)
{
    const store::Field &f = ds.FieldByName(field);
    return f.IsNull() ? 0 : f.AsFloat();
}

std::unique_ptr<ClientDataSet> oneLevelTable(const char *name, const char *key, int size, bool qtyBeforeHours)
{
    auto t = std::make_unique<ClientDataSet>(QString::fromLatin1(name));
    t->FieldDefs()
        .str(QString::fromLatin1(key), size)
        .field(QStringLiteral("TotalCost"), FieldType::Currency)
        .display({QStringLiteral("TotalCost")}, kMoneyFormat);
    if (qtyBeforeHours)
        t->FieldDefs()
            .field(QStringLiteral("TotalQty"), FieldType::Float)
            .field(QStringLiteral("TotalMHours"), FieldType::Float);
    else
        t->FieldDefs()
            .field(QStringLiteral("TotalMHours"), FieldType::Float)
            .field(QStringLiteral("TotalQty"), FieldType::Float);
    t->CreateDataSet();
    return t;
}

const char *keyOf(CostReport report)
{
    switch (report) {
    case CostReport::Activity: return "Activity";
    case CostReport::Workgroup: return "Workgroup";
    default: return "CostingAccount";
    }
}

// The list whose entries make the rows, and its key field.
std::pair<Table *, QString> sourceList(data::TFormdata &fd, CostReport report)
{
    switch (report) {
    case CostReport::Activity: return {fd.TableActivities, QStringLiteral("Activity")};
    case CostReport::Workgroup: return {fd.Table4, QStringLiteral("Werkspan")};
    default: return {fd.TableCostingAccounts, QStringLiteral("CostingAccount")};
    }
}

QStringList listKeys(Table &list, const QString &field)
{
    QStringList keys;
    store::ControlsOff quiet(list);
    for (list.First(); !list.Eof(); list.Next())
        keys << list.FieldByName(field).AsString();
    list.First();
    return keys;
}

long double bundleHours(Table &lines)
{
    lines.FollowMaster();  // the bundles' controls are off, so the rows are told here
    long double hours = 0;
    for (lines.First(); !lines.Eof(); lines.Next())
        hours += number(lines, QStringLiteral("HrsWorked"));
    return hours;
}

void addTo(Sums &s, long double cost, long double qty, long double hours)
{
    s.cost += cost;
    s.qty += qty;
    s.hours += hours;
    s.seen = true;
}

// Walks the posted bundles of the periods, each with the hours of its rows;
// the bundle list is unfiltered afterwards.
template <typename Visit>
void walkPostedBundles(data::TFormdata &fd, const QString &from, const QString &to, Visit &&visit)
{
    Table &bundles = *fd.TablePWMain;
    store::ControlsOff quiet(bundles), quietLines(*fd.TablePWDetail);
    bundles.SetFiltered(false);
    bundles.SetFilter(postedBundlesFilter(from, to));
    bundles.SetFiltered(true);
    try {
        for (bundles.First(); !bundles.Eof(); bundles.Next())
            visit(bundles, number(bundles, QStringLiteral("Cost")), number(bundles, QStringLiteral("TotQty")),
                  bundleHours(*fd.TablePWDetail));
    } catch (...) {
        bundles.SetFiltered(false);
        bundles.SetFilter(QString());
        throw;
    }
    bundles.SetFiltered(false);
    bundles.SetFilter(QString());
}

void writeSums(store::DataSet &t, const Sums &s)
{
    t.FieldByName(QStringLiteral("TotalCost")).SetAsFloat(static_cast<double>(s.cost));
    if (s.seen) {
        t.FieldByName(QStringLiteral("TotalQty")).SetAsFloat(static_cast<double>(s.qty));
        t.FieldByName(QStringLiteral("TotalMHours")).SetAsFloat(static_cast<double>(s.hours));
    }
}

bool removed(CostReport report, const Sums &s)
{
    if (report == CostReport::Activity)
        return s.cost == 0 || s.hours == 0 || s.qty == 0;
    return s.cost == 0;
}

std::optional<int> periodNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

QString postedBundlesFilter(const QString &from, const QString &to)
{
    // The lists hold the calendar's numbers; anything else selects nothing.
    const std::optional<int> f = periodNumber(from), t = periodNumber(to);
    if (!f || !t)
        return QStringLiteral("(Period = -1) and (Period = -2)");
    return QStringLiteral("(Period >= %1) and (Period <= %2) and (Posted = 'True')").arg(*f).arg(*t);
}

QString periodCaption(data::TFormdata &fd, const QString &period, bool begin)
{
    const std::optional<int> number = periodNumber(period);
    Table &calendar = *fd.Table6;
    if (!number || !calendar.Active())
        return {};
    for (calendar.First(); !calendar.Eof(); calendar.Next())
        if (calendar.FieldByName(QStringLiteral("Periodenr")).AsInteger() == *number)
            return period + QStringLiteral(" - ")
                   + rtl::DateToStr(calendar
                                        .FieldByName(begin ? QStringLiteral("Begindatum") : QStringLiteral("Einddatum"))
                                        .AsDate());
    return {};
}

LabourCostReports::LabourCostReports()
{
    m_costingAccounts = oneLevelTable("CDS_CostingAccReport", "CostingAccount", 50, true);
    m_activities = oneLevelTable("CDS_ActivityReport", "Activity", 150, false);
    m_workgroups = oneLevelTable("CDS_WorkGroupReport", "Workgroup", 150, false);
    m_apaMain = std::make_unique<ClientDataSet>(QStringLiteral("CDS_APAMain"));
    m_apaMain->FieldDefs()
        .str(QStringLiteral("CostingAccount"), 50)
        .field(QStringLiteral("TotalCost"), FieldType::Currency)
        .display({QStringLiteral("TotalCost")}, kMoneyFormat);
    m_apaMain->CreateDataSet();
    m_apaDetail = std::make_unique<ClientDataSet>(QStringLiteral("CDS_APADetail"));
    m_apaDetail->FieldDefs()
        .str(QStringLiteral("CostingAccount"), 50)
        .str(QStringLiteral("Activity"), 150)
        .field(QStringLiteral("TotalCost"), FieldType::Currency)
        .field(QStringLiteral("TotalMHours"), FieldType::Float)
        .field(QStringLiteral("TotalQty"), FieldType::Float)
        .display({QStringLiteral("TotalCost")}, kMoneyFormat)
        .index(QStringLiteral("Account"), {QStringLiteral("CostingAccount")});
    m_apaDetail->CreateDataSet();
    m_periods = std::make_unique<ClientDataSet>(QStringLiteral("CDS_Periods"));
    m_periods->FieldDefs().str(QStringLiteral("BPeriod"), 20).str(QStringLiteral("EPeriod"), 20);
    m_periods->CreateDataSet();

    m_costingSource = std::make_unique<store::DataSource>(m_costingAccounts.get());
    m_activitySource = std::make_unique<store::DataSource>(m_activities.get());
    m_workgroupSource = std::make_unique<store::DataSource>(m_workgroups.get());
    m_apaMainSource = std::make_unique<store::DataSource>(m_apaMain.get());
    m_apaDetailSource = std::make_unique<store::DataSource>(m_apaDetail.get());
    m_apaDetail->SetIndexName(QStringLiteral("Account"));
    m_apaDetail->SetMasterSource(m_apaMainSource.get());
    m_apaDetail->SetMasterFields(QStringLiteral("CostingAccount"));
}

LabourCostReports::~LabourCostReports()
{
    m_apaDetail->SetMasterSource(nullptr);
}

ClientDataSet &LabourCostReports::table(CostReport report)
{
    switch (report) {
    case CostReport::Activity: return *m_activities;
    case CostReport::Workgroup: return *m_workgroups;
    case CostReport::ActivitiesPerAccount: return *m_apaMain;
    default: return *m_costingAccounts;
    }
}

store::DataSource &LabourCostReports::source(CostReport report)
{
    switch (report) {
    case CostReport::Activity: return *m_activitySource;
    case CostReport::Workgroup: return *m_workgroupSource;
    case CostReport::ActivitiesPerAccount: return *m_apaMainSource;
    default: return *m_costingSource;
    }
}

void LabourCostReports::create(data::TFormdata &fd, CostReport report, const QString &from, const QString &to)
{
    m_periodsFrom = from;
    m_periodsTo = to;
    if (report == CostReport::ActivitiesPerAccount)
        createActivitiesPerAccount(fd);
    else
        createOneLevel(fd, report);
}

void LabourCostReports::createOneLevel(data::TFormdata &fd, CostReport report)
{
    const auto [list, listField] = sourceList(fd, report);
    const QStringList keys = listKeys(*list, listField);
    const QString bundleKey = QString::fromLatin1(keyOf(report));
    QHash<QString, Sums> sums;
    for (const QString &key : keys)
        sums.insert(key, Sums{});
    walkPostedBundles(fd, m_periodsFrom, m_periodsTo, [&](Table &bundle, double cost, double qty, long double hours) {
        const auto it = sums.find(bundle.FieldByName(bundleKey).AsString());
        if (it != sums.end())
            addTo(*it, cost, qty, hours);
    });
    ClientDataSet &t = table(report);
    store::ControlsOff quiet(t);
    t.EmptyDataSet();
    const QString rowKey = t.Fields(0).FieldName();
    for (const QString &key : keys) {
        const Sums &s = sums.value(key);
        if (removed(report, s))
            continue;
        t.Append();
        t.FieldByName(rowKey).SetAsString(key);
        writeSums(t, s);
        t.Post();
    }
    t.First();
}

void LabourCostReports::createActivitiesPerAccount(data::TFormdata &fd)
{
    const QStringList accounts = listKeys(*fd.TableCostingAccounts, QStringLiteral("CostingAccount"));
    const QStringList activities = listKeys(*fd.TableActivities, QStringLiteral("Activity"));
    QHash<QString, long double> accountCost;
    QHash<QString, QHash<QString, Sums>> detail;
    for (const QString &account : accounts) {
        accountCost.insert(account, 0);
        for (const QString &activity : activities)
            detail[account].insert(activity, Sums{});
    }
    walkPostedBundles(fd, m_periodsFrom, m_periodsTo, [&](Table &bundle, double cost, double qty, long double hours) {
        const QString account = bundle.FieldByName(QStringLiteral("CostingAccount")).AsString();
        const auto it = accountCost.find(account);
        if (it == accountCost.end())
            return;
        *it += cost;
        QHash<QString, Sums> &rows = detail[account];
        const auto row = rows.find(bundle.FieldByName(QStringLiteral("Activity")).AsString());
        if (row != rows.end())
            addTo(*row, cost, qty, hours);
    });

    store::ControlsOff quietMain(*m_apaMain), quietDetail(*m_apaDetail);
    m_apaDetail->SetMasterSource(nullptr);
    m_apaDetail->EmptyDataSet();
    m_apaMain->EmptyDataSet();
    for (const QString &account : accounts) {
        const long double cost = accountCost.value(account);
        if (cost == 0)
            continue;
        m_apaMain->Append();
        m_apaMain->FieldByName(QStringLiteral("CostingAccount")).SetAsString(account);
        m_apaMain->FieldByName(QStringLiteral("TotalCost")).SetAsFloat(static_cast<double>(cost));
        m_apaMain->Post();
        for (const QString &activity : activities) {
            const Sums &s = detail[account].value(activity);
            if (s.cost == 0 && s.hours == 0 && s.qty == 0)
                continue;
            m_apaDetail->Append();
            m_apaDetail->FieldByName(QStringLiteral("CostingAccount")).SetAsString(account);
            m_apaDetail->FieldByName(QStringLiteral("Activity")).SetAsString(activity);
            m_apaDetail->FieldByName(QStringLiteral("TotalCost")).SetAsFloat(static_cast<double>(s.cost));
            m_apaDetail->FieldByName(QStringLiteral("TotalMHours")).SetAsFloat(static_cast<double>(s.hours));
            m_apaDetail->FieldByName(QStringLiteral("TotalQty")).SetAsFloat(static_cast<double>(s.qty));
            m_apaDetail->Post();
        }
    }
    m_apaDetail->SetMasterSource(m_apaMainSource.get());
    m_apaDetail->SetMasterFields(QStringLiteral("CostingAccount"));
    m_apaMain->First();
}

void LabourCostReports::setPeriodCaptions(data::TFormdata &fd, const QString &from, const QString &to)
{
    const QString begin = periodCaption(fd, from, true), end = periodCaption(fd, to, false);
    ClientDataSet &p = *m_periods;
    if (p.IsEmpty())
        p.Append();
    else
        p.Edit();
    if (!begin.isEmpty())
        p.FieldByName(QStringLiteral("BPeriod")).SetAsString(begin);
    if (!end.isEmpty())
        p.FieldByName(QStringLiteral("EPeriod")).SetAsString(end);
    p.Post();
}

}  // namespace kv::piecework
