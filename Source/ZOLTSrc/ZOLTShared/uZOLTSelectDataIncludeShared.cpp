/*
 * Supplies the reserved key as text and number, which must agree.
 */
#include "uZOLTSelectDataIncludeShared.h"

TZOLTSelectDataAllNoneID ZOLTSelectDataConsts::AllNoneID() {
    return TZOLTSelectDataAllNoneID{QStringLiteral("-1"), -1};
}
