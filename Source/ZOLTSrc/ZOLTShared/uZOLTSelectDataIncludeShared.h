#pragma once

#include "KVCoreGlobal.h"

#include <QString>

// The key of the all-or-none row of a select-data list: the lists asked for with oiIncludeAll
// or oiIncludeNone start with it, and both the client and the server compare against it.
struct TZOLTSelectDataAllNoneID {
    QString AsString;
    int AsInteger = 0;
};

class KVCORE_EXPORT ZOLTSelectDataConsts {
public:
    // A copy: '-1' and -1.
    static TZOLTSelectDataAllNoneID AllNoneID();
};
