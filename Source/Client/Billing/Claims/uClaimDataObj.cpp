/*
 * Reads the insurance payments posted against a visit, with their line items, adjustment codes and
 * write-offs. LoadInsurancePayments first lists the payments and then fetches the items of each by
 * its TransID; the list lookups work on those items in memory. AmountPaidOnLines, AdjCodes and
 * InsWriteOffs query the database themselves and need no loaded list. The Cdo helpers turn null
 * columns into zero or a default date, so that callers need not test for null.
 */
#include "uClaimDataObj.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

namespace {

// Hands back the caller's own query, so that a parameter can be bound in the same expression; the
// reference lives no longer than that query.
TZOLTAbstractQuery &CdoQuery(TZOLTAbstractQuery &Query, const char *Sql) {
    Query.SQL()->SetText(QLatin1String(Sql));
    return Query;
}

Currency CdoMoney(const TZOLTAbstractQuery &Query, const char *Name) {
    const TField *Field = Query.FieldByName(QLatin1String(Name));
    return Field->IsNull() ? Currency() : Field->AsCurrency();
}

TDateTime CdoDate(const TZOLTAbstractQuery &Query, const char *Name) {
    const TField *Field = Query.FieldByName(QLatin1String(Name));
    return Field->IsNull() ? TDateTime() : Field->AsDateTime();
}

// Null and a stored 0 become the same here. An item without a linked line thus carries
// LinkedSubTransactionID 0, and a lookup for 0 would find it.
int CdoInt(const TZOLTAbstractQuery &Query, const char *Name) {
    const TField *Field = Query.FieldByName(QLatin1String(Name));
    return Field->IsNull() ? 0 : Field->AsInteger();
}

} // namespace

namespace ClaimDataObj {

// -- lists

TInsurancePaymentSub *TInsurancePaymentSubList::FindByLinkedSubTransID(int LinkedSubTransID) const {
    // The first match wins. In a list filled by LoadInsurancePayments that is the item with the
    // lowest SUBTRANSACTIONID.
    for (const auto &Sub : *this)
        if (Sub->LinkedSubTransactionID == LinkedSubTransID)
            return Sub.get();
    return nullptr;
}

Currency TInsurancePaymentSubList::GetAmountByLinkedSubTransID(int LinkedSubTransID) const {
    const TInsurancePaymentSub *Sub = FindByLinkedSubTransID(LinkedSubTransID);
    return Sub ? Sub->SubTransAmount : Currency();
}

Currency TInsurancePaymentSubList::SumByLinkedSubTransID(int LinkedSubTransID) const {
    Currency Sum;
    for (const auto &Sub : *this)
        if (Sub->LinkedSubTransactionID == LinkedSubTransID)
            Sum += Sub->SubTransAmount;
    return Sum;
}

// -- data

void TClaimData::LoadDataByID(int VisTransID) {
    TdatClaimDataObj().LoadInsurancePayments(VisTransID, OtherInsurancePayments);
}

// Appends to Payments without clearing it, and the second pass visits every payment in the list.
// Pass an empty list, or payments already there get their items added a second time. An ID of 0 or
// less leaves the list as it is.
void TdatClaimDataObj::LoadInsurancePayments(int VisTransID, TInsurancePaymentList &Payments) {
    if (VisTransID <= 0)
        return;
    // By posting date, so that a payer's latest payment is its last one.
    TZOLTAbstractQuery qryInsPayments;
    CdoQuery(qryInsPayments,
             "SELECT TRANS.TRANSACTIONID, TRANS.TRANSACTIONDATE, TRANS.TRANSACTIONAMOUNT, "
             "PAYMENTS.PAYMENTID, PAYMENTS.PAYMENTCHECKDATE, PAYMENTS.PAIDBY, PAYMENTS.PAIDBYID "
             "FROM TRANS INNER JOIN PAYMENTS ON TRANS.DETAILID = PAYMENTS.PAYMENTID WHERE "
             "TRANS.LINKEDTRANSACTIONID = :VisTransID AND TRANS.TRANSACTIONTYPE = 'P' AND "
             "PAYMENTS.PAYMENTTYPE = 'I' ORDER BY TRANS.TRANSACTIONDATE, TRANS.TRANSACTIONID")
        .ParamByName(QStringLiteral("VisTransID"))
        ->SetAsInteger(VisTransID);
    qryInsPayments.Open();
    for (; !qryInsPayments.Eof(); qryInsPayments.Next()) {
        TInsurancePayment *Payment = Payments.Add();
        Payment->ID = CdoInt(qryInsPayments, "PAYMENTID");
        Payment->PaymentType = QStringLiteral("I");
        Payment->CheckDate = CdoDate(qryInsPayments, "PAYMENTCHECKDATE");
        Payment->PaidBy =
            qryInsPayments.FieldByName(QStringLiteral("PAIDBY"))->AsString().trimmed();
        Payment->PaidByID = CdoInt(qryInsPayments, "PAIDBYID");
        Payment->TransID = CdoInt(qryInsPayments, "TRANSACTIONID");
        Payment->TransDate = CdoDate(qryInsPayments, "TRANSACTIONDATE");
        Payment->TransAmount = CdoMoney(qryInsPayments, "TRANSACTIONAMOUNT");
    }
    qryInsPayments.Close();
    TZOLTAbstractQuery qryInsPaymentsSub;
    CdoQuery(qryInsPaymentsSub,
             "SELECT SUBTRANSACTIONID, LINKEDSUBTRANSACTIONID, SUBTRANSACTIONDATE, "
             "SUBTRANSACTIONAMOUNT, TRANSACTIONID FROM SUBTRANS WHERE TRANSACTIONID = :TransID "
             "ORDER BY SUBTRANSACTIONID");
    // Runs after the payment query is closed and reuses one statement, closing it before each new
    // TransID is bound. A payment without items keeps an empty LineItems.
    for (const auto &Payment : Payments) {
        qryInsPaymentsSub.Close();
        qryInsPaymentsSub.ParamByName(QStringLiteral("TransID"))->SetAsInteger(Payment->TransID);
        qryInsPaymentsSub.Open();
        for (; !qryInsPaymentsSub.Eof(); qryInsPaymentsSub.Next()) {
            TInsurancePaymentSub *Sub = Payment->LineItems.Add();
            Sub->SubTransID = CdoInt(qryInsPaymentsSub, "SUBTRANSACTIONID");
            Sub->SubTransDate = CdoDate(qryInsPaymentsSub, "SUBTRANSACTIONDATE");
            Sub->SubTransAmount = CdoMoney(qryInsPaymentsSub, "SUBTRANSACTIONAMOUNT");
            Sub->LinkedSubTransactionID = CdoInt(qryInsPaymentsSub, "LINKEDSUBTRANSACTIONID");
            // A plain pointer back to the parent that does not keep it alive: it is good for as
            // long as the payment stays in its list.
            Sub->InsurancePayment = Payment.get();
        }
    }
}

// Counts payments of every kind, since it does not filter on PAYMENTTYPE as LoadInsurancePayments
// does.
Currency TdatClaimDataObj::AmountPaidOnLines(const QList<int> &LinkedSubTransIDs) {
    if (LinkedSubTransIDs.isEmpty())
        return Currency();
    TZOLTAbstractQuery Query;
    CdoQuery(Query, "SELECT SUM(SUBTRANS.SUBTRANSACTIONAMOUNT) AS PAID FROM SUBTRANS INNER JOIN "
                    "TRANS ON TRANS.TRANSACTIONID = SUBTRANS.TRANSACTIONID WHERE "
                    "TRANS.TRANSACTIONTYPE = 'P' AND SUBTRANS.TRANSACTIONTYPE = 'P' AND "
                    "SUBTRANS.LINKEDSUBTRANSACTIONID IN (SELECT value FROM json_each(:Lines))")
        .ParamByName(QStringLiteral("Lines"))
        ->SetAsString(ZOLTSqlList(LinkedSubTransIDs));
    Query.Open();
    // The sign is turned, so that stored amounts of -80 and -20 come back as 100 paid. If no row
    // matches, SUM yields a single row with null, which CdoMoney reads as zero.
    return Query.Eof() ? Currency() : -CdoMoney(Query, "PAID");
}

TClaims::TClaims()
    : FData(std::make_unique<TdatClaimDataObj>()) {}

TClaims::~TClaims() = default;

void TClaims::TempLoadData(int VisTransID) {
    // A new object for each load keeps the payments of an earlier visit out of this one, as the
    // loading itself only appends.
    FClaimData = std::make_unique<TClaimData>();
    FData->LoadInsurancePayments(VisTransID, FClaimData->OtherInsurancePayments);
}

// -- TANSI837Data

std::vector<TANSI837Data::TAdjCode> TANSI837Data::AdjCodes(int TransactionID) {
    // Read by the payment's own row and line: a join through its parts would repeat each code
    // once per part on the line.
    TZOLTAbstractQuery qryAdjCodes;
    CdoQuery(qryAdjCodes, "SELECT GROUPCODE, ADJUSTMENTCODE, ADJUSTMENTAMOUNT, "
                          "LINKEDSUBTRANSACTIONID, TRANSACTIONID FROM PAYINSADJ WHERE "
                          "TRANSACTIONID = :TransactionID");
    qryAdjCodes.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    qryAdjCodes.Open();
    std::vector<TAdjCode> Result;
    // One entry per row, with no merging of equal codes and in whatever order the server returns
    // them, as the query names none.
    for (; !qryAdjCodes.Eof(); qryAdjCodes.Next())
        Result.push_back(
            {qryAdjCodes.FieldByName(QStringLiteral("GROUPCODE"))->AsString().trimmed(),
             qryAdjCodes.FieldByName(QStringLiteral("ADJUSTMENTCODE"))->AsString().trimmed(),
             CdoMoney(qryAdjCodes, "ADJUSTMENTAMOUNT"),
             CdoInt(qryAdjCodes, "LINKEDSUBTRANSACTIONID"), CdoInt(qryAdjCodes, "TRANSACTIONID")});
    return Result;
}

std::map<int, Currency> TANSI837Data::InsWriteOffs(int TransactionID,
                                                   const QString &TransactionType) {
    TZOLTAbstractQuery qryInsWriteOff;
    CdoQuery(qryInsWriteOff,
             "SELECT SUBTRANS.LINKEDSUBTRANSACTIONID, SUBTRANS.SUBTRANSACTIONAMOUNT FROM PAYDTAIL "
             "INNER JOIN SUBTRANS ON PAYDTAIL.LINKEDWRITEOFFID = SUBTRANS.TRANSACTIONID WHERE "
             "SUBTRANS.TRANSACTIONTYPE = :TransactionType AND PAYDTAIL.TRANSACTIONID = "
             ":TransactionID");
    qryInsWriteOff.ParamByName(QStringLiteral("TransactionType"))->SetAsString(TransactionType);
    qryInsWriteOff.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    qryInsWriteOff.Open();
    // Every row, not the first: a write-off may be posted in parts.
    std::map<int, Currency> Result;
    for (; !qryInsWriteOff.Eof(); qryInsWriteOff.Next())
        Result[CdoInt(qryInsWriteOff, "LINKEDSUBTRANSACTIONID")] +=
            CdoMoney(qryInsWriteOff, "SUBTRANSACTIONAMOUNT");
    return Result;
}

} // namespace ClaimDataObj
