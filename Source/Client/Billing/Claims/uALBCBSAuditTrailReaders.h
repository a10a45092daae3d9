#pragma once

#include "uEDIAuditTrailReader.h"

// The payer's fixed-width audit-trail reports, written straight to the audit-trail tables in one
// database transaction: "Alabama BCBS/Medicare Non-HIPAA" (the 80-column report, no file kept)
// and "Alabama BCBS/Medicare HIPAA" (the one-record-type report, the file kept in the object
// manager). Dates are read in the reports' own forms (CCYYMMDD, MMDDYY); every audit trail is
// stored unprocessed.
class TIALBCBSAuditTrailV1 : public TInterfacedObject, public IEDIAuditTrailReader {
    KV_INTERFACES(TInterfacedObject, IEDIAuditTrail, IEDIAuditTrailReader)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    // Each totals record adds to the counts of its own report header.
    void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                             int ClaimProfileID, const TZOLTStatusProc &Status) override;
};

class TIALBCBSAuditTrailV2 : public TInterfacedObject, public IEDIAuditTrailReader {
    KV_INTERFACES(TInterfacedObject, IEDIAuditTrail, IEDIAuditTrailReader)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    // Each header's messages are its own. A line record with no rejected claim before it, or a
    // report without its trailer ("TTT"), is an error: nothing is stored.
    void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                             int ClaimProfileID, const TZOLTStatusProc &Status) override;
};
