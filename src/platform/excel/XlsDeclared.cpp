// The cells an .xls file's sheets declare, found without FreeXL. FreeXL
// gives every cell of a sheet's declared size (its DIMENSION record) its
// room as soon as it meets the record, whether the file is opened for its
// cells or for its summary, so a small file that declares whole sheets costs
// gigabytes before a cell is read. Here the file is taken apart as far as
// needed to find those records: the compound file's sector chains lead to
// the "Workbook" (or "Book") stream, whose records are walked.

#include "platform/excel/Readers.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace kv::excel::detail {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint16 kBof = 0x0809;
constexpr quint16 kDimension = 0x0200;
constexpr quint16 kBiff8 = 0x0600;

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return quint32(u16(bytes, at)) | quint32(u16(bytes, at + 2)) << 16;
}

// The compound file: sectors, their allocation table and the streams of its
// directory. Every number read from the file is checked before it is used.
class CompoundFile {
public:
    CompoundFile(const QString &path, const QByteArray &bytes) : m_path(path), m_bytes(bytes)
    {
        if (bytes.size() < 512)
            damaged();
        const int shift = u16(bytes, 0x1E);
        if ((shift != 9 && shift != 12) || u16(bytes, 0x20) != 6)
            damaged();
        m_sectorSize = qsizetype(1) << shift;
        m_sectorCount = (bytes.size() + m_sectorSize - 1) / m_sectorSize;  // a bound for every chain
        readFat();
    }

    // The stream of that name in the directory, if there is one.
    std::optional<QByteArray> stream(const QStringList &names) const
    {
        const QByteArray directory = chain(u32(m_bytes, 0x30), -1);
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const int length = std::min<int>(u16(directory, at + 0x40), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                                    std::max(0, length / 2 - 1));
            if (directory[at + 0x42] != 2 || !names.contains(name, Qt::CaseInsensitive))
                continue;
            const qint64 size = u32(directory, at + 0x78);
            if (size >= u32(m_bytes, 0x38))
                return chain(u32(directory, at + 0x74), size);
            return miniStream(directory, u32(directory, at + 0x74), size);
        }
        return std::nullopt;
    }

private:
    void readFat()
    {
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(m_bytes, 0x4C + 4 * i);
        quint32 difat = u32(m_bytes, 0x44);
        for (qsizetype n = std::min<qsizetype>(u32(m_bytes, 0x48), m_sectorCount); n > 0 && difat < m_sectorCount; --n) {
            const qsizetype at = offset(difat);
            for (qsizetype i = 0; i + 1 < m_sectorSize / 4; ++i)
                fatSectors << u32(m_bytes, at + 4 * i);
            difat = u32(m_bytes, at + m_sectorSize - 4);
        }
        const quint32 count = std::min<quint32>(u32(m_bytes, 0x2C), quint32(fatSectors.size()));
        for (quint32 i = 0; i < count; ++i) {
            if (fatSectors[i] >= m_sectorCount)
                damaged();
            const qsizetype at = offset(fatSectors[i]);
            for (qsizetype e = 0; e < m_sectorSize / 4; ++e)
                m_fat << u32(m_bytes, at + 4 * e);
        }
    }

    qsizetype offset(quint32 sector) const
    {
        const qsizetype at = (qsizetype(sector) + 1) * m_sectorSize;
        if (at + m_sectorSize > m_bytes.size())
            damaged();
        return at;
    }

    // The sectors of a chain, cut to `size` bytes (all of them for -1).
    QByteArray chain(quint32 first, qint64 size) const { return follow(first, size, m_fat, m_sectorSize, nullptr); }

    // A stream kept in the mini stream, in sectors of 64 bytes.
    QByteArray miniStream(const QByteArray &directory, quint32 first, qint64 size) const
    {
        const QByteArray root = chain(u32(directory, 0x74), -1);
        const QByteArray table = chain(u32(m_bytes, 0x3C), -1);
        QList<quint32> miniFat;
        for (qsizetype at = 0; at + 4 <= table.size(); at += 4)
            miniFat << u32(table, at);
        return follow(first, size, miniFat, 64, &root);
    }

    // Follows a chain through `table`, a sector of `sectorSize` bytes at a
    // time, in the file or (for the mini stream) in `within`; a chain longer
    // than the file has sectors runs in a circle.
    QByteArray follow(quint32 first, qint64 size, const QList<quint32> &table, qsizetype sectorSize,
                      const QByteArray *within) const
    {
        QByteArray data;
        qsizetype steps = 0;
        for (quint32 sector = first; sector != kEndOfChain && (size < 0 || data.size() < size); sector = table[sector]) {
            const qsizetype sectors = (within ? within->size() : m_bytes.size()) / sectorSize;
            if (sector >= quint32(table.size()) || ++steps > sectors + 1)
                damaged();
            if (within) {
                const qsizetype at = qsizetype(sector) * sectorSize;
                if (at + sectorSize > within->size())
                    damaged();
                data += within->mid(at, sectorSize);
            } else {
                data += m_bytes.mid(offset(sector), sectorSize);
            }
        }
        if (size >= 0 && data.size() < size)
            damaged();
        return size < 0 ? data : data.left(size);
    }

    [[noreturn]] void damaged() const { CannotRead(m_path, QStringLiteral("the file is no .xls workbook or is damaged")); }

    const QString &m_path;
    const QByteArray &m_bytes;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectorCount = 0;
    QList<quint32> m_fat;
};

}  // namespace

qint64 XlsDeclaredCells(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotRead(path, file.errorString());
    const QByteArray bytes = file.read(kMaxWorkbookBytes + 1);  // the size was checked before
    const std::optional<QByteArray> book =
        CompoundFile(path, bytes).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!book)
        CannotRead(path, QStringLiteral("the file holds no workbook"));
    // Every DIMENSION record costs its rows times its columns, read the way
    // of the BIFF version its file announces (a later record may announce
    // another, so a record counts the larger of the two readings).
    qint64 cells = 0;
    bool biff8 = false;
    for (qsizetype at = 0; at + 4 <= book->size();) {
        const quint16 type = u16(*book, at);
        const qsizetype length = u16(*book, at + 2);
        const qsizetype data = at + 4;
        if (data + length > book->size())
            break;
        if (type == kBof && length >= 2)
            biff8 = biff8 || u16(*book, data) == kBiff8;
        if (type == kDimension) {
            if (length < (biff8 ? 14 : 10))
                CannotRead(path, QStringLiteral("a sheet's size is damaged"));
            qint64 declared = qint64(u16(*book, data + 2)) * u16(*book, data + 6);
            if (length >= 14)
                declared = std::max(declared, qint64(u32(*book, data + 4)) * u16(*book, data + 10));
            cells += declared;
        }
        at = data + length;
    }
    return cells;
}

}  // namespace kv::excel::detail
