#pragma once
// The monthly UIF declaration file and its Namibian twin, the social-
// security submission file: one creator record, one record per declared
// employee and one employer record, every field written and checked by the
// writers of UifFields.h. The builders here are plain functions of the
// figures they are given; UifDeclarationFiles.h reads the tables and
// writes the files.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::returns {

enum class DeclarationKind {
    Uif,       // "UICR" / "UIWK" / "UIEM", fields separated by ","
    Namibian,  // "SSCR" / "SSCC" / "SSCM", fields separated by "|"
};

// What the company and creator records give the file (FIRMA and Skepper).
struct DeclarationCompany {
    QString uifReference;  // `WVFNommer`
    QString indicator;     // "LIVE" or "TEST"
    QString contact;
    QString telephone;
    QString email;                 // `Epos`
    QString payeNumber;            // `LBSnommer` as text
    double totalGross = 0;         // `TBBB`
    double totalUif = 0;           // `TBUIF`
    double totalContribution = 0;  // `TUIF2`
};

// One employee record (AANSTEL) as processing left it.
struct DeclarationEmployee {
    int number = 0;
    QString nameAndInitials;  // `Van & voorletters`, named in the fault lines
    QString idNumber;
    QString passport;
    QString socialSecurity;  // `Magneetnr`
    QString surname;         // `Handelsnaam`
    QString firstNames;      // `Volle voorname`
    QDate born, employed, dismissed;
    bool active = false;                          // `Aktief` is "Aktief"
    QString status;                               // `Diensstatus`, stored text
    QString reason;                               // `UIFRedekode`, stored text
    double gross = 0, uif = 0, contribution = 0;  // `BBB`, `BUIF`, `UIF2`
    QString branch, account, accountType;
    bool registered = false;  // `WVF` is "Geregistreer": registered for UIF, as the clerk set it
    bool excluded = false;    // `Bklere5`
};

struct DeclarationFile {
    QStringList lines;   // the records, without line ends
    QStringList faults;  // the lines of "FOUTE.TXT"
    bool rejected = false;
    int employees = 0;  // employee records written
};

// Whether an employee's figures of the month declare the employee: a
// contribution (`UIF2`) of a cent or more, or else a gross above 1.00 and a
// reason for no contribution other than the contributor's "00 = Bydraer".
// So an employee without pay is not declared, nor one paid without a
// contribution who still holds the contributor's reason code. Processing
// counts the file's employees by this rule, and the file selects them by
// it: the declaration keeps no registration of its own, and leaves the
// employee's UIF registration (`WVF`) that the pay run charges by alone.
bool declaredByFigures(double gross, double contribution, const QString &reason);

// Who goes into the file: not excluded, and declared by the figures. The
// Namibian file leaves excluded employees out as well, since the totals it
// carries (processing) leave them out. The fault list names the employees
// registered for UIF and active whom the file leaves out for want of pay,
// and those paid without a contribution whose reason code is still the
// contributor's.
bool isDeclared(const DeclarationEmployee &employee);

DeclarationFile buildDeclaration(DeclarationKind kind, const DeclarationCompany &company, const QString &payMonth,
                                 const std::vector<DeclarationEmployee> &employees, bool english);

// The file name: DigitsOnly(8, reference), ".", the suffix.
QString declarationFileName(const QString &uifReference, const QString &suffix);

}  // namespace kv::returns
