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

    // Live tables, upgrade and Excel-export components.
    kv::store::Table *Tablemagt = nullptr;
    kv::store::Table *Tabletoegangd = nullptr;
    kv::store::Table *Tablewagwd = nullptr;
    kv::store::Table *Table1 = nullptr;
    kv::store::Table *Table2 = nullptr;
    kv::store::Table *Table4 = nullptr;
    kv::store::Table *Table5 = nullptr;
    kv::store::Table *Table6 = nullptr;
    kv::store::Table *Table7 = nullptr;
    kv::store::Table *Table8 = nullptr;
    kv::store::Table *Table9 = nullptr;
    kv::store::Table *Table10 = nullptr;
    kv::store::Table *Table11 = nullptr;
    kv::store::Table *Table12 = nullptr;
    kv::store::Table *Table13 = nullptr;
    kv::store::Table *Table14 = nullptr;
    kv::store::Table *Table15 = nullptr;
    kv::store::Table *Table16 = nullptr;
    kv::store::Table *Table17 = nullptr;
    kv::store::Table *Table18 = nullptr;
    kv::store::Table *Table19 = nullptr;
    kv::store::Table *Table20 = nullptr;
    kv::store::Table *Table21 = nullptr;
    kv::store::Table *Table22 = nullptr;
    kv::store::Table *Table23 = nullptr;
    kv::store::Table *Table30 = nullptr;
    kv::store::Table *Table31 = nullptr;
    kv::store::Table *Table32 = nullptr;
    kv::store::Table *Table33 = nullptr;
    kv::store::Table *Table34 = nullptr;
    kv::store::Table *Table35 = nullptr;
    kv::store::Table *Table37 = nullptr;
    kv::store::Table *Table36 = nullptr;
    kv::store::Table *Table38 = nullptr;
    kv::store::Table *KlokDataTable = nullptr;
    kv::store::Table *Table40 = nullptr;
    kv::store::Table *KlokOpsTable = nullptr;
    kv::store::Table *KlokDopsTable = nullptr;
    kv::store::Table *Table24 = nullptr;
    kv::store::Table *Trek = nullptr;
    kv::store::Table *Table29 = nullptr;
    kv::store::Table *Table43 = nullptr;
    kv::store::Table *Table44 = nullptr;
    kv::store::Table *Table45 = nullptr;
    kv::store::Table *Table46 = nullptr;
    kv::store::Table *Table47 = nullptr;
    kv::store::Table *Table48 = nullptr;
    kv::store::Table *Table49 = nullptr;
    kv::store::Table *Table50 = nullptr;
    kv::store::Table *Table51 = nullptr;
    kv::store::Table *Table52 = nullptr;
    kv::store::Table *Table53 = nullptr;
    kv::store::Table *Table54 = nullptr;
    kv::store::Table *Table55 = nullptr;
    kv::store::Table *Table56 = nullptr;
    kv::store::Table *Table57 = nullptr;
    kv::store::Table *Table58 = nullptr;
    kv::store::Table *VakansieTable = nullptr;
    kv::store::Table *SkofUreTable = nullptr;
    kv::store::Table *BydraeTable = nullptr;
    kv::store::Table *Table3 = nullptr;
    kv::store::Table *Table25 = nullptr;
    kv::store::Table *Table26 = nullptr;
    kv::store::Table *TableOntslag = nullptr;
    kv::store::Table *TableBSUre = nullptr;
    kv::store::Table *TableFprint = nullptr;
    kv::store::Table *TableFPrints = nullptr;
    kv::store::Table *Table27 = nullptr;
    kv::store::Table *Table28 = nullptr;
    kv::store::Table *Table39 = nullptr;
    kv::store::Table *Table41 = nullptr;
    kv::store::Table *Table42 = nullptr;
    kv::store::Table *TableRegister = nullptr;
    kv::store::Table *Tableklokdetail = nullptr;
    kv::store::Table *TableData1 = nullptr;
    kv::store::Table *TableRegister1 = nullptr;
    kv::store::Table *TableKlokdetail1 = nullptr;
    kv::store::Table *Table_ETI = nullptr;
    kv::store::Table *TableEti = nullptr;
    kv::store::Table *Table_ETIsummary = nullptr;
    kv::store::Table *TableETI_pers = nullptr;
    kv::store::Table *Table_etirep1 = nullptr;
    kv::store::Table *TableNam = nullptr;
    kv::store::Table *EMP_Detail = nullptr;
    kv::store::Table *Recon_Detail = nullptr;
    kv::store::Table *TableActivities = nullptr;
    kv::store::Table *TableCostingAccounts = nullptr;
    kv::store::Table *TablePWMain = nullptr;
    kv::store::Table *TablePWDetail = nullptr;
    kv::store::Table *Table_oud = nullptr;
    kv::store::Table *Table_nuut = nullptr;
    kv::store::Table *table_firma_oud = nullptr;
    kv::store::Table *table_firma_nuut = nullptr;
    kv::store::Table *Table_bstaat_oud = nullptr;
    kv::store::Table *table_bstaat_nuut = nullptr;
    kv::store::Table *table_bstaat1_oud = nullptr;
    kv::store::Table *table_bstaat1_nuut = nullptr;
    kv::store::Table *table_period_oud = nullptr;
    kv::store::Table *table_period_nuut = nullptr;
    kv::store::Table *Table_rekening_oud = nullptr;
    kv::store::Table *Table_rekening_nuut = nullptr;
    kv::store::Table *TableR_oud = nullptr;
    kv::store::Table *TableR_nuut = nullptr;
    kv::store::Table *Table_bstaat_nuwer = nullptr;
    kv::store::Table *Table_Aanstel3 = nullptr;
    kv::store::Table *TableFirma3 = nullptr;
    kv::store::Table *TableExportBS1 = nullptr;
    kv::store::Table *TableExport2 = nullptr;
    kv::store::Table *TableExport3 = nullptr;

    kv::store::DataSource *DataSource1 = nullptr;
    kv::store::DataSource *DataSourceToegangd = nullptr;
    kv::store::DataSource *DataSourceWagwd = nullptr;
    kv::store::DataSource *DataSource2 = nullptr;
    kv::store::DataSource *DataSource3 = nullptr;
    kv::store::DataSource *DataSource4 = nullptr;
    kv::store::DataSource *DataSource5 = nullptr;
    kv::store::DataSource *DataSource6 = nullptr;
    kv::store::DataSource *DataSource7 = nullptr;
    kv::store::DataSource *DataSource8 = nullptr;
    kv::store::DataSource *DataSource9 = nullptr;
    kv::store::DataSource *DataSource10 = nullptr;
    kv::store::DataSource *DataSource11 = nullptr;
    kv::store::DataSource *DataSource12 = nullptr;
    kv::store::DataSource *DataSource13 = nullptr;
    kv::store::DataSource *DataSource14 = nullptr;
    kv::store::DataSource *DataSource15 = nullptr;
    kv::store::DataSource *DataSource16 = nullptr;
    kv::store::DataSource *DataSource17 = nullptr;
    kv::store::DataSource *DataSource18 = nullptr;
    kv::store::DataSource *DataSource19 = nullptr;
    kv::store::DataSource *DataSource20 = nullptr;
    kv::store::DataSource *DataSource21 = nullptr;
    kv::store::DataSource *DataSource22 = nullptr;
    kv::store::DataSource *DataSource23 = nullptr;
    kv::store::DataSource *DataSource30 = nullptr;
    kv::store::DataSource *DataSource31 = nullptr;
    kv::store::DataSource *DataSource32 = nullptr;
    kv::store::DataSource *DataSource33 = nullptr;
    kv::store::DataSource *DataSource34 = nullptr;
    kv::store::DataSource *DataSource35 = nullptr;
    kv::store::DataSource *DataSource37 = nullptr;
    kv::store::DataSource *DataSource36 = nullptr;
    kv::store::DataSource *DataSource38 = nullptr;
    kv::store::DataSource *DataSource39 = nullptr;
    kv::store::DataSource *DataSource40 = nullptr;
    kv::store::DataSource *DataSource41 = nullptr;
    kv::store::DataSource *KlokDopsSource = nullptr;
    kv::store::DataSource *DataSource24 = nullptr;
    kv::store::DataSource *dsrek = nullptr;
    kv::store::DataSource *DataSource29 = nullptr;
    kv::store::DataSource *DataSource43 = nullptr;
    kv::store::DataSource *DataSource44 = nullptr;
    kv::store::DataSource *DataSource45 = nullptr;
    kv::store::DataSource *DataSource46 = nullptr;
    kv::store::DataSource *DataSource47 = nullptr;
    kv::store::DataSource *DataSource48 = nullptr;
    kv::store::DataSource *DataSource49 = nullptr;
    kv::store::DataSource *DataSource50 = nullptr;
    kv::store::DataSource *DataSource51 = nullptr;
    kv::store::DataSource *DataSource52 = nullptr;
    kv::store::DataSource *DataSource53 = nullptr;
    kv::store::DataSource *DataSource54 = nullptr;
    kv::store::DataSource *DataSource55 = nullptr;
    kv::store::DataSource *DataSource56 = nullptr;
    kv::store::DataSource *DataSource57 = nullptr;
    kv::store::DataSource *DataSource58 = nullptr;
    kv::store::DataSource *VakansieSource = nullptr;
    kv::store::DataSource *SkofUreSource = nullptr;
    kv::store::DataSource *BydraeSource = nullptr;
    kv::store::DataSource *DataSource65 = nullptr;
    kv::store::DataSource *DataSource42 = nullptr;
    kv::store::DataSource *DSWerkspan = nullptr;
    kv::store::DataSource *Ontslagsource = nullptr;
    kv::store::DataSource *DSUre = nullptr;
    kv::store::DataSource *SFprint = nullptr;
    kv::store::DataSource *SFprints = nullptr;
    kv::store::DataSource *DataSource59 = nullptr;
    kv::store::DataSource *DataSource60 = nullptr;
    kv::store::DataSource *DataSource61 = nullptr;
    kv::store::DataSource *DataSource62 = nullptr;
    kv::store::DataSource *DataSource63 = nullptr;
    kv::store::DataSource *DSRegister = nullptr;
    kv::store::DataSource *SKlokdetail = nullptr;
    kv::store::DataSource *DS_ETI = nullptr;
    kv::store::DataSource *DSEti = nullptr;
    kv::store::DataSource *DS_ETIsummary = nullptr;
    kv::store::DataSource *DS_ETI_pers = nullptr;
    kv::store::DataSource *DS_EtiRep1 = nullptr;
    kv::store::DataSource *DSNam = nullptr;
    kv::store::DataSource *DS_EMPDetail = nullptr;
    kv::store::DataSource *DS_ReconDetail = nullptr;
    kv::store::DataSource *DS_Activities = nullptr;
    kv::store::DataSource *DS_CostingAccounts = nullptr;
    kv::store::DataSource *DS_PWMain = nullptr;
    kv::store::DataSource *DS_PWDetail = nullptr;
    kv::store::DataSource *DS_oud = nullptr;
    kv::store::DataSource *DS_nuut = nullptr;
    kv::store::DataSource *DS_firma_oud = nullptr;
    kv::store::DataSource *DS_firma_nuut = nullptr;
    kv::store::DataSource *DS_Bstaat_oud = nullptr;
    kv::store::DataSource *DS_bstaat_nuut = nullptr;
    kv::store::DataSource *DS_bstaat1_oud = nullptr;
    kv::store::DataSource *ds_bstaat1_nuut = nullptr;
    kv::store::DataSource *DS_period_oud = nullptr;
    kv::store::DataSource *DS_period_nuut = nullptr;
    kv::store::DataSource *DS_rekening_oud = nullptr;
    kv::store::DataSource *DS_rekening_nuut = nullptr;
    kv::store::DataSource *DS_Roud = nullptr;
    kv::store::DataSource *DSR_nuut = nullptr;
    kv::store::DataSource *DS_bstaat_nuwer = nullptr;
    kv::store::DataSource *DS_Aanstel3 = nullptr;
    kv::store::DataSource *DSTableFirma3 = nullptr;

    // The pay lists by payment method and the active employees.
    kv::store::Query *Query1 = nullptr;  // cheque
    kv::store::Query *Query2 = nullptr;  // cash
    kv::store::Query *Query3 = nullptr;  // eWallet
    kv::store::Query *Query4 = nullptr;  // bank transfer
    kv::store::Query *Query5 = nullptr;  // active employees
    kv::store::DataSource *DataSource64 = nullptr;
    kv::store::DataSource *DataSource25 = nullptr;
    kv::store::DataSource *DataSource26 = nullptr;
    kv::store::DataSource *DataSource27 = nullptr;
    kv::store::DataSource *DataSource28 = nullptr;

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
