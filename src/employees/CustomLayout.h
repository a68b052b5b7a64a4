#pragma once
// The layouts of the custom employee report designer: an A4 page (portrait
// or landscape, margins), five bands (title, page header, master data over
// the dataset "Employee Info", summary, page footer) and the items placed
// on them in millimetres (text with [Date], [Time], [Page#] and [field]
// references, fields, lines, boxes) with font, style, alignment and display
// format.
//
// A layout is kept in a JSON file of our own, versioned. It holds no script
// and no SQL: what a file may say is listed here, and a file that says
// anything else (an unknown key, a bad value, a newer version) is refused as
// a whole, nothing of it loaded.
//
// The editing commands of the designer (add, move, change, cut, copy,
// paste, delete, undo) work on a DesignerDocument, so that they can be
// tested without the form.

#include "platform/report/Report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kv::store {
class ClientDataSet;
class DataSet;
class Table;
}  // namespace kv::store

namespace kv::employees {

enum class CustomBand { Title, PageHeader, MasterData, Summary, PageFooter };
inline constexpr int kCustomBands = 5;
enum class CustomItemKind { Text, Field, Line, Box };

// The band's caption in the designer and its name in a layout file.
QString customBandCaption(CustomBand band);

struct CustomItem {
    CustomItemKind kind = CustomItemKind::Text;
    CustomBand band = CustomBand::MasterData;
    report::RectMm rect{0, 0, 40, 5};
    QString text;       // Text: fixed text with [Date], [Time], [Page#], [field]
    QString fieldName;  // Field: a field of "Employee Info"
    report::Font font;
    report::HAlign align = report::HAlign::Left;
    QString displayFormat;  // Field: "#0.00" for numbers, "yyyy/MM/dd" for dates

    bool operator==(const CustomItem &other) const;
};

struct CustomLayout {
    static constexpr int kVersion = 1;

    report::Orientation orientation = report::Orientation::Portrait;
    report::Margins margins = report::Margins::all(10);
    std::array<double, kCustomBands> bandHeights{20, 10, 6, 10, 8};
    std::vector<CustomItem> items;

    bool operator==(const CustomLayout &other) const;
};

// The fields of "Employee Info", in their order.
QStringList employeeInfoFields();

// "Employee Info": one row per employee record of AANSTEL.DB in the table's
// current order, the employee table moved back to its first record.
void fillEmployeeInfo(store::Table &employees, store::ClientDataSet &info);

// The layout as the text of its file.
QByteArray customLayoutJson(const CustomLayout &layout);
// The layout of a file's text; throws KovaldiError naming `fileName` and
// the key or value that is not allowed.
CustomLayout customLayoutFromJson(const QByteArray &json, const QString &fileName);
// Written through a temporary file and a rename, so a failed save leaves
// the earlier file as it was. Throws KovaldiError naming the file.
void saveCustomLayout(const CustomLayout &layout, const QString &path);
CustomLayout loadCustomLayout(const QString &path);

// The report the layout gives over `employeeInfo`.
std::unique_ptr<report::Report> customReport(const CustomLayout &layout, store::DataSet &employeeInfo);

// A layout being edited: the selected item, the clipboard and the undo
// steps. Every command that changes the layout can be undone.
class DesignerDocument {
public:
    const CustomLayout &layout() const { return m_layout; }
    void setLayout(CustomLayout layout);  // a new or opened layout: no undo, no selection
    std::optional<int> selected() const { return m_selected; }
    void select(std::optional<int> index);
    bool canUndo() const { return !m_undo.empty(); }
    bool hasClipboard() const { return m_clipboard.has_value(); }

    // Adds the item and selects it.
    void addItem(const CustomItem &item);
    // Moves the selected item to (left, top) within its band.
    void moveSelected(double left, double top);
    // Replaces the selected item.
    void changeSelected(const CustomItem &item);
    void setPage(report::Orientation orientation, const report::Margins &margins);
    void setBandHeight(CustomBand band, double height);
    void copy();
    void cut();
    // A copy of the clipboard's item, 5 mm right and down of it, selected.
    void paste();
    void deleteSelected();
    void undo();

private:
    void remember();

    CustomLayout m_layout;
    std::optional<int> m_selected;
    std::optional<CustomItem> m_clipboard;
    std::vector<CustomLayout> m_undo;
};

}  // namespace kv::employees
