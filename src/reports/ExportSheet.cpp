#include "reports/ExportSheet.h"

#include "data/Globals.h"
#include "platform/excel/Desktop.h"
#include "platform/excel/Style.h"
#include "platform/excel/Workbook.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kv::reports {

namespace {

const QString kFormulaStart = QStringLiteral("=");
const QChar kForcedText = QLatin1Char('\'');
// Formulas over formulas settle within as many rounds as they are deep; the
// rounds stop here for a sheet whose formulas take in each other.
constexpr int kMaxFormulaRounds = 16;
// An export that finds this many files of its name in the folder gives up.
constexpr int kMaxFileNumber = 10000;

QString &folderSetting()
{
    static QString folder;
    return folder;
}

// The ranges of "=SUM(C5:C20)" or "=Sum(C5:N5,P5)"; the sheet works out
// only sums, the one kind of formula the exports write.
std::vector<CellRange> summedRanges(const QString &formula)
{
    static const QRegularExpression sum(QStringLiteral("^=\\s*SUM\\s*\\((.*)\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = sum.match(formula);
    if (!match.hasMatch())
        throw KovaldiError(QStringLiteral("The export sheet cannot work out the formula %1").arg(formula));
    std::vector<CellRange> ranges;
    for (const QString &part : match.captured(1).split(QRegularExpression(QStringLiteral("[,;]"))))
        ranges.push_back(excel::ParseRange(part.trimmed()));
    return ranges;
}

CellRange singleCell(const QString &name)
{
    const CellRange cell = excel::ParseRange(name);
    if (cell.firstRow != cell.lastRow || cell.firstColumn != cell.lastColumn)
        throw rtl::ConversionError(QStringLiteral("%1 is not a single cell").arg(name));
    return cell;
}

}  // namespace

ExportSheet::ExportSheet() = default;
ExportSheet::~ExportSheet() = default;

void ExportSheet::OpenExportSheet(const QString &sheetName)
{
    auto book = std::make_unique<excel::Workbook>();
    excel::Sheet &sheet = book->addSheet(sheetName);
    m_book = std::move(book);
    m_sheet = &sheet;
    m_numbers.clear();
    m_formulas.clear();
}

void ExportSheet::WriteCell(int row, int column, const QString &text)
{
    if (text.startsWith(kFormulaStart))
        writeFormula(row, column, text);
    else if (text.startsWith(kForcedText))
        writeText(row, column, text.mid(1));
    else
        writeText(row, column, text);
}

void ExportSheet::WriteText(int row, int column, const QString &text)
{
    WriteCell(row, column, kForcedText + text);
}

void ExportSheet::WriteCell(int row, int column, int value)
{
    WriteCell(row, column, double(value));
}

void ExportSheet::WriteCell(int row, int column, double value)
{
    openSheet().setNumber(row, column, value);
    keepNumber(row, column, value);
}

void ExportSheet::WriteCell(int row, int column, rtl::Currency value)
{
    openSheet().setCurrency(row, column, value);
    keepNumber(row, column, value.toDouble());
}

void ExportSheet::WriteCell(int row, int column, const QDate &value)
{
    openSheet().setDate(row, column, value);
    if (value.isValid() && excel::SerialFromDate(value) > 0)
        keepNumber(row, column, excel::SerialFromDate(value));
    else
        forgetCell(row, column);
}

void ExportSheet::writeText(int row, int column, const QString &text)
{
    if (text.isEmpty())
        openSheet().setEmpty(row, column);
    else
        openSheet().setText(row, column, text);
    forgetCell(row, column);
}

void ExportSheet::writeFormula(int row, int column, const QString &formula)
{
    excel::Sheet &sheet = openSheet();
    FormulaCell cell{formula, summedRanges(formula)};
    const double result = sumOf(cell, {row, column});
    sheet.setFormula(row, column, formula, result);
    keepNumber(row, column, result);
    m_formulas[{row, column}] = std::move(cell);
}

void ExportSheet::keepNumber(int row, int column, double value)
{
    m_numbers[{row, column}] = value;
    m_formulas.erase({row, column});
}

void ExportSheet::forgetCell(int row, int column)
{
    m_numbers.erase({row, column});
    m_formulas.erase({row, column});
}

// The numbers within the ranges; a formula's own cell counts nothing, as a
// sheet leaves a sum that takes itself in without a value of its own.
double ExportSheet::sumOf(const FormulaCell &formula, const Cell &own) const
{
    double total = 0;
    for (const CellRange &range : formula.ranges)
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            auto it = m_numbers.lower_bound({row, range.firstColumn});
            const auto end = m_numbers.upper_bound({row, range.lastColumn});
            for (; it != end; ++it)
                if (it->first != own)
                    total += it->second;
        }
    return total;
}

void ExportSheet::settleFormulas()
{
    for (int round = 0; round < kMaxFormulaRounds; ++round) {
        bool changed = false;
        for (const auto &[cell, formula] : m_formulas) {
            const double result = sumOf(formula, cell);
            double &kept = m_numbers[cell];
            if (kept == result)
                continue;
            kept = result;
            m_sheet->setFormula(cell.first, cell.second, formula.text, result);
            changed = true;
        }
        if (!changed)
            return;
    }
}

CellRange ExportSheet::SheetRange(const QString &first, const QString &last) const
{
    const CellRange a = singleCell(first);
    const CellRange b = singleCell(last);
    return CellRange(a.firstRow, a.firstColumn, b.firstRow, b.firstColumn);
}

CellRange ExportSheet::SheetRange(int firstRow, int firstColumn, int lastRow, int lastColumn) const
{
    const CellRange range(firstRow, firstColumn, lastRow, lastColumn);
    if (!range.contains(firstRow, firstColumn) || range.firstRow < 1 || range.firstColumn < 1
        || range.lastRow > excel::kMaxRows || range.lastColumn > excel::kMaxColumns)
        throw rtl::ConversionError(QStringLiteral("The cells (%1, %2) to (%3, %4) lie outside the sheet")
                                       .arg(firstRow)
                                       .arg(firstColumn)
                                       .arg(lastRow)
                                       .arg(lastColumn));
    return range;
}

void ExportSheet::SetColumnWidth(const CellRange &range, int width)
{
    openSheet().setColumnWidth(range.firstColumn, range.lastColumn, width);
}

void ExportSheet::SetNumberFormat(const CellRange &range, const QString &format)
{
    openSheet().format(range, excel::Style().numberFormat(format));
}

void ExportSheet::SetBorders(const CellRange &range)
{
    openSheet().format(range, excel::Style().borders(excel::Border::Thin));
}

void ExportSheet::SetFillColour(const CellRange &range, int colour)
{
    openSheet().format(range, excel::Style().fill(excel::RgbFromExcelColour(colour)));
}

void ExportSheet::MergeRange(const CellRange &range)
{
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn)
        return;  // one cell is merged already
    openSheet().merge(range);
}

void ExportSheet::SetRangeValue(const CellRange &range, const QString &text)
{
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            WriteCell(row, column, text);
}

QString ExportSheet::ShowExportSheet()
{
    openSheet();
    settleFormulas();
    const QString path = reserveFile();
    try {
        m_book->save(path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    try {
        excel::ShowWorkbook(path);
    } catch (const excel::NoWorkbookProgram &missing) {
        ui::ShowMessage(missing.message());
    }
    return path;
}

// A file name of the sheet's own that no file in the folder has, taken at
// once as an empty file so that a second export cannot choose it too.
QString ExportSheet::reserveFile() const
{
    const QString folder = exportFolder();
    if (!QDir().mkpath(folder))
        throw rtl::InOutError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)),
                              folder);
    const QDir dir(folder);
    for (int number = 1; number <= kMaxFileNumber; ++number) {
        const QString name = number == 1 ? m_sheet->name() : QStringLiteral("%1 (%2)").arg(m_sheet->name()).arg(number);
        QFile file(dir.filePath(name + QStringLiteral(".xlsx")));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists())
            throw rtl::InOutError(QStringLiteral("Cannot write the workbook %1: %2")
                                      .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()),
                                  file.fileName());
    }
    throw rtl::InOutError(QStringLiteral("The folder %1 holds too many workbooks named %2; move some elsewhere")
                              .arg(QDir::toNativeSeparators(folder), m_sheet->name()),
                          folder);
}

const QString &ExportSheet::sheetName() const
{
    return openSheet().name();
}

const excel::Sheet &ExportSheet::sheet() const
{
    return openSheet();
}

excel::Sheet &ExportSheet::openSheet() const
{
    if (!m_sheet)
        throw KovaldiError(QStringLiteral("No export sheet is open"));
    return *m_sheet;
}

QString ExportSheet::exportFolder()
{
    if (!folderSetting().isEmpty())
        return folderSetting();
    return QDir(data::ProgramFolder.isEmpty() ? QDir::currentPath() : data::ProgramFolder)
        .filePath(QStringLiteral("Exports"));
}

void ExportSheet::setExportFolder(const QString &folder)
{
    folderSetting() = folder;
}

}  // namespace kv::reports
