/*
 * Composes the lines, file name, log line and clerk's messages of the employee name list as text,
 * and leaves reading and writing files to the caller. rowsTheListCannotHold and the field clean-up
 * in nameListLines share one pattern, so the rows shown to the clerk are exactly those whose text
 * the list would change.
 */
#include "fastentry/NameList.h"

#include "platform/rtl/DateText.h"

#include <QRegularExpression>

namespace kv::fastentry {

namespace {

const QRegularExpression &fieldBreakers()
{
    static const QRegularExpression breakers(QStringLiteral("[,\\r\\n]"));
    return breakers;
}

QString field(QString text)
{
    // Each character becomes its own blank, so a CR LF pair leaves two. The text is a copy, so the
    // caller's row keeps its commas and breaks.
    return text.replace(fieldBreakers(), QStringLiteral(" "));
}

// The text as the clerk should see it: commas kept, line breaks as blanks.
QString shown(QString text)
{
    // Here a run of line breaks becomes a single blank, unlike in the file.
    return text.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
}

}  // namespace

QString nameListFileName(const QString &payroll)
{
    return payroll + QStringLiteral("_NameList.csv");
}

QStringList rowsTheListCannotHold(const QList<NameListRow> &rows)
{
    QStringList out;
    for (const NameListRow &row : rows) {
        if (row.name.contains(fieldBreakers()) || row.workgroup.contains(fieldBreakers()))
            out << QStringLiteral("%1 %2 / %3").arg(row.number).arg(shown(row.name), shown(row.workgroup));
    }
    return out;
}

QStringList nameListLines(const QString &payroll, const QList<NameListRow> &rows)
{
    QStringList lines{QStringLiteral("NameList,") + payroll, QStringLiteral("Number,Name,Workgroup")};
    // Name and work group go in through one arg call, so a "%3" inside a name stays as it is
    // instead of being filled with the work group.
    for (const NameListRow &row : rows)
        lines << QStringLiteral("%1,%2,%3").arg(row.number).arg(field(row.name), field(row.workgroup));
    return lines;
}

QString leftOutNote(const QStringList &namesWithoutNumber)
{
    if (namesWithoutNumber.isEmpty())
        return QString();
    QStringList names;
    // A blank name would show as an empty line in the message, so a marker stands in for it.
    for (const QString &name : namesWithoutNumber)
        names << (name.trimmed().isEmpty() ? QStringLiteral("(no name)") : shown(name));
    return QStringLiteral("These pay sheets have no employee number and are not in the name list:\n\n%1")
        .arg(names.join(QLatin1Char('\n')));
}

QString nameListLogLine(const QString &payroll, const QDateTime &when)
{
    return nameListFileName(payroll) + QStringLiteral(", ") + rtl::DateToStr(when.date()) + QStringLiteral(", ")
           + when.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace kv::fastentry
