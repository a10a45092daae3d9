#pragma once

#include "uZOLTEDIViewerInclude.h"

// "RelayHealth Claims Summary (CF File)" in the EDI viewer: one row per claim, its submitter and
// patient's last name, " (!)" behind a claim the clearinghouse flagged in error.
class TRelayHealthClaimSummaryEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TRelayHealthClaimSummaryEDIViewerFormat();

    bool IsDataThisClaimFile(TStrings &Lines) const override;
    void GetDisplayRecords(TZOLTFlatFile &File,
                           IZOLTEDIViewerFrameCallback &Callback) const override;
    // The text of a record's row.
    static QString DisplayText(const TZOLTFlatFile &File, int RecordIndex);
};
