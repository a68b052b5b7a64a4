#pragma once
// Scope guards over a dataset, so that an error leaving the scope cannot
// leave a table open or its controls switched off.

#include "platform/store/DataSet.h"
#include "platform/store/Table.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace kv::store {

// Opens a closed dataset for the life of the scope and closes it again; a
// dataset that was open already stays open.
class OpenFor {
public:
    explicit OpenFor(DataSet &ds) : m_ds(ds), m_opened(!ds.Active())
    {
        if (m_opened)
            m_ds.Open();
    }
    ~OpenFor()
    {
        if (m_opened)
            m_ds.Close();
    }
    OpenFor(const OpenFor &) = delete;
    OpenFor &operator=(const OpenFor &) = delete;

private:
    DataSet &m_ds;
    bool m_opened;
};

// Opens the datasets it is given that are closed (masters before their
// details) and closes exactly those again, the last opened first: on
// closeAll() or when it goes. Datasets that were open stay open.
class OpenedTables {
public:
    OpenedTables() = default;
    OpenedTables(std::initializer_list<DataSet *> datasets)
    {
        for (DataSet *ds : datasets)
            open(*ds);
    }
    ~OpenedTables()
    {
        try {
            closeAll();
        } catch (...) {
            // A close that fails while the owner goes has nobody to tell.
        }
    }
    OpenedTables(const OpenedTables &) = delete;
    OpenedTables &operator=(const OpenedTables &) = delete;

    void open(DataSet &ds)
    {
        if (ds.Active())
            return;
        ds.Open();
        m_opened.push_back(&ds);
    }
    void closeAll()
    {
        while (!m_opened.empty()) {
            DataSet *ds = m_opened.back();
            m_opened.pop_back();
            ds->Close();
        }
    }

private:
    std::vector<DataSet *> m_opened;
};

// Keeps the dataset's filter (text and on/off) and puts it back when the
// scope ends, an error included; a failure then is dropped, so it cannot
// hide the error that ended the scope.
class KeepFilter {
public:
    explicit KeepFilter(DataSet &ds) : m_ds(ds), m_filter(ds.Filter()), m_filtered(ds.Filtered()) {}
    // The same, and the dataset is filtered by `filter` for the scope.
    KeepFilter(DataSet &ds, const QString &filter) : KeepFilter(ds)
    {
        m_ds.SetFilter(filter);
        m_ds.SetFiltered(true);
    }
    ~KeepFilter()
    {
        try {
            m_ds.SetFiltered(false);
            m_ds.SetFilter(m_filter);
            m_ds.SetFiltered(m_filtered);
        } catch (...) {
        }
    }
    KeepFilter(const KeepFilter &) = delete;
    KeepFilter &operator=(const KeepFilter &) = delete;

private:
    DataSet &m_ds;
    QString m_filter;
    bool m_filtered;
};

// Keeps the dataset's current row and goes back to it when the scope ends
// (a walk such as a report's leaves the cursor on the last row), if the
// row is still there; a failure then is dropped, as for KeepFilter.
class KeepRow {
public:
    explicit KeepRow(DataSet &ds) : m_ds(ds)
    {
        if (ds.Active() && !ds.IsEmpty())
            m_row = ds.GetBookmark();
    }
    ~KeepRow()
    {
        try {
            if (m_row && m_ds.Active() && m_ds.BookmarkValid(*m_row))
                m_ds.GotoBookmark(*m_row);
        } catch (...) {
        }
    }
    KeepRow(const KeepRow &) = delete;
    KeepRow &operator=(const KeepRow &) = delete;

private:
    DataSet &m_ds;
    std::optional<Bookmark> m_row;
};

// Writes of a scope that set many fields need no recalculation of the
// calculated fields on every assignment: this switches it off for the
// datasets given (reads and posts still calculate; a writer that reads a
// calculated field before its post calls CalculateFields()).
class NoCalcOnEdit {
public:
    explicit NoCalcOnEdit(std::initializer_list<DataSet *> dataSets)
    {
        for (DataSet *ds : dataSets) {
            m_saved.emplace_back(ds, ds->AutoCalcFields);
            ds->AutoCalcFields = false;
        }
    }
    ~NoCalcOnEdit()
    {
        for (const auto &[ds, on] : m_saved)
            ds->AutoCalcFields = on;
    }
    NoCalcOnEdit(const NoCalcOnEdit &) = delete;
    NoCalcOnEdit &operator=(const NoCalcOnEdit &) = delete;

private:
    std::vector<std::pair<DataSet *, bool>> m_saved;
};

// Switches the calculated fields of the datasets off for the scope, on reads
// and posts as well: a walk that reads and stores only stored fields then
// works out none of them on each row. When the scope ends the handlers are
// back and the current record of each browsing dataset is calculated again.
class NoCalcFields {
public:
    explicit NoCalcFields(std::initializer_list<DataSet *> dataSets)
    {
        for (DataSet *ds : dataSets) {
            m_saved.emplace_back(ds, std::move(ds->OnCalcFields));
            ds->OnCalcFields = nullptr;
        }
    }
    ~NoCalcFields()
    {
        for (auto &[ds, handler] : m_saved) {
            ds->OnCalcFields = std::move(handler);
            try {
                if (ds->Active() && ds->State() == DataSetState::Browse && !ds->IsEmpty())
                    ds->CalculateFields();
            } catch (...) {
                // Shown values only; the error that ended the scope, if any, is the one to report.
            }
        }
    }
    NoCalcFields(const NoCalcFields &) = delete;
    NoCalcFields &operator=(const NoCalcFields &) = delete;

private:
    std::vector<std::pair<DataSet *, DataSetEvent>> m_saved;
};

// Takes a detail table off its master for the scope, in the order of the
// index given, so that a key is found over the whole table; the order and
// the link come back when the scope ends (the table then follows its master
// again).
class Unlinked {
public:
    Unlinked(Table &t, const QString &indexName)
        : m_t(t), m_master(t.MasterSource()), m_fields(t.MasterFields()), m_index(t.IndexName()),
          m_indexFields(t.IndexFieldNames())
    {
        m_t.SetMasterSource(nullptr);
        m_t.SetIndexName(indexName);
    }
    ~Unlinked()
    {
        try {
            if (m_indexFields.isEmpty())
                m_t.SetIndexName(m_index);
            else
                m_t.SetIndexFieldNames(m_indexFields);
            m_t.SetMasterFields(m_fields);
            m_t.SetMasterSource(m_master);
        } catch (...) {
            // The link is a view setting; the error that ended the scope is the one to report.
        }
    }
    Unlinked(const Unlinked &) = delete;
    Unlinked &operator=(const Unlinked &) = delete;

private:
    Table &m_t;
    DataSource *m_master;
    QString m_fields, m_index, m_indexFields;
};

// Switches the dataset's controls off for the scope; they catch up at the end.
class ControlsOff {
public:
    explicit ControlsOff(DataSet &ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlsOff() { m_ds.EnableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    DataSet &m_ds;
};

}  // namespace kv::store
