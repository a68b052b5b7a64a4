#pragma once
// What every data-aware control shares: the link from a control to one field
// of a data source's current record, and the visit that reads other rows of
// a dataset for a grid or a lookup list and puts the cursor back.

#include "platform/store/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace kv::ui {

// What a control or a grid cell shows of a field while it is not being typed
// into: the field's display text. A money field (Currency, Money) whose
// layout gives it no picture of its own shows its cents ("1234.50"), and the
// two further decimals a currency value can hold when it has them
// ("0.0125"), so that no amount a clerk reads loses its cents.
QString shownFieldText(const store::Field &field);

// The side of a control that the link calls.
class DataControl {
public:
    virtual ~DataControl() = default;
    // Shows the linked field of the current record (or nothing).
    virtual void showField() = 0;
    // Writes the control's pending change into the field; false when the
    // value was refused (the error has been shown).
    virtual bool updateRecord() { return true; }
    // Whether the user may change the value now.
    virtual void setModifiable(bool modifiable) = 0;
};

class FieldDataLink : public QObject {
    Q_OBJECT
public:
    FieldDataLink(QWidget *widget, DataControl *control);

    void setDataSource(store::DataSource *source);
    store::DataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    const QString &fieldName() const { return m_fieldName; }
    // The control's own read-only setting.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    store::DataSet *dataSet() const;
    store::Field *field() const;  // null while closed or when there is no such field
    bool active() const;
    bool hasRecord() const;       // a current record, or one being inserted
    bool editing() const;         // the dataset is in Edit or Insert
    bool canModify() const;       // the field can be changed through this control

    // Whether the control holds a change not yet written to the field.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // The user starts changing the value: the dataset goes into Edit from
    // Browse (an empty one into Insert). False when it cannot; a refused
    // edit has been shown (Abort silently) and the control shows the field again.
    bool beginChange();
    // Writes through `setter` (into Edit first when needed); errors are
    // shown and leave the control's content and `modified` as they were.
    bool write(const std::function<void(store::Field &)> &setter);
    // Shows the field again and forgets a pending change.
    void reset();
    // Shows the field and applies the read-only state.
    void refresh();

    // Writes a pending change of the control that has the keyboard focus
    // (when it is a data control on `dataSet`, or on any dataset when null),
    // as the original wrote a control's content before posting. False when
    // the value was refused.
    static bool commitFocused(store::DataSet *dataSet = nullptr);

private:
    void connectSource();
    void onDataChanged();
    void onRecordOrState();
    bool ignoring() const;

    QWidget *m_widget;
    DataControl *m_control;
    QPointer<store::DataSource> m_source;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    QList<QMetaObject::Connection> m_connections;
    // The field found for the name, while the dataset keeps its fields.
    mutable store::Field *m_field = nullptr;
    mutable const store::DataSet *m_fieldSet = nullptr;
    mutable quint64 m_fieldSerial = 0;
};

// Reads other rows of a dataset: while it lives the dataset's controls are
// disabled, and finish() puts the cursor back on its record with its Eof/Bof
// as they were and switches the controls on again, raising what fails in
// doing so. A visit that ends without finish() (an error left it) puts them
// back as well, quietly, as the error on its way out is the one to tell.
// The data controls ignore the dataset's signals while a visit runs, so the
// visit itself does not make them read again.
class CursorVisit {
public:
    // Whether a visit may move the cursor now: open, browsing (moving would
    // post an edit), not inside a loop that disabled the controls, not empty.
    static bool possible(const store::DataSet &dataSet);
    static bool visiting(const store::DataSet *dataSet);

    explicit CursorVisit(store::DataSet &dataSet);
    ~CursorVisit();
    CursorVisit(const CursorVisit &) = delete;
    CursorVisit &operator=(const CursorVisit &) = delete;

    // Reads rows first..last (0-based, inclusive) in order.
    void forRows(int first, int last, const std::function<void(int row)> &read);
    // The end of a visit that read what it wanted.
    void finish();

private:
    void restore();

    store::DataSet &m_dataSet;
    int m_recNo;
    store::Bookmark m_bookmark;
    bool m_eof;
    bool m_bof;
    bool m_finished = false;
};

}  // namespace kv::ui
