#pragma once

// The scheduling library's own operations as a table, for the tests of its proxies and of the
// server that answers them.

#include "KVSvrSchedule_Intf.h"

#include "ContractOperationRows.h"

#include <vector>

using TScheduleOperationRow = TContractOperationRow;
const std::vector<TScheduleOperationRow> &ScheduleOperationRows();

// The data services, in the order they register (the two plain services between them are the
// reminder calls and the reports).
using TScheduleDataServiceRow = TContractDataServiceRow;
const std::vector<TScheduleDataServiceRow> &ScheduleDataServiceRows();
