#include "platform/store/DataSource.h"

namespace kv::store {

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeListener(this);
}

void DataSource::SetDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeListener(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addListener(this);
    emit activeChanged();
    emit dataChanged();
}

void DataSource::dataSetDestroyed(DataSet &ds)
{
    if (m_dataSet != &ds)
        return;
    m_dataSet = nullptr;
    emit activeChanged();
    emit dataChanged();
}

void DataSource::dataSetEvent(DataSet &, DataEvent event)
{
    if (!m_enabled)
        return;
    switch (event) {
    case DataEvent::Opened:
    case DataEvent::Closed:
        emit activeChanged();
        emit stateChanged();
        emit dataChanged();
        break;
    case DataEvent::Scrolled:
    case DataEvent::Posted: emit dataChanged(); break;
    case DataEvent::RecordChanged: emit recordChanged(); break;
    case DataEvent::StateChanged: emit stateChanged(); break;
    }
}

}  // namespace kv::store
