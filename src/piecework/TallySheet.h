#pragma once
// "Print Spreadsheet": the tally sheet of the current bundle (`FR_Spreadsheet`,
// A4), a boxed table of its workers with empty quantity and hours boxes to
// be filled in by hand in the field.

#include <memory>

namespace kv::data {
class TFormdata;
}
namespace kv::report {
class Report;
}

namespace kv::piecework {

// Over the current bundle of `fd.TablePWMain` and its worker rows.
std::unique_ptr<report::Report> tallySheetLayout(data::TFormdata &fd);

}  // namespace kv::piecework
