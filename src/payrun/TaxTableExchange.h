#pragma once
// The question to the tax-table library: the question and answer files
// "Vraag.txt" and "Antwoord.txt" in the current folder (the open payroll's
// folder), and the library loaded by path. It knows nothing of pay sheets:
// the PAYE step (Paye.h), the walk of the processing run (ProcessSteps.h)
// and the tax adjustment ask through it.

#include "platform/rtl/Errors.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv::os {
class Library;
}

namespace kv::payrun {

// The original program loaded "Taxtables.dll" from its own folder; this
// program's library is libTaxtables.so beside the executable. This is the
// one place that knows the name.
inline constexpr char kTaxTablesLibraryFile[] = "libTaxtables.so";
QString taxTablesLibraryPath();

inline constexpr char kQuestionFile[] = "Vraag.txt";
inline constexpr char kAnswerFile[] = "Antwoord.txt";

// Periods per year by the company's `BetaalPeriode` (exact text): 1, 12,
// 13, 17.33, 26, 52, 365; 0 for any other text.
double periodsPerYear(const QString &betaalPeriode);

// The library's entry point for the company's `BelastingTabelle`:
// "BelastRSA" for "R.S.A.", "BelastSWAZ" for "Swaziland", "BelastNAM" for
// any other text.
QString taxEntryPoint(const QString &belastingTabelle);

struct TaxQuestion {
    double taxable = 0;         // taxable remuneration of the period, not rounded
    double age = 0;             // years with their fraction, on the tax year's last day (data::taxTableAge)
    double periodsPerYear = 0;
    long long taxYear = 0;      // 2026: March 2025 to February 2026
};

// The four lines of "Vraag.txt": the first three in general number text
// with the regional decimal separator, the tax year as a whole number.
QStringList questionLines(const TaxQuestion &question);

// The first line of "Antwoord.txt" as a number: "." or "," as the decimal
// separator (the library answers with the separator of the question),
// blanks around it ignored. Empty for anything else, "ERROR: ..." included.
std::optional<double> parseTaxAnswer(const QString &line);

// Why the library gave no tax: it could not be loaded, lacks the entry
// point, the question could not be written, or the answer is missing or
// no number. The message says which, with the library's own words.
class TaxExchangeError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

// The tax-table library at a path, loaded at the first question and freed
// with the object, so that a walk over many pay sheets loads it once.
class TaxTablesLibrary {
public:
    explicit TaxTablesLibrary(QString path);
    ~TaxTablesLibrary();
    TaxTablesLibrary(const TaxTablesLibrary &) = delete;
    TaxTablesLibrary &operator=(const TaxTablesLibrary &) = delete;

    const QString &path() const { return m_path; }

    // One question: marks "Antwoord.txt" as holding no answer (its first
    // byte a NUL: no earlier answer may be taken for this one) and keeps it
    // open, loads the library when it is not loaded yet, writes "Vraag.txt"
    // over the question before it, calls `entryPoint` and reads the
    // answer's first line with one read of the file kept open (of the file
    // of that name when the library made a new one). No file is removed,
    // made anew, emptied or asked about. Returns the answer as it stands
    // (not rounded); throws TaxExchangeError.
    double ask(const QString &entryPoint, const TaxQuestion &question);

private:
    using Entry = void (*)();
    Entry entry(const QString &name);

    QString m_path;
    std::unique_ptr<os::Library> m_library;
    QString m_entryName;
    Entry m_entry = nullptr;
};

// One question to the library at `libraryPath`, loaded for it and freed
// after it (also on failure).
double askTaxTables(const QString &libraryPath, const QString &entryPoint, const TaxQuestion &question);

}  // namespace kv::payrun
