#include "platform/rtl/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

QString UnusedNameBeside(const QString &path)
{
    for (;;) {
        const QString candidate = QStringLiteral("%1.%2.tmp")
                                      .arg(path)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
    }
}

bool IsNameBeside(const QString &path)
{
    static const QRegularExpression name(QStringLiteral("\\.[0-9a-f]{8}\\.tmp$"));
    return name.match(path).hasMatch();
}

QString ReplaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    const QString reason = FileErrorText(errno);
    QFile::remove(from);
    return reason;
}

QString FileErrorText(int errorNumber)
{
    if (errorNumber == ENOSPC || errorNumber == EDQUOT)
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace kv::rtl
