#pragma once

#include "LibraryServices.h"

// The billing library's "ProcedureSvcBilling": the NDC presets of a procedure code, which a
// treatment line offers as its drug, qualifier, quantity and unit price, by name, to any
// logged-in user (the billers who enter lines need no right of the procedure editor); its
// table is the procedure editor's page.
void RegisterProcedureSvcBilling(TLibraryServices &library, std::vector<TDAServerTable> tables,
                                 const TLibraryServices::TTableRight &right);
