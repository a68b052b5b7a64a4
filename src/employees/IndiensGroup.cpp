// The employee form's "Grou&p" menu: bulk corrections of the employee file
// (copying the current employee's addresses, bank or telephone details to
// everybody, resetting coded fields, cleaning ID numbers and initials,
// dates of birth and the nature of person from the ID and passport
// numbers), the consolidation of employees entered twice under one ID
// number, the form's scale and the country-code list.
//
// Every correction asks first, then walks the employees that the employee
// table shows (its order, and the "Show only active employee's" filter) in
// one transaction: a failure names the employee and changes nothing.

#include "employees/Indiens.h"

#include "data/Globals.h"
#include "data/ReasonCodes.h"
#include "data/Unitdata.h"
#include "employees/EmployeeCorrections.h"
#include "employees/EmployeeRenumber.h"
#include "employees/TaxNumberFiles.h"
#include "platform/os/Os.h"
#include "platform/rtl/Paths.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ProgressForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace kv::employees {

using store::Table;

namespace {

using data::fd;

constexpr int kScaleUp = 110;
constexpr int kScaleDown = 90;
constexpr int kWhole = 100;

QString text(Table &staff, const char *field)
{
    return staff.FieldByName(QString::fromUtf8(field)).AsString();
}

void setText(Table &staff, const char *field, const QString &value)
{
    staff.FieldByName(QString::fromUtf8(field)).SetAsString(value);
}

QStringList fields(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromUtf8(n);
    return out;
}

QStringList postalLines()
{
    return fields({"Posadreslyn1", "Posadreslyn2", "Posadreslyn3", "Posadreslyn4"});
}

QString unmergedText(const QList<MergeOutcome> &outcomes)
{
    QStringList lines;
    for (const MergeOutcome &o : outcomes)
        if (o.movedTo == 0)
            lines << QStringLiteral("%1 en %2: %3").arg(o.pair.from).arg(o.pair.into).arg(o.collidingTables.join(QStringLiteral(", ")));
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("\n\nNie saamgevoeg nie, want albei het rye in tabelle wat net een ry per nommer toelaat "
                          "(verwyder of skuif dit eers self):\n")
        + lines.join(QLatin1Char('\n'));
}

}  // namespace

// ---------------------------------------------------------------- the menu

void TFormIndiens::createGroupMenu(QMenu *group)
{
    group->addSeparator();
    action(group, QStringLiteral("Consolidate workers with same ID"), &TFormIndiens::ConsolidateworkerswithsameID1Click);
    QMenu *copy = group->addMenu(QStringLiteral("Copy addresses"));
    action(copy, QStringLiteral("Work Address"), &TFormIndiens::WorkAddress1Click);
    action(copy, QStringLiteral("Box or Bag Postal Address"), &TFormIndiens::PostalAddress1Click);
    action(copy, QStringLiteral("Residential Address"), &TFormIndiens::ResidentialAddress1Click);
    action(copy, QStringLiteral("WorkTelephone and Fax"), &TFormIndiens::WorkTelephoneandFax1Click);
    action(copy, QStringLiteral("Postal Unstructured "), &TFormIndiens::Unstructured1Click);
    action(copy, QStringLiteral("Postal Physical"), &TFormIndiens::PostalPhysical1Click);
    action(copy, QStringLiteral("Postal Indicator"), &TFormIndiens::Indicator1Click);
    action(copy, QStringLiteral("Postal Care of indicator"), &TFormIndiens::PostalCareofindicator1Click);
    action(group, QStringLiteral("Set OVER DEDUCTION  and FIXED RATE"), &TFormIndiens::SetOVERDEDUCTIONandFIXEDRATE1Click);
    action(group, QStringLiteral("Remove spaces in ID numbers"), &TFormIndiens::VerwyderspasiesinID1Click);
    action(group, QStringLiteral("Remove spaces and fullstops in Initials"), &TFormIndiens::RemovespacesinInitials1Click);
    action(group, QStringLiteral("Reset Reason code "), &TFormIndiens::ResetReasoncode1Click);
    action(group, QStringLiteral("Reset Certificate to ITReg"), &TFormIndiens::ResetCertificatetoITReg1Click);
    action(group, QStringLiteral("Set Nature of Person according to IDnrs and Passpnrs completed"),
           &TFormIndiens::SetNatureofPersonaccordingtoIDnrsandPasspnrscompleted1Click);
    QMenu *banking = group->addMenu(QStringLiteral("Copy Banking Details"));
    action(banking, QStringLiteral("Copy Bank Account Type"), &TFormIndiens::CopyBankAccountType1Click);
    action(banking, QStringLiteral("Copy Account Holder Relationship"), &TFormIndiens::CopyAccountHolderRelationship1Click);
    action(banking, QStringLiteral("Copy All Banking Details"), &TFormIndiens::CopyAllBankingDetails1Click);
    action(banking, QStringLiteral("Account Holder"), &TFormIndiens::AccountHolder1Click);
    action(group, QStringLiteral("Reset Account type to \"0\" for all"), &TFormIndiens::ResetAccounttypeto0forall1Click);
    action(group, QStringLiteral("Fill in Bank Branch Code for all Employees"),
           &TFormIndiens::FillinBankBranchCodeforall1Click);
    action(group, QStringLiteral("Copy SIC7 code"), &TFormIndiens::CopySIC7code1Click);
    action(group, QStringLiteral("Enter DOB from IDno"), &TFormIndiens::EnterDOBfromIDno1Click);
    QAction *removeDob = action(group, QStringLiteral("Remove DOB - RSA ID not available"), &TFormIndiens::RemoveDOB1Click);
    removeDob->setToolTip(QStringLiteral("Remove the DOB only if a RSA ID is not available"));
    group->setToolTipsVisible(true);
    action(group, QStringLiteral("Clear ID Numbers"), &TFormIndiens::ClearIDNumbers1Click);
    action(group, QStringLiteral("Fill Country Codes for Employees with Passport Numbers"),
           &TFormIndiens::FillCountryCodesforpeoplewithPassportNumbers1Click);
    action(group, QStringLiteral("Clear ID Number if Passport Number is filled"),
           &TFormIndiens::ClearIDNumbersifPassportNumber1Click);
    group->addSeparator();
    action(group, QStringLiteral("Import/Export Format"), &TFormIndiens::ImportExportFormat1Click);
    QMenu *exportMenu = group->addMenu(QStringLiteral("Export"));
    addTaxNumberCommands(exportMenu, group->addMenu(QStringLiteral("Import")), this);
    QMenu *scale = group->addMenu(QStringLiteral("Scale"));
    action(scale, QStringLiteral("Increase"), &TFormIndiens::Increase1Click);
    action(scale, QStringLiteral("Decrease"), &TFormIndiens::Decrease1Click);
}

// ---------------------------------------------------------------- shared steps

bool TFormIndiens::confirmed(const QString &question, ui::DialogType type)
{
    return ui::MessageDlg(question, type, ui::mbYesNo) == ui::mrYes;
}

void TFormIndiens::correctEach(const QString &question, const std::function<bool(Table &)> &change)
{
    if (!confirmed(question))
        return;
    correctEveryEmployee(employees(), change);
}

// The current employee's values, read once before the walk, go into every
// employee the walk visits, the current one included.
void TFormIndiens::copyFromCurrent(const QString &question, const QStringList &names)
{
    if (!confirmed(question))
        return;
    Table &staff = employees();
    staff.CheckBrowseMode();
    QVariantList values;
    for (const QString &name : names)
        values << staff.FieldByName(name).Value();
    correctEveryEmployee(staff, [&](Table &record) {
        for (int i = 0; i < names.size(); ++i)
            record.FieldByName(names[i]).SetValue(values[i]);
        return true;
    });
}

// ---------------------------------------------------------------- copies

void TFormIndiens::WorkAddress1Click()
{
    copyFromCurrent(QStringLiteral("Copy work address of current employee to all employees?"),
                    fields({"BusUnitnr", "BusComplex", "BusStreetnr", "BusStreet", "BusSuburb", "BusPostal", "BusCity",
                            "CountryCode"}));
}

void TFormIndiens::PostalAddress1Click()
{
    copyFromCurrent(QStringLiteral("Copy postal address of current employee to all employees?"),
                    fields({"BoxOrBag", "PostalisBag", "Postal3251", "Postal3280", "POBranch", "Poskode", "PostalBoxNo",
                            "CCodePostal"}));
}

void TFormIndiens::ResidentialAddress1Click()
{
    copyFromCurrent(QStringLiteral("Copy residential address of current employee to all employees?"),
                    fields({"ResUnitnr", "ResComplex", "ResStreetnr", "ResStreet", "ResSuburb", "ResPostal", "ResCity",
                            "CCodeRes"}));
}

void TFormIndiens::WorkTelephoneandFax1Click()
{
    copyFromCurrent(QStringLiteral("Copy work telephone and fax of current employee to all employees?"),
                    fields({"Werktel", "Fax"}));
}

void TFormIndiens::Unstructured1Click()
{
    copyFromCurrent(QStringLiteral("Copy Unstructured postal address of current employee to all employees?"),
                    postalLines() + fields({"Poskode", "CCodePostal"}));
}

void TFormIndiens::PostalPhysical1Click()
{
    copyFromCurrent(QStringLiteral("Copy Physical postal address of current employee to all employees?"),
                    postalLines() + fields({"PoskodeRes", "CCodePostal", "PostalUnitNo", "PostalComplex", "CCodeStreet"}));
}

void TFormIndiens::Indicator1Click()
{
    copyFromCurrent(QStringLiteral("Copy postal address indicator of current employee to all employees?"),
                    fields({"Postal3218"}));
}

void TFormIndiens::PostalCareofindicator1Click()
{
    copyFromCurrent(QStringLiteral("Copy postal address CARE OF indicator of current employee to all employees?"),
                    fields({"PostalisCO", "CareOfPerson"}));
}

void TFormIndiens::CopyBankAccountType1Click()
{
    copyFromCurrent(QStringLiteral("Copy bank account type of current employee to all employees?"), fields({"AccountType"}));
}

void TFormIndiens::CopyAccountHolderRelationship1Click()
{
    copyFromCurrent(QStringLiteral("Copy bank holder relationship of current employee to all employees?"),
                    fields({"HolderRelation"}));
}

void TFormIndiens::CopyAllBankingDetails1Click()
{
    copyFromCurrent(QStringLiteral("Copy banking details of current employee to all employees?"),
                    fields({"HolderRelation", "AccountType", "AccountHolder", "Branchname", "Bankrekeningnr", "Taknommer",
                            "Bank"}));
}

void TFormIndiens::CopySIC7code1Click()
{
    copyFromCurrent(QStringLiteral("Copy current SIC code to all other workers?"), fields({"SIC"}));
}

// ---------------------------------------------------------------- resets

void TFormIndiens::AccountHolder1Click()
{
    correctEach(QStringLiteral("Copy Initials and surname to account holder?"), [](Table &staff) {
        setText(staff, "AccountHolder", text(staff, "Voorletters") + QLatin1Char(' ') + text(staff, "Handelsnaam"));
        return true;
    });
}

void TFormIndiens::SetOVERDEDUCTIONandFIXEDRATE1Click()
{
    correctEach(QStringLiteral("Set OVER DEDUCTION and FIXED RATE to NO for all?"), [](Table &staff) {
        setText(staff, "Ooraftrekking", QStringLiteral("Nee"));
        setText(staff, "Vastekoers", QStringLiteral("Nee"));
        return true;
    });
}

void TFormIndiens::ResetAccounttypeto0forall1Click()
{
    correctEach(QStringLiteral("Set Account types to 0 for all?"), [](Table &staff) {
        staff.FieldByName(QStringLiteral("AccountType")).SetAsInteger(0);
        return true;
    });
}

void TFormIndiens::ResetReasoncode1Click()
{
    correctEach(QStringLiteral("Set reason code to 00 for all?"), [](Table &staff) {
        setText(staff, "RedeKode", data::reasonText(data::kNoReasonCode, true));
        return true;
    });
}

void TFormIndiens::ResetCertificatetoITReg1Click()
{
    correctEach(QStringLiteral("Set certificate type to ITReg for all?"), [](Table &staff) {
        setText(staff, "Certificate", QStringLiteral("ITREG"));
        return true;
    });
}

// ---------------------------------------------------------------- ID numbers and initials

void TFormIndiens::VerwyderspasiesinID1Click()
{
    correctEach(QStringLiteral("Remove spaces in IDnr?"), [](Table &staff) {
        setText(staff, "ID nommer", withoutSpaces(text(staff, "ID nommer")));
        return true;
    });
}

void TFormIndiens::RemovespacesinInitials1Click()
{
    correctEach(QStringLiteral("Remove spaces in Initials?"), [](Table &staff) {
        setText(staff, "Voorletters", cleanedInitials(text(staff, "Voorletters")));
        return true;
    });
}

void TFormIndiens::SetNatureofPersonaccordingtoIDnrsandPasspnrscompleted1Click()
{
    correctEach(QStringLiteral("Set Nature of Person according to completed IDnrs/Passpnrs for all?"), [](Table &staff) {
        setText(staff, "AardPersoon", natureOfPerson(text(staff, "ID nommer"), text(staff, "Paspoortno")));
        return true;
    });
}

void TFormIndiens::EnterDOBfromIDno1Click()
{
    const QDate today = QDate::currentDate();
    correctEach(QStringLiteral("Enter DOB from ID number + ignore empty ID fields. Remove spaces in ID first. An option "
                               "to do that is available. ?"),
                [today](Table &staff) {
                    if (const std::optional<QDate> born = birthDateFromId(text(staff, "ID nommer"), today))
                        staff.FieldByName(QStringLiteral("Geboortedatum")).SetValue(*born);
                    return true;
                });
}

void TFormIndiens::RemoveDOB1Click()
{
    correctEach(QStringLiteral("Remove the DOB if no RSA ID is available. ?"), [](Table &staff) {
        if (!text(staff, "ID nommer").isEmpty())
            return false;
        staff.FieldByName(QStringLiteral("Geboortedatum")).Clear();
        return true;
    });
}

void TFormIndiens::ClearIDNumbers1Click()
{
    if (!confirmed(QStringLiteral("Clear ID Numbers?"), ui::mtWarning)
        || !confirmed(QStringLiteral("Are you sure?"), ui::mtWarning))
        return;
    correctEveryEmployee(employees(), [](Table &staff) {
        staff.FieldByName(QStringLiteral("ID nommer")).Clear();
        return true;
    });
    employees().First();
}

void TFormIndiens::ClearIDNumbersifPassportNumber1Click()
{
    if (!confirmed(QStringLiteral("Clear ID Numbers if Passport Numbers are filled."), ui::mtConfirmation))
        return;
    correctEveryEmployee(employees(), [](Table &staff) {
        if (text(staff, "Paspoortno").isEmpty() || text(staff, "ID nommer").isEmpty())
            return false;
        staff.FieldByName(QStringLiteral("ID nommer")).Clear();
        return true;
    });
    employees().First();
}

// A cancelled prompt changes nothing.
void TFormIndiens::FillCountryCodesforpeoplewithPassportNumbers1Click()
{
    if (!confirmed(QStringLiteral("Fill Country Codes in for wokers with a Passport Number"), ui::mtConfirmation))
        return;
    QString code;
    if (!ui::InputQuery(QStringLiteral("Country Code"), QStringLiteral("Country Code"), code))
        return;
    correctEveryEmployee(employees(), [&code](Table &staff) {
        if (text(staff, "Paspoortno").isEmpty())
            return false;
        setText(staff, "PasspCountry", code);
        return true;
    });
    employees().First();
}

// ---------------------------------------------------------------- consolidation

void TFormIndiens::ConsolidateworkerswithsameID1Click()
{
    if (!confirmed(QStringLiteral("The maximum employee number must not exceed 9999 to prevent key violation errors. "
                                  "Please consult Kovaldi support before using this option - proceed?"),
                   ui::mtWarning)
        || !confirmed(QStringLiteral("Did you verify use of this option and made a backup?"), ui::mtWarning))
        return;
    Table &staff = employees();
    staff.CheckBrowseMode();
    QList<MergeOutcome> outcomes;
    {
        NumberOrderScope numberOrder(staff);
        QList<EmployeeKey> shown;
        {
            store::ControlsOff off(staff);
            for (staff.First(); !staff.Eof(); staff.Next())
                shown.append({staff.FieldByName(QStringLiteral("Nommer")).AsInteger(), text(staff, "Van & voorletters"),
                              QString(), QString(), text(staff, "ID nommer")});
        }
        const QList<MergePair> pairs = planConsolidation(shown);
        ProgressShown progress(*this, std::max(1, int(pairs.size())));
        store::Database &db = staff.database();
        try {
            for (int i = 0; i < pairs.size(); ++i) {
                Label27->setText(QString::number(i + 1));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                outcomes.append(mergePair(db, pairs[i]));
                ProgressBar1->StepIt();
            }
        } catch (...) {
            fd().refreshOpenTables();
            throw;
        }
        fd().refreshOpenTables();
    }
    ui::ShowMessage(QStringLiteral("Afgehandel. Verwyder asb alle personeelleggers met nommers vanaf 10000 een vir een of "
                                   "met behulp van multiverwyder. Dit is die name met dubbel IDs. Sien die krimrekord "
                                   "veld om te sien waarheen die data verskuif is.")
                    + unmergedText(outcomes));
}

// ---------------------------------------------------------------- scale and country codes

void TFormIndiens::scaleBy(int percent)
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * percent / kWhole);
    setFont(f);
    resize(size() * percent / kWhole);
}

void TFormIndiens::Increase1Click()
{
    scaleBy(kScaleUp);
}

void TFormIndiens::Decrease1Click()
{
    scaleBy(kScaleDown);
}

void TFormIndiens::BitBtn10Click()
{
    const QString file = rtl::FindFileCaseInsensitive(data::ProgramFolder, QStringLiteral("CountryOfIssue.pdf"));
    if (file.isEmpty() || !os::OpenWithDesktop(file))
        ui::ShowMessage(english() ? QStringLiteral("The list of country codes (CountryOfIssue.pdf) is not in the "
                                                   "program folder.")
                                  : QStringLiteral("Die lys van landkodes (CountryOfIssue.pdf) is nie in die "
                                                   "programlêergids nie."));
}

}  // namespace kv::employees
