#include "data/open/RestoreSwap.h"

#include "data/open/PayrollArchive.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Database.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace kv::data {

namespace {

using rtl::InOutError;

const QString kMarkerName = QStringLiteral("restore.json");

QString markerOf(const QString &work)
{
    return QDir(work).filePath(kMarkerName);
}

// rename(2): moves a folder in one step within a file system. Returns "" or
// the system's reason.
QString renamePath(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString messageOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KovaldiError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// What the marker says, its paths made whole again: the target's name is
// relative to the program folder, the other two to the working folder.
struct Marker {
    QString target;
    QString restored;
    QString snapshotFolder;  // "" when the shared rows are kept
};

void writeMarker(const QString &work, const FolderSwap &swap)
{
    const QDir dir(work);
    const QJsonObject marker{
        {QStringLiteral("target"), QFileInfo(swap.target).fileName()},
        {QStringLiteral("restored"), dir.relativeFilePath(swap.restored)},
        {QStringLiteral("snapshot"), swap.snapshotFolder.isEmpty() ? QString() : dir.relativeFilePath(swap.snapshotFolder)},
    };
    QSaveFile file(markerOf(work));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(marker).toJson()) < 0 || !file.commit())
        throw InOutError(QStringLiteral("Cannot write the restore's marker %1: %2").arg(file.fileName(), file.errorString()),
                         file.fileName());
}

Marker readMarker(const QString &programFolder, const QString &work)
{
    const QString path = markerOf(work);
    QFile file(path);
    const QJsonObject json =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    const QString target = json.value(QStringLiteral("target")).toString();
    const QString restored = zip::SafeEntryPath(json.value(QStringLiteral("restored")).toString());
    const QString snapshotText = json.value(QStringLiteral("snapshot")).toString();
    const QString snapshot = zip::SafeEntryPath(snapshotText);
    if (!isPlainFolderName(target) || restored.isEmpty() || (!snapshotText.isEmpty() && snapshot.isEmpty()))
        throw InOutError(QStringLiteral("The marker %1 of an interrupted restore cannot be read; the folder %2 is kept")
                             .arg(path, work),
                         path);
    const QDir dir(work);
    return {QDir(programFolder).filePath(target), dir.filePath(restored),
            snapshot.isEmpty() ? QString() : dir.filePath(snapshot)};
}

void replaceRowsFrom(const QString &target, const QString &snapshotFolder)
{
    if (!QFileInfo(QDir(snapshotFolder).filePath(QLatin1String(store::databaseFileName()))).isFile())
        throw InOutError(QStringLiteral("The copy of the shared tables in %1 is missing").arg(snapshotFolder),
                         snapshotFolder);
    replaceSharedRows(QFileInfo(target).path(), snapshotFolder, QFileInfo(target).fileName());
}

// Puts the moves of a failed swap back in their order. When one cannot be
// put back, the working folder is kept with its marker, and the error says
// so beside the failure that started it.
void putBack(QTemporaryDir &work, const QList<std::pair<QString, QString>> &moves, const QString &target,
             const std::exception_ptr &failure)
{
    for (const auto &[from, to] : moves) {
        const QString reason = renamePath(from, to);
        if (reason.isEmpty())
            continue;
        work.setAutoRemove(false);
        throw InOutError(QStringLiteral("%1. The payroll folder %2 cannot be put back as it was (%3): the folder %4 "
                                        "keeps it, and it is set right the next time the payrolls are listed")
                             .arg(messageOf(failure), target, reason, work.path()),
                         target);
    }
}

void move(const QString &from, const QString &to, const QString &what)
{
    const QString reason = renamePath(from, to);
    if (!reason.isEmpty())
        throw InOutError(what.arg(from, to, reason), to);
}

// Finishes or undoes the swap that the marker describes, by where its
// folders are: the restored copy still in the working folder means it never
// moved in, so the old payroll goes back (and its rows were never touched);
// the restored copy in the payroll's place means the swap went through, so
// the archive's rows are put in (again: the replacement gives the same rows
// however often it runs).
void settle(const QString &programFolder, const QString &work)
{
    const Marker marker = readMarker(programFolder, work);
    const QString aside = QDir(work).filePath(kRestoreAsideName);
    const bool target = QFileInfo::exists(marker.target);
    const bool old = QFileInfo::exists(aside);
    const bool restored = QFileInfo::exists(marker.restored);
    const QString moveBack = QStringLiteral("Cannot move the old payroll folder %1 back to %2: %3");
    if (restored && target && old)
        throw InOutError(QStringLiteral("The interrupted restore in %1 cannot be set right: %2 exists and so does "
                                        "the old folder %3")
                             .arg(work, marker.target, aside),
                         work);
    if (restored) {
        if (old)
            move(aside, marker.target, moveBack);
    } else if (target) {
        if (!marker.snapshotFolder.isEmpty())
            replaceRowsFrom(marker.target, marker.snapshotFolder);
    } else if (old) {
        move(aside, marker.target, moveBack);
    }
    if (!QFile::remove(markerOf(work)))
        throw InOutError(QStringLiteral("Cannot remove the marker %1 of an interrupted restore").arg(markerOf(work)),
                         work);
}

}  // namespace

void swapRestoredFolder(QTemporaryDir &work, const FolderSwap &swap, const RestoreStepHook &step)
{
    const auto reach = [&](RestoreStep s) {
        if (step)
            step(s);
    };
    const QString aside = work.filePath(kRestoreAsideName);
    const bool hadOld = QFileInfo::exists(swap.target);
    writeMarker(work.path(), swap);
    reach(RestoreStep::MoveAside);
    if (hadOld)
        move(swap.target, aside, QStringLiteral("Cannot move the payroll folder %1 aside to %2: %3"));
    QList<std::pair<QString, QString>> undo;
    if (hadOld)
        undo.append({aside, swap.target});
    try {
        reach(RestoreStep::MoveIn);
        move(swap.restored, swap.target, QStringLiteral("Cannot move the restored payroll %1 into %2: %3"));
    } catch (...) {
        putBack(work, undo, swap.target, std::current_exception());
        throw;
    }
    undo.prepend({swap.target, swap.restored});
    try {
        reach(RestoreStep::ReplaceRows);
        if (!swap.snapshotFolder.isEmpty())
            replaceRowsFrom(swap.target, swap.snapshotFolder);
    } catch (...) {
        putBack(work, undo, swap.target, std::current_exception());
        throw;
    }
    reach(RestoreStep::Finish);
    // Without its marker the working folder is only left over: should its
    // removal fail, the next list removes it.
    QFile::remove(markerOf(work.path()));
}

QStringList recoverInterruptedRestores(const QString &programFolder)
{
    return removeLeftWorkFolders(programFolder, kRestoreWorkPrefix, [&](const QString &work) {
        if (QFileInfo::exists(markerOf(work)))
            settle(programFolder, work);
    });
}

}  // namespace kv::data
