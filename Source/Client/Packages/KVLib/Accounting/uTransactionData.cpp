/*
 * Looks up single accounting records and their related rows by ID, with one prepared query per
 * table or join. The constructor builds the queries without opening them; a Lookup method then
 * sets the ID, opens its query and tells whether a row was found. After true the caller reads the
 * fields from that query, and after false the query is closed. Most lookups keep a row that is
 * already loaded, while those for line items and treatment notes read the database each time. The
 * queries are shared state, so a lookup for another ID replaces the row an earlier caller was
 * reading.
 */
#include "uTransactionData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatTransactionData, TComponent)

namespace {

// Owner frees the query, so the returned pointer must not be deleted. Param has to appear in Sql
// as a :name marker, since it is looked up as soon as the text is set.
TZOLTAbstractQuery *MakeQuery(TComponent *Owner, const char *Name, const QString &Sql,
                              const char *Param) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QString::fromLatin1(Name));
    Query->SQL()->SetText(Sql);
    Query->ParamByName(QString::fromLatin1(Param))->SetDataType(TFieldType::ftInteger);
    return Query;
}

// Reopens for another ID, a closed query or one a caller walked past its first row (the
// queries read forward only); then answers whether it stands on a row.
bool CachedLookup(TZOLTAbstractQuery &Query, const char *Param, int ID) {
    TParam *P = Query.ParamByName(QString::fromLatin1(Param));
    // Asking for ID 41 twice in a row runs the query once, as long as it still stands on its first
    // row. The second answer may thus be older than the table; closing the query first forces a
    // new read. An unset parameter is tested before its value is compared, so it cannot pass for
    // an ID.
    if (!Query.Active() || !Query.Bof() || Query.Eof() || P->IsNull() || P->AsInteger() != ID) {
        Query.Close();
        P->SetAsInteger(ID);
        Query.Open();
    }
    // A miss is not remembered: the closed query makes the next call for the same ID ask the
    // database again.
    if (Query.Eof()) {
        Query.Close();
        return false;
    }
    return true;
}

// Expects the caller to have set the parameters; unlike CachedLookup it never reuses an open
// result.
bool FreshLookup(TZOLTAbstractQuery &Query) {
    Query.Close();
    Query.Open();
    if (Query.Eof()) {
        Query.Close();
        return false;
    }
    return true;
}

} // namespace

TdatTransactionData::TdatTransactionData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryTrans = MakeQuery(this, "qryTrans",
                         QStringLiteral("SELECT TransactionID, DoctorID, PatientID, "
                                        "LinkedTransactionID, TransactionDate, TransactionAmount, "
                                        "DetailID, TransactionType, LocationID, PostStatus FROM "
                                        "Trans\nWHERE TransactionID = :TransactionID"),
                         "TransactionID");
    qryTranPaid =
        MakeQuery(this, "qryTranPaid",
                  QStringLiteral("SELECT * FROM TranPaid\nWHERE TransactionID = :TransactionID"),
                  "TransactionID");
    qryAdjstmnt =
        MakeQuery(this, "qryAdjstmnt",
                  QStringLiteral("SELECT * FROM Adjstmnt\nWHERE AdjustmentID = :AdjustmentID"),
                  "AdjustmentID");
    qryWriteOff = MakeQuery(
        this, "qryWriteOff",
        QStringLiteral("SELECT * FROM WriteOff\nWHERE WriteOffID = :WriteOffID"), "WriteOffID");
    qryPayments = MakeQuery(this, "qryPayments",
                            QStringLiteral("SELECT * FROM Payments\nWHERE PaymentID = :PaymentID"),
                            "PaymentID");
    qryVisits =
        MakeQuery(this, "qryVisits",
                  QStringLiteral("SELECT * FROM Visits\nWHERE VisitID = :VisitID"), "VisitID");
    qryPatClaim =
        MakeQuery(this, "qryPatClaim",
                  QStringLiteral("SELECT * FROM PatClaim\nWHERE PatientClaimID = :PatientClaimID"),
                  "PatientClaimID");
    // The inner join leaves out line items that have no SubTPaid row for the requested insurance
    // order.
    qrySubTrans = MakeQuery(
        this, "qrySubTrans",
        QStringLiteral("SELECT SubTrans.*, SubTPaid.PatientOwes, SubTPaid.InsuranceOwes FROM "
                       "SubTrans\nINNER JOIN SubTPaid ON SubTrans.SubTransactionID = "
                       "SubTPaid.SubTransactionID\nWHERE (SubTrans.TransactionID = "
                       ":TransactionID) AND (SubTPaid.InsuranceOrderID = :InsuranceOrderID)"),
        "TransactionID");
    // MakeQuery gives a type to one parameter only, so the second one gets its type here.
    qrySubTrans->ParamByName(QStringLiteral("InsuranceOrderID"))
        ->SetDataType(TFieldType::ftInteger);
    qryTreatmnt = MakeQuery(
        this, "qryTreatmnt",
        QStringLiteral("SELECT * FROM Treatmnt\nWHERE TreatmentID = :TreatmentID"), "TreatmentID");
    qryTreatmntNotes =
        MakeQuery(this, "qryTreatmntNotes",
                  QStringLiteral("SELECT * FROM TreatmntNotes\nWHERE TreatmentID = :TreatmentID"),
                  "TreatmentID");
    qryMiscChrg =
        MakeQuery(this, "qryMiscChrg",
                  QStringLiteral("SELECT * FROM MiscChrg\nWHERE MiscChargeID = :MiscChargeID"),
                  "MiscChargeID");
    // The parameter is the ID of the transaction being pointed at: 41 returns the rows whose
    // LinkedTransactionID is 41, not transaction 41 itself.
    qryLinkedTrans = MakeQuery(
        this, "qryLinkedTrans",
        QStringLiteral("SELECT TransactionID, TransactionAmount, PatientID, DoctorID, "
                       "TransactionType, TransactionDate, LinkedTransactionID, DetailID, "
                       "HasComments FROM Trans\nWHERE LinkedTransactionID = :TransactionID"),
        "TransactionID");
}

TdatTransactionData::~TdatTransactionData() = default;

bool TdatTransactionData::LookupTransaction(int TransactionID) {
    return CachedLookup(*qryTrans, "TransactionID", TransactionID);
}

// A balance changed since the last call for the same ID is not seen while the row is still loaded.
bool TdatTransactionData::LookupTransactionBalance(int TransactionID) {
    return CachedLookup(*qryTranPaid, "TransactionID", TransactionID);
}

bool TdatTransactionData::LookupAdjustment(int AdjustmentID) {
    return CachedLookup(*qryAdjstmnt, "AdjustmentID", AdjustmentID);
}

bool TdatTransactionData::LookupWriteOff(int WriteOffID) {
    return CachedLookup(*qryWriteOff, "WriteOffID", WriteOffID);
}

bool TdatTransactionData::LookupPayment(int PaymentID) {
    return CachedLookup(*qryPayments, "PaymentID", PaymentID);
}

bool TdatTransactionData::LookupVisit(int VisitID) {
    return CachedLookup(*qryVisits, "VisitID", VisitID);
}

bool TdatTransactionData::LookupInsuranceClaim(int PatientClaimID) {
    return CachedLookup(*qryPatClaim, "PatientClaimID", PatientClaimID);
}

bool TdatTransactionData::LookupTreatment(int TreatmentID) {
    return CachedLookup(*qryTreatmnt, "TreatmentID", TreatmentID);
}

bool TdatTransactionData::LookupMiscCharge(int MiscChargeID) {
    return CachedLookup(*qryMiscChrg, "MiscChargeID", MiscChargeID);
}

// CachedLookup compares a single parameter and could not tell order 1 from order 2 of the same
// transaction, so this query is reopened on each call.
bool TdatTransactionData::LookupSubTransactions(int TransactionID, int InsuranceOrderID) {
    qrySubTrans->Close();
    qrySubTrans->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    TParam *Order = qrySubTrans->ParamByName(QStringLiteral("InsuranceOrderID"));
    if (InsuranceOrderID <= 0) {
        Order->Clear();
        Order->SetDataType(TFieldType::ftInteger);
    } else {
        Order->SetAsInteger(InsuranceOrderID);
    }
    return FreshLookup(*qrySubTrans);
}

// Read again each time, so notes changed since the last call are seen, unlike the treatment row
// from LookupTreatment.
bool TdatTransactionData::LookupTreatmentNotes(int TreatmentID) {
    qryTreatmntNotes->Close();
    qryTreatmntNotes->ParamByName(QStringLiteral("TreatmentID"))->SetAsInteger(TreatmentID);
    return FreshLookup(*qryTreatmntNotes);
}

// Can return several rows. A caller that has walked through them with Next gets a reopened query
// on the next call, starting at the first row again.
bool TdatTransactionData::LookupLinkedTransactions(int TransactionID) {
    return CachedLookup(*qryLinkedTrans, "TransactionID", TransactionID);
}
