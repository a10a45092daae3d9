/*
 * Works out what the patient, the insurance and the employer owe on a charge, stores it per line
 * in SubTPaid and per charge in TranPaid, and brings the linked claim transactions in step.
 * UpdateTransactions holds the list, RunWork runs ProcessTransactions with or without a progress
 * window, and UpdateOneTransaction then handles each distinct non-zero ID within one database
 * transaction. The removal routines delete a transaction with its dependent rows under the same
 * transaction rule. AccountingNextKey must be set before a new claim or claim line can be written.
 */
#include "uAccounting.h"

#include "uAccountingConsts.h"
#include "uPatientInsuranceProcedures.h"
#include "uTransactionData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <map>
#include <memory>
#include <optional>
#include <set>

Q_LOGGING_CATEGORY(lcAccounting, "kelva.accounting")

namespace {

using TOptionalID = std::optional<int>;

// Keeps NULL apart from 0, so that a missing doctor or location compares as different from number
// 0 and is written back as NULL.
TOptionalID OptionalInteger(const TField *Field) {
    return Field->IsNull() ? TOptionalID() : TOptionalID(Field->AsInteger());
}

// NULL becomes 0, which SetDate turns back into NULL, so a missing date survives reading and
// writing.
TDateTime DateOf(const TField *Field) {
    return Field->IsNull() ? TDateTime(0) : Field->AsDateTime();
}

void SetInteger(TParam &Param, const TOptionalID &Value) {
    if (Value) {
        Param.SetAsInteger(*Value);
    } else {
        // A cleared parameter has no value to take a type from, so the type is named explicitly.
        Param.Clear();
        Param.SetDataType(TFieldType::ftInteger);
    }
}

// An empty date (0) is stored as NULL.
void SetDate(TParam &Param, TDateTime Value) {
    if (double(Value) == 0.0) {
        Param.Clear();
        Param.SetDataType(TFieldType::ftDateTime);
    } else {
        Param.SetAsDateTime(Value);
    }
}

// A statement or query with named parameters; a statement goes to the open transaction's
// batch.
class TStatement {
public:
    // One statement holds one SQL text for its whole life; repeated use changes only the
    // parameters.
    explicit TStatement(const QString &Sql) { FQuery.SQL()->SetText(Sql); }
    // The name must be a parameter of the SQL text, because the result is dereferenced without a
    // check.
    TParam &operator[](const char *Name) { return *FQuery.ParamByName(QString::fromLatin1(Name)); }
    // The setters return the statement itself, so a temporary can be filled and executed in one
    // expression; it lives until the end of that expression.
    TStatement &Int(const char *Name, int Value) {
        (*this)[Name].SetAsInteger(Value);
        return *this;
    }
    TStatement &Money(const char *Name, Currency Value) {
        (*this)[Name].SetAsCurrency(Value);
        return *this;
    }
    TStatement &Text(const char *Name, const QString &Value) {
        (*this)[Name].SetAsString(Value);
        return *this;
    }
    TStatement &Date(const char *Name, TDateTime Value) {
        SetDate((*this)[Name], Value);
        return *this;
    }
    TStatement &OptInt(const char *Name, const TOptionalID &Value) {
        SetInteger((*this)[Name], Value);
        return *this;
    }
    void Exec() { FQuery.ExecSQL(); }
    // Closing first lets a statement that is kept for the run be opened again with new parameters.
    // The returned reference is the statement's own query: opening the same statement again
    // replaces the rows a caller may still be reading, and the reference must not outlive the
    // statement.
    TZOLTAbstractQuery &Open() {
        FQuery.Close();
        FQuery.Open();
        return FQuery;
    }
    TZOLTAbstractQuery &Query() { return FQuery; }

private:
    TZOLTAbstractQuery FQuery;
};

// The transaction rule of every accounting routine: start one only when none is open, commit
// only the one started here, and roll that one back on any error. Without a back end's control
// (inside the server) the routine is part of the transaction its caller holds.
class TAccountingTransaction {
public:
    // A routine called from another one finds the transaction open and leaves FStarted false.
    // RemoveTransactionSQL relies on this when it calls itself: the outermost object alone starts,
    // commits or rolls back.
    TAccountingTransaction() {
        FControl = DefaultTrans();
        if (FControl && !FControl->InTransaction()) {
            FControl->StartTransaction();
            FStarted = true;
        }
    }
    TAccountingTransaction(const TAccountingTransaction &) = delete;
    TAccountingTransaction &operator=(const TAccountingTransaction &) = delete;
    // Reached without Commit, as when an exception passes through, this undoes the work, provided
    // the transaction was started here and is still open.
    ~TAccountingTransaction() {
        if (FStarted && !FDone && FControl && FControl->InTransaction())
            FControl->Rollback();
    }
    // In a nested routine this only marks the object as done; its writes become final with the
    // commit of whoever opened the transaction.
    void Commit() {
        FDone = true;
        if (FStarted)
            FControl->Commit();
    }

private:
    TInterfacePtr<IZOLTTransControl> FControl;
    bool FStarted = false;
    bool FDone = false;
};

// A row of Trans held in memory, for a charge as well as for the transactions linked to it. For a
// linked one, LinkedTransactionID is the charge; what DetailID refers to depends on the type, for
// example a visit for a charge with line items or a PatClaim row for an insurance claim.
struct TTransRow {
    int TransactionID = 0;
    QString TransactionType;
    TDateTime TransactionDate;
    int LinkedTransactionID = 0;
    int DetailID = 0;
    Currency TransactionAmount;
    int PatientID = 0;
    // Optional because these values are compared with and copied to linked transactions, where
    // NULL has to stay NULL.
    TOptionalID DoctorID;
    TOptionalID LocationID;
    QString PostStatus;
    TOptionalID UserID;
};

// A line of a transaction. For a payment or claim line, LinkedSubTransactionID is the charge line
// it applies to; for a line of a visit, DetailID is the treatment.
struct TSubTransRow {
    int SubTransactionID = 0;
    int TransactionID = 0;
    QString TransactionType;
    int DetailID = 0;
    int LinkedSubTransactionID = 0;
    Currency SubTransactionAmount;
    TDateTime SubTransactionDate;
};

// What is owed on one charge line and by whom. A default row means nothing is stored yet, which
// Exists tells apart from a stored row of zero amounts.
struct TSubTPaidRow {
    bool Exists = false;
    Currency PatientOwes;
    Currency InsuranceOwes;
    Currency EmployerOwes;
    // -1 stands for the employer, 0 for the patient, and a value above 0 is the order of the
    // insurance that is billed.
    int InsuranceOrderID = 0;
    TDateTime AgingDate;
};

// The default, not billed, is also what a Claim column with anything but 'T' gives.
struct TTreatment {
    bool Claim = false;
};

} // namespace

// The queries of one run of the transaction update.
class TdatAccountingUpdateTransaction {
public:
    // The statements are built once and reopened for each charge. Parameter names follow the
    // caller's value, not the column: :DetailID is a visit ID for Treatmnt and a claim ID for
    // PatClaim. The query for applied rows leaves out types 'I' and 'E', so those do not count
    // towards the balance of a line.
    TdatAccountingUpdateTransaction()
        : qryTrans(QStringLiteral(
              "SELECT TransactionID, TransactionType, TransactionDate, LinkedTransactionID, "
              "DetailID, TransactionAmount, PatientID, DoctorID, LocationID, PostStatus, UserID "
              "FROM Trans\nWHERE TransactionID = :TransactionID"))
        , qrySubTrans(QStringLiteral("SELECT * FROM SubTrans\nWHERE TransactionID = "
                                     ":TransactionID\nORDER BY SubTransactionID"))
        , qryTranPaid(
              QStringLiteral("SELECT * FROM TranPaid\nWHERE TransactionID = :TransactionID"))
        , qryTreatmnt(QStringLiteral(
              "SELECT TreatmentID, VisitID, Quantity, Price, Claim FROM Treatmnt\nWHERE VisitID "
              "= :DetailID"))
        , qryLinkedTrans(QStringLiteral(
              "SELECT TransactionID, TransactionType, TransactionDate, TransactionAmount, "
              "LinkedTransactionID, DetailID, PatientID, DoctorID, LocationID, PostStatus, "
              "HasComments, UserID FROM Trans\nWHERE LinkedTransactionID = :TransactionID\n"
              "ORDER BY TransactionID"))
        // What was applied to each line of a charge, and what each line owes, are read for all
        // its lines at once: a visit of many lines is a few queries, not two per line.
        , qryLinkedSubTrans(QStringLiteral(
              "SELECT * FROM SubTrans\nWHERE LinkedSubTransactionID IN (SELECT SubTransactionID "
              "FROM SubTrans WHERE TransactionID = :TransactionID)\nAND (TransactionType <> "
              "'I') AND (TransactionType <> 'E')\nORDER BY LinkedSubTransactionID, "
              "SubTransactionDate, SubTransactionID"))
        , qrySubTPaid(QStringLiteral(
              "SELECT * FROM SubTPaid\nWHERE SubTransactionID IN (SELECT SubTransactionID FROM "
              "SubTrans WHERE TransactionID = :TransactionID)"))
        , qryPatInsHi(QStringLiteral(
              "SELECT PatInsHi.PatientInsuranceHistoryID, PatInsHi.StartDate, PatInsHi.EndDate "
              "FROM PatInsHi\nWHERE PatInsHi.PatientID = :PatientID"))
        , qryPatInsLi(QStringLiteral(
              "SELECT PatInsLi.PatientInsuranceID, PatInsLi.OrderID FROM PatInsLi\nWHERE "
              "PatientInsuranceHistoryID = :PatientInsuranceHistoryID"))
        , qryPatClaim(QStringLiteral("SELECT * FROM PatClaim\nWHERE PatientClaimID = :DetailID"))
        , qryInsSubTrans(QStringLiteral("SELECT * FROM SubTrans\nWHERE (TransactionID = "
                                        ":TransactionID)\nORDER BY SubTransactionID"))
        , qryInsurancePayment(QStringLiteral(
              "SELECT Trans.TransactionID, Trans.DetailID, Payments.PaymentType FROM Trans\n"
              "INNER JOIN Payments ON Payments.PaymentID = Trans.DetailID\nWHERE "
              "Trans.TransactionID = :TransactionID"))
        // Made once a run: a visit writes a row per line.
        , qryInsertSubTPaid(QStringLiteral(
              "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes, "
              "InsuranceOrderID, AgingDate) VALUES (:SubTransactionID, :PatientOwes, "
              ":InsuranceOwes, :EmployerOwes, :InsuranceOrderID, :AgingDate)"))
        , qryUpdateSubTPaid(QStringLiteral(
              "UPDATE SubTPaid SET PatientOwes = :PatientOwes, InsuranceOwes = :InsuranceOwes, "
              "EmployerOwes = :EmployerOwes, InsuranceOrderID = :InsuranceOrderID, AgingDate = "
              ":AgingDate WHERE SubTransactionID = :SubTransactionID")) {}

    // Serves both qryTrans and qryLinkedTrans, so a column read here has to be selected by both.
    static TTransRow ReadTrans(const TDataSet &Q) {
        TTransRow Row;
        Row.TransactionID = Q.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
        Row.TransactionType = Q.FieldByName(QStringLiteral("TransactionType"))->AsString();
        Row.TransactionDate = DateOf(Q.FieldByName(QStringLiteral("TransactionDate")));
        Row.LinkedTransactionID = Q.FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger();
        Row.DetailID = Q.FieldByName(QStringLiteral("DetailID"))->AsInteger();
        Row.TransactionAmount = Q.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
        Row.PatientID = Q.FieldByName(QStringLiteral("PatientID"))->AsInteger();
        Row.DoctorID = OptionalInteger(Q.FieldByName(QStringLiteral("DoctorID")));
        Row.LocationID = OptionalInteger(Q.FieldByName(QStringLiteral("LocationID")));
        Row.PostStatus = Q.FieldByName(QStringLiteral("PostStatus"))->AsString();
        Row.UserID = OptionalInteger(Q.FieldByName(QStringLiteral("UserID")));
        return Row;
    }

    // Used on SELECT * queries of SubTrans, so the columns are found by name and not by position.
    static TSubTransRow ReadSubTrans(const TDataSet &Q) {
        TSubTransRow Row;
        Row.SubTransactionID = Q.FieldByName(QStringLiteral("SubTransactionID"))->AsInteger();
        Row.TransactionID = Q.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
        Row.TransactionType = Q.FieldByName(QStringLiteral("TransactionType"))->AsString();
        Row.DetailID = Q.FieldByName(QStringLiteral("DetailID"))->AsInteger();
        Row.LinkedSubTransactionID =
            Q.FieldByName(QStringLiteral("LinkedSubTransactionID"))->AsInteger();
        Row.SubTransactionAmount =
            Q.FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency();
        Row.SubTransactionDate = DateOf(Q.FieldByName(QStringLiteral("SubTransactionDate")));
        return Row;
    }

    // Returns an empty row when the transaction is not there.
    std::optional<TTransRow> Trans(int TransactionID) {
        qryTrans.Int("TransactionID", TransactionID);
        TZOLTAbstractQuery &Q = qryTrans.Open();
        return Q.Eof() ? std::optional<TTransRow>() : ReadTrans(Q);
    }

    // Takes the statement as an argument because charge lines and claim lines are read through
    // separate ones. The rows are copied out, so the caller can write, or reopen queries, while
    // going through them.
    std::vector<TSubTransRow> Lines(TStatement &Query, int TransactionID) {
        Query.Int("TransactionID", TransactionID);
        std::vector<TSubTransRow> Rows;
        for (TZOLTAbstractQuery &Q = Query.Open(); !Q.Eof(); Q.Next())
            Rows.push_back(ReadSubTrans(Q));
        return Rows;
    }

    // Gives payments, claims and whatever else points at the charge, in ID order; the caller sorts
    // them out by type.
    std::vector<TTransRow> LinkedTrans(int TransactionID) {
        qryLinkedTrans.Int("TransactionID", TransactionID);
        std::vector<TTransRow> Rows;
        for (TZOLTAbstractQuery &Q = qryLinkedTrans.Open(); !Q.Eof(); Q.Next())
            Rows.push_back(ReadTrans(Q));
        return Rows;
    }

    // The rows applied to the charge's lines, by the line they apply to.
    std::map<int, std::vector<TSubTransRow>> LinkedSubTrans(int TransactionID) {
        qryLinkedSubTrans.Int("TransactionID", TransactionID);
        std::map<int, std::vector<TSubTransRow>> Rows;
        for (TZOLTAbstractQuery &Q = qryLinkedSubTrans.Open(); !Q.Eof(); Q.Next()) {
            TSubTransRow Row = ReadSubTrans(Q);
            // The key is read before the row's contents are moved, since push_back does the move
            // only after the map entry has been found.
            Rows[Row.LinkedSubTransactionID].push_back(std::move(Row));
        }
        return Rows;
    }

    // The stored owed amounts of the charge's lines, by line; a line without one is missing.
    std::map<int, TSubTPaidRow> SubTPaid(int TransactionID) {
        qrySubTPaid.Int("TransactionID", TransactionID);
        std::map<int, TSubTPaidRow> Rows;
        for (TZOLTAbstractQuery &Q = qrySubTPaid.Open(); !Q.Eof(); Q.Next()) {
            TSubTPaidRow &Row =
                Rows[Q.FieldByName(QStringLiteral("SubTransactionID"))->AsInteger()];
            // Set for rows that were read; the caller's default row keeps it false, and that
            // decides between INSERT and UPDATE later.
            Row.Exists = true;
            Row.PatientOwes = Q.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency();
            Row.InsuranceOwes = Q.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency();
            Row.EmployerOwes = Q.FieldByName(QStringLiteral("EmployerOwes"))->AsCurrency();
            Row.InsuranceOrderID = Q.FieldByName(QStringLiteral("InsuranceOrderID"))->AsInteger();
            Row.AgingDate = DateOf(Q.FieldByName(QStringLiteral("AgingDate")));
        }
        return Rows;
    }

    // Tells whether the charge's totals row is to be updated or inserted.
    bool HasTranPaid(int TransactionID) {
        qryTranPaid.Int("TransactionID", TransactionID);
        return !qryTranPaid.Open().Eof();
    }

    // Keyed by TreatmentID, the value a visit line carries in its DetailID.
    std::map<int, TTreatment> Treatments(int VisitID) {
        qryTreatmnt.Int("DetailID", VisitID);
        std::map<int, TTreatment> Rows;
        for (TZOLTAbstractQuery &Q = qryTreatmnt.Open(); !Q.Eof(); Q.Next())
            Rows[Q.FieldByName(QStringLiteral("TreatmentID"))->AsInteger()].Claim =
                Q.FieldByName(QStringLiteral("Claim"))->AsString() == QLatin1String("T");
        return Rows;
    }

    // Whether the patient has a coverage period in force on the date that links a policy.
    bool HasInsuranceOn(int PatientID, TDateTime Date) {
        qryPatInsHi.Int("PatientID", PatientID);
        // FindInHistory leaves the query on the period it found, and the next step reads the ID of
        // that period. A period without a linked policy counts as not insured.
        TZOLTAbstractQuery &History = qryPatInsHi.Open();
        if (!FindInHistory(Date, History))
            return false;
        qryPatInsLi.Int(
            "PatientInsuranceHistoryID",
            History.FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->AsInteger());
        return !qryPatInsLi.Open().Eof();
    }

    // The order of the claim row; empty when there is none.
    std::optional<int> ClaimOrder(int PatientClaimID) {
        // The DetailID of an insurance claim transaction is the PatientClaimID, hence the
        // parameter's name.
        qryPatClaim.Int("DetailID", PatientClaimID);
        TZOLTAbstractQuery &Q = qryPatClaim.Open();
        if (Q.Eof())
            return {};
        return Q.FieldByName(QStringLiteral("InsuranceOrderID"))->AsInteger();
    }

    // The inner join gives no row when the payment record is missing, and the transaction then
    // does not count as an insurance payment.
    bool IsInsurancePayment(int TransactionID) {
        qryInsurancePayment.Int("TransactionID", TransactionID);
        TZOLTAbstractQuery &Q = qryInsurancePayment.Open();
        return !Q.Eof() && Q.FieldByName(QStringLiteral("PaymentType"))->AsString() ==
                               AccountingConsts()->PaymentTypes->Insurance->ID;
    }

    TStatement qryTrans;
    TStatement qrySubTrans;
    TStatement qryTranPaid;
    TStatement qryTreatmnt;
    TStatement qryLinkedTrans;
    TStatement qryLinkedSubTrans;
    TStatement qrySubTPaid;
    TStatement qryPatInsHi;
    TStatement qryPatInsLi;
    TStatement qryPatClaim;
    // Reads the lines of claim transactions, while qrySubTrans reads those of the charge itself.
    TStatement qryInsSubTrans;
    TStatement qryInsurancePayment;
    TStatement qryInsertSubTPaid;
    TStatement qryUpdateSubTPaid;
};

namespace {

// -- writes -----------------------------------------------------------------------------------

int NextKey(const QString &FieldName, const QString &TableName) {
    // An unset counter is found here, before a row is written with a made-up key; the exception
    // undoes the run if the run owns the transaction.
    if (!AccountingNextKey())
        throw Exception(QStringLiteral("TAccounting: no key counter"));
    return AccountingNextKey()(FieldName, TableName);
}

// Overwrites the three values as a set, even when just one of them differs.
void UpdateTransDefaults(const TTransRow &Charge, const TTransRow &Linked) {
    TStatement(QStringLiteral("UPDATE Trans SET DoctorID = :DoctorID, LocationID = :LocationID, "
                              "PostStatus = :PostStatus WHERE TransactionID = :TransactionID"))
        .OptInt("DoctorID", Charge.DoctorID)
        .OptInt("LocationID", Charge.LocationID)
        .Text("PostStatus", Charge.PostStatus)
        .Int("TransactionID", Linked.TransactionID)
        .Exec();
}

// Both statements take the same six parameter names, so one chain fills either. Insert must say
// truthfully whether a row exists: an UPDATE without a row would change nothing and raise no
// error.
void WriteSubTPaid(TdatAccountingUpdateTransaction &Data, int SubTransactionID,
                   const TSubTPaidRow &Row, bool Insert) {
    (Insert ? Data.qryInsertSubTPaid : Data.qryUpdateSubTPaid)
        .Int("SubTransactionID", SubTransactionID)
        .Money("PatientOwes", Row.PatientOwes)
        .Money("InsuranceOwes", Row.InsuranceOwes)
        .Money("EmployerOwes", Row.EmployerOwes)
        .Int("InsuranceOrderID", Row.InsuranceOrderID)
        .Date("AgingDate", Row.AgingDate)
        .Exec();
}

// As with the lines, Insert picks between two texts with identical parameters. The amounts are the
// sums over the charge's lines, or the whole balance as P when it has no lines.
void WriteTranPaid(int TransactionID, Currency P, Currency I, Currency E, bool Insert) {
    TStatement(Insert ? QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes, "
                                       "InsuranceOwes, EmployerOwes) VALUES (:TransactionID, "
                                       ":PatientOwes, :InsuranceOwes, :EmployerOwes)")
                      : QStringLiteral("UPDATE TranPaid SET PatientOwes = :PatientOwes, "
                                       "InsuranceOwes = :InsuranceOwes, EmployerOwes = "
                                       ":EmployerOwes WHERE TransactionID = :TransactionID"))
        .Int("TransactionID", TransactionID)
        .Money("PatientOwes", P)
        .Money("InsuranceOwes", I)
        .Money("EmployerOwes", E)
        .Exec();
}

// Amount is stored as given, so callers pass it already negated: an item of 80.00 is written as
// -80.00. SubTransactionDate is not set.
void InsertClaimLine(int TransactionID, const QString &Type, int LinkedSubTransactionID,
                     Currency Amount) {
    const int ID = NextKey(QStringLiteral("SubTransactionID"), QStringLiteral("SubTrans"));
    TStatement(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                              "TransactionType, DetailID, LinkedSubTransactionID, "
                              "SubTransactionAmount) VALUES (:SubTransactionID, :TransactionID, "
                              ":TransactionType, 0, :LinkedSubTransactionID, "
                              ":SubTransactionAmount)"))
        .Int("SubTransactionID", ID)
        .Int("TransactionID", TransactionID)
        .Text("TransactionType", Type)
        .Int("LinkedSubTransactionID", LinkedSubTransactionID)
        .Money("SubTransactionAmount", Amount)
        .Exec();
}

// The new transaction takes patient, doctor, location, post status and user from the charge, but
// today's date. Its ID is passed in because the claim lines, written earlier, already refer to it.
void InsertLinkedTrans(int TransactionID, const TTransRow &Charge, const QString &Type,
                       int DetailID, Currency Amount) {
    TStatement(
        QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, TransactionDate, "
                       "LinkedTransactionID, DetailID, TransactionAmount, PatientID, DoctorID, "
                       "LocationID, PostStatus, HasComments, UserID) VALUES (:TransactionID, "
                       ":TransactionType, :TransactionDate, :LinkedTransactionID, :DetailID, "
                       ":TransactionAmount, :PatientID, :DoctorID, :LocationID, :PostStatus, 'F', "
                       ":UserID)"))
        .Int("TransactionID", TransactionID)
        .Text("TransactionType", Type)
        .Date("TransactionDate", Date())
        .Int("LinkedTransactionID", Charge.TransactionID)
        .Int("DetailID", DetailID)
        .Money("TransactionAmount", Amount)
        .Int("PatientID", Charge.PatientID)
        .OptInt("DoctorID", Charge.DoctorID)
        .OptInt("LocationID", Charge.LocationID)
        .Text("PostStatus", Charge.PostStatus)
        .OptInt("UserID", Charge.UserID)
        .Exec();
}

// Removes the Trans row alone; the callers delete its lines first.
void DeleteTrans(int TransactionID) {
    TStatement(QStringLiteral("DELETE FROM Trans WHERE TransactionID = :TransactionID"))
        .Int("TransactionID", TransactionID)
        .Exec();
}

// Brings the lines of a claim transaction in step with the items billed: a line per item, of
// minus its amount; lines of items no longer billed go. True when a line changed.
template <class TItem>
bool ReconcileLines(TdatAccountingUpdateTransaction &Data, const TTransRow &Claim,
                    std::vector<TItem> &Items) {
    // Works for insurance and employer items alike, as both have SubTransactionID,
    // SubTransactionAmount and Processed. The first loop goes from stored lines to items, the
    // second adds the items that no stored line matched.
    bool Changed = false;
    for (const TSubTransRow &Line : Data.Lines(Data.qryInsSubTrans, Claim.TransactionID)) {
        TItem *Match = nullptr;
        for (TItem &Item : Items)
            if (Item.SubTransactionID == Line.LinkedSubTransactionID) {
                Match = &Item;
                break;
            }
        if (!Match) {
            TStatement(QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID = :ID"))
                .Int("ID", Line.SubTransactionID)
                .Exec();
            Changed = true;
            continue;
        }
        // Marks the item as having a line, so that the second loop does not insert another one.
        Match->Processed = true;
        // A stored -80.00 matches an item of 80.00 and is left alone; when the item falls to
        // 60.00, the line becomes -60.00 and counts as a change.
        if (Line.SubTransactionAmount != -Match->SubTransactionAmount) {
            TStatement(QStringLiteral("UPDATE SubTrans SET SubTransactionAmount = :Amount WHERE "
                                      "SubTransactionID = :ID"))
                .Money("Amount", -Match->SubTransactionAmount)
                .Int("ID", Line.SubTransactionID)
                .Exec();
            Changed = true;
        }
    }
    for (TItem &Item : Items)
        if (!Item.Processed) {
            InsertClaimLine(Claim.TransactionID, Claim.TransactionType, Item.SubTransactionID,
                            -Item.SubTransactionAmount);
            Item.Processed = true;
            Changed = true;
        }
    return Changed;
}

// The claim's amount is minus what its items owe; a changed amount dates it today.
void SetClaimAmount(const TTransRow &Claim, Currency Owed) {
    // An unchanged amount returns early and so keeps the claim's earlier date.
    if (Claim.TransactionAmount == -Owed)
        return;
    TStatement(QStringLiteral("UPDATE Trans SET TransactionAmount = :Amount, TransactionDate = "
                              ":TransactionDate WHERE TransactionID = :TransactionID"))
        .Money("Amount", -Owed)
        .Date("TransactionDate", Date())
        .Int("TransactionID", Claim.TransactionID)
        .Exec();
}

bool IsType(const QString &Type, const TZOLTConstItemStr *Item) {
    return Type == Item->ID;
}

// Works in three passes: it adjusts or removes the claims already linked to the charge, then
// creates the employer claim, then the insurance claims. The Processed flags set in the first pass
// keep the later ones from creating a second transaction for what is already there.
void ReconcileClaims(TdatAccountingUpdateTransaction &Data, const TTransRow &Charge,
                     const std::vector<TTransRow> &Linked, std::vector<TInsuranceClaim> &Claims,
                     std::vector<TEmployerResp> &Employer) {
    const TAccountingConstsTransactionTypes &Types = *AccountingConsts()->TransactionTypes;
    for (const TTransRow &T : Linked) {
        if (IsType(T.TransactionType, Types.InsuranceClaim)) {
            // Empty when the PatClaim row is missing; the transaction then matches no claim and is
            // removed below.
            const std::optional<int> Order = Data.ClaimOrder(T.DetailID);
            bool Matched = false;
            bool Changed = false;
            for (TInsuranceClaim &C : Claims) {
                if (!Order || C.InsuranceOrderID != *Order)
                    continue;
                Matched = true;
                C.Processed = true;
                // The call stands before the || on purpose: with Changed first, a true value would
                // skip the work on the lines.
                Changed = ReconcileLines(Data, T, C.ClaimItems) || Changed;
                SetClaimAmount(T, C.ClaimAmount);
            }
            if (Matched) {
                // The claim row is set back to 'R' when a line was added, changed or removed; an
                // unchanged claim keeps its status.
                if (Changed)
                    TStatement(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE "
                                              "PatientClaimID = :PatientClaimID"))
                        .Int("PatientClaimID", T.DetailID)
                        .Exec();
            } else {
                // Nothing is billed to this order any more, so the claim goes entirely: its
                // PatClaim row if there is one, then its lines, then its transaction.
                if (Order)
                    TStatement(QStringLiteral(
                                   "DELETE FROM PatClaim WHERE PatientClaimID = :PatientClaimID"))
                        .Int("PatientClaimID", T.DetailID)
                        .Exec();
                // Opens no transaction of its own when the run already holds one, so this delete
                // is undone together with the rest.
                TAccounting::RemoveSubTransactionsSQL(T.TransactionID);
                DeleteTrans(T.TransactionID);
            }
        } else if (IsType(T.TransactionType, Types.EmployerClaim)) {
            // A charge has at most one employer entry, which gathers its lines, so the front one
            // is the one to compare with.
            if (!Employer.empty()) {
                TEmployerResp &Resp = Employer.front();
                Resp.Processed = true;
                ReconcileLines(Data, T, Resp.EmpRespItems);
                SetClaimAmount(T, Resp.EmpRespAmount);
            } else {
                TAccounting::RemoveSubTransactionsSQL(T.TransactionID);
                DeleteTrans(T.TransactionID);
            }
        }
    }

    for (TEmployerResp &Resp : Employer) {
        // An employer claim found in the first pass was brought up to date there.
        if (Resp.Processed)
            continue;
        // The key is drawn before the lines are written, because they carry it as their
        // TransactionID.
        const int ID = NextKey(QStringLiteral("TransactionID"), QStringLiteral("Trans"));
        for (TEmployerRespItem &Item : Resp.EmpRespItems) {
            InsertClaimLine(ID, Types.EmployerClaim->ID, Item.SubTransactionID,
                            -Item.SubTransactionAmount);
            Item.Processed = true;
        }
        InsertLinkedTrans(ID, Charge, Types.EmployerClaim->ID, 0, -Resp.EmpRespAmount);
        Resp.Processed = true;
    }

    for (TInsuranceClaim &C : Claims) {
        if (C.Processed)
            continue;
        // Two keys are needed: the PatClaim row gets one, and the transaction gets the other and
        // points back to the claim through its DetailID.
        const int ClaimID = NextKey(QStringLiteral("PatientClaimID"), QStringLiteral("PatClaim"));
        const int ID = NextKey(QStringLiteral("TransactionID"), QStringLiteral("Trans"));
        for (TInsuranceClaimItem &Item : C.ClaimItems) {
            InsertClaimLine(ID, Types.InsuranceClaim->ID, Item.SubTransactionID,
                            -Item.SubTransactionAmount);
            Item.Processed = true;
        }
        TStatement(QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, "
                                  "ClaimStatus, CorrectedClaim) VALUES (:PatientClaimID, "
                                  ":InsuranceOrderID, 'R', 'F')"))
            .Int("PatientClaimID", ClaimID)
            .Int("InsuranceOrderID", C.InsuranceOrderID)
            .Exec();
        // The claim ID goes in as DetailID, which is how ClaimOrder finds the insurance order on
        // the next update.
        InsertLinkedTrans(ID, Charge, Types.InsuranceClaim->ID, ClaimID, -C.ClaimAmount);
        C.Processed = true;
    }
}

// Works out what is owed on one charge and stores it with its claim transactions.
void UpdateOneTransaction(TdatAccountingUpdateTransaction &Data, TdatTransactionData &Lookups,
                          int TransactionID) {
    // A missing charge raises, which ends the whole run and not just this entry.
    const std::optional<TTransRow> Found = Data.Trans(TransactionID);
    if (!Found)
        throw Exception(QStringLiteral("Can't find matching transaction"));
    const TTransRow &Charge = *Found;
    const std::vector<TSubTransRow> Lines = Data.Lines(Data.qrySubTrans, TransactionID);
    const bool HasTranPaid = Data.HasTranPaid(TransactionID);
    const std::vector<TTransRow> Linked = Data.LinkedTrans(TransactionID);
    std::vector<TInsuranceClaim> Claims;
    std::vector<TEmployerResp> Employer;

    if (Charge.TransactionType.isEmpty())
        throw Exception(QStringLiteral("Invalid TransactionType!"));

    const TAccountingConstsTransactionTypes &Types = *AccountingConsts()->TransactionTypes;
    // Copies the charge's doctor, location and post status to linked transactions that differ.
    // With Sum it also adds their amounts to P, leaving out insurance claims: a charge of 100.00
    // with a linked payment of -40.00 gives 60.00.
    auto SyncLinked = [&](bool Sum, Currency &P) {
        for (const TTransRow &T : Linked) {
            if (T.DoctorID != Charge.DoctorID || T.LocationID != Charge.LocationID ||
                T.PostStatus != Charge.PostStatus)
                UpdateTransDefaults(Charge, T);
            if (Sum && !IsType(T.TransactionType, Types.InsuranceClaim))
                P += T.TransactionAmount;
        }
    };

    Currency P, I, E;
    if (Lines.empty()) {
        P = Charge.TransactionAmount;
        SyncLinked(true, P);
    } else if (HasLineItems(Charge.TransactionType)) {
        // The lookup comes first because the visit's fields are read from qryVisits right after
        // it.
        if (!Lookups.LookupVisit(Charge.DetailID))
            throw Exception(QStringLiteral("VisitID not found: ") +
                            QString::number(Charge.DetailID));
        const bool EmployerVisit =
            Lookups.qryVisits->FieldByName(QStringLiteral("VisitRespType"))->AsString() ==
            VisitConsts()->RespType->Employer->ID;
        // With Sum false the amount is not touched, but the lambda still needs a variable to bind
        // to.
        Currency Unused;
        SyncLinked(false, Unused);
        // These three maps are filled once per charge, and the loop below looks its lines up in
        // them instead of querying for each line.
        const std::map<int, TTreatment> Treatments = Data.Treatments(Charge.DetailID);
        const std::map<int, std::vector<TSubTransRow>> AppliedTo =
            Data.LinkedSubTrans(TransactionID);
        const std::map<int, TSubTPaidRow> Owed = Data.SubTPaid(TransactionID);
        // Stands in for a line nothing was applied to. Being const like the map's value, it lets
        // the loop below bind to either vector without a copy.
        const std::vector<TSubTransRow> NoRows;
        // Filled when the first line needs it, so the coverage is queried at most once per charge
        // and not at all for a purely employer-paid one.
        std::optional<bool> Insured;

        for (const TSubTransRow &L : Lines) {
            const Currency A = L.SubTransactionAmount;
            Currency S;
            // Aging starts at the line's own date and moves to the latest insurance payment
            // applied after it. A line of 1 March with an insurance payment of 20 March ages from
            // 20 March; a payment of 25 March that is not from an insurance leaves that as it is.
            TDateTime D = L.SubTransactionDate;
            const auto AppliedRows = AppliedTo.find(L.SubTransactionID);
            for (const TSubTransRow &Applied :
                 AppliedRows == AppliedTo.end() ? NoRows : AppliedRows->second) {
                S += Applied.SubTransactionAmount;
                // The checks run from cheap to costly: the payment type is queried only for a
                // payment dated later than the date held so far.
                if (IsType(Applied.TransactionType, Types.Payment) &&
                    double(Applied.SubTransactionDate) > double(D) &&
                    Data.IsInsurancePayment(Applied.TransactionID))
                    D = Applied.SubTransactionDate;
            }

            const auto StoredRow = Owed.find(L.SubTransactionID);
            // Stored keeps the old figures for the comparison at the end of the loop, while Row
            // takes the new ones.
            const TSubTPaidRow Stored =
                StoredRow == Owed.end() ? TSubTPaidRow() : StoredRow->second;
            TSubTPaidRow Row = Stored;
            const auto Treatment = Treatments.find(L.DetailID);
            const bool TreatmentFound = Treatment != Treatments.end();
            Currency p, i, e;
            // A line seen for the first time goes to one party as a whole: to the employer for an
            // employer visit, else to the insurance of order 1 when the treatment is billed, else
            // to the patient.
            if (!Stored.Exists) {
                // A line without its treatment row is the patient's, like an unbilled one.
                if (EmployerVisit) {
                    Row.InsuranceOrderID = -1;
                    e = A + S;
                } else if (TreatmentFound && Treatment->second.Claim) {
                    Row.InsuranceOrderID = 1;
                    i = A + S;
                } else {
                    Row.InsuranceOrderID = 0;
                    p = A + S;
                }
            } else {
                // A line already stored keeps its split; it is corrected below only when it no
                // longer adds up to the balance.
                p = Stored.PatientOwes;
                i = Stored.InsuranceOwes;
                e = Stored.EmployerOwes;
            }

            // The balance is the line's amount plus the signed amounts applied to it: 100.00 with
            // a payment of -30.00 leaves 70.00.
            const Currency B = A + S;
            const Currency Owed = p + i + e;
            // More is stored as owed than is left, as after a payment, so the whole balance moves
            // to i. With p = 20.00, i = 80.00 and a balance of 70.00, this gives p = 0 and i =
            // 70.00. The insurance step below then decides whether it stays there or goes to the
            // patient.
            if (Owed > B) {
                p = 0;
                e = 0;
                i = B;
            } else if (Owed < B) {
                // The balance grew: the patient's share stays and the payer takes the rest. With p
                // = 20.00, i = 50.00 and a balance of 90.00, i becomes 70.00. When the patient
                // alone owes, p takes the full balance.
                if (e != Currency())
                    e = B - p;
                else if (i != Currency())
                    i = B - p;
                else
                    p = B;
            }

            if (e > Currency()) {
                // One entry is shared by the lines of the charge, which leads to a single employer
                // claim transaction.
                if (Employer.empty())
                    Employer.emplace_back();
                Employer.front().EmpRespAmount += e;
                Employer.front().EmpRespItems.push_back({L.SubTransactionID, e, false});
            } else if (i >= Currency()) {
                // An i of zero gets here as well, so a billed line that is paid off can stay on
                // its claim with amount 0. A negative i does not, and remains as it is.
                if (!Insured)
                    Insured = Data.HasInsuranceOn(Charge.PatientID, Charge.TransactionDate);
                if (!*Insured) {
                    // Without coverage on the charge's date the insurance part falls to the
                    // patient, and order 0 records that in the stored row.
                    Row.InsuranceOrderID = 0;
                    p += i;
                    i = 0;
                } else if (TreatmentFound) {
                    // Both conditions count: a billed treatment whose line was given to the
                    // patient earlier has order 0 and is not put on a claim again.
                    if (Treatment->second.Claim && Row.InsuranceOrderID > 0) {
                        // Lines of the same insurance order share one claim, so an existing one is
                        // looked up first.
                        TInsuranceClaim *Claim = nullptr;
                        for (TInsuranceClaim &C : Claims)
                            if (C.InsuranceOrderID == Row.InsuranceOrderID) {
                                Claim = &C;
                                break;
                            }
                        if (!Claim) {
                            Claims.emplace_back();
                            // The pointer into the vector is used for this line only; a later
                            // emplace_back may move the elements.
                            Claim = &Claims.back();
                            Claim->InsuranceOrderID = Row.InsuranceOrderID;
                        }
                        Claim->ClaimAmount += i;
                        Claim->ClaimItems.push_back({L.SubTransactionID, i, false});
                    } else {
                        // Not billed to an insurance, so the amount moves to the patient while the
                        // sum of the shares stays the same.
                        Row.InsuranceOrderID = 0;
                        p += i;
                        i = 0;
                    }
                }
            }

            Row.PatientOwes = p;
            Row.InsuranceOwes = i;
            Row.EmployerOwes = e;
            Row.AgingDate = D;
            // A line whose figures, order and aging date are unchanged costs no write; a line
            // without a stored row is written even when its amounts are zero.
            if (!Stored.Exists || Row.PatientOwes != Stored.PatientOwes ||
                Row.InsuranceOwes != Stored.InsuranceOwes ||
                Row.EmployerOwes != Stored.EmployerOwes ||
                Row.InsuranceOrderID != Stored.InsuranceOrderID ||
                double(Row.AgingDate) != double(Stored.AgingDate))
                WriteSubTPaid(Data, L.SubTransactionID, Row, !Stored.Exists);

            // The totals add up the final shares, after money has moved between insurance and
            // patient.
            P += p;
            I += i;
            E += e;
        }
    }

    // Unlike the line rows, the totals row is written on every update, changed or not.
    WriteTranPaid(TransactionID, P, I, E, !HasTranPaid);
    // Runs last because it needs the finished claim and employer items of the whole charge.
    ReconcileClaims(Data, Charge, Linked, Claims, Employer);
}

// The IDs joined into SQL text are ints, so they add nothing but digits and perhaps a minus sign.
QString IntText(int Value) {
    return QString::number(Value);
}

} // namespace

// -- TAccounting ------------------------------------------------------------------------------

TAccounting::TAccounting() = default;
TAccounting::~TAccounting() = default;

// Holds one factory for the whole process and returns it by reference, so it is set by assignment.
// It is created at the first call, which makes it usable during static initialisation, and is
// empty until assigned; updates then run without a window.
std::function<std::unique_ptr<IAccountingProgress>()> &AccountingProgressFactory() {
    static std::function<std::unique_ptr<IAccountingProgress>()> Factory;
    return Factory;
}

// Set in the same way as the progress factory, but required: NextKey raises while it is empty. It
// takes the field name first and the table name second.
std::function<int(const QString &FieldName, const QString &TableName)> &AccountingNextKey() {
    static std::function<int(const QString &, const QString &)> NextKey;
    return NextKey;
}

// Index counts from 0 and Count must be above 0. The percentage is that of the step being started
// and is cut to a whole number: index 0 of 3 gives 33, index 2 gives 100.
void TAccounting::SetStepProgress(int Index, int Count) {
    if (OnProgress)
        OnProgress(Index, Count);
    if (FProgress) {
        FProgress->Progress(int(double(Index + 1) / double(Count) * 100.0));
        // Lets the window repaint during the work. Other pending events are handled here too,
        // while the run's transaction is open.
        QCoreApplication::processEvents();
    }
}

// Shows a window for two or more entries when windows are wanted and a factory is set. If the
// factory gives nothing, the work runs directly.
void TAccounting::RunWork(int Count, const QString &Caption, const std::function<void()> &Work) {
    std::unique_ptr<IAccountingProgress> Progress;
    if (Count >= 2 && UseProgressWindow && AccountingProgressFactory())
        Progress = AccountingProgressFactory()();
    if (!Progress) {
        Work();
        return;
    }
    // Borrowed from the local owner and used by SetStepProgress while the work runs. Both ways out
    // must clear it, or it would point at a destroyed window.
    FProgress = Progress.get();
    try {
        Progress->Run(Caption, Work);
    } catch (...) {
        FProgress = nullptr;
        throw;
    }
    FProgress = nullptr;
}

// Expects FTransactionList to be set, which UpdateTransactions does around the call.
void TAccounting::ProcessTransactions() {
    const std::vector<TUpdateTransaction> &List = *FTransactionList;
    TdatAccountingUpdateTransaction Data;
    TdatTransactionData Lookups;
    // Declared after the query holders and so destroyed before them: a rollback happens while the
    // queries still exist.
    TAccountingTransaction Transaction;
    // Reads go to the server and do not see the run's own queued writes: a charge listed twice
    // would be worked from the same stored figures and its new rows written twice. Its figures
    // are final after the first time.
    std::set<int> Done;
    const int Count = int(List.size());
    for (int K = 0; K < Count; ++K) {
        // Reported before the entry is checked, so skipped entries move the progress on as well.
        SetStepProgress(K, Count);
        const int ID = List[size_t(K)].TransactionID;
        if (ID == 0 || !Done.insert(ID).second)
            continue;
        UpdateOneTransaction(Data, Lookups, ID);
    }
    // One commit covers the list: if a single charge fails in a transaction started here, none of
    // the charges is changed.
    Transaction.Commit();
}

void TAccounting::UpdateTransactions(const std::vector<TUpdateTransaction> &TransactionList) {
    // An empty list returns before a transaction or a window is opened.
    if (TransactionList.empty())
        return;
    // Points at the caller's list, which outlives the call but not necessarily more, so it is
    // cleared on success and on failure.
    FTransactionList = &TransactionList;
    try {
        RunWork(int(TransactionList.size()), QStringLiteral("Updating Transactions..."),
                [this] { ProcessTransactions(); });
    } catch (...) {
        FTransactionList = nullptr;
        throw;
    }
    FTransactionList = nullptr;
}

// The list is a temporary that lives until the call has returned, long enough for the pointer kept
// during the run.
void TAccounting::UpdateSingleTransaction(int TransactionID) {
    UpdateTransactions({TUpdateTransaction{TransactionID}});
}

void TAccounting::UpdateAllPatientTransactions(int PatientID) {
    TStatement Charges(QStringLiteral("SELECT TRANSACTIONID FROM Trans\nWHERE PatientID = "
                                      ":PatientID\nAND (Trans.TransactionType = 'V' OR "
                                      "Trans.TransactionType = 'B')\nAND PostStatus = 'P'"));
    Charges.Int("PatientID", PatientID);
    // The IDs are collected first, so the query has been read to its end before the updates start
    // to write.
    std::vector<int> IDs;
    for (TZOLTAbstractQuery &Q = Charges.Open(); !Q.Eof(); Q.Next())
        IDs.push_back(Q.Fields()[0]->AsInteger());
    // Each charge is a run of its own: without an outer transaction, a failure leaves the charges
    // before it committed. With a count of one, no progress window appears.
    for (int ID : IDs)
        UpdateSingleTransaction(ID);
}

// Deletes the lines only and leaves the Trans row to the caller. A failure shows as an exception,
// as the result is true whenever the method returns.
bool TAccounting::RemoveSubTransactionsSQL(int TransactionID) {
    TAccountingTransaction Transaction;
    TStatement(QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = ") +
               IntText(TransactionID))
        .Exec();
    Transaction.Commit();
    return true;
}

// Deletes a transaction with what hangs on it, going by its type. Type and DetailID are read
// before the first delete, since the later steps need them after the row is gone.
bool TAccounting::RemoveTransactionSQL(int TransactionID) {
    TAccountingTransaction Transaction;
    const QString X = IntText(TransactionID);
    QString Type;
    int DetailID = 0;
    {
        TStatement Lookup(
            QStringLiteral("SELECT TransactionType, DetailID FROM Trans WHERE TransactionID = ") +
            X);
        TZOLTAbstractQuery &Q = Lookup.Open();
        // Without a row Type stays empty and DetailID 0, so neither the adjustment nor the
        // write-off step runs; lines left under the ID are still deleted.
        if (!Q.Eof()) {
            Type = Q.Fields()[0]->AsString();
            DetailID = Q.Fields()[1]->AsInteger();
        }
    }
    const QString D = IntText(DetailID);
    auto Exec = [](const QString &Sql) { TStatement(Sql).Exec(); };
    Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID = ") + X);
    // The owed amounts of the lines go with them, so that no line left behind is read as owed.
    Exec(QStringLiteral("DELETE FROM SubTPaid WHERE SubTransactionID IN (SELECT "
                        "SubTransactionID FROM SubTrans WHERE TransactionID = ") +
         X + QLatin1Char(')'));
    // Must follow the SubTPaid delete, which finds its rows through these lines.
    Exec(QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = ") + X);
    // Adjustment and write-off records are found by DetailID, not by the transaction's own ID.
    if (Type.startsWith(QLatin1Char('A'))) {
        Exec(QStringLiteral("DELETE FROM Adjstmnt WHERE AdjustmentID = ") + D);
    } else if (Type.startsWith(QLatin1Char('W'))) {
        Exec(QStringLiteral("DELETE FROM WriteOff WHERE WriteOffID = ") + D);
        Exec(QStringLiteral("DELETE FROM PayDTail WHERE LinkedWriteOffID = ") + X);
    }
    if (IsCharge(Type)) {
        // For a charge with line items DetailID is the visit, which goes together with its
        // treatments.
        if (HasLineItems(Type)) {
            Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID = ") + D);
            Exec(QStringLiteral("DELETE FROM Treatmnt WHERE VisitID = ") + D);
        }
        // Collected in full first, because the loop below runs deletes and calls this method
        // again.
        std::vector<std::pair<int, QString>> Linked;
        {
            TStatement Query(QStringLiteral("SELECT TransactionID, TransactionType FROM Trans "
                                            "WHERE LinkedTransactionID = ") +
                             X);
            for (TZOLTAbstractQuery &Q = Query.Open(); !Q.Eof(); Q.Next())
                Linked.emplace_back(Q.Fields()[0]->AsInteger(), Q.Fields()[1]->AsString());
        }
        for (const auto &[ID, LinkedType] : Linked) {
            // A payment outlives the charge: it loses its lines and its link is set to 0, so it
            // stands on its own. Other linked transactions, such as claims, are removed.
            if (LinkedType == QLatin1String("P")) {
                Exec(QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = ") + IntText(ID));
                Exec(QStringLiteral("UPDATE Trans SET LinkedTransactionID = 0 WHERE "
                                    "TransactionID = ") +
                     IntText(ID));
            } else {
                // Runs inside the transaction opened above, so the charge and its linked
                // transactions go together or not at all.
                RemoveTransactionSQL(ID);
            }
        }
        Exec(QStringLiteral("DELETE FROM TranPaid WHERE TransactionID = ") + X);
    }
    Transaction.Commit();
    return true;
}

// When no transaction is found the result is false and both outputs keep their values, so the
// result has to be checked before they are used.
bool TAccounting::LookupTransactionType(int TransactionID, QString &TransactionType,
                                        int &DetailID) {
    try {
        TStatement Lookup(
            QStringLiteral("SELECT TransactionType, DetailID FROM Trans WHERE TransactionID = ") +
            IntText(TransactionID));
        TZOLTAbstractQuery &Q = Lookup.Open();
        if (Q.Eof())
            throw Exception(QStringLiteral("Could not find transaction!"));
        // Given in upper case, so callers can compare it with upper-case type letters whatever the
        // stored case.
        TransactionType = Q.Fields()[0]->AsString().toUpper();
        DetailID = Q.Fields()[1]->AsInteger();
        return true;
    } catch (const std::exception &E) {
        // The cause goes to the debug log only; the caller can't tell a missing transaction from a
        // failed query.
        qCDebug(lcAccounting) << "LookupTransactionType" << TransactionID << E.what();
        return false;
    }
}
