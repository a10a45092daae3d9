#pragma once

#include "KVLibGlobal.h"

class TInspectorCheckRow;

// Check rows whose text is their checked or unchecked value.
class KVLIB_EXPORT ZOLTInspectorLib {
public:
    static bool GetTextCheckRowValue(const TInspectorCheckRow *Row);
    static void SetTextCheckRowValue(TInspectorCheckRow *Row, bool Value);
};
