#pragma once

// The EMR library's own operations as a table, for the tests of its proxies and of the server
// that answers them.

#include "KVSvrCharts_Intf.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TChartsOperationRow {
    TGUID IID;
    QString Service;
    QString Operation;
    // Written, in order ("Name@": as a date-time), then read back ("Result" first).
    QStringList Names;
    std::function<void(IInterface *proxy)> Call;
};
const std::vector<TChartsOperationRow> &ChartsOperationRows();

// The data services, in index order.
struct TChartsDataServiceRow {
    TGUID IID;
    QString Service;
};
const std::vector<TChartsDataServiceRow> &ChartsDataServiceRows();
