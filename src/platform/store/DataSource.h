#pragma once
// A data source links a dataset to the controls that show it and to the
// detail datasets that follow its current record. It turns the dataset's
// notifications into Qt signals.

#include "platform/store/DataSet.h"

#include <QObject>

namespace kv::store {

class DataSource : public QObject, public DataSetListener {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr) : QObject(parent) { SetDataSet(dataSet); }
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void SetDataSet(DataSet *dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void dataSetEvent(DataSet &ds, DataEvent event) override;
    void dataSetDestroyed(DataSet &ds) override;

signals:
    void dataChanged();      // another record, new rows, or a posted change
    void recordChanged();    // a field of the current record changed in the buffer
    void stateChanged();     // browse / edit / insert / inactive
    void activeChanged();    // opened or closed

private:
    DataSet *m_dataSet = nullptr;
    bool m_enabled = true;
};

}  // namespace kv::store
