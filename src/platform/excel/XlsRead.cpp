// .xls workbooks (the binary format of Excel 97 to 2003) through FreeXL,
// which reads the whole file when it opens it and then answers cell by cell.
// FreeXL gives every cell a sheet declares its room when it opens a file, so
// the sheets' declared sizes are checked first (XlsDeclared.cpp).

#include "platform/excel/Readers.h"

#include <QFile>

#include <freexl.h>

namespace kv::excel::detail {
namespace {

QString freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("out of memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: return QStringLiteral("the file is no .xls workbook");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("the file holds no workbook");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("a text is not in the workbook's character set");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged beyond reading");
    default: return QStringLiteral("the file is damaged (FreeXL error %1)").arg(code);
    }
}

class XlsFile {
public:
    explicit XlsFile(const QString &path) : m_path(path)
    {
        check(freexl_open(QFile::encodeName(path).constData(), &m_handle));
    }
    ~XlsFile()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsFile(const XlsFile &) = delete;
    XlsFile &operator=(const XlsFile &) = delete;

    void check(int code) const
    {
        if (code != FREEXL_OK)
            CannotRead(m_path, freexlReason(code));
    }

    unsigned info(unsigned short what) const
    {
        unsigned value = 0;
        check(freexl_get_info(m_handle, what, &value));
        return value;
    }

    unsigned sheetCount() const { return info(FREEXL_BIFF_SHEET_COUNT); }

    void readSheet(unsigned short index, SheetsBuilder &sheets) const
    {
        const char *name = nullptr;
        check(freexl_get_worksheet_name(m_handle, index, &name));
        sheets.addSheet(QString::fromUtf8(name));
        check(freexl_select_active_worksheet(m_handle, index));
        unsigned rows = 0;
        unsigned short columns = 0;
        check(freexl_worksheet_dimensions(m_handle, &rows, &columns));
        if (rows > unsigned(kMaxRows) || columns > kMaxColumns)
            CannotRead(m_path,
                       QStringLiteral("the sheet \"%1\" is larger than a sheet can be").arg(QString::fromUtf8(name)));
        for (unsigned row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell;
                check(freexl_get_cell_value(m_handle, row, column, &cell));
                sheets.set(int(row) + 1, int(column) + 1, value(cell));
            }
        }
    }

private:
    CellValue value(const FreeXL_CellValue &cell) const
    {
        switch (cell.type) {
        case FREEXL_CELL_INT: return CellValue::number(cell.value.int_value);
        case FREEXL_CELL_DOUBLE: return CellValue::number(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return CellValue::text(QString::fromUtf8(cell.value.text_value));
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
            // FreeXL gives dates and times as text; the sheet held serials.
            const QString text = QString::fromUtf8(cell.value.text_value);
            double serial = 0;
            if (!SerialFromIsoText(text, serial))
                CannotRead(m_path, QStringLiteral("\"%1\" is no date the sheet can hold").arg(text));
            return CellValue::number(serial);
        }
        default: return {};
        }
    }

    QString m_path;
    const void *m_handle = nullptr;
};

}  // namespace

WorkbookValues ReadXls(const QString &path)
{
    SheetsBuilder declared(path);  // the room FreeXL gives the cells as it opens the file
    declared.count(XlsDeclaredCells(path));
    const XlsFile file(path);
    if (file.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        CannotRead(path, QStringLiteral("the workbook is protected by a password"));
    SheetsBuilder sheets(path);
    for (unsigned i = 0; i < file.sheetCount(); ++i)
        file.readSheet((unsigned short)i, sheets);
    return std::move(sheets).finish(0);
}

}  // namespace kv::excel::detail
