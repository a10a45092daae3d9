/*
 * Looks up which billing batches carried a given charge. One query is built with the object and
 * rerun with a new parameter for each lookup, so the rows of one charge are gone once the next is
 * looked up.
 */
#include "uBillingHistoryData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatBillingHistoryData, TComponent)

TdatBillingHistoryData::TdatBillingHistoryData(TComponent *AOwner)
    : TComponent(AOwner) {
    // In the ORDER BY, DESC applies to the time alone; the dates run from oldest to newest.
    qryBillingHistory = new TZOLTAbstractQuery(this);
    qryBillingHistory->SetName(QStringLiteral("qryBillingHistory"));
    // Prepared once, reopened for each charge.
    qryBillingHistory->SQL()->SetText(QStringLiteral(
        "SELECT BillHist.BillingHistoryID, BillHist.BillingHistoryDate, "
        "BillHist.BillingHistoryTime, BillHist.BillingHistoryType, BillHDt.PatientID, "
        "BillHDt.TransactionID, BillHDt.SubTransactionID FROM BillHDt\n"
        "INNER JOIN BillHist ON BillHist.BillingHistoryID = BillHDt.BillingHistoryID\n"
        "WHERE BillHDt.TransactionID = :TransactionID\n"
        "ORDER BY BillHist.BillingHistoryDate, BillHist.BillingHistoryTime DESC"));
}

TdatBillingHistoryData::~TdatBillingHistoryData() = default;

bool TdatBillingHistoryData::LookupBillingHistoryByTransaction(int TransactionID) {
    // Closed first, so the new parameter takes effect on a fresh Open.
    qryBillingHistory->Close();
    qryBillingHistory->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    qryBillingHistory->Open();
    // At the end right after opening means there are no rows.
    if (qryBillingHistory->Eof()) {
        qryBillingHistory->Close();
        return false;
    }
    return true;
}
