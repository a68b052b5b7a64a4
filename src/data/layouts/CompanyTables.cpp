// Company record, chart of accounts, period calendar, users and access
// levels, tax-certificate source codes and the small lookup lists of a
// payroll folder, with the cursors that see them differently (the work-team
// lists and the older layouts that the data upgrade reads and writes).

#include "data/TableLayouts.h"

namespace kv::data {

namespace {

using store::FieldDef;

// --- company record -------------------------------------------------------

void addFirmaRunFields(TableLayout &t)
{
    t.str("Kleingeld_grootste", 4)
        .str("Afronding", 10)
        .str("Afronding1", 10)
        .str("BetaalPeriode", 15)
        .field("Periode", FieldType::Smallint)
        .str("BWspan", 20)
        .str("EWspan", 20)
        .field("BKlok", FieldType::Smallint)
        .field("EKlok", FieldType::Smallint)
        .str("Koevert", 15)
        .field("BPeriode", FieldType::Smallint)
        .field("EPeriode", FieldType::Smallint)
        .field("BRek", FieldType::Smallint)
        .field("ERek", FieldType::Smallint)
        .field("BPerDatum", FieldType::Date)
        .field("EPerDatum", FieldType::Date);
}

// Value of each note and coin in the last coin breakdown.
QStringList coinValueFields()
{
    return {"R200", "R100", "R50", "R20", "R10", "R5", "R2", "R1",
            "50c", "20c", "10c", "5c", "2c", "1c"};
}

void addFirmaBankAndSummaryFields(TableLayout &t)
{
    t.fields(coinValueFields(), FieldType::Money)
        .fields({"Bankadres1", "Bankadres2", "BankTel", "Bankfax", "Bankrek", "Banktak", "Telefoon", "Faks"},
                FieldType::String, 20)
        .str("Poskode", 10)
        .field("Verslagdatum", FieldType::Date)
        .fields({"Kleingeldtotaal", "Net", "Knt"}, FieldType::Currency)
        .str("FBoodsk", 40)
        .fields({"Tjek", "Bankoorp", "Gnote"}, FieldType::Currency)
        .str("Bankier", 30);
}

void addFirmaInterviewAndPrintFields(TableLayout &t)
{
    t.str("Aansoeker", 30)
        .str("Vraesteller", 30)
        .field("AansoekerPunt", FieldType::Float)
        .field("Aansoekeropm", FieldType::Memo)
        .field("Oortydtarief1", FieldType::Float)
        .field("Oortydtarief2", FieldType::Float)
        .fields({"Reelbegin", "Reels", "Ryhoogte"}, FieldType::Smallint)
        .str("Rugsteunaandrywer", 10);
}

void addFirmaIdentityFields(TableLayout &t)
{
    t.str("Adreslyn3", 35)
        .str("Adreslyn4", 35)
        .str("Diplomatiek", 3)
        .str("FirmaNaam", 70)
        .str("Adreslyn1", 35)
        .str("Adreslyn2", 35)
        .field("LBSnommer", FieldType::Float)
        .field("Belastingjaar", FieldType::Float)
        .str("IRP5NO", 8)
        .field("FirmaLogo", FieldType::Graphic)
        .str("MaatskappyNo", 20)
        .str("BelastingTabelle", 20)
        .field("Datumvoorbeeld", FieldType::Date)
        .str("WVFNommer", 30)
        .str("Epos", 100)
        .str("Webadres", 100);
}

void addFirmaReturnFields(TableLayout &t)
{
    t.fields({"TBBB", "TBUIF", "TUIF2"}, FieldType::Currency)
        .display({"TBBB", "TBUIF", "TUIF2"}, "#0.00")
        .field("Aantal", FieldType::Smallint)
        .str("SDLRefNo", 10)
        .str("UIFRefNo", 10)
        .field("TradeClass", FieldType::Smallint)
        .str("ComplexNo", 5)
        .str("SIC", 5)
        .str("SEZ", 5)
        .str("Complex", 30)
        .str("Surname", 30)
        .str("Position", 50)
        .str("Fax", 15)
        .str("Package", 70)
        .str("Diplomatic", 1);
}

// The fields in the order they stand in FIRMA.DB; the upgrade copies
// company records field by field in this order.
QStringList firmaFileOrder()
{
    QStringList order{"FirmaNaam", "BetaalPeriode", "Afronding", "Afronding1", "Rugsteunaandrywer", "Periode",
                      "BWspan", "EWspan", "BKlok", "EKlok", "Kleingeld_grootste", "Reelbegin", "Reels",
                      "Verslagdatum", "Ryhoogte", "Koevert", "BPeriode", "EPeriode", "BRek", "ERek",
                      "BPerDatum", "EPerDatum"};
    order << coinValueFields();
    order << QStringList{"Bankier", "Bankadres1", "Bankadres2", "BankTel", "Bankfax", "Bankrek", "Banktak",
                         "Telefoon"};
    order << seq("Adreslyn", 1, 4);
    order << QStringList{"Faks", "Poskode", "Kleingeldtotaal", "Net", "Knt", "FBoodsk", "Tjek", "Bankoorp",
                         "Gnote", "Aansoeker", "Vraesteller", "AansoekerPunt", "Aansoekeropm",
                         "Oortydtarief1", "Oortydtarief2", "LBSnommer", "Diplomatiek", "Belastingjaar",
                         "IRP5NO", "FirmaLogo", "MaatskappyNo", "BelastingTabelle", "Datumvoorbeeld",
                         "WVFNommer", "Epos", "Webadres", "TBBB", "TBUIF", "TUIF2", "Aantal", "SDLRefNo",
                         "UIFRefNo", "TradeClass", "ComplexNo", "Complex", "SIC", "SEZ", "Surname",
                         "Position", "Fax", "Package", "Diplomatic"};
    return order;
}

TableLayout firmaTable()
{
    TableLayout t("FIRMA");
    addFirmaRunFields(t);
    addFirmaBankAndSummaryFields(t);
    addFirmaInterviewAndPrintFields(t);
    addFirmaIdentityFields(t);
    addFirmaReturnFields(t);
    t.storedOrder(firmaFileOrder());
    return t;
}

// --- accounts, periods, users ----------------------------------------------

TableLayout rekeningTable()
{
    TableLayout t("REKENING");
    t.field("No", FieldType::Smallint)
        .str("Beskrywing", 20)
        .field("Debiet", FieldType::Currency)
        .field("Krediet", FieldType::Currency)
        .str("Soort", 10)
        .field("Natura", FieldType::Smallint)
        .field("Vaste", FieldType::Smallint)
        .fields({"WVF", "Bel", "Vakb"}, FieldType::Float)
        .str("Eenh", 10)
        .field("Vloer", FieldType::Currency)
        .field("Plafon", FieldType::Currency)
        .fields(seq("Rek", 14, 19), FieldType::Float)
        .str("Kode", 5)
        .str("KodeBeskrywing", 100)
        .str("Indikator", 1)
        .str("Klaringno", 11)
        .field("ETI", FieldType::Smallint);
    QStringList order{"No", "Beskrywing", "Soort", "Natura", "Vaste", "WVF", "Bel", "Vakb"};
    order << seq("Rek", 14, 19);
    order << QStringList{"Eenh", "Debiet", "Krediet", "Vloer", "Plafon", "Kode", "KodeBeskrywing",
                         "Indikator", "Klaringno", "ETI"};
    t.storedOrder(order).primaryKey({"No"}).index("numeries", {"No"});
    return t;
}

TableLayout periodesTable()
{
    TableLayout t("PERIODES");
    t.field("Periodenr", FieldType::Smallint)
        .field("Begindatum", FieldType::Date)
        .field("Einddatum", FieldType::Date)
        .str("Opdateer", 3)
        .fields({"NrWkn", "NrUif", "NrSdl"}, FieldType::Smallint)
        .fields({"PayableUIF", "PayableSDL", "LeviableUIF", "LeviableSDL", "PAYE"}, FieldType::Currency)
        .calc("Total", FieldType::Currency)
        .field("NrETI", FieldType::Smallint)
        .field("ETI", FieldType::Currency)
        .primaryKey({"Periodenr"});
    return t;
}

TableLayout wagwoordTable()
{
    TableLayout t("WAGWOORD");
    t.str("Gebruiker", 20).str("Wagwoord", 255).field("Toegang", FieldType::Smallint);
    return t;
}

TableLayout toegangTable()
{
    TableLayout t("TOEGANG");
    t.field("Toegangsvlak", FieldType::Smallint).str("Beskrywing", 20);
    return t;
}

// --- tax codes, certificate creator, contributions, coins -------------------

TableLayout kodesTable()
{
    TableLayout t("Kodes");
    t.field("Grp", FieldType::Smallint)
        .str("Kode", 5)
        .str("Beskrywing", 100)
        .str("GrpBeskrywing", 30)
        .calc("BuiteKode", FieldType::String, 4)
        .index("Numeries", {"Grp", "Kode"});
    return t;
}

TableLayout skepperTable()
{
    TableLayout t("Skepper");
    t.str("Skepper", 70)
        .field("LBSnommer", FieldType::Float)
        .str("Kontakpersoon", 30)
        .str("Telefoon", 16)
        .str("Telefoon2", 16)
        .fields(seq("Adreslyn", 1, 4), FieldType::String, 35)
        .field("Poskode", FieldType::Float)
        .field("Generasie", FieldType::Float)
        .str("Indikator", 4)
        .field("GenerasieRekord", FieldType::Memo)
        .field("Datum", FieldType::Date)
        .field("FindatumEerste", FieldType::Date)
        .field("FindatumLaaste", FieldType::Date);
    return t;
}

TableLayout bydraesTable()
{
    TableLayout t("bydraes");
    t.str("Beskrywing", 30)
        .field("Werkgewer Rekening", FieldType::Smallint)
        .field("Werknemer Rekening", FieldType::Smallint);
    return t;
}

TableLayout kleingTable()
{
    TableLayout t("KLEING");
    t.field("Bedrag", FieldType::Currency)
        .fields({"R200", "R100", "R50", "R20", "R10", "R5", "R2", "R1", "C50", "C20", "C10", "C5", "C2", "C1"},
                FieldType::Float);
    return t;
}

// --- departments and job titles ---------------------------------------------

TableLayout deptTable()
{
    TableLayout t("DEPT");
    t.str("Departement", 20)
        .fields({"BManure", "WManure", "BPers", "Wpers"}, FieldType::Float)
        .fields({"BLede", "WLede"}, FieldType::Smallint)
        .fields({"BKoste", "WKoste"}, FieldType::Currency)
        .field("Hoev", FieldType::Float)
        .field("Bedrag", FieldType::Currency);
    return t;
}

TableLayout posnaamTable()
{
    TableLayout t("POSNAAM");
    t.str("Posbenaming", 20)
        .fields({"Uurtarief", "Ure", "BManure", "WManure", "WPers", "Bpers", "WLede"}, FieldType::Float)
        .field("WKoste", FieldType::Currency)
        .str("Omskrywing", 100)
        .calc("BKoste", FieldType::Currency)
        .calc("BLede", FieldType::Integer)
        .field("Voordele", FieldType::Memo)
        .primaryKey({"Posbenaming"});
    return t;
}

TableLayout posDetTable()
{
    TableLayout t("PosDet");
    t.field("Nr", FieldType::AutoInc).str("Posnaam", 20).str("Plig", 50).index("perPosnaam", {"Posnaam"});
    return t;
}

TableLayout posbeskTable()
{
    TableLayout t("Posbesk");
    t.str("Posbeskrywings", 100);
    return t;
}

// --- payslip and envelope lists ---------------------------------------------

TableLayout koevertTable()
{
    TableLayout t("Koevert");
    t.fields({"Beskrywing", "Taal1", "Taal2", "Taal3"}, FieldType::String, 40)
        .field("Left", FieldType::Smallint)
        .field("Top", FieldType::Smallint)
        .field("Visible", FieldType::Boolean);
    return t;
}

TableLayout wspanTable()
{
    TableLayout t("WSPAN");
    t.str("Werkspan", 20)
        .field("Mans", FieldType::Smallint)
        .field("Vroue", FieldType::Smallint)
        .index("alfabeties", {"Werkspan"});
    return t;
}

TableLayout oneStringTable(const QString &table, const QString &field, int size)
{
    TableLayout t(table);
    t.str(field, size);
    return t;
}

TableLayout gradTable()
{
    TableLayout t("GRAD");
    t.str("Gradering", 20).str("Omskrywing", 100);
    return t;
}

// --- older layouts read and written by the data upgrade ---------------------

// A layout named `table` with the given fields in the given order; string
// sizes listed in `sizes` replace those of the current layout.
TableLayout fileLayout(const QString &table, const QList<FieldDef> &fields,
                       const QList<QPair<QString, int>> &sizes = {})
{
    TableLayout t(table);
    for (const FieldDef &f : fields) {
        int size = f.size;
        for (const auto &s : sizes)
            if (s.first.compare(f.name, Qt::CaseInsensitive) == 0)
                size = s.second;
        t.field(f.name, f.type, size);
    }
    return t;
}

// The stored fields of `full` in file order, without the named ones.
QList<FieldDef> storedWithout(const TableLayout &full, const QStringList &dropped)
{
    QList<FieldDef> out;
    for (const FieldDef &f : full.storedFields())
        if (!dropped.contains(f.name, Qt::CaseInsensitive))
            out.append(f);
    return out;
}

TableLayout withIndexesOf(TableLayout layout, const TableLayout &full)
{
    for (const auto &i : full.indexes())
        layout.index(i.name, i.fields, i.unique, i.caseInsensitive);
    return layout;
}

void addUpgradeComponents(LayoutSet &set, const TableLayout &firma, const TableLayout &rekening,
                          const TableLayout &periodes)
{
    const QStringList firma3Fields{"Surname", "Position", "Fax", "Package", "Diplomatic"};
    const QStringList firma2Fields{"SIC", "SEZ"};
    set.components.append({"TableFirma3", fileLayout("FIRMA3", storedWithout(firma, {}))});
    set.components.append({"table_firma_nuut", fileLayout("FIRMA2", storedWithout(firma, firma3Fields))});
    set.components.append({"table_firma_oud", fileLayout("FIRMA", storedWithout(firma, firma3Fields + firma2Fields),
                                                         {{"Complex", 25}})});

    set.components.append(
        {"Table_rekening_nuut", withIndexesOf(fileLayout("REKENING", storedWithout(rekening, {})), rekening)});
    set.components.append(
        {"Table_rekening_oud", withIndexesOf(fileLayout("REKENING", storedWithout(rekening, {"ETI"})), rekening)});

    set.components.append({"table_period_nuut", fileLayout("PERIODES", storedWithout(periodes, {}))});
    set.components.append({"table_period_oud", fileLayout("PERIODES", storedWithout(periodes, {"NrETI", "ETI"}))});
}

}  // namespace

void addCompanyTables(LayoutSet &set)
{
    const TableLayout firma = firmaTable();
    const TableLayout rekening = rekeningTable();
    const TableLayout periodes = periodesTable();
    const TableLayout wspan = wspanTable();

    // The one-row company record: settings, current period, processing ranges, coin totals.
    set.tables.append(firma);
    // Chart of accounts; the first twenty accounts back the pay-sheet slots.
    set.tables.append(rekening);
    // Pay-period calendar of the tax year with the statutory totals of each period.
    set.tables.append(periodes);
    // Users of the payroll with their passwords and access levels.
    set.tables.append(wagwoordTable());
    // Descriptions of the five access levels.
    set.tables.append(toegangTable());
    // Tax-certificate source codes offered for accounts.
    set.tables.append(kodesTable());
    // Creator and contact details of the tax-certificate reconciliation file.
    set.tables.append(skepperTable());
    // Contributions with the accounts of the employer's and the employee's share.
    set.tables.append(bydraesTable());
    // Notes and coins per cash-paid employee from the last coin breakdown.
    set.tables.append(kleingTable());
    // Departments with budgeted and actual planning figures.
    set.tables.append(deptTable());
    // Job titles with rates and budgets.
    set.tables.append(posnaamTable());
    // Duties per job title.
    set.tables.append(posDetTable());
    // Job descriptions.
    set.tables.append(posbeskTable());
    // Labels of the pay-envelope layout with their texts and positions.
    set.tables.append(koevertTable());
    // Work teams with the numbers of men and women in each.
    set.tables.append(wspan);
    // Bank names.
    set.tables.append(oneStringTable("BANK", "Bank", 30));
    // Grades with their descriptions.
    set.tables.append(gradTable());
    // The message printed on payslips.
    set.tables.append(oneStringTable("BOODSK", "Boodskap", 100));

    // The work-team list in alphabetical order sees only the team names; the
    // second view counts men and women per team.
    set.components.append({"Table4", wspan.subset({"Werkspan"})});
    set.components.append({"Table26", wspan.subset({"Werkspan", "Mans", "Vroue"})});

    addUpgradeComponents(set, firma, rekening, periodes);
}

}  // namespace kv::data
