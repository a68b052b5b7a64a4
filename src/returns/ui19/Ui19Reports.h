#pragma once
// The UI19 prints: the month's declaration in its three layouts (all
// workers on a portrait page, the whole form per worker on a landscape
// page, all workers on a landscape page), the work schedule per employee
// and the annual UI19 per worker. Each prints from a dataset of its lines
// that the run's schedule fills here, so that the layouts only place what
// the rules chose: contributors only on the declarations, the ID number or
// else the passport, the two-character reason codes.

#include "platform/report/Report.h"
#include "platform/store/ClientDataSet.h"
#include "returns/ui19/Ui19Rules.h"

#include <QImage>

#include <memory>

namespace kv::returns {

// What the forms print above and below the employees.
struct Ui19Heading {
    QString year, month;                 // "EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF:"
    QString declarantName, declarantId;  // the person who signs
    QString companyName, addressLines[4], postalCode, email, payeNumber, companyNumber, uifReference;
    QString contact, telephone;  // of the creator record
    bool useSignature = false;
    QImage signature;
};

// The company and creator details of the open payroll.
Ui19Heading readUi19Heading();

// The lines of the month's declaration: one per employee of the range
// with a contributing schedule row of `month`, in number order.
std::unique_ptr<store::ClientDataSet> ui19DeclarationLines(const QString &month, const EmployeeRange &range);
// The schedule rows of the employees of the range, in number order and
// by year within an employee. `contributorsOnly`: the annual UI19.
std::unique_ptr<store::ClientDataSet> ui19ScheduleLines(const EmployeeRange &range, bool contributorsOnly);

std::unique_ptr<report::Report> FR_UI19(Ui19Layout layout, store::DataSet &lines, const Ui19Heading &heading);
// One employee per page set: the schedule's lines of that employee.
std::unique_ptr<report::Report> FR_WorkSched(store::DataSet &lines, const Ui19Heading &heading);
std::unique_ptr<report::Report> FR_UI19Sum(store::DataSet &lines, const Ui19Heading &heading);

}  // namespace kv::returns
