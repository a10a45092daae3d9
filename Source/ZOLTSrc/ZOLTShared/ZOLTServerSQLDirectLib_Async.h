#pragma once

// The asynchronous interface, proxy and factory of the direct-SQL service are generated into
// its contract unit beside the synchronous ones; callers include them under this unit's name.
#include "ZOLTServerSQLDirectLib_Intf.h"
