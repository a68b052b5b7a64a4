#include "paysheet/TaxCodeRefresh.h"

#include "platform/store/DataSet.h"

#include <QWidget>

#include <array>

namespace kv::paysheet {

using store::DataSet;

int CurrentCodeSlot = 0;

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

void refreshEtiDates(DataSet &paySheets, DataSet &employees, DataSet &history)
{
    for (paySheets.First(); !paySheets.Eof(); paySheets.Next()) {
        if (employees.IsEmpty())
            continue;
        history.Last();
        employees.Edit();
        if (!history.IsEmpty()) {
            const store::Field &engaged = history[QStringLiteral("Indiensdatum")];
            if (!engaged.IsNull())
                employees[QStringLiteral("Datum indiens")].SetValue(engaged.Value());
        }
        store::Field &eti = employees[QStringLiteral("ETI")];
        if (eti.AsString() == QLatin1String("X"))
            eti.Clear();
        employees.Post();
    }
}

}  // namespace kv::paysheet
