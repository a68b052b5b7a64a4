/*
 * Builds and owns the data module: the tables, queries and data sources through which the
 * payroll's data is reached. Static spec lists describe the tables; the constructor turns them
 * into objects, binds these to the public members by name, links details to masters and installs
 * the table rules. Ownership lies in m_dataSets and m_sources, while the name maps and members
 * hold plain pointers into them. The order of m_dataSets matters, since closing runs through it
 * backwards and refreshing forwards. A payroll is reached by calling pointAt, which leaves all
 * closed, and then openLive.
 */
#include "data/Unitdata.h"

#include "data/TableLayouts.h"
#include "data/TableRules.h"
#include "platform/rtl/Errors.h"

namespace kv::data {

using store::ClientDataSet;
using store::DataSource;
using store::Query;
using store::Table;

// The constructor doesn't set this pointer; whoever creates the module must assign it. The
// destructor resets it, but only when it points at the module being destroyed.
TFormdata *Formdata = nullptr;

namespace {

// A row gives component name, table, index name, index fields, master, master fields and data
// source; an empty text means none. Table18, for instance, reads SKULD1 in the order of Rekening
// and follows field No of Table1. Keep a master above its details: opening, refreshing and closing
// rely on the row order. Several components may read one table through cursors of their own:
// Table3 and Table25 both read Bstaat1, but only Table3 has an index and follows Table6.
static const std::vector<ComponentSpec> kLive = {
{"Tablemagt", "FIRMA", "", "", "", "", "DataSource1", 93},
    {"Tabletoegangd", "TOEGANG", "", "", "", "", "DataSourceToegangd", 2},
    {"Tablewagwd", "WAGWOORD", "", "", "", "", "DataSourceWagwd", 3},
    {"Table1", "REKENING", "numeries", "", "", "", "DataSource2", 24},
    {"Table2", "KLEING", "", "", "", "", "DataSource3", 15},
    {"Table4", "WSPAN", "alfabeties", "", "", "", "DataSource4", 1},
    {"Table5", "BOODSK", "", "", "", "", "DataSource5", 1},
    {"Table6", "PERIODES", "", "", "", "", "DataSource6", 15},
    {"Table7", "BANK", "", "", "", "", "DataSource7", 1},
    {"Table8", "GRAD", "", "", "", "", "DataSource8", 2},
    {"Table9", "DEPT", "", "", "", "", "DataSource9", 11},
    {"Table10", "POSNAAM", "", "", "", "", "DataSource10", 13},
    {"Table11", "AKTIWIT", "", "", "", "", "DataSource11", 8},
    {"Table12", "AANSTEL", "Numeries", "", "", "", "DataSource12", 192},
    {"Table13", "WAARSKU", "", "KlokNr", "Table12", "Nommer", "DataSource13", 5},
    {"Table14", "AANPRYS", "", "KlokNr", "Table12", "Nommer", "DataSource14", 4},
    {"Table15", "PERSOPM", "", "KlokNr", "Table12", "Nommer", "DataSource15", 4},
    {"Table16", "BSTAAT", "Numeries", "", "", "", "DataSource16", 271},
    {"Table17", "AANSTEL1", "", "Kloknr", "Table12", "Nommer", "DataSource17", 3},
    {"Table18", "SKULD1", "", "Rekening", "Table1", "No", "DataSource18", 3},
    {"Table19", "SKULD2", "", "Rekening;Klok", "Table18", "Rekening;Klok", "DataSource19", 9},
    {"Table20", "JOERNAAL", "", "", "", "", "DataSource20", 12},
    {"Table21", "Trsaksie", "klokrekper", "", "", "", "DataSource21", 14},
    {"Table22", "Repdet1", "numeries", "", "", "", "DataSource22", 2},
    {"Table23", "Repdet2", "", "Nommer", "Table22", "Nommer", "DataSource23", 3},
    {"Table30", "DKTipes", "alfabeties", "", "", "", "DataSource30", 1},
    {"Table31", "Dkontr", "alfabeties", "", "Table30", "SoortDK", "DataSource31", 0},
    {"Table32", "VORDER", "Kloksorteer", "", "Table12", "Nommer", "DataSource32", 7},
    {"Table33", "KURSUSSE", "Kloksorteer", "", "Table12", "Nommer", "DataSource33", 6},
    {"Table34", "LEAVE", "Numeries", "", "Table12", "Nommer", "DataSource34", 10},
    {"Table35", "PLIGTE", "Kloknrsorteer", "", "Table12", "Nommer", "DataSource35", 7},
    {"Table37", "Posbesk", "", "", "", "", "DataSource37", 1},
    {"Table36", "Aanstel", "Snumeries", "", "", "", "DataSource36", 4},
    {"Table38", "Koevert", "", "", "", "", "DataSource38", 7},
    {"KlokDataTable", "Klokdata", "", "", "", "", "DataSource39", 4},
    {"Table40", "Klokstel", "", "", "", "", "DataSource40", 6},
    {"KlokOpsTable", "Klokops", "Numeries", "", "Table16", "Nommer", "DataSource41", 7},
    {"KlokDopsTable", "Klokdops", "", "Nommer", "Table16", "Nommer", "KlokDopsSource", 14},
    {"Table24", "Trsaksie", "", "Klok;Rekening", "Table23", "Nommer;Rekening", "DataSource24", 11},
    {"Trek", "Aanstel", "Snumeries", "", "Table18", "Klok", "dsrek", 2},
    {"Table29", "Bstaat", "Numeries", "", "", "", "DataSource29", 6},
    {"Table43", "Kodes", "Numeries", "", "", "", "DataSource43", 5},
    {"Table44", "Tax", "", "Nommer", "Table16", "Nommer", "DataSource44", 7},
    {"Table45", "Skepper", "", "", "", "", "DataSource45", 16},
    {"Table46", "Tax1", "", "Nommer", "Table16", "Nommer", "DataSource46", 7},
    {"Table47", "Tax2", "", "Nommer", "Table16", "Nommer", "DataSource47", 7},
    {"Table48", "Tax3", "", "Nommer", "Table16", "Nommer", "DataSource48", 7},
    {"Table49", "Tax4", "", "Nommer", "Table16", "Nommer", "DataSource49", 7},
    {"Table50", "ATProjek", "", "", "", "", "DataSource50", 4},
    {"Table51", "ATAktiw", "", "", "", "", "DataSource51", 4},
    {"Table52", "MToedeel", "", "", "", "", "DataSource52", 7},
    {"Table53", "ToeDet", "Numeries", "", "Table16", "Nommer", "DataSource53", 6},
    {"Table54", "DKTAAL", "perTipe", "", "Table30", "SoortDK", "DataSource54", 3},
    {"Table55", "DKPara", "", "DKTipe;Taal", "Table54", "DKTipe;Taal", "DataSource55", 6},
    {"Table56", "PligVer", "Numeries", "", "Table12", "Nommer", "DataSource56", 3},
    {"Table57", "Briewe", "perNo", "", "Table12", "Nommer", "DataSource57", 6},
    {"Table58", "PosDet", "perPosnaam", "", "Table10", "Posbenaming", "DataSource58", 3},
    {"VakansieTable", "Vakansie", "", "", "", "", "VakansieSource", 2},
    {"SkofUreTable", "SkofUre", "", "", "", "", "SkofUreSource", 7},
    {"BydraeTable", "bydraes", "", "", "", "", "BydraeSource", 3},
    {"Table3", "Bstaat1", "PerNumeries", "", "Table6", "Periodenr", "DataSource65", 229},
    {"Table25", "Bstaat1", "", "", "", "", "DataSource42", 228},
    {"Table26", "Wspan", "", "", "", "", "DSWerkspan", 3},
    {"TableOntslag", "Ontslag", "", "Nommer", "Table12", "Nommer", "Ontslagsource", 6},
    {"TableBSUre", "BSure", "", "", "", "", "DSUre", 4},
    {"TableFprint", "fingerprint", "", "", "", "", "SFprint", 8},
    {"TableFPrints", "fingerprints", "numeries", "", "Table12", "Nommer", "SFprints", 11},
    {"Table27", "Name", "numeries", "", "", "", "DataSource59", 13},
    {"Table28", "Name1", "numeries", "", "", "", "DataSource60", 8},
    {"Table39", "Name2", "numeries", "", "", "", "DataSource61", 8},
    {"Table41", "Name3", "numeries", "", "", "", "DataSource62", 8},
    {"Table42", "Name4", "numeries", "", "", "", "DataSource63", 8},
    {"TableRegister", "register", "datumorde", "", "Table16", "Nommer", "DSRegister", 33},
    {"Tableklokdetail", "Klokdetail", "tydorde", "", "Table16", "Nommer", "SKlokdetail", 5},
    {"TableData1", "Data1", "Tydorder", "", "", "", "", 6},
    {"Tablekdata", "Data", "Tydorder", "", "", "", "", 9},
    {"TableRegister1", "register1", "datumorde", "", "", "", "", 32},
    {"TableKlokdetail1", "Klokdetail1", "tydorde", "", "", "", "", 6},
    {"Table_ETI", "ETIReport", "num", "", "Table16", "Nommer", "DS_ETI", 16},
    {"TableEti", "ETI_split", "numeries", "", "Table12", "Nommer", "DSEti", 15},
    {"Table_ETIsummary", "ETIMaand", "numeries", "", "", "", "DS_ETIsummary", 7},
    {"TableETI_pers", "ETIReport", "num", "", "Table12", "Nommer", "DS_ETI_pers", 17},
    {"Table_etirep1", "ETIReport1", "numeries", "", "", "", "DS_EtiRep1", 11},
    {"TableNam", "NamKodes", "namorder", "", "Table16", "Nommer", "DSNam", 31},
    {"EMP_Detail", "EMP_Detail", "Main", "", "", "", "DS_EMPDetail", 14},
    {"Recon_Detail", "Recon_Detail", "Main", "", "", "", "DS_ReconDetail", 8},
    {"TableActivities", "Activities", "Main", "", "", "", "DS_Activities", 9},
    {"TableCostingAccounts", "CostingAccounts", "Main", "", "", "", "DS_CostingAccounts", 2},
    {"TablePWMain", "PWMain", "Main", "", "", "", "DS_PWMain", 37},
    {"TablePWDetail", "PWDetail", "Main", "", "TablePWMain", "No", "DS_PWDetail", 13},
};

// Mostly pairs of cursors, `_oud` and `_nuut`, that name the same table and index, as Table_oud
// and Table_nuut do with Aanstel; the company pair differs, with Firma and Firma2. No row names a
// master, and linkMasters leaves this group out, so a master entered here would have no effect.
// pointAt and openLive pass the group by as well: its users must set the database name and open
// the tables themselves.
static const std::vector<ComponentSpec> kUpgrade = {
{"Table_oud", "Aanstel", "Numeries", "", "", "", "DS_oud", 160},
    {"Table_nuut", "Aanstel", "Numeries", "", "", "", "DS_nuut", 173},
    {"table_firma_oud", "Firma", "", "", "", "", "DS_firma_oud", 86},
    {"table_firma_nuut", "Firma2", "", "", "", "", "DS_firma_nuut", 88},
    {"Table_bstaat_oud", "Bstaat", "Numeries", "", "", "", "DS_Bstaat_oud", 214},
    {"table_bstaat_nuut", "Bstaat", "Numeries", "", "", "", "DS_bstaat_nuut", 215},
    {"table_bstaat1_oud", "Bstaat1", "PerNumeries", "", "", "", "DS_bstaat1_oud", 221},
    {"table_bstaat1_nuut", "Bstaat1", "PerNumeries", "", "", "", "ds_bstaat1_nuut", 222},
    {"table_period_oud", "Periodes", "", "", "", "", "DS_period_oud", 12},
    {"table_period_nuut", "Periodes", "", "", "", "", "DS_period_nuut", 14},
    {"Table_rekening_oud", "Rekening", "numeries", "", "", "", "DS_rekening_oud", 23},
    {"Table_rekening_nuut", "Rekening", "numeries", "", "", "", "DS_rekening_nuut", 24},
    {"TableR_oud", "Rekon", "", "", "", "", "DS_Roud", 9},
    {"TableR_nuut", "Rekon", "", "", "", "", "DSR_nuut", 9},
    {"Table_bstaat_nuwer", "Bstaat", "", "", "", "", "DS_bstaat_nuwer", 248},
    {"Table_Aanstel3", "Aanstel", "Numeries", "", "", "", "DS_Aanstel3", 183},
    {"TableFirma3", "Firma3", "", "", "", "", "DSTableFirma3", 93},
};

// These have no data source of their own. TableExport3 follows TableExport2 on Nommer all the
// same, because linkMasters makes a source for such a master. TableExport2 must stay above
// TableExport3, as in the live list.
static const std::vector<ComponentSpec> kExport = {
    {"TableExportBS1", "Bstaat1", "PerNumeries", "", "", "", "", 222},
    {"TableExport2", "BSTAAT", "Numeries", "", "", "", "", 248},
    {"TableExport3", "AANSTEL", "", "Nommer", "TableExport2", "Nommer", "", 183},
};

// Ties a component name to the public member that gets its pointer. The name must match the spec
// row letter for letter, and case counts (`table_firma_oud`, but `Table_bstaat_oud`): a name that
// no spec has makes the lookup yield a null member. A component added to a spec list but not here
// is still created and can be found through table(), but the constructor leaves its member unset.
// So a new table needs a row in both places.
static const std::vector<std::pair<const char *, kv::store::Table *TFormdata::*>> kTableMembers = {
    {"Tablemagt", &TFormdata::Tablemagt},
    {"Tabletoegangd", &TFormdata::Tabletoegangd},
    {"Tablewagwd", &TFormdata::Tablewagwd},
    {"Table1", &TFormdata::Table1},
    {"Table2", &TFormdata::Table2},
    {"Table4", &TFormdata::Table4},
    {"Table5", &TFormdata::Table5},
    {"Table6", &TFormdata::Table6},
    {"Table7", &TFormdata::Table7},
    {"Table8", &TFormdata::Table8},
    {"Table9", &TFormdata::Table9},
    {"Table10", &TFormdata::Table10},
    {"Table11", &TFormdata::Table11},
    {"Table12", &TFormdata::Table12},
    {"Table13", &TFormdata::Table13},
    {"Table14", &TFormdata::Table14},
    {"Table15", &TFormdata::Table15},
    {"Table16", &TFormdata::Table16},
    {"Table17", &TFormdata::Table17},
    {"Table18", &TFormdata::Table18},
    {"Table19", &TFormdata::Table19},
    {"Table20", &TFormdata::Table20},
    {"Table21", &TFormdata::Table21},
    {"Table22", &TFormdata::Table22},
    {"Table23", &TFormdata::Table23},
    {"Table30", &TFormdata::Table30},
    {"Table31", &TFormdata::Table31},
    {"Table32", &TFormdata::Table32},
    {"Table33", &TFormdata::Table33},
    {"Table34", &TFormdata::Table34},
    {"Table35", &TFormdata::Table35},
    {"Table37", &TFormdata::Table37},
    {"Table36", &TFormdata::Table36},
    {"Table38", &TFormdata::Table38},
    {"KlokDataTable", &TFormdata::KlokDataTable},
    {"Table40", &TFormdata::Table40},
    {"KlokOpsTable", &TFormdata::KlokOpsTable},
    {"KlokDopsTable", &TFormdata::KlokDopsTable},
    {"Table24", &TFormdata::Table24},
    {"Trek", &TFormdata::Trek},
    {"Table29", &TFormdata::Table29},
    {"Table43", &TFormdata::Table43},
    {"Table44", &TFormdata::Table44},
    {"Table45", &TFormdata::Table45},
    {"Table46", &TFormdata::Table46},
    {"Table47", &TFormdata::Table47},
    {"Table48", &TFormdata::Table48},
    {"Table49", &TFormdata::Table49},
    {"Table50", &TFormdata::Table50},
    {"Table51", &TFormdata::Table51},
    {"Table52", &TFormdata::Table52},
    {"Table53", &TFormdata::Table53},
    {"Table54", &TFormdata::Table54},
    {"Table55", &TFormdata::Table55},
    {"Table56", &TFormdata::Table56},
    {"Table57", &TFormdata::Table57},
    {"Table58", &TFormdata::Table58},
    {"VakansieTable", &TFormdata::VakansieTable},
    {"SkofUreTable", &TFormdata::SkofUreTable},
    {"BydraeTable", &TFormdata::BydraeTable},
    {"Table3", &TFormdata::Table3},
    {"Table25", &TFormdata::Table25},
    {"Table26", &TFormdata::Table26},
    {"TableOntslag", &TFormdata::TableOntslag},
    {"TableBSUre", &TFormdata::TableBSUre},
    {"TableFprint", &TFormdata::TableFprint},
    {"TableFPrints", &TFormdata::TableFPrints},
    {"Table27", &TFormdata::Table27},
    {"Table28", &TFormdata::Table28},
    {"Table39", &TFormdata::Table39},
    {"Table41", &TFormdata::Table41},
    {"Table42", &TFormdata::Table42},
    {"TableRegister", &TFormdata::TableRegister},
    {"Tableklokdetail", &TFormdata::Tableklokdetail},
    {"TableData1", &TFormdata::TableData1},
    {"Tablekdata", &TFormdata::Tablekdata},
    {"TableRegister1", &TFormdata::TableRegister1},
    {"TableKlokdetail1", &TFormdata::TableKlokdetail1},
    {"Table_ETI", &TFormdata::Table_ETI},
    {"TableEti", &TFormdata::TableEti},
    {"Table_ETIsummary", &TFormdata::Table_ETIsummary},
    {"TableETI_pers", &TFormdata::TableETI_pers},
    {"Table_etirep1", &TFormdata::Table_etirep1},
    {"TableNam", &TFormdata::TableNam},
    {"EMP_Detail", &TFormdata::EMP_Detail},
    {"Recon_Detail", &TFormdata::Recon_Detail},
    {"TableActivities", &TFormdata::TableActivities},
    {"TableCostingAccounts", &TFormdata::TableCostingAccounts},
    {"TablePWMain", &TFormdata::TablePWMain},
    {"TablePWDetail", &TFormdata::TablePWDetail},
    {"Table_oud", &TFormdata::Table_oud},
    {"Table_nuut", &TFormdata::Table_nuut},
    {"table_firma_oud", &TFormdata::table_firma_oud},
    {"table_firma_nuut", &TFormdata::table_firma_nuut},
    {"Table_bstaat_oud", &TFormdata::Table_bstaat_oud},
    {"table_bstaat_nuut", &TFormdata::table_bstaat_nuut},
    {"table_bstaat1_oud", &TFormdata::table_bstaat1_oud},
    {"table_bstaat1_nuut", &TFormdata::table_bstaat1_nuut},
    {"table_period_oud", &TFormdata::table_period_oud},
    {"table_period_nuut", &TFormdata::table_period_nuut},
    {"Table_rekening_oud", &TFormdata::Table_rekening_oud},
    {"Table_rekening_nuut", &TFormdata::Table_rekening_nuut},
    {"TableR_oud", &TFormdata::TableR_oud},
    {"TableR_nuut", &TFormdata::TableR_nuut},
    {"Table_bstaat_nuwer", &TFormdata::Table_bstaat_nuwer},
    {"Table_Aanstel3", &TFormdata::Table_Aanstel3},
    {"TableFirma3", &TFormdata::TableFirma3},
    {"TableExportBS1", &TFormdata::TableExportBS1},
    {"TableExport2", &TFormdata::TableExport2},
    {"TableExport3", &TFormdata::TableExport3},
};

// The same binding for data sources, by the name in the spec's data source column. Tables with an
// empty column there, such as TableData1 and the export tables, have no row here. The sources of
// the five queries are missing too, because createQueries sets those members itself.
static const std::vector<std::pair<const char *, kv::store::DataSource *TFormdata::*>> kSourceMembers = {
    {"DataSource1", &TFormdata::DataSource1},
    {"DataSourceToegangd", &TFormdata::DataSourceToegangd},
    {"DataSourceWagwd", &TFormdata::DataSourceWagwd},
    {"DataSource2", &TFormdata::DataSource2},
    {"DataSource3", &TFormdata::DataSource3},
    {"DataSource4", &TFormdata::DataSource4},
    {"DataSource5", &TFormdata::DataSource5},
    {"DataSource6", &TFormdata::DataSource6},
    {"DataSource7", &TFormdata::DataSource7},
    {"DataSource8", &TFormdata::DataSource8},
    {"DataSource9", &TFormdata::DataSource9},
    {"DataSource10", &TFormdata::DataSource10},
    {"DataSource11", &TFormdata::DataSource11},
    {"DataSource12", &TFormdata::DataSource12},
    {"DataSource13", &TFormdata::DataSource13},
    {"DataSource14", &TFormdata::DataSource14},
    {"DataSource15", &TFormdata::DataSource15},
    {"DataSource16", &TFormdata::DataSource16},
    {"DataSource17", &TFormdata::DataSource17},
    {"DataSource18", &TFormdata::DataSource18},
    {"DataSource19", &TFormdata::DataSource19},
    {"DataSource20", &TFormdata::DataSource20},
    {"DataSource21", &TFormdata::DataSource21},
    {"DataSource22", &TFormdata::DataSource22},
    {"DataSource23", &TFormdata::DataSource23},
    {"DataSource30", &TFormdata::DataSource30},
    {"DataSource31", &TFormdata::DataSource31},
    {"DataSource32", &TFormdata::DataSource32},
    {"DataSource33", &TFormdata::DataSource33},
    {"DataSource34", &TFormdata::DataSource34},
    {"DataSource35", &TFormdata::DataSource35},
    {"DataSource37", &TFormdata::DataSource37},
    {"DataSource36", &TFormdata::DataSource36},
    {"DataSource38", &TFormdata::DataSource38},
    {"DataSource39", &TFormdata::DataSource39},
    {"DataSource40", &TFormdata::DataSource40},
    {"DataSource41", &TFormdata::DataSource41},
    {"KlokDopsSource", &TFormdata::KlokDopsSource},
    {"DataSource24", &TFormdata::DataSource24},
    {"dsrek", &TFormdata::dsrek},
    {"DataSource29", &TFormdata::DataSource29},
    {"DataSource43", &TFormdata::DataSource43},
    {"DataSource44", &TFormdata::DataSource44},
    {"DataSource45", &TFormdata::DataSource45},
    {"DataSource46", &TFormdata::DataSource46},
    {"DataSource47", &TFormdata::DataSource47},
    {"DataSource48", &TFormdata::DataSource48},
    {"DataSource49", &TFormdata::DataSource49},
    {"DataSource50", &TFormdata::DataSource50},
    {"DataSource51", &TFormdata::DataSource51},
    {"DataSource52", &TFormdata::DataSource52},
    {"DataSource53", &TFormdata::DataSource53},
    {"DataSource54", &TFormdata::DataSource54},
    {"DataSource55", &TFormdata::DataSource55},
    {"DataSource56", &TFormdata::DataSource56},
    {"DataSource57", &TFormdata::DataSource57},
    {"DataSource58", &TFormdata::DataSource58},
    {"VakansieSource", &TFormdata::VakansieSource},
    {"SkofUreSource", &TFormdata::SkofUreSource},
    {"BydraeSource", &TFormdata::BydraeSource},
    {"DataSource65", &TFormdata::DataSource65},
    {"DataSource42", &TFormdata::DataSource42},
    {"DSWerkspan", &TFormdata::DSWerkspan},
    {"Ontslagsource", &TFormdata::Ontslagsource},
    {"DSUre", &TFormdata::DSUre},
    {"SFprint", &TFormdata::SFprint},
    {"SFprints", &TFormdata::SFprints},
    {"DataSource59", &TFormdata::DataSource59},
    {"DataSource60", &TFormdata::DataSource60},
    {"DataSource61", &TFormdata::DataSource61},
    {"DataSource62", &TFormdata::DataSource62},
    {"DataSource63", &TFormdata::DataSource63},
    {"DSRegister", &TFormdata::DSRegister},
    {"SKlokdetail", &TFormdata::SKlokdetail},
    {"DS_ETI", &TFormdata::DS_ETI},
    {"DSEti", &TFormdata::DSEti},
    {"DS_ETIsummary", &TFormdata::DS_ETIsummary},
    {"DS_ETI_pers", &TFormdata::DS_ETI_pers},
    {"DS_EtiRep1", &TFormdata::DS_EtiRep1},
    {"DSNam", &TFormdata::DSNam},
    {"DS_EMPDetail", &TFormdata::DS_EMPDetail},
    {"DS_ReconDetail", &TFormdata::DS_ReconDetail},
    {"DS_Activities", &TFormdata::DS_Activities},
    {"DS_CostingAccounts", &TFormdata::DS_CostingAccounts},
    {"DS_PWMain", &TFormdata::DS_PWMain},
    {"DS_PWDetail", &TFormdata::DS_PWDetail},
    {"DS_oud", &TFormdata::DS_oud},
    {"DS_nuut", &TFormdata::DS_nuut},
    {"DS_firma_oud", &TFormdata::DS_firma_oud},
    {"DS_firma_nuut", &TFormdata::DS_firma_nuut},
    {"DS_Bstaat_oud", &TFormdata::DS_Bstaat_oud},
    {"DS_bstaat_nuut", &TFormdata::DS_bstaat_nuut},
    {"DS_bstaat1_oud", &TFormdata::DS_bstaat1_oud},
    {"ds_bstaat1_nuut", &TFormdata::ds_bstaat1_nuut},
    {"DS_period_oud", &TFormdata::DS_period_oud},
    {"DS_period_nuut", &TFormdata::DS_period_nuut},
    {"DS_rekening_oud", &TFormdata::DS_rekening_oud},
    {"DS_rekening_nuut", &TFormdata::DS_rekening_nuut},
    {"DS_Roud", &TFormdata::DS_Roud},
    {"DSR_nuut", &TFormdata::DSR_nuut},
    {"DS_bstaat_nuwer", &TFormdata::DS_bstaat_nuwer},
    {"DS_Aanstel3", &TFormdata::DS_Aanstel3},
    {"DSTableFirma3", &TFormdata::DSTableFirma3},
};

// Detail cursors whose link field is not the leading field of their order.
const QHash<QString, QString> &detailFieldOverrides()
{
    // The map has no entries, so linkMasters hands each detail an empty detail field text. An
    // override would be keyed by the detail's component name, such as Table13.
    static const QHash<QString, QString> overrides;
    return overrides;
}

// The pay lists read the pay sheets in the range of employee numbers and
// work teams that the processing wizard keeps in the company record.
QString payListSql(const QString &fields, const QString &method)
{
    // FIRMA is joined without a key, so a pay sheet comes once for each company record whose range
    // holds it: once with a single record, and not at all when FIRMA is empty. Both ends count, so
    // BKlok 10 and EKlok 20 take in employees 10 and 20. Werkspan is a text, so its range goes by
    // text order. `method` lands between the quotes as it is and must hold no quote itself; the
    // callers pass fixed words.
    return QStringLiteral("SELECT %1 FROM BSTAAT B, FIRMA F WHERE B.Betaal = 'Betaal' AND B.Betaalmetode = '%2' "
                          "AND B.Nommer >= F.BKlok AND B.Nommer <= F.EKlok "
                          "AND B.Werkspan >= F.BWspan AND B.Werkspan <= F.EWspan ORDER BY B.Nommer")
        .arg(fields, method);
}

}  // namespace

// The steps build on one another. Tables and queries are created first and fill the name maps; the
// members are then looked up in those maps; linking needs the tables of both linked groups to
// exist. Nothing is opened here and no database name is set, so the module can't show a payroll
// until pointAt and openLive have run.
TFormdata::TFormdata(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Formdata"));
    createTables(ComponentGroup::Live);
    createTables(ComponentGroup::Upgrade);
    createTables(ComponentGroup::Export);
    createQueries();
    // A member pointer can't be reached by its name at run time, so the list pairs the two and
    // `this->*member` writes through it.
    for (const auto &[name, member] : kTableMembers)
        this->*member = m_tables.value(QString::fromLatin1(name));
    for (const auto &[name, member] : kSourceMembers)
        this->*member = m_sourceByName.value(QString::fromLatin1(name));
    linkMasters();

    // This set has neither a spec row nor a data source. It is found through dataSet() but not
    // through table(), whose map holds only Table objects.
    auto cds = std::make_unique<ClientDataSet>(QStringLiteral("CDS_StelselNaam"));
    cds->FieldDefs().str(QStringLiteral("StelselNaam"), 50);
    // The plain pointer stays good after the move below, since moving a unique_ptr hands over the
    // object without relocating it. It has to be taken before the move, which leaves `cds` empty.
    CDS_StelselNaam = cds.get();
    m_byName.insert(cds->Name(), cds.get());
    m_dataSets.push_back(std::move(cds));
    // Comes last because it is given the whole module: by now the members are bound, the masters
    // linked and the client data set in place.
    installTableRules(*this);
}

// Closes all the sets, then cuts each table loose from its master's source while both still exist.
// The owning containers are destroyed only after this body has run, so no detail is still tied to
// a source when the objects go. The cast skips the queries and the client data set, which have no
// master here.
TFormdata::~TFormdata()
{
    closeAll();
    // Details go before their masters' data sources.
    for (auto it = m_dataSets.rbegin(); it != m_dataSets.rend(); ++it)
        if (auto *t = dynamic_cast<Table *>(it->get()))
            t->SetMasterSource(nullptr);
    // Another module may have become the current one; destroying this one must not clear that
    // pointer.
    if (Formdata == this)
        Formdata = nullptr;
}

const std::vector<ComponentSpec> &TFormdata::specs(ComponentGroup group)
{
    // The lists are static, so the returned reference stays valid for the whole run and callers
    // may loop over it directly.
    switch (group) {
    case ComponentGroup::Live: return kLive;
    case ComponentGroup::Upgrade: return kUpgrade;
    case ComponentGroup::Export: return kExport;
    }
    // Reached only by a value outside the enum, which the switch can't rule out; the function must
    // still return a list.
    return kLive;
}

// Makes a table for each row of the group, in row order, and appends it to m_dataSets, which gives
// closeAll and refreshOpenTables their order. Master columns are ignored at this stage, since
// linkMasters handles them once all the groups exist.
void TFormdata::createTables(ComponentGroup group)
{
    for (const ComponentSpec &spec : specs(group)) {
        const QString name = QString::fromLatin1(spec.name);
        const QString tableName = QString::fromLatin1(spec.table);
        auto table = std::make_unique<Table>(name);
        table->SetTableName(tableName);
        // The lookup takes the component name as well as the table name, as two cursors on one
        // table may need different layouts. When nothing is found, the table is left without a
        // preset layout.
        if (const store::TableLayout *layout = findComponentLayout(name, tableName))
            table->SetLayout(*layout);
        // The index name wins: where a row gives both, the index fields are ignored. Where it
        // gives neither, as for Table2, no order is set.
        if (*spec.indexName)
            table->SetIndexName(QString::fromLatin1(spec.indexName));
        else if (*spec.indexFields)
            table->SetIndexFieldNames(QString::fromLatin1(spec.indexFields));
        // The test looks at the first character, so an empty text means no source. The source is
        // built on the table's address, which the later move into m_dataSets doesn't change.
        if (*spec.dataSource) {
            auto src = std::make_unique<DataSource>(table.get());
            src->setObjectName(QString::fromLatin1(spec.dataSource));
            m_sourceByName.insert(src->objectName(), src.get());
            m_sources.push_back(std::move(src));
        }
        // Both maps only borrow the table; m_dataSets owns it from the next lines on. m_byName
        // also takes the queries and the client data set, so a component name must be unique
        // across all of them.
        m_tables.insert(name, table.get());
        m_byName.insert(name, table.get());
        m_dataSets.push_back(std::move(table));
    }
}

// Makes each detail follow its master through a data source on that master. It runs after all the
// groups are created, because it finds both ends by name in m_tables.
void TFormdata::linkMasters()
{
    for (ComponentGroup group : {ComponentGroup::Live, ComponentGroup::Export})
        for (const ComponentSpec &spec : specs(group)) {
            if (!*spec.master)
                continue;
            // The name comes from a spec row that createTables has already handled, so the table
            // is there; the pointer is used below without a check.
            Table *detail = m_tables.value(QString::fromLatin1(spec.name));
            Table *master = m_tables.value(QString::fromLatin1(spec.master));
            DataSource *source = nullptr;
            // Searches by the data set and not by name, so a source made below for an earlier
            // detail is found again and shared by the next detail of the same master.
            for (const auto &s : m_sources)
                if (s->dataSet() == master)
                    source = s.get();
            if (!source) {  // a master without a data source of its own
                // TableExport2 is such a master. The new source gets no name and no entry in
                // m_sourceByName, so dataSource() can't return it, but m_sources keeps it alive as
                // long as the others.
                auto src = std::make_unique<DataSource>(master);
                source = src.get();
                m_sources.push_back(std::move(src));
            }
            // The fields are set before the source, so that the link is complete at the moment the
            // detail is attached to its master.
            detail->SetMasterFields(QString::fromLatin1(spec.masterFields));
            detail->SetDetailFields(detailFieldOverrides().value(detail->Name()));
            detail->SetMasterSource(source);
        }
}

// Builds the four pay lists, one for each way of payment, and the list of active employees. The
// queries are made after the tables, so they stand behind them in m_dataSets: they are closed
// before the tables and refreshed after them.
void TFormdata::createQueries()
{
    using store::FieldType;
    // Creates a query with its data source, enters both under their names and hands ownership to
    // the module. The returned pointer is only borrowed.
    auto make = [&](const QString &name, const QString &sourceName, const QString &sql,
                    const store::TableLayout &layout) {
        auto q = std::make_unique<Query>(name);
        q->SetSQL(sql);
        // Query1 passes an empty layout and so gets none; the other four queries have their fields
        // fixed in advance.
        if (!layout.isEmpty())
            q->SetLayout(layout);
        auto src = std::make_unique<DataSource>(q.get());
        src->setObjectName(sourceName);
        // Taken before `q` is moved into m_dataSets, after which `q` is empty and could no longer
        // supply the address.
        Query *raw = q.get();
        m_sourceByName.insert(sourceName, src.get());
        m_byName.insert(name, raw);
        m_sources.push_back(std::move(src));
        m_dataSets.push_back(std::move(q));
        return raw;
    };
    const QString base = QStringLiteral("B.Nommer, B.Naam, B.Werkspan");
    // The fields of a pay list's layout stand in the same order as the columns of its select. Here
    // the three of `base` come first, then Betaalmetode, Bedrag, Hoev1 and Tarief1. Change the
    // layout and the column text together.
    store::TableLayout cash(QStringLiteral("Query2"));
    cash.field("nommer", FieldType::Smallint).str("naam", 30).str("werkspan", 20).str("betaalmetode", 20)
        .field("Bedrag", FieldType::Currency).field("Hoev1", FieldType::Float).field("Tarief1", FieldType::Currency);
    store::TableLayout wallet(QStringLiteral("Query3"));
    wallet.field("nommer", FieldType::Smallint).str("Naam", 30).str("werkspan", 20)
        .field("Bedrag", FieldType::Currency);
    store::TableLayout bank(QStringLiteral("Query4"));
    bank.field("nommer", FieldType::Smallint).str("naam", 30).str("werkspan", 20).str("betaalmetode", 20)
        .str("betaal", 10).field("bedrag", FieldType::Currency);
    // This layout is also the source of Query5's column list, so a field added here is selected as
    // well and must exist in AANSTEL under exactly this name.
    store::TableLayout active(QStringLiteral("Query5"));
    active.field("Nommer", FieldType::Smallint).str("Van & voorletters", 120).field("Werksure", FieldType::Float)
        .field("Uurtarief", FieldType::Currency).field("Verlofinkrement", FieldType::Float).str("Aktief", 8)
        .str("Posbenaming", 20).str("Gradering", 20).field("Punt", FieldType::Float).str("ID nommer", 20)
        .field("Datum ontslag", FieldType::Date).field("Datum indiens", FieldType::Date);

    // The four pay lists differ only in their columns and in the value of Betaalmetode. A pay
    // sheet with any other method, or whose Betaal is not 'Betaal', appears in none of them.
    Query1 = make(QStringLiteral("Query1"), QStringLiteral("DataSource64"),
                  payListSql(base + QStringLiteral(", B.Betaalmetode, B.Bedrag"), QStringLiteral("Tjekbetaling")),
                  {});
    Query2 = make(QStringLiteral("Query2"), QStringLiteral("DataSource25"),
                  payListSql(base + QStringLiteral(", B.Betaalmetode, B.Bedrag, B.Hoev1, B.Tarief1"),
                             QStringLiteral("Kontantuitbetaling")),
                  cash);
    Query3 = make(QStringLiteral("Query3"), QStringLiteral("DataSource26"),
                  payListSql(base + QStringLiteral(", B.Bedrag"), QStringLiteral("eWallet")), wallet);
    Query4 = make(QStringLiteral("Query4"), QStringLiteral("DataSource27"),
                  payListSql(base + QStringLiteral(", B.Betaalmetode, B.Betaal, B.Bedrag"),
                             QStringLiteral("Bankoorplasing")),
                  bank);
    // The names are quoted because some, such as "Van & voorletters" and "ID nommer", hold spaces
    // or signs that plain SQL would not read as one column name.
    QStringList activeCols;
    for (const store::FieldDef &f : active.fieldDefs())
        activeCols << store::quoteIdent(f.name);
    // Unlike the pay lists, this one ignores the ranges in the company record: it takes all
    // employees whose Aktief is 'Aktief', in the order of their numbers.
    Query5 = make(QStringLiteral("Query5"), QStringLiteral("DataSource28"),
                  QStringLiteral("SELECT %1 FROM AANSTEL WHERE Aktief = 'Aktief' ORDER BY Nommer")
                      .arg(activeCols.join(QStringLiteral(", "))),
                  active);
    // These five sources are not in kSourceMembers, so their members are bound here. `make` has
    // already entered them in the map, which is why this stands after the calls.
    DataSource64 = m_sourceByName.value(QStringLiteral("DataSource64"));
    DataSource25 = m_sourceByName.value(QStringLiteral("DataSource25"));
    DataSource26 = m_sourceByName.value(QStringLiteral("DataSource26"));
    DataSource27 = m_sourceByName.value(QStringLiteral("DataSource27"));
    DataSource28 = m_sourceByName.value(QStringLiteral("DataSource28"));
}

// Only makes sure that nothing is open; choosing a folder and opening the tables are left to
// pointAt and openLive.
void TFormdata::FormCreate()
{
    closeAll();
}

// Goes through the sets in the reverse order of creation. That puts details first because the spec
// lists name each master above its details, for instance Table1, then Table18, then Table19. The
// queries and the client data set are closed too.
void TFormdata::closeAll()
{
    // Details first, so that no detail follows a closing master.
    for (auto it = m_dataSets.rbegin(); it != m_dataSets.rend(); ++it)
        (*it)->Close();
}

// Refreshes only sets that are open and browsing. One in another state, such as an edit in
// progress, is passed over and keeps its old rows until a later call. Open queries are included,
// after the tables.
void TFormdata::refreshOpenTables()
{
    // Masters first: a detail then follows its master's fresh row.
    for (const auto &ds : m_dataSets)
        if (ds->Active() && ds->State() == store::DataSetState::Browse)
            ds->Refresh();
}

// Switches the module to another payroll. On return all the sets are closed, and the caller must
// open what it needs, usually through openLive. The upgrade tables keep the database name they
// had.
void TFormdata::pointAt(const QString &payrollFolder, const QString &programFolder)
{
    // Has to come first: the sets may still be open on the previous folder, and the lines below
    // change the session and the database names under them.
    closeAll();
    m_payrollFolder = payrollFolder;
    m_programFolder = programFolder;
    store::Session::instance().attach(payrollFolder, programFolder, QStringLiteral("prog"));
    for (const ComponentSpec &spec : specs(ComponentGroup::Live)) {
        Table *t = m_tables.value(QString::fromLatin1(spec.name));
        // These three tables are kept in the program folder and so are common to all payrolls. The
        // test uses the component name, not the table name: Tablekdata reads Data there, while
        // TableData1 reads Data1 in the payroll folder. A new shared table must be added to this
        // test, or it is looked for in the payroll folder.
        const bool shared = t->Name() == QLatin1String("EMP_Detail") || t->Name() == QLatin1String("Recon_Detail")
                            || t->Name() == QLatin1String("Tablekdata");
        t->SetDatabaseName(shared ? programFolder : payrollFolder);
    }
    // No export table is shared, so the whole group goes to the payroll folder.
    for (const ComponentSpec &spec : specs(ComponentGroup::Export))
        m_tables.value(QString::fromLatin1(spec.name))->SetDatabaseName(payrollFolder);
    // The queries are in no spec list, so they are named one by one. A sixth query must be added
    // here, or it would not move to the new payroll with the rest.
    for (Query *q : {Query1, Query2, Query3, Query4, Query5})
        q->SetDatabaseName(payrollFolder);
}

// Opens in list order, so a master is already open when its detail follows it. It needs a prior
// pointAt, which sets the folders. Export tables, upgrade tables and queries stay closed.
void TFormdata::openLive()
{
    for (const ComponentSpec &spec : specs(ComponentGroup::Live))
        m_tables.value(QString::fromLatin1(spec.name))->Open();
}

// Finds tables of all three groups by exact component name. An unknown name gives null, and so
// does the name of a query or of the client data set.
Table *TFormdata::table(const QString &componentName) const
{
    return m_tables.value(componentName);
}

// Also finds the sources of the queries, such as DataSource25. Gives null for an unknown name; the
// module keeps ownership of what it returns.
DataSource *TFormdata::dataSource(const QString &name) const
{
    return m_sourceByName.value(name);
}

// The widest of the lookups: tables, queries and CDS_StelselNaam. The result is the base type, so
// a caller who needs table features should use table() instead.
store::DataSet *TFormdata::dataSet(const QString &componentName) const
{
    return m_byName.value(componentName);
}

// Returns a new list in the order of the spec rows, so masters come before their details. The list
// is the caller's, but the tables still belong to the module and must not be deleted.
std::vector<Table *> TFormdata::tables(ComponentGroup group) const
{
    std::vector<Table *> out;
    for (const ComponentSpec &spec : specs(group))
        out.push_back(m_tables.value(QString::fromLatin1(spec.name)));
    return out;
}

}  // namespace kv::data
