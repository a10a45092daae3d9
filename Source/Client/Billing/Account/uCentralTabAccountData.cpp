/*
 * Turns a patient's posted transactions into the two lists behind the Account tab: rows grouped
 * under their charges, and payments applied to no charge. Both loads share one joined select and
 * differ in the WHERE clause they add. The ledger load collects rows in a local list, sets the
 * insurance claims aside, and names their companies from a second statement over the coverage
 * periods. It then appends the rows to those kept, dates the groups and sorts, in that order,
 * because the group date is the first sort key. Each statement run adds one to the shared counter
 * FStatements.
 */
#include "uCentralTabAccountData.h"

#include "uAccountingConsts.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace {

const QString SlLoadingText = QStringLiteral("Loading transactions for patient...");

// Every detail a row's type needs, joined on its DetailID (or the charge's owed totals), so
// that one statement reads what each row used to look up one by one.
const char *const SlLedgerSelect =
    "SELECT t.TransactionID, t.PatientID, t.TransactionDate, t.TransactionAmount, "
    "t.TransactionType, t.DoctorID, t.LinkedTransactionID, t.DetailID, t.HasComments, "
    "t.TransactionLocked, tp.PatientOwes, tp.InsuranceOwes, tp.EmployerOwes, "
    "a.AdjustmentDescription, m.MiscChargeDescription, w.WriteOffDescription, "
    "w.WriteOffID AS WriteOffFound, c.PatientClaimID, c.InsuranceOrderID, c.ClaimStatus, "
    "c.CorrectedClaim, c.VoidedClaim, p.PaymentType, p.PaymentAmount, p.PaymentCheckDate, "
    "p.PaidBy, pc.INSURANCENAME AS PaidByCompany, pg.INSURANCEGROUPNAME AS PaidByGroup, "
    "d.FirstName AS DoctorFirstName, d.MiddleName AS DoctorMiddleName, "
    "d.LastName AS DoctorLastName\n"
    "FROM Trans t\n"
    "LEFT JOIN TranPaid tp ON tp.TransactionID = t.TransactionID\n"
    "LEFT JOIN Adjstmnt a ON a.AdjustmentID = t.DetailID AND t.TransactionType = 'A'\n"
    "LEFT JOIN MiscChrg m ON m.MiscChargeID = t.DetailID AND t.TransactionType = 'B'\n"
    "LEFT JOIN WriteOff w ON w.WriteOffID = t.DetailID AND t.TransactionType = 'W'\n"
    "LEFT JOIN PatClaim c ON c.PatientClaimID = t.DetailID AND t.TransactionType = 'I'\n"
    "LEFT JOIN Payments p ON p.PaymentID = t.DetailID AND t.TransactionType = 'P'\n"
    "LEFT JOIN InsComp pc ON pc.INSURANCEID = p.PaidByID\n"
    "LEFT JOIN InsGroup pg ON pg.INSURANCEGROUPID = p.PaidByID\n"
    "LEFT JOIN Doctors d ON d.DoctorID = t.DoctorID\n";

// The patient's coverage periods with the company of each billing order, in the order the
// history is searched.
const char *const SlCoverageSelect =
    "SELECT hi.PatientInsuranceHistoryID, hi.StartDate, hi.EndDate, li.OrderID, "
    "ic.INSURANCEID, ic.INSURANCENAME\n"
    "FROM PatInsHi hi\n"
    "LEFT JOIN PatInsLi li ON li.PatientInsuranceHistoryID = hi.PatientInsuranceHistoryID\n"
    "LEFT JOIN PatIns pi ON pi.PatientInsuranceID = li.PatientInsuranceID\n"
    "LEFT JOIN InsComp ic ON ic.INSURANCEID = pi.InsuranceID\n"
    "WHERE hi.PatientID = :PatientID\n"
    "ORDER BY hi.PatientInsuranceHistoryID, li.OrderID";

// Puts a charge at the head of its group: 5 against 1 for the types that hang under one. Those
// share a single rank on purpose, so that the date decides among them. An unknown type gets 0 and
// falls to the end of the group.
int GroupRank(const QString &Type) {
    if (Type == u"B" || Type == u"V")
        return 5;
    if (Type == u"A" || Type == u"E" || Type == u"I" || Type == u"P" || Type == u"W")
        return 1;
    return 0;
}

// The last tie-breaker, for rows of one group on one date. A payment (3) and a write-off (1) of
// the same day come out payment first, and a claim (4) comes before both.
int TypeRank(const QString &Type) {
    if (Type == u"B" || Type == u"V")
        return 5;
    if (Type == u"E" || Type == u"I")
        return 4;
    if (Type == u"P")
        return 3;
    if (Type == u"A")
        return 2;
    if (Type == u"W")
        return 1;
    return 0;
}

// Later first: negative when A is later than B.
template <class T> int Descending(const T &A, const T &B) {
    return A > B ? -1 : (B > A ? 1 : 0);
}

// A view of the query's current record: after Query.Next() the same object reads the next row. It
// holds a reference, so the query must outlive it, and each name asked for has to be in the select
// list.
struct TQueryRow {
    explicit TQueryRow(TZOLTAbstractQuery &AQuery)
        : Query(AQuery) {}
    TField &operator[](const char *Name) const {
        return *Query.FieldByName(QString::fromLatin1(Name));
    }
    QString Text(const char *Name) const { return (*this)[Name].AsString(); }
    // True for exactly "T"; an empty text, "F" or a lower-case "t" all read as false.
    bool Flag(const char *Name) const { return Text(Name) == u"T"; }
    TZOLTAbstractQuery &Query;
};

// One period of the patient's coverage and the companies of its billing orders.
struct TCoverage {
    TDateTime StartDate;
    TDateTime EndDate;
    // Billing order to the company's ID and name.
    std::map<int, std::pair<std::int32_t, QString>> Orders;
};

class TCoverageList {
public:
    // Folds the joined rows, one per policy, into one entry per period. This works because the
    // statement sorts by PatientInsuranceHistoryID, which keeps the rows of a period together;
    // without that order a period would be split into several entries.
    void Load(std::int32_t PatientID, int &Statements) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QLatin1String(SlCoverageSelect));
        Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Query.Open();
        ++Statements;
        const TQueryRow Row(Query);
        // Has to differ from the first ID read, so that the first row opens a period before back()
        // is used below.
        std::int32_t Current = -1;
        for (; !Query.Eof(); Query.Next()) {
            const std::int32_t ID = Row["PatientInsuranceHistoryID"].AsInteger();
            if (ID != Current) {
                FPeriods.push_back(
                    {Row["StartDate"].AsDateTime(), Row["EndDate"].AsDateTime(), {}});
                Current = ID;
            }
            // The left joins give nulls for a period without policies. Such a period stays in the
            // list with no orders, and Find() still stops at it. If an order occurs twice in a
            // period, emplace keeps the first company.
            if (!Row["OrderID"].IsNull() && !Row["INSURANCEID"].IsNull())
                FPeriods.back().Orders.emplace(
                    Row["OrderID"].AsInteger(),
                    std::pair{Row["INSURANCEID"].AsInteger(), Row.Text("INSURANCENAME")});
        }
    }
    // The company billed for the order on the day: the first period in force that day decides.
    const std::pair<std::int32_t, QString> *Find(TDateTime Day, int OrderID) const {
        // Orders below 1 stand for no billing order and are not looked up.
        if (OrderID < 1)
            return nullptr;
        for (const TCoverage &Period : FPeriods) {
            if (!IsInDatePeriod(Day, Period.StartDate, Period.EndDate))
                continue;
            const auto Found = Period.Orders.find(OrderID);
            // The search ends at the first period in force, even when it lacks the order. If two
            // periods cover the day and just the second has order 2, the answer for order 2 is
            // nullptr, not the second period's company.
            return Found == Period.Orders.end() ? nullptr : &Found->second;
        }
        return nullptr;
    }

private:
    std::vector<TCoverage> FPeriods;
};

// " - " and the payment's type, its payer for an insurance payment, its check date.
void DescribePayment(const TQueryRow &Row, TTransaction &Tran) {
    // Upper case makes the comparisons below independent of how the code was stored. An empty
    // type, as when no payment record was joined, leaves the row's description, amount and check
    // date untouched.
    const QString Type = Row.Text("PaymentType").toUpper();
    if (Type.isEmpty())
        return;
    Tran.Description += QStringLiteral(" - ") + GetPaymentTypeName(Type);
    Tran.PaymentAmount = Row["PaymentAmount"].AsCurrency();
    if (Type == u"I") {
        // The select joins PaidByID to the companies and to the groups alike, so an ID present in
        // both tables fills both names. PaidBy tells which of them is the payer; with any other
        // value no payer is added.
        const QString PaidBy = Row.Text("PaidBy");
        if (PaidBy == u"C")
            Tran.Description += QStringLiteral(": ") + Row.Text("PaidByCompany");
        else if (PaidBy == u"G")
            Tran.Description += QStringLiteral(": ") + Row.Text("PaidByGroup");
    }
    // Other payment types leave PaymentCheckDate at its default, even if the record holds a date.
    if (Type == u"H" || Type == u"I")
        Tran.PaymentCheckDate = Row["PaymentCheckDate"].AsDateTime();
}

// Skipping an empty detail keeps the description from ending in a bare " - ".
void AppendDetail(TTransaction &Tran, const QString &Detail) {
    if (!Detail.isEmpty())
        Tran.Description += QStringLiteral(" - ") + Detail;
}

// Removes what the single-ID statement in LoadTransactions reads back: the row itself and the rows
// linked to it. The row objects are destroyed here, so pointers to them must not be used
// afterwards.
void RemoveGroup(TTransactionList &Rows, std::int32_t ID) {
    std::erase_if(Rows, [ID](const std::unique_ptr<TTransaction> &Row) {
        return Row->TransactionID == ID || Row->LinkedTransactionID == ID;
    });
}

} // namespace

bool TTransaction::IsCharge() const {
    return TransactionType == u"B" || TransactionType == u"V";
}

// Compares key by key and stops at the first difference. Take a charge of March 1 with a payment
// and a write-off, both of March 5: the charge leads through its group rank although it is the
// oldest, then the payment precedes the write-off through the type rank.
int CompareTransactions(const TTransaction &L, const TTransaction &R) {
    const bool LGroup = L.LinkedTransactionDate.Value() != 0;
    const bool RGroup = R.LinkedTransactionDate.Value() != 0;
    if (LGroup != RGroup)
        return LGroup ? 1 : -1;
    // Rows without a group are compared by their own date alone; equal dates give 0 and leave the
    // order to the stable sort.
    if (!LGroup)
        return Descending(L.TransactionDate.Value(), R.TransactionDate.Value());
    if (int C = Descending(L.LinkedTransactionDate.Value(), R.LinkedTransactionDate.Value()))
        return C;
    // Two charges of the same day share a group date. Comparing the charge's ID next keeps their
    // rows from mixing: with charges 10 and 14, all of 14's rows come before 10's.
    if (int C = Descending(L.LinkedTransactionID, R.LinkedTransactionID))
        return C;
    if (int C = Descending(GroupRank(L.TransactionType), GroupRank(R.TransactionType)))
        return C;
    if (int C = Descending(L.TransactionDate.Value(), R.TransactionDate.Value()))
        return C;
    return Descending(TypeRank(L.TransactionType), TypeRank(R.TransactionType));
}

// Needs LinkedTransactionID set on the rows. It can be run again over a list that is already
// dated, and the order of the rows does not matter, since the date is taken from the charge's
// TransactionDate and not from its group date.
void DateTransactionGroups(TTransactionList &Rows) {
    for (auto Row = Rows.rbegin(); Row != Rows.rend(); ++Row) {
        TTransaction &Tran = **Row;
        if (Tran.IsCharge()) {
            Tran.LinkedTransactionDate = Tran.TransactionDate;
            continue;
        }
        // contains() looks for a substring, so it also accepts an empty type or a run such as
        // "EI"; the length test limits the match to a single letter. Rows of other types keep the
        // group date they have.
        if (!QStringLiteral("AEIPW").contains(Tran.TransactionType) ||
            Tran.TransactionType.size() != 1)
            continue;
        // Cleared first because rows survive a partial load: if their charge has gone since, they
        // must not keep its old date. With no charge found the date stays 0 and the row sorts
        // among the ungrouped ones.
        Tran.LinkedTransactionDate = TDateTime();
        if (Tran.LinkedTransactionID == 0)
            continue;
        for (auto Charge = Rows.rbegin(); Charge != Rows.rend(); ++Charge)
            if ((*Charge)->TransactionID == Tran.LinkedTransactionID) {
                Tran.LinkedTransactionDate = (*Charge)->TransactionDate;
                break;
            }
    }
}

// Sorting relies on the group dates being current. After a partial load the rows just read stand
// at the end of the list, so where the comparison finds a tie they follow the older ones.
void SortTransactions(TTransactionList &Rows) {
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const auto &L, const auto &R) { return CompareTransactions(*L, *R) < 0; });
}

// PatientID is needed even when one group is loaded, since the coverage is read by patient. For a
// single group, ID should be the charge's: a claim finds its company by the date of a charge read
// in the same call.
void TCentralAccountLedger::LoadTransactions(std::int32_t PatientID, std::int32_t ID,
                                             const TProgress &Progress) {
    const auto Report = [&](const QString &Text, int Position) {
        if (Progress)
            Progress(Text, Position);
    };
    // The old rows go before the statement runs, so a group that is no longer in the database
    // disappears even though nothing is read back for it.
    if (ID == -1)
        FLinked.clear();
    else
        RemoveGroup(FLinked, ID);
    TZOLTAbstractQuery Query;
    if (ID == -1) {
        Report(SlLoadingText, 0);
        Query.SQL()->SetText(QLatin1String(SlLedgerSelect) +
                             QStringLiteral("WHERE t.PatientID = :PatientID AND t.PostStatus = "
                                            "'P'\nORDER BY t.TransactionID"));
        Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    } else {
        Query.SQL()->SetText(QLatin1String(SlLedgerSelect) +
                             QStringLiteral("WHERE (t.TransactionID = :ID OR "
                                            "t.LinkedTransactionID = :ID) AND t.PostStatus = "
                                            "'P'\nORDER BY t.TransactionID"));
        Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(ID);
    }
    Query.Open();
    ++FStatements;

    const TQueryRow Row(Query);
    TTransactionList Read;
    std::map<std::int32_t, TDateTime> Dates;
    // A claim's company comes from the coverage in force on its charge's day, once all rows
    // (the charge among them) are read.
    struct TClaim {
        // Points at the object, not at the list slot, so it stays valid while the list grows and
        // while the unique_ptr is moved from Read to FLinked.
        TTransaction *Tran;
        int OrderID;
        QString Status;
        bool Corrected, Voided;
    };
    std::vector<TClaim> Claims;
    const int Count = Query.RecordCount();
    int n = 0;
    for (; !Query.Eof(); Query.Next()) {
        ++n;
        // The percentage is cut, not rounded: row 3 of 8 reports 37. Without a positive record
        // count no progress is reported for the rows.
        if (Count > 0)
            Report(SlLoadingText, int(double(n) / Count * 100));
        auto Tran = std::make_unique<TTransaction>();
        Tran->TransactionID = Row["TransactionID"].AsInteger();
        Tran->TransactionDate = Row["TransactionDate"].AsDateTime();
        Tran->TransactionType = Row.Text("TransactionType");
        Tran->TransactionAmount = Row["TransactionAmount"].AsCurrency();
        Tran->DetailID = Row["DetailID"].AsInteger();
        Tran->DoctorID = Row["DoctorID"].AsInteger();
        Tran->HasComments = Row.Flag("HasComments");
        Tran->Locked = Row.Flag("TransactionLocked");
        // The starting text; the branches below extend it or replace it, and a type they don't
        // handle keeps it as it is.
        Tran->Description = GetTransactionTypeName(Tran->TransactionType);
        Dates[Tran->TransactionID] = Tran->TransactionDate;
        const QString &Type = Tran->TransactionType;
        const std::int32_t Linked = Row["LinkedTransactionID"].AsInteger();
        if (Type == u"A") {
            Tran->LinkedTransactionID = Linked;
            AppendDetail(*Tran, Row.Text("AdjustmentDescription"));
        } else if (Type == u"B") {
            // A charge is linked to itself, so that it shares the group key with the rows that
            // name it. Its own LinkedTransactionID column is ignored.
            Tran->LinkedTransactionID = Tran->TransactionID;
            Tran->PatientOwes = Row["PatientOwes"].AsCurrency();
            Tran->InsuranceOwes = Row["InsuranceOwes"].AsCurrency();
            AppendDetail(*Tran, Row.Text("MiscChargeDescription"));
        } else if (Type == u"E") {
            Tran->LinkedTransactionID = Linked;
            Tran->Description = QStringLiteral("Anticipated from Employer");
        } else if (Type == u"I") {
            Tran->LinkedTransactionID = Linked;
            // Null when no claim record was joined; the row is then shown with the plain type
            // name. The values are copied because the query moves on before the claim is
            // completed.
            if (!Row["PatientClaimID"].IsNull())
                Claims.push_back({Tran.get(), Row["InsuranceOrderID"].AsInteger(),
                                  Row.Text("ClaimStatus"), Row.Flag("CorrectedClaim"),
                                  Row.Flag("VoidedClaim")});
        } else if (Type == u"P") {
            // Applied to no charge: the prepayment grid's.
            if (Linked == 0)
                continue;
            Tran->LinkedTransactionID = Linked;
            DescribePayment(Row, *Tran);
        } else if (Type == u"V") {
            Tran->LinkedTransactionID = Tran->TransactionID;
            Tran->PatientOwes = Row["PatientOwes"].AsCurrency();
            Tran->InsuranceOwes = Row["InsuranceOwes"].AsCurrency();
            Tran->EmployerOwes = Row["EmployerOwes"].AsCurrency();
            Tran->DoctorName =
                BuildPatientName(Row.Text("DoctorFirstName"), Row.Text("DoctorMiddleName"),
                                 Row.Text("DoctorLastName"), QString());
        } else if (Type == u"W") {
            Tran->LinkedTransactionID = Linked;
            if (!Row["WriteOffFound"].IsNull() && !Row["WriteOffDescription"].IsNull())
                Tran->Description += QStringLiteral(" - ") + Row.Text("WriteOffDescription");
            // Replaces the whole text, including a write-off description appended just above.
            if (Linked == 0)
                Tran->Description = QStringLiteral("Unapplied Write Off");
        }
        Read.push_back(std::move(Tran));
    }
    Query.Close();
    // The coverage is read once for all claims, and not at all without claims, so a load costs one
    // statement or two.
    if (!Claims.empty()) {
        TCoverageList Coverage;
        Coverage.Load(PatientID, FStatements);
        for (const TClaim &Claim : Claims) {
            const auto Date = Dates.find(Claim.Tran->LinkedTransactionID);
            const auto *Company =
                Coverage.Find(Date == Dates.end() ? TDateTime() : Date->second, Claim.OrderID);
            // Without a company the claim keeps more than its plain description: the status and
            // the corrected and voided flags are not set either, since they are assigned below
            // this point.
            if (!Company)
                continue;
            Claim.Tran->InsuranceID = Company->first;
            // Order 2 gives "Anticipated From Ins #2: " and the company's name. The name is filled
            // in last, so a percent sign with a digit in it is not taken for a placeholder.
            Claim.Tran->Description = QStringLiteral("Anticipated From Ins #%1: %2")
                                          .arg(Claim.OrderID)
                                          .arg(Company->second);
            Claim.Tran->ClaimStatus = Claim.Status;
            Claim.Tran->CorrectedClaim = Claim.Corrected;
            Claim.Tran->VoidedClaim = Claim.Voided;
        }
    }
    for (auto &Tran : Read)
        FLinked.push_back(std::move(Tran));
    // Runs over the whole list, the kept rows as well as the new ones, and has to come before the
    // sort, which compares the dates set here.
    DateTransactionGroups(FLinked);
    SortTransactions(FLinked);
    Report(QString(), 0);
}

// Fills FPrepay alone; the ledger's rows are left as they are. For one ID the old row is removed
// first, so a payment that has been applied to a charge in the meantime is not found again and
// drops out of the list.
void TCentralAccountLedger::LoadPrepayments(std::int32_t PatientID, std::int32_t ID) {
    if (ID == -1)
        FPrepay.clear();
    else
        std::erase_if(FPrepay, [ID](const auto &Row) { return Row->TransactionID == ID; });
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QLatin1String(SlLedgerSelect) +
        QStringLiteral("WHERE t.TransactionType = 'P' AND t.LinkedTransactionID = 0 AND "
                       "t.PostStatus = 'P' AND ") +
        (ID == -1 ? QStringLiteral("t.PatientID = :ID") : QStringLiteral("t.TransactionID = :ID")) +
        QStringLiteral("\nORDER BY t.TransactionID"));
    // One parameter serves both statements: it holds the patient's ID for a full load and the
    // transaction's ID for a single one, matching the condition chosen above.
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(ID == -1 ? PatientID : ID);
    Query.Open();
    ++FStatements;
    const TQueryRow Row(Query);
    for (; !Query.Eof(); Query.Next()) {
        QCoreApplication::processEvents();
        auto Tran = std::make_unique<TTransaction>();
        Tran->TransactionID = Row["TransactionID"].AsInteger();
        Tran->TransactionDate = Row["TransactionDate"].AsDateTime();
        Tran->TransactionType = QStringLiteral("P");
        // Set for prepayments only; the ledger load leaves TransactionTypeName empty and puts the
        // type's name into Description.
        Tran->TransactionTypeName = QStringLiteral("Payment");
        Tran->TransactionAmount = Row["TransactionAmount"].AsCurrency();
        Tran->DetailID = Row["DetailID"].AsInteger();
        Tran->DoctorID = Row["DoctorID"].AsInteger();
        Tran->DoctorName =
            BuildPatientName(Row.Text("DoctorFirstName"), Row.Text("DoctorMiddleName"),
                             Row.Text("DoctorLastName"), QString());
        Tran->HasComments = Row.Flag("HasComments");
        Tran->Locked = Row.Flag("TransactionLocked");
        Tran->Description = QStringLiteral("Unapplied or Pre-Payment");
        DescribePayment(Row, *Tran);
        FPrepay.push_back(std::move(Tran));
        // A single ID stands for one payment, so the first row ends the read.
        if (ID != -1)
            break;
    }
    // Equal dates keep the order of TransactionID from the statement after a full load. A payment
    // loaded singly was appended, so it follows the others of its day.
    std::stable_sort(FPrepay.begin(), FPrepay.end(), [](const auto &L, const auto &R) {
        return L->TransactionDate.Value() > R->TransactionDate.Value();
    });
}
