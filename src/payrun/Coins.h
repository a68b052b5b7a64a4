#pragma once
// The coin and note breakdown of the cash envelopes: for every cash-paid
// pay sheet of the processing range, the notes and coins its envelope
// needs (greedy, from the largest note the company allows), one row per
// envelope in `KLEING` (`Table2`), and the money value of each
// denomination with the grand total in the company record. The processing
// reports create TKleingeldform after the run; its creation does the
// breakdown and closes the form again.

#include "platform/ui/Forms.h"

#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace kv::data {
class TFormdata;
}
namespace kv::ui {
class DBGrid;
}

namespace kv::payrun {

struct Denomination {
    const char *caption;       // "R200" ... "1c", as the form shows it
    const char *countField;    // KLEING: "R200" ... "C1"
    const char *companyField;  // FIRMA: "R200" ... "1c"
    double value;
};

inline constexpr int kDenominations = 14;
extern const std::array<Denomination, kDenominations> Denominations;  // largest first

// Counts in 64 bits: an envelope within the currency range holds more
// R200 notes than a 32-bit count can say.
using CoinCounts = std::array<qint64, kDenominations>;

// The counts for one envelope, largest first. The notes above the largest
// allowed ("R10", "R20", "R50", "R100" or "R200") are 0; any other text
// allows every note, as "R200" does. The amount is rounded to cents
// (RoundToCents) and counted by division in whole cents, so the counts
// times their values add up to it exactly, for any amount in the currency
// range. A negative amount, and one outside that range, gives no notes.
CoinCounts countEnvelope(double amount, const QString &largestNote);

struct CoinBreakdown {
    CoinCounts counts{};  // totals over all envelopes
    double total = 0;     // the sum of the envelope amounts
    int envelopes = 0;
};

// The whole breakdown: empties `KLEING` and fills it from the pay sheets
// (`Betaalmetode` "Kontantuitbetaling", `Betaal` "Betaal", `Werkspan`
// within `BWspan`..`EWspan` and `Nommer` within `BKlok`..`EKlok` of the
// company record; envelope = RoundToCents(`NKleing`)), then writes the
// company record's denomination values and `Kleingeldtotaal`.
CoinBreakdown BreakDownCoins(data::TFormdata &module);

// "Kleingeld": the breakdown with the total count of each denomination.
class TKleingeldform : public ui::Form {
    Q_OBJECT
public:
    // Opens `KLEING` and runs SpeedButton1Click (FormCreate).
    explicit TKleingeldform(QWidget *parent = nullptr);
    // Closes `KLEING` (FormDestroy).
    ~TKleingeldform() override;

    void FormCreate();
    // The breakdown; shows the totals and closes the form.
    void SpeedButton1Click();
    void FormDestroy();

    const CoinBreakdown &Breakdown() const { return m_breakdown; }

    // Edit1 .. Edit14 are Edit[0] .. Edit[13], R200 down to 1c.
    std::array<QLineEdit *, kDenominations> Edit{};
    ui::DBGrid *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void createControls();

    CoinBreakdown m_breakdown;
};

}  // namespace kv::payrun
