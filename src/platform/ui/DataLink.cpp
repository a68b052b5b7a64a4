#include "platform/ui/DataLink.h"

#include "platform/rtl/NumberText.h"
#include "platform/store/Field.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

#include <exception>

namespace kv::ui {

using store::DataSet;
using store::DataSetState;
using store::FieldType;

QString shownFieldText(const store::Field &field)
{
    static const QString moneyPicture = QStringLiteral("#0.00##");
    const bool money = field.DataType() == FieldType::Currency || field.DataType() == FieldType::Money;
    if (money && field.DisplayFormat().isEmpty() && !field.IsNull())
        return rtl::FormatFloat(moneyPicture, field.AsFloat());
    return field.DisplayText();
}

// ---------------------------------------------------------------- FieldDataLink

FieldDataLink::FieldDataLink(QWidget *widget, DataControl *control)
    : QObject(widget), m_widget(widget), m_control(control)
{
}

void FieldDataLink::setDataSource(store::DataSource *source)
{
    if (m_source == source)
        return;
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    connectSource();
    m_modified = false;
    refresh();
}

void FieldDataLink::connectSource()
{
    if (!m_source)
        return;
    using store::DataSource;
    m_connections << connect(m_source, &DataSource::dataChanged, this, &FieldDataLink::onDataChanged)
                  << connect(m_source, &DataSource::activeChanged, this, &FieldDataLink::onDataChanged)
                  << connect(m_source, &DataSource::recordChanged, this, &FieldDataLink::onRecordOrState)
                  << connect(m_source, &DataSource::stateChanged, this, &FieldDataLink::onRecordOrState)
                  << connect(m_source, &QObject::destroyed, this, [this] {
                         m_source = nullptr;
                         reset();
                     });
}

void FieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    m_fieldSet = nullptr;
    m_modified = false;
    refresh();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_control->setModifiable(canModify());
}

DataSet *FieldDataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool FieldDataLink::active() const
{
    DataSet *ds = dataSet();
    return ds && ds->Active();
}

store::Field *FieldDataLink::field() const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active() || m_fieldName.isEmpty())
        return nullptr;
    if (ds != m_fieldSet || ds->fieldsSerial() != m_fieldSerial) {
        m_field = ds->FindField(m_fieldName);
        m_fieldSet = ds;
        m_fieldSerial = ds->fieldsSerial();
    }
    return m_field;
}

bool FieldDataLink::hasRecord() const
{
    DataSet *ds = dataSet();
    return ds && ds->Active() && (!ds->IsEmpty() || ds->State() == DataSetState::Insert);
}

bool FieldDataLink::editing() const
{
    DataSet *ds = dataSet();
    return ds && (ds->State() == DataSetState::Edit || ds->State() == DataSetState::Insert);
}

bool FieldDataLink::canModify() const
{
    DataSet *ds = dataSet();
    store::Field *f = field();
    return f && !m_readOnly && ds->CanModify() && !f->Calculated();
}

bool FieldDataLink::ignoring() const
{
    return CursorVisit::visiting(dataSet());
}

void FieldDataLink::onDataChanged()
{
    if (ignoring())
        return;
    m_modified = false;
    refresh();
}

void FieldDataLink::onRecordOrState()
{
    if (ignoring())
        return;
    // A change the user is typing stays on screen until it is written.
    if (!m_modified)
        m_control->showField();
    m_control->setModifiable(canModify());
}

void FieldDataLink::refresh()
{
    m_control->showField();
    m_control->setModifiable(canModify());
}

void FieldDataLink::reset()
{
    m_modified = false;
    refresh();
}

bool FieldDataLink::beginChange()
{
    if (!canModify()) {
        reset();
        return false;
    }
    if (editing())
        return true;
    DataSet *ds = dataSet();
    const bool wasModified = m_modified;
    m_modified = true;  // keep the typed content while the state changes
    const bool ok = guarded(m_widget, [ds] { ds->Edit(); }) && editing();
    m_modified = wasModified;
    if (!ok)
        reset();
    return ok;
}

bool FieldDataLink::write(const std::function<void(store::Field &)> &setter)
{
    if (!canModify())
        return false;
    if (!editing() && !beginChange())
        return false;
    store::Field *f = field();
    const bool wasModified = m_modified;
    m_modified = true;  // the record-changed signal must not overwrite the control
    const bool ok = guarded(m_widget, [&] { setter(*f); });
    if (!ok) {
        m_modified = wasModified;
        return false;
    }
    m_modified = false;
    m_control->showField();
    return true;
}

bool FieldDataLink::commitFocused(DataSet *dataSet)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto *link = w->findChild<FieldDataLink *>(QString(), Qt::FindDirectChildrenOnly);
        if (!link)
            continue;
        if (!link->m_modified || (dataSet && link->dataSet() != dataSet))
            return true;
        return link->m_control->updateRecord();
    }
    return true;
}

// ---------------------------------------------------------------- CursorVisit

namespace {

QSet<const DataSet *> &visits()
{
    static QSet<const DataSet *> set;
    return set;
}

}  // namespace

bool CursorVisit::possible(const DataSet &dataSet)
{
    return dataSet.Active() && dataSet.State() == DataSetState::Browse && !dataSet.ControlsDisabled()
           && !dataSet.IsEmpty() && !visiting(&dataSet);
}

bool CursorVisit::visiting(const DataSet *dataSet)
{
    return dataSet && visits().contains(dataSet);
}

CursorVisit::CursorVisit(DataSet &dataSet)
    : m_dataSet(dataSet),
      m_recNo(dataSet.RecNo()),
      m_bookmark(dataSet.GetBookmark()),
      m_eof(dataSet.Eof()),
      m_bof(dataSet.Bof())
{
    visits().insert(&m_dataSet);
    m_dataSet.DisableControls();
}

CursorVisit::~CursorVisit()
{
    if (!m_finished) {
        // An error is leaving the visit; one from the way back would only hide it.
        try {
            restore();
        } catch (...) {
        }
        try {
            m_dataSet.EnableControls();
        } catch (...) {
        }
    }
    visits().remove(&m_dataSet);
}

void CursorVisit::finish()
{
    m_finished = true;
    std::exception_ptr failure;
    try {
        restore();
    } catch (...) {
        failure = std::current_exception();  // raised once the controls are on again
    }
    m_dataSet.EnableControls();
    if (failure)
        std::rethrow_exception(failure);
}

void CursorVisit::forRows(int first, int last, const std::function<void(int row)> &read)
{
    if (first > last)
        return;
    m_dataSet.SetRecNo(first + 1);
    for (int row = first; row <= last; ++row) {
        if (row > first)
            m_dataSet.Next();
        if (m_dataSet.RecNo() != row + 1)
            break;
        read(row);
    }
}

void CursorVisit::restore()
{
    if (m_dataSet.GetBookmark() != m_bookmark) {
        m_dataSet.SetRecNo(m_recNo);
        if (m_dataSet.GetBookmark() != m_bookmark && m_dataSet.BookmarkValid(m_bookmark))
            m_dataSet.GotoBookmark(m_bookmark);
    }
    // At the ends these move nothing and only set the flags again.
    if (m_eof && !m_dataSet.Eof() && m_dataSet.RecNo() == m_dataSet.RecordCount())
        m_dataSet.Next();
    if (m_bof && !m_dataSet.Bof() && m_dataSet.RecNo() == 1)
        m_dataSet.Prior();
}

}  // namespace kv::ui
