#pragma once

// A contract's own operations as a table, for the tests of its proxies and of the server that
// answers them.

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TContractOperationRow {
    TGUID IID;
    QString Service;
    QString Operation;
    // Written, in order ("Name@": as a date-time), then read back ("Result" first).
    QStringList Names;
    std::function<void(IInterface *proxy)> Call;
};

// A data service, whose inherited operations travel under the data library's name.
struct TContractDataServiceRow {
    TGUID IID;
    QString Service;
};
