// The declared layouts against the counts the data module's components
// declare, and the template set against the tables the module opens.

#include "data/TableLayouts.h"
#include "data/TaxNumber.h"
#include "data/TemplateContent.h"
#include "data/TemplateSet.h"
#include "data/Unitdata.h"
#include "platform/store/ClientDataSet.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kv::data;

namespace {

// Components whose field list, as the company record's layout gives it, is
// three fields shorter than the count the component declares.
const QHash<QString, int> &knownShortfalls()
{
    static const QHash<QString, int> s{
        {"Tablemagt", 3}, {"TableFirma3", 3}, {"table_firma_nuut", 3}, {"table_firma_oud", 3}};
    return s;
}

TEST(Layouts, EveryLayoutIsSound)
{
    for (const TableLayout &l : allLayouts().tables)
        EXPECT_TRUE(l.validate().isEmpty()) << l.validate().join("\n").toStdString();
    for (const ComponentLayout &c : allLayouts().components)
        EXPECT_TRUE(c.layout.validate().isEmpty()) << c.component.toStdString();
    QSet<QString> names;
    for (const TableLayout &l : allLayouts().tables) {
        EXPECT_FALSE(names.contains(l.name().toLower())) << "declared twice: " << l.name().toStdString();
        names.insert(l.name().toLower());
    }
}

TEST(Layouts, EveryComponentDeclaresItsFieldCount)
{
    for (ComponentGroup g : {ComponentGroup::Live, ComponentGroup::Upgrade, ComponentGroup::Export})
        for (const ComponentSpec &spec : TFormdata::specs(g)) {
            const TableLayout *l = findComponentLayout(spec.name, spec.table);
            ASSERT_NE(l, nullptr) << spec.name;
            if (spec.fieldCount == 0)
                continue;  // no persistent fields: the cursor sees the table's own
            const int expected = spec.fieldCount - knownShortfalls().value(spec.name, 0);
            EXPECT_EQ(l->fieldDefs().size(), expected) << spec.name;
        }
}

TEST(Layouts, PaySheetFieldOrderAndCalculatedFields)
{
    const TableLayout *bstaat = findTableLayout("Bstaat");
    ASSERT_NE(bstaat, nullptr);
    EXPECT_EQ(bstaat->fieldDefs().size(), 271);
    const auto stored = bstaat->storedFields();
    ASSERT_EQ(stored.size(), 248);
    EXPECT_EQ(stored.first().name, "Nommer");
    EXPECT_EQ(stored.last().name, "8F");  // Friday of week 8 is the last field of the table
    EXPECT_TRUE(bstaat->findField("Netto")->calculated);
    EXPECT_TRUE(bstaat->findField("NKleing")->calculated);
    EXPECT_FALSE(bstaat->findField("Hoev1")->calculated);
    EXPECT_EQ(bstaat->findField("Naam")->size, 30);
    EXPECT_EQ(bstaat->findField("Tarief1")->type, FieldType::Currency);
    const TableLayout *posted = findTableLayout("BSTAAT1");
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->storedFields().size(), 222);
    EXPECT_FALSE(posted->findField("Netto")->calculated);  // posted figures are kept
}

// The history's row number and its two orders; the per-account cursor's
// order by employee and account is the leading part of the second, so the
// table keeps no index of its own for it.
TEST(Layouts, TheHistoryIsIndexedByRowNumberAndItsTwoOrders)
{
    const TableLayout *history = findTableLayout("Trsaksie");
    ASSERT_NE(history, nullptr);
    QStringList indexes;
    for (const kv::store::IndexDef &i : history->indexes())
        indexes << (i.name.isEmpty() ? "primary" : i.name) + ":" + i.fields.join(';') + (i.unique ? " unique" : "");
    EXPECT_EQ(indexes, QStringList({"primary:Nr unique", "perklokrek:Periode;Klok;Rekening",
                                    "klokrekper:Klok;Rekening;Periode"}));
}

TEST(Layouts, FieldsCarryTheDisplayFormatsTheFormsShowThemIn)
{
    const struct {
        const char *table, *field, *format;
    } cases[] = {
        {"BSTAAT", "Tarief1", "#0.00"},  {"BSTAAT", "Bedrag10", "#0.00"},    {"BSTAAT", "Netto", "#0.00"},
        {"BSTAAT", "NKleing", "#0.00"},  {"BSTAAT", "CostingAmount", "#0.00"}, {"BSTAAT", "Hoev1", "#0.00"},
        {"BSTAAT", "5Su", "#0.00"},      {"BSTAAT", "W5O2", "#0.0"},         {"BSTAAT", "TotHoev1", "#0.0"},
        {"BSTAAT", "6M", ""},            {"BSTAAT", "Nommer", ""},           {"BSTAAT", "FinalTariff", ""},
        {"BSTAAT1", "Totverd", "#0.00"}, {"BSTAAT1", "Hoev3", "#0.00"},      {"AANSTEL", "Ouderdom1", "#0.0"},
        {"AANSTEL", "evalpunt", "#0.0"}, {"AANSTEL", "Verlofinkrement", "#0.00"}, {"AANSTEL", "Werksure", ""},
        {"LEAVE", "Inkrement", "#0.00"}, {"Name", "Ma", "#0.0"},            {"Name3", "So", "#0.0"},
        {"Name", "NUre", "#0.00"},       {"ATProjek", "Hoev", "#0.000"},
    };
    for (const auto &c : cases) {
        const TableLayout *l = findTableLayout(c.table);
        ASSERT_NE(l, nullptr) << c.table;
        const kv::store::FieldDef *f = l->findField(c.field);
        ASSERT_NE(f, nullptr) << c.table << "." << c.field;
        EXPECT_EQ(f->displayFormat, c.format) << c.table << "." << c.field;
    }
    // The cursors that declare a part of the pay sheet keep its formats.
    EXPECT_EQ(findComponentLayout("TableExport2", "BSTAAT")->findField("Hoev1")->displayFormat, "#0.00");
}

// A tax number keeps its ten digits, the leading zero included, wherever it
// is shown, typed or written; none is zero.
TEST(Layouts, TheTaxNumberShowsAndTakesItsTenDigits)
{
    const struct {
        QVariant stored;
        const char *text;
    } cases[] = {
        {123456782.0, "0123456782"},
        {1234567890.0, "1234567890"},
        {98765.0, "0000098765"},
        {12345678901.0, "12345678901"},
        {0.0, ""},
        {QVariant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(taxNumberText(c.stored), QString::fromLatin1(c.text)) << c.stored.toString().toStdString();

    // The employee record's field shows and edits it so, and reads it back.
    kv::store::ClientDataSet employee(QStringLiteral("Employee"));
    employee.FieldDefs() = findTableLayout("AANSTEL")->subset({"Nommer", "Belasting nr"});
    employee.CreateDataSet();
    employee.Append();
    kv::store::Field &tax = employee.FieldByName(QStringLiteral("Belasting nr"));
    tax.SetAsString(QStringLiteral("0123456782"));
    EXPECT_EQ(tax.AsFloat(), 123456782.0);
    EXPECT_EQ(tax.DisplayText(), QStringLiteral("0123456782"));
    EXPECT_EQ(tax.EditText(), QStringLiteral("0123456782"));
    tax.SetAsString(QString());
    EXPECT_TRUE(tax.IsNull());
    EXPECT_EQ(tax.DisplayText(), QString());
    EXPECT_EQ(tax.EditText(), QString());
}

TEST(Layouts, TemplateSetHoldsEveryTableTheModuleOpens)
{
    QSet<QString> templ;
    for (const QString &t : templateTableNames() + programWideTableNames())
        templ.insert(t.toLower());
    for (const ComponentSpec &spec : TFormdata::specs(ComponentGroup::Live))
        EXPECT_TRUE(templ.contains(QString(spec.table).toLower())) << spec.table;
    for (const QString &t : templateTableNames())
        EXPECT_NE(findTableLayout(t), nullptr) << t.toStdString();
    EXPECT_TRUE(templ.contains("namkodes"));
}

// A default value names a stored field and, as text, fits it: a longer text
// would be cut when the template is made. So do the rows and fields a
// payroll of each country is fitted with.
TEST(Layouts, DefaultRowsNameRealStoredFieldsAndFitThem)
{
    QList<TemplateRow> rows = templateDefaultRows();
    for (TaxCountry country : {TaxCountry::SouthAfrica, TaxCountry::Namibia, TaxCountry::Eswatini}) {
        rows += sourceCodeRows(country);
        for (int account = 1; account <= kLastStatutoryAccount; ++account)
            rows.append({QStringLiteral("REKENING"), statutoryAccountFields(country, account)});
    }
    for (const TemplateRow &row : rows) {
        const TableLayout *l = findTableLayout(row.table);
        ASSERT_NE(l, nullptr) << row.table.toStdString();
        for (auto it = row.values.begin(); it != row.values.end(); ++it) {
            const kv::store::FieldDef *f = l->findField(it.key());
            ASSERT_NE(f, nullptr) << row.table.toStdString() << "." << it.key().toStdString();
            EXPECT_FALSE(f->calculated);
            if (f->type == kv::store::FieldType::String) {
                EXPECT_LE(it.value().toString().size(), f->size)
                    << row.table.toStdString() << "." << it.key().toStdString() << " "
                    << it.value().toString().toStdString();
            }
        }
    }
}

}  // namespace
