#include "data/TableLayouts.h"

#include "data/TaxNumber.h"

// The employee master and the tables that hold what an employee may have
// many of. Detail tables carry the employee number under their own name
// (KlokNr, Kloknr, No or Nommer) and are read through an index on it.

namespace kv::data {

namespace {

using store::FieldType;

constexpr auto Str = FieldType::String;
constexpr auto Small = FieldType::Smallint;
constexpr auto Flt = FieldType::Float;
constexpr auto Cur = FieldType::Currency;
constexpr auto Bool = FieldType::Boolean;
constexpr auto Dt = FieldType::Date;
constexpr auto Memo = FieldType::Memo;

// Declared fields 1-38: pay basis, job, bank, leave counters.
void addMasterJobFields(TableLayout &t)
{
    t.field("Nommer", Small).field("Werksure", Flt).field("Uurtarief", Cur).field("Benutting", Flt)
        .calc("Pers", Flt)
        .str("ID nommer", 20).str("Posbenaming", 20).str("Departement", 20).field("Verlofinkrement", Flt)
        .str("Aktief", 8).str("LBS", 14).str("WVF", 14).str("Betaalmetode", 20).str("Gradering", 20)
        .str("Taalvoorkeur", 10).str("Bankrekeningnr", 20).str("Tipe rekening", 20).str("Taknommer", 20)
        .str("Bank", 30).str("Huistelefoon", 20).str("Geslag", 10).str("Huwelikstatus", 10)
        .field("Foto", FieldType::Graphic).field("FotoKlein", FieldType::Graphic).str("Werkspan", 20)
        .field("Verlofopgehoop", Flt).fields({"BV", "OV", "SV", "MV", "ASV"}, Flt)
        .calc("Beskikb", Flt)
        .str("Skofnr", 1).str("Vakbond", 14)
        .calc("Verlofbal", Flt)
        .str("Magneetnr", 20).str("Volle voorname", 90).field("Belasting nr", Flt);
}

// Declared fields 39-76: tax certificate, personal and contact details.
void addMasterPersonalFields(TableLayout &t)
{
    t.fields(seq("Posadreslyn", 1, 2), Str, 35).str("IRP5", 8).str("AardPersoon", 80)
        .str("Handelsnaam", 120).str("Voorletters", 5).fields(seq("Posadreslyn", 3, 4), Str, 35)
        .str("Ooraftrekking", 3).field("Betaalper", Flt).field("Betaalpergewerk", Flt).str("Vastekoers", 3)
        .str("Aanwysingsnommer", 13).str("RedeKode", 60).field("Geboortedatum", Dt).str("Poskode", 20)
        .str("Van & voorletters", 120).str("Paspoortno", 20).str("BKnommer", 20).str("Bloedgroep", 10)
        .str("Allergie", 100).str("Naasbestaande", 60).str("NaasbTel", 20).str("HuisDokter", 60)
        .str("DokterTel", 20).str("Krimrekord", 100).field("Voordele", Memo).str("SkillsDev", 14)
        .calc("Totaal", Cur)
        .str("Kwalifikasie", 100)
        .calc("IDGebore", Str, 50)
        .str("MoederTaal", 20)
        .calc("Tot", Cur)
        .str("Epos", 100).str("Webadres", 100)
        .calc("Ouderdom1", Flt)
        .str("KryOortyd", 11).str("Alfanommer", 30);
}

// Declared fields 77-134: references, UIF, evaluation, clothing and tools.
void addMasterEvaluationFields(TableLayout &t)
{
    t.fields(seq("Verw", 11, 20), Str, 30).field("Punt", Flt).field("Datum indiens", Dt)
        .field("Datum ontslag", Dt).fields({"BBB", "BUIF", "UIF2"}, Cur).display({"BBB", "BUIF", "UIF2"}, "#0.00")
        .str("Diensstatus", 30)
        .str("UIFRedekode", 80).str("Verwysing", 30).field("Bedrag", Cur)
        .fields({"Bekwaamheid", "Kwaliteit", "Werktempo", "Netheid", "Teenwoordig", "Gedrag", "Houding",
                 "Lojaliteit", "Fisiek", "Geestes", "Betroubaar"},
                Small)
        .calc("evalpunt", Flt)
        .field("Ouderdom", Small).str("Toegang", 20).field("Rede vir ontslag", Memo).str("Skoengrootte", 10)
        .str("Oorpakgrootte", 10).field("BKlere1", Bool).fields(seq("Bklere", 2, 9), Bool).field("Bklere0", Bool)
        .fields(seq("Tool", 1, 9), Bool).field("Tool0", Bool).field("Verlofbegin", Flt);
}

// Declared fields 135-162: employment equity, contact and business address, bank account.
void addMasterEquityFields(TableLayout &t)
{
    t.field("Disabled", Bool).str("Designation", 20).str("Function", 20)
        .fields({"Terminated", "Promoted", "Recruited", "Equity", "Permanent", "Trained"}, Bool)
        .str("Category", 100).str("Level", 100).str("Certificate", 6).str("PasspCountry", 3)
        .str("Werktel", 11).str("Fax", 11).str("Cell", 11).str("BusUnitnr", 5).str("BusComplex", 25)
        .str("BusStreetnr", 5).str("BusStreet", 25).str("BusSuburb", 34).str("BusCity", 23)
        .str("BusPostal", 9).str("ResPostal", 9).field("AccountType", Small).str("Branchname", 50)
        .str("AccountHolder", 50).field("HolderRelation", Small);
}

// Declared fields 163-192: ETI, industry codes, postal and residential address.
void addMasterAddressFields(TableLayout &t)
{
    t.str("ETI", 1).str("SIC", 5).str("SEZ", 5).str("PostalisStreet", 1).str("PostalisBox", 1)
        .str("PostalisBag", 1).str("Postal3251", 25).str("Postal3280", 10).str("POBranch", 25)
        .str("PostalisCO", 1).str("PostalBoxNo", 10).str("PostalUnitNo", 10).str("PostalComplex", 30)
        .str("Postal3218", 1).str("ResUnitnr", 10).str("ResComplex", 30).str("ResStreetnr", 10)
        .str("ResStreet", 30).str("ResSuburb", 35).str("ResCity", 25)
        .calc("ETICandidate", Bool)
        .str("AltID", 1).str("AltIDNo", 30).str("CountryCode", 2).str("CCodeRes", 2).str("CareOfPerson", 21)
        .str("BoxOrBag", 12).str("CCodePostal", 2).str("CCodeStreet", 2).str("PoskodeRes", 10);
}

// The stored fields in the order of the table file. Older versions of the
// file hold a leading part of this list (see addMasterUpgradeLayouts).
QStringList masterFileOrder()
{
    return QStringList{"Nommer", "Van & voorletters", "Werksure", "Uurtarief", "Verlofinkrement", "Ouderdom",
                       "Aktief", "LBS", "WVF", "Vakbond", "Betaalmetode", "Posbenaming", "Departement",
                       "Gradering", "Toegang", "Taalvoorkeur", "Datum indiens", "ID nommer", "Belasting nr",
                       "Bankrekeningnr", "Tipe rekening", "Taknommer", "Bank", "Volle voorname", "Huistelefoon"}
           + seq("Posadreslyn", 1, 4)
           + QStringList{"Poskode", "Geslag", "Huwelikstatus", "Rede vir ontslag", "Datum ontslag", "Foto",
                         "FotoKlein", "Punt", "Benutting", "Werkspan", "Verlofbegin", "Verlofopgehoop", "BV",
                         "OV", "SV", "MV", "ASV", "Skofnr", "KryOortyd", "Magneetnr", "IRP5", "AardPersoon",
                         "Handelsnaam", "Voorletters", "Paspoortno", "BKnommer", "Ooraftrekking", "Betaalper",
                         "Betaalpergewerk", "Vastekoers", "Aanwysingsnommer", "RedeKode", "Geboortedatum",
                         "Bloedgroep", "Allergie", "Naasbestaande", "NaasbTel", "HuisDokter", "DokterTel",
                         "Krimrekord", "Voordele", "SkillsDev", "Kwalifikasie", "MoederTaal", "Epos",
                         "Webadres", "Alfanommer"}
           + seq("Verw", 11, 20)
           + QStringList{"BBB", "BUIF", "UIF2", "Diensstatus", "UIFRedekode", "Verwysing", "Bedrag",
                         "Bekwaamheid", "Kwaliteit", "Werktempo", "Netheid", "Teenwoordig", "Gedrag", "Houding",
                         "Lojaliteit", "Fisiek", "Geestes", "Betroubaar", "Skoengrootte", "Oorpakgrootte",
                         "BKlere1"}
           + seq("Bklere", 2, 9) + QStringList{"Bklere0"} + seq("Tool", 1, 9)
           + QStringList{"Tool0", "Disabled", "Designation", "Function", "Category", "Level", "Terminated",
                         "Promoted", "Recruited", "Equity", "Permanent", "Trained", "Certificate",
                         "PasspCountry", "Werktel", "Fax", "Cell", "BusUnitnr", "BusComplex", "BusStreetnr",
                         "BusStreet", "BusSuburb", "BusCity", "BusPostal", "ResUnitnr", "ResComplex",
                         "ResStreetnr", "ResStreet", "ResSuburb", "ResCity", "ResPostal", "AccountType",
                         "Branchname", "AccountHolder", "HolderRelation", "ETI", "SIC", "SEZ",
                         "PostalisStreet", "PostalisBox", "PostalisBag", "Postal3251", "Postal3280",
                         "POBranch", "PostalisCO", "PostalBoxNo", "PostalUnitNo", "PostalComplex",
                         "Postal3218", "AltID", "AltIDNo", "CountryCode", "CCodeRes", "CareOfPerson",
                         "BoxOrBag", "CCodePostal", "CCodeStreet", "PoskodeRes"};
}

TableLayout employeeMaster()
{
    TableLayout t("AANSTEL");
    addMasterJobFields(t);
    addMasterPersonalFields(t);
    addMasterEvaluationFields(t);
    addMasterEquityFields(t);
    addMasterAddressFields(t);
    // Leave in two decimals, the age and the evaluation score in one, the
    // periods worked in four.
    t.display({"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV", "Verlofinkrement"}, "#0.00")
        .display({"Ouderdom1", "evalpunt"}, "#0.0")
        .display({"Betaalpergewerk"}, "#0.0000");
    // The tax number in its ten digits, also while it is typed.
    t.display({"Belasting nr"}, kTaxNumberPicture).edit({"Belasting nr"}, kTaxNumberPicture);
    t.storedOrder(masterFileOrder())
        .primaryKey({"Nommer"})
        .index("Numeries", {"Nommer"}, true)
        .index("Snumeries", {"Nommer"});  // the secondary index the detail links and reports use
    return t;
}

// The upgrade cursors read a file of an older layout, whose fields are the
// first ones of the current file order; the export cursor reads every
// stored field of the current one.
void addMasterUpgradeLayouts(LayoutSet &set, const TableLayout &master)
{
    const QStringList order = masterFileOrder();
    set.components.append({"Table_oud", master.subset(order.mid(0, 160))});
    set.components.append({"Table_nuut", master.subset(order.mid(0, 173))});
    set.components.append({"Table_Aanstel3", master.subset(order)});
    set.components.append({"TableExport3", master.subset(order)});
}

void addMasterViews(LayoutSet &set, const TableLayout &master)
{
    // Second view of the employee master, by surname, for pick lists.
    set.components.append({"Table36", master.subset({"Nommer", "Werksure", "Uurtarief", "Van & voorletters"})});
    // The employee of the debt ledger's current line.
    set.components.append({"Trek", master.subset({"Nommer", "Van & voorletters"})});
    addMasterUpgradeLayouts(set, master);
}

void addConductTables(LayoutSet &set)
{
    // Warnings given to an employee.
    set.tables.append(TableLayout("WAARSKU")
                          .field("Datum", Dt).str("Opmerking", 70).field("KlokNr", Small)
                          .field("Oortreding", Memo).field("Dissiplinere stappe", Memo)
                          .index("KlokNr", {"KlokNr"}));
    // Commendations of an employee.
    set.tables.append(TableLayout("AANPRYS")
                          .field("KlokNr", Small).field("Datum", Dt).str("Prys", 70).field("Aanprysing", Memo)
                          .index("KlokNr", {"KlokNr"}));
    // Personnel remarks on an employee, negative and positive.
    set.tables.append(TableLayout("PERSOPM")
                          .field("KlokNr", Small).field("Datum", Dt).field("Debiete", Memo)
                          .field("Krediete", Memo)
                          .index("KlokNr", {"KlokNr"}));
    // Free detail notes on an employee, deleted with the employee.
    set.tables.append(TableLayout("AANSTEL1")
                          .field("Kloknr", Small).str("Onderwerp", 40).field("Besonderhede", Memo)
                          .index("Kloknr", {"Kloknr"}));
}

void addCareerTables(LayoutSet &set)
{
    // Appointment and promotion history of an employee.
    set.tables.append(TableLayout("VORDER")
                          .field("Datum", Dt).str("Posnaam", 20).str("Gradering", 20).str("Departement", 20)
                          .field("Uurtarief", Cur).str("Opmerking", 70).field("KlokNr", Small)
                          .index("Kloksorteer", {"KlokNr"}));
    // Courses an employee attended, with the result.
    set.tables.append(TableLayout("KURSUSSE")
                          .field("KlokNr", Small).str("Kursusbeskrywing", 40).field("Datum", Dt)
                          .str("Tydperk", 20).field("%", Flt).str("Terugwerk", 40)
                          .index("Kloksorteer", {"KlokNr"}));
    // Dismissals and re-engagements of an employee.
    set.tables.append(TableLayout("Ontslag")
                          .field("Nr", FieldType::AutoInc).field("Nommer", Small).field("Indiensdatum", Dt)
                          .field("Ontslagdatum", Dt).field("RedeVirOntslag", Memo).str("EquityReason", 100)
                          .index("Nommer", {"Nommer"}));
}

void addDutyTables(LayoutSet &set)
{
    // Duties of an employee with their frequency and time.
    set.tables.append(TableLayout("PLIGTE")
                          .field("KlokNr", Small).str("Beskrywing", 70).str("Roetine", 20).str("Aktiwiteit", 20)
                          .field("Freq", Flt).field("Minute", Flt).calc("Subtot", Flt)
                          .index("Kloknrsorteer", {"KlokNr"}));
    // Duty versions of an employee.
    set.tables.append(TableLayout("PligVer")
                          .field("Nr", FieldType::AutoInc).field("No", Small).str("Plig", 50)
                          .index("Numeries", {"No"}));
    // Letters written to an employee.
    set.tables.append(TableLayout("Briewe")
                          .field("Nr", FieldType::AutoInc).field("No", Small).field("Datum", Dt)
                          .str("Verwysing", 10).str("Opskrif", 50).field("Brief", Memo)
                          .index("perNo", {"No"}));
}

}  // namespace

void addEmployeeTables(LayoutSet &set)
{
    // The employee master: one row per employee, current or former.
    const TableLayout master = employeeMaster();
    set.tables.append(master);
    addMasterViews(set, master);
    addConductTables(set);
    addCareerTables(set);
    addDutyTables(set);
}

}  // namespace kv::data
