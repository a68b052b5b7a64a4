#include "paysheet/TaxCodeRefresh.h"

#include "platform/store/DataSet.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QHash>

#include <QWidget>

#include <array>

namespace kv::paysheet {

using store::DataSet;
using store::Table;

namespace {

// The code buttons in slot order: earning slots 1 to 10, then deduction
// slots 1 to 10.
constexpr std::array<const char *, 20> kCodeButtons{
    "SpeedButton1",  "SpeedButton2",  "SpeedButton3",  "SpeedButton4",  "SpeedButton15",
    "SpeedButton16", "SpeedButton17", "SpeedButton23", "SpeedButton24", "SpeedButton25",
    "SpeedButton22", "SpeedButton26", "SpeedButton27", "SpeedButton28", "SpeedButton29",
    "SpeedButton30", "SpeedButton31", "SpeedButton32", "SpeedButton33", "SpeedButton34",
};

}  // namespace

QString codeFieldOfSlot(int slot)
{
    if (slot < 1 || slot > 20)
        return QString();
    return QStringLiteral("Kode%1").arg(slot, 2, 10, QLatin1Char('0'));
}

int codeSlotOfButton(const QString &buttonName)
{
    for (size_t i = 0; i < kCodeButtons.size(); ++i)
        if (buttonName == QLatin1String(kCodeButtons[i]))
            return int(i) + 1;
    return 0;
}

void writeChosenCode(DataSet &paySheets, int slot, DataSet &codes, bool foreign)
{
    if (paySheets.IsEmpty() || codes.IsEmpty())
        return;
    paySheets.Edit();  // keeps an edit in progress
    const QString code = codes[foreign ? QStringLiteral("BuiteKode") : QStringLiteral("Kode")].AsString();
    const QString field = codeFieldOfSlot(slot);
    if (!field.isEmpty())
        paySheets[field].SetAsString(code);
    paySheets.Post();
}

void showSlotColumns(QWidget &descriptions, QWidget &shown, QWidget &hidden)
{
    descriptions.setVisible(true);
    hidden.setVisible(false);
    shown.setVisible(true);
    descriptions.resize(shown.x() - descriptions.x(), descriptions.height());
}

namespace {

// Each employee's engagement date on the last history row (in the table's
// order, so the row stored last), empty when that row has none.
QHash<int, QVariant> lastEngagements(const Table &history)
{
    Table rows(QStringLiteral("EtiEngagements"));
    rows.SetDatabaseName(history.DatabaseName());
    rows.SetTableName(history.TableName());
    if (history.hasLayout())
        rows.SetLayout(history.declaredLayout());
    store::OpenFor open(rows);
    QHash<int, QVariant> dates;
    const store::Field &number = rows[QStringLiteral("Nommer")];
    const store::Field &engaged = rows[QStringLiteral("Indiensdatum")];
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!number.IsNull())
            dates.insert(number.AsInteger(), engaged.Value());
    return dates;
}

// Takes the employees off their master for a scope, ordered by number, and
// links them again when it ends.
class Unlinked {
public:
    explicit Unlinked(Table &t)
        : m_t(t), m_master(t.MasterSource()), m_fields(t.MasterFields()), m_index(t.IndexName()),
          m_indexFields(t.IndexFieldNames())
    {
        m_t.SetMasterSource(nullptr);
        m_t.SetIndexName(QStringLiteral("SNumeries"));
    }
    ~Unlinked()
    {
        try {
            if (m_indexFields.isEmpty())
                m_t.SetIndexName(m_index);
            else
                m_t.SetIndexFieldNames(m_indexFields);
            m_t.SetMasterFields(m_fields);
            m_t.SetMasterSource(m_master);
        } catch (...) {
            // The link is a view setting; the error that ended the scope is the one to report.
        }
    }
    Unlinked(const Unlinked &) = delete;
    Unlinked &operator=(const Unlinked &) = delete;

private:
    Table &m_t;
    store::DataSource *m_master;
    QString m_fields, m_index, m_indexFields;
};

}  // namespace

void refreshEtiDates(Table &paySheets, Table &employees, const Table &history)
{
    const QHash<int, QVariant> engagements = lastEngagements(history);
    // The pay sheets' controls come back last, so that the employees then
    // follow the pay sheet the walk ends on.
    store::ControlsOff sheetsOff(paySheets);
    Unlinked unlinked(employees);
    store::ControlsOff employeesOff(employees);
    store::NoCalcOnEdit noCalc({&employees});
    store::Transaction transaction(employees.database());
    store::Field &sheetNumber = paySheets[QStringLiteral("Nommer")];
    store::Field &engaged = employees[QStringLiteral("Datum indiens")];
    store::Field &eti = employees[QStringLiteral("ETI")];
    const store::Field &number = employees[QStringLiteral("Nommer")];
    for (paySheets.First(); !paySheets.Eof(); paySheets.Next()) {
        // A pay sheet without number has no employee record.
        if (sheetNumber.IsNull() || !employees.FindKey({sheetNumber.Value()}))
            continue;
        employees.Edit();
        const QVariant date = engagements.value(number.AsInteger());
        if (!date.isNull())
            engaged.SetValue(date);
        if (eti.AsString() == QLatin1String("X"))
            eti.Clear();
        employees.Post();
    }
    transaction.commit();
}

}  // namespace kv::paysheet
