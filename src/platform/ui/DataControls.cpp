#include "platform/ui/DataControls.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>

namespace kv::ui {

using store::DataSet;
using store::DataSetState;
using store::FieldType;

namespace {

QString fieldText(const store::Field *field)
{
    return field ? field->AsString() : QString();
}

QString typedText(const store::Field *field)
{
    return field ? field->EditText() : QString();
}

QString shownText(const store::Field *field)
{
    return field ? shownFieldText(*field) : QString();
}

// What may be typed into a line edit over the field: a String(n) field
// takes n characters, so posting never cuts what was typed.
int typedLengthLimit(const store::Field *field)
{
    constexpr int unlimited = 32767;  // QLineEdit's own default
    const bool limited = field && field->DataType() == FieldType::String && field->Size() > 0;
    return limited ? field->Size() : unlimited;
}

// Setting a line edit's maximum sets its text again and moves the cursor
// to the end, so it is set only when it changes.
void limitTyping(QLineEdit &edit, const store::Field *field)
{
    const int limit = typedLengthLimit(field);
    if (edit.maxLength() != limit)
        edit.setMaxLength(limit);
}

// After a refused value the control takes the focus back, once the dialog
// that showed the error is gone.
void refocusLater(QWidget *control)
{
    QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------- DBEdit

DBEdit::DBEdit(QWidget *parent) : DataAware(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::leaving);
    m_link->refresh();
}

void DBEdit::showField()
{
    const store::Field *f = Field();
    limitTyping(*this, f);
    // While the user can type into it the edit holds the value's plain
    // text; otherwise the field's display form.
    const bool typing = hasFocus() && m_link->canModify();
    const QString value = typing ? typedText(f) : shownText(f);
    if (value != text())
        setText(value);
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_link->modified())
        showField();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);  // writes a pending change (editingFinished)
    if (!m_link->modified())
        showField();
}

void DBEdit::setModifiable(bool modifiable)
{
    setReadOnly(!modifiable);
}

void DBEdit::userEdited()
{
    if (!m_link->modified() && !m_link->beginChange())
        return;
    m_link->setModified(true);
}

bool DBEdit::updateRecord()
{
    if (m_writing)
        return false;
    m_writing = true;
    const QString value = text();
    const bool ok = m_link->write([&value](store::Field &f) { f.SetAsString(value); });
    m_writing = false;
    return ok;
}

void DBEdit::leaving()
{
    if (m_link->modified() && !m_writing && !updateRecord()) {
        refocusLater(this);
        selectAll();
    }
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link->modified()) {
        m_link->reset();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- DBText

DBText::DBText(QWidget *parent) : DataAware(parent)
{
    m_link->refresh();
}

void DBText::showField()
{
    setText(shownText(Field()));
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget *parent) : DataAware(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userEdited);
    m_link->refresh();
}

void DBMemo::showField()
{
    QString value = fieldText(Field());
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (value == toPlainText())
        return;
    m_showing = true;
    setPlainText(value);
    m_showing = false;
}

void DBMemo::setModifiable(bool modifiable)
{
    setReadOnly(!modifiable);
}

void DBMemo::userEdited()
{
    if (m_showing)
        return;
    if (!m_link->modified() && !m_link->beginChange())
        return;
    m_link->setModified(true);
}

bool DBMemo::updateRecord()
{
    if (m_writing)
        return false;
    m_writing = true;
    QString value = toPlainText();
    value.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const bool ok = m_link->write([&value](store::Field &f) { f.SetAsString(value); });
    m_writing = false;
    return ok;
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_link->modified() && !m_writing && !updateRecord())
        refocusLater(this);
}

// ---------------------------------------------------------------- DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : DataAware(parent)
{
    connect(this, &QCheckBox::clicked, this, [this] {
        if (!updateRecord())
            m_link->reset();
    });
    m_link->refresh();
}

Qt::CheckState DBCheckBox::fieldState() const
{
    const store::Field *f = Field();
    if (!f)
        return Qt::Unchecked;
    if (f->IsNull())
        return Qt::PartiallyChecked;
    if (f->DataType() == FieldType::Boolean)
        return f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString value = f->AsString();
    for (const QString &v : m_valueChecked.split(QLatin1Char(';'))) {
        if (sameText(v, value))
            return Qt::Checked;
    }
    for (const QString &v : m_valueUnchecked.split(QLatin1Char(';'))) {
        if (sameText(v, value))
            return Qt::Unchecked;
    }
    return Qt::PartiallyChecked;
}

void DBCheckBox::showField()
{
    setCheckState(fieldState());
}

void DBCheckBox::nextCheckState()
{
    // A click goes from grey (or unchecked) to checked and back, never to grey.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool DBCheckBox::updateRecord()
{
    const bool checked = checkState() == Qt::Checked;
    const QString text = (checked ? m_valueChecked : m_valueUnchecked).section(QLatin1Char(';'), 0, 0);
    return m_link->write([&](store::Field &f) {
        if (f.DataType() == FieldType::Boolean)
            f.SetAsBoolean(checked);
        else
            f.SetAsString(text);
    });
}

void DBCheckBox::setModifiable(bool modifiable)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !modifiable);
    setFocusPolicy(modifiable ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------- DBComboBox

DBComboBox::DBComboBox(QWidget *parent) : DataAware(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] {
        if (!updateRecord())
            m_link->reset();
    });
    // Items added by the form must not change what the field shows.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_showing && !m_link->modified())
            showField();
    });
    m_link->refresh();
}

void DBComboBox::setEditable(bool editable)
{
    QComboBox::setEditable(editable);
    connectLineEdit();
    m_link->refresh();
}

void DBComboBox::connectLineEdit()
{
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &DBComboBox::userEdited, Qt::UniqueConnection);
}

void DBComboBox::showField()
{
    const store::Field *f = Field();
    const QString value = fieldText(f);
    if (QLineEdit *edit = lineEdit())
        limitTyping(*edit, f);
    m_showing = true;
    const int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        setCurrentIndex(index);
    } else {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(value);
    }
    m_showing = false;
}

void DBComboBox::setModifiable(bool modifiable)
{
    m_canModify = modifiable;
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(!modifiable);
}

void DBComboBox::showPopup()
{
    if (m_canModify)
        QComboBox::showPopup();
}

void DBComboBox::userEdited()
{
    if (m_showing)
        return;
    if (!m_link->modified() && !m_link->beginChange())
        return;
    m_link->setModified(true);
}

bool DBComboBox::updateRecord()
{
    if (m_writing)
        return false;
    m_writing = true;
    const QString value = currentText();
    const bool ok = m_link->write([&value](store::Field &f) { f.SetAsString(value); });
    m_writing = false;
    return ok;
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (m_link->modified() && !m_writing && !updateRecord())
        refocusLater(this);
}

// ---------------------------------------------------------------- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : DataAware(parent)
{
    QComboBox::setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        if (!updateRecord())
            m_link->reset();
    });
    m_link->refresh();
}

void DBLookupComboBox::SetListSource(store::DataSource *source)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (m_listSource) {
        connect(m_listSource, &store::DataSource::dataChanged, this, &DBLookupComboBox::listChanged);
        connect(m_listSource, &store::DataSource::activeChanged, this, &DBLookupComboBox::listChanged);
        connect(m_listSource, &QObject::destroyed, this, [this] {
            m_listSource = nullptr;
            listChanged();
        });
    }
    m_listDirty = true;
    showField();
}

void DBLookupComboBox::SetKeyField(const QString &fieldName)
{
    m_keyField = fieldName;
    m_listDirty = true;
    showField();
}

void DBLookupComboBox::SetListField(const QString &fieldNames)
{
    m_listField = fieldNames;
    m_listDirty = true;
    showField();
}

void DBLookupComboBox::listChanged()
{
    DataSet *list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (m_movingList || CursorVisit::visiting(list))
        return;
    // Read again once, when the events of this change are over.
    m_listDirty = true;
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (m_listDirty)
            showField();
    });
}

void DBLookupComboBox::ensureList()
{
    if (m_listDirty)
        loadList();
}

// The list fields the list has, in ListField's order; none when it lacks
// the first, which the box shows.
QList<store::Field *> DBLookupComboBox::listFields(DataSet &list) const
{
    QList<store::Field *> fields;
    for (const QString &name : m_listField.split(QLatin1Char(';'))) {
        store::Field *field = list.FindField(name.trimmed());
        if (field)
            fields << field;
        else if (fields.isEmpty())
            return {};
    }
    return fields;
}

void DBLookupComboBox::loadList()
{
    DataSet *list = m_listSource ? m_listSource->dataSet() : nullptr;
    QVector<QVariant> keys;
    QList<QStringList> rows;
    int columns = 1;
    if (list && list->Active() && !list->IsEmpty()) {
        if (!CursorVisit::possible(*list))
            return;  // read when the list is browsing again
        store::Field *key = list->FindField(m_keyField);
        const QList<store::Field *> shown = listFields(*list);
        if (key && !shown.isEmpty()) {
            m_keyDef = key->def();
            columns = int(shown.size());
            try {
                CursorVisit visit(*list);
                visit.forRows(0, list->RecordCount() - 1, [&](int) {
                    keys << key->Value();
                    QStringList texts;
                    for (const store::Field *field : shown)
                        texts << shownText(field);
                    rows << texts;
                });
                visit.finish();
            } catch (const AbortError &) {
                return;  // a scroll event refused; try again later
            }
        }
    }
    m_keys = keys;
    m_listDirty = false;
    m_showing = true;
    clear();
    fillList(rows, columns);
    m_showing = false;
}

// One entry a row, one column a list field; the box shows the first column,
// the drop-down every column side by side.
void DBLookupComboBox::fillList(const QList<QStringList> &rows, int columns)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (!items)
        return;
    items->setColumnCount(columns);
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> cells;
        for (const QString &text : texts)
            cells << new QStandardItem(text);
        items->appendRow(cells);
    }
    if (columns > 1 && !qobject_cast<QTableView *>(view()))
        setView(columnsView());
    if (auto *table = qobject_cast<QTableView *>(view()))
        table->resizeColumnsToContents();
}

// The drop-down of several list fields: a table of rows without headers or
// grid lines, chosen a whole row at a time.
QTableView *DBLookupComboBox::columnsView()
{
    auto *table = new QTableView(this);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QStringList DBLookupComboBox::ListTexts(int index) const
{
    QStringList texts;
    for (int column = 0; column < model()->columnCount(); ++column)
        texts << model()->index(index, column).data().toString();
    return texts;
}

int DBLookupComboBox::indexOfKey(const QVariant &key) const
{
    if (key.isNull())
        return -1;
    QVariant wanted;
    try {
        wanted = store::coerceToType(m_keyDef, key);
    } catch (const rtl::ConversionError &) {
        return -1;  // a key that is no value of the key field matches no entry
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        if (store::compareValues(m_keys[i], wanted, m_keyDef.type, false) == 0)
            return i;
    }
    return -1;
}

void DBLookupComboBox::selectIndex(int index)
{
    m_showing = true;
    setCurrentIndex(index);
    m_showing = false;
}

void DBLookupComboBox::showField()
{
    ensureList();
    const store::Field *f = Field();
    const QVariant key = m_link->dataSource() ? (f ? f->Value() : QVariant()) : m_shownKey;
    selectIndex(indexOfKey(key));
}

QVariant DBLookupComboBox::KeyValue() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_keys.size() ? m_keys[i] : QVariant();
}

void DBLookupComboBox::SetKeyValue(const QVariant &key)
{
    m_shownKey = key;
    ensureList();
    selectIndex(indexOfKey(key));
}

void DBLookupComboBox::showPopup()
{
    ensureList();
    if (!m_canModify && m_link->dataSource())
        return;
    // A drop-down of several columns is as wide as its columns together.
    if (auto *table = qobject_cast<QTableView *>(view())) {
        int width = table->frameWidth() * 2 + table->verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < model()->columnCount(); ++column)
            width += table->columnWidth(column);
        table->setMinimumWidth(width);
    }
    QComboBox::showPopup();
}

bool DBLookupComboBox::updateRecord()
{
    const int i = currentIndex();
    if (i < 0 || i >= m_keys.size())
        return false;
    const QVariant key = m_keys[i];
    m_shownKey = key;
    if (!m_link->dataSource()) {
        moveListTo(key);
        return true;
    }
    if (!m_link->write([&key](store::Field &f) { f.SetValue(key); }))
        return false;
    moveListTo(key);
    return true;
}

void DBLookupComboBox::moveListTo(const QVariant &key)
{
    DataSet *list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (!list || !list->Active() || list->State() != DataSetState::Browse)
        return;
    const QScopedValueRollback<bool> moving(m_movingList, true);
    try {
        list->Locate(m_keyField, key);
    } catch (const AbortError &) {
        // Following the choice with the list is a courtesy; a refusal changes nothing.
    }
}

// ---------------------------------------------------------------- DBImage

DBImage::DBImage(QWidget *parent) : DataAware(parent)
{
    setAlignment(Qt::AlignCenter);
    m_link->refresh();
}

void DBImage::showField()
{
    const store::Field *f = Field();
    const QByteArray bytes = f ? f->AsBytes() : QByteArray();
    m_picture = QImage();
    if (!bytes.isEmpty())
        m_picture.loadFromData(bytes);
    if (m_picture.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(m_picture));
}

void DBImage::LoadFromFile(const QString &path)
{
    const QByteArray bytes = rtl::ReadFileBytes(path, rtl::kMaxPictureBytes);
    if (QImage().loadFromData(bytes) == false)
        throw KovaldiError(QStringLiteral("Bitmap image is not valid"));
    store::Field *f = Field();
    if (!f)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(DataField()));
    if (!m_link->editing())
        m_link->dataSet()->Edit();
    f->SetValue(bytes);
}

// ---------------------------------------------------------------- DBGrid

namespace {

// The cell editor of a grid takes no more characters than its field holds;
// a column with a pick list is edited in a combo box that offers it.
class FieldCellDelegate : public QStyledItemDelegate {
public:
    FieldCellDelegate(DataSetModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QList<GridColumn> &columns = m_model->columns();
        if (index.column() < columns.size() && !columns.at(index.column()).pickList.isEmpty()) {
            auto *box = new QComboBox(parent);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItems(columns.at(index.column()).pickList);
            limitTyping(*box->lineEdit(), m_model->fieldAt(index.column()));
            return box;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            limitTyping(*edit, m_model->fieldAt(index.column()));
        return editor;
    }

private:
    DataSetModel *m_model;
};

}  // namespace

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setItemDelegate(new FieldCellDelegate(m_model, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(m_model, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSet);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DBGrid::currentCellChanged);
    connect(m_model, &DataSetModel::columnLayoutChanged, this, &DBGrid::applyColumnLayout);
    // A reset gives every column the default width again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnLayout(-1); });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal)
            fitColumnsToTitles();
    });
}

GridColumn DBGrid::Column(const QString &fieldName) const
{
    const int c = m_model->columnOf(fieldName);
    if (c < 0)
        return GridColumn{fieldName, {}};
    return m_model->columns().isEmpty() ? GridColumn{fieldName, {}} : m_model->columns().at(c);
}

void DBGrid::SetColumn(const GridColumn &settings)
{
    m_model->setColumn(m_model->columnOf(settings.fieldName), settings);
}

// Widths and visibility live in the header, which forgets them when the
// model is reset (a dataset opened or closed). A width too narrow for the
// column's title still widens to it.
void DBGrid::applyColumnLayout(int column)
{
    const QList<GridColumn> columns = m_model->columns();
    QHeaderView *header = horizontalHeader();
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? int(columns.size()) - 1 : column;
    for (int c = first; c <= last && c < columns.size() && c < m_model->columnCount(); ++c) {
        header->resizeSection(c, columns[c].width > 0 ? columns[c].width : header->defaultSectionSize());
        setColumnHidden(c, !columns[c].visible);
    }
    fitColumnsToTitles();
}

// The header's own measure: its title in bold, as a highlighted section
// paints it, with the style's margins.
void DBGrid::fitColumnsToTitles()
{
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int needed = header->sectionSizeHint(column);
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

void DBGrid::SetReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::SetRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::followDataSet(int row)
{
    m_following = true;
    if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0) {
        int column = std::max(0, currentIndex().column());
        const DataSet *ds = m_model->dataSet();
        if (ds && ds->State() == DataSetState::Insert
            && !(m_model->flags(m_model->index(row, column)) & Qt::ItemIsEditable))
            column = firstEditableColumn(row);
        const QModelIndex cell = m_model->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(cell, flags);
        scrollTo(cell);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_following = false;
}

// The first shown column whose cell of the row takes typing; the current
// column (or the first) when none does.
int DBGrid::firstEditableColumn(int row) const
{
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!isColumnHidden(column) && (m_model->flags(m_model->index(row, column)) & Qt::ItemIsEditable))
            return column;
    return std::max(0, currentIndex().column());
}

bool DBGrid::finishTyping(bool keep)
{
    const QModelIndex cell = currentIndex();
    QWidget *editor = state() == QAbstractItemView::EditingState ? indexWidget(cell) : nullptr;
    if (!editor)
        return true;
    if (keep) {
        const QMetaProperty typed = editor->metaObject()->userProperty();
        if (!m_model->setData(cell, typed.read(editor), Qt::EditRole))
            return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DBGrid::finishFocusedTyping(DataSet *dataSet, bool keep)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto *grid = qobject_cast<DBGrid *>(w);
        if (!grid)
            continue;
        return grid->m_model->dataSet() != dataSet || grid->finishTyping(keep);
    }
    return true;
}

void DBGrid::currentCellChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_following || !current.isValid() || current.row() == previous.row())
        return;
    m_model->setCurrentRow(current.row());
}

// ---------------------------------------------------------------- DBNavigator

namespace {

struct NavigatorButtonText {
    NavigateBtn button;
    const char *glyph;
    const char *hint;
};

constexpr NavigatorButtonText navigatorTexts[] = {
    {nbFirst, "|\u25C0", "First record"},  {nbPrior, "\u25C0", "Prior record"},
    {nbNext, "\u25B6", "Next record"},     {nbLast, "\u25B6|", "Last record"},
    {nbInsert, "+", "Insert record"},      {nbDelete, "\u2212", "Delete record"},
    {nbEdit, "\u25B2", "Edit record"},     {nbPost, "\u2714", "Post edit"},
    {nbCancel, "\u2716", "Cancel edit"},   {nbRefresh, "\u21BB", "Refresh data"},
};

}  // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const NavigatorButtonText &t : navigatorTexts) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(t.glyph));
        b->setToolTip(QString::fromUtf8(t.hint));
        // As the original's, the buttons take no focus, so an edit keeps it.
        b->setFocusPolicy(Qt::NoFocus);
        const NavigateBtn which = t.button;
        connect(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        layout->addWidget(b);
        m_buttons[which] = b;
        m_visible |= which;
    }
    updateButtons();
}

void DBNavigator::SetDataSource(store::DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        using store::DataSource;
        for (auto signal : {&DataSource::dataChanged, &DataSource::recordChanged, &DataSource::stateChanged,
                            &DataSource::activeChanged})
            connect(m_source, signal, this, &DBNavigator::dataSetSignalled);
        connect(m_source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            updateButtons();
        });
    }
    updateButtons();
}

void DBNavigator::SetVisibleButtons(NavigateButtons buttons)
{
    m_visible = buttons;
    for (auto &[which, b] : m_buttons)
        b->setVisible(buttons.testFlag(which));
}

void DBNavigator::dataSetSignalled()
{
    updateButtons();
    // The dataset sets Eof and Bof after it signals a move; look again once
    // the move is over.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        updateButtons();
    });
}

void DBNavigator::updateButtons()
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    if (CursorVisit::visiting(ds))
        return;
    const bool active = ds && ds->Active();
    const bool editing = active && (ds->State() == DataSetState::Edit || ds->State() == DataSetState::Insert);
    const bool canModify = active && ds->CanModify();
    const bool up = active && !ds->Bof();
    const bool down = active && !ds->Eof();
    const bool hasRecords = active && !(ds->Bof() && ds->Eof());
    const std::map<NavigateBtn, bool> enabled = {
        {nbFirst, up},           {nbPrior, up},
        {nbNext, down},          {nbLast, down},
        {nbInsert, canModify},   {nbDelete, canModify && hasRecords},
        {nbEdit, canModify && !editing}, {nbPost, canModify && editing},
        {nbCancel, canModify && editing}, {nbRefresh, canModify},
    };
    for (const auto &[which, on] : enabled)
        m_buttons.at(which)->setEnabled(on);
}

void DBNavigator::BtnClick(NavigateBtn which)
{
    guarded(this, [this, which] { act(which); });
}

void DBNavigator::act(NavigateBtn which)
{
    DataSet *ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    // Cancel drops what a control or a grid's cell holds; every other
    // action takes it first.
    const bool keep = which != nbCancel;
    if (!DBGrid::finishFocusedTyping(ds, keep) || (keep && !FieldDataLink::commitFocused(ds)))
        return;
    if (BeforeAction)
        BeforeAction(which);
    switch (which) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbDelete:
        if (!ConfirmDelete || MessageDlg(QStringLiteral("Delete record?"), mtConfirmation, mbOKCancel, 0) != mrCancel)
            ds->Delete();
        break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh: ds->Refresh(); break;
    }
    if (OnClick)
        OnClick(which);
}

}  // namespace kv::ui
