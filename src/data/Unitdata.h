#pragma once
// The data module: the one place where the tables of the open payroll are
// declared. Every shared cursor, query and data source is a member reachable
// by its name through the global Formdata; forms bind to its data sources.

#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/store/Query.h"
#include "platform/store/Table.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace kv::data {

// How a component is declared: its table, order, master link, data source
// and the number of fields it declares.
struct ComponentSpec {
    const char *name;
    const char *table;
    const char *indexName;
    const char *indexFields;
    const char *master;
    const char *masterFields;
    const char *dataSource;
    int fieldCount;
};

enum class ComponentGroup { Live, Upgrade, Export };

class TFormdata : public QObject {
    Q_OBJECT
public:
    explicit TFormdata(QObject *parent = nullptr);
    ~TFormdata() override;

    // The creation handler: the engine needs no session set-up, so this only
    // makes sure every table is closed.
    void FormCreate();

    // Points every payroll table at the payroll folder and the two shared
    // tables at the program folder, whose database is attached to the
    // payroll's connection so that one transaction covers both.
    void pointAt(const QString &payrollFolder, const QString &programFolder);
    void closeAll();
    // Every open cursor that is not being edited fetches its rows again:
    // after writes that went past the cursors (EmployeeRows).
    void refreshOpenTables();

    kv::store::Table *table(const QString &componentName) const;
    kv::store::DataSource *dataSource(const QString &name) const;
    kv::store::DataSet *dataSet(const QString &componentName) const;  // tables, queries, CDS
    std::vector<kv::store::Table *> tables(ComponentGroup group) const;
    static const std::vector<ComponentSpec> &specs(ComponentGroup group);
    // Opens every live component, masters before their details.
    void openLive();

    // Live tables, upgrade and Excel-export components. Each comment names
    // the table the cursor opens and what it holds. A comment that says "of
    // Table12" (or of another cursor) marks a detail: it shows only the rows
    // of that master's current row (Table12 the employee, Table16 the pay
    // sheet, both linked on the employee number).

    // FIRMA: the one-row company record: settings, current period, ranges
    kv::store::Table *Tablemagt = nullptr;
    // TOEGANG: the descriptions of the five access levels
    kv::store::Table *Tabletoegangd = nullptr;
    // WAGWOORD: the users of the payroll with their password hashes and levels
    kv::store::Table *Tablewagwd = nullptr;
    // REKENING: the chart of accounts; accounts 1 to 20 back the pay-sheet slots
    kv::store::Table *Table1 = nullptr;
    // KLEING: the notes and coins of each cash-paid employee (coin breakdown)
    kv::store::Table *Table2 = nullptr;
    // WSPAN: the work teams, names only, alphabetical
    kv::store::Table *Table4 = nullptr;
    // BOODSK: the message printed on payslips
    kv::store::Table *Table5 = nullptr;
    // PERIODES: the pay-period calendar with each period's statutory totals
    kv::store::Table *Table6 = nullptr;
    // BANK: the bank names offered for employees
    kv::store::Table *Table7 = nullptr;
    // GRAD: the grades with their descriptions
    kv::store::Table *Table8 = nullptr;
    // DEPT: the departments with budgeted and actual planning figures
    kv::store::Table *Table9 = nullptr;
    // POSNAAM: the job titles with rates and budgets
    kv::store::Table *Table10 = nullptr;
    // AKTIWIT: the activities per job title and department, with man-hours
    kv::store::Table *Table11 = nullptr;
    // AANSTEL: the employee file, one row per employee, current or former
    kv::store::Table *Table12 = nullptr;
    // WAARSKU: the warnings given to the employee of Table12
    kv::store::Table *Table13 = nullptr;
    // AANPRYS: the commendations of the employee of Table12
    kv::store::Table *Table14 = nullptr;
    // PERSOPM: the personnel remarks on the employee of Table12
    kv::store::Table *Table15 = nullptr;
    // BSTAAT: the pay sheets of the current period, one per employee
    kv::store::Table *Table16 = nullptr;
    // AANSTEL1: free detail notes on the employee of Table12
    kv::store::Table *Table17 = nullptr;
    // SKULD1: the debt balances of the Table1 account, one per employee
    kv::store::Table *Table18 = nullptr;
    // SKULD2: the debt-ledger lines of the balance of Table18
    kv::store::Table *Table19 = nullptr;
    // JOERNAAL: journal entries, rows of the same kind as the payment history
    kv::store::Table *Table20 = nullptr;
    // Trsaksie: the payment history, every posted line (all fields but Nr)
    kv::store::Table *Table21 = nullptr;
    // Repdet1: work table of the detail report: the employees chosen
    kv::store::Table *Table22 = nullptr;
    // Repdet2: work table of the detail report: each chosen employee's accounts
    kv::store::Table *Table23 = nullptr;
    // DKTipes: the types of employment contract
    kv::store::Table *Table30 = nullptr;
    // Dkontr: the contracts of the type of Table30
    kv::store::Table *Table31 = nullptr;
    // VORDER: the appointment and promotion history of the employee of Table12
    kv::store::Table *Table32 = nullptr;
    // KURSUSSE: the courses the employee of Table12 attended
    kv::store::Table *Table33 = nullptr;
    // LEAVE: the leave earned and taken by the employee of Table12
    kv::store::Table *Table34 = nullptr;
    // PLIGTE: the duties of the employee of Table12, with frequency and time
    kv::store::Table *Table35 = nullptr;
    // Posbesk: the job descriptions
    kv::store::Table *Table37 = nullptr;
    // AANSTEL: number, name, hours and hourly rate, for pick lists
    kv::store::Table *Table36 = nullptr;
    // Koevert: the labels of the pay-envelope layout
    kv::store::Table *Table38 = nullptr;
    // Klokdata: raw clock data with its direction (in or out)
    kv::store::Table *KlokDataTable = nullptr;
    // Klokstel: the clock times per weekday: start, meal, afternoon, end
    kv::store::Table *Table40 = nullptr;
    // Klokops: the clock options of the pay sheet of Table16
    kv::store::Table *KlokOpsTable = nullptr;
    // Klokdops: clock day options (shift, hours) of the Table16 pay sheet
    kv::store::Table *KlokDopsTable = nullptr;
    // Trsaksie: the history of Table23's employee and account, period range
    kv::store::Table *Table24 = nullptr;
    // AANSTEL: number and name of the employee of the debt balance of Table18
    kv::store::Table *Trek = nullptr;
    // BSTAAT: a second pay-sheet cursor (six fields) that moves on its own
    kv::store::Table *Table29 = nullptr;
    // Kodes: the tax-certificate source codes offered for accounts
    kv::store::Table *Table43 = nullptr;
    // Tax: tax-certificate code amounts of the Table16 pay sheet, first set
    kv::store::Table *Table44 = nullptr;
    // Skepper: the creator record of the tax-certificate reconciliation file
    kv::store::Table *Table45 = nullptr;
    // Tax1: tax-certificate code amounts of the Table16 pay sheet, second set
    kv::store::Table *Table46 = nullptr;
    // Tax2: tax-certificate code amounts of the Table16 pay sheet, third set
    kv::store::Table *Table47 = nullptr;
    // Tax3: tax-certificate code amounts of the Table16 pay sheet, fourth set
    kv::store::Table *Table48 = nullptr;
    // Tax4: tax-certificate code amounts of the Table16 pay sheet, fifth set
    kv::store::Table *Table49 = nullptr;
    // ATProjek: the projects that cost is allocated to
    kv::store::Table *Table50 = nullptr;
    // ATAktiw: the activities that cost is allocated to
    kv::store::Table *Table51 = nullptr;
    // MToedeel: cost-allocation totals per period, department, site, activity
    kv::store::Table *Table52 = nullptr;
    // ToeDet: the cost-allocation lines of the pay sheet of Table16
    kv::store::Table *Table53 = nullptr;
    // DKTAAL: the languages the contract type of Table30 is written in
    kv::store::Table *Table54 = nullptr;
    // DKPara: the contract paragraphs of the type and language of Table54
    kv::store::Table *Table55 = nullptr;
    // PligVer: the duty versions of the employee of Table12
    kv::store::Table *Table56 = nullptr;
    // Briewe: the letters written to the employee of Table12
    kv::store::Table *Table57 = nullptr;
    // PosDet: the duties of the job title of Table10
    kv::store::Table *Table58 = nullptr;
    // Vakansie: the public holidays
    kv::store::Table *VakansieTable = nullptr;
    // SkofUre: the hours of shifts 0 to 5 per day
    kv::store::Table *SkofUreTable = nullptr;
    // bydraes: the contributions with their employer and employee accounts
    kv::store::Table *BydraeTable = nullptr;
    // Bstaat1: the posted pay sheets of the period of Table6
    kv::store::Table *Table3 = nullptr;
    // Bstaat1: the posted pay sheets, unlinked: posting appends to it
    kv::store::Table *Table25 = nullptr;
    // WSPAN: the work teams with their numbers of men and women
    kv::store::Table *Table26 = nullptr;
    // Ontslag: the dismissals and re-engagements of the employee of Table12
    kv::store::Table *TableOntslag = nullptr;
    // BSure: the pay period's days by day code, normal hours, holiday mark
    kv::store::Table *TableBSUre = nullptr;
    // fingerprint: work table of one fingerprint enrolment
    kv::store::Table *TableFprint = nullptr;
    // fingerprints: the enrolled fingerprints of the employee of Table12
    kv::store::Table *TableFPrints = nullptr;
    // Name: the hours clocked per weekday in week 1, with the period totals
    kv::store::Table *Table27 = nullptr;
    // Name1: the hours clocked per weekday in week 2
    kv::store::Table *Table28 = nullptr;
    // Name2: the hours clocked per weekday in week 3
    kv::store::Table *Table39 = nullptr;
    // Name3: the hours clocked per weekday in week 4
    kv::store::Table *Table41 = nullptr;
    // Name4: the hours clocked per weekday in week 5
    kv::store::Table *Table42 = nullptr;
    // register: the attendance register of the Table16 pay sheet, per day
    kv::store::Table *TableRegister = nullptr;
    // Klokdetail: the clock punches of the pay sheet of Table16
    kv::store::Table *Tableklokdetail = nullptr;
    // Data1: the empty punch table copied over the shared punches
    kv::store::Table *TableData1 = nullptr;
    // Data: the clock punches, shared by every payroll (program folder)
    kv::store::Table *Tablekdata = nullptr;
    // register1: the empty register copied over the register to clear it
    kv::store::Table *TableRegister1 = nullptr;
    // Klokdetail1: the empty punch file copied over the punches
    kv::store::Table *TableKlokdetail1 = nullptr;
    // ETIReport: the ETI per month of the pay sheet of Table16
    kv::store::Table *Table_ETI = nullptr;
    // ETI_split: the ETI per pay period of the employee of Table12
    kv::store::Table *TableEti = nullptr;
    // ETIMaand: the ETI of the whole payroll per calendar month
    kv::store::Table *Table_ETIsummary = nullptr;
    // ETIReport: the ETI per month of the employee of Table12
    kv::store::Table *TableETI_pers = nullptr;
    // ETIReport1: the rows of the monthly ETI report
    kv::store::Table *Table_etirep1 = nullptr;
    // NamKodes: the Namibian certificate amounts of the pay sheet of Table16
    kv::store::Table *TableNam = nullptr;
    // EMP_Detail: monthly declaration amounts, every payroll (program folder)
    kv::store::Table *EMP_Detail = nullptr;
    // Recon_Detail: reconciled return totals, every payroll (program folder)
    kv::store::Table *Recon_Detail = nullptr;
    // Activities: piecework activities, tariffs, sliding scales, accounts
    kv::store::Table *TableActivities = nullptr;
    // CostingAccounts: the cost centres labour is booked against
    kv::store::Table *TableCostingAccounts = nullptr;
    // PWMain: the piecework bundles, one row each with its totals
    kv::store::Table *TablePWMain = nullptr;
    // PWDetail: the workers of the piecework bundle of TablePWMain
    kv::store::Table *TablePWDetail = nullptr;

    // The data upgrade's cursors: each holds one layout of a core table,
    // older or newer; an upgrade step brings a folder's table to the newer
    // one by adding its columns in place.

    // Aanstel: the employee file in its oldest layout (160 fields)
    kv::store::Table *Table_oud = nullptr;
    // Aanstel: the employee file with ETI, SIC, SEZ, ten address fields (173)
    kv::store::Table *Table_nuut = nullptr;
    // FIRMA: the company record in its oldest layout (86 fields)
    kv::store::Table *table_firma_oud = nullptr;
    // FIRMA2: the company record with SIC and SEZ (88 fields)
    kv::store::Table *table_firma_nuut = nullptr;
    // Bstaat: the pay sheet in its oldest layout (214 fields)
    kv::store::Table *Table_bstaat_oud = nullptr;
    // Bstaat: the pay sheet with ETI (215 fields)
    kv::store::Table *table_bstaat_nuut = nullptr;
    // Bstaat1: the posted pay sheets, oldest layout (221 fields)
    kv::store::Table *table_bstaat1_oud = nullptr;
    // Bstaat1: the posted pay sheets with ETI, the current layout
    kv::store::Table *table_bstaat1_nuut = nullptr;
    // Periodes: the period calendar without NrETI and ETI
    kv::store::Table *table_period_oud = nullptr;
    // Periodes: the period calendar in its current layout
    kv::store::Table *table_period_nuut = nullptr;
    // Rekening: the chart of accounts without ETI
    kv::store::Table *Table_rekening_oud = nullptr;
    // Rekening: the chart of accounts in its current layout
    kv::store::Table *Table_rekening_nuut = nullptr;
    // Rekon: the certificate month totals without the ETI totals
    kv::store::Table *TableR_oud = nullptr;
    // Rekon: the certificate month totals without the ETI totals
    kv::store::Table *TableR_nuut = nullptr;
    // Bstaat: the pay sheet with weeks 6 to 8, the current layout
    kv::store::Table *Table_bstaat_nuwer = nullptr;
    // Aanstel: the employee file in its current layout
    kv::store::Table *Table_Aanstel3 = nullptr;
    // FIRMA3: the company record in its current layout
    kv::store::Table *TableFirma3 = nullptr;

    // The Excel export's own cursors, with the stored fields only.

    // Bstaat1: the posted pay sheets, stored fields only
    kv::store::Table *TableExportBS1 = nullptr;
    // BSTAAT: the pay sheets, stored fields only
    kv::store::Table *TableExport2 = nullptr;
    // AANSTEL: the employee of the pay sheet of TableExport2
    kv::store::Table *TableExport3 = nullptr;

    // The data sources that the forms bind their controls to, each showing
    // the cursor named.
    kv::store::DataSource *DataSource1 = nullptr;         // shows Tablemagt, FIRMA
    kv::store::DataSource *DataSourceToegangd = nullptr;  // shows Tabletoegangd, TOEGANG
    kv::store::DataSource *DataSourceWagwd = nullptr;     // shows Tablewagwd, WAGWOORD
    kv::store::DataSource *DataSource2 = nullptr;         // shows Table1, REKENING
    kv::store::DataSource *DataSource3 = nullptr;         // shows Table2, KLEING
    kv::store::DataSource *DataSource4 = nullptr;         // shows Table4, WSPAN
    kv::store::DataSource *DataSource5 = nullptr;         // shows Table5, BOODSK
    kv::store::DataSource *DataSource6 = nullptr;         // shows Table6, PERIODES
    kv::store::DataSource *DataSource7 = nullptr;         // shows Table7, BANK
    kv::store::DataSource *DataSource8 = nullptr;         // shows Table8, GRAD
    kv::store::DataSource *DataSource9 = nullptr;         // shows Table9, DEPT
    kv::store::DataSource *DataSource10 = nullptr;        // shows Table10, POSNAAM
    kv::store::DataSource *DataSource11 = nullptr;        // shows Table11, AKTIWIT
    kv::store::DataSource *DataSource12 = nullptr;        // shows Table12, AANSTEL
    kv::store::DataSource *DataSource13 = nullptr;        // shows Table13, WAARSKU
    kv::store::DataSource *DataSource14 = nullptr;        // shows Table14, AANPRYS
    kv::store::DataSource *DataSource15 = nullptr;        // shows Table15, PERSOPM
    kv::store::DataSource *DataSource16 = nullptr;        // shows Table16, BSTAAT
    kv::store::DataSource *DataSource17 = nullptr;        // shows Table17, AANSTEL1
    kv::store::DataSource *DataSource18 = nullptr;        // shows Table18, SKULD1
    kv::store::DataSource *DataSource19 = nullptr;        // shows Table19, SKULD2
    kv::store::DataSource *DataSource20 = nullptr;        // shows Table20, JOERNAAL
    kv::store::DataSource *DataSource21 = nullptr;        // shows Table21, Trsaksie
    kv::store::DataSource *DataSource22 = nullptr;        // shows Table22, Repdet1
    kv::store::DataSource *DataSource23 = nullptr;        // shows Table23, Repdet2
    kv::store::DataSource *DataSource30 = nullptr;        // shows Table30, DKTipes
    kv::store::DataSource *DataSource31 = nullptr;        // shows Table31, Dkontr
    kv::store::DataSource *DataSource32 = nullptr;        // shows Table32, VORDER
    kv::store::DataSource *DataSource33 = nullptr;        // shows Table33, KURSUSSE
    kv::store::DataSource *DataSource34 = nullptr;        // shows Table34, LEAVE
    kv::store::DataSource *DataSource35 = nullptr;        // shows Table35, PLIGTE
    kv::store::DataSource *DataSource37 = nullptr;        // shows Table37, Posbesk
    kv::store::DataSource *DataSource36 = nullptr;        // shows Table36, Aanstel
    kv::store::DataSource *DataSource38 = nullptr;        // shows Table38, Koevert
    kv::store::DataSource *DataSource39 = nullptr;        // shows KlokDataTable, Klokdata
    kv::store::DataSource *DataSource40 = nullptr;        // shows Table40, Klokstel
    kv::store::DataSource *DataSource41 = nullptr;        // shows KlokOpsTable, Klokops
    kv::store::DataSource *KlokDopsSource = nullptr;      // shows KlokDopsTable, Klokdops
    kv::store::DataSource *DataSource24 = nullptr;        // shows Table24, Trsaksie
    kv::store::DataSource *dsrek = nullptr;               // shows Trek, Aanstel
    kv::store::DataSource *DataSource29 = nullptr;        // shows Table29, Bstaat
    kv::store::DataSource *DataSource43 = nullptr;        // shows Table43, Kodes
    kv::store::DataSource *DataSource44 = nullptr;        // shows Table44, Tax
    kv::store::DataSource *DataSource45 = nullptr;        // shows Table45, Skepper
    kv::store::DataSource *DataSource46 = nullptr;        // shows Table46, Tax1
    kv::store::DataSource *DataSource47 = nullptr;        // shows Table47, Tax2
    kv::store::DataSource *DataSource48 = nullptr;        // shows Table48, Tax3
    kv::store::DataSource *DataSource49 = nullptr;        // shows Table49, Tax4
    kv::store::DataSource *DataSource50 = nullptr;        // shows Table50, ATProjek
    kv::store::DataSource *DataSource51 = nullptr;        // shows Table51, ATAktiw
    kv::store::DataSource *DataSource52 = nullptr;        // shows Table52, MToedeel
    kv::store::DataSource *DataSource53 = nullptr;        // shows Table53, ToeDet
    kv::store::DataSource *DataSource54 = nullptr;        // shows Table54, DKTAAL
    kv::store::DataSource *DataSource55 = nullptr;        // shows Table55, DKPara
    kv::store::DataSource *DataSource56 = nullptr;        // shows Table56, PligVer
    kv::store::DataSource *DataSource57 = nullptr;        // shows Table57, Briewe
    kv::store::DataSource *DataSource58 = nullptr;        // shows Table58, PosDet
    kv::store::DataSource *VakansieSource = nullptr;      // shows VakansieTable, Vakansie
    kv::store::DataSource *SkofUreSource = nullptr;       // shows SkofUreTable, SkofUre
    kv::store::DataSource *BydraeSource = nullptr;        // shows BydraeTable, bydraes
    kv::store::DataSource *DataSource65 = nullptr;        // shows Table3, Bstaat1
    kv::store::DataSource *DataSource42 = nullptr;        // shows Table25, Bstaat1
    kv::store::DataSource *DSWerkspan = nullptr;          // shows Table26, Wspan
    kv::store::DataSource *Ontslagsource = nullptr;       // shows TableOntslag, Ontslag
    kv::store::DataSource *DSUre = nullptr;               // shows TableBSUre, BSure
    kv::store::DataSource *SFprint = nullptr;             // shows TableFprint, fingerprint
    kv::store::DataSource *SFprints = nullptr;            // shows TableFPrints, fingerprints
    kv::store::DataSource *DataSource59 = nullptr;        // shows Table27, Name
    kv::store::DataSource *DataSource60 = nullptr;        // shows Table28, Name1
    kv::store::DataSource *DataSource61 = nullptr;        // shows Table39, Name2
    kv::store::DataSource *DataSource62 = nullptr;        // shows Table41, Name3
    kv::store::DataSource *DataSource63 = nullptr;        // shows Table42, Name4
    kv::store::DataSource *DSRegister = nullptr;          // shows TableRegister, register
    kv::store::DataSource *SKlokdetail = nullptr;         // shows Tableklokdetail, Klokdetail
    kv::store::DataSource *DS_ETI = nullptr;              // shows Table_ETI, ETIReport
    kv::store::DataSource *DSEti = nullptr;               // shows TableEti, ETI_split
    kv::store::DataSource *DS_ETIsummary = nullptr;       // shows Table_ETIsummary, ETIMaand
    kv::store::DataSource *DS_ETI_pers = nullptr;         // shows TableETI_pers, ETIReport
    kv::store::DataSource *DS_EtiRep1 = nullptr;          // shows Table_etirep1, ETIReport1
    kv::store::DataSource *DSNam = nullptr;               // shows TableNam, NamKodes
    kv::store::DataSource *DS_EMPDetail = nullptr;        // shows EMP_Detail, EMP_Detail
    kv::store::DataSource *DS_ReconDetail = nullptr;      // shows Recon_Detail, Recon_Detail
    kv::store::DataSource *DS_Activities = nullptr;       // shows TableActivities, Activities
    kv::store::DataSource *DS_CostingAccounts = nullptr;  // shows TableCostingAccounts, CostingAccounts
    kv::store::DataSource *DS_PWMain = nullptr;           // shows TablePWMain, PWMain
    kv::store::DataSource *DS_PWDetail = nullptr;         // shows TablePWDetail, PWDetail
    kv::store::DataSource *DS_oud = nullptr;              // shows Table_oud, Aanstel
    kv::store::DataSource *DS_nuut = nullptr;             // shows Table_nuut, Aanstel
    kv::store::DataSource *DS_firma_oud = nullptr;        // shows table_firma_oud, Firma
    kv::store::DataSource *DS_firma_nuut = nullptr;       // shows table_firma_nuut, Firma2
    kv::store::DataSource *DS_Bstaat_oud = nullptr;       // shows Table_bstaat_oud, Bstaat
    kv::store::DataSource *DS_bstaat_nuut = nullptr;      // shows table_bstaat_nuut, Bstaat
    kv::store::DataSource *DS_bstaat1_oud = nullptr;      // shows table_bstaat1_oud, Bstaat1
    kv::store::DataSource *ds_bstaat1_nuut = nullptr;     // shows table_bstaat1_nuut, Bstaat1
    kv::store::DataSource *DS_period_oud = nullptr;       // shows table_period_oud, Periodes
    kv::store::DataSource *DS_period_nuut = nullptr;      // shows table_period_nuut, Periodes
    kv::store::DataSource *DS_rekening_oud = nullptr;     // shows Table_rekening_oud, Rekening
    kv::store::DataSource *DS_rekening_nuut = nullptr;    // shows Table_rekening_nuut, Rekening
    kv::store::DataSource *DS_Roud = nullptr;             // shows TableR_oud, Rekon
    kv::store::DataSource *DSR_nuut = nullptr;            // shows TableR_nuut, Rekon
    kv::store::DataSource *DS_bstaat_nuwer = nullptr;     // shows Table_bstaat_nuwer, Bstaat
    kv::store::DataSource *DS_Aanstel3 = nullptr;         // shows Table_Aanstel3, Aanstel
    kv::store::DataSource *DSTableFirma3 = nullptr;       // shows TableFirma3, Firma3

    // The pay lists by payment method and the active employees. A pay list
    // holds the BSTAAT pay sheets marked "Betaal" that lie in the employee
    // and work-team ranges the processing wizard keeps in FIRMA.
    kv::store::Query *Query1 = nullptr;             // BSTAAT x FIRMA: paid by cheque ("Tjekbetaling")
    kv::store::Query *Query2 = nullptr;             // BSTAAT x FIRMA: paid in cash ("Kontantuitbetaling")
    kv::store::Query *Query3 = nullptr;             // BSTAAT x FIRMA: paid to an eWallet
    kv::store::Query *Query4 = nullptr;             // BSTAAT x FIRMA: paid by bank transfer ("Bankoorplasing")
    kv::store::Query *Query5 = nullptr;             // AANSTEL: the active employees ("Aktief"), by number
    kv::store::DataSource *DataSource64 = nullptr;  // shows Query1
    kv::store::DataSource *DataSource25 = nullptr;  // shows Query2
    kv::store::DataSource *DataSource26 = nullptr;  // shows Query3
    kv::store::DataSource *DataSource27 = nullptr;  // shows Query4
    kv::store::DataSource *DataSource28 = nullptr;  // shows Query5

    // Payroll names for the employee form.
    kv::store::ClientDataSet *CDS_StelselNaam = nullptr;

private:
    void createTables(ComponentGroup group);
    void createQueries();
    void linkMasters();

    std::vector<std::unique_ptr<kv::store::DataSet>> m_dataSets;
    std::vector<std::unique_ptr<kv::store::DataSource>> m_sources;
    QHash<QString, kv::store::Table *> m_tables;
    QHash<QString, kv::store::DataSource *> m_sourceByName;
    QHash<QString, kv::store::DataSet *> m_byName;
    QString m_payrollFolder;
    QString m_programFolder;
};

extern TFormdata *Formdata;

// The data module of the open payroll, for the units that work on its tables
// (`using data::fd;`). Formdata must be set.
inline TFormdata &fd() { return *Formdata; }

}  // namespace kv::data
