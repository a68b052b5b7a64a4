#include "data/TableLayouts.h"

// The remaining tables of a payroll folder: the attendance register and
// clock punches with their empty twins, clock settings and options, day
// codes, holidays and shift hours, weekly clock names, fingerprints, the
// hand-kept registers and hours sheets, piecework and labour costing, cost
// allocation, employment contracts, job planning, evaluations and
// questionnaires, outside-envelope batches and the UI19 schedule.

namespace kv::data {

namespace {

constexpr auto Small = FieldType::Smallint;
constexpr auto Int = FieldType::Integer;
constexpr auto Flt = FieldType::Float;
constexpr auto Cur = FieldType::Currency;
constexpr auto Bool = FieldType::Boolean;
constexpr auto Dt = FieldType::Date;
constexpr auto Tm = FieldType::Time;
constexpr auto Stamp = FieldType::DateTime;
constexpr auto Memo = FieldType::Memo;
constexpr auto Pic = FieldType::Graphic;
constexpr auto Auto = FieldType::AutoInc;

// The ten punch pairs of a register day: In0, Out0, In1, Out1 ... In9, Out9.
QStringList punchPairs()
{
    QStringList out;
    for (int i = 0; i <= 9; ++i)
        out << QStringLiteral("In%1").arg(i) << QStringLiteral("Out%1").arg(i);
    return out;
}

// The day hours of one week, Monday to Sunday.
const QStringList &weekDays()
{
    static const QStringList days{"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    return days;
}

// ---- clock punches and the attendance register ----------------------------

// The register's fields in the order of the table file; its empty twin is
// copied over it, so both files share this order.
QStringList registerFileOrder()
{
    return QStringList{"Nr", "No", "Name", "Date", "DOW", "Dagno", "NHrs", "WHrs", "OT1", "OT2", "Holiday",
                       "HHrs"}
           + punchPairs();
}

TableLayout registerTable()
{
    return TableLayout("register")
        .field("Nr", Auto).field("No", Small).str("Name", 40).field("Date", Dt)
        .fields(punchPairs(), Tm)
        .str("Dagno", 5).str("DOW", 10)
        .calc("Ure", Flt)
        .fields({"WHrs", "OT1", "OT2", "NHrs", "HHrs"}, Flt)
        .field("Holiday", Bool)
        .storedOrder(registerFileOrder())
        .index("datumorde", {"No", "Date"});
}

TableLayout registerCopyTable()
{
    return TableLayout("register1")
        .field("Nr", Auto).field("No", Small).str("Name", 40).field("Date", Dt)
        .str("DOW", 10).str("Dagno", 5)
        .fields({"NHrs", "WHrs", "OT1", "OT2"}, Flt)
        .field("Holiday", Bool).field("HHrs", Flt)
        .fields(punchPairs(), Tm)
        .index("datumorde", {"No", "Date"});
}

// A punches table filed per employee; the twin it is emptied from has the
// same structure, so both carry the row number.
TableLayout punchDetailTable(const QString &name)
{
    return TableLayout(name)
        .field("Nr", Auto).field("No", Small).field("Datum", Dt).field("Tyd", Tm).str("Clockno", 20)
        .str("Status", 5)
        .index("tydorde", {"No", "Datum", "Tyd"});
}

// A raw punch table as the clocks deliver it.
TableLayout punchTable(const QString &name)
{
    return TableLayout(name)
        .field("Nr", Auto).field("Datum", Dt).field("Tyd", Tm).str("Magneetnr", 20).str("Naam", 40)
        .str("Status", 5)
        .fields({"Lat", "Lon", "Distance"}, Flt)
        .index("Tydorder", {"Datum", "Tyd"});
}

// The second clock form's register: slots hold the full date and time.
TableLayout dateTimeRegisterTable(const QString &name, bool withCalculated)
{
    TableLayout t(name);
    t.field("Nr", Auto).field("No", Small).str("Name", 40).field("Date", Dt).str("DOW", 10).str("Dagno", 5)
        .fields({"NHrs", "WHrs", "OT1", "OT2"}, Flt)
        .field("Holiday", Bool).field("HHrs", Flt)
        .fields(punchPairs(), Stamp);
    if (withCalculated)
        t.calc("Hrs", Flt).calc("Ure", Flt);
    return t.index("No", {"No"});
}

void addClockTables(LayoutSet &set)
{
    // One row per employee and day of the pay period with up to ten punch pairs.
    set.tables.append(registerTable());
    // Empty register copied over the register to clear it.
    set.tables.append(registerCopyTable());
    // Punches filed per employee.
    const TableLayout detail = punchDetailTable("Klokdetail");
    set.tables.append(detail);
    // Empty punch file copied over the employee punches to clear them.
    set.tables.append(punchDetailTable("Klokdetail1"));
    // The pay-sheet view of the punches leaves out the row number.
    set.components.append({"Tableklokdetail", detail.subset({"No", "Datum", "Tyd", "Clockno", "Status"})});

    // Punches read from the clocks, shared by every payroll of the installation.
    set.tables.append(punchTable("Data"));
    // Empty punch table copied over the shared punches to clear them.
    const TableLayout emptyPunches = punchTable("Data1");
    set.tables.append(emptyPunches);
    set.components.append(
        {"TableData1", emptyPunches.subset({"Nr", "Datum", "Tyd", "Magneetnr", "Naam", "Status"})});

    // Raw clock data with its direction.
    set.tables.append(TableLayout("Klokdata")
                          .str("Magneetnr", 20).field("Datum", Dt).field("Tyd", Tm).str("InUit", 1));
    // Clock times per weekday.
    set.tables.append(TableLayout("Klokstel")
                          .str("Dag", 3).field("Begin", Tm).field("Ete", Tm).field("Middag", Tm)
                          .field("Uitval", Tm).str("Werk", 1));
    // Clock options per employee.
    set.tables.append(TableLayout("Klokops")
                          .field("Nr", Auto).field("Nommer", Small).field("Datum", Dt).field("Tyd", Tm)
                          .str("Kode", 1).field("Ure Gewerk", Flt).field("Dag", Small)
                          .display({"Ure Gewerk"}, "#0.00")
                          .index("Numeries", {"Nommer"}));
    // Clock day options per employee: shift, hours, rates and absence.
    set.tables.append(TableLayout("Klokdops")
                          .field("Nr", Auto).field("Nommer", Small).field("SkofNr", Small).str("DVW", 9)
                          .field("Dag", Flt).field("Datum", Dt)
                          .fields({"UreGewerk", "NUre", "NUreGewerk", "Tarief1", "Tarief2", "Afwesig"}, Flt)
                          .str("Kode", 3).str("Rede", 50)
                          .index("Nommer", {"Nommer"}));

    // The second clock form's register and its empty twin.
    set.tables.append(dateTimeRegisterTable("register2", true));
    set.tables.append(dateTimeRegisterTable("Register3", false));

    // The mobile app's attendance files the payroll took, by the SHA-256 of
    // their bytes, each written in the transaction that stored its punches
    // and notes, so that a file taken again stores nothing.
    set.tables.append(TableLayout("AppTakes")
                          .str("Digest", 64)
                          .str("FileName", 255)
                          .field("Taken", Stamp)
                          .field("Punches", Int)
                          .field("Notes", Int)
                          .index("Digest", {"Digest"}));
}

// ---- day codes, holidays, shifts and weekly clock names --------------------

TableLayout weekNamesTable(const QString &name)
{
    TableLayout t(name);
    t.field("No", Small).fields(weekDays(), Flt).display(weekDays(), "#0.0");
    return t;
}

void addDayTables(LayoutSet &set)
{
    // Days of the pay period by day code, with their normal hours and holiday mark.
    set.tables.append(TableLayout("BSure")
                          .str("Day", 4).field("Date", Dt).field("Nhrs", Flt).field("Holiday", Bool));
    // Public holidays.
    set.tables.append(TableLayout("Vakansie").field("Datum", Dt).str("Beskrywing", 30));
    // Hours of shifts 0 to 5 per day.
    set.tables.append(TableLayout("SkofUre").str("Dag", 7).fields(seq("Skof", 0, 5), Flt));

    // Hours clocked per weekday of the first week, with the period totals.
    set.tables.append(weekNamesTable("Name")
                          .str("Naam", 50).str("Magneetnr", 20)
                          .fields({"NUre", "Otr1", "Otr2"}, Flt)
                          .display({"NUre", "Otr1", "Otr2"}, "#0.00")
                          .index("numeries", {"No"}));
    // Hours clocked per weekday of weeks 2 to 5.
    for (const QString &name : seq("Name", 1, 4))
        set.tables.append(weekNamesTable(name).index("numeries", {"No"}));
}

void addFingerprintTables(LayoutSet &set)
{
    // Enrolled fingerprint templates and images per employee.
    set.tables.append(TableLayout("fingerprints")
                          .field("Nr", Auto).field("No", Small)
                          .fields(seq("Print", 1, 4), Memo).fields(seq("Image", 1, 4), Pic)
                          .field("Datumtyd", Stamp)
                          .index("numeries", {"No"}));
    // Work table of one enrolment.
    set.tables.append(TableLayout("fingerprint")
                          .fields(seq("Print", 1, 4), Memo).fields(seq("Image", 1, 4), Pic));
}

// ---- hand-kept registers and hours ----------------------------------------

void addHandRegisterTables(LayoutSet &set)
{
    // The working week: begin and end of two stretches per weekday.
    set.tables.append(TableLayout("RegWeek")
                          .str("Dag", 15).fields({"Begin1", "Eind1", "Begin2", "Eind2"}, Tm)
                          .calc("Norm", Flt));
    // The days of the current pay period with their planned stretches.
    set.tables.append(TableLayout("RegPeriode")
                          .field("Datum", Dt).str("Dag", 15).field("Normale Ure", Flt)
                          .fields({"Begin1", "Eind1", "Begin2", "Eind2"}, Tm)
                          .primaryKey({"Datum"}));
    // Hand-kept register: times worked and leave per employee and day.
    set.tables.append(TableLayout("RegInlees")
                          .field("Nr", Auto).field("No", Small).field("Datum", Dt)
                          .fields({"Begin1", "Eind1", "Begin2", "Eind2", "Begin3", "Eind3"}, Tm)
                          .field("Normale Ure", Flt)
                          .fields({"BV", "OV", "SV", "MV"}, Flt)
                          .str("Opmerking", 50)
                          .calcs({"UreGewerk", "Oortyd0", "Oortyd 1", "Oortyd 2", "Oortyd3", "ASV"}, Flt)
                          .primaryKey({"Nr"})
                          .index("No", {"No"}));
    // One week of hours per employee, split into normal, overtime and holiday hours.
    set.tables.append(TableLayout("Ure")
                          .field("No", Small).str("Naam", 50)
                          .fields(weekDays(), Flt)
                          .fields({"N", "O1", "O2", "ASV", "BV", "OV", "MV", "SV"}, Flt)
                          .str("Rede", 100)
                          .primaryKey({"No"}));
    // Normal hours and holiday mark of each weekday, Monday first.
    set.tables.append(TableLayout("UreOpstel")
                          .str("Dag", 3).field("Vakansie", Bool).field("Normale", Flt));
}

// ---- piecework and labour costing -------------------------------------------

TableLayout pieceworkBundles()
{
    return TableLayout("PWMain")
        .field("RecNo", Auto).field("No", Int).field("Posted", Bool).field("Period", Int)
        .str("CostingAccount", 50).field("Date", Dt).str("DayOfWeek", 15).str("Activity", 150)
        .field("TotQty", Flt).field("Cost", Cur).field("AvgTariff", Cur).field("WorkerQty", Flt)
        .str("Workgroup", 20).field("HrsWorked", Flt).field("WeekNo", Int).str("Type", 25)
        .field("SlidingScale", Int)
        .fields({"MinQty", "MaxQty", "AvgQty", "Std_Avg", "Std_LowerLimit", "Std_UpperLimit",
                 "Std_PercentWithin", "Std_Dev"},
                Flt)
        .field("SS_LowTariff", Cur).field("SS_LowerLimit", Flt).field("SS_HighTariff", Cur)
        .field("SS_UpperLimit", Flt).field("SS_GroupQty", Flt)
        .fields({"NW_LowerLimit", "NW_BetweenLimit", "NW_HigherLimit", "NW_LowerLimitPercent",
                 "NW_BetweenLimitPercent", "NW_HigherLimitPercent"},
                Flt)
        .calc("ManHours", Flt)
        .display({"Cost", "AvgTariff", "SS_LowTariff", "SS_HighTariff"}, "#0.00")
        .primaryKey({"RecNo"})
        .index("Main", {"No"}, false, true);
}

void addPieceworkTables(LayoutSet &set)
{
    // Piecework activities with their tariffs, sliding-scale limits and earning account.
    set.tables.append(TableLayout("Activities")
                          .str("Activity", 150).field("Tariff", Cur).field("HighTariff", Cur)
                          .field("LowTariff", Cur).field("HighQty", Flt).field("LowQty", Flt)
                          .field("Account", Int).str("Unit", 50).field("SlidingScale", Int)
                          .index("Main", {"Activity"}));
    // Cost centres that labour cost is booked against.
    set.tables.append(TableLayout("CostingAccounts")
                          .str("CostingAccount", 50).str("Description", 150)
                          .index("Main", {"CostingAccount"}));
    // One row per piecework bundle with its totals and statistics.
    set.tables.append(pieceworkBundles());
    // One row per worker of a bundle.
    set.tables.append(TableLayout("PWDetail")
                          .field("RecNo", Auto).field("BundleNo", Int).field("WorkerNo", Int).str("Name", 200)
                          .field("Qty", Flt).field("Tariff", Cur).field("AdjQty", Flt).field("AdjTariff", Cur)
                          .field("SubTot", Cur).field("HrsWorked", Flt).field("HrTariff", Cur)
                          .calc("UnderHrWage", Cur).calc("NormalHrTariff", Cur)
                          .display({"Tariff", "AdjTariff", "SubTot", "HrTariff", "UnderHrWage", "NormalHrTariff"},
                                   "#0.00")
                          .primaryKey({"RecNo", "BundleNo"})
                          .index("Main", {"BundleNo"}));
    // The earning slots each posting of bundles wrote, per period, worker and
    // account, so that a repeated posting clears a slot it no longer fills.
    set.tables.append(TableLayout("PWPosted")
                          .field("Period", Int)
                          .field("WorkerNo", Int)
                          .field("Account", Int)
                          .index("Main", {"Period", "WorkerNo", "Account"}));
}

// ---- cost allocation ---------------------------------------------------------

void addAllocationTables(LayoutSet &set)
{
    // Projects that cost is allocated to.
    set.tables.append(TableLayout("ATProjek")
                          .field("Nr", Small).str("Projek", 40).field("Hoev", Flt).field("Bedrag", Cur)
                          .display({"Hoev"}, "#0.000"));
    // Activities that cost is allocated to.
    set.tables.append(TableLayout("ATAktiw")
                          .field("Nr", Small).str("Aktiwiteit", 40).field("Hoev", Flt).field("Bedrag", Cur)
                          .display({"Hoev"}, "#0.000"));
    // Allocation totals per period, department, site and activity.
    set.tables.append(TableLayout("MToedeel")
                          .field("Nr", Auto).field("Per", Flt).str("Dept", 50).str("Site", 40).str("Akt", 40)
                          .field("Hoev", Flt).field("Bedrag", Cur));
    // Allocation lines per employee.
    set.tables.append(TableLayout("ToeDet")
                          .field("Nr", Auto).field("Persoon", Small).str("Projek", 40).str("Aktiwiteit", 40)
                          .field("Hoev", Flt).field("Toegedeel", Cur)
                          .index("Numeries", {"Persoon"}));
}

// ---- employment contracts and job planning ----------------------------------

void addContractTables(LayoutSet &set)
{
    // Employment-contract types.
    set.tables.append(TableLayout("DKTipes").str("SoortDK", 15).index("alfabeties", {"SoortDK"}));
    // Contracts per type; its cursor takes whatever fields the table holds.
    set.tables.append(TableLayout("Dkontr").str("SoortDK", 15).index("alfabeties", {"SoortDK"}));
    // Languages a contract type is written in.
    set.tables.append(TableLayout("DKTAAL")
                          .field("Nr", Auto).str("DKTipe", 20).str("Taal", 20)
                          .index("perTipe", {"DKTipe"}));
    // Contract paragraphs per type and language.
    set.tables.append(TableLayout("DKPara")
                          .field("Nr", Auto).str("DKTipe", 20).str("Taal", 20).str("No", 6)
                          .str("Afdeling", 75).field("Paragraaf", Memo)
                          .index("DKTipe;Taal", {"DKTipe", "Taal"}));
}

void addPlanningTables(LayoutSet &set)
{
    // Activities per job title and department with their man-hours.
    set.tables.append(TableLayout("AKTIWIT")
                          .str("Aktiwiteit", 20).str("Pos", 20).str("Dept", 20).field("Hoev", Flt)
                          .field("Tydsduur", Flt).calc("Manuur", Flt).field("Pers", Flt)
                          .str("Posbeskrywing", 240));
    // Interview questions per job title with their weights and marks.
    set.tables.append(TableLayout("VRAELYS")
                          .str("Eienskap", 30).str("Toetsvraag", 100).field("Gewig", Flt).field("Punt", Flt)
                          .str("Opmerking", 100).str("Pos", 20)
                          .index("Pos", {"Pos"}));
    // Projects an employee is evaluated on.
    set.tables.append(TableLayout("PROJEKTE")
                          .str("Projek", 20).str("Besonderhede", 50).field("Gewig", Flt).field("Calc", Small)
                          .field("Punt", Flt).str("Opmerking", 100).field("Persoon", Small).field("Nr", Auto)
                          .display({"Punt"}, "0.00")
                          .index("Persoon", {"Persoon"}));
    // Qualities marked per project of an employee.
    set.tables.append(TableLayout("EIENSKAP")
                          .str("Eienskap", 30).field("Gewig", Flt).field("Punt", Flt).str("Opmerking", 100)
                          .field("Persoon", Small).str("Projek", 20).field("Nr", Auto)
                          .display({"Punt"}, "0.00")
                          .index("Persoon;Projek", {"Persoon", "Projek"}));
    // Projects offered for evaluations.
    set.tables.append(TableLayout("PROJLYS").str("Projek", 20).index("alfabeties", {"Projek"}));
    // Qualities offered for evaluations.
    set.tables.append(TableLayout("EIENSLYS").str("Eienskappe", 30).index("alfabeties", {"Eienskappe"}));
}

// ---- outside-envelope batches and the UI19 schedule ---------------------------

void addBatchAndScheduleTables(LayoutSet &set)
{
    // Balance-account transactions outside the pay envelope, waiting to be posted.
    set.tables.append(TableLayout("BuiteBondel")
                          .field("Nr", Auto).field("RekeningNo", Small).field("Nommer", Small).str("Verw", 10)
                          .str("Beskrywing", 50).field("Datum", Dt).field("Debiet", Cur).field("Krediet", Cur)
                          .calc("Naam", FieldType::String, 100)
                          .primaryKey({"Nr"})
                          .index("RekeningNo", {"RekeningNo"}));
    // UIF remuneration, hours and contributor status per employee and month.
    set.tables.append(TableLayout("UI19_schedule")
                          .field("Nr", Auto).field("KV_Nom", Small).field("Year", Small).str("Month", 20)
                          .field("Renumeration", Cur).field("Hours", Flt).str("Contributor", 3)
                          .str("ReasonCode", 100)
                          .primaryKey({"Nr"})
                          .index("numeries", {"KV_Nom", "Year"}));
}

}  // namespace

void addOtherTables(LayoutSet &set)
{
    addClockTables(set);
    addDayTables(set);
    addFingerprintTables(set);
    addHandRegisterTables(set);
    addPieceworkTables(set);
    addAllocationTables(set);
    addContractTables(set);
    addPlanningTables(set);
    addBatchAndScheduleTables(set);
}

}  // namespace kv::data
