#include "reports/ExportSheet.h"

#include "platform/excel/Workbook.h"
#include "platform/rtl/Errors.h"

namespace kv::reports {

ExportSheet::ExportSheet() = default;
ExportSheet::~ExportSheet() = default;

void ExportSheet::OpenExportSheet(const QString &) {}
void ExportSheet::WriteCell(int, int, const QString &) {}
void ExportSheet::WriteCell(int, int, int) {}
void ExportSheet::WriteCell(int, int, double) {}
void ExportSheet::WriteCell(int, int, rtl::Currency) {}
void ExportSheet::WriteCell(int, int, const QDate &) {}
CellRange ExportSheet::SheetRange(const QString &, const QString &) const { return {}; }
CellRange ExportSheet::SheetRange(int, int, int, int) const { return {}; }
void ExportSheet::SetColumnWidth(const CellRange &, int) {}
void ExportSheet::SetNumberFormat(const CellRange &, const QString &) {}
void ExportSheet::SetBorders(const CellRange &) {}
void ExportSheet::SetFillColour(const CellRange &, int) {}
void ExportSheet::MergeRange(const CellRange &) {}
void ExportSheet::SetRangeValue(const CellRange &, const QString &) {}
QString ExportSheet::ShowExportSheet() { return {}; }

const QString &ExportSheet::sheetName() const { return openSheet().name(); }
const excel::Sheet &ExportSheet::sheet() const { return openSheet(); }

excel::Sheet &ExportSheet::openSheet() const
{
    if (!m_sheet)
        throw KovaldiError(QStringLiteral("No export sheet is open"));
    return *m_sheet;
}

QString ExportSheet::exportFolder() { return {}; }
void ExportSheet::setExportFolder(const QString &) {}

}  // namespace kv::reports
