#pragma once

// The scheduling library's own operations as a table, for the tests of its proxies and of the
// server that answers them.

#include "KVSvrSchedule_Intf.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TScheduleOperationRow {
    TGUID IID;
    QString Service;
    QString Operation;
    // Written, in order ("Name@": as a date-time), then read back ("Result").
    QStringList Names;
    std::function<void(IInterface *proxy)> Call;
};
const std::vector<TScheduleOperationRow> &ScheduleOperationRows();

// The data services, in index order.
struct TScheduleServiceRow {
    TGUID IID;
    QString Service;
    bool Data;
};
const std::vector<TScheduleServiceRow> &ScheduleServiceRows();
