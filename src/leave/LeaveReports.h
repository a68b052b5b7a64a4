#pragma once
// The leave reports over the pay sheets (`Table16`, in their order and
// filter): the leave summary "LEAVE REPORT" (`FR_LeaveRep`, with the work
// group in the title, or `FR_LeaveRep2` without), the leave detail
// "LEAVE DETAIL" (`FR_LeaveDet`: each employee with his leave rows as a
// detail level), and the leave application of one employee
// (`FR_LeaveAppl`). Each prints the totals stored in the employee records;
// the callers recalculate them first where the report asks for it. A report
// is laid out into pages here; the preview is the caller's.

#include "platform/report/Document.h"

#include <QString>

namespace kv::data {
class TFormdata;
}

namespace kv::leave {

// Which pay sheets a report lists: the numbers `BKlok` to `EKlok` of the
// company record, a work group, or all. `workgroup` is also the one the
// title of the summary shows.
struct ReportSelection {
    enum class Kind { Numbers, Workgroup, All };
    Kind kind = Kind::Numbers;
    QString workgroup;
};

// The pay sheets' filter of the selection, the work group quoted by the
// engine's quoting: "(Werkspan = 'O''Brien''s')" or
// "(Nommer >= 1) and (Nommer <= 24)"; empty for all.
QString selectionFilter(data::TFormdata &module, const ReportSelection &selection);

// Without the work-group title: `FR_LeaveRep2`.
report::Document leaveSummary(data::TFormdata &module, const ReportSelection &selection, bool withWorkgroupTitle);
report::Document leaveDetail(data::TFormdata &module, const ReportSelection &selection);
report::Document leaveApplication(data::TFormdata &module, int employee);

}  // namespace kv::leave
