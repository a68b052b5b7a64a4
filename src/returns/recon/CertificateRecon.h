#pragma once
// The reconciliation of the tax certificates with the statutory accounts of
// the payment history, without a form. Four amounts are compared, each by
// its history account and by the source code posting writes on the rows:
// PAYE (account 11, code "4101"; the certificates' "4101" and "4102"), UIF
// (account 12, "4141"), SDL (account 21, "4142") and ETI (account 24,
// "4118"; the certificate figure is the employee's coded ETI over the
// periods of his ETI month rows).
//
// Every month row of `Rekon` gets the month's totals of the accounts and
// codes over its periods; the ETI columns of the n-th row are taken over
// the periods of the n-th ETI month (March to February, from `ETIMaand`).
// A month row with one empty bound runs to the calendar's last period; a
// row with both bounds empty counts nothing and is warned about. The run
// writes the month totals and sets `Minimum` of the ETI month rows of the
// employees with a pay sheet to 0, in one transaction; every amount is
// summed exactly in four-decimal currency.

#include "platform/rtl/Rounding.h"
#include "returns/common/MonthPeriods.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::returns {

// The year figures of the reconciliation, as its thirteen boxes show them.
struct ReconFigures {
    rtl::Currency account11, code4101, certificateTax;  // PAYE
    int certificates = 0;                               // pay-sheet rows
    rtl::Currency account21, code4142, certificateSdl;  // SDL
    rtl::Currency account12, code4141, certificateUif;  // UIF: the certificates carry both shares
    rtl::Currency account24, code4118, certificateEti;  // ETI, over the ETI month ranges
};

struct MonthReconTotals {
    rtl::Currency account11, code4101, account12, code4141, account21, code4142, account24, code4118;
};

struct CertificateReconResult {
    ReconFigures figures;
    std::vector<MonthReconTotals> months;  // one per `Rekon` row, in order
    // The history amounts no certificate carries (employees without a pay
    // sheet), in blocks PAYE, UIF, SDL and ETI.
    QStringList exceptions;
    // Month rows and ETI rows that counted nothing for want of periods.
    QStringList warnings;
};

// Called after each step of the run: steps done, steps in all.
using ReconProgress = std::function<void(int, int)>;

// Reconciles the open payroll and writes the month totals (see above).
// Raises, before anything is written, for an ETI month outside 1 to 12.
CertificateReconResult reconcileCertificates(data::TFormdata &module, const ReconProgress &progress = {});

// The periods a month row covers: an empty bound is the calendar's last
// period, both empty cover nothing.
std::optional<std::pair<int, int>> monthRange(const MonthPeriods &row, int lastPeriod);
// The calendar month (1 to 12) whose ETI range the n-th month row (from 1)
// takes: March to December, January, February; later rows keep February.
int etiCalendarMonth(int row);

// An amount right-aligned in 14 characters with two decimals and ".".
QString reconAmountText(rtl::Currency amount);

// The first month row (from 1) out of order: its end before its start, or
// its start not one after the previous filled row's end. Rows with an empty
// bound are skipped.
std::optional<int> periodOrderFault(const std::vector<MonthPeriods> &rows);
QStringList periodOrderFaultLines(int row);

// The employee numbers of the history rows without a period, in history
// order, repeats kept.
QList<int> employeesWithoutPeriod(data::TFormdata &module);
// "Periode,Klok,Rekening" of every history row on the accounts 1 to 12 and
// 21 without a source code, in history order.
QStringList uncodedHistoryRows(data::TFormdata &module);

}  // namespace kv::returns
