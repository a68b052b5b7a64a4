/*
 * Lets the user lay out an employee report by hand: items are placed in bands on a drawn page,
 * edited in a panel of property boxes, and previewed with the current employee data. The layout
 * lives in m_document; handlers change it there, then call showProperties to load the boxes and
 * redraw to rebuild the scene from it. Edits in the boxes travel the other way through
 * propertiesEdited, and m_showing keeps the loading of the boxes from being taken for an edit.
 * Both previews build their report from m_document.layout() and CDS_EmployeeInfo, which FormCreate
 * fills.
 */
#include "employees/UnitIndiensReportDesigner.h"

#include "data/Unitdata.h"
#include "platform/report/Preview.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kv::employees {

namespace {

// Scene units per millimetre on the design page. redraw multiplies by it and its drag callback
// divides by it, so a 40 mm line is drawn 120 units long and a drag of 30 units is 10 mm.
constexpr double kPixelsPerMm = 3;
const QString kFilter = QStringLiteral("Employee report layouts (*.json)|*.json|All files (*.*)|*.*");

// An item on the page: dragging it moves the layout's item when released.
class PlacedItemView : public QGraphicsRectItem {
public:
    // The rectangle is given in scene coordinates and the item's own pos() stays at (0, 0), so
    // after a drag pos() is exactly the distance moved. The index points into the layout's items
    // and holds only until that list changes; redraw then has to make new views.
    PlacedItemView(const QRectF &rect, int index, std::function<void(int, QPointF)> moved,
                   std::function<void(int)> chosen)
        : QGraphicsRectItem(rect), m_index(index), m_moved(std::move(moved)), m_chosen(std::move(chosen))
    {
        setFlags(ItemIsMovable | ItemIsSelectable);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Qt's own handling comes first, as it selects the item and prepares the drag. The
        // callback must not rebuild the scene, because this item is still handling the event.
        QGraphicsRectItem::mousePressEvent(event);
        m_chosen(m_index);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsRectItem::mouseReleaseEvent(event);
        // A plain click leaves pos() at zero and so reports no move; only a real drag reaches the
        // layout.
        if (!pos().isNull())
            m_moved(m_index, pos());
    }

private:
    int m_index;
    std::function<void(int, QPointF)> m_moved;
    std::function<void(int)> m_chosen;
};

// One decimal and a floor of 0 apply to whatever is loaded into the box. A drag of 10 units gives
// 3.333 mm, which shows as 3.3, and the next edit of the item's properties writes 3.3 back to the
// layout.
QDoubleSpinBox *millimetres(QWidget *parent, double most)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, most);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// The text an item shows on the page while it is designed.
QString designText(const CustomItem &item)
{
    // A field shows its name in brackets, since no employee data is read while designing. Lines
    // and boxes have no caption and fall through to the empty string.
    switch (item.kind) {
    case CustomItemKind::Text: return item.text;
    case CustomItemKind::Field: return QLatin1Char('[') + item.fieldName + QLatin1Char(']');
    case CustomItemKind::Line:
    case CustomItemKind::Box: break;
    }
    return {};
}

}  // namespace

TFormIndiensReportDesigner::TFormIndiensReportDesigner(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormIndiensReportDesigner"));
    SetCaption(QStringLiteral("Report Designer"));
    setWindowState(windowState() | Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    createMenu();
    layout->setMenuBar(MainMenu1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createDesignPage(), QStringLiteral("Designer"));
    auto *previewPage = new QWidget(PageControl1);
    previewPage->setObjectName(QStringLiteral("TabSheet2"));
    m_previewLayout = new QVBoxLayout(previewPage);
    PageControl1->addTab(previewPage, QStringLiteral("Preview"));
    layout->addWidget(PageControl1);
    ui::connectGuarded(PageControl1, &QTabWidget::currentChanged, this,
                       &TFormIndiensReportDesigner::PageControl1Change);
    // Runs last because it loads the property boxes and draws on the scene, which createDesignPage
    // has to have created by then.
    FormCreate();
}

TFormIndiensReportDesigner::~TFormIndiensReportDesigner()
{
    // Covers a form destroyed without having been closed; after an earlier FormClose this call
    // does nothing.
    FormClose();
}

void TFormIndiensReportDesigner::createMenu()
{
    MainMenu1 = new QMenuBar(this);
    // An entry without a key sequence gets an empty one, which means no shortcut. The handlers
    // take no arguments, so the checked flag that triggered carries is dropped.
    const auto add = [this](QMenu *menu, const char *caption, void (TFormIndiensReportDesigner::*handler)(),
                            QKeySequence keys = {}) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setShortcut(keys);
        ui::connectGuarded(action, &QAction::triggered, this, handler);
    };
    QMenu *file = MainMenu1->addMenu(QStringLiteral("File"));
    add(file, "New Report", &TFormIndiensReportDesigner::NewReportClick);
    add(file, "Open...", &TFormIndiensReportDesigner::OpenClick, QKeySequence::Open);
    add(file, "Save", &TFormIndiensReportDesigner::SaveClick, QKeySequence::Save);
    add(file, "Save as...", &TFormIndiensReportDesigner::SaveAsClick);
    add(file, "Preview", &TFormIndiensReportDesigner::PreviewClick);
    add(file, "Page settings...", &TFormIndiensReportDesigner::PageSettingsClick);
    file->addSeparator();
    add(file, "Exit", &TFormIndiensReportDesigner::ExitMIClick);
    QMenu *edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    // While a line edit has the focus, Qt lets it claim the standard editing keys for its own
    // text, so these shortcuts reach the layout's items only when the focus is elsewhere.
    add(edit, "Undo", &TFormIndiensReportDesigner::UndoClick, QKeySequence::Undo);
    add(edit, "Cut", &TFormIndiensReportDesigner::CutClick, QKeySequence::Cut);
    add(edit, "Copy", &TFormIndiensReportDesigner::CopyClick, QKeySequence::Copy);
    add(edit, "Paste", &TFormIndiensReportDesigner::PasteClick, QKeySequence::Paste);
    add(edit, "Delete", &TFormIndiensReportDesigner::DeleteClick, QKeySequence::Delete);
}

QWidget *TFormIndiensReportDesigner::createDesignPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *row = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, void (TFormIndiensReportDesigner::*)()> adds[] = {
        {"Text", &TFormIndiensReportDesigner::AddTextClick},
        {"Field", &TFormIndiensReportDesigner::AddFieldClick},
        {"Line", &TFormIndiensReportDesigner::AddLineClick},
        {"Box", &TFormIndiensReportDesigner::AddBoxClick}};
    for (const auto &[caption, handler] : adds) {
        auto *button = new QPushButton(QString::fromLatin1(caption), page);
        // The object name is put together from the caption, giving AddText, AddField, AddLine and
        // AddBox; changing a caption changes the name too.
        button->setObjectName(QStringLiteral("Add") + QString::fromLatin1(caption));
        ui::connectGuarded(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    left->addLayout(buttons);
    m_scene = new QGraphicsScene(page);
    DesignView = new QGraphicsView(m_scene, page);
    DesignView->setObjectName(QStringLiteral("DesignView"));
    left->addWidget(DesignView, 1);
    row->addLayout(left, 1);
    row->addWidget(createProperties());
    return page;
}

QWidget *TFormIndiensReportDesigner::createProperties()
{
    auto *panel = new QWidget(this);
    auto *form = new QFormLayout(panel);
    BandBox = new QComboBox(panel);
    // The entries are added in the order of CustomBand's values, so the box's index and the enum
    // value can be cast into each other, as chosenBand and showProperties do.
    for (int b = 0; b < kCustomBands; ++b)
        BandBox->addItem(customBandCaption(CustomBand(b)));
    BandBox->setCurrentIndex(int(CustomBand::MasterData));
    BandHeightBox = millimetres(panel, 200);
    LeftBox = millimetres(panel, 420);
    TopBox = millimetres(panel, 420);
    WidthBox = millimetres(panel, 420);
    HeightBox = millimetres(panel, 420);
    TextBox = new QLineEdit(panel);
    FieldBox = new QComboBox(panel);
    FieldBox->addItems(employeeInfoFields());
    FontBox = new QLineEdit(panel);
    SizeBox = new QDoubleSpinBox(panel);
    SizeBox->setRange(4, 72);
    BoldBox = new QCheckBox(QStringLiteral("Bold"), panel);
    ItalicBox = new QCheckBox(QStringLiteral("Italic"), panel);
    UnderlineBox = new QCheckBox(QStringLiteral("Underline"), panel);
    AlignBox = new QComboBox(panel);
    // The order must match report::HAlign, because the index is cast to that type when an edit is
    // stored and back when an item is shown.
    AlignBox->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    FormatBox = new QLineEdit(panel);
    OrientationBox = new QComboBox(panel);
    OrientationBox->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    MarginBox = millimetres(panel, 50);
    MarginBox->setValue(10);
    auto *style = new QHBoxLayout;
    style->addWidget(BoldBox);
    style->addWidget(ItalicBox);
    style->addWidget(UnderlineBox);
    form->addRow(QStringLiteral("Band"), BandBox);
    form->addRow(QStringLiteral("Band height"), BandHeightBox);
    form->addRow(QStringLiteral("Left"), LeftBox);
    form->addRow(QStringLiteral("Top"), TopBox);
    form->addRow(QStringLiteral("Width"), WidthBox);
    form->addRow(QStringLiteral("Height"), HeightBox);
    form->addRow(QStringLiteral("Text"), TextBox);
    form->addRow(QStringLiteral("Field"), FieldBox);
    form->addRow(QStringLiteral("Font"), FontBox);
    form->addRow(QStringLiteral("Size"), SizeBox);
    form->addRow(QString(), style);
    form->addRow(QStringLiteral("Alignment"), AlignBox);
    form->addRow(QStringLiteral("Display format"), FormatBox);
    form->addRow(QStringLiteral("Page"), OrientationBox);
    form->addRow(QStringLiteral("Margins"), MarginBox);

    // editingFinished comes on Enter or when the focus leaves, so typing 125 changes the layout
    // once and not at each digit.
    for (QDoubleSpinBox *box : {LeftBox, TopBox, WidthBox, HeightBox, SizeBox})
        ui::connectGuarded(box, &QDoubleSpinBox::editingFinished, this, &TFormIndiensReportDesigner::propertiesEdited);
    for (QLineEdit *box : {TextBox, FontBox, FormatBox})
        ui::connectGuarded(box, &QLineEdit::editingFinished, this, &TFormIndiensReportDesigner::propertiesEdited);
    // toggled is also emitted when code sets the check mark, so these three boxes depend on the
    // m_showing test in propertiesEdited.
    for (QCheckBox *box : {BoldBox, ItalicBox, UnderlineBox})
        ui::connectGuarded(box, &QCheckBox::toggled, this, [this](bool) { propertiesEdited(); });
    // activated comes only from the user's own choice; setCurrentIndex in showProperties does not
    // raise it.
    for (QComboBox *box : {FieldBox, AlignBox})
        ui::connectGuarded(box, &QComboBox::activated, this, [this](int) { propertiesEdited(); });
    // With an item chosen, picking a band moves the item there; with none, propertiesEdited
    // returns at once. In both cases showProperties must follow, so that the height box shows the
    // newly picked band's height.
    ui::connectGuarded(BandBox, &QComboBox::activated, this, [this](int) {
        propertiesEdited();
        showProperties();
    });
    ui::connectGuarded(BandHeightBox, &QDoubleSpinBox::editingFinished, this,
                       &TFormIndiensReportDesigner::bandHeightEdited);
    return panel;
}

void TFormIndiensReportDesigner::FormCreate()
{
    // Formdata must already exist when the form is made. The data set has to be filled before
    // either preview can run, as both take their employee data from it.
    fillEmployeeInfo(*data::Formdata->Table12, CDS_EmployeeInfo);
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::FormClose()
{
    // Makes a second call harmless to the data set, since the destructor calls this as well.
    if (m_closed)
        return;
    m_closed = true;
    if (CDS_EmployeeInfo.Active()) {
        CDS_EmployeeInfo.EmptyDataSet();
        CDS_EmployeeInfo.Close();
    }
}

void TFormIndiensReportDesigner::PageControl1Change(int index)
{
    // Only the Preview tab, index 1, needs work. Its contents are built anew each time it is
    // opened, so that edits made on the Designer tab since then show up.
    if (index != 1)
        return;
    const std::unique_ptr<report::Report> report = customReport(m_document.layout(), CDS_EmployeeInfo);
    m_prepared = report::Prepare(*report);
    delete m_previewWidget;
    auto *preview = new report::TPreviewForm(m_prepared, PageControl1->widget(1));
    // Qt::Widget makes the preview form an embedded child of the tab instead of a window of its
    // own. Changing the window flags hides a widget in Qt, which is why it is made visible
    // explicitly below.
    preview->setWindowFlags(Qt::Widget);
    m_previewWidget = preview;
    m_previewLayout->addWidget(preview);
    preview->setVisible(true);
}

void TFormIndiensReportDesigner::PreviewClick()
{
    // The report object lives only until this method returns; what the preview shows is kept in
    // m_prepared, the member the Preview tab uses too.
    const std::unique_ptr<report::Report> report = customReport(m_document.layout(), CDS_EmployeeInfo);
    m_prepared = report::Prepare(*report);
    report::ShowPreview(m_prepared, this);
}

void TFormIndiensReportDesigner::NewReportClick()
{
    m_document.setLayout(CustomLayout());
    // Without a file name the next Save asks for one, so a new layout cannot overwrite the file
    // opened before it.
    m_fileName.clear();
    showProperties();
    redraw();
}

// The callers take an empty result to mean that no file was chosen and then do nothing.
QString TFormIndiensReportDesigner::askFile(bool save)
{
    ui::FileRequest request;
    request.kind = save ? ui::FileDialogKind::Save : ui::FileDialogKind::Open;
    request.title = save ? QStringLiteral("Save the report layout") : QStringLiteral("Open a report layout");
    request.filter = kFilter;
    request.fileName = m_fileName;
    request.defaultExt = QStringLiteral("json");
    return ui::dialogService().chooseFile(request);
}

void TFormIndiensReportDesigner::OpenClick()
{
    const QString path = askFile(false);
    if (!path.isEmpty())
        openLayout(path);
}

void TFormIndiensReportDesigner::SaveClick()
{
    if (m_fileName.isEmpty())
        SaveAsClick();
    else
        saveLayout(m_fileName);
}

void TFormIndiensReportDesigner::SaveAsClick()
{
    const QString path = askFile(true);
    if (!path.isEmpty())
        saveLayout(path);
}

void TFormIndiensReportDesigner::openLayout(const QString &path)
{
    m_document.setLayout(loadCustomLayout(path));  // a refused file changes nothing
    m_fileName = path;
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::saveLayout(const QString &path)
{
    // The name is taken over only after the write, so an exception from saving leaves the earlier
    // file as the target of the next Save.
    saveCustomLayout(m_document.layout(), path);
    m_fileName = path;
}

// Opens no dialog: it applies the Page and Margins boxes of the property panel, which have no
// handlers of their own. Until this runs, any call of showProperties puts the document's values
// back into them. One margin serves all four sides, and the box shows the left one, so a layout
// with 15 mm left and 10 mm elsewhere ends up with 15 mm all round.
void TFormIndiensReportDesigner::PageSettingsClick()
{
    m_document.setPage(OrientationBox->currentIndex() == 1 ? report::Orientation::Landscape
                                                           : report::Orientation::Portrait,
                       report::Margins::all(MarginBox->value()));
    redraw();
}

void TFormIndiensReportDesigner::ExitMIClick()
{
    Close();
}

void TFormIndiensReportDesigner::UndoClick()
{
    // Undoing may change the items, the selection or the page, so the boxes and the scene are both
    // refreshed from the document.
    m_document.undo();
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::CutClick()
{
    m_document.cut();
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::CopyClick()
{
    m_document.copy();
}

void TFormIndiensReportDesigner::PasteClick()
{
    m_document.paste();
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::DeleteClick()
{
    m_document.deleteSelected();
    showProperties();
    redraw();
}

CustomBand TFormIndiensReportDesigner::chosenBand() const
{
    // A combo box with nothing selected has index -1; the clamp turns that into the first band, so
    // the result can always be used as an index into bandHeights.
    return CustomBand(std::clamp(BandBox->currentIndex(), 0, kCustomBands - 1));
}

// The new item goes into the band shown in the Band box. A text or field keeps CustomItem's
// default rectangle, while a line starts 40 mm long with no height and a box at 40 by 10 mm. A
// field takes its name from the Field box, so that is picked before pressing the button.
void TFormIndiensReportDesigner::addItem(CustomItemKind kind)
{
    CustomItem item;
    item.kind = kind;
    item.band = chosenBand();
    switch (kind) {
    case CustomItemKind::Text: item.text = QStringLiteral("Text"); break;
    case CustomItemKind::Field: item.fieldName = FieldBox->currentText(); break;
    case CustomItemKind::Line: item.rect = {0, 0, 40, 0}; break;
    case CustomItemKind::Box: item.rect = {0, 0, 40, 10}; break;
    }
    m_document.addItem(item);
    showProperties();
    redraw();
}

void TFormIndiensReportDesigner::AddTextClick()
{
    addItem(CustomItemKind::Text);
}

void TFormIndiensReportDesigner::AddFieldClick()
{
    addItem(CustomItemKind::Field);
}

void TFormIndiensReportDesigner::AddLineClick()
{
    addItem(CustomItemKind::Line);
}

void TFormIndiensReportDesigner::AddBoxClick()
{
    addItem(CustomItemKind::Box);
}

// Takes the item's new position in millimetres within its band, not the distance moved. It runs
// from the event queue after the mouse release, so it may redraw, which deletes the view that was
// dragged.
void TFormIndiensReportDesigner::itemDragged(int index, double left, double top)
{
    m_document.select(index);
    m_document.moveSelected(left, top);
    showProperties();
    redraw();
}

// Leaves out redraw on purpose: this is called from within a view's mouse press, and clearing the
// scene would delete that view in the middle of its event and end the drag. The blue outline
// therefore moves to the chosen item at the next redraw.
void TFormIndiensReportDesigner::selectItem(std::optional<int> index)
{
    m_document.select(index);
    showProperties();
}

// What the property boxes say becomes the chosen item.
void TFormIndiensReportDesigner::propertiesEdited()
{
    // While showProperties is loading, the boxes hold a mix of the old and the new item, and
    // storing that would damage the chosen item.
    if (m_showing || !m_document.selected())
        return;
    // Works on a copy, so that members without a box of their own keep their values, and hands the
    // whole item back through changeSelected.
    CustomItem item = m_document.layout().items[size_t(*m_document.selected())];
    item.band = chosenBand();
    item.rect = {LeftBox->value(), TopBox->value(), WidthBox->value(), HeightBox->value()};
    // Text and field name are stored only for the kind that uses them; the boxes may hold
    // something unrelated for the other kinds.
    if (item.kind == CustomItemKind::Text)
        item.text = TextBox->text();
    if (item.kind == CustomItemKind::Field)
        item.fieldName = FieldBox->currentText();
    item.font.family = FontBox->text().isEmpty() ? QStringLiteral("Arial") : FontBox->text();
    item.font.size = SizeBox->value();
    item.font.bold = BoldBox->isChecked();
    item.font.italic = ItalicBox->isChecked();
    item.font.underline = UnderlineBox->isChecked();
    item.align = report::HAlign(AlignBox->currentIndex());
    item.displayFormat = FormatBox->text();
    m_document.changeSelected(item);
    redraw();
}

// Sets the height of the band in the Band box and needs no chosen item, unlike propertiesEdited.
void TFormIndiensReportDesigner::bandHeightEdited()
{
    if (m_showing)
        return;
    m_document.setBandHeight(chosenBand(), BandHeightBox->value());
    redraw();
}

void TFormIndiensReportDesigner::showProperties()
{
    // Setting a check box below emits toggled at once. The flag makes propertiesEdited ignore
    // that, and the rollback restores it on every way out, exceptions included.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const CustomLayout &layout = m_document.layout();
    const std::optional<int> chosen = m_document.selected();
    if (chosen) {
        const CustomItem &item = layout.items[size_t(*chosen)];
        BandBox->setCurrentIndex(int(item.band));
        LeftBox->setValue(item.rect.left);
        TopBox->setValue(item.rect.top);
        WidthBox->setValue(item.rect.width);
        HeightBox->setValue(item.rect.height);
        TextBox->setText(item.text);
        FieldBox->setCurrentIndex(FieldBox->findText(item.fieldName));
        FontBox->setText(item.font.family);
        SizeBox->setValue(item.font.size);
        BoldBox->setChecked(item.font.bold);
        ItalicBox->setChecked(item.font.italic);
        UnderlineBox->setChecked(item.font.underline);
        AlignBox->setCurrentIndex(int(item.align));
        FormatBox->setText(item.displayFormat);
    }
    // Without a chosen item these boxes have nothing to edit. Band and Field are left out of the
    // list because they also decide where the next added item goes and which field it shows.
    for (QWidget *box :
         std::initializer_list<QWidget *>{LeftBox, TopBox, WidthBox, HeightBox, TextBox, FontBox, SizeBox, BoldBox,
                                          ItalicBox, UnderlineBox, AlignBox, FormatBox})
        box->setEnabled(chosen.has_value());
    // Has to come after the Band box was set to the item's band, because chosenBand reads that
    // box.
    BandHeightBox->setValue(layout.bandHeights[size_t(chosenBand())]);
    OrientationBox->setCurrentIndex(layout.orientation == report::Orientation::Landscape ? 1 : 0);
    MarginBox->setValue(layout.margins.left);
}

// The page as it is designed: the bands one under the other, each with its
// items, at kPixelsPerMm.
void TFormIndiensReportDesigner::redraw()
{
    // Deletes every view on the scene, so this must not run from inside a view's own mouse event.
    m_scene->clear();
    const CustomLayout &layout = m_document.layout();
    report::PageSetup page;
    page.orientation = layout.orientation;
    page.margins = layout.margins;
    const double width = page.bandWidth() * kPixelsPerMm;
    std::array<double, kCustomBands> bandTop{};
    double top = 0;
    for (int b = 0; b < kCustomBands; ++b) {
        bandTop[size_t(b)] = top;
        // A band is drawn at least 12 units high so that an empty one stays visible. Heights of
        // 10, 0 and 5 mm put the bands at 0, 34 and 50: 30 units plus a gap of 4, then the minimum
        // 12 plus 4.
        const double height = std::max(layout.bandHeights[size_t(b)] * kPixelsPerMm, 12.0);
        m_scene->addRect(0, top, width, height, QPen(Qt::gray), QBrush(QColor(245, 245, 245)));
        m_scene->addSimpleText(customBandCaption(CustomBand(b)))->setPos(width + 4, top);
        top += height + 4;
    }
    // Turns the drag distance into a position: an item at left 12 and top 5 mm dragged by (30, 15)
    // units goes to 22 and 10 mm. The position is worked out at once, while the index still fits
    // the layout, but the change itself is queued, as redrawing here would delete the view whose
    // release is still being handled.
    const auto moved = [this, bandTop](int index, QPointF by) {
        const CustomItem &item = m_document.layout().items[size_t(index)];
        const double left = item.rect.left + by.x() / kPixelsPerMm;
        const double itemTop = item.rect.top + by.y() / kPixelsPerMm;
        // The page is drawn again once the drag's own event is over.
        QMetaObject::invokeMethod(
            this, [this, index, left, itemTop] { ui::guarded(this, [&] { itemDragged(index, left, itemTop); }); },
            Qt::QueuedConnection);
    };
    const auto chosen = [this](int index) { selectItem(index); };
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const CustomItem &item = layout.items[i];
        // Item positions count from the top of their band, hence the added bandTop. The minimum of
        // 2 units gives a line of zero height something to be seen and grabbed by.
        const QRectF rect(item.rect.left * kPixelsPerMm, bandTop[size_t(item.band)] + item.rect.top * kPixelsPerMm,
                          std::max(item.rect.width * kPixelsPerMm, 2.0),
                          std::max(item.rect.height * kPixelsPerMm, 2.0));
        auto *view = new PlacedItemView(rect, int(i), moved, chosen);
        // With nothing selected the empty optional equals no index, so every outline is gray.
        view->setPen(QPen(m_document.selected() == int(i) ? Qt::blue : Qt::darkGray));
        // The caption is a child of the view, so it follows a drag and is deleted together with
        // it.
        auto *caption = new QGraphicsSimpleTextItem(designText(item), view);
        caption->setPos(rect.topLeft());
        m_scene->addItem(view);
    }
}

}  // namespace kv::employees
