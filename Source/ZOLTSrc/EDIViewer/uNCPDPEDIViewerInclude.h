#pragma once

#include "uZOLTEDIViewerInclude.h"

// An NCPDP SCRIPT interchange: its first line begins with the UNA service string.
class KVLIB_EXPORT TNCPDPEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TNCPDPEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
    // The default tree, each row's text asked for when it is shown.
    void ArrangeDisplayRecords(const TZOLTFlatFile &File,
                               TZOLTEDIViewerRecordArrangement &Arrangement) const override;
};
