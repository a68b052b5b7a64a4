// Writing 2 000 000 cells (5 000 rows x 400 columns: numbers and texts, a
// header row, a money format, every tenth row filled, the first column bold)
// through the workbook model, and the same cells straight through
// libxlsxwriter in its constant-memory mode. Each is run three times,
// alternating; the best of each and their ratio are printed.
//
//   excel_write_bench [rows [columns]] [--check]
//
// --check reads both files back and compares them cell by cell.

#include "platform/excel/Workbook.h"
#include "platform/excel/WorkbookValues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kv::excel;

const QString kMoney = QStringLiteral("R# ##0.00;-R# ##0.00");
constexpr int kSilver = 0xC0C0C0;

struct Data {
    int rows;
    int columns;
    QStringList texts;  // the texts the cells take in turn

    bool isText(int row, int column) const { return row == 1 || column % 4 == 1; }
    const QString &text(int row, int column) const { return texts[(row * columns + column) % texts.size()]; }
    static double number(int row, int column) { return row * 0.25 + column; }
};

Data makeData(int rows, int columns)
{
    Data data{rows, columns, {}};
    for (int i = 0; i < 997; ++i)
        data.texts.append(QStringLiteral("Werker %1 van span %2").arg(i).arg(i % 13));
    return data;
}

qint64 writeThroughModel(const Data &data, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Paysheet History"));
    for (int row = 1; row <= data.rows; ++row) {
        for (int column = 1; column <= data.columns; ++column) {
            if (data.isText(row, column))
                sheet.setText(row, column, data.text(row, column));
            else
                sheet.setNumber(row, column, Data::number(row, column));
        }
    }
    sheet.format(CellRange(1, 1, 1, data.columns), Style().bold().fill(kSilver).borders());
    sheet.format(CellRange(2, 1, data.rows, data.columns), Style().numberFormat(kMoney));
    for (int row = 10; row <= data.rows; row += 10)
        sheet.format(CellRange(row, 1, row, data.columns), Style().fill(kSilver));
    sheet.format(CellRange(2, 1, data.rows, 1), Style().bold());
    sheet.setColumnWidth(1, data.columns, 13);
    book.save(path);
    return timer.nsecsElapsed();
}

qint64 writeDirectly(const Data &data, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Paysheet History");
    const QByteArray money = kMoney.toUtf8();
    lxw_format *header = workbook_add_format(book);
    format_set_bold(header);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, kSilver);
    format_set_border(header, LXW_BORDER_THIN);
    lxw_format *formats[2][2];  // [tenth row][first column]
    for (int filled = 0; filled < 2; ++filled) {
        for (int bold = 0; bold < 2; ++bold) {
            lxw_format *f = formats[filled][bold] = workbook_add_format(book);
            format_set_num_format(f, money.constData());
            if (filled) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, kSilver);
            }
            if (bold)
                format_set_bold(f);
        }
    }
    worksheet_set_column(sheet, 0, lxw_col_t(data.columns - 1), 13, nullptr);
    for (int row = 1; row <= data.rows; ++row) {
        for (int column = 1; column <= data.columns; ++column) {
            lxw_format *f = row == 1 ? header : formats[row % 10 == 0][column == 1];
            if (data.isText(row, column))
                worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                       data.text(row, column).toUtf8().constData(), f);
            else
                worksheet_write_number(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), Data::number(row, column), f);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        std::fprintf(stderr, "libxlsxwriter failed\n");
    return timer.nsecsElapsed();
}

bool sameCells(const QString &a, const QString &b, const Data &data)
{
    const WorkbookValues first = ReadWorkbook(a);
    const WorkbookValues second = ReadWorkbook(b);
    for (int row = 1; row <= data.rows; ++row) {
        for (int column = 1; column <= data.columns; ++column) {
            if (!(first.cell(0, row, column) == second.cell(0, row, column))) {
                std::printf("differ at %s\n", qPrintable(CellRange::cell(row, column).toString()));
                return false;
            }
        }
    }
    return first.usedRange(0) == second.usedRange(0);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    const int rows = args.size() > 0 ? args[0].toInt() : 5000;
    const int columns = args.size() > 1 ? args[1].toInt() : 400;
    const Data data = makeData(rows, columns);

    QTemporaryDir dir;
    const QString modelFile = dir.filePath(QStringLiteral("model.xlsx"));
    const QString directFile = dir.filePath(QStringLiteral("direct.xlsx"));
    std::vector<qint64> model, direct;
    for (int run = 0; run < 3; ++run) {
        model.push_back(writeThroughModel(data, modelFile));
        direct.push_back(writeDirectly(data, directFile));
    }
    const double bestModel = *std::min_element(model.begin(), model.end()) / 1e9;
    const double bestDirect = *std::min_element(direct.begin(), direct.end()) / 1e9;
    std::printf("%d cells (%d rows x %d columns), best of 3\n", rows * columns, rows, columns);
    std::printf("  through the workbook model:     %7.3f s  (%lld bytes)\n", bestModel,
                static_cast<long long>(QFile(modelFile).size()));
    std::printf("  libxlsxwriter directly:         %7.3f s  (%lld bytes)\n", bestDirect,
                static_cast<long long>(QFile(directFile).size()));
    std::printf("  ratio model / direct:           %7.2f\n", bestModel / bestDirect);
    if (check)
        std::printf("  cells read back: %s\n", sameCells(modelFile, directFile, data) ? "the same" : "DIFFERENT");
    return 0;
}
