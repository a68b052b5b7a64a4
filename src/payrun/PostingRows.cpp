#include "payrun/PostingRows.h"

#include "data/AccountSlots.h"
#include "platform/store/DataSet.h"

namespace kv::payrun {

namespace {

constexpr int kFirstDeductionAccount = 11;
constexpr double kPensionAge = 65;

HistoryRow earningRow(int account, const EarningSlot &slot)
{
    return {account, slot.quantity, slot.tariff, slot.description, slot.code, 0, slot.amount, slot.indicator, {}};
}

// A deduction is never a negative debit: a negative amount moves to the
// credit side with its sign turned, and the tariff keeps the amount as it is.
HistoryRow deductionRow(int account, const DeductionSlot &slot)
{
    const bool positive = slot.amount > 0;
    return {account, 1, slot.amount, slot.description, slot.code,
            positive ? slot.amount : 0, positive ? 0 : -slot.amount, {}, slot.clearing};
}

// The ledger line stands on the side opposite the history row.
LedgerLine ledgerLine(int account, double amount)
{
    const bool positive = amount > 0;
    return {account, positive ? 0 : -amount, positive ? amount : 0};
}

HistoryRow employerRow(int account, double tariff, const char *description, const QString &code, double debit)
{
    return {account, 1, tariff, QString::fromLatin1(description), code, debit, 0, {}, {}};
}

void addEmployerRows(const PostedSheet &sheet, std::vector<HistoryRow> &rows)
{
    const bool pensioner = sheet.age >= kPensionAge;
    if (sheet.sdlAmount > 0)
        rows.push_back(employerRow(21, sheet.sdlAmount, "Employer SDL contribution", QStringLiteral("4142"),
                                   sheet.sdlAmount));
    const double medical = employerMedicalAmount(sheet);
    if (medical > 0)
        rows.push_back(employerRow(22, medical, "Employer med contribution",
                                   pensioner ? QStringLiteral("4493") : QStringLiteral("4474"), medical));
    if (sheet.medCapped > 0)
        rows.push_back(employerRow(23, 0, "Medical Tax Credit", QStringLiteral("4116"), sheet.medCapped));
    if (sheet.eti > 0 && pensioner)
        rows.push_back(employerRow(25, 0, "Additional Med Tax Credit", QStringLiteral("4120"), sheet.eti));
}

}  // namespace

double employerMedicalAmount(const PostedSheet &sheet)
{
    for (int k = kSlots - 1; k >= 0; --k)
        if (sheet.earnings[k].code == kEmployerMedicalCode)
            return sheet.earnings[k].amount;
    return 0;
}

PostedRows postedRows(const PostedSheet &sheet)
{
    PostedRows out;
    for (int k = 0; k < kSlots; ++k)
        if (sheet.earnings[k].amount != 0)
            out.history.push_back(earningRow(k + 1, sheet.earnings[k]));
    for (int k = 0; k < kSlots; ++k) {
        const DeductionSlot &slot = sheet.deductions[k];
        if (slot.amount == 0)
            continue;
        out.history.push_back(deductionRow(kFirstDeductionAccount + k, slot));
        out.ledger.push_back(ledgerLine(kFirstDeductionAccount + k, slot.amount));
    }
    addEmployerRows(sheet, out.history);
    return out;
}

// ---- reading a pay sheet

namespace {

// The fields of earning slot k: quantity, tariff, line amount, description,
// code, indicator; and of deduction slot k: amount, description, code,
// clearing number.
std::array<QString, 6> earningFieldNames(int k)
{
    return {QStringLiteral("Hoev%1").arg(k), QStringLiteral("Tarief%1").arg(k),
            QStringLiteral("Bedr%1").arg(k), data::slotDescriptionField(k),
            data::slotCodeField(k),          data::slotIndicatorField(k)};
}

std::array<QString, 4> deductionFieldNames(int k)
{
    const int account = kFirstDeductionAccount - 1 + k;
    return {QStringLiteral("Bedrag%1").arg(k), data::slotDescriptionField(account), data::slotCodeField(account),
            QStringLiteral("Klaring%1").arg(k)};
}

const std::array<QString, 3> kEmployerFieldNames{QStringLiteral("SDLAmount"), QStringLiteral("Medcapped"),
                                                 QStringLiteral("ETI")};

}  // namespace

PostedSheetReader::PostedSheetReader(store::DataSet &paySheet)
    : m_sdl(&paySheet.FieldByName(kEmployerFieldNames[0])), m_medCapped(&paySheet.FieldByName(kEmployerFieldNames[1])),
      m_eti(&paySheet.FieldByName(kEmployerFieldNames[2]))
{
    auto field = [&paySheet](const QString &name) { return &paySheet.FieldByName(name); };
    for (int k = 1; k <= kSlots; ++k) {
        const std::array<QString, 6> e = earningFieldNames(k);
        m_earnings.push_back({field(e[0]), field(e[1]), field(e[2]), field(e[3]), field(e[4]), field(e[5])});
        const std::array<QString, 4> d = deductionFieldNames(k);
        m_deductions.push_back({field(d[0]), field(d[1]), field(d[2]), field(d[3])});
    }
}

QStringList PostedSheetReader::fieldNames()
{
    QStringList names;
    for (int k = 1; k <= kSlots; ++k) {
        for (const QString &name : earningFieldNames(k))
            names << name;
        for (const QString &name : deductionFieldNames(k))
            names << name;
    }
    for (const QString &name : kEmployerFieldNames)
        names << name;
    return names;
}

PostedSheet PostedSheetReader::read() const
{
    PostedSheet sheet;
    for (int k = 0; k < kSlots; ++k) {
        const EarningFields &e = m_earnings[k];
        sheet.earnings[k] = {e.quantity->AsFloat(), e.tariff->AsFloat(), e.amount->AsFloat(),
                             e.description->AsString(), e.code->AsString(), e.indicator->AsString()};
        const DeductionFields &d = m_deductions[k];
        sheet.deductions[k] = {d.amount->AsFloat(), d.description->AsString(), d.code->AsString(),
                               d.clearing->AsString()};
    }
    sheet.sdlAmount = m_sdl->AsFloat();
    sheet.medCapped = m_medCapped->AsFloat();
    sheet.eti = m_eti->AsFloat();
    return sheet;
}

}  // namespace kv::payrun
