#pragma once
// The processing reports of the wizard's last page, for the range just
// processed: the coin breakdown (TKleingeldform) and its coin analysis for
// the bank, the pay-period summary (which
// runs the period summary and writes "EMP_Detail.dat"), the payroll summary
// and the payment lists chosen on the page. Each report opens in the
// preview, one after another; the call returns when the last one is closed.
//
// The wizard calls printProcessingReports from Next on its `Verslae` page,
// with the data module's tables open, the pay-sheet table (`Table16`)
// filtered to the processed range and the company record's range fields
// (`BKlok`, `EKlok`, `BWspan`, `EWspan`, `BPerDatum`, `EPerDatum`) posted:
//
//     kv::payrun::ReportChoices choices;
//     choices.eWalletList = TjekCheck->isChecked();
//     ...
//     kv::payrun::printProcessingReports(choices, this);
//
// Afterwards the pay-sheet table is unfiltered; the other tables are left
// as they were.
// Any error (a report that cannot be laid out, "EMP_Detail.dat" that
// cannot be written) ends the reports and is thrown to the caller.

#include <QString>

class QWidget;

namespace kv::payrun {

struct ReportChoices {
    bool coinAnalysis = true;         // `KleingeldCheck`
    bool periodSummary = true;        // `OpsommingCheck`
    bool payrollSummary = true;       // `CheckBox7` "Payroll Summary"
    bool eWalletList = false;         // `TjekCheck`
    bool chequeList = false;          // `CheckBox5` "Tjeklys"
    bool cashList = true;             // `KontantCheck`
    bool cashListWithoutNet = false;  // `CheckBox6` "Kontantlys sonder Netto"
    bool transferList = false;        // `OorplasingCheck`
};

// The wizard's PrintProcessReports.
void printProcessingReports(const ReportChoices &choices, QWidget *parent = nullptr);

// The pay-sheet filter of the company record's processing range, with the
// work-group names quoted for the filter parser:
// "( Werkspan >= 'A' ) and ( Werkspan <= 'B' ) and ( Nommer >= 1 ) and
// ( Nommer <= 9 ) and ( Betaal = 'Betaal' )".
QString processingRangeFilter(const QString &firstGroup, const QString &lastGroup, int firstNumber,
                              int lastNumber);

}  // namespace kv::payrun
