#pragma once

#include "uEDIInclude.h"
#include "uZOLTInclude.h"

#include <QString>

class TZOLTParamCollection;

// The operations of an audit-trail reader, for the readers that the audit-trail registry hands
// out (GetEDIAuditTrailIntf) and for those who call them.
class IEDIAuditTrailReader : public virtual IEDIAuditTrail {
public:
    KV_INTERFACE_ID("{30B1EA3E-261F-4A46-B397-D7D80F2D44FF}")
    // Appends the reader's profile parameters.
    virtual void RequestParams(TZOLTParamCollection &RetParams) = 0;
    // Reads the file at FileName (received as OrigFileName) into audit trails of the claim
    // profile. Status may be empty; the readers never call it.
    virtual void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                                     int ClaimProfileID, const TZOLTStatusProc &Status) = 0;
};

// The reader registered under EDIID; raises "Could not find Audit Trail EDI intf for: " + the
// ID when there is none.
TInterfacePtr<IEDIAuditTrailReader> AuditTrailReaderOf(const QString &EDIID);
