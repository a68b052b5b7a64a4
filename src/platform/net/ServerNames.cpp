#include "platform/net/ServerNames.h"

#include "platform/rtl/Errors.h"

#include <QDir>

namespace kv::net {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

// The name as a message can show it: control characters as '?'.
QString shown(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (isControl(c))
            c = QLatin1Char('?');
    return out;
}

}  // namespace

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || isControl(c))
            return false;
    return true;
}

QString requireBareFileName(const QString &name)
{
    if (!isBareFileName(name))
        throw KovaldiError(QStringLiteral("\"%1\" is not a plain file name (it is empty or names a folder or a "
                                          "path), so it is refused.")
                               .arg(shown(name)));
    return name;
}

QString localPathFor(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(requireBareFileName(name));
}

}  // namespace kv::net
