/*
 * Copies pay sheets, their employees and the company record out of the open data tables into plain
 * structs that the file writers can use without touching a table. The walk steps through the pay
 * sheets, drops those that isIncluded refuses, then brings the employee table to the matching
 * record and reads it. Readers take whatever row their table stands on, so positioning must come
 * before reading. A pay sheet without an employee is kept with hasEmployee false, and
 * employeeFound lists it later.
 */
#include "output/bank/PaySheets.h"

#include "data/Unitdata.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

namespace kv::bank {

namespace {

using store::Field;
using store::Table;

Field &field(Table &t, const char *name)
{
    return t.FieldByName(QString::fromUtf8(name));
}

// The pay-sheet fields of the walk, looked up once.
struct SheetFields {
    // Holds references into the table rather than values: the same object gives the values of
    // whichever row is current, so one lookup serves the whole loop. It must not outlive the
    // table's fields.
    explicit SheetFields(Table &t)
        : number(field(t, "Nommer")), method(field(t, "Betaalmetode")), flag(field(t, "Betaal")),
          net(field(t, "NKleing"))
    {
        // Field names count from 1 and the array from 0: `Bedrag1` lands in deductions[0] and
        // `Bedrag10` in deductions[9].
        for (int n = 1; n <= 10; ++n)
            deductions[n - 1] = &t.FieldByName(QStringLiteral("Bedrag%1").arg(n));
    }
    Field &number, &method, &flag, &net;
    std::array<Field *, 10> deductions{};
};

// The employee fields of the walk, looked up once.
struct EmployeeFields {
    explicit EmployeeFields(Table &t)
        : number(field(t, "Nommer")), account(field(t, "Bankrekeningnr")), branch(field(t, "Taknommer")),
          surnameInitials(field(t, "Van & voorletters")), reference(field(t, "Verw20")), bank(field(t, "Bank")),
          holder(field(t, "AccountHolder")), type(field(t, "Tipe rekening")), firstNames(field(t, "Volle voorname")),
          surname(field(t, "Handelsnaam")), initials(field(t, "Voorletters"))
    {
        // n = 1 gives `Verw11` in slot 0 and n = 10 gives `Verw20` in slot 9, so the last slot is
        // the same field as `reference`.
        for (int n = 1; n <= 10; ++n)
            slotFields[n - 1] = &t.FieldByName(QStringLiteral("Verw%1").arg(10 + n));
    }
    Field &number, &account, &branch, &surnameInitials, &reference, &bank, &holder, &type, &firstNames, &surname,
        &initials;
    std::array<Field *, 10> slotFields{};
};

// Looks its fields up by name at each call, unlike the structs above, and reads the current
// employee row. It runs only when personal details are asked for.
PersonalDetails personalDetails(Table &t)
{
    const auto text = [&t](const char *name) { return field(t, name).AsString(); };
    PersonalDetails p;
    p.idNumber = text("ID nommer");
    p.passport = text("Paspoortno");
    p.passportCountry = text("PasspCountry");
    p.birthDate = field(t, "Geboortedatum").AsDate();
    p.sex = text("Geslag");
    p.designation = text("Designation");
    p.postal1 = text("Posadreslyn1");
    p.postal2 = text("Posadreslyn2");
    p.city = text("ResCity");
    p.postalCode = text("Poskode");
    p.email = text("Epos");
    p.workPhone = text("Werktel");
    p.cell = text("Cell");
    p.poBox = text("PostalBoxNo");
    p.poBranch = text("POBranch");
    p.streetNumber = text("BusStreetnr");
    p.street = text("BusStreet");
    p.suburb = text("BusSuburb");
    return p;
}

// Brings the employee table to the pay sheet's employee: through the link
// when it follows the pay sheets, else by searching. False when there is
// no such employee.
bool findEmployee(Table &staff, const EmployeeFields &f, int number)
{
    if (staff.MasterSource())
        staff.FollowMaster();
    else if (!staff.Locate(QStringLiteral("Nommer"), number))
        return false;
    // Checked after both ways of getting here, since following the link reports nothing back. A
    // null number is refused before it is converted, so a blank record cannot pass for a match.
    return !staff.IsEmpty() && !f.number.IsNull() && f.number.AsInteger() == number;
}

// Call only after findEmployee has returned true, as it reads the row that call left current.
// Fields outside `details` keep their empty defaults.
void readEmployee(BankPaySheet &sheet, Table &staff, const EmployeeFields &f, Details details)
{
    sheet.hasEmployee = true;
    sheet.account = f.account.AsString();
    sheet.branch = f.branch.AsString();
    sheet.surnameInitials = f.surnameInitials.AsString();
    sheet.reference = f.reference.AsString();
    if (details & Detail::Banking) {
        sheet.bank = f.bank.AsString();
        sheet.accountHolder = f.holder.AsString();
        sheet.accountType = f.type.AsString();
    }
    if (details & Detail::Names) {
        sheet.firstNames = f.firstNames.AsString();
        sheet.surname = f.surname.AsString();
        sheet.initials = f.initials.AsString();
    }
    if (details & Detail::Wallets) {
        for (int n = 0; n < 10; ++n)
            sheet.slotReferences[n] = f.slotFields[n]->AsString();
    }
    if (details & Detail::Personal)
        sheet.personal = personalDetails(staff);
}

// Fills only what the pay sheet itself holds; hasEmployee stays false until readEmployee runs.
// Deductions stay at zero unless wallet details are wanted.
BankPaySheet readSheet(const SheetFields &s, int visit, Details details)
{
    BankPaySheet sheet;
    sheet.visit = visit;
    sheet.number = s.number.AsInteger();
    sheet.net = s.net.AsFloat();
    if (details & Detail::Wallets) {
        for (int n = 0; n < 10; ++n)
            sheet.deductions[n] = s.deductions[n]->AsFloat();
    }
    return sheet;
}

// A new Detail flag must be added here too, or currentPaySheet will leave its fields empty.
constexpr Details kAllDetails = Details(Detail::Banking) | Detail::Names | Detail::Wallets | Detail::Personal;

}  // namespace

// Text is compared exactly, case and blanks included. A net of 0.01 passes, while 0.009, zero and
// negative amounts do not.
bool isIncluded(const QString &payMethod, double net, const QString &payFlag, const QString &wantedMethod)
{
    return payMethod == wantedMethod && net >= 0.01 && payFlag == kPaid;
}

QString BankPaySheet::where() const
{
    // A pay sheet with no employee record has no surname either, so it is named by its number
    // alone.
    return surnameInitials.isEmpty() ? QStringLiteral("Employee %1").arg(number)
                                     : QStringLiteral("Employee %1 (%2)").arg(number).arg(surnameInitials);
}

PaySheetWalk walkPaySheets(data::TFormdata &module, const QString &payMethod, Details details,
                           const std::function<void()> &visited)
{
    Table &sheets = *module.Table16;
    Table &staff = *module.Table12;
    const store::OpenedTables open{&sheets, &staff};
    // Pending edits are stored before any row is read or left, so the walk sees what the user last
    // typed.
    sheets.CheckBrowseMode();
    staff.CheckBrowseMode();
    // Only an unlinked employee table needs its row put back, because findEmployee searches
    // through it. Zero stands for nothing to restore.
    const store::Bookmark staffRow = staff.MasterSource() || staff.IsEmpty() ? 0 : staff.GetBookmark();
    PaySheetWalk walk;
    {
        // The employee table is brought along only for included pay sheets,
        // and the controls catch up once at the end.
        store::ControlsOff quiet(sheets);
        const SheetFields s(sheets);
        const EmployeeFields e(staff);
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            // Counted before the selection, so a sheet's `visit` is its row in the table. If only
            // the third row is included, its visit is 3 while the list holds one entry.
            ++walk.visited;
            if (visited)
                visited();
            if (!isIncluded(s.method.AsString(), s.net.AsFloat(), s.flag.AsString(), payMethod))
                continue;
            BankPaySheet sheet = readSheet(s, walk.visited, details);
            if (findEmployee(staff, e, sheet.number))
                readEmployee(sheet, staff, e, details);
            walk.included.push_back(std::move(sheet));
        }
        // Done inside the block, while the controls are still off, so they do not follow the jump
        // back from the end.
        sheets.First();
    }
    if (staffRow && staff.BookmarkValid(staffRow))
        staff.GotoBookmark(staffRow);
    return walk;
}

// Reads the current pay sheet without moving that table, and takes the record number as its
// `visit`. An unlinked employee table is left on the employee that was found.
BankPaySheet currentPaySheet(data::TFormdata &module)
{
    Table &sheets = *module.Table16;
    Table &staff = *module.Table12;
    sheets.CheckBrowseMode();
    staff.CheckBrowseMode();
    const SheetFields s(sheets);
    const EmployeeFields e(staff);
    BankPaySheet sheet = readSheet(s, sheets.RecNo(), kAllDetails);
    if (!sheets.IsEmpty() && findEmployee(staff, e, sheet.number))
        readEmployee(sheet, staff, e, kAllDetails);
    return sheet;
}

bool employeeFound(FileChecks &checks, const BankPaySheet &sheet)
{
    // Added without a field, as the whole record is missing, and not as blankable, so blanks for
    // commas cannot clear it.
    if (!sheet.hasEmployee)
        checks.problems().add(sheet.where(), QString(), QStringLiteral("has no employee record"));
    return sheet.hasEmployee;
}

BankCompany readCompany(data::TFormdata &module)
{
    Table &company = *module.Tablemagt;
    store::OpenFor open(company);
    company.First();
    // The order must match BankCompany's members: name, account, branch. The texts are taken out
    // while `open` is still in scope.
    return {field(company, "FirmaNaam").AsString(), field(company, "Bankrek").AsString(),
            field(company, "Banktak").AsString()};
}

}  // namespace kv::bank
