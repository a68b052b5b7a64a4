/*
 * Turns rows of a cell table into report items: each cell becomes a text, field or expression item
 * of its band and then takes its look and number format. Employee cells are worked out later, when
 * the report evaluates them: they take `Nommer` from the pay sheet, move the shared employee
 * cursor to that number and read the field there.
 */
#include "payslips/ReportCells.h"

#include "platform/rtl/NumberText.h"
#include "platform/store/DataSet.h"

namespace kv::payslips::cells {

using report::Context;
using report::Item;
using report::RectMm;
using store::DataSet;

namespace {

const QString kNommer = QStringLiteral("Nommer");

// The cursor's state is tested before the field is read, so a missing, closed, empty or exhausted
// dataset counts as no match.
bool onEmployee(DataSet *employees, int number)
{
    return employees && employees->Active() && !employees->IsEmpty() && !employees->Eof()
           && employees->FieldByName(kNommer).AsInteger() == number;
}

}  // namespace

bool moveToEmployee(DataSet *employees, int number)
{
    if (!employees || !employees->Active() || employees->IsEmpty())
        return false;
    // Several cells of one pay sheet ask for the same number in turn; staying put spares a search
    // for each of them.
    if (onEmployee(employees, number))
        return true;
    return employees->Locate(kNommer, number) && onEmployee(employees, number);
}

QVariant employeeValue(DataSet *employees, int number, const QString &field)
{
    if (!moveToEmployee(employees, number))
        return QVariant();
    const store::Field &f = employees->FieldByName(field);
    // A null field gives an invalid QVariant, the same result as a missing employee.
    return f.IsNull() ? QVariant() : QVariant(f.DisplayText());
}

Item &styled(Item &item, const Look &look)
{
    report::Font font;
    font.size = look.size;
    font.bold = look.bold;
    return item.setFont(font).setAlignment(look.align, look.vAlign).setFrame(look.frame);
}

Item &formatted(Item &item, Format format)
{
    switch (format) {
    case Format::Plain: break;
    case Format::General:
        item.setFormatter([](const QVariant &value) {
            return value.isNull() ? QString() : rtl::FloatToStr(value.toDouble());
        });
        break;
    case Format::Money: item.setFormat(kMoneyPicture); break;
    case Format::MoneyPoint: item.setFormat(kMoneyPicture, QLatin1Char('.')); break;
    }
    return item;
}

Item &addCell(report::Band &band, const Cell &cell, const Sources &sources)
{
    const RectMm rect{cell.left, cell.top, cell.width, cell.height};
    const QString &content = cell.content;
    Item *item = nullptr;
    switch (cell.from) {
    case From::Text: item = &band.addText(rect, content); break;
    case From::Field: item = &band.addField(rect, content); break;
    case From::Company: item = &band.addField(rect, content, sources.company); break;
    case From::Sheet: item = &band.addField(rect, content, sources.sheets); break;
    case From::Heading: item = &band.addField(rect, content, sources.headings); break;
    case From::Employee: {
        // The lambda captures copies of the two pointers and the text, since the Cell and Sources
        // may be gone when it runs; the datasets themselves must still exist then.
        DataSet *sheets = sources.sheets;
        DataSet *employees = sources.employees;
        item = &band.addExpression(rect, [sheets, employees, content](Context &ctx) {
            const int number = sheets ? sheets->FieldByName(kNommer).AsInteger() : ctx.value(kNommer).toInt();
            return employeeValue(employees, number, content);
        }).setName(content);
        break;
    }
    case From::Sum:
        item = &band.addExpression(rect, report::sumOf(content)).setName(QStringLiteral("Sum") + content);
        break;
    case From::Count: item = &band.addExpression(rect, report::countOf()).setName(QStringLiteral("Count")); break;
    }
    return formatted(styled(*item, cell.look), cell.format);
}

void addCells(report::Band &band, std::span<const Cell> cells, const Sources &sources)
{
    for (const Cell &cell : cells)
        addCell(band, cell, sources);
}

}  // namespace kv::payslips::cells
