/*
 * Keeps a sorted list of row ids with their sort keys and one buffered record, and navigates,
 * edits, searches and filters on them, while virtual calls to a subclass do the reading and
 * writing. refetch builds the list by fetching, sorting, applying the range and then the filter;
 * readCurrent fills the buffer from the current entry. Field assignments change only the buffer
 * until Post compares it with the record as read, writes the difference and has placePosted mend
 * the list without a new fetch. Navigation and searches first settle a pending edit through
 * CheckBrowseMode. Listeners hear of changes through notify, which holds events back while
 * controls are disabled.
 */
#include "platform/store/DataSet.h"

#include <optional>

#include "platform/rtl/Errors.h"
#include "platform/store/Filter.h"
#include "platform/store/StorageValues.h"

#include <algorithm>

namespace kv::store {

DataSet::DataSet(const QString &name) : m_name(name) {}

DataSet::~DataSet()
{
    // Works on a copy with the member list already empty, so a listener that calls removeListener
    // from its callback does not disturb the loop.
    const std::vector<DataSetListener *> listeners = m_listeners;
    m_listeners.clear();
    for (DataSetListener *l : listeners)
        l->dataSetDestroyed(*this);
}

void DataSet::checkActive() const
{
    if (m_state == DataSetState::Inactive)
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

void DataSet::fire(const DataSetEvent &handler)
{
    if (handler)
        handler(*this);
}

void DataSet::setLayout(const TableLayout &layout)
{
    // One counter is shared by all datasets, so two layouts never get the same number. It is
    // raised before use, so the first is 1 and 0 keeps meaning that no layout was set.
    static quint64 serials = 0;
    m_layout = layout;
    m_fields.clear();
    m_fieldsSerial = ++serials;
    m_hasCalcFields = false;
    const auto &defs = m_layout.fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(this, i, defs[i]));
        m_hasCalcFields = m_hasCalcFields || defs[i].calculated;
    }
    m_buffer = QVector<QVariant>(defs.size());
    m_original = m_buffer;
}

void DataSet::setOrder(const std::vector<int> &fields, bool caseInsensitive)
{
    m_orderFields = fields;
    m_orderCaseInsensitive = caseInsensitive;
}

// Needs setLayout and setOrder to have run, since each value is coerced by the order field at its
// position. Values beyond the order fields are dropped: with two order fields, a third start value
// is ignored. The list itself changes only at the next refetch.
void DataSet::setRangeValues(const QVariantList &start, const QVariantList &end)
{
    m_rangeStart.clear();
    m_rangeEnd.clear();
    for (int i = 0; i < start.size() && i < int(m_orderFields.size()); ++i)
        m_rangeStart << m_fields[m_orderFields[i]]->coerce(start[i]);
    for (int i = 0; i < end.size() && i < int(m_orderFields.size()); ++i)
        m_rangeEnd << m_fields[m_orderFields[i]]->coerce(end[i]);
    m_hasRange = true;
}

void DataSet::clearRangeValues()
{
    m_hasRange = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
}

// ---------------------------------------------------------------- lifecycle

void DataSet::Open()
{
    if (Active())
        return;
    fire(BeforeOpen);
    openStorage();
    // The state is Browse before the rows are fetched, because filter and calculation handlers run
    // during refetch and must find the dataset active.
    m_state = DataSetState::Browse;
    try {
        refetch(false);
    } catch (...) {
        // A failed fetch leaves the dataset closed again with its storage released; AfterOpen does
        // not fire and the caller gets the error.
        m_state = DataSetState::Inactive;
        closeStorage();
        throw;
    }
    fire(AfterOpen);
    notify(DataEvent::Opened);
}

void DataSet::Close()
{
    if (!Active())
        return;
    fire(BeforeClose);
    // A pending edit is dropped here, not posted. BeforeClose has already run and could still see
    // the Edit or Insert state.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        m_state = DataSetState::Browse;
    closeStorage();
    m_state = DataSetState::Inactive;
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_buffer.fill(QVariant());
    // The predicate was parsed against this layout. The filter text stays, so the first refetch
    // after the next Open parses it again.
    m_predicate.reset();
    fire(AfterClose);
    notify(DataEvent::Closed);
}

// ---------------------------------------------------------------- rows

int DataSet::compareKey(const QVariantList &a, const QVariantList &b, int count) const
{
    // A negative count compares the whole order. The loop also stops at the shorter key, so (5, x)
    // and (5) compare as equal; prefix searches and partial ranges rely on this.
    const int n = count < 0 ? int(m_orderFields.size()) : count;
    for (int i = 0; i < n && i < a.size() && i < b.size(); ++i) {
        const FieldType t = m_layout.fieldDefs()[m_orderFields[i]].type;
        const int c = compareValues(a[i], b[i], t, m_orderCaseInsensitive);
        if (c != 0)
            return c;
    }
    return 0;
}

// Valid only while m_rows is sorted by key. For row keys (1,a), (2,a), (2,b), (3,a) the key (2)
// gives position 1, and the key (4) gives 4, one past the last row.
int DataSet::lowerBound(const QVariantList &key) const
{
    const int k = int(key.size());
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), key,
                               [&](const Row &r, const QVariantList &v) { return compareKey(r.key, v, k) < 0; });
    return int(it - m_rows.begin());
}

// Each bound is compared only on the values it has. With order fields A and B, a start of (2) and
// an end of (2) accept every row whose A is 2, whatever B holds.
bool DataSet::rowInRange(const QVariantList &key) const
{
    if (!m_hasRange)
        return true;
    if (!m_rangeStart.isEmpty() && compareKey(key, m_rangeStart, int(m_rangeStart.size())) < 0)
        return false;
    if (!m_rangeEnd.isEmpty() && compareKey(key, m_rangeEnd, int(m_rangeEnd.size())) > 0)
        return false;
    return true;
}

QVariantList DataSet::keyOfBuffer(const QVector<QVariant> &buffer) const
{
    // The key follows the order fields, not the field positions: order fields 2 and 0 over a
    // buffer (a, b, c) give the key (c, a).
    QVariantList key;
    key.reserve(int(m_orderFields.size()));
    for (int f : m_orderFields)
        key << buffer[f];
    return key;
}

// Judges whatever m_buffer holds, so the caller must have read the row and run calculate first.
// When there is both an expression and a handler, a row has to pass both; the handler is not asked
// once the expression has refused.
bool DataSet::acceptRecord()
{
    if (!m_filtered)
        return true;
    if (m_predicate && !m_predicate->eval(m_buffer))
        return false;
    if (OnFilterRecord) {
        bool accept = true;
        OnFilterRecord(*this, accept);
        return accept;
    }
    return true;
}

// The new list is built apart and swapped in when complete, so an error while fetching, parsing or
// filtering leaves m_rows and m_current as they were. The current row is remembered by id because
// its position may differ in the new list.
void DataSet::refetch(bool keepPosition)
{
    const qint64 keep = (keepPosition && m_current >= 0 && m_current < int(m_rows.size())) ? m_rows[m_current].id
                                                                                          : -1;
    std::vector<Row> rows = fetchRows();
    if (!m_orderFields.empty())
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            // Equal keys are ordered by id. placePosted uses the same rule, so a posted row lands
            // where a new fetch would sort it.
            const int c = compareKey(a.key, b.key);
            return c != 0 ? c < 0 : a.id < b.id;
        });
    if (m_hasRange)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row &r) { return !rowInRange(r.key); }),
                   rows.end());
    // Parsing is put off until here when the text was set while closed or the predicate was reset,
    // as by Close or SetFilterOptions.
    if (m_filtered && !m_filterText.trimmed().isEmpty() && !m_predicate)
        m_predicate = parseFilter(m_filterText, m_layout, m_filterOptions.caseInsensitive);
    // The filter comes after the range, because it may have to read each row while the range needs
    // only the keys.
    if (m_filtered && (m_predicate || OnFilterRecord))
        rows = acceptedRows(std::move(rows));
    m_rows.swap(rows);
    m_current = m_rows.empty() ? -1 : 0;
    bool kept = false;
    if (keep >= 0) {
        const int pos = positionOf(keep);
        if (pos >= 0) {
            m_current = pos;
            kept = true;
        }
    }
    readCurrent();
    m_eof = m_rows.empty();
    // Bof is also set when the old row was not found or not asked for, since the cursor then
    // stands on the first row. Eof is set only for an empty list.
    m_bof = m_rows.empty() || !kept || m_current == 0;
}

// The fields a filter expression reads, when they are all stored ones and
// no filter handler runs: then a row is judged on those fields alone,
// without reading the rest of it or working out its calculated fields.
std::optional<std::vector<int>> DataSet::storedFilterFields() const
{
    // A handler may read any field through the dataset, so its presence forces the full read.
    if (OnFilterRecord || !m_predicate)
        return std::nullopt;
    std::vector<int> fields;
    m_predicate->collectFields(fields);
    // A field named twice in the expression is read once: 4, 1, 4 becomes 1, 4.
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    for (int f : fields)
        if (m_layout.fieldDefs()[f].calculated)
            return std::nullopt;
    return fields;
}

std::vector<DataSet::Row> DataSet::acceptedRows(std::vector<Row> rows)
{
    std::vector<Row> kept;
    kept.reserve(rows.size());
    if (const std::optional<std::vector<int>> fields = storedFilterFields()) {
        // A scratch record keeps the current buffer untouched. It is reused from row to row, so
        // fields outside the list may hold values of an earlier row; the predicate does not look
        // at those.
        QVector<QVariant> record(m_layout.fieldDefs().size());
        for (Row &r : rows) {
            readFields(r.id, *fields, record);
            if (m_predicate->eval(record))
                kept.push_back(std::move(r));
        }
        return kept;
    }
    // The handler sees the row through the dataset's fields, so each row has to go into m_buffer.
    // That overwrites the current record, which refetch puts right with readCurrent.
    for (Row &r : rows) {
        readRow(r.id, m_buffer);
        calculate();
        if (acceptRecord())
            kept.push_back(std::move(r));
    }
    return kept;
}

int DataSet::positionOf(qint64 id) const
{
    // The list is sorted by key, not by id, so this has to be a linear search.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

void DataSet::readCurrent()
{
    if (m_current >= 0 && m_current < int(m_rows.size())) {
        // The record as read shares the buffer; let go of it first, so the
        // read fills the buffer in place instead of copying it.
        m_original = QVector<QVariant>();
        try {
            readRow(m_rows[m_current].id, m_buffer);
        } catch (...) {
            // m_original was emptied just before. Left like that it would have no slots, and a
            // later comparison by field index would go out of range.
            m_original = m_buffer;
            throw;
        }
        calculate();
        rowCaptured();
    } else {
        // With no current row every field reads as null.
        m_buffer.fill(QVariant());
    }
    m_original = m_buffer;
}

namespace {

const char *const kRecordDeleted = "The record was deleted by another user.";
const char *const kChangedWhileEditing =
    "Another user changed the record while it was being edited, so the changes were not stored. "
    "The record now shows what is stored.";
const char *const kChangedBeforeDelete =
    "Another user changed the record after it was shown, so it was not deleted. "
    "The record now shows what is stored.";

}  // namespace

// A record that another connection may have written since it was read is
// read again, so that the edit starts from what is stored now.
void DataSet::freshenForEdit()
{
    // Storage that reports no outside writers returns here and leaves m_readForEdit empty, so
    // writeChecked would fall back on m_original.
    if (m_current < 0 || m_current >= int(m_rows.size()) || !rowMayHaveChanged())
        return;
    // The values as shown so far, kept so that listeners are told only when the new read differs
    // from them.
    const QVector<QVariant> before = m_buffer;
    // When the row is gone the list is rebuilt and the error thrown, so Edit never reaches its
    // state change and the dataset stays in Browse.
    if (!rereadRow(m_rows[m_current].id, m_buffer)) {
        refetch(true);
        notify(DataEvent::Scrolled);
        throw RecordChangedError(QString::fromLatin1(kRecordDeleted));
    }
    m_readForEdit = m_buffer;  // as stored, before a handler works anything out
    calculate();
    rowCaptured();
    m_original = m_buffer;
    if (m_buffer != before)
        notify(DataEvent::RecordChanged);
}

QStringList DataSet::typedValues(const std::vector<bool> &changed) const
{
    QStringList out;
    // Builds one entry for each changed field; a field called Note that was cleared gives "Note =
    // (empty)".
    for (int i = 0; i < int(changed.size()); ++i)
        if (changed[i])
            out << m_layout.fieldDefs()[i].name + QStringLiteral(" = ")
                       + (m_buffer[i].isNull() ? QStringLiteral("(empty)") : m_fields[i]->AsString());
    return out;
}

// Writes the current row only while it is stored as it was read; otherwise
// nothing is written, the cursor shows the row as it is now, and the error
// names what was typed so that it can be entered again.
void DataSet::writeChecked(qint64 id, const std::function<void()> &write, const char *changedText,
                           const QStringList &typed)
{
    // The row as Edit read it is preferred because m_original was taken after calculate, and the
    // calculation handler may write to stored fields too. Comparing with those values could report
    // a change that nobody stored.
    const bool readForEdit = m_state == DataSetState::Edit && !m_readForEdit.isEmpty();
    const RowCheck check = writeIfUnchanged(id, readForEdit ? m_readForEdit : m_original, write);
    if (check == RowCheck::Unchanged)
        return;
    // The edit is given up before refetch reads the stored row over the buffer. The typed values
    // are lost at that point, which is why the caller passes them in as text gathered beforehand.
    m_state = DataSetState::Browse;
    m_modified = false;
    refetch(true);
    notify(DataEvent::StateChanged);
    notify(DataEvent::Scrolled);
    QString text = QString::fromLatin1(check == RowCheck::Gone ? kRecordDeleted : changedText);
    if (!typed.isEmpty())
        text += QStringLiteral(" The changes that were not stored: ") + typed.join(QStringLiteral("; "));
    throw RecordChangedError(text);
}

void DataSet::clearCalculated()
{
    const auto &defs = m_layout.fieldDefs();
    // data() detaches the buffer once from any copy that shares it, such as m_original, before the
    // loop writes through the pointer.
    QVariant *values = m_buffer.data();
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].calculated)
            values[i] = QVariant();
}

void DataSet::calculate()
{
    if (!m_hasCalcFields && !OnCalcFields)
        return;
    clearCalculated();
    if (!OnCalcFields)
        return;
    // In the CalcFields state setValueAt stores values without marking the record modified,
    // notifying or calling calculate again. The old state has to come back even after an
    // exception, or Post and Cancel would do nothing from then on.
    m_stateBeforeCalc = m_state;
    m_state = DataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_state = m_stateBeforeCalc;
        throw;
    }
    m_state = m_stateBeforeCalc;
}

void DataSet::CalculateFields()
{
    checkActive();
    calculate();
    notify(DataEvent::RecordChanged);
}

// ---------------------------------------------------------------- navigation

void DataSet::moveTo(int position, bool bof, bool eof)
{
    // The old record is still current here, so a handler that throws stops the move with nothing
    // changed.
    fire(BeforeScroll);
    m_current = position;
    readCurrent();
    // Set after the read and before AfterScroll, so that handlers and listeners see the flags of
    // the new position.
    m_bof = bof;
    m_eof = eof;
    fire(AfterScroll);
    notify(DataEvent::Scrolled);
    recalculateAfterLinks();
}

// Detail cursors follow this one when it is told to listeners; calculated
// fields that read a detail's current record are then worked out again.
void DataSet::recalculateAfterLinks()
{
    // With no listeners, or with controls disabled, nobody was told of the move, so no detail
    // cursor can have followed it.
    if (!OnCalcFields || m_listeners.empty() || m_disableCount > 0)
        return;
    if (m_state != DataSetState::Browse || m_current < 0)
        return;
    const QVector<QVariant> before = m_buffer;
    calculate();
    // Listeners hear a second event only when the new calculation gave other values.
    if (m_buffer != before) {
        m_original = m_buffer;
        notify(DataEvent::RecordChanged);
    }
}

// An edit without changes is cancelled, so an Insert that nobody filled in leaves no row behind.
// If Post throws, the error passes through the calling method and its move does not take place.
void DataSet::CheckBrowseMode()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void DataSet::First()
{
    CheckBrowseMode();
    if (m_rows.empty())
        m_bof = m_eof = true;
    else
        moveTo(0, true, false);
}

void DataSet::Last()
{
    CheckBrowseMode();
    if (m_rows.empty())
        m_bof = m_eof = true;
    else
        moveTo(int(m_rows.size()) - 1, false, true);
}

void DataSet::Next()
{
    CheckBrowseMode();
    // Stepping onto the last row leaves Eof false; only a further Next sets it, and the row stays
    // current. A loop that runs until Eof therefore still handles the last row.
    if (m_current + 1 < int(m_rows.size())) {
        moveTo(m_current + 1);
    } else {
        m_eof = true;
        m_bof = false;
    }
}

void DataSet::Prior()
{
    CheckBrowseMode();
    if (m_current > 0) {
        moveTo(m_current - 1);
    } else {
        m_bof = true;
        m_eof = false;
    }
}

int DataSet::MoveBy(int distance)
{
    // Steps that only run into an end are not counted. On row 2 of 3, MoveBy(5) reaches row 3,
    // then sets Eof and returns 1; going backwards the result is negative.
    int moved = 0;
    while (distance > 0 && !m_eof) {
        Next();
        if (!m_eof)
            ++moved;
        --distance;
    }
    while (distance < 0 && !m_bof) {
        Prior();
        if (!m_bof)
            --moved;
        ++distance;
    }
    return moved;
}

void DataSet::SetRecNo(int recNo)
{
    // Comes before the range check because posting can add or drop a row and so change which
    // numbers are valid. A number out of range is ignored.
    CheckBrowseMode();
    if (recNo < 1 || recNo > int(m_rows.size()))
        return;
    moveTo(recNo - 1);
}

void DataSet::Refresh()
{
    CheckBrowseMode();
    refetch(true);
    notify(DataEvent::Scrolled);
    recalculateAfterLinks();
}

// ---------------------------------------------------------------- fields

Field &DataSet::Fields(int index)
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DataSetError(QStringLiteral("%1: Field index out of range").arg(m_name));
    return *m_fields[index];
}

Field *DataSet::FindField(const QString &name)
{
    // The field belongs to the dataset and is destroyed by the next setLayout, so the pointer must
    // not outlive the layout.
    const int i = m_layout.indexOf(name);
    return i < 0 ? nullptr : m_fields[i].get();
}

Field &DataSet::FieldByName(const QString &name)
{
    Field *f = FindField(name);
    if (!f)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return *f;
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (const FieldDef &f : m_layout.fieldDefs())
        out << f.name;
    return out;
}

void DataSet::setValueAt(int index, const QVariant &value)
{
    const bool calcField = m_layout.fieldDefs()[index].calculated;
    // The calculation handler may set fields in any mode. Going on from here would call calculate
    // again from inside itself.
    if (m_state == DataSetState::CalcFields) {
        m_buffer[index] = value;
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataSetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    m_buffer[index] = value;
    // A calculated value is not stored, so setting one neither marks the record modified nor tells
    // listeners.
    if (calcField)
        return;
    m_modified = true;
    // Done before the notification, so that listeners find the calculated fields already in step
    // with the new value.
    if (AutoCalcFields)
        calculate();
    notify(DataEvent::RecordChanged);
}

// ---------------------------------------------------------------- editing

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify(DataEvent::StateChanged);
}

void DataSet::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_readOnly)
        throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(m_name));
    // With no row to edit, a new record is started instead.
    if (m_rows.empty()) {
        Insert();
        return;
    }
    fire(BeforeEdit);
    // Must come before freshenForEdit, which fills it only when the row may have changed. A
    // reading left from an earlier edit would otherwise be taken as the expected row in
    // writeChecked.
    m_readForEdit.clear();
    freshenForEdit();
    m_original = m_buffer;
    m_modified = false;
    setState(DataSetState::Edit);
    fire(AfterEdit);
}

void DataSet::Insert()
{
    CheckBrowseMode();
    if (m_readOnly)
        throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(m_name));
    fire(BeforeInsert);
    // Only the buffer is replaced; m_current stays on the old row, so that Cancel can read it
    // again.
    m_buffer.fill(QVariant());
    initNewRecord(m_buffer);
    // Link values are already in, and the state must be Insert before OnNewRecord, or setValueAt
    // would refuse the handler's defaults. m_modified is cleared afterwards, so defaults alone do
    // not count as input.
    m_state = DataSetState::Insert;
    fire(OnNewRecord);
    calculate();
    m_modified = false;
    notify(DataEvent::StateChanged);
    fire(AfterInsert);
}

void DataSet::Append()
{
    // Where the record ends up is decided by the sort order when it is posted, or the end of the
    // list without an order, so there is nothing to do differently here.
    Insert();
}

void DataSet::Post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Fires before the fields are compared, so values set by the handler are written as well.
    fire(BeforePost);
    const auto &defs = m_layout.fieldDefs();
    cutTextToFieldSizes(defs, m_buffer);
    const bool inserting = m_state == DataSetState::Insert;
    if (!inserting && (m_current < 0 || m_current >= int(m_rows.size())))
        throw DataSetError(QStringLiteral("%1: No current record").arg(m_name));
    qint64 id = -1;
    bool keyChanged = inserting;
    if (inserting) {
        id = insertRow(m_buffer);
    } else {
        id = m_rows[m_current].id;
        // Flags the stored fields that differ from the record as read. With fields Id, Name and a
        // calculated Total, editing Name gives false, true, false. When no field differs nothing
        // is written, but the post still completes.
        std::vector<bool> changed(defs.size(), false);
        bool any = false;
        for (int i = 0; i < defs.size(); ++i)
            if (!defs[i].calculated && m_buffer[i] != m_original[i]) {
                changed[i] = true;
                any = true;
            }
        if (any && rowMayHaveChanged())
            writeChecked(id, [&] { updateRow(id, m_buffer, changed); }, kChangedWhileEditing, typedValues(changed));
        else if (any)
            updateRow(id, m_buffer, changed);
        keyChanged = compareKey(keyOfBuffer(m_buffer), m_rows[m_current].key) != 0;
    }
    // Reached only after a successful write. If insertRow or updateRow throws, the state and the
    // typed values remain, so the post can be tried again.
    m_state = DataSetState::Browse;
    m_modified = false;
    placePosted(id, keyChanged);
    notify(DataEvent::StateChanged);
    fire(AfterPost);
    notify(DataEvent::Posted);
}

// Puts the posted record in its place without a new fetch. With keys 10, 20, 30, changing 10 to 25
// removes position 0, finds position 1 among 20, 30 and makes that current. A record that the
// link, range or filter no longer admits is taken off the list instead.
void DataSet::placePosted(qint64 id, bool keyChanged)
{
    calculate();
    const QVariantList key = keyOfBuffer(m_buffer);
    const bool belongs = belongsToLink(m_buffer) && rowInRange(key) && acceptRecord();
    int pos = -1;
    if (m_current >= 0 && m_current < int(m_rows.size()) && m_rows[m_current].id == id)
        pos = m_current;
    if (pos >= 0 && (!belongs || keyChanged)) {
        m_rows.erase(m_rows.begin() + pos);
        // After the removal the same position names the following row. Only when the last row went
        // does the cursor step back, for example from 2 to 1 when two rows remain.
        if (m_current > pos || m_current >= int(m_rows.size()))
            m_current = std::max(0, m_current - 1);
        pos = -1;
    }
    if (belongs && pos < 0) {
        int at = int(m_rows.size());
        if (!m_orderFields.empty()) {
            auto it = std::upper_bound(m_rows.begin(), m_rows.end(), Row{id, key}, [&](const Row &a, const Row &b) {
                const int c = compareKey(a.key, b.key);
                return c != 0 ? c < 0 : a.id < b.id;
            });
            at = int(it - m_rows.begin());
        }
        m_rows.insert(m_rows.begin() + at, Row{id, key});
        m_current = at;
    } else if (belongs) {
        m_rows[pos].key = key;
        m_current = pos;
    }
    if (m_rows.empty())
        m_current = -1;
    // The buffer still holds a record that is not on the list, so the row now current is read. A
    // record that belongs is already in the buffer and needs no read.
    if (!belongs) {
        readCurrent();
    } else {
        m_original = m_buffer;
        rowCaptured();
    }
    m_eof = m_bof = m_rows.empty();
}

void DataSet::Cancel()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    fire(BeforeCancel);
    const bool inserting = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_modified = false;
    // The new record has replaced the buffer, so the row that was current is read again. For an
    // edit the copy taken at its start is enough.
    if (inserting) {
        readCurrent();
    } else {
        m_buffer = m_original;
    }
    notify(DataEvent::StateChanged);
    fire(AfterCancel);
    notify(DataEvent::Scrolled);
}

void DataSet::Delete()
{
    checkActive();
    // The new record is not stored yet, so deleting it means cancelling the insert.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        throw DataSetError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    if (m_readOnly)
        throw DataSetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(m_name));
    fire(BeforeDelete);
    const qint64 id = m_rows[m_current].id;
    if (rowMayHaveChanged())
        writeChecked(id, [&] { deleteRow(id); }, kChangedBeforeDelete, {});
    else
        deleteRow(id);
    m_state = DataSetState::Browse;
    // writeChecked throws when the row was changed or gone, so the entry is removed only after the
    // delete went through. The next row moves into its position; after the last row the new last
    // one becomes current, or -1 when none is left, and readCurrent then blanks the buffer.
    m_rows.erase(m_rows.begin() + m_current);
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    readCurrent();
    m_eof = m_bof = m_rows.empty();
    fire(AfterDelete);
    notify(DataEvent::Posted);
}

// ---------------------------------------------------------------- searching

std::vector<int> DataSet::fieldIndexes(const QString &names) const
{
    // "Name; City" gives two indexes in that order, with spaces trimmed. The order matters,
    // because keyedPosition compares it with the sort order field by field.
    std::vector<int> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = m_layout.indexOf(n.trimmed());
        if (i < 0)
            throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, n.trimmed()));
        out.push_back(i);
    }
    return out;
}

bool DataSet::recordMatches(const std::vector<int> &fields, const QVariantList &values,
                            LocateOptions options) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef &def = m_layout.fieldDefs()[fields[i]];
        // A field without a value is looked for as null, so two names with one value match only
        // rows whose second field compares equal to null.
        const QVariant want = i < size_t(values.size()) ? coerceToType(def, values[int(i)]) : QVariant();
        const QVariant &have = m_buffer[fields[i]];
        // A null is compared as a whole value; as a prefix it would be empty text and match every
        // row. Fields that are not text ignore partialKey.
        if (isTextType(def.type) && options.partialKey && !want.isNull()) {
            if (!have.toString().startsWith(want.toString(),
                                            options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
            continue;
        }
        if (compareValues(have, want, def.type, options.caseInsensitive) != 0)
            return false;
    }
    return true;
}

// When the fields looked for are the leading fields of the order and are
// compared as the order compares them, the first match in the current order
// is found by binary search over the sort keys: the position, or -1 when no
// row matches. std::nullopt when the search has to read the rows.
std::optional<int> DataSet::keyedPosition(const std::vector<int> &fields, const QVariantList &values,
                                          LocateOptions options) const
{
    // Too few values also go to the scan, which takes the missing ones as null.
    if (fields.empty() || fields.size() > m_orderFields.size() || values.size() < int(fields.size()))
        return std::nullopt;
    QVariantList key;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != m_orderFields[i])
            return std::nullopt;
        const FieldDef &def = m_layout.fieldDefs()[fields[i]];
        // The binary search needs the keys sorted by the same comparison as the search. A prefix,
        // or case handling other than that of the order, would break this for text.
        if (isTextType(def.type) && (options.partialKey || options.caseInsensitive != m_orderCaseInsensitive))
            return std::nullopt;
        key << coerceToType(def, values[int(i)]);
    }
    // lowerBound gives the first row not below the key, so equality must still be checked. With
    // keys 1, 3, 5, looking for 4 lands on 5 and yields -1.
    const int pos = lowerBound(key);
    if (pos >= int(m_rows.size()) || compareKey(m_rows[pos].key, key, int(key.size())) != 0)
        return -1;
    return pos;
}

bool DataSet::Locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    CheckBrowseMode();
    const std::vector<int> fields = fieldIndexes(fieldNames);
    if (const std::optional<int> pos = keyedPosition(fields, values, options)) {
        if (*pos < 0)
            return false;
        moveTo(*pos);
        return true;
    }
    // The scan reads each row into m_buffer while m_current stays put, so the shown record is kept
    // to be restored when nothing matches.
    const QVector<QVariant> saved = m_buffer;
    for (int pos = 0; pos < int(m_rows.size()); ++pos) {
        readRow(m_rows[pos].id, m_buffer);
        calculate();
        if (recordMatches(fields, values, options)) {
            // Restored before the move so that BeforeScroll handlers still see the old record.
            m_buffer = saved;
            moveTo(pos);
            return true;
        }
    }
    m_buffer = saved;
    return false;
}

QVariant DataSet::Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    CheckBrowseMode();
    const std::vector<int> fields = fieldIndexes(keyFields);
    const int result = FieldByName(resultField).Index();
    // The cursor does not move and no scroll events fire; the buffer is only borrowed. The result
    // is null when no row matches.
    const QVector<QVariant> saved = m_buffer;
    QVariant found;
    if (const std::optional<int> pos = keyedPosition(fields, keyValues, {})) {
        if (*pos >= 0) {
            readRow(m_rows[*pos].id, m_buffer);
            // The result field or a field searched for may be a calculated one, so a plain read is
            // not enough.
            calculate();
            found = m_buffer[result];
            m_buffer = saved;
        }
        return found;
    }
    for (int pos = 0; pos < int(m_rows.size()); ++pos) {
        readRow(m_rows[pos].id, m_buffer);
        calculate();
        if (recordMatches(fields, keyValues, {})) {
            found = m_buffer[result];
            break;
        }
    }
    m_buffer = saved;
    return found;
}

// ---------------------------------------------------------------- bookmarks

Bookmark DataSet::GetBookmark() const
{
    // -1 stands for no row, and BookmarkValid refuses negative values. During an insert this is
    // still the row that was current before it.
    return (m_current >= 0 && m_current < int(m_rows.size())) ? m_rows[m_current].id : -1;
}

std::vector<Bookmark> DataSet::ShownBookmarks() const
{
    std::vector<Bookmark> shown;
    shown.reserve(m_rows.size());
    for (const Row &row : m_rows)
        shown.push_back(row.id);
    return shown;
}

void DataSet::GotoBookmark(Bookmark bookmark)
{
    CheckBrowseMode();
    // Looked up only after the pending edit is settled, since posting can shift positions.
    const int pos = positionOf(bookmark);
    if (pos < 0)
        throw DataSetError(QStringLiteral("%1: Record not found").arg(m_name));
    moveTo(pos);
}

bool DataSet::BookmarkValid(Bookmark bookmark) const
{
    return bookmark >= 0 && positionOf(bookmark) >= 0;
}

// ---------------------------------------------------------------- filters

void DataSet::SetFilter(const QString &expression)
{
    std::shared_ptr<Predicate> parsed;
    if (Active() && !expression.trimmed().isEmpty())
        parsed = parseFilter(expression, m_layout, m_filterOptions.caseInsensitive);  // bad text throws here
    // Reached only when the text parsed, so a bad expression leaves the old filter in force. While
    // closed there is no parsing; the predicate stays empty until refetch makes it.
    m_filterText = expression;
    m_predicate = parsed;
    if (Active() && m_filtered) {
        CheckBrowseMode();
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

void DataSet::SetFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    // The pending edit is settled while the old setting still holds, so placePosted judges the
    // record by the filter the list was built with.
    if (Active())
        CheckBrowseMode();
    m_filtered = filtered;
    if (Active()) {
        try {
            refetch(false);
        } catch (...) {
            // An expression set while closed may turn out to be bad only now. The switch is turned
            // back and the list rebuilt before the error goes on.
            m_filtered = !filtered;
            m_predicate.reset();
            refetch(false);
            throw;
        }
        notify(DataEvent::Scrolled);
    }
}

void DataSet::SetFilterOptions(FilterOptions options)
{
    m_filterOptions = options;
    // The predicate was parsed with the old case option, so the next filtered refetch has to parse
    // the text again.
    m_predicate.reset();
    if (Active() && m_filtered) {
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

void DataSet::SetOnFilterRecord(FilterRecordEvent handler)
{
    // Assigning OnFilterRecord directly leaves the present list alone; this way it is filtered
    // anew at once.
    OnFilterRecord = std::move(handler);
    if (Active() && m_filtered) {
        refetch(false);
        notify(DataEvent::Scrolled);
    }
}

// ---------------------------------------------------------------- controls

void DataSet::DisableControls()
{
    ++m_disableCount;
}

void DataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest: after two DisableControls, the events held back are told as a single Scrolled at
    // the second EnableControls. A surplus EnableControls is ignored, so the count does not go
    // below zero.
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        notify(DataEvent::Scrolled);
    }
}

void DataSet::addListener(DataSetListener *listener)
{
    // A listener added twice is still told once, and one removeListener is enough. The pointers
    // are not owned.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void DataSet::removeListener(DataSetListener *listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void DataSet::notify(DataEvent event)
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    // Listeners may come and go during the calls. The copy keeps the loop valid, and the lookup
    // skips a listener removed meanwhile, which may already be destroyed. One added meanwhile
    // first hears the next event.
    const std::vector<DataSetListener *> listeners = m_listeners;
    for (DataSetListener *l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->dataSetEvent(*this, event);
}

void DataSet::storageRolledBack()
{
    if (!Active())
        return;
    // The pending edit is given up, and the list is fetched again because its ids and keys may
    // describe writes that were undone.
    m_state = DataSetState::Browse;
    m_modified = false;
    refetch(true);
    notify(DataEvent::Scrolled);
}

}  // namespace kv::store
