#pragma once

#include "RTL/Components.h"

class TZOLTAbstractQuery;

// The claim-filing history of a charge: the batches (paper or electronic claims, statements)
// that carried it, by date and, within a date, the latest time first.
class TdatBillingHistoryData : public TComponent {
    KV_CLASS(TdatBillingHistoryData, TComponent)

public:
    explicit TdatBillingHistoryData(TComponent *AOwner = nullptr);
    ~TdatBillingHistoryData() override;

    // True with the rows left open in qryBillingHistory; false, and the query closed, when the
    // charge has no history.
    bool LookupBillingHistoryByTransaction(int TransactionID);

    // BillingHistoryID, BillingHistoryDate, BillingHistoryTime, BillingHistoryType, PatientID,
    // TransactionID, SubTransactionID.
    TZOLTAbstractQuery *qryBillingHistory = nullptr;
};
