#include "platform/ui/DataSetModel.h"

#include "platform/rtl/Errors.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/ErrorDisplay.h"

#include <algorithm>

namespace kv::ui {

using store::DataSet;
using store::DataSetState;
using store::Field;
using store::FieldType;

namespace {

// Rows read around a missing one: enough for a screenful.
constexpr int readBefore = 8;
constexpr int readAfter = 56;
constexpr int cacheLimit = 4096;
constexpr int retryMs = 150;

bool isBlobType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Graphic || type == FieldType::Blob;
}

}  // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_missed)
            emitAllChanged();
    });
}

DataSet *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataSetModel::setDataSource(store::DataSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        using store::DataSource;
        connect(m_source, &DataSource::activeChanged, this, [this] {
            if (!ignoring())
                rebuild();
        });
        connect(m_source, &DataSource::dataChanged, this, &DataSetModel::onDataChanged);
        connect(m_source, &DataSource::recordChanged, this, &DataSetModel::onRecordChanged);
        connect(m_source, &DataSource::stateChanged, this, &DataSetModel::onStateChanged);
        connect(m_source, &QObject::destroyed, this, [this] {
            m_source = nullptr;
            rebuild();
        });
    }
    rebuild();
}

void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    rebuild();
    emit columnLayoutChanged(-1);
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    for (int c = 0; c < m_resolved.size(); ++c)
        if (m_resolved[c].column.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DataSetModel::setColumn(int column, const GridColumn &settings)
{
    if (column < 0 || column >= m_resolved.size())
        return;
    if (m_columns.isEmpty()) {
        for (const ResolvedColumn &r : m_resolved)
            m_columns << r.column;
    }
    const bool newField = m_columns[column].fieldName.compare(settings.fieldName, Qt::CaseInsensitive) != 0;
    m_columns[column] = settings;
    if (newField) {
        rebuild();
        emit columnLayoutChanged(-1);
        return;
    }
    m_resolved[column].column = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
    emit columnLayoutChanged(column);
}

void DataSetModel::invalidate()
{
    forgetRows();
    emitAllChanged();
}

// ---------------------------------------------------------------- following the dataset

bool DataSetModel::ignoring() const
{
    return CursorVisit::visiting(dataSet());
}

int DataSetModel::liveRowCount() const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active())
        return 0;
    return ds->RecordCount() + (ds->State() == DataSetState::Insert ? 1 : 0);
}

int DataSetModel::currentRow() const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active())
        return -1;
    if (ds->State() == DataSetState::Insert)
        return ds->RecordCount();
    return ds->RecNo() - 1;
}

void DataSetModel::rebuild()
{
    beginResetModel();
    m_resolved.clear();
    DataSet *ds = dataSet();
    const bool active = ds && ds->Active();
    QList<GridColumn> wanted = m_columns;
    if (wanted.isEmpty() && active) {
        for (const QString &name : ds->FieldNames())
            wanted << GridColumn{name, QString()};
    }
    for (const GridColumn &c : wanted) {
        Field *f = active ? ds->FindField(c.fieldName) : nullptr;
        m_resolved << ResolvedColumn{c, f ? f->Index() : -1};
    }
    forgetRows();
    m_missed = false;
    m_rowCount = liveRowCount();
    m_insertRowShown = active && ds->State() == DataSetState::Insert;
    endResetModel();
    m_lastCurrent = -2;
    noteCurrentRow();
}

void DataSetModel::onDataChanged()
{
    if (ignoring())
        return;
    forgetRows();
    adjustRowCount();
    emitAllChanged();
    noteCurrentRow();
}

void DataSetModel::onRecordChanged()
{
    if (ignoring())
        return;
    emitRowChanged(currentRow());
}

void DataSetModel::onStateChanged()
{
    if (ignoring())
        return;
    adjustRowCount();
    if (m_missed)
        emitAllChanged();
    else
        emitRowChanged(currentRow());
    const int row = currentRow();
    if (row >= 0 && row < m_rowCount)
        emit headerDataChanged(Qt::Vertical, row, row);
    noteCurrentRow();
}

void DataSetModel::adjustRowCount()
{
    DataSet *ds = dataSet();
    const bool inserting = ds && ds->Active() && ds->State() == DataSetState::Insert;
    const int live = liveRowCount();
    if (live == m_rowCount) {
        m_insertRowShown = inserting;
        return;
    }
    if (inserting && !m_insertRowShown && live == m_rowCount + 1) {
        beginInsertRows(QModelIndex(), m_rowCount, m_rowCount);
        m_rowCount = live;
        m_insertRowShown = true;
        endInsertRows();
    } else if (!inserting && m_insertRowShown && live == m_rowCount - 1) {
        beginRemoveRows(QModelIndex(), live, live);
        m_rowCount = live;
        m_insertRowShown = false;
        endRemoveRows();
    } else {
        beginResetModel();
        forgetRows();
        m_rowCount = live;
        m_insertRowShown = inserting;
        endResetModel();
        m_lastCurrent = -2;
    }
}

void DataSetModel::emitRowChanged(int row)
{
    if (row >= 0 && row < m_rowCount && !m_resolved.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_resolved.size()) - 1));
}

void DataSetModel::emitAllChanged()
{
    m_missed = false;
    if (m_rowCount > 0 && !m_resolved.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_resolved.size()) - 1));
}

void DataSetModel::noteCurrentRow()
{
    const int row = currentRow();
    if (row == m_lastCurrent)
        return;
    const int previous = m_lastCurrent;
    m_lastCurrent = row;
    if (previous >= 0 && previous < m_rowCount)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rowCount)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

bool DataSetModel::setCurrentRow(int row)
{
    DataSet *ds = dataSet();
    if (row == currentRow())
        return true;
    if (!ds || !ds->Active() || row < 0 || row >= ds->RecordCount())
        return false;
    const bool ok = guarded(nullptr, [&] { ds->SetRecNo(row + 1); });
    if (!ok) {
        // Put the grid back on the record that stayed current.
        m_lastCurrent = -2;
        noteCurrentRow();
    }
    return ok && currentRow() == row;
}

// ---------------------------------------------------------------- reading rows

QString DataSetModel::cellText(const Field &field)
{
    QString kind;
    switch (field.DataType()) {
    case FieldType::Memo: kind = QStringLiteral("memo"); break;
    case FieldType::Graphic: kind = QStringLiteral("graphic"); break;
    case FieldType::Blob: kind = QStringLiteral("blob"); break;
    default: return shownFieldText(field);
    }
    if (!field.IsNull())
        kind = kind.toUpper();
    return QLatin1Char('(') + kind + QLatin1Char(')');
}

Field *DataSetModel::fieldAt(int column) const
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active() || column < 0 || column >= m_resolved.size() || m_resolved[column].fieldIndex < 0)
        return nullptr;
    return &ds->Fields(m_resolved[column].fieldIndex);
}

QStringList DataSetModel::rowTexts() const
{
    QStringList texts;
    texts.reserve(m_resolved.size());
    for (int c = 0; c < m_resolved.size(); ++c) {
        Field *f = fieldAt(c);
        texts << (f ? cellText(*f) : QString());
    }
    return texts;
}

const QStringList *DataSetModel::cachedRow(int row) const
{
    auto it = m_cache.constFind(row);
    return it == m_cache.constEnd() ? nullptr : &it.value();
}

void DataSetModel::readBlock(int row) const
{
    DataSet *ds = dataSet();
    if (!ds || m_readFailed || !CursorVisit::possible(*ds))
        return;
    if (m_cache.size() > cacheLimit)
        m_cache.clear();
    const int first = std::max(0, row - readBefore);
    const int last = std::min(ds->RecordCount() - 1, row + readAfter);
    try {
        CursorVisit visit(*ds);
        visit.forRows(first, last, [this](int r) { m_cache.insert(r, rowTexts()); });
        visit.finish();
    } catch (const AbortError &) {
        // A scroll event refused the move; the rows stay unread.
    } catch (const KovaldiError &e) {
        // Rows are read while the grid paints, where no error may pass: it
        // is shown once the paint is over, and no row is read again until
        // the dataset changes.
        m_readFailed = true;
        QTimer::singleShot(0, this, [message = e.message()] { showError(message); });
    }
}

void DataSetModel::forgetRows()
{
    m_cache.clear();
    m_readFailed = false;
}

void DataSetModel::retryLater() const
{
    m_missed = true;
    DataSet *ds = dataSet();
    // Editing and visits end with a signal; a loop with disabled controls
    // may end without one.
    if (ds && ds->ControlsDisabled() && !m_retry.isActive())
        m_retry.start();
}

// ---------------------------------------------------------------- model interface

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_resolved.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.row() >= liveRowCount()
        || index.column() >= m_resolved.size())
        return QVariant();
    const int column = index.column();
    const GridColumn &settings = m_resolved[column].column;
    switch (role) {
    case Qt::TextAlignmentRole: {
        if (settings.alignment)
            return int(settings.alignment);
        Field *f = fieldAt(column);
        if (f && store::isNumericType(f->DataType()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    case Qt::BackgroundRole:
        return settings.colour.isValid() ? QVariant(settings.colour) : QVariant();
    case Qt::ForegroundRole:
        return settings.fontColour.isValid() ? QVariant(settings.fontColour) : QVariant();
    default:
        break;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (index.row() == currentRow()) {
        Field *f = fieldAt(column);
        if (!f)
            return QString();
        return role == Qt::EditRole ? f->EditText() : cellText(*f);
    }
    const QStringList *texts = cachedRow(index.row());
    if (!texts) {
        readBlock(index.row());
        texts = cachedRow(index.row());
    }
    if (!texts) {
        retryLater();
        return QVariant();
    }
    return texts->value(column);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_resolved.size())
            return QVariant();
        const GridColumn &c = m_resolved[section].column;
        return c.title.isEmpty() ? c.fieldName : c.title;
    }
    if (section != currentRow() || !dataSet())
        return QString();
    switch (dataSet()->State()) {
    case DataSetState::Edit: return QStringLiteral("I");
    case DataSetState::Insert: return QStringLiteral("*");
    default: return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    DataSet *ds = dataSet();
    Field *f = fieldAt(index.column());
    if (!m_readOnly && f && !m_resolved[index.column()].column.readOnly && ds->CanModify() && !f->Calculated()
        && !isBlobType(f->DataType()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!setCurrentRow(index.row()))
        return false;
    DataSet *ds = dataSet();
    Field *f = fieldAt(index.column());
    return guarded(nullptr, [&] {
        if (ds->State() != DataSetState::Edit && ds->State() != DataSetState::Insert)
            ds->Edit();
        f->SetAsString(value.toString());
    });
}

}  // namespace kv::ui
