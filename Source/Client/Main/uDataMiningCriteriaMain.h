#pragma once

#include "uZOLTPlugInClientHelper.h"

#include <vector>

struct TDataMiningCriteriaDecl;

// The program's own data-mining criteria types, on patient demographics and insurance.
const std::vector<TDataMiningCriteriaDecl> &DataMiningCriteriaMainTypes();
// The factory of the type with that item ID; empty for another ID.
TZOLTPlugInFactoryProc DataMiningCriteriaMainFactory(const char *ItemID);
