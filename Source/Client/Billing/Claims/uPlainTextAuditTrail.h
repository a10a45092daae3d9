#pragma once

#include "uEDIAuditTrailReader.h"

// "Generic Text Report": a clearinghouse's report kept as it came, in the object manager, with
// one unprocessed plain-text audit trail row that points at it.
class TIPlainTextAuditTrail : public TInterfacedObject, public IEDIAuditTrailReader {
    KV_INTERFACES(TInterfacedObject, IEDIAuditTrail, IEDIAuditTrailReader)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                             int ClaimProfileID, const TZOLTStatusProc &Status) override;
};
