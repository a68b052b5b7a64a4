#pragma once
// Data-aware controls: each binds to a data source and (except the grid and
// the navigator) one field of its current record. They show the current
// record and follow scrolling, are empty while the dataset is closed or
// empty, are read-only when the dataset or field cannot be changed, show a
// number in its field's display format (an edit shows the plain value while
// it has the focus and can be typed into), take no more characters than a
// String(n) field holds, and write back as the original controls did:
// - typing puts a browsing dataset into Edit (an empty one into Insert);
// - edits and memos write their text when the user leaves them (or presses
//   Enter in an edit); a value the field refuses is shown as an error and
//   the control keeps its text and the focus; Escape in an edit puts the
//   field's value back;
// - check boxes and combo boxes write as soon as the user picks a value.
// Nothing is posted by the controls themselves: the dataset posts when it
// moves, or when the form (or the navigator) posts it.

#include "platform/store/DataSource.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/DataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFlags>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <map>

namespace kv::ui {

// The binding shared by the single-field controls.
template <typename Base>
class DataAware : public Base, public DataControl {
public:
    explicit DataAware(QWidget *parent) : Base(parent), m_link(new FieldDataLink(this, this)) {}

    void SetDataSource(store::DataSource *source) { m_link->setDataSource(source); }
    store::DataSource *DataSource() const { return m_link->dataSource(); }
    void SetDataField(const QString &fieldName) { m_link->setFieldName(fieldName); }
    const QString &DataField() const { return m_link->fieldName(); }
    void SetReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }
    bool ReadOnly() const { return m_link->readOnly(); }
    store::Field *Field() const { return m_link->field(); }
    FieldDataLink &dataLink() const { return *m_link; }

protected:
    FieldDataLink *m_link;
};

class DBEdit : public DataAware<QLineEdit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    // Writes the text into the field now; false when the field refused it.
    bool UpdateRecord() { return updateRecord(); }

    void showField() override;
    bool updateRecord() override;
    void setModifiable(bool modifiable) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void userEdited();
    void leaving();
    bool m_writing = false;
};

class DBText : public DataAware<QLabel> {
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    void showField() override;
    void setModifiable(bool) override {}
};

// Memo text is kept with CR LF line ends, as the original's memos held it.
class DBMemo : public DataAware<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    bool UpdateRecord() { return updateRecord(); }

    void showField() override;
    bool updateRecord() override;
    void setModifiable(bool modifiable) override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void userEdited();
    bool m_showing = false;
    bool m_writing = false;
};

// Checked when a Boolean field is true, or when the field's text is one of
// ValueChecked's ';'-separated texts (unchecked for ValueUnchecked's, any
// letter case); an empty field or another text shows the box greyed.
class DBCheckBox : public DataAware<QCheckBox> {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    void SetValueChecked(const QString &value) { m_valueChecked = value; m_link->refresh(); }
    const QString &ValueChecked() const { return m_valueChecked; }
    void SetValueUnchecked(const QString &value) { m_valueUnchecked = value; m_link->refresh(); }
    const QString &ValueUnchecked() const { return m_valueUnchecked; }

    void showField() override;
    bool updateRecord() override;
    void setModifiable(bool modifiable) override;

protected:
    void nextCheckState() override;

private:
    Qt::CheckState fieldState() const;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};

// The items are the combo's own (addItem/addItems). Editable by default, as
// the original's drop-down combos were; setEditable(false) makes a list.
class DBComboBox : public DataAware<QComboBox> {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    bool UpdateRecord() { return updateRecord(); }

    // Hides QComboBox::setEditable to follow the new line edit.
    void setEditable(bool editable);

    void showField() override;
    bool updateRecord() override;
    void setModifiable(bool modifiable) override;
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void connectLineEdit();
    void userEdited();
    bool m_showing = false;
    bool m_writing = false;
    bool m_canModify = false;
};

// Shows ListField of the rows of ListSource's dataset and writes the chosen
// row's KeyField into DataField. Choosing a row also moves ListSource's
// dataset onto it. Several list fields ("A;B;C") stand side by side in the
// drop-down, each in its display form; the box shows the first.
class DBLookupComboBox : public DataAware<QComboBox> {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void SetListSource(store::DataSource *source);
    store::DataSource *ListSource() const { return m_listSource; }
    void SetKeyField(const QString &fieldName);
    const QString &KeyField() const { return m_keyField; }
    // Field names separated by ';': the drop-down shows them all, the box
    // the first.
    void SetListField(const QString &fieldNames);
    const QString &ListField() const { return m_listField; }
    // The texts of the entry `index`, one a list field.
    QStringList ListTexts(int index) const;
    // The key of the row shown (null when none); SetKeyValue shows the row
    // with that key without writing it.
    QVariant KeyValue() const;
    void SetKeyValue(const QVariant &key);

    void showField() override;
    bool updateRecord() override;
    void setModifiable(bool modifiable) override { m_canModify = modifiable; }
    void showPopup() override;

private:
    void listChanged();
    void ensureList();
    void loadList();
    QList<store::Field *> listFields(store::DataSet &list) const;
    void fillList(const QList<QStringList> &rows, int columns);
    QTableView *columnsView();
    int indexOfKey(const QVariant &key) const;
    void selectIndex(int index);
    void moveListTo(const QVariant &key);

    QPointer<store::DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QVector<QVariant> m_keys;
    store::FieldDef m_keyDef;
    QVariant m_shownKey;  // without a data source: the key chosen or set
    bool m_listDirty = true;
    bool m_refreshQueued = false;
    bool m_showing = false;
    bool m_movingList = false;
    bool m_canModify = false;
};

// Shows a Graphic (or Blob) field as a picture.
class DBImage : public DataAware<QLabel> {
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);
    void SetStretch(bool stretch) { setScaledContents(stretch); }
    bool Stretch() const { return hasScaledContents(); }
    // Puts the file's picture into the field (into Edit first). Throws when
    // the file cannot be read or holds no picture Qt can read.
    void LoadFromFile(const QString &path);
    QImage Picture() const { return m_picture; }

    void showField() override;
    void setModifiable(bool) override {}

private:
    QImage m_picture;
};

// A grid over a data source. The whole grid can be made read-only, and each
// column has its own settings (GridColumn: title, read-only, colours, width,
// alignment, visibility), changed at run time with SetColumn. A new row
// (the dataset inserting) is entered at its first cell that takes typing;
// typing opens the cell, and a navigator writes a cell being typed into
// before it acts (Cancel drops it).
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void SetDataSource(store::DataSource *source) { m_model->setDataSource(source); }
    store::DataSource *DataSource() const { return m_model->dataSource(); }
    void SetColumns(const QList<GridColumn> &columns) { m_model->setColumns(columns); }
    // The settings of the column over `fieldName`; a default column of that
    // name when the grid has none.
    GridColumn Column(const QString &fieldName) const;
    // Replaces the settings of the column over settings.fieldName; nothing
    // when the grid has no such column.
    void SetColumn(const GridColumn &settings);
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_model->readOnly(); }
    // Whole rows are selected instead of single cells.
    void SetRowSelect(bool rowSelect);
    DataSetModel *dataSetModel() const { return m_model; }

    // The cell being typed into, if any: `keep` writes its text into the
    // record and closes it (false, the cell still open, when the field
    // refused the text, which has been shown); otherwise the text is
    // dropped.
    bool finishTyping(bool keep);
    // finishTyping of the grid over `dataSet` that holds the focus, as a
    // navigator does before it acts; true when no such grid is typed into.
    static bool finishFocusedTyping(store::DataSet *dataSet, bool keep);

private:
    void followDataSet(int row);
    int firstEditableColumn(int row) const;
    void currentCellChanged(const QModelIndex &current, const QModelIndex &previous);
    void applyColumnLayout(int column);
    // Widens each column whose title would be cut to the title's width.
    void fitColumnsToTitles();

    DataSetModel *m_model;
    bool m_following = false;
};

enum NavigateBtn {
    nbFirst = 0x001,
    nbPrior = 0x002,
    nbNext = 0x004,
    nbLast = 0x008,
    nbInsert = 0x010,
    nbDelete = 0x020,
    nbEdit = 0x040,
    nbPost = 0x080,
    nbCancel = 0x100,
    nbRefresh = 0x200,
};
Q_DECLARE_FLAGS(NavigateButtons, NavigateBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(NavigateButtons)

inline constexpr NavigateBtn allNavigateButtons[] = {nbFirst, nbPrior, nbNext,  nbLast,   nbInsert,
                                                      nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);

    void SetDataSource(store::DataSource *source);
    store::DataSource *DataSource() const { return m_source; }
    void SetVisibleButtons(NavigateButtons buttons);
    NavigateButtons VisibleButtons() const { return m_visible; }
    // Delete asks "Delete record?" (OK / Cancel) first.
    bool ConfirmDelete = true;
    // Called before a button's action (may Abort() it) and after it.
    std::function<void(NavigateBtn)> BeforeAction;
    std::function<void(NavigateBtn)> OnClick;

    QToolButton *button(NavigateBtn which) const { return m_buttons.at(which); }
    // What pressing the button does (also when it is disabled or hidden).
    void BtnClick(NavigateBtn which);

private:
    void dataSetSignalled();
    void updateButtons();
    void act(NavigateBtn which);

    QPointer<store::DataSource> m_source;
    NavigateButtons m_visible;
    std::map<NavigateBtn, QToolButton *> m_buttons;
    bool m_updateQueued = false;
};

}  // namespace kv::ui
