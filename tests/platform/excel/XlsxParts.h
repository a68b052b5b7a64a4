#pragma once
// What a written .xlsx holds beyond the values the reader gives: each
// cell's style (from the styles part), the merges, column widths and row
// heights of a sheet. Sheets are numbered from 1 in the order written.

#include "platform/excel/Style.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace kv::excel::test {

class XlsxParts {
public:
    explicit XlsxParts(const QString &path);

    QByteArray part(const QString &name) const;
    QStringList partNames() const;

    // The number of cell formats of the styles part, the default included.
    int formatCount() const { return int(m_formats.size()); }
    // The style of the cell as the file gives it; a cell the sheet does not
    // list has the default style.
    CellStyle cellStyle(int sheet, const QString &cell) const;
    QStringList merges(int sheet) const;
    // The cell's formula as the file keeps it (no leading '='); "" for none.
    QString formula(int sheet, const QString &cell) const;
    std::map<int, double> columnWidths(int sheet) const;  // by column number
    std::map<int, double> rowHeights(int sheet) const;    // by row number

private:
    QByteArray sheetPart(int sheet) const;

    QString m_path;
    std::vector<CellStyle> m_formats;  // by format index
};

}  // namespace kv::excel::test
