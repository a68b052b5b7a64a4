#include "returns/recon/ReconPosting.h"

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

namespace kv::returns {

namespace {

using rtl::Currency;

constexpr Currency kTolerance = Currency::fromUnits(100000);  // R10.00

bool outBy(Currency a, Currency b)
{
    const Currency gap = a - b;
    return gap > kTolerance || -gap > kTolerance;
}

QString amount(Currency value)
{
    return reconAmountText(value).trimmed();
}

}  // namespace

std::optional<QString> reconPostRefusal(const ReconFigures &f)
{
    if (outBy(f.account12, f.code4141))
        return QStringLiteral("UIF does not Reconcile. Reconcile First.");
    if (outBy(f.certificateUif, f.code4141 + f.code4141))
        return QStringLiteral("UIF does not Reconcile. Reconcile First.\nThe UIF on the certificates (R %1) is not "
                              "twice the UIF coded 4141 (R %2): the employer's share must equal the employees'.")
            .arg(amount(f.certificateUif), amount(f.code4141));
    if (outBy(f.code4142, f.certificateSdl))
        return QStringLiteral("SDL does not Reconcile. Reconcile First.");
    if (outBy(f.code4101, f.certificateTax))
        return QStringLiteral("PAYE does not Reconcile. Reconcile First.");
    if (outBy(f.code4118, f.certificateEti))
        return QStringLiteral("ETI does not Reconcile. Reconcile First.");
    return std::nullopt;
}

void postReconciliation(data::TFormdata &m, const ReconFigures &f, const ReconPostChoice &choice)
{
    if (const std::optional<QString> refusal = reconPostRefusal(f))
        throw KovaldiError(*refusal);
    const struct {
        const char *code;
        Currency coded, certificate;
    } rows[] = {{"UIF", f.code4141, f.certificateUif},
                {"SDL", f.code4142, f.certificateSdl},
                {"ETI", f.code4118, f.certificateEti},
                {"PAYE", f.code4101, f.certificateTax}};
    store::Table &details = *m.Recon_Detail;
    store::Database &db = details.database();
    const QString stamp = choice.stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    store::Transaction transaction(db, store::TransactionKind::Immediate);
    for (int index = 0; index < 4; ++index) {
        const qint64 inc = db.nextAutoInc(details.schema(), details.TableName(), QStringLiteral("Inc"));
        db.exec(QStringLiteral("INSERT INTO %1 (Inc, FinYear, \"Return\", Code, CodedAmount, CertAmount, Payroll, "
                               "DateStamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(details.qualifiedName()),
                {inc, QString::number(choice.finYear), choice.returnPeriod, QString::fromLatin1(rows[index].code),
                 rows[index].coded.toDouble(), rows[index].certificate.toDouble(), choice.payroll, stamp});
        db.autoIncUsed(details.schema(), details.TableName(), QStringLiteral("Inc"), inc);
        if (choice.afterRow)
            choice.afterRow(index);
    }
    transaction.commit();
    m.refreshOpenTables();
}

}  // namespace kv::returns
