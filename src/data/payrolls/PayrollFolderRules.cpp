#include "data/payrolls/PayrollFolderRules.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <exception>

namespace kv::data {

namespace {

QStringList namesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

}  // namespace

bool isPlainFolderName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool isNewPayrollName(const QString &name)
{
    if (!isPlainFolderName(name))
        return false;
    for (const QChar c : name) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default: break;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return false;
    }
    return true;
}

QString findEntryIgnoringCase(const QString &folder, const QString &name)
{
    for (const QString &entry : namesOf(folder)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    }
    return {};
}

QStringList entriesWithoutExtension(const QString &folder)
{
    QStringList out;
    for (const QString &entry : namesOf(folder)) {
        if (!entry.contains(QLatin1Char('.')))
            out << entry;
    }
    return out;
}

QStringList visibleEntries(const QString &folder)
{
    QStringList out;
    for (const QString &entry : namesOf(folder)) {
        if (!entry.startsWith(QLatin1Char('.')))
            out << entry;
    }
    return out;
}

bool isFolderDirectlyInside(const QString &root, const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QString rootPath = canonical(root);
    return !rootPath.isEmpty() && QFileInfo(canonical(folder)).absolutePath() == rootPath;
}

void removeFolderTreeInside(const QString &root, const QString &folder)
{
    const QFileInfo info(folder);
    const QString rootPath = canonical(root);
    const QString path = canonical(folder);
    const QString prefix = rootPath.endsWith(QLatin1Char('/')) ? rootPath : rootPath + QLatin1Char('/');
    const bool inside = !rootPath.isEmpty() && !path.isEmpty() && path.startsWith(prefix) && path != rootPath;
    if (!info.isDir() || info.isSymLink() || !inside) {
        throw rtl::InOutError(QStringLiteral("Refused to remove '%1': it is not a folder inside '%2'")
                                  .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(root)),
                              folder);
    }
    // removeRecursively removes links without following them.
    if (!QDir(path).removeRecursively()) {
        throw rtl::InOutError(
            QStringLiteral("Cannot remove the folder '%1'").arg(QDir::toNativeSeparators(folder)), folder);
    }
}

WorkFolder::WorkFolder(const QString &programFolder, const QString &prefix, const QString &what)
{
    const QDir dir(programFolder);
    for (int attempt = 0; attempt < 16 && m_path.isEmpty(); ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (dir.mkdir(name))
            m_path = dir.filePath(name);
        else if (!dir.exists(name))
            break;
    }
    if (m_path.isEmpty())
        throw rtl::InOutError(QStringLiteral("Cannot create %1 in %2").arg(what, programFolder), programFolder);
}

WorkFolder::~WorkFolder()
{
    if (!m_kept)
        QDir(m_path).removeRecursively();
}

namespace {

// Settles the folder under its lock; false when running work holds it.
bool settleUnlessInUse(const QString &folder, const std::function<void(const QString &)> &settle)
{
    const store::FolderUse use(folder, store::FolderUse::Exclusive);
    if (use.inUse())
        return false;
    if (settle)
        settle(folder);
    return true;
}

}  // namespace

QStringList removeLeftWorkFolders(const QString &programFolder, const QString &prefix,
                                  const std::function<void(const QString &folder)> &settle)
{
    QStringList problems;
    const QDir dir(programFolder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = dir.filePath(name);
        if (!name.startsWith(prefix) || QFileInfo(folder).isSymLink())
            continue;
        try {
            if (settleUnlessInUse(folder, settle))
                removeFolderTreeInside(programFolder, folder);
        } catch (const KovaldiError &e) {
            problems << e.message();
        } catch (const std::exception &e) {
            problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(e.what()));
        }
    }
    return problems;
}

}  // namespace kv::data
