#pragma once
// Zip archives over libzip: a folder backed up into one file and restored
// from it. Entry names are paths relative to a base folder with '/' between
// the parts. Extraction refuses any entry that would land outside its target
// folder, and writing never replaces an older archive by a half-written one.
// Every failure raises kv::rtl::InOutError naming the archive.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::zip {

struct ZipEntry {
    QString name;        // as stored, '/' separated; a folder entry ends in '/'
    qint64 size = 0;     // uncompressed size in bytes, as the archive declares it
    QDateTime modified;  // local time, to the archive's two-second resolution
    qint64 compressedSize = 0;  // the bytes the entry's data takes in the archive, as declared
};

// Called once per entry as it is written into or extracted from the archive;
// index counts from 1 to total.
using ProgressCallback = std::function<void(const QString &entryName, int index, int total)>;

class ZipArchive {
public:
    explicit ZipArchive(const QString &path);

    const QString &path() const { return m_path; }

    // Entries are named relative to this folder, and extracted under it.
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }
    const QString &baseFolder() const { return m_baseFolder; }

    // An exception thrown by the callback ends the operation and passes on;
    // a write ended so leaves the old archive in place.
    void setProgress(ProgressCallback progress) { m_progress = std::move(progress); }

    // --- Building a new archive: collect the files, then write().

    // Adds the files of folder whose names match mask ("*.*", "*", "*.db",
    // "LOON??.DAT"; letter case ignored), and those of its sub-folders when
    // withSubFolders is set. Entries are named relative to the base folder, or
    // to folder when no base folder is set; a file outside the base folder is
    // an error. Hidden files are included; the archive itself is skipped.
    // Returns the number of files added.
    int addFiles(const QString &folder, const QString &mask, bool withSubFolders = false);
    // Adds one file under entryName ('\' counts as '/'). A later file under
    // the same name replaces the earlier one.
    void addFile(const QString &filePath, const QString &entryName);
    // The names collected so far, in the order they will be written.
    QStringList pendingEntries() const;
    // Writes the collected files into a new archive at path(): first under a
    // temporary name in the same folder, which replaces any file at path()
    // only once the archive is complete. With no files the archive is empty.
    void write();

    // --- Reading the archive at path().

    QList<ZipEntry> entries() const;
    // The sum of the entries' declared sizes: the room an extraction takes
    // (the largest qint64 when the sum is larger).
    qint64 uncompressedTotal() const;
    // Extracts every entry under the base folder (which must be set), creating
    // sub-folders and replacing existing files; files keep their modification
    // times. All names are checked before anything is written: an absolute
    // name, a drive letter, a backslash or a path that leaves the folder
    // refuses the whole archive. An entry whose data runs past its declared
    // size stops the extraction there, so that the declared sizes bound what
    // it writes.
    void extractAll() const;

private:
    struct PendingFile {
        QString filePath;
        QString entryName;
    };

    QString m_path;
    QString m_baseFolder;
    ProgressCallback m_progress;
    QList<PendingFile> m_pending;
};

// True when fileName matches the wildcard mask ('*' any run, '?' one
// character) ignoring letter case. As on Windows, a mask ending in ".*" also
// matches names without an extension, so "*.*" matches every name.
bool MatchesMask(const QString &fileName, const QString &mask);

// The entry name as a relative path inside the target folder ("a/./b/../c"
// gives "a/c"), or "" when the name is not safe to extract: empty, absolute,
// with a drive letter or a backslash, or leaving the folder through "..".
QString SafeEntryPath(const QString &entryName);

}  // namespace kv::zip
