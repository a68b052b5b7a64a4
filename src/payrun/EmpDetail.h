#pragma once
// "EMP_Detail.dat": the period's SDL, UIF and PAYE totals that processing
// hands to the monthly employer return. One fixed record of 24 bytes in the
// payroll folder, rewritten every time the processing reports run the
// period summary:
//
//   bytes  0-7   SDL payable   the pay sheets' `SDLAmount`, rounded to cents
//   bytes  8-15  UIF payable   twice the employees' UIF, rounded to cents
//   bytes 16-23  PAYE          the PAYE deducted
//
// each in the four-decimal currency type: a signed 64-bit little-endian
// count of 1/10000.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kv::payrun {

struct PeriodSummaryTotals;

inline constexpr int kEmpDetailRecordSize = 24;
inline const QString kEmpDetailFileName = QStringLiteral("EMP_Detail.dat");

struct EmpDetailRecord {
    double sdlPayable = 0;
    double uifPayable = 0;
    double paye = 0;

    friend bool operator==(const EmpDetailRecord &, const EmpDetailRecord &) = default;
};

// "EMP_Detail.dat" in the payroll folder.
QString empDetailPath(const QString &payrollFolder);

// The record of a period summary: SDL and UIF payable rounded to cents.
EmpDetailRecord empDetailRecord(const PeriodSummaryTotals &totals);
QByteArray empDetailBytes(const EmpDetailRecord &record);

// Creates or empties the file and writes the one record. When the write
// fails the file is left empty (so that no reader takes an earlier period's
// totals for this one) and rtl::InOutError is thrown.
void writeEmpDetail(const QString &path, const EmpDetailRecord &record);

// The record, or nothing when the file cannot be opened or holds less than
// one record.
std::optional<EmpDetailRecord> readEmpDetail(const QString &path);

}  // namespace kv::payrun
