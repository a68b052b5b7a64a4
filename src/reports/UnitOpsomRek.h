#pragma once
// The summary per account (`TFormOpsomRek`): the form that carries its
// layout. The report options form works out each employee's amount and
// reference (postAccountSummary, ReportFigures.h), creates this form,
// calls its print handler and frees it; the form itself is never shown.
//
//   TFormOpsomRek form(heading, accountHeading, rows);
//   form.SpeedButton1Click();

#include "reports/ReportFigures.h"

#include "platform/ui/Forms.h"

#include <memory>

namespace kv::report {
class Report;
}

namespace kv::reports {

class TFormOpsomRek : public ui::Form {
    Q_OBJECT
public:
    // `rows`: the employees of the range as postAccountSummary made them;
    // `accountHeading` the heading (`Rekopskrif`), 20 characters at most.
    TFormOpsomRek(ReportHeading heading, QString accountHeading, store::ClientDataSet &rows, QWidget *parent = nullptr);

    // The print handler: shows the report in the preview, modally.
    void SpeedButton1Click();

    // The layout, A4 portrait: the employees whose amount is more than
    // 0.009, their total at the end.
    std::unique_ptr<report::Report> frxReport1();

private:
    ReportHeading m_heading;
    QString m_accountHeading;
    store::ClientDataSet &m_rows;
};

}  // namespace kv::reports
