#include "data/TableLayouts.h"

#include <algorithm>

// What a payroll accumulates over the tax year: the payment history and the
// journal, the debt ledger, leave records, tax-certificate and Namibian code
// amounts, the ETI work tables, the reconciliation and monthly declaration
// details, and the work tables of the per-employee detail report.

namespace kv::data {

namespace {

using store::FieldType;

constexpr auto Str = FieldType::String;
constexpr auto Small = FieldType::Smallint;
constexpr auto Int = FieldType::Integer;
constexpr auto Flt = FieldType::Float;
constexpr auto Money = FieldType::Money;
constexpr auto Cur = FieldType::Currency;
constexpr auto Bool = FieldType::Boolean;
constexpr auto Dt = FieldType::Date;
constexpr auto Stamp = FieldType::DateTime;
constexpr auto Auto = FieldType::AutoInc;

// A cursor that declares some of a table's fields in an order of its own.
// Its stored fields keep the order of the table file, and it knows only the
// indexes whose fields it declares.
TableLayout view(const TableLayout &table, const QStringList &names)
{
    TableLayout out(table.name());
    for (const QString &name : names) {
        const store::FieldDef *f = table.findField(name);
        if (!f)
            continue;
        if (f->calculated)
            out.calc(f->name, f->type, f->size);
        else
            out.field(f->name, f->type, f->size);
    }
    QStringList fileOrder;
    for (const store::FieldDef &f : table.storedFields())
        if (out.findField(f.name))
            fileOrder << f.name;
    out.storedOrder(fileOrder);
    for (const store::IndexDef &i : table.indexes()) {
        const bool declared = std::all_of(i.fields.begin(), i.fields.end(),
                                          [&](const QString &n) { return out.findField(n) != nullptr; });
        if (declared)
            out.index(i.name, i.fields, i.unique, i.caseInsensitive);
    }
    return out;
}

// ---- payment history and journal ----------------------------------------

TableLayout paymentHistory()
{
    return TableLayout("Trsaksie")
        .field("Nr", Auto).field("Klok", Small).field("Rekening", Small).field("Periode", Small)
        .field("Datum", Dt).str("Verwysing", 10).str("Beskrywing", 50).field("Hoev", Flt)
        .field("Tarief", Cur).field("Debiet", Cur).field("Krediet", Cur).str("Bygewerk", 20)
        .str("Kode", 5).str("Ind", 1).str("Klaringno", 11)
        .primaryKey({"Nr"})
        .index("perklokrek", {"Periode", "Klok", "Rekening"})
        .index("klokrekper", {"Klok", "Rekening", "Periode"});
}

void addHistoryViews(LayoutSet &set, const TableLayout &history)
{
    // The history cursor of the forms: every field but the row number.
    set.components.append({"Table21", view(history, {"Periode", "Klok", "Rekening", "Datum", "Verwysing",
                                                     "Beskrywing", "Hoev", "Tarief", "Debiet", "Krediet",
                                                     "Bygewerk", "Kode", "Ind", "Klaringno"})});
    // One employee's rows of one account, for the detail report.
    set.components.append({"Table24", view(history, {"Periode", "Datum", "Verwysing", "Beskrywing", "Hoev",
                                                     "Tarief", "Debiet", "Krediet", "Bygewerk", "Klok",
                                                     "Rekening"})});
}

void addPaymentHistoryTables(LayoutSet &set)
{
    // Payment history: one row per posted amount.
    const TableLayout history = paymentHistory();
    set.tables.append(history);
    addHistoryViews(set, history);
    // Journal entries, rows of the same kind as the payment history.
    set.tables.append(TableLayout("JOERNAAL")
                          .field("Periode", Small).field("Klok", Small).field("Rekening", Small)
                          .str("Verwysing", 10).str("Beskrywing", 50).field("Hoev", Flt).field("Tarief", Cur)
                          .field("Debiet", Cur).field("Krediet", Cur).str("Bygewerk", 20).str("Kode", 5)
                          .field("Datum", Dt));
}

// ---- debt ledger and leave ----------------------------------------------

void addLedgerTables(LayoutSet &set)
{
    // Outstanding balance per account and employee.
    set.tables.append(TableLayout("SKULD1")
                          .field("Klok", Small).field("Balans", Cur).field("Rekening", Small)
                          .index("Rekening", {"Rekening"}));
    // Debt ledger lines of an account and employee.
    set.tables.append(TableLayout("SKULD2")
                          .field("Datum", Dt).str("Verw", 10).str("Besonderhede", 60).field("Debiet", Cur)
                          .field("Krediet", Cur).field("Balans", Cur).str("Bygewerk", 20)
                          .field("Rekening", Small).field("Klok", Small)
                          .index("Rekening;Klok", {"Rekening", "Klok"}));
    // Leave earned and taken, one row per entry of an employee.
    set.tables.append(TableLayout("LEAVE")
                          .field("BDatum", Dt).field("EDatum", Dt).field("Inkrement", Flt)
                          .fields({"BV", "OV", "SV", "MV", "ASV"}, Flt).str("VerlofRede", 50)
                          .field("KlokNr", Small)
                          .display({"Inkrement", "BV", "OV", "SV", "MV", "ASV"}, "#0.00")
                          .index("Numeries", {"KlokNr"}));
}

// ---- tax-certificate and Namibian code amounts --------------------------

TableLayout taxCodeAmounts(const QString &name, bool amountFirst)
{
    TableLayout t(name);
    t.field("Nr", Auto).field("Nommer", Small).field("Grp", Small).str("Kode", 5);
    if (amountFirst)
        t.field("Bedrag", Cur).str("IndKlaring", 20);
    else
        t.str("IndKlaring", 20).field("Bedrag", Cur);
    t.str("Beskrywing", 100).index("Nommer", {"Nommer"});
    return t;
}

void addCertificateTables(LayoutSet &set)
{
    // Tax-certificate code amounts per employee, first set; the amount
    // stands before the indicator here, after it in the other four.
    set.tables.append(taxCodeAmounts("Tax", true));
    // Tax-certificate code amounts per employee, second to fifth set.
    for (const QString &name : seq("Tax", 1, 4))
        set.tables.append(taxCodeAmounts(name, false));
    // Namibian certificate amounts and fund details per employee; each
    // field is named after the certificate code it holds.
    set.tables.append(TableLayout("NamKodes")
                          .field("Inc", Auto).field("Empl", Int)
                          .fields({"C3601", "C3606", "C3805", "C3602", "C3603", "C3604", "C3605", "C3816",
                                   "C3701", "C3713", "C3607", "T3699", "D4472", "D4473", "D4475", "D4474",
                                   "T4497", "D4101"},
                                  Cur)
                          .fields({"N4472", "N4473", "N4475", "N4474", "R4472", "R4473", "R4475", "R4474",
                                   "EKSTRA"},
                                  Str, 60)
                          .fields({"C3810", "D4005"}, Cur)
                          .index("namorder", {"Empl"}));
    // Every tax-certificate number issued, never to be issued again: the
    // running part of the number, the whole number, the employee, the tax
    // year and return, the file it went into and when.
    set.tables.append(TableLayout("CertificateNumbers")
                          .field("Number", Int).str("Certificate", 30).field("Employee", Small)
                          .field("TaxYear", Small).str("Period", 6).str("FileName", 255).field("Issued", Stamp)
                          .index("Number", {"Number"}));
}

// ---- ETI ----------------------------------------------------------------

// The money of the ETI tables shows its cents wherever a clerk reads it.
QStringList etiMonthAmounts()
{
    return {"Gross", "Minimum", "ETI", "Gross_m", "ETI_m"};
}

TableLayout etiMonths()
{
    return TableLayout("ETIReport")
        .field("Nr", Auto).field("No", Small).field("Month", Small).field("Gross", Cur).field("Minimum", Cur)
        .field("ETI", Cur).field("StartPer", Small).field("EndPer", Small).field("Gross_m", Cur)
        .field("ETI_m", Cur).field("DisQ", Bool).field("Hrs", Flt).field("StartDate", Dt)
        .field("PerEndDate", Dt).field("MNo", Flt).field("FullHrs", Flt)
        .display(etiMonthAmounts(), "#0.00")
        .index("num", {"No"});
}

void addEtiMonthTables(LayoutSet &set)
{
    // ETI per employee and calendar month.
    const TableLayout months = etiMonths();
    set.tables.append(months);
    // The employee-linked cursor shows the start date before the flag and
    // the difference between the posted and the newly worked-out ETI.
    TableLayout perEmployee = view(months, {"Nr", "No", "Month", "Gross", "Minimum", "ETI", "StartPer",
                                            "EndPer", "Gross_m", "ETI_m", "StartDate", "DisQ", "Hrs",
                                            "PerEndDate", "MNo", "FullHrs"});
    perEmployee.calc("Difference", Cur).display(etiMonthAmounts() << "Difference", "#0.00");
    set.components.append({"TableETI_pers", perEmployee});
}

void addEtiTables(LayoutSet &set)
{
    addEtiMonthTables(set);
    // ETI per employee and pay period.
    set.tables.append(TableLayout("ETI_split")
                          .field("Nr", Auto).field("Klok", Small).field("Periode", Small)
                          .field("BeginDatum", Dt).field("EindDatum", Dt).field("Werksdae", Flt)
                          .field("ETI", Cur).field("Gross", Cur).field("ETINew", Cur).field("HrsWorked", Flt)
                          .field("FullHours", Flt).field("FullPay", Cur)
                          .calc("Difference", Cur)
                          .field("Age", Flt).field("StartDate", Dt)
                          .display({"ETI", "Gross", "ETINew", "FullPay", "Difference"}, "#0.00")
                          .index("numeries", {"Klok"}));
    // ETI of the whole payroll per calendar month.
    set.tables.append(TableLayout("ETIMaand")
                          .field("Nommer", Small).str("Maand", 20).field("BPer", Small).field("EPer", Small)
                          .field("ETI_per", Cur).field("ETI_m", Cur)
                          .calc("Difference", Cur)
                          .display({"ETI_per", "ETI_m", "Difference"}, "#0.00")
                          .index("numeries", {"Nommer"}));
    // Rows of the monthly ETI report.
    set.tables.append(TableLayout("ETIReport1")
                          .field("No", Small).str("Name", 40).str("IDNumber", 20).field("StartDate", Dt)
                          .field("BirthDate", Dt).field("Month", Small).field("Gross", Cur).field("ETI", Cur)
                          .field("HrsWorked", Flt).field("FullHours", Flt).str("Taxnumber", 20)
                          .display({"Gross", "ETI"}, "#0.00")
                          .index("numeries", {"No"}));
}

// ---- returns and reconciliation -----------------------------------------

void addReturnTables(LayoutSet &set)
{
    // Monthly declaration amounts of every payroll, kept in the program folder.
    set.tables.append(TableLayout("EMP_Detail")
                          .field("Inc", Auto).str("Month", 3).str("Code", 5).str("Payroll", 100)
                          .field("Amount", Cur).field("BPer", Int).field("EPer", Int).str("FinYear", 4)
                          .field("BDate", Dt).field("EDate", Dt).field("Declared", Cur).str("Reason", 100)
                          .calc("Difference", Cur)
                          .field("DateStamp", Stamp)
                          .index("Main", {"Payroll", "FinYear", "Month", "Code"}));
    // Reconciled return totals of every payroll, kept in the program folder.
    set.tables.append(TableLayout("Recon_Detail")
                          .field("Inc", Auto).str("FinYear", 4).str("Return", 3).str("Code", 5)
                          .field("CodedAmount", Money).field("CertAmount", Money).str("Payroll", 100)
                          .field("DateStamp", Stamp)
                          .index("Main", {"Payroll", "FinYear", "Return", "Code"}));
    // Month totals of the certificate reconciliation: accounts beside codes.
    const TableLayout rekon = TableLayout("Rekon")
                                  .str("Month", 20).field("StartPer", Small).field("EndPer", Small)
                                  .fields({"Rek11Tot", "Tot4101", "Rek12Tot", "Tot4141", "Rek21Tot", "Tot4142",
                                           "Rek24Tot", "Tot4118"},
                                          Cur);
    set.tables.append(rekon);
    // The upgrade cursors carry the month rows without the ETI totals.
    const QStringList upgraded{"Month",   "StartPer", "EndPer",  "Rek11Tot", "Tot4101",
                               "Rek12Tot", "Tot4141", "Rek21Tot", "Tot4142"};
    set.components.append({"TableR_oud", rekon.subset(upgraded)});
    set.components.append({"TableR_nuut", rekon.subset(upgraded)});
}

void addReportWorkTables(LayoutSet &set)
{
    // Employees chosen for the per-employee detail report.
    set.tables.append(TableLayout("Repdet1")
                          .field("Nommer", Small).str("Naam", 40)
                          .index("numeries", {"Nommer"}));
    // Accounts of each employee chosen for the detail report.
    const TableLayout accounts = TableLayout("Repdet2")
                                     .field("Nr", Auto).field("Nommer", Small).field("Rekening", Small)
                                     .str("Beskrywing", 40)
                                     .primaryKey({"Nr"})
                                     .index("numeries", {"Nommer", "Rekening"})
                                     .index("Nommer", {"Nommer"});
    set.tables.append(accounts);
    set.components.append({"Table23", view(accounts, {"Nommer", "Rekening", "Beskrywing"})});
}

}  // namespace

void addHistoryTables(LayoutSet &set)
{
    addPaymentHistoryTables(set);
    addLedgerTables(set);
    addCertificateTables(set);
    addEtiTables(set);
    addReturnTables(set);
    addReportWorkTables(set);
}

}  // namespace kv::data
