#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

// Printing questions the report-options windows ask before a real print.
class KVLIB_EXPORT TZOLTPrinterLib : public TObject {
public:
    // Whether printing can work at all: the same answer as IsThereADefaultPrinter.
    bool HasDefaultPrinter() const;
};

// Made on the first call, freed when the library unloads.
KVLIB_EXPORT TZOLTPrinterLib &ZOLTPrinterLib();
