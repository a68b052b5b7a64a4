#pragma once
// The rows that posting a period books for one paid pay sheet: the payment-
// history rows of accounts 1 to 25 and the debt-ledger lines of the
// deductions, worked out from the pay sheet's figures alone, so that the rule
// of every account can be checked without tables.
//
// Accounts: 1 to 10 the earning slots, 11 to 20 the deduction slots (11 PAYE,
// 12 UIF), 21 the employer SDL contribution, 22 the employer medical
// contribution, 23 the medical tax credit, 25 the additional medical tax
// credit of employees aged 65 or more. Account 24 (ETI) is never posted here.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kv::store {
class DataSet;
class Field;
}

namespace kv::payrun {

inline constexpr int kSlots = 10;
inline constexpr int kLastPostedAccount = 25;
// The reference of every posted history row and ledger line.
inline const QString kPostedReference = QStringLiteral("GEGENEREER");
// The tax code whose earning is the employer's medical contribution.
inline const QString kEmployerMedicalCode = QStringLiteral("3810");

struct EarningSlot {
    double quantity = 0;  // `Hoev`k
    double tariff = 0;    // `Tarief`k
    double amount = 0;    // the calculated `Bedr`k
    QString description, code, indicator;
};

struct DeductionSlot {
    double amount = 0;  // `Bedrag`k
    QString description, code, clearing;
};

// What the rules read of one pay sheet and its employee.
struct PostedSheet {
    std::array<EarningSlot, kSlots> earnings;
    std::array<DeductionSlot, kSlots> deductions;
    double sdlAmount = 0;  // `SDLAmount`
    double medCapped = 0;  // `Medcapped`
    double eti = 0;        // `ETI`
    double age = 0;        // the employee's `Ouderdom1`; 0 without a personnel record
};

// A payment-history row without its common fields (period, employee,
// date, reference, user). An unset text or indicator is null.
struct HistoryRow {
    int account = 0;
    double quantity = 0;
    double tariff = 0;
    QString description;
    QString code;
    double debit = 0;
    double credit = 0;
    std::optional<QString> indicator;
    std::optional<QString> clearing;
    friend bool operator==(const HistoryRow &, const HistoryRow &) = default;
};

// A debt-ledger line without its common fields.
struct LedgerLine {
    int account = 0;
    double debit = 0;
    double credit = 0;
    friend bool operator==(const LedgerLine &, const LedgerLine &) = default;
};

struct PostedRows {
    std::vector<HistoryRow> history;  // in account order
    std::vector<LedgerLine> ledger;   // in account order
};

// The employer medical amount: the line amount of the highest-numbered
// earning slot coded "3810", else 0.
double employerMedicalAmount(const PostedSheet &sheet);
PostedRows postedRows(const PostedSheet &sheet);

// Reads the slots and amounts from the current record of a pay-sheet cursor
// (calculated line amounts included); the age is left 0. The fields are
// looked up once, so the cursor must stay open while the reader is used.
class PostedSheetReader {
public:
    explicit PostedSheetReader(store::DataSet &paySheet);
    PostedSheet read() const;
    // The fields it reads: a cursor that holds only these (and those it is
    // ordered and filtered by) reads a row for it at the least cost.
    static QStringList fieldNames();

private:
    struct EarningFields {
        store::Field *quantity, *tariff, *amount, *description, *code, *indicator;
    };
    struct DeductionFields {
        store::Field *amount, *description, *code, *clearing;
    };
    std::vector<EarningFields> m_earnings;
    std::vector<DeductionFields> m_deductions;
    store::Field *m_sdl, *m_medCapped, *m_eti;
};

}  // namespace kv::payrun
