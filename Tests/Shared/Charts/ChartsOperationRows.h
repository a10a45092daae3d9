#pragma once

// The EMR library's own operations as a table, for the tests of its proxies and of the server
// that answers them.

#include "KVSvrCharts_Intf.h"

#include "ContractOperationRows.h"

#include <vector>

using TChartsOperationRow = TContractOperationRow;
const std::vector<TChartsOperationRow> &ChartsOperationRows();

// The data services, in index order.
using TChartsDataServiceRow = TContractDataServiceRow;
const std::vector<TChartsDataServiceRow> &ChartsDataServiceRows();
