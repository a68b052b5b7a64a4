// Every layout written from the fixture and compared byte for byte with its
// golden file, composed by hand from the record tables; then the same
// files under a regional setting with a comma as decimal separator.

#include "BankFixture.h"

#include "output/bank/Absa.h"
#include "output/bank/Capitec.h"
#include "output/bank/Fnb.h"
#include "output/bank/Nedbank.h"
#include "output/bank/StandardBank.h"
#include "output/bank/Wallets.h"
#include "output/bank/Windhoek.h"
#include "platform/rtl/Regional.h"

#include <functional>
#include <ostream>

namespace kv::bank::test {
namespace {

// Fixed dates keep the built bytes independent of the day the test runs. kToday is handed over as
// the day of making the file, and kCreation adds 14:05:09 for the layouts that take a full time
// stamp.
const QDate kToday(2025, 3, 10);
const QDate kAction(2025, 3, 28);
const QDateTime kCreation(kToday, QTime(14, 5, 9));

// CATS and NAMPAY are both built from these boxes, so a change here alters two golden files at
// once.
CatsBoxes catsBoxes()
{
    return {kAction, "March transfers", "Salary / Wage", "March salaries", "Cats.txt"};
}

// The entry class is a parameter because the ACB layout is built with "1" while PACS and
// Enterprise are built with "88".
FnbBoxes fnbBoxes(const QString &entryClass)
{
    // The FNB boxes take their dates as yyMMdd text, so 250310 and 250328 repeat kToday and
    // kAction by hand and must be changed together with them. The service name is filled with
    // blanks to ten characters: seven of ONE_DAY and three blanks.
    return {"4055", "0007", "250310", "250328", "250328", entryClass, "kovaldi salaries", "March salary",
            "FNB_salaries.txt", "ONE_DAY   "};
}

EWalletBoxes eWalletBoxes()
{
    return {"Y", "12345", "ProFile.csv", "WagesMar25.csv", "KOVALDI", "Salary", kToday};
}

// The builders differ in their boxes and in whether they want the company or a comma rule, so each
// is wrapped in a function that needs only the folder. The folder stays an argument because it
// belongs to the fixture and is not known when the table is set up.
struct Layout {
    const char *golden;
    std::function<BankFile(const QString &folder)> build;
};

// Each row becomes two tests, one for each TEST_P below. The lambdas run inside the tests and not
// when the table is made, so each build gets its own boxes, company and walk.
const Layout kLayouts[] = {
    {"cats.txt", [](const QString &f) { return buildCatsFile(f, catsBoxes(), fixtureCompany(), fixtureWalk()); }},
    {"nampay.txt",
     [](const QString &f) {
         return buildNampayFile(f, catsBoxes(), {"NB", "KOVALDI", "03"}, fixtureCompany(), fixtureWalk());
     }},
    {"domestic.txt",
     [](const QString &f) {
         return buildDomesticFile(f,
                                  {kAction, "March transfers", "Salary / Wage", "March salaries", "Domestic.txt",
                                   "KVLD", "01", "07", "LIVE", "1", " ", "1"},
                                  fixtureCompany(), fixtureWalk());
     }},
    {"cashfocus.txt",
     [](const QString &f) {
         return buildCashfocusFile(f, {"Salary/Wage for March 2025", "Cashfocus.txt", kToday}, fixtureWalk());
     }},
    {"bio.txt",
     [](const QString &f) {
         // The same boxes as for Cashfocus, so the difference between the two golden files comes
         // from the layouts and not from the input.
         return buildBusinessIntegratorFile(f, {"Salary/Wage for March 2025", "Cashfocus.txt", kToday},
                                            fixtureWalk());
     }},
    {"fnb_pacs.txt",
     [](const QString &f) { return buildFnbPacsFile(f, fnbBoxes("88"), fixtureCompany(), fixtureWalk()); }},
    {"fnb_enterprise.txt",
     [](const QString &f) { return buildFnbEnterpriseFile(f, fnbBoxes("88"), fixtureCompany(), fixtureWalk()); }},
    {"fnb_acb.txt",
     [](const QString &f) { return buildFnbAcbFile(f, fnbBoxes("1"), fixtureCompany(), fixtureWalk()); }},
    {"windhoek.xml",
     [](const QString &f) {
         // The name holds an ampersand and angle brackets, characters that cannot stand bare in
         // XML text, so this row also covers their escaping. The message is built from
         // fixtureWalk(true), unlike the other rows.
         return buildWindhoekXml(
             f, {kCreation, kAction, "SalaryMar2025", "TX-0815", "BWLINANX", "Salary March", "KOV & CO <March>", 1},
             fixtureCompany(), fixtureWalk(true));
     }},
    {"windhoek_bureau.txt",
     [](const QString &f) {
         return buildWindhoekBureauFile(f, {"7000", kToday, kAction, "Salary March", "SalaryMar2025"},
                                        fixtureCompany(), fixtureWalk());
     }},
    {"capitec.txt",
     [](const QString &f) {
         return buildCapitecFile(f, {kCreation, kAction, "3", "salary", "March salaries", "Capitec.txt"},
                                 fixtureCompany(), fixtureWalk());
     }},
    {"capitec_business.csv",
     [](const QString &f) {
         // The comma-separated layouts take the comma rule as an argument; the rows of this table
         // all pass List.
         return buildCapitecBusinessFile(f, {"SALARY", "MARCH SALARIES", "CapitecBusiness.txt"}, fixtureWalk(),
                                         CommaRule::List);
     }},
    {"nedbank.csv",
     [](const QString &f) {
         return buildNedbankFile(f, {"", "Salary", "Nedbank.csv"}, fixtureCompany(), fixtureWalk(), CommaRule::List);
     }},
    {"payaccsys.csv",
     [](const QString &f) {
         return buildPayAccSysFile(f, {"March transfers", "Salary / Wage", "March salaries", "PayAccSys.csv"},
                                   fixtureWalk(), CommaRule::List);
     }},
    {"smartcard.csv",
     [](const QString &f) { return buildSmartCardFile(f, "SmartCard", fixtureWalk(), CommaRule::List); }},
    {"procard_payroll.csv",
     [](const QString &f) {
         return buildProcardPayrollFile(f, {"Wages March", "WagesMar25.csv"}, fixtureWalk(), CommaRule::List);
     }},
    {"procard_holder.csv",
     [](const QString &f) {
         return buildProcardHolderFile(f, {"Wages March", "Holders.csv"}, fixtureWalk(), CommaRule::List);
     }},
    {"ewallet_pro.csv",
     [](const QString &f) { return buildEWalletProFile(f, eWalletBoxes(), fixtureWalk(), CommaRule::List); }},
    {"ewallet_payment.csv",
     [](const QString &f) {
         return buildEWalletPaymentFile(f, eWalletBoxes(), fixtureCompany(), fixtureWalk(), CommaRule::List);
     }},
};

// GoogleTest finds this function through the namespace of Layout and prints the golden file's name
// for a failing case; without it the report would show the raw bytes of the struct.
void PrintTo(const Layout &layout, std::ostream *os)
{
    *os << layout.golden;
}

// BankFileTest brings the folder and the golden comparison, and the parameter brings the layout to
// build.
class GoldenFiles : public BankFileTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(GoldenFiles, TheFileHoldsTheHandWrittenRecords)
{
    // The override is a named object so that it lives until the end of the test; a temporary would
    // be gone before the next line builds the file.
    const rtl::RegionalOverride point({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")});
    expectGolden(GetParam().build(folder()), QString::fromLatin1(GetParam().golden));
}

TEST_P(GoldenFiles, ACommaAsDecimalSeparatorChangesNothing)
{
    // Both characters are swapped against the test above and the date pattern gets dashes for
    // slashes. The golden file is the same one, so an amount or a date that followed the regional
    // setting would show up as a difference.
    const rtl::RegionalOverride comma({QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd-MM-yyyy")});
    expectGolden(GetParam().build(folder()), QString::fromLatin1(GetParam().golden));
}

// The third argument names each case after its golden file, so two rows with the same golden name
// would clash.
INSTANTIATE_TEST_SUITE_P(Layouts, GoldenFiles, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout> &info) {
                             QString name = QString::fromLatin1(info.param.golden);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "cats.txt" has to become "cats_txt".
                             name.replace('.', '_');
                             return name.toStdString();
                         });

}  // namespace
}  // namespace kv::bank::test
