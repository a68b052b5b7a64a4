#pragma once
// The income-tax registration file "ITReg.txt": an employer header, one
// "ITREG" record per pay sheet inside the company's selection of work teams
// and employee numbers, and a trailer with the record count and the code
// sum; the faults go to "FOUTE.TXT". Both files lie in the payroll folder.
// The file carries nothing after the trailer's last field, not even a line
// end. The run also empties the split certificate tables `Tax1` to `Tax4`
// (the reconciliation file refills them) and stamps the creator record,
// in one transaction with the files.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::returns {

struct RegistrationResult {
    QString filePath;
    QString faultPath;
    QStringList lines;
    QStringList faults;
    int employees = 0;
};

RegistrationResult writeRegistrationFile(const QString &payrollFolder, bool english, const QDate &today);

}  // namespace kv::returns
