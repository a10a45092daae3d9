#pragma once

#include "uZOLTEDIViewerInclude.h"

// An NCPDP SCRIPT interchange: its first line begins with the UNA service string.
class KVLIB_EXPORT TNCPDPEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TNCPDPEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};
