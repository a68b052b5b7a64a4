#include "attendance/ClockHistory.h"

#include "platform/rtl/TextFile.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QDir>

namespace kv::attendance {

QString historyField(const QString &text)
{
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.at(0)))
        field.prepend(QLatin1Char('\''));
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QStringList clockHistoryLines(store::Table &punches)
{
    static const QStringList columns{"Datum", "Tyd", "Magneetnr", "Naam", "Status"};
    const auto line = [](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << historyField(f);
        return quoted.join(QLatin1Char(','));
    };
    QStringList lines{QStringLiteral("Clock Data History"), line(columns)};
    store::ControlsOff quiet(punches);
    for (punches.First(); !punches.Eof(); punches.Next()) {
        QStringList fields;
        for (const QString &c : columns)
            fields << punches.FieldByName(c).AsString();
        lines << line(fields);
    }
    punches.First();
    return lines;
}

QString writeClockHistory(store::Table &punches, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Klok_geskiedenis.csv"));
    rtl::WriteTextFile(path, clockHistoryLines(punches));
    return path;
}

}  // namespace kv::attendance
