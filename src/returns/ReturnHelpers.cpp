#include "returns/ReturnHelpers.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QLocale>

namespace kv::returns {

const std::vector<ProcedureDocument> &procedureDocuments()
{
    // Feb2016 and Aug2016 open one document, as do the two 2017 buttons.
    static const std::vector<ProcedureDocument> documents = {
        {"BitBtn26", "IRP5 Procedure August 2013", "IRP5_PROSEDURE_AUG13.pdf"},
        {"BitBtn27", "IRP5 Procedure Feb2014", "IRP5_PROSEDURE_FEB14.pdf"},
        {"BitBtn28", "SARS codes 2014 including SIC7", "SARS_codes_2014.pdf"},
        {"Button10", "IRP5 Procedure August 2014", "IRP5_PROSEDURE_AUG14.pdf"},
        {"BitBtn29", "IRP5 Procedure Feb2015", "IRP5_PROSEDURE_FEB15.pdf"},
        {"BitBtn31", "IRP5 Procedure Aug2015", "IRP5_PROSEDURE_AUG15.pdf"},
        {"BitBtn33", "IRP5 Procedure Feb2016", "IRP5_PROSEDURE_AUG16.pdf"},
        {"BitBtn34", "IRP5 Procedure Aug2016", "IRP5_PROSEDURE_AUG16.pdf"},
        {"BitBtn35", "IRP5 Procedure Feb2017", "IRP5_PROSEDURE_AUG17.pdf"},
        {"BitBtn36", "IRP5 Procedure Aug2017", "IRP5_PROSEDURE_AUG17.pdf"},
        {"BitBtn37", "IRP5 Procedure Feb2018", "IRP5_PROSEDURE_FEB18.pdf"},
        {"BitBtn38", "IRP5 Procedure Aug2018", "IRP5_PROSEDURE_AUG18.pdf"},
        {"BitBtn43", "IRP5 Procedure Feb2022", "IRP5_PROSEDURE_FEB22.pdf"},
        {"BitBtn41", "IRP5 Procedure Aug2022", "IRP5_PROSEDURE_AUG22.pdf"},
        {"BitBtn44", "IRP5 Procedure Feb2023", "IRP5_PROSEDURE_FEB23.pdf"},
        {"BitBtn40", "IRP5 Procedure Aug2023", "IRP5_PROSEDURE_AUG23.pdf"},
        {"BitBtn19", "IRP5 Procedure Feb2024", "IRP5_PROSEDURE_FEB24.pdf"},
        {"BitBtn21", "IRP5 Procedure Feb2025", "IRP5_PROSEDURE_FEB25.pdf"},
        {"BitBtn32", "IRP5 Procedure Aug2025", "IRP5_PROSEDURE_AUG25.pdf"},
    };
    return documents;
}

namespace {

QString monthName(int month)
{
    return QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat);
}

QString shortMonthName(int month)
{
    return QLocale(QLocale::English).standaloneMonthName(month, QLocale::ShortFormat);
}

}  // namespace

QString etiMonthFileName(int month)
{
    return QStringLiteral("ETI") + shortMonthName(month) + QStringLiteral(".csv");
}

QStringList etiMonthLines(data::TFormdata &module, int month)
{
    store::Table &sheets = *module.Table16;
    store::Table &eti = *module.Table_ETI;
    store::OpenedTables open({&sheets, &eti});
    QStringList lines{QStringLiteral("ETI ") + monthName(month), QStringLiteral("Number,Name,ETI")};
    // The pay sheets in number order, each with its ETI rows of the month
    // in the order the pay sheet's ETI cursor shows them.
    store::StatementLease rows = sheets.database().prepare(
        QStringLiteral("SELECT b.Nommer, b.Naam, e.ETI FROM %1 b JOIN %2 e ON e.No = b.Nommer WHERE e.Month = ? "
                       "ORDER BY b.Nommer, b.rowid, e.rowid")
            .arg(sheets.qualifiedName(), eti.qualifiedName()));
    rows.bind(1, month);
    double total = 0;
    while (rows.step()) {
        const bool empty = rows.columnIsNull(2);
        const double amount = empty ? 0 : rows.columnDouble(2);
        lines << rtl::CsvLine({rows.columnIsNull(0) ? QString() : rtl::FloatToStr(rows.columnDouble(0)),
                               rows.columnText(1), empty ? QString() : rtl::FloatToStr(amount)});
        total += amount;
    }
    lines << QStringLiteral("Totaal vir ") + shortMonthName(month) + QStringLiteral(": R") + rtl::FloatToStr(total);
    return lines;
}

QString writeEtiMonthList(data::TFormdata &module, int month, const QString &folder)
{
    const QString path = QDir(folder).filePath(etiMonthFileName(month));
    rtl::WriteTextFile(path, etiMonthLines(module, month));
    return path;
}

}  // namespace kv::returns
