#pragma once
// The detail report per employee and account (`TFormdetail`): for each
// employee of the company record's range, each account of its account range
// and under it every history row of that employee and account in the period
// range, with the account's totals. The report options form creates the
// form, calls FormActivate (which builds the three levels) and
// SpeedButton2Click (which shows the report) and frees it; the form itself
// is never shown.
//
// The levels are built in memory for the one run, so two clerks who print
// the report at the same time on one payroll each get their own.
//
//   TFormdetail detail(heading);
//   detail.FormActivate();
//   detail.SpeedButton2Click();

#include "reports/ReportFigures.h"

#include "platform/ui/Forms.h"

#include <memory>

namespace kv::report {
class Report;
}

namespace kv::reports {

class TFormdetail : public ui::Form {
    Q_OBJECT
public:
    explicit TFormdetail(ReportHeading heading, QWidget *parent = nullptr);

    // Builds the levels for the ranges in the company record.
    void FormActivate();
    // Shows the report in the preview, modally.
    void SpeedButton2Click();

    // The layout `FR_MDFormF`, A4 landscape, over the levels.
    std::unique_ptr<report::Report> FR_MDFormF();

    DetailLevels levels;

private:
    ReportHeading m_heading;
};

}  // namespace kv::reports
