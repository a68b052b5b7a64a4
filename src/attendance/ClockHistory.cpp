#include "attendance/ClockHistory.h"

#include "platform/rtl/CsvText.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Filter.h"
#include "platform/store/Table.h"

#include <QDir>

namespace kv::attendance {

QString clockNumberFilter(const QString &from, const QString &to)
{
    return QStringLiteral("(Magneetnr >= %1) and (Magneetnr <= %2)")
        .arg(store::QuotedFilterText(from), store::QuotedFilterText(to));
}

QString clockNumberAndDateFilter(const QString &from, const QString &to, const QString &date)
{
    return clockNumberFilter(from, to) + QStringLiteral(" and (Datum = %1)").arg(store::QuotedFilterText(date));
}

QStringList clockHistoryLines(store::Table &punches)
{
    QStringList lines{QStringLiteral("Clock Data History"), QStringLiteral("Date,Time,ClockNr,Name,Status")};
    store::ControlsOff quiet(punches);
    for (punches.First(); !punches.Eof(); punches.Next()) {
        const store::Field &time = punches.FieldByName(QStringLiteral("Tyd"));
        const QStringList fields{rtl::DateToStr(punches.FieldByName(QStringLiteral("Datum")).AsDate()),
                                 time.IsNull() ? QString() : time.AsTime().toString(QStringLiteral("HH:mm:ss")),
                                 punches.FieldByName(QStringLiteral("Magneetnr")).AsString(),
                                 punches.FieldByName(QStringLiteral("Naam")).AsString(),
                                 punches.FieldByName(QStringLiteral("Status")).AsString()};
        QStringList quoted;
        for (const QString &f : fields)
            quoted << rtl::SpreadsheetCsvField(f);
        lines << quoted.join(QLatin1Char(','));
    }
    punches.First();
    return lines;
}

QString writeClockHistory(store::Table &punches, const QString &payrollFolder)
{
    const QString path = QDir(payrollFolder).filePath(kClockHistoryFile);
    rtl::WriteTextFile(path, clockHistoryLines(punches));
    return path;
}

}  // namespace kv::attendance
