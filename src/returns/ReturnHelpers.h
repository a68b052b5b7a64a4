#pragma once
// Two helpers of the tax-certificate pages: the procedure documents the
// "IRP5 Procedure" page opens, and the monthly ETI list "ETIJan.csv" to
// "ETIDec.csv" of every pay sheet's ETI in one calendar month.

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::data {
class TFormdata;
}

namespace kv::returns {

// One button of the "IRP5 Procedure" page and the document it opens from
// the program folder.
struct ProcedureDocument {
    const char *button;
    const char *caption;
    const char *document;
};
// The buttons, top to bottom.
const std::vector<ProcedureDocument> &procedureDocuments();

// The month's list: the title ("ETI January"), the heading, one line per
// ETI row of that month of every pay sheet in number order (number, name
// and amount, a field holding a comma or quote quoted) and the total line
// ("Totaal vir Jan: R1500"). `month` is 1 to 12.
QStringList etiMonthLines(data::TFormdata &module, int month);
// "ETIJan.csv" to "ETIDec.csv".
QString etiMonthFileName(int month);
// Writes the month's list into the folder whole; returns its path. Throws
// InOutError when it cannot be written.
QString writeEtiMonthList(data::TFormdata &module, int month, const QString &folder);

}  // namespace kv::returns
