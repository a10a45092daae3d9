#pragma once

// The billing library's own operations as a table, for the tests of its proxies and of the
// server that answers them.

#include "KVSvrBilling_Intf.h"

#include "ContractOperationRows.h"

#include <vector>

using TBillingOperationRow = TContractOperationRow;
const std::vector<TBillingOperationRow> &BillingOperationRows();

// The data services, in the order they register.
using TBillingDataServiceRow = TContractDataServiceRow;
const std::vector<TBillingDataServiceRow> &BillingDataServiceRows();
