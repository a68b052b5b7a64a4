#include "platform/rtl/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace kv::rtl {

QString JoinPath(const QString &a, const QString &b)
{
    QString tail = b;
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (a.isEmpty() || tail.startsWith(QLatin1Char('/')))
        return tail;
    QString head = a;
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    if (head == QLatin1String("/"))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

QString FindFileCaseInsensitive(const QString &folder, const QString &name)
{
    const QString path = JoinPath(folder, name);
    const QFileInfo wanted(path);
    if (wanted.isFile())
        return path;
    const QString fileName = wanted.fileName();
    if (fileName.isEmpty())
        return {};
    const QString parent = path.left(path.size() - fileName.size());
    const QDir dir(parent.isEmpty() ? QStringLiteral(".") : parent);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return parent + entry;
    }
    return {};
}

}  // namespace kv::rtl
