#pragma once
// Scope guards over a dataset, so that an error leaving the scope cannot
// leave a table open or its controls switched off.

#include "platform/store/DataSet.h"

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
