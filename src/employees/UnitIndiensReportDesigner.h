#pragma once
// The custom employee report designer (`TFormIndiensReportDesigner`,
// "Report Designer"), opened by the employee form's "Custom Report". It
// offers one dataset, "Employee Info" (one row per employee record), and a
// reduced designer of our own over the report engine: an A4 page in portrait
// or landscape with its margins, the bands report title, page header,
// master data, summary and page footer, and items (text with [Date], [Time],
// [Page#] and [field], fields, lines, boxes) placed in millimetres by
// dragging them on the page or typing their place, with font, style,
// alignment and display format. "Preview" lays the report out through the
// engine; the preview prints and writes PDF.
//
// Layouts are saved to and opened from JSON files of our own (CustomLayout.h),
// which hold no scripts; a file that fails the checks is refused and nothing
// of it is loaded.
//
//   TFormIndiensReportDesigner designer(this);
//   designer.ShowModal();

#include "employees/CustomLayout.h"

#include "platform/report/Document.h"
#include "platform/store/ClientDataSet.h"
#include "platform/ui/Forms.h"

#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QMenuBar;
class QTabWidget;
class QVBoxLayout;

namespace kv::employees {

class TFormIndiensReportDesigner : public ui::Form {
    Q_OBJECT
public:
    // FormCreate: "Employee Info" from the employee records.
    explicit TFormIndiensReportDesigner(QWidget *parent = nullptr);
    ~TFormIndiensReportDesigner() override;

    void FormCreate();
    // Choosing the "Preview" tab lays the report out into it.
    void PageControl1Change(int index);
    void FormClose();

    // The menu commands.
    void NewReportClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void PreviewClick();       // the preview with print and PDF, modally
    void PageSettingsClick();  // orientation and margins from the page controls
    void ExitMIClick();
    void UndoClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    // The item buttons: a new item on the band chosen.
    void AddTextClick();
    void AddFieldClick();
    void AddLineClick();
    void AddBoxClick();

    // Opens and saves without a file dialog (the menu commands ask for the
    // name first).
    void openLayout(const QString &path);
    void saveLayout(const QString &path);

    // An item dragged on the page to (left, top) in mm of its band.
    void itemDragged(int index, double left, double top);
    // The item chosen on the page; the property boxes show it.
    void selectItem(std::optional<int> index);

    DesignerDocument &document() { return m_document; }
    const QString &fileName() const { return m_fileName; }
    // The pages last laid out into the "Preview" tab.
    const report::Document &preparedPreview() const { return m_prepared; }

    store::ClientDataSet CDS_EmployeeInfo{QStringLiteral("Employee Info")};

    QMenuBar *MainMenu1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QGraphicsView *DesignView = nullptr;
    // The property boxes of the item chosen, and the page's.
    QComboBox *BandBox = nullptr;
    QDoubleSpinBox *LeftBox = nullptr, *TopBox = nullptr, *WidthBox = nullptr, *HeightBox = nullptr;
    QLineEdit *TextBox = nullptr;
    QComboBox *FieldBox = nullptr;
    QLineEdit *FontBox = nullptr;
    QDoubleSpinBox *SizeBox = nullptr;
    QCheckBox *BoldBox = nullptr, *ItalicBox = nullptr, *UnderlineBox = nullptr;
    QComboBox *AlignBox = nullptr;
    QLineEdit *FormatBox = nullptr;
    QComboBox *OrientationBox = nullptr;
    QDoubleSpinBox *MarginBox = nullptr;
    QDoubleSpinBox *BandHeightBox = nullptr;

private:
    void createMenu();
    QWidget *createDesignPage();
    QWidget *createProperties();
    void addItem(CustomItemKind kind);
    CustomBand chosenBand() const;
    void propertiesEdited();
    void bandHeightEdited();
    void showProperties();
    void redraw();
    QString askFile(bool save);

    DesignerDocument m_document;
    QString m_fileName;
    QGraphicsScene *m_scene = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    QWidget *m_previewWidget = nullptr;
    report::Document m_prepared;
    bool m_showing = false;  // the property boxes are being filled, not edited
    bool m_closed = false;
};

}  // namespace kv::employees
