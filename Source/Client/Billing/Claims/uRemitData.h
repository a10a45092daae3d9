#pragma once

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The remittance look-ups of the posting windows (the payment editor and the payment
// distribution editor), on the main database connection. A look-up keeps its query open for the
// key it was last given and reopens it only for another key.
class TdatRemitData : public TComponent {
    KV_CLASS(TdatRemitData, TComponent)

public:
    explicit TdatRemitData(TComponent *AOwner = nullptr);
    ~TdatRemitData() override;

    // True with qryRemitClaims on the remittance's claims; false, and the query closed, when it
    // has none.
    bool LookupRemitClaimsByRemitID(const QString &RemitID);
    // The same for a remitted claim's lines on qryRemitLineItems.
    bool LookupRemitLineItemsByRemitClaim(const QString &RemitClaimID);

    TZOLTAbstractQuery *qryRemitClaims = nullptr;
    TZOLTAbstractQuery *qryRemitLineItems = nullptr;
    // The deny reasons a remitted line's remarks preset (:RemitLineItemID); its user opens it.
    TZOLTAbstractQuery *qryInsReasonByLineItem = nullptr;
};
