#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

class TZOLTAbstractQuery;

// Read-only look-ups into the accounting tables: each positions its query on the row asked for
// and answers whether there is one; the caller reads the query's fields. A look-up that finds
// nothing leaves its query closed. The single-row look-ups reopen their query only when the ID
// changed (a repeated look-up reads the row it read before).
class KVLIB_EXPORT TdatTransactionData : public TComponent {
    KV_CLASS(TdatTransactionData, TComponent)

public:
    explicit TdatTransactionData(TComponent *AOwner = nullptr);
    ~TdatTransactionData() override;

    bool LookupTransaction(int TransactionID);
    bool LookupTransactionBalance(int TransactionID);
    bool LookupAdjustment(int AdjustmentID);
    bool LookupWriteOff(int WriteOffID);
    bool LookupPayment(int PaymentID);
    bool LookupVisit(int VisitID);
    bool LookupInsuranceClaim(int PatientClaimID);
    bool LookupTreatment(int TreatmentID);
    bool LookupMiscCharge(int MiscChargeID);
    // The lines billed to that insurance order; always reopened. An order of 0 or less matches
    // no line.
    bool LookupSubTransactions(int TransactionID, int InsuranceOrderID);
    // Always reopened.
    bool LookupTreatmentNotes(int TreatmentID);
    bool LookupLinkedTransactions(int TransactionID);

    // Owned by the module.
    TZOLTAbstractQuery *qryTrans = nullptr;
    TZOLTAbstractQuery *qryTranPaid = nullptr;
    TZOLTAbstractQuery *qryAdjstmnt = nullptr;
    TZOLTAbstractQuery *qryWriteOff = nullptr;
    TZOLTAbstractQuery *qryPayments = nullptr;
    TZOLTAbstractQuery *qryVisits = nullptr;
    TZOLTAbstractQuery *qryPatClaim = nullptr;
    TZOLTAbstractQuery *qrySubTrans = nullptr;
    TZOLTAbstractQuery *qryTreatmnt = nullptr;
    TZOLTAbstractQuery *qryTreatmntNotes = nullptr;
    TZOLTAbstractQuery *qryMiscChrg = nullptr;
    TZOLTAbstractQuery *qryLinkedTrans = nullptr;
};
