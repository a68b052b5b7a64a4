#include "platform/store/StagedFiles.h"

#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::store {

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

void StagedFiles::commit(Transaction &transaction)
{
    if (beforeCommit())
        beforeCommit()();
    transaction.commit();
}

std::vector<StagedFiles::Unplaced> StagedFiles::placeEach()
{
    std::vector<Unplaced> failed;
    for (const Staged &file : m_files) {
        // A file that cannot be moved is removed with its reason.
        const QString reason = rtl::ReplaceFile(file.temporary, file.path);
        if (!reason.isEmpty())
            failed.push_back({file.path, reason});
    }
    m_files.clear();
    return failed;
}

void StagedFiles::place()
{
    const std::vector<Unplaced> failed = placeEach();
    if (failed.empty())
        return;
    QStringList named;
    for (const Unplaced &file : failed)
        named << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file.path), file.reason);
    throw rtl::InOutError(QStringLiteral("The tables were saved, but these files could not be put in place, "
                                         "so they are to be made again: %1")
                              .arg(named.join(QStringLiteral(", "))),
                          failed.front().path);
}

}  // namespace kv::store
