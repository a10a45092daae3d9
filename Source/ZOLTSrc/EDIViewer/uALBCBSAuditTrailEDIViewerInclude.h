#pragma once

#include "uZOLTEDIViewerInclude.h"

// The payer's audit-trail reports: their first line is the 80-column HHH header (version 1) or
// a longer HHH line (version 2).
class KVLIB_EXPORT TALBCBSATV1EDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TALBCBSATV1EDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};

class KVLIB_EXPORT TALBCBSATV2EDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TALBCBSATV2EDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};
