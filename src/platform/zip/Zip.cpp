#include "platform/zip/Zip.h"

#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace kv::zip {
namespace {

using rtl::InOutError;

struct ZipDiscard {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString libzipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void cannotWrite(const QString &archive, const QString &reason)
{
    throw InOutError(QStringLiteral("Cannot write the archive %1: %2").arg(archive, reason), archive);
}

[[noreturn]] void cannotExtract(const QString &archive, const QString &reason)
{
    throw InOutError(QStringLiteral("Cannot extract the archive %1: %2").arg(archive, reason), archive);
}

// --- Writing

struct WriteContext {
    const ProgressCallback &progress;
    int total = 0;
    std::exception_ptr exception;
    QString failure;  // what went wrong with a file being read, if anything did
};

// Feeds one file to libzip while it writes the archive, and reports the entry
// to the progress callback when libzip starts reading it. Owned by libzip,
// which frees it through ZIP_SOURCE_FREE.
class FileSource {
public:
    FileSource(const QString &filePath, const QString &entryName, int index, WriteContext &context)
        : m_file(filePath), m_entryName(entryName), m_index(index), m_context(context)
    {
        zip_error_init(&m_error);
    }
    ~FileSource() { zip_error_fini(&m_error); }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<FileSource *>(state);
        if (command == ZIP_SOURCE_FREE) {
            delete self;
            return 0;
        }
        try {
            return self->handle(data, length, command);
        } catch (...) {  // never let an exception cross libzip's C frames
            self->m_context.exception = std::current_exception();
            return self->failWith(ZIP_ER_CANCELLED, QStringLiteral("cancelled"));
        }
    }

private:
    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        case ZIP_SOURCE_STAT:
            return stat(data, length);
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(data, length);
        case ZIP_SOURCE_CLOSE:
            m_file.close();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t stat(void *data, zip_uint64_t length)
    {
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
        if (!st)
            return -1;
        const QFileInfo info(m_file.fileName());
        if (!info.isFile())
            return failWith(ZIP_ER_OPEN, QStringLiteral("the file no longer exists"));
        zip_stat_init(st);
        st->size = zip_uint64_t(info.size());
        st->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    zip_int64_t open()
    {
        if (!m_reported) {
            m_reported = true;
            if (m_context.progress)
                m_context.progress(m_entryName, m_index, m_context.total);
        }
        m_file.close();
        if (!m_file.open(QIODevice::ReadOnly))
            return failWith(ZIP_ER_OPEN, m_file.errorString());
        return 0;
    }

    zip_int64_t read(void *data, zip_uint64_t length)
    {
        const qint64 wanted = qint64(std::min<zip_uint64_t>(length, 1u << 30));
        const qint64 got = m_file.read(static_cast<char *>(data), wanted);
        return got < 0 ? failWith(ZIP_ER_READ, m_file.errorString()) : got;
    }

    zip_int64_t failWith(int code, const QString &reason)
    {
        zip_error_set(&m_error, code, 0);
        if (m_context.failure.isEmpty())
            m_context.failure = QStringLiteral("cannot read %1 (%2)").arg(m_file.fileName(), reason);
        return -1;
    }

    QFile m_file;
    QString m_entryName;
    int m_index;
    WriteContext &m_context;
    zip_error_t m_error;
    bool m_reported = false;
};

void addEntry(zip_t *zip, const QString &archive, const QString &filePath, const QString &entryName, int index,
              WriteContext &context)
{
    zip_error_t error;
    zip_error_init(&error);
    auto *state = new FileSource(filePath, entryName, index, context);
    zip_source_t *source = zip_source_function_create(&FileSource::callback, state, &error);
    if (!source) {
        delete state;
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        cannotWrite(archive, reason);
    }
    zip_error_fini(&error);
    if (zip_file_add(zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        cannotWrite(archive, QString::fromUtf8(zip_strerror(zip)));
    }
}

// zip_close writes the archive (libzip itself goes through a temporary file).
void closeArchive(ZipHandle zip, const QString &archive, WriteContext &context)
{
    if (zip_close(zip.get()) == 0) {
        zip.release();
        return;
    }
    const QString reason = context.failure.isEmpty() ? QString::fromUtf8(zip_strerror(zip.get())) : context.failure;
    zip.reset();
    if (context.exception)
        std::rethrow_exception(context.exception);
    cannotWrite(archive, reason);
}

// libzip writes no file for an archive without entries; an empty archive is
// its bare end record.
void writeEmptyArchive(const QString &path, const QString &archive)
{
    static const char endRecord[22] = {'P', 'K', 5, 6};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(endRecord, sizeof endRecord) != 22
        || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(path);
        cannotWrite(archive, reason);
    }
}

void matchFiles(const QString &root, const QString &mask, bool withSubFolders, QStringList &files)
{
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    withSubFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (MatchesMask(it.fileName(), mask))
            files.append(path);
    }
}

// --- Reading

ZipHandle openForReading(const QString &archive)
{
    int code = 0;
    ZipHandle zip(zip_open(nativePath(archive).constData(), ZIP_RDONLY, &code));
    if (!zip)
        throw InOutError(QStringLiteral("Cannot open the archive %1: %2").arg(archive, libzipErrorText(code)), archive);
    return zip;
}

zip_stat_t statEntry(zip_t *zip, zip_uint64_t index, const QString &archive)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, index, 0, &st) != 0)
        throw InOutError(QStringLiteral("Cannot read the archive %1: %2").arg(archive, QString::fromUtf8(zip_strerror(zip))),
                         archive);
    return st;
}

QString entryName(const zip_stat_t &st)
{
    return (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
}

QDateTime entryTime(const zip_stat_t &st)
{
    return (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(qint64(st.mtime)) : QDateTime();
}

// The uncompressed size the archive declares for the entry; a size past
// what a qint64 holds reads as the largest one.
qint64 entrySize(const zip_stat_t &st)
{
    if (!(st.valid & ZIP_STAT_SIZE))
        return 0;
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                         : qint64(st.size);
}

qint64 compressedSize(const zip_stat_t &st)
{
    if (!(st.valid & ZIP_STAT_COMP_SIZE))
        return 0;
    return st.comp_size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                           : qint64(st.comp_size);
}

struct PlannedEntry {
    zip_uint64_t index;
    QString name;
    QString relativePath;
    bool folder;
    QDateTime modified;
    qint64 size;  // as declared
};

// Every entry with its checked path; the first unsafe name refuses them all.
QList<PlannedEntry> planExtraction(zip_t *zip, const QString &archive)
{
    QList<PlannedEntry> plan;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t st = statEntry(zip, zip_uint64_t(i), archive);
        const QString name = entryName(st);
        const QString relative = SafeEntryPath(name);
        if (relative.isEmpty())
            cannotExtract(archive, QStringLiteral("the entry \"%1\" would be written outside the target folder").arg(name));
        plan.append({zip_uint64_t(i), name, relative, name.endsWith(QLatin1Char('/')), entryTime(st), entrySize(st)});
    }
    return plan;
}

// True when path, or the part of it that exists, resolves (through any
// symbolic links) to realBase or a place below it.
bool staysInside(const QString &realBase, const QString &path)
{
    QString probe = path;
    while (!QFileInfo::exists(probe) && probe != QFileInfo(probe).path())
        probe = QFileInfo(probe).path();
    const QString real = QFileInfo(probe).canonicalFilePath();
    return real == realBase || real.startsWith(realBase + QLatin1Char('/'));
}

// Copies the entry's data into out. An entry that inflates past the size it
// declares is stopped there: that size is what was checked against the room
// on the disk before anything was written.
QString copyEntryData(zip_t *zip, const PlannedEntry &entry, QFile &out)
{
    zip_file_t *in = zip_fopen_index(zip, entry.index, 0);
    if (!in)
        return QString::fromUtf8(zip_strerror(zip));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    QString error;
    qint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0)
            error = QString::fromUtf8(zip_file_strerror(in));
        if (got <= 0)
            break;
        if (got > entry.size - written) {
            error = QStringLiteral("the entry holds more than the %1 bytes it declares").arg(entry.size);
            break;
        }
        written += got;
        if (out.write(buffer.constData(), got) != got) {
            error = out.errorString();
            break;
        }
    }
    zip_fclose(in);
    return error;
}

// Writes the entry beside target first, so that a failed entry leaves any
// older file of that name as it was.
void extractFile(zip_t *zip, const PlannedEntry &entry, const QString &target, const QString &archive)
{
    const QString temp = rtl::UnusedNameBeside(target);
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        cannotExtract(archive, QStringLiteral("cannot create %1 (%2)").arg(temp, out.errorString()));
    QString error = copyEntryData(zip, entry, out);
    if (error.isEmpty() && !out.flush())
        error = out.errorString();
    if (error.isEmpty() && entry.modified.isValid())
        out.setFileTime(entry.modified, QFileDevice::FileModificationTime);
    out.close();
    if (error.isEmpty())
        error = rtl::ReplaceFile(temp, target);
    else
        QFile::remove(temp);
    if (!error.isEmpty())
        cannotExtract(archive, QStringLiteral("cannot write %1 (%2)").arg(target, error));
}

void extractEntry(zip_t *zip, const PlannedEntry &entry, const QString &base, const QString &realBase,
                  const QString &archive)
{
    const QString target = base + QLatin1Char('/') + entry.relativePath;
    const QString folder = entry.folder ? target : QFileInfo(target).path();
    if (!QDir().mkpath(folder))
        cannotExtract(archive, QStringLiteral("cannot create the folder %1").arg(folder));
    if (!staysInside(realBase, folder))
        cannotExtract(archive, QStringLiteral("the entry \"%1\" would be written outside the target folder").arg(entry.name));
    if (!entry.folder)
        extractFile(zip, entry, target, archive);
}

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool wildcardMatch(QStringView name, QStringView mask)
{
    qsizetype n = 0, m = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starAt = m++;
            resumeAt = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') || sameLetter(mask[m], name[n]))) {
            ++n;
            ++m;
        } else if (starAt >= 0) {  // let the last '*' take one more character
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

bool startsWithDriveLetter(const QString &name)
{
    return name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].unicode() < 128 && name[0].isLetter();
}

}  // namespace

bool MatchesMask(const QString &fileName, const QString &mask)
{
    if (wildcardMatch(fileName, mask))
        return true;
    return mask.endsWith(QLatin1String(".*")) && wildcardMatch(fileName, QStringView(mask).chopped(2));
}

QString SafeEntryPath(const QString &entryName)
{
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')) || entryName.contains(QLatin1Char('\\'))
        || startsWithDriveLetter(entryName))
        return {};
    QStringList parts;
    for (const QString &part : entryName.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

ZipArchive::ZipArchive(const QString &path) : m_path(path) {}

int ZipArchive::addFiles(const QString &folder, const QString &mask, bool withSubFolders)
{
    const QString root = absoluteClean(folder);
    if (!QFileInfo(root).isDir())
        cannotWrite(m_path, QStringLiteral("the folder %1 does not exist").arg(folder));
    const QDir base(m_baseFolder.isEmpty() ? root : absoluteClean(m_baseFolder));
    const QString self = absoluteClean(m_path);
    QStringList files;
    matchFiles(root, mask, withSubFolders, files);
    files.sort();
    int added = 0;
    for (const QString &file : std::as_const(files)) {
        if (file == self)
            continue;
        addFile(file, base.relativeFilePath(file));
        ++added;
    }
    return added;
}

void ZipArchive::addFile(const QString &filePath, const QString &entryName)
{
    const QString name = SafeEntryPath(QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (name.isEmpty())
        cannotWrite(m_path, QStringLiteral("%1 cannot be stored as \"%2\", which is not inside the base folder")
                                .arg(filePath, entryName));
    if (!QFileInfo(filePath).isFile())
        cannotWrite(m_path, QStringLiteral("the file %1 does not exist").arg(filePath));
    const PendingFile file{absoluteClean(filePath), name};
    const auto same = std::find_if(m_pending.begin(), m_pending.end(),
                                   [&](const PendingFile &p) { return p.entryName == name; });
    if (same != m_pending.end())
        *same = file;
    else
        m_pending.append(file);
}

QStringList ZipArchive::pendingEntries() const
{
    QStringList names;
    for (const PendingFile &file : m_pending)
        names.append(file.entryName);
    return names;
}

void ZipArchive::write()
{
    const QString target = absoluteClean(m_path);
    const QString temp = rtl::UnusedNameBeside(target);
    if (m_pending.isEmpty()) {
        writeEmptyArchive(temp, m_path);
    } else {
        int code = 0;
        ZipHandle zip(zip_open(nativePath(temp).constData(), ZIP_CREATE | ZIP_EXCL, &code));
        if (!zip)
            cannotWrite(m_path, libzipErrorText(code));
        WriteContext context{m_progress, int(m_pending.size()), {}, {}};
        for (int i = 0; i < m_pending.size(); ++i)
            addEntry(zip.get(), m_path, m_pending[i].filePath, m_pending[i].entryName, i + 1, context);
        closeArchive(std::move(zip), m_path, context);
    }
    const QString error = rtl::ReplaceFile(temp, target);
    if (!error.isEmpty())
        cannotWrite(m_path, error);
}

QList<ZipEntry> ZipArchive::entries() const
{
    const ZipHandle zip = openForReading(m_path);
    QList<ZipEntry> result;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t st = statEntry(zip.get(), zip_uint64_t(i), m_path);
        result.append({entryName(st), entrySize(st), entryTime(st), compressedSize(st)});
    }
    return result;
}

qint64 ZipArchive::uncompressedTotal() const
{
    qint64 total = 0;
    for (const ZipEntry &entry : entries())
        total = entry.size > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max()
                                                                        : total + entry.size;
    return total;
}

void ZipArchive::extractAll() const
{
    if (m_baseFolder.isEmpty())
        cannotExtract(m_path, QStringLiteral("no target folder is set"));
    const ZipHandle zip = openForReading(m_path);
    const QList<PlannedEntry> plan = planExtraction(zip.get(), m_path);
    const QString base = absoluteClean(m_baseFolder);
    if (!QDir().mkpath(base))
        cannotExtract(m_path, QStringLiteral("cannot create the folder %1").arg(base));
    const QString realBase = QFileInfo(base).canonicalFilePath();
    for (const PlannedEntry &entry : plan) {
        if (!staysInside(realBase, base + QLatin1Char('/') + entry.relativePath))
            cannotExtract(m_path,
                          QStringLiteral("the entry \"%1\" would be written outside the target folder").arg(entry.name));
    }
    for (int i = 0; i < plan.size(); ++i) {
        if (m_progress)
            m_progress(plan[i].name, i + 1, int(plan.size()));
        extractEntry(zip.get(), plan[i], base, realBase, m_path);
    }
}

}  // namespace kv::zip
