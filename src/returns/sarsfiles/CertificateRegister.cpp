#include "returns/sarsfiles/CertificateRegister.h"

#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "platform/store/TableWriter.h"

namespace kv::returns {

namespace {

const QString kRegister = QStringLiteral("CertificateNumbers");

void openRegister(store::Table &table, const QString &payrollFolder)
{
    table.SetDatabaseName(payrollFolder);
    table.SetTableName(kRegister);
    if (!table.Exists())
        table.CreateTable();
    table.Open();
}

QString choose(bool english, const QString &englishText, const QString &afrikaansText)
{
    return english ? englishText : afrikaansText;
}

// The number `IRP5NO` gives: its first ten characters, the first two the
// series and the rest, read without its leading zeros, the running number.
std::optional<qint64> seedNumber(const QString &startingNumber)
{
    const QString text = startingNumber.left(10).trimmed();
    if (text.size() < 3)
        return std::nullopt;
    bool seriesRead = false, runningRead = false;
    const qint64 series = text.left(2).toLongLong(&seriesRead);
    const qint64 running = text.mid(2).toLongLong(&runningRead);
    if (!seriesRead || !runningRead || series < 0 || running <= 0 || text.mid(2).contains(QLatin1Char('+')))
        return std::nullopt;
    return series * 1000000 + running;
}

}  // namespace

QString shortCertificateNumber(qint64 number)
{
    return QString::number(number).rightJustified(8, QLatin1Char('0'));
}

qint64 highestIssuedNumber(const QString &payrollFolder)
{
    store::Table table(QStringLiteral("CertificateRegister"));
    openRegister(table, payrollFolder);
    store::StatementLease st =
        table.database().prepare(QStringLiteral("SELECT max(Number) FROM %1").arg(table.qualifiedName()));
    return st.step() && !st.columnIsNull(0) ? st.columnInt(0) : 0;
}

qint64 firstCertificateNumber(const QString &payrollFolder, const QString &startingNumber, std::optional<qint64> start,
                              int count, bool english)
{
    const qint64 highest = highestIssuedNumber(payrollFolder);
    qint64 first = 0;
    if (start) {
        if (*start <= highest)
            throw KovaldiError(
                choose(english,
                       QStringLiteral("Certificate number %1 has been issued already: the highest issued is %2. "
                                      "Start above it.")
                           .arg(shortCertificateNumber(*start), shortCertificateNumber(highest)),
                       QStringLiteral("Sertifikaatnommer %1 is reeds uitgereik: die hoogste uitgereikte nommer is %2. "
                                      "Begin bo dit.")
                           .arg(shortCertificateNumber(*start), shortCertificateNumber(highest))));
        first = *start;
    } else if (highest > 0) {
        first = highest + 1;
    } else {
        const std::optional<qint64> seed = seedNumber(startingNumber);
        if (!seed)
            throw KovaldiError(choose(
                english,
                QStringLiteral("The starting certificate number \"%1\" holds no running number: choose a number "
                               "of 8 digits such as 00000001.")
                    .arg(startingNumber),
                QStringLiteral("Die begin-sertifikaatnommer \"%1\" bevat geen volgnommer nie: kies 'n nommer van "
                               "8 syfers, bv 00000001.")
                    .arg(startingNumber)));
        first = *seed;
    }
    if (first < 1 || first + count - 1 > kLastCertificateNumber)
        throw KovaldiError(
            choose(english,
                   QStringLiteral("%1 certificates from number %2 would run past the last number of 8 digits.")
                       .arg(count)
                       .arg(shortCertificateNumber(first)),
                   QStringLiteral("%1 sertifikate vanaf nommer %2 sal verby die laaste nommer van 8 syfers loop.")
                       .arg(count)
                       .arg(shortCertificateNumber(first))));
    return first;
}

void recordCertificates(const QString &payrollFolder, const CertificateBuild &build,
                        const QList<IssuedCertificate> &certificates)
{
    store::Table table(QStringLiteral("CertificateRegister"));
    openRegister(table, payrollFolder);
    table.Close();
    store::TableWriter writer(table);
    const int number = writer.fieldIndex(QStringLiteral("Number"));
    const int whole = writer.fieldIndex(QStringLiteral("Certificate"));
    const int employee = writer.fieldIndex(QStringLiteral("Employee"));
    const int year = writer.fieldIndex(QStringLiteral("TaxYear"));
    const int period = writer.fieldIndex(QStringLiteral("Period"));
    const int file = writer.fieldIndex(QStringLiteral("FileName"));
    const int issued = writer.fieldIndex(QStringLiteral("Issued"));
    for (const IssuedCertificate &certificate : certificates) {
        writer.set(number, certificate.number);
        writer.set(whole, certificate.certificate);
        writer.set(employee, certificate.employee);
        writer.set(year, build.taxYear);
        writer.set(period, build.period);
        writer.set(file, build.fileName);
        writer.set(issued, build.issued);
        writer.append();
    }
    writer.finish();
}

}  // namespace kv::returns
