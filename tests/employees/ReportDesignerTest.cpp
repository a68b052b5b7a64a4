// The custom employee report designer: "Employee Info" field by field, the
// layout files (saved, reopened, refused when they say what a layout may
// not), the editing commands and the preview of a designed layout.

#include "employees/CustomLayout.h"
#include "employees/UnitIndiensReportDesigner.h"

#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kv::employees {
namespace {

using store::Table;

class ReportDesigner : public ::testing::Test {
protected:
    ReportDesigner() : m_regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy")})
    {
        Table &staff = *fd().Table12;
        staff.Open();  // as the employee form keeps it
        staff.EmptyTable();
        addEmployee(staff, 4, "Botha Jan",
                    {{"Belasting nr", 123456782.0},
                     {"Geboortedatum", QDate(1980, 2, 29)},
                     {"Uurtarief", 45.5},
                     {"Werksure", 195.0},
                     {"Werkspan", "A"}});
        addEmployee(staff, 9, QString(130, QLatin1Char('X')),
                    {{"Belasting nr", 0.0}, {"Tipe rekening", "Tjek"}, {"Geboortedatum", QVariant()}});
        staff.Last();  // the designer moves it back to the first record
    }

    static data::TFormdata &fd() { return *data::Formdata; }

    static void addEmployee(Table &staff, int no, const QString &name,
                            const std::vector<std::pair<const char *, QVariant>> &fields)
    {
        staff.Append();
        staff.FieldByName(QStringLiteral("Nommer")).SetAsInteger(no);
        staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
        for (const auto &[field, value] : fields)
            staff.FieldByName(QString::fromLatin1(field)).SetValue(value);
        staff.Post();
    }

    // A layout with an item of every kind in the bands.
    static CustomLayout sampleLayout()
    {
        CustomLayout layout;
        layout.orientation = report::Orientation::Landscape;
        layout.margins = {15, 12, 15, 12};
        CustomItem title;
        title.band = CustomBand::Title;
        title.text = QStringLiteral("STAFF LIST [Date]");
        title.rect = {0, 2, 120, 8};
        title.font.size = 14;
        title.font.bold = true;
        CustomItem number;
        number.kind = CustomItemKind::Field;
        number.fieldName = QStringLiteral("Nr");
        number.rect = {0, 0, 15, 5};
        number.align = report::HAlign::Right;
        CustomItem tariff = number;
        tariff.fieldName = QStringLiteral("Tariff");
        tariff.rect = {20, 0, 25, 5};
        tariff.displayFormat = QStringLiteral("#,##0.00");
        CustomItem name = number;
        name.fieldName = QStringLiteral("Full Name");
        name.rect = {50, 0, 100, 5};
        name.align = report::HAlign::Left;
        name.font.italic = true;
        CustomItem line;
        line.kind = CustomItemKind::Line;
        line.band = CustomBand::Summary;
        line.rect = {0, 1, 150, 0};
        CustomItem box;
        box.kind = CustomItemKind::Box;
        box.band = CustomBand::PageFooter;
        box.rect = {0, 0, 60, 6};
        CustomItem page;
        page.band = CustomBand::PageFooter;
        page.text = QStringLiteral("Page [Page#]");
        page.rect = {200, 1, 40, 5};
        layout.items = {title, number, tariff, name, line, box, page};
        return layout;
    }

    // "Band: text|text" of the texts placed on the pages.
    static QStringList placedTexts(const report::Document &document)
    {
        QStringList lines;
        for (const report::Page &page : document.pages)
            for (const report::PlacedItem &item : page.items)
                if (item.isText())
                    lines << page.bands[size_t(item.band)].name + QStringLiteral(": ") + item.text;
        return lines;
    }

    QString path(const char *name) const { return QDir(m_folder.path()).filePath(QString::fromLatin1(name)); }

    kv::test::TestPayroll m_payroll;
    rtl::RegionalOverride m_regional;
    kv::test::TestMainWindow m_window{true, QStringLiteral("TOETS")};
    QTemporaryDir m_folder;
};

TEST_F(ReportDesigner, EmployeeInfoHoldsEveryEmployeeFieldByField)
{
    TFormIndiensReportDesigner designer;
    store::ClientDataSet &info = designer.CDS_EmployeeInfo;
    EXPECT_EQ(fd().Table12->FieldByName(QStringLiteral("Nommer")).AsInteger(), 4);
    ASSERT_EQ(info.RecordCount(), 2);
    info.First();
    EXPECT_EQ(info.FieldByName(QStringLiteral("Nr")).AsInteger(), 4);
    EXPECT_EQ(info.FieldByName(QStringLiteral("Full Name")).AsString(), QStringLiteral("Botha Jan"));
    EXPECT_EQ(info.FieldByName(QStringLiteral("Income Tax Nr")).AsString(), QStringLiteral("0123456782"));
    EXPECT_EQ(info.FieldByName(QStringLiteral("Birth Date")).AsDate(), QDate(1980, 2, 29));
    EXPECT_EQ(info.FieldByName(QStringLiteral("Tariff")).AsFloat(), 45.5);
    EXPECT_EQ(info.FieldByName(QStringLiteral("Work Hours")).AsFloat(), 195.0);
    EXPECT_EQ(info.FieldByName(QStringLiteral("Workgroup")).AsString(), QStringLiteral("A"));
    info.Next();
    EXPECT_EQ(info.FieldByName(QStringLiteral("Full Name")).AsString(), QString(120, QLatin1Char('X')));
    EXPECT_TRUE(info.FieldByName(QStringLiteral("Income Tax Nr")).IsNull());  // no tax number is zero
    EXPECT_TRUE(info.FieldByName(QStringLiteral("Birth Date")).IsNull());
    EXPECT_EQ(info.FieldByName(QStringLiteral("Acc Type")).AsString(), QStringLiteral("Tjek"));
    EXPECT_EQ(employeeInfoFields().size(), 17);
}

TEST_F(ReportDesigner, ALayoutSavedAndReopenedPreviewsTheSameItems)
{
    report::Document first;
    {
        TFormIndiensReportDesigner designer;
        designer.document().setLayout(sampleLayout());
        designer.saveLayout(path("staff.json"));
        designer.PageControl1->setCurrentIndex(1);
        first = designer.preparedPreview();
    }
    TFormIndiensReportDesigner designer;
    designer.openLayout(path("staff.json"));
    EXPECT_TRUE(designer.document().layout() == sampleLayout());
    designer.PageControl1->setCurrentIndex(1);
    const report::Document &second = designer.preparedPreview();
    ASSERT_EQ(second.pageCount(), 1);
    EXPECT_EQ(second.pages[0].orientation, report::Orientation::Landscape);
    EXPECT_EQ(placedTexts(second), placedTexts(first));
    EXPECT_EQ(placedTexts(second).join(QLatin1Char('\n')).toStdString(),
              (QStringList{"ReportTitle: STAFF LIST " + rtl::DateToStr(QDate::currentDate()), "MasterData: 4",
                           "MasterData: 45.50", "MasterData: Botha Jan", "MasterData: 9",
                           "MasterData: ", "MasterData: " + QString(120, QLatin1Char('X')), "PageFooter: Page 1"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    const report::PlacedItem *tariff = second.pages[0].findText(QStringLiteral("45.50"));
    ASSERT_NE(tariff, nullptr);
    EXPECT_DOUBLE_EQ(tariff->rect.left, 15 + 20);  // the margin and the item's place
    EXPECT_EQ(tariff->style.hAlign, report::HAlign::Right);
}

TEST_F(ReportDesigner, FilesThatSayWhatALayoutMayNotAreRefused)
{
    const QJsonObject good = QJsonDocument::fromJson(customLayoutJson(sampleLayout())).object();
    const auto edited = [&good](const std::function<void(QJsonObject &)> &edit) {
        QJsonObject root = good;
        edit(root);
        return QJsonDocument(root).toJson();
    };
    const auto firstItem = [](QJsonObject &root, const char *key, const QJsonValue &value) {
        QJsonArray items = root[QStringLiteral("items")].toArray();
        QJsonObject item = items[0].toObject();
        item[QString::fromLatin1(key)] = value;
        items[0] = item;
        root[QStringLiteral("items")] = items;
    };
    struct Case {
        const char *what;
        QByteArray json;
        const char *said;
    };
    const Case cases[] = {
        {"a script", edited([&](QJsonObject &r) { firstItem(r, "script", "Report.Close()"); }), "\"script\""},
        {"a script at the top", edited([](QJsonObject &r) { r["onStart"] = "x"; }), "\"onStart\""},
        {"a newer version", edited([](QJsonObject &r) { r["version"] = 2; }), "version 2"},
        {"another format", edited([](QJsonObject &r) { r["format"] = "fr3"; }), "not an employee report layout"},
        {"an unknown field", edited([&](QJsonObject &r) { firstItem(r, "kind", "field"); }), "no field"},
        {"a bad band", edited([&](QJsonObject &r) { firstItem(r, "band", "detail"); }), "\"detail\""},
        {"a negative place", edited([&](QJsonObject &r) { firstItem(r, "left", -3); }), "item 1.left"},
        {"a text number", edited([&](QJsonObject &r) { firstItem(r, "top", "3"); }), "item 1.top"},
        {"not JSON", QByteArray("<report/>"), "not a layout file"},
    };
    for (const Case &c : cases) {
        QFile file(path("bad.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.json);
        file.close();
        TFormIndiensReportDesigner designer;
        designer.document().setLayout(sampleLayout());
        try {
            designer.openLayout(path("bad.json"));
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const KovaldiError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.said)))
                << c.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("bad.json"))) << c.what;
        }
        EXPECT_TRUE(designer.document().layout() == sampleLayout()) << c.what << ": something was loaded";
        EXPECT_TRUE(designer.fileName().isEmpty()) << c.what;
    }
}

TEST_F(ReportDesigner, EditingCommandsCanBeUndone)
{
    DesignerDocument document;
    CustomItem item;
    item.text = QStringLiteral("Name");
    document.addItem(item);
    document.moveSelected(12.5, 3);
    EXPECT_DOUBLE_EQ(document.layout().items[0].rect.left, 12.5);
    document.copy();
    document.paste();
    ASSERT_EQ(document.layout().items.size(), 2u);
    EXPECT_DOUBLE_EQ(document.layout().items[1].rect.left, 17.5);
    EXPECT_EQ(document.selected(), 1);
    document.cut();
    EXPECT_EQ(document.layout().items.size(), 1u);
    document.paste();
    EXPECT_DOUBLE_EQ(document.layout().items[1].rect.top, 13);  // pasted again, further on
    document.select(0);
    document.deleteSelected();
    EXPECT_EQ(document.layout().items.size(), 1u);
    for (int step = 0; step < 4; ++step)
        document.undo();  // delete, paste, cut, paste
    ASSERT_EQ(document.layout().items.size(), 1u);
    EXPECT_DOUBLE_EQ(document.layout().items[0].rect.left, 12.5);
    document.undo();
    EXPECT_DOUBLE_EQ(document.layout().items[0].rect.left, 0);
    document.undo();
    EXPECT_TRUE(document.layout().items.empty());
    EXPECT_FALSE(document.canUndo());
}

TEST_F(ReportDesigner, TheFormPlacesItemsTypedAndDragged)
{
    TFormIndiensReportDesigner designer;
    designer.BandBox->setCurrentIndex(int(CustomBand::MasterData));
    designer.FieldBox->setCurrentText(QStringLiteral("Full Name"));
    designer.AddFieldClick();
    designer.LeftBox->setValue(30);
    designer.BoldBox->setChecked(true);  // applies what the boxes say
    designer.itemDragged(0, 40.5, 1);
    const CustomItem &item = designer.document().layout().items.at(0);
    EXPECT_EQ(item.fieldName, QStringLiteral("Full Name"));
    EXPECT_DOUBLE_EQ(item.rect.left, 40.5);
    EXPECT_TRUE(item.font.bold);
    EXPECT_DOUBLE_EQ(designer.LeftBox->value(), 40.5);
    designer.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(placedTexts(designer.preparedPreview()),
              (QStringList{"MasterData: Botha Jan", "MasterData: " + QString(120, QLatin1Char('X'))}));
    std::vector<report::Document> shown;
    m_payroll.onModal([&](ui::Form &form) {
        if (auto *preview = qobject_cast<report::TPreviewForm *>(&form))
            shown.push_back(preview->document());
        return int(ui::mrCancel);
    });
    designer.PreviewClick();
    ASSERT_EQ(shown.size(), 1u);
    designer.UndoClick();  // the drag
    designer.UndoClick();  // what the boxes said
    EXPECT_DOUBLE_EQ(designer.document().layout().items.at(0).rect.left, 0);
}

TEST_F(ReportDesigner, AnEmptyReportPreviewsAnEmptyPage)
{
    TFormIndiensReportDesigner designer;
    designer.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(placedTexts(designer.preparedPreview()).isEmpty());
}

}  // namespace
}  // namespace kv::employees
