#pragma once
// The layouts of the pay sheets of a posted period: one sheet per posted
// pay-sheet row, in the A4 pay-sheet, A4 wage-sheet, A4 envelope, two
// envelopes per A4 page and half-page envelope forms. Every cell and rule is
// a row of a table in PostedPaySheetLayouts.cpp; the builders turn a table
// into a report over the sources the caller has opened, filtered and
// positioned.

#include "platform/report/Report.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kv::store {
class DataSet;
}

namespace kv::payslips {

enum class PostedLayout {
    FR_PrevPayslip,   // "A4 Betaalstaat"
    FR_PrevPayslip1,  // "A4 Loonstaat"
    FR_PrevPayslip2,  // "A4 Loonkoevert"
    FR_PrevPayslip3,  // "2Koeverte op A4": two sheets on one page
    FR_PrevPayslip4,  // every other layout name: a half-height page
};

// The layout a company's layout name (`Koevert`) prints with; the names are
// compared exactly, case included.
PostedLayout postedLayoutFor(const QString &koevert);
QString postedLayoutName(PostedLayout layout);

// A field of the employee whose number is given; null when there is no such
// employee or field. Dates come back as QDate.
using EmployeeValue = std::function<QVariant(int nommer, const QString &fieldName)>;

struct PostedSheetSources {
    kv::store::DataSet *sheets = nullptr;   // the posted pay-sheet rows, one sheet each
    kv::store::DataSet *company = nullptr;  // the company record (FIRMA)
    kv::store::DataSet *marks = nullptr;    // one row: `Label18`..`Label27`, the nature marks
    EmployeeValue employee;                 // the sheet's own employee (AANSTEL)
};

// The names of the nature-mark fields of earning slots 1 to 10.
QString natureMarkField(int slot);
// The pay-sheet field that holds the balance of deduction slot 1 to 10.
QString deductionBalanceField(int slot);

// The identity line of an employee: the label of the layout family and the
// value, chosen by which of `ID nommer` and `Paspoortno` are filled.
struct Identity {
    QString label;
    QString value;
};
Identity identityOf(PostedLayout layout, const QString &idNumber, const QString &passport, const QString &altId);

std::unique_ptr<report::Report> postedPaySheetReport(PostedLayout layout, const PostedSheetSources &sources);

}  // namespace kv::payslips
