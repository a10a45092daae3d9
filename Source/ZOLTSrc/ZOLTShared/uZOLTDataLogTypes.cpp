/*
 * Keeps the one process-wide list of log types, built on first call.
 */
#include "uZOLTDataLogTypes.h"

#include "uZOLTConstHelper.h"

TZOLTConstListStr &ZOLTDataLogTypesMasterList() {
    static TZOLTConstListStr List;
    return List;
}
