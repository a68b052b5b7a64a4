#include "data/TableLayouts.h"

// The pay sheet of the current period (BSTAAT) and the posted pay sheets of
// every closed period (Bstaat1). Both share the slot fields of the twenty
// pay-sheet slots; the current sheet works its totals out on every read,
// the posted copy keeps the figures it had when the period was posted.

namespace kv::data {

namespace {

using store::FieldType;

constexpr auto Str = FieldType::String;
constexpr auto Small = FieldType::Smallint;
constexpr auto Flt = FieldType::Float;
constexpr auto Cur = FieldType::Currency;
constexpr auto Bool = FieldType::Boolean;

const QStringList &weekDays()
{
    static const QStringList days{"M", "T", "W", "Th", "F", "S", "Su"};
    return days;
}

// Day hours of the given weeks, week by week: 1M, 1T, ... 1Su, 2M, ...
QStringList dayHoursByWeek(int firstWeek, int lastWeek)
{
    QStringList out;
    for (int week = firstWeek; week <= lastWeek; ++week)
        for (const QString &day : weekDays())
            out << QString::number(week) + day;
    return out;
}

// Day hours of weeks 1 to 5, day by day: 1M, 2M, ... 5M, 1T, ...
QStringList dayHoursByDay()
{
    QStringList out;
    for (const QString &day : weekDays())
        for (int week = 1; week <= 5; ++week)
            out << QString::number(week) + day;
    return out;
}

// Weeks 6 to 8 came later; Friday of week 8 was added after the others.
QStringList lateDayHoursWithoutFriday8()
{
    QStringList out = dayHoursByWeek(6, 8);
    out.removeOne(QStringLiteral("8F"));
    return out;
}

QStringList deductionDescriptions()
{
    return seq("ABeskr", 1, 7) + QStringList{"Abeskr8", "ABeskr9", "ABeskr10"};
}

QStringList weekSplits(int firstWeek, int lastWeek, const QString &suffix)
{
    return seq("W", firstWeek, lastWeek, suffix);
}

QStringList fieldNames(const TableLayout &t)
{
    QStringList out;
    for (const store::FieldDef &f : t.fieldDefs())
        out << f.name;
    return out;
}

// Employee number, payment, the twenty slots with their reset rules, the
// envelope message, registrations, the ten balances and the leave balance.
void addSlotFields(TableLayout &t)
{
    t.field("Nommer", Small).str("Naam", 30).str("Werkspan", 20).str("Betaal", 10).str("Betaalmetode", 20)
        .str("Taal", 10)
        .fields(seq("Vas", 1, 10), Small).fields(seq("Hoev", 1, 10), Flt).fields(seq("Tarief", 1, 10), Cur)
        .fields(seq("Beskr", 1, 10), Str, 20)
        .fields(seq("A_Vas", 1, 10), Small).fields(seq("Bedrag", 1, 10), Cur)
        .fields(deductionDescriptions(), Str, 20)
        .str("Koevert_boodskap", 100).field("Verlofink", Flt).str("LBS", 14).str("WVF", 14).str("Vakbond", 14)
        .fields(seq("Bal", 1, 10), Cur).field("Verlofbal", Flt);
}

// Tax-certificate codes, leave taken and the remark.
void addCodeAndLeaveFields(TableLayout &t)
{
    t.fields(seq("Kode", 1, 20, QString(), 2), Str, 5).fields({"BV", "OV", "SV", "MV"}, Flt)
        .str("Opmerking", 50);
}

void addIndicatorFields(TableLayout &t)
{
    t.fields(seq("Ind", 1, 10), Str, 1).fields(seq("Klaring", 1, 10), Str, 11);
}

// The display formats of the pay-sheet fields, for the fields the layout
// has: money, quantities, leave and the day hours of weeks 1 to 5 in two
// decimals, the week splits of weeks 1 to 5 and the running day counts in
// one. Weeks 6 to 8 came later without formats.
void addPaySheetDisplayFormats(TableLayout &t)
{
    const auto present = [&t](const QStringList &names) {
        QStringList out;
        for (const QString &n : names)
            if (t.findField(n))
                out << n;
        return out;
    };
    QStringList money;
    for (const store::FieldDef &f : t.fieldDefs())
        if (f.type == Cur || f.type == FieldType::Money)
            money << f.name;
    const QStringList twoDecimals =
        seq("Hoev", 1, 10)
        + QStringList{"Verlofink", "Verlofbal", "BV", "OV", "SV", "MV", "ASV", "UreGewerk", "UreOpgehoop",
                      "SickCalc", "LeaveHrs"}
        + dayHoursByWeek(1, 5);
    const QStringList oneDecimal = weekSplits(1, 5, "tot") + weekSplits(1, 5, "N") + weekSplits(1, 5, "O1")
                                   + weekSplits(1, 5, "O2") + seq("TotHoev", 1, 3);
    t.display(money, "#0.00").display(present(twoDecimals), "#0.00").display(present(oneDecimal), "#0.0");
}

// ---- BSTAAT -------------------------------------------------------------

void addPaySheetFigures(TableLayout &t)
{
    t.str("Skofnr", 1).str("Magneetnr", 20)
        .calcs(seq("Bedr", 1, 10), Cur).calcs({"TotVerd", "TotAft", "Netto", "Kontver", "NKleing"}, Cur);
    addCodeAndLeaveFields(t);
    t.calc("PersoneelHoev", Flt).calc("ASV", Flt);
    addIndicatorFields(t);
    t.field("Periode", Small).field("Opstelling", Bool).field("Volgnr", Small).field("BetaalGrp", Small)
        .str("Posnaam", 20).str("Geslag", 10).str("KryOortyd", 11).str("Alfanommer", 30)
        .field("BelasbareBedr", Cur).field("UreGewerk", Flt).field("Bedrag", Cur).field("Afwesig", Flt)
        .field("UreOpgehoop", Flt);
}

void addPaySheetHours(TableLayout &t)
{
    t.fields(dayHoursByWeek(1, 5), Flt)
        .fields(weekSplits(1, 5, "tot"), Flt).fields(weekSplits(1, 5, "N"), Flt)
        .fields(weekSplits(1, 5, "O1"), Flt).fields(weekSplits(1, 5, "O2"), Flt)
        .fields({"SDLAmount", "SDLCalcTot", "Medcapped"}, Cur).fields(seq("TotHoev", 1, 3), Flt)
        .field("TotUreGewerk", Flt)
        .calc("SickCalc", Flt).calc("SickBal", Cur)
        .field("ETI", Cur)
        .calc("ETIcandidate", Bool)
        .fields(lateDayHoursWithoutFriday8(), Flt)
        .fields(weekSplits(6, 8, "tot"), Flt).fields(weekSplits(6, 8, "N"), Flt)
        .fields(weekSplits(6, 8, "O1"), Flt).fields({"W6O2", "W7O2", "8F", "W8O2"}, Flt)
        .calc("FinalTariff", Flt).calc("LeaveHrs", Flt).calc("CostingAmount", FieldType::Money);
}

// The stored fields in the order of the pay-sheet file. Older files hold a
// leading part of this list: 214 fields before ETI was added, 215 before
// the hours of weeks 6 to 8.
QStringList paySheetFileOrder()
{
    TableLayout slotPart;
    addSlotFields(slotPart);
    QStringList order = fieldNames(slotPart);
    order << "Bedrag" << "Skofnr" << "KryOortyd" << "Magneetnr" << seq("Kode", 1, 20, QString(), 2)
          << QStringList{"BV", "OV", "SV", "MV", "Opmerking"} << seq("Ind", 1, 10) << seq("Klaring", 1, 10)
          << QStringList{"Periode", "Opstelling", "Volgnr", "BetaalGrp", "Posnaam", "Geslag", "Alfanommer",
                         "BelasbareBedr", "UreGewerk", "Afwesig", "UreOpgehoop"}
          << dayHoursByWeek(1, 5) << weekSplits(1, 5, "tot") << weekSplits(1, 5, "N")
          << weekSplits(1, 5, "O1") << weekSplits(1, 5, "O2")
          << QStringList{"SDLAmount", "SDLCalcTot", "Medcapped"} << seq("TotHoev", 1, 3)
          << QStringList{"TotUreGewerk", "ETI"}
          << lateDayHoursWithoutFriday8() << weekSplits(6, 8, "tot") << weekSplits(6, 8, "N")
          << weekSplits(6, 8, "O1") << weekSplits(6, 8, "O2") << "8F";
    return order;
}

TableLayout paySheet()
{
    TableLayout t("BSTAAT");
    addSlotFields(t);
    addPaySheetFigures(t);
    addPaySheetHours(t);
    addPaySheetDisplayFormats(t);
    // Alphabetical by name whatever the case, pay sheets of one name by
    // number, as a secondary index keeps them.
    t.storedOrder(paySheetFileOrder())
        .primaryKey({"Nommer"})
        .index("Numeries", {"Nommer"})
        .index("Alfabeties", {"Naam", "Nommer"}, false, true);
    return t;
}

void addPaySheetViews(LayoutSet &set, const TableLayout &sheet)
{
    // Second cursor on the pay sheet that moves on its own.
    set.components.append(
        {"Table29", sheet.subset({"Nommer", "Naam", "Werkspan", "Betaal", "Betaalmetode", "Taal"})});
    const QStringList order = paySheetFileOrder();
    // The upgrade cursors read older files, whose fields are the first ones
    // of the current file order; the export cursor reads every stored field.
    set.components.append({"Table_bstaat_oud", sheet.subset(order.mid(0, 214))});
    set.components.append({"table_bstaat_nuut", sheet.subset(order.mid(0, 215))});
    set.components.append({"Table_bstaat_nuwer", sheet.subset(order)});
    set.components.append({"TableExport2", sheet.subset(order)});
}

// ---- Bstaat1 ------------------------------------------------------------

void addPostedFigures(TableLayout &t)
{
    t.field("Bedrag", Cur).str("Skofnr", 1).str("KryOortyd", 11).str("Magneetnr", 20);
    addCodeAndLeaveFields(t);
    addIndicatorFields(t);
    t.fields(seq("Bedr", 1, 10), Cur).fields({"Totverd", "Kontver", "Totaft", "Netto", "Nkleing"}, Cur)
        .field("Opstelling", Bool).field("Volgnr", Small).field("BelasbareBedr", Cur).str("Alfanommer", 30)
        .field("UreGewerk", Flt);
}

void addPostedHours(TableLayout &t)
{
    t.fields(dayHoursByDay(), Flt)
        .fields(weekSplits(1, 5, "tot"), Flt).fields(weekSplits(1, 5, "O1"), Flt)
        .fields(weekSplits(1, 5, "O2"), Flt).fields(weekSplits(1, 5, "N"), Flt)
        .fields({"SDLAmount", "SDLCalcTot", "Medcapped"}, Cur)
        .calcs(seq("TotHoev", 1, 3), Flt).calc("TotUreGewerk", Cur).calcs({"SickCalc", "SickBal"}, Flt)
        .field("ETI", Cur)
        .calc("FinalTariff", Flt);
}

// The stored fields in the order of the posted pay-sheet file; the file
// before ETI was added holds the first 221 of them.
QStringList postedFileOrder(const TableLayout &posted)
{
    QStringList order;
    for (const store::FieldDef &f : posted.fieldDefs())
        if (!f.calculated)
            order << f.name;
    // The file keeps Alfanommer before BelasbareBedr.
    order.swapItemsAt(order.indexOf("BelasbareBedr"), order.indexOf("Alfanommer"));
    return order;
}

TableLayout postedPaySheets()
{
    TableLayout t("Bstaat1");
    t.field("Nr", FieldType::AutoInc).field("Periode", Small);
    addSlotFields(t);
    addPostedFigures(t);
    addPostedHours(t);
    // The posted copy shows in the pay-sheet form's controls as the current one does.
    addPaySheetDisplayFormats(t);
    t.storedOrder(postedFileOrder(t))
        .index("PerNumeries", {"Periode", "Nommer"});
    return t;
}

void addPostedViews(LayoutSet &set, const TableLayout &posted)
{
    const QStringList order = postedFileOrder(posted);
    // The unlinked cursor on the posted pay sheets has no FinalTariff.
    QStringList unlinked = fieldNames(posted);
    unlinked.removeOne(QStringLiteral("FinalTariff"));
    TableLayout table25 = posted.subset(unlinked);
    table25.storedOrder(order);
    set.components.append({"Table25", table25});
    set.components.append({"table_bstaat1_oud", posted.subset(order.mid(0, 221))});
    set.components.append({"table_bstaat1_nuut", posted.subset(order)});
    set.components.append({"TableExportBS1", posted.subset(order)});
}

}  // namespace

void addPaySheetTables(LayoutSet &set)
{
    // The pay sheet of the current period: one row per employee.
    const TableLayout sheet = paySheet();
    set.tables.append(sheet);
    addPaySheetViews(set, sheet);
    // Posted pay sheets: a copy of every pay sheet of every posted period.
    const TableLayout posted = postedPaySheets();
    set.tables.append(posted);
    addPostedViews(set, posted);
}

}  // namespace kv::data
