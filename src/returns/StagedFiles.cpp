#include "returns/StagedFiles.h"

#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::returns {

namespace {

std::function<void()> &beforeCommit()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void setBeforeCommitHook(std::function<void()> hook)
{
    beforeCommit() = std::move(hook);
}

StagedFiles::~StagedFiles()
{
    for (const Staged &file : m_files)
        QFile::remove(file.temporary);
}

void StagedFiles::stage(const QString &path, const std::function<void(const QString &temporary)> &write)
{
    // A folder at the path would refuse the file only after the commit.
    if (QFileInfo(path).isDir())
        throw rtl::InOutError(QStringLiteral("Cannot write file \"%1\": a folder of that name stands there")
                                  .arg(QDir::toNativeSeparators(path)),
                              path);
    const QString temporary = rtl::UnusedNameBeside(path);
    m_files.push_back({path, temporary});
    write(temporary);
}

void StagedFiles::stageLines(const QString &path, const QStringList &lines)
{
    stage(path, [&lines](const QString &temporary) { rtl::WriteTextFile(temporary, lines); });
}

void StagedFiles::commit(store::Transaction &transaction)
{
    if (beforeCommit())
        beforeCommit()();
    transaction.commit();
}

void StagedFiles::place()
{
    QStringList failed;
    QString firstPath;
    for (const Staged &file : m_files) {
        // A file that cannot be moved is removed with its reason.
        const QString reason = rtl::ReplaceFile(file.temporary, file.path);
        if (reason.isEmpty())
            continue;
        failed << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file.path), reason);
        if (firstPath.isEmpty())
            firstPath = file.path;
    }
    m_files.clear();
    if (!failed.isEmpty())
        throw rtl::InOutError(QStringLiteral("The tables were saved, but these files could not be put in place, "
                                             "so they are to be made again: %1")
                                  .arg(failed.join(QStringLiteral(", "))),
                              firstPath);
}

}  // namespace kv::returns
