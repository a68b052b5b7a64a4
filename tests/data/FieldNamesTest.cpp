// Every field name the source gives a cursor as a literal is a field of the
// layout that cursor reads: a misspelt name fails here, naming its file and
// line, and not when a clerk first reaches its line.

#include "FieldNameScan.h"

#include "data/TableLayouts.h"
#include "data/Unitdata.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using kv::test::FieldNameRegistry;
using kv::test::FieldNameScan;
using kv::test::FieldUse;

namespace {

FieldNameRegistry registeredLayouts()
{
    FieldNameRegistry r;
    using kv::data::ComponentGroup;
    for (ComponentGroup group : {ComponentGroup::Live, ComponentGroup::Upgrade, ComponentGroup::Export})
        for (const kv::data::ComponentSpec &spec : kv::data::TFormdata::specs(group))
            r.componentTables.insert(QString::fromLatin1(spec.name), QString::fromLatin1(spec.table));
    r.componentLayout = [](const QString &component, const QString &table) {
        return kv::data::findComponentLayout(component, table);
    };
    r.tableLayout = [](const QString &table) { return kv::data::findTableLayout(table); };
    const kv::data::LayoutSet &set = kv::data::allLayouts();
    auto add = [&r](const kv::store::TableLayout &layout) {
        for (const kv::store::FieldDef &f : layout.fieldDefs())
            r.allFields.insert(f.name.toCaseFolded());
    };
    for (const kv::store::TableLayout &layout : set.tables)
        add(layout);
    for (const kv::data::ComponentLayout &c : set.components)
        add(c.layout);
    return r;
}

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

TEST(FieldNames, EveryLiteralFieldNameOfTheSourceIsAFieldOfItsCursor)
{
    const QDir project(QStringLiteral(KOVALDI_SOURCE_DIR));
    FieldNameScan scan(registeredLayouts());
    QDirIterator files(project.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inl")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        scan.addFile(project.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    // The scan reads the tree: it tells data-module cursors, tables opened
    // by name and cursors it cannot tell apart.
    bool component = false, table = false, unknown = false;
    for (const FieldUse &u : scan.uses()) {
        component = component || !u.component.isEmpty();
        table = table || (u.component.isEmpty() && !u.tables.isEmpty());
        unknown = unknown || u.tables.isEmpty();
    }
    EXPECT_TRUE(component && table && unknown);
    const QStringList misses = scan.misses();
    EXPECT_TRUE(misses.isEmpty()) << joined(misses).toStdString();
}

// The data module declares its cursors' orders and master links as field
// lists: each names fields of its own cursor, or of its master.
TEST(FieldNames, TheDataModulesOrdersAndMasterLinksNameFieldsOfTheirCursors)
{
    using kv::data::ComponentGroup;
    using kv::data::ComponentSpec;
    QHash<QString, const ComponentSpec *> byName;
    const ComponentGroup groups[] = {ComponentGroup::Live, ComponentGroup::Upgrade, ComponentGroup::Export};
    for (ComponentGroup group : groups)
        for (const ComponentSpec &spec : kv::data::TFormdata::specs(group))
            byName.insert(QString::fromLatin1(spec.name), &spec);
    auto layoutOf = [](const ComponentSpec &spec) { return kv::data::findComponentLayout(spec.name, spec.table); };
    QStringList misses;
    auto check = [&](const ComponentSpec &spec, const char *list, const ComponentSpec &owner, const char *what) {
        const kv::store::TableLayout *layout = layoutOf(owner);
        for (const QString &field : QString::fromLatin1(list).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (layout && !layout->findField(field))
                misses << QStringLiteral("%1: %2 field \"%3\" not in %4").arg(spec.name, what, field, layout->name());
    };
    for (ComponentGroup group : groups)
        for (const ComponentSpec &spec : kv::data::TFormdata::specs(group)) {
            const kv::store::TableLayout *layout = layoutOf(spec);
            if (*spec.indexName && layout && !layout->findIndex(QString::fromLatin1(spec.indexName)))
                misses << QStringLiteral("%1: index \"%2\" not in %3").arg(spec.name, spec.indexName, layout->name());
            check(spec, spec.indexFields, spec, "order");
            if (const ComponentSpec *master = byName.value(QString::fromLatin1(spec.master)))
                check(spec, spec.masterFields, *master, "master");
        }
    EXPECT_TRUE(misses.isEmpty()) << joined(misses).toStdString();
}

// Each way of reaching a cursor, on a small unit; `a.cpp` and `b.cpp` are
// scanned together, so a field one of them defines in memory is known in
// the other.
TEST(FieldNames, TheScanTellsTheCursorAndNamesTheLineOfAMiss)
{
    struct Case {
        const char *what;
        const char *code;
        QStringList misses;
    };
    const Case cases[] = {
        {"a data-module component",
         "void f(data::TFormdata &fd) {\n"
         "    fd.Table16->FieldByName(QStringLiteral(\"Nommer\"));\n"
         "    fd.Table16->FieldByName(QStringLiteral(\"Nomer\"));\n"
         "}\n",
         {"a.cpp:3: field \"Nomer\" not in BSTAAT"}},
        {"a local bound to a component, and the same name elsewhere",
         "void f(data::TFormdata &m) {\n"
         "    store::Table &company = *m.Tablemagt;\n"
         "    company.FieldByName(\"FirmaNaam\").AsString();\n"
         "    company.FieldByName(\"Hoev1\").AsString();\n"
         "}\n"
         "void g(store::Table &company) { company.FieldByName(\"Hoev1\"); }\n",
         {"a.cpp:4: field \"Hoev1\" not in FIRMA"}},
        {"a table pointed at by name, a constant, a list of fields",
         "const QString kNumber = QStringLiteral(\"Nomer\");\n"
         "void f() {\n"
         "    store::Table t;\n"
         "    t.SetTableName(QStringLiteral(\"AANSTEL\"));\n"
         "    t.Locate(QStringLiteral(\"Nommer;Voorletters\"), {});\n"
         "    t.FieldByName(kNumber);\n"
         "    t.SetIndexFieldNames(QStringLiteral(\"Nommer;Hoev1\"));\n"
         "}\n",
         {"a.cpp:6: field \"Nomer\" not in AANSTEL", "a.cpp:7: field \"Hoev1\" not in AANSTEL"}},
        {"a cursor it cannot tell, an in-memory field, a comment",
         "void f(store::DataSet &ds) {\n"
         "    ds.FieldByName(QStringLiteral(\"Nommer\"));\n"
         "    ds.FieldByName(QStringLiteral(\"Vrugtevlieg\"));\n"
         "    ds.FieldByName(QStringLiteral(\"Skoenlapper\"));\n"
         "    // ds.FieldByName(QStringLiteral(\"Mier\"));\n"
         "    /* ds[QStringLiteral(\"Mier\")] */ ds[QStringLiteral(\"Kewer\")];\n"
         "}\n",
         {"a.cpp:3: field \"Vrugtevlieg\" not in any layout", "a.cpp:6: field \"Kewer\" not in any layout"}},
        {"a helper of the unit, a lambda and a range-for",
         "QString text(store::Table &t, const char *field) { return t.FieldByName(QLatin1String(field)).AsString(); }\n"
         "void f(data::TFormdata &fd) {\n"
         "    store::Table &sheets = *fd.Table16;\n"
         "    text(sheets, \"Hoev1\");\n"
         "    text(*fd.Tablemagt, \"Hoev1\");\n"
         "    auto value = [&](const char *name) { return sheets.FieldByName(QString::fromLatin1(name)).AsFloat(); };\n"
         "    value(\"Hoev2\") + value(\"Hoev11\");\n"
         "    for (const char *name : {\"Hoev3\", \"Hoev12\"})\n"
         "        sheets.FieldByName(QString::fromLatin1(name)).Clear();\n"
         "}\n",
         {"a.cpp:5: field \"Hoev1\" not in FIRMA", "a.cpp:7: field \"Hoev11\" not in BSTAAT",
          "a.cpp:9: field \"Hoev12\" not in BSTAAT"}},
        {"an accessor, a parameter its calls tell, a lambda over a table by name",
         "store::Table &company() { return *data::Formdata->Tablemagt; }\n"
         "double amount(store::DataSet &t) { return t.FieldByName(QStringLiteral(\"Hoev1\")).AsFloat(); }\n"
         "void f(data::TFormdata &fd) {\n"
         "    amount(company());\n"
         "    company().FieldByName(QStringLiteral(\"Nomer\"));\n"
         "    store::Table &c = company();\n"
         "    c.SetFilter(QStringLiteral(\"(Periode = 3) and ([Perode] <> 'Periode')\"));\n"
         "    c.FieldByName(QStringLiteral(\"Hoev%1\").arg(2));\n"
         "    forEachRow(QStringLiteral(\"WSPAN\"), [&](store::Table &t) { t.FieldByName(QStringLiteral(\"Nommer\")); });\n"
         "}\n",
         {"a.cpp:2: field \"Hoev1\" not in FIRMA", "a.cpp:5: field \"Nomer\" not in FIRMA",
          "a.cpp:7: field \"Perode\" not in FIRMA", "a.cpp:8: field \"Hoev%1\" not in FIRMA",
          "a.cpp:9: field \"Nommer\" not in WSPAN"}},
        {"report cells and report fields",
         "const Cell cells[] = {\n"
         "    {0, 0, 10, 5, From::Company, \"FirmaNaam\", {}},\n"
         "    {0, 0, 10, 5, From::Employee, \"FirmaNaam\", {}},\n"
         "    {0, 0, 10, 5, From::Sheet, \"Hoev%1\", {}},\n"
         "    {0, 0, 10, 5, From::Company, \"{FirmaNaam} {Adreslyn9}\", {}},\n"
         "};\n"
         "void f(data::TFormdata &fd, report::Band &band) {\n"
         "    band.addField({0, 0, 10, 5}, QStringLiteral(\"Nomer\"), fd.Table12);\n"
         "}\n",
         {"a.cpp:3: field \"FirmaNaam\" not in AANSTEL", "a.cpp:5: field \"Adreslyn9\" not in FIRMA",
          "a.cpp:8: field \"Nomer\" not in AANSTEL"}},
    };
    const QString other = QStringLiteral("void g(store::ClientDataSet &cds) { cds.FieldDefs().str(QStringLiteral(\"Skoenlapper\"), 5); }\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FieldNameScan scan(registeredLayouts());
        scan.addFile(QStringLiteral("a.cpp"), QString::fromLatin1(c.code));
        scan.addFile(QStringLiteral("b.cpp"), other);
        EXPECT_EQ(joined(scan.misses()).toStdString(), joined(c.misses).toStdString());
    }
}

}  // namespace
