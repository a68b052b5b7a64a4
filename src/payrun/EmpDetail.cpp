#include "payrun/EmpDetail.h"

#include "data/Money.h"
#include "payrun/Opsom.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace kv::payrun {

namespace {

void putCurrency(QByteArray &bytes, int offset, double amount)
{
    qToLittleEndian<qint64>(rtl::ToCurrency(amount).units(), bytes.data() + offset);
}

double takeCurrency(const QByteArray &bytes, int offset)
{
    return rtl::Currency::fromUnits(qFromLittleEndian<qint64>(bytes.constData() + offset)).toDouble();
}

[[noreturn]] void writeFailed(QFile &file, const QString &path)
{
    const QString reason = file.errorString();
    file.resize(0);
    file.close();
    throw rtl::InOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason), path);
}

}  // namespace

QString empDetailPath(const QString &payrollFolder)
{
    return QDir(payrollFolder).filePath(kEmpDetailFileName);
}

EmpDetailRecord empDetailRecord(const PeriodSummaryTotals &totals)
{
    return {data::RoundToCents(totals.sdlPayable), data::RoundToCents(totals.uifPayable), totals.payeTotal};
}

QByteArray empDetailBytes(const EmpDetailRecord &record)
{
    QByteArray bytes(kEmpDetailRecordSize, '\0');
    putCurrency(bytes, 0, record.sdlPayable);
    putCurrency(bytes, 8, record.uifPayable);
    putCurrency(bytes, 16, record.paye);
    return bytes;
}

void writeEmpDetail(const QString &path, const EmpDetailRecord &record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::InOutError(QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()), path);
    // Worked out once the file is emptied: an amount that does not convert
    // leaves no earlier record behind either.
    const QByteArray bytes = empDetailBytes(record);
    if (file.write(bytes) != bytes.size() || !file.flush())
        writeFailed(file, path);
    file.close();
}

std::optional<EmpDetailRecord> readEmpDetail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kEmpDetailRecordSize);
    if (bytes.size() < kEmpDetailRecordSize)
        return std::nullopt;
    return EmpDetailRecord{takeCurrency(bytes, 0), takeCurrency(bytes, 8), takeCurrency(bytes, 16)};
}

}  // namespace kv::payrun
