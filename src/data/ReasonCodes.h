#pragma once
// The reasons of a tax certificate without tax (the IT3(a)'s code 4150), in
// one table that the employee form's picker, the certificate run and the
// reconciliation file read. The employee record keeps a reason as its two
// digits, " - " and the reason's words (AANSTEL `RedeKode`); the file
// writes the two digits. "00" is no reason: an IRP5 carries it.

#include <QString>
#include <QStringList>

#include <array>

namespace kv::data {

struct ReasonCode {
    const char *code;  // two digits
    const char *english;
    const char *afrikaans;
};

inline const QString kNoReasonCode = QStringLiteral("00");
inline const QString kBelowThresholdCode = QStringLiteral("02");

inline constexpr std::array<ReasonCode, 4> kReasonCodes{{
    {"00", "Not applicable", "Nie van toepassing"},
    {"02", "Earnings below the tax threshold", "Vergoeding is minder as belastingdrempel"},
    {"03", "Independent contractor", "Onafhanklike kontrakteur"},
    {"04", "Non-taxable earnings (including nil directives)", "Nie-belasbare verdienste (nul-lasgewings ingesluit)"},
}};

// The reason as the employee record keeps it: "02 - Earnings below the tax
// threshold"; empty for a code the table lacks.
QString reasonText(const QString &code, bool english);
// The reason's words alone: "Earnings below the tax threshold".
QString reasonWords(const QString &code, bool english);
// Every reason of the table in its order, as reasonText gives it.
QStringList reasonTexts(bool english);
// The code of a stored reason: its first two characters.
QString reasonCodeOf(const QString &stored);
// True for the code of a reason an IT3(a) may give: one of the table's
// but "00".
bool isIt3aReason(const QString &code);
// The table's words for the stored reason's code, in either language, or
// none at all: what the record says is what its code means. False for a
// code the table lacks.
bool reasonWordsAgree(const QString &stored);

}  // namespace kv::data
