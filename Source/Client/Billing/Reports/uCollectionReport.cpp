/*
 * Builds the collection report, which lists open balances either by family or by insurance
 * company. The options window turns its controls into a TCollectionCriteria, from which
 * TCollectionReportSelection makes the charge query. Each Fill passes once over the charges, looks
 * up people, claims, filings and payments through a TClReader, and adds the amounts up in memory
 * lists. The amount bounds are applied to the finished totals, and the groups that pass are then
 * written to the report window's tables with an OrderID that fixes their sequence. Print runs
 * these steps in that order, and the report window takes over once its tables and options are set.
 */
#include "uCollectionReport.h"

#include "uBillingReports.h"
#include "uCollectionReportLayouts.h"

#include "uAccountingConsts.h"
#include "uInsuranceGroupInclude.h"
#include "uInsuranceInclude.h"
#include "uZOLTSelectDataFrame.h"
#include "uFrameDateSelect.h"
#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportSql.h"
#include "uTransactionData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTLib.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Variants.h"
#include "RTL/FormatUtils.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

KV_DEFINE_CLASS(TfrmCollectionReportOptions, TfrmPeriodReportOptions)

namespace {

// The registrar at the end sets and clears the opener under this one key.
constexpr const char *ClItemID = "0F3D25A167144122B1B769C25FC95D46";
constexpr int ClActivityAction = 4;

QString CoText(const char *Source) {
    return QCoreApplication::translate("uCollectionReport", Source);
}

using TCriteria = TCollectionCriteria;

// One row of ChargeSql. The two owed amounts come from TranPaid and the rest from Trans.
struct TClCharge {
    int TransactionID = 0;
    int PatientID = 0;
    TDateTime Date;
    Currency Amount;
    QString Type;
    Currency PatientOwes;
    Currency InsuranceOwes;
};

// A claim joined to the policy it was filed under and, when there is one, the policy's company.
struct TClClaim {
    int InsuranceID = 0;
    int GroupID = 0;
    // While this is false, InsuranceName is empty and GroupID is 0, although InsuranceID is
    // already set from the policy.
    bool CompanyFound = false;
    QString InsuranceName;
    QString ClaimIDNumber;
    QString GroupNumber;
};

// Also stored for people who could not be found. Found is then false and the other fields keep
// their defaults.
struct TClPerson {
    bool Found = false;
    // The key that makes a family: charges of patients with the same value here are added
    // together.
    int ResponsiblePatientID = 0;
    QString Name;
};

struct TClPayment {
    TDateTime Date;
    // Kept with the sign it has in the database. Complete turns it round for print.
    Currency Amount;
    // True for payment type "I". A payment without a row in Payments comes through the left join
    // with an empty type and so counts as the patient's.
    bool Insurance = false;
};

// A transaction row of either report.
struct TClTransaction {
    // Set by the insurance report alone. In the patient report it stays 0 and is not written.
    int InsuranceID = 0;
    TClCharge Charge;
    Currency Balance;
    TDateTime LastFileDate;
    // Empty means that no filing was found, and ClPutTransaction then leaves both filing fields
    // blank.
    QString LastFileMethod;
    TDateTime LastPatPaymentDate;
    Currency LastPatPaymentAmount;
    // The flag tells "no payment" from a payment of 0.00, which the amount alone could not.
    bool PatPayment = false;
    TDateTime LastInsPaymentDate;
    Currency LastInsPaymentAmount;
    bool InsPayment = false;
};

// The lookups of one run, each prepared once.
class TClReader {
public:
    // The text is set once, and OpenLinked binds new values for each charge. Claims uses it with
    // type "I", where DetailID is the claim's key.
    TClReader() {
        FLinked.SQL()->SetText(QStringLiteral(
            "SELECT TransactionID, DetailID, TransactionAmount, TransactionDate FROM Trans\n"
            "WHERE LinkedTransactionID = :LinkedTransactionID AND TransactionType = "
            ":TransactionType\nORDER BY TransactionDate DESC"));
    }

    // The patients of the charges, their last filings and their payments, each read at once
    // instead of a lookup a charge.
    void Prefetch(const TCriteria &C, bool Charges) {
        using S = TCollectionReportSelection;
        // Takes the patients of the very charges the criteria select. A responsible person with no
        // charge among them is not read here, so Person looks that one up when asked.
        ForEachPeriodRow(
            S::ChargeKeysSql(QStringLiteral("SELECT PatientID, ResponsiblePatientID, FirstName, "
                                            "MiddleName, LastName, GoByName FROM Patients\n"
                                            "WHERE PatientID"),
                             QStringLiteral("PatientID"), C, QString()),
            {}, [this](TDataSet &Row) {
                const auto Text = [&Row](const char *Name) {
                    return Row.FieldByName(QLatin1String(Name))->AsString();
                };
                const int ID = Row.FieldByName(QStringLiteral("PatientID"))->AsInteger();
                // A patient without a responsible person answers for himself. Patient 12 with 0
                // gives 12, and patient 15 with 12 also gives 12, so both fall into family 12.
                const int Responsible =
                    Row.FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
                FPeople.insert(ID,
                               TClPerson{true, Responsible > 0 ? Responsible : ID,
                                         ZOLTLib::BuildName(Text("FirstName"), Text("MiddleName"),
                                                            Text("LastName"), Text("GoByName"))});
            });
        // Filings and payments appear on transaction lines alone, so two queries are saved when
        // those lines are not wanted.
        if (!Charges)
            return;
        // Paper and electronic filings, each charge's dates in order and a date's latest time
        // first: the first of the greatest date wins.
        ForEachPeriodRow(
            S::ChargeKeysSql(
                QStringLiteral("SELECT BillHDt.TransactionID, BillHist.BillingHistoryDate, "
                               "BillHist.BillingHistoryType FROM BillHDt\n"
                               "INNER JOIN BillHist ON BillHist.BillingHistoryID = "
                               "BillHDt.BillingHistoryID\n"
                               "WHERE (BillHist.BillingHistoryType = 'P' OR "
                               "BillHist.BillingHistoryType = 'E') AND BillHDt.TransactionID"),
                QStringLiteral("TransactionID"), C,
                QStringLiteral("ORDER BY BillHDt.TransactionID, BillHist.BillingHistoryDate, "
                               "BillHist.BillingHistoryTime DESC")),
            {}, [this](TDataSet &Row) {
                const int ID = Row.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
                const TDateTime Day =
                    Row.FieldByName(QStringLiteral("BillingHistoryDate"))->AsDateTime();
                auto It = FFilings.find(ID);
                // The comparison must stay strict. For March 1 at 17:00, March 5 at 16:00 and
                // March 5 at 09:00, the second row replaces the first, and the third has an equal
                // date and leaves the 16:00 filing in place.
                if (It == FFilings.end() || Day > It->first)
                    FFilings.insert(
                        ID,
                        {Day, Row.FieldByName(QStringLiteral("BillingHistoryType"))->AsString()});
            });
        // Each charge's payments, newest first.
        ForEachPeriodRow(
            S::ChargeKeysSql(QStringLiteral("SELECT Pay.LinkedTransactionID, Pay.TransactionDate, "
                                            "Pay.TransactionAmount, Payments.PaymentType FROM "
                                            "Trans Pay\n"
                                            "LEFT JOIN Payments ON Payments.PaymentID = "
                                            "Pay.DetailID\n"
                                            "WHERE Pay.TransactionType = 'P' AND "
                                            "Pay.LinkedTransactionID"),
                             QStringLiteral("TransactionID"), C,
                             QStringLiteral("ORDER BY Pay.LinkedTransactionID, Pay.TransactionDate "
                                            "DESC, Pay.TransactionID DESC")),
            {}, [this](TDataSet &Row) {
                // The operator creates an empty list for a charge met for the first time.
                // Appending keeps the query's newest-first order, on which Complete depends.
                FPayments[Row.FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger()]
                    << TClPayment{
                           Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(),
                           Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency(),
                           Row.FieldByName(QStringLiteral("PaymentType"))->AsString() ==
                               QLatin1String("I")};
            });
    }

    // Answers from the people read so far and goes to the database just for an ID not among them.
    const TClPerson &Person(int PatientID) {
        auto It = FPeople.find(PatientID);
        if (It != FPeople.end())
            return *It;
        TClPerson P;
        // A failed lookup is stored as well, with Found false, so the same missing patient is not
        // searched for again with every charge.
        if (FPatients.LookupPatient(PatientID)) {
            P.Found = true;
            const int Responsible =
                FPatients.qryPatients->FieldByName(QStringLiteral("ResponsiblePatientID"))
                    ->AsInteger();
            P.ResponsiblePatientID = Responsible > 0 ? Responsible : PatientID;
            P.Name = FPatients.qryPatientsFullName();
        }
        return *FPeople.insert(PatientID, P);
    }
    // Empty when the person is not found.
    QString Name(int PatientID) { return Person(PatientID).Name; }

    // The charge's claims whose claim row and policy are found.
    QList<TClClaim> Claims(const TClCharge &Charge) {
        QList<TClClaim> Result;
        // The second number of each pair starts at 0 and later takes the claim's billing order.
        QList<std::pair<int, int>> Found;
        OpenLinked(Charge.TransactionID, QStringLiteral("I"));
        for (; !FLinked.Eof(); FLinked.Next())
            Found << std::pair{FLinked.FieldByName(QStringLiteral("DetailID"))->AsInteger(), 0};
        // The claim keys are read in full and the query is closed before the first lookup begins.
        FLinked.Close();
        for (auto &[ClaimID, Order] : Found) {
            // A link whose claim row is missing is left out, and the charge's other claims are
            // still tried.
            if (!FTransactions.LookupInsuranceClaim(ClaimID))
                continue;
            // The order, together with the charge's date, picks which of the patient's policies
            // the claim went to.
            Order = FTransactions.qryPatClaim->FieldByName(QStringLiteral("InsuranceOrderID"))
                        ->AsInteger();
            // A claim without a billing order names no policy.
            if (Order < 1 ||
                !FPatients.LookupPatientInsurance(Charge.PatientID, Charge.Date, Order) ||
                !FPatients.qryPatIns->Active() || FPatients.qryPatIns->Eof())
                continue;
            // The values are copied out at once, because the next claim's lookup uses the same
            // query again.
            TDataSet *Policy = FPatients.qryPatIns;
            TClClaim Claim;
            Claim.InsuranceID = Policy->FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
            Claim.ClaimIDNumber = Policy->FieldByName(QStringLiteral("ClaimIDNumber"))->AsString();
            Claim.GroupNumber = Policy->FieldByName(QStringLiteral("GroupNumber"))->AsString();
            // Without a company row the claim is still returned. The insurance report skips such a
            // claim, while the patient report can match it by InsuranceID.
            if (FInsurance.LookupInsurance(Claim.InsuranceID)) {
                TDataSet *Company = FInsurance.qryInsComp;
                Claim.CompanyFound = true;
                Claim.InsuranceName =
                    Company->FieldByName(QStringLiteral("INSURANCENAME"))->AsString();
                Claim.GroupID =
                    Company->FieldByName(QStringLiteral("INSURANCEGROUPID"))->AsInteger();
            }
            Result << Claim;
        }
        return Result;
    }

    // The last filing and the last payments of the charge, from what Prefetch read.
    void Complete(TClTransaction &T) {
        // A charge with no filing keeps the empty method, which later leaves its columns blank.
        if (auto It = FFilings.constFind(T.Charge.TransactionID); It != FFilings.cend()) {
            T.LastFileDate = It->first;
            T.LastFileMethod = It->second;
        }
        // The payments come newest first, so the first of each sort is the last one made. With a
        // patient's -20 in March, an insurer's -80 in February and a patient's -10 in January, the
        // result is 20 and 80, and the loop stops before the third.
        for (const TClPayment &P : FPayments.value(T.Charge.TransactionID)) {
            if (T.InsPayment && T.PatPayment)
                break;
            // Payments are stored negative and print positive.
            if (P.Insurance && !T.InsPayment) {
                T.InsPayment = true;
                T.LastInsPaymentDate = P.Date;
                // A default Currency is zero, so a stored -80.00 becomes 80.00.
                T.LastInsPaymentAmount = Currency() - P.Amount;
            } else if (!P.Insurance && !T.PatPayment) {
                T.PatPayment = true;
                T.LastPatPaymentDate = P.Date;
                T.LastPatPaymentAmount = Currency() - P.Amount;
            }
        }
    }

private:
    // Closes the query before binding, so it opens anew with the new values. It is left open on
    // the first row for the caller to read and close.
    void OpenLinked(int TransactionID, const QString &Type) {
        FLinked.Close();
        FLinked.ParamByName(QStringLiteral("LinkedTransactionID"))->SetAsInteger(TransactionID);
        FLinked.ParamByName(QStringLiteral("TransactionType"))->SetAsString(Type);
        FLinked.Open();
    }

    TdatPatientData FPatients;
    TdatTransactionData FTransactions;
    TdatInsuranceData FInsurance;
    TZOLTAbstractQuery FLinked;
    // Keyed by patient, while the filings and payments below are keyed by the charge's
    // TransactionID. Each Fill has a reader of its own, so nothing read here carries over to
    // another run.
    QHash<int, TClPerson> FPeople;
    QHash<int, std::pair<TDateTime, QString>> FFilings;
    QHash<int, QList<TClPayment>> FPayments;
};

// Has a say just when a specific insurance was chosen. Under the other selections every claim
// passes.
bool ClClaimMatches(const TCriteria &C, const TClClaim &Claim) {
    if (C.SelectFrom != TCriteria::TSelectFrom::Insurance)
        return true;
    // InsuranceKey holds a group's key or a company's, and InsuranceGroup says which, so the two
    // must be set together.
    return C.InsuranceGroup ? Claim.GroupID == C.InsuranceKey : Claim.InsuranceID == C.InsuranceKey;
}

// The rows whose totals pass the amount bounds, the bounds themselves kept.
bool ClPasses(const TCriteria &C, Currency Total) {
    using A = TCriteria::TAmounts;
    // Tests the total of a whole family or company and not single charges. With 50 and 100 as
    // bounds, 50.00 and 100.00 pass while 49.99 and 100.01 do not.
    if ((C.Amounts == A::Minimum || C.Amounts == A::Both) && Total < C.Minimum)
        return false;
    if ((C.Amounts == A::Maximum || C.Amounts == A::Both) && Total > C.Maximum)
        return false;
    return true;
}

// Rows appended to a table, its fields found once for all of them.
class TClRows {
public:
    // Keeps a reference to the table, which therefore has to outlive this object.
    explicit TClRows(TMemDataSet &Table)
        : FTable(Table) {}
    // A row with those values; a null value leaves its field empty.
    void Put(std::initializer_list<std::pair<const char *, Variant>> Values) {
        FTable.Append();
        for (const auto &[Name, Value] : Values) {
            // The null test comes before the field is looked up, so a table may lack a column for
            // which it is given nothing but nulls.
            if (Value.IsNull())
                continue;
            // The hash goes by the address of the name and not its text. A second literal with the
            // same spelling may cost one more lookup but finds the same field.
            TField *&Field = FFields[Name];
            if (!Field)
                Field = FTable.FieldByName(QLatin1String(Name));
            Field->SetValue(Value);
        }
        FTable.Post();
    }

private:
    TMemDataSet &FTable;
    QHash<const char *, TField *> FFields;
};

// Serves both reports. Without Insurance the company key is null, and Put then passes over
// InsuranceID without asking the table for such a field.
void ClPutTransaction(TClRows &Table, const TClTransaction &T, int OrderID, bool Insurance) {
    const bool Filed = !T.LastFileMethod.isEmpty();
    // Turns a value that was not found into a null, so the field stays empty instead of showing a
    // zero date or amount.
    const auto If = [](bool Set, const Variant &Value) { return Set ? Value : Variant(Null); };
    Table.Put({{"TransactionID", T.Charge.TransactionID},
               {"PatientID", T.Charge.PatientID},
               {"TransactionDate", T.Charge.Date},
               {"TransactionAmount", T.Charge.Amount},
               {"TransactionBalance", T.Balance},
               {"TransactionTypeName", GetTransactionTypeName(T.Charge.Type)},
               {"LastFileDate", If(Filed, T.LastFileDate)},
               {"LastFileMethod", If(Filed, T.LastFileMethod)},
               {"LastPatPaymentDate", If(T.PatPayment, T.LastPatPaymentDate)},
               {"LastPatPaymentAmount", If(T.PatPayment, T.LastPatPaymentAmount)},
               {"LastInsPaymentDate", If(T.InsPayment, T.LastInsPaymentDate)},
               {"LastInsPaymentAmount", If(T.InsPayment, T.LastInsPaymentAmount)},
               {"InsuranceID", If(Insurance, T.InsuranceID)},
               {"OrderID", OrderID}});
}

// Row order of the top table: the sort key, ties kept in the order met.
template <class TRow, class TKey> QList<int> ClOrder(const QList<TRow> &Rows, TKey Key) {
    // Sorts positions and leaves the rows where they are. Totals of 30, 10 and 20 give the order
    // 1, 2, 0.
    QList<int> Order;
    for (int I = 0; I < Rows.size(); ++I)
        Order << I;
    std::stable_sort(Order.begin(), Order.end(),
                     [&](int A, int B) { return Key(Rows[A]) < Key(Rows[B]); });
    return Order;
}

void ClFinish(std::initializer_list<TMemDataSet *> Tables) {
    for (TMemDataSet *Table : Tables) {
        // Merging makes the appended rows the table's base data, and First puts the cursor back at
        // the start for the report to read.
        Table->MergeChangeLog();
        Table->First();
    }
}

// Runs the charge query, each row handed to Each; false when Progress stopped it.
bool ClEachCharge(const TCriteria &C, const TPeriodProgress &Progress,
                  const std::function<void(const TClCharge &)> &Each) {
    // Reads each row into a charge that lives just for the call to Each, so a caller that needs it
    // longer has to copy it, as both Fill methods do for their transaction lines.
    return ForEachPeriodRow(TCollectionReportSelection::ChargeSql(C), Progress,
                            [&Each](TDataSet &Row) {
                                TClCharge Charge;
                                const auto From = [&Row](const char *Name) {
                                    return Row.FieldByName(QLatin1String(Name));
                                };
                                Charge.TransactionID = From("TransactionID")->AsInteger();
                                Charge.PatientID = From("PatientID")->AsInteger();
                                Charge.Date = From("TransactionDate")->AsDateTime();
                                Charge.Amount = From("TransactionAmount")->AsCurrency();
                                Charge.Type = From("TransactionType")->AsString();
                                Charge.PatientOwes = From("PatientOwes")->AsCurrency();
                                Charge.InsuranceOwes = From("InsuranceOwes")->AsCurrency();
                                Each(Charge);
                            });
}

} // namespace

// -- the selection -------------------------------------------------------------------------------

TReportSql TCollectionReportSelection::ChargeSql(const TCriteria &C) {
    // Named columns: Trans and TranPaid both carry TransactionID.
    TReportSql Sql(
        QStringLiteral("SELECT Trans.TransactionID, Trans.PatientID, Trans.TransactionDate, "
                       "Trans.TransactionAmount, Trans.TransactionType, TranPaid.PatientOwes, "
                       "TranPaid.InsuranceOwes FROM Trans\n"
                       "INNER JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID"));
    // The same conditions go into ChargeKeysSql, so what the reader fetches in advance belongs to
    // the charges this query returns.
    AddChargeConditions(Sql, C);
    return Sql;
}

// Head must end with the column to test, Key names the column of Trans to compare it with, and
// Tail follows the subquery. A head ending in "WHERE PatientID" with the key PatientID gives
// "WHERE PatientID IN (SELECT Trans.PatientID FROM Trans ...)".
TReportSql TCollectionReportSelection::ChargeKeysSql(const QString &Head, const QString &Key,
                                                     const TCriteria &C, const QString &Tail) {
    TReportSql Sql(Head + QStringLiteral(" IN (SELECT Trans.") + Key +
                   QStringLiteral(" FROM Trans\n"
                                  "INNER JOIN TranPaid ON Trans.TransactionID = "
                                  "TranPaid.TransactionID"));
    // The conditions go in while the parenthesis is still open, so they limit the charges and not
    // the outer rows. The tail closes it, which makes an ORDER BY there sort the outer query.
    AddChargeConditions(Sql, C);
    Sql.SetTail(QStringLiteral(")\n") + Tail);
    return Sql;
}

// Shared by both statements above. The chosen patient or insurance is not tested here: the Fill
// methods do that charge by charge.
void TCollectionReportSelection::AddChargeConditions(TReportSql &Sql, const TCriteria &C) {
    Sql.Where(QStringLiteral("(Trans.TransactionType = 'V' OR Trans.TransactionType = 'B')"));
    Sql.WhereText(QStringLiteral("Trans.PostStatus"), QStringLiteral("P"));
    if (!C.AllDates)
        Sql.WhereDays(QStringLiteral("Trans.TransactionDate"), C.StartDate, C.EndDate);
    // The insurance report needs a positive insurance balance, whatever the patient owes.
    if (C.ByInsurance)
        Sql.Where(QStringLiteral("TranPaid.InsuranceOwes > 0"));
    // All providers is -1 here, so 0 is taken as a key like any other and does add a condition.
    if (C.DoctorID >= 0)
        Sql.WhereKey(QStringLiteral("Trans.DoctorID"), C.DoctorID);
    // With both balances one positive side is enough: a charge on which the patient owes 0 and the
    // insurance 30 is selected.
    if (!C.ByInsurance)
        Sql.Where(C.PatientAndInsurance
                      ? QStringLiteral("(TranPaid.PatientOwes > 0 OR TranPaid.InsuranceOwes > 0)")
                      : QStringLiteral("(TranPaid.PatientOwes > 0)"));
    // The remaining choice, all patients, adds no condition.
    if (C.SentToCollections == TCriteria::TSentToCollections::Only)
        Sql.Where(QStringLiteral(
            "Trans.PatientID IN (SELECT PatientID FROM Patients WHERE SentToCollections = 'T')"));
    else if (C.SentToCollections == TCriteria::TSentToCollections::Not)
        Sql.Where(QStringLiteral(
            "Trans.PatientID IN (SELECT PatientID FROM Patients WHERE SentToCollections = 'F')"));
}

// Adds up each charge under its patient and the patient's responsible person, then applies the
// bounds to the family totals. The report's tables are written at the very end, so a cancelled or
// empty run leaves them as they were.
TCollectionReportSelection::TResult
TCollectionReportSelection::Fill(const TCriteria &C, TfrmCollectionReportByPatientBalance &Report,
                                 const TPeriodProgress &Progress) {
    struct TFamily {
        int Responsible;
        QString Name;
        Currency Ins;
        Currency Pat;
    };
    struct TMember {
        int PatientID;
        int Responsible;
        QString Name;
        Currency Ins;
        Currency Pat;
    };
    // The list keeps the families in the order met, and the hash gives each one's position in it.
    // Members work in the same way.
    QList<TFamily> Families;
    QHash<int, int> FamilyAt;
    QList<TMember> Members;
    // Keyed by patient and responsible person together, as a member line belongs to one family.
    QHash<std::pair<int, int>, int> MemberAt;
    QList<TClTransaction> Transactions;
    TClReader Reader;
    // Transaction lines hang under member lines, so they need both options.
    const bool Itemize = C.ItemizeFamilyMembers && C.ItemizeTransactions;
    Reader.Prefetch(C, Itemize);

    const bool Done = ClEachCharge(C, Progress, [&](const TClCharge &Charge) {
        bool Take = true;
        if (C.SelectFrom == TCriteria::TSelectFrom::Patient) {
            // Tested on each row and not in the query, so the progress shown runs over all charges
            // of the criteria.
            Take = Charge.PatientID == C.PatientID;
        } else if (C.SelectFrom == TCriteria::TSelectFrom::Insurance) {
            // Once however many of its claims match.
            const QList<TClClaim> Claims = Reader.Claims(Charge);
            // One matching claim is enough. Using any_of keeps a charge with two matching claims
            // from being added twice.
            Take = std::any_of(Claims.begin(), Claims.end(),
                               [&C](const TClClaim &Claim) { return ClClaimMatches(C, Claim); });
        }
        if (!Take)
            return;
        const TClPerson &Patient = Reader.Person(Charge.PatientID);
        if (!Patient.Found)
            return;
        const int Responsible = Patient.ResponsiblePatientID;
        // A side below zero counts as zero, so a credit on one charge does not lower what the
        // family owes on others: 50 and -10 add up to 50.
        const Currency Pat = Charge.PatientOwes > Currency() ? Charge.PatientOwes : Currency();
        const Currency Ins = Charge.InsuranceOwes > Currency() ? Charge.InsuranceOwes : Currency();
        auto F = FamilyAt.find(Responsible);
        if (F == FamilyAt.end()) {
            // The size before the append is the new family's position, so the hash entry has to be
            // made first.
            F = FamilyAt.insert(Responsible, int(Families.size()));
            // The family bears the responsible person's name, even when that person has no charge
            // of his own.
            Families << TFamily{Responsible, Reader.Name(Responsible), {}, {}};
        }
        Families[*F].Pat += Pat;
        Families[*F].Ins += Ins;
        const std::pair Key{Charge.PatientID, Responsible};
        auto M = MemberAt.find(Key);
        if (M == MemberAt.end()) {
            M = MemberAt.insert(Key, int(Members.size()));
            Members << TMember{Charge.PatientID, Responsible, Patient.Name, {}, {}};
        }
        Members[*M].Pat += Pat;
        Members[*M].Ins += Ins;
        // The totals above are needed in every case, the transaction copy and its lookups just for
        // itemized lines.
        if (!Itemize)
            return;
        TClTransaction T;
        T.Charge = Charge;
        T.Balance = Charge.PatientOwes + Charge.InsuranceOwes;
        Reader.Complete(T);
        Transactions << T;
    });
    if (!Done)
        return TResult::Cancelled;
    // No charge was left after the selection, which is reported in the same way as no family
    // within the bounds.
    if (Families.isEmpty())
        return TResult::Empty;
    QList<TFamily> Kept;
    // The bounds apply to insurance and patient amounts together. A family that fails is dropped
    // with its members and transactions, which are checked against Shown further down.
    for (const TFamily &F : Families)
        if (ClPasses(C, F.Ins + F.Pat))
            Kept << F;
    if (Kept.isEmpty())
        return TResult::Empty;
    QList<int> Order;
    // Sort 1 is by name without regard to case, 2 by total from the smallest up, and anything else
    // by the responsible person's ID.
    if (C.SortBy == 1)
        Order = ClOrder(Kept, [](const TFamily &F) { return F.Name.toCaseFolded(); });
    else if (C.SortBy == 2)
        Order = ClOrder(Kept, [](const TFamily &F) { return F.Ins + F.Pat; });
    else
        Order = ClOrder(Kept, [](const TFamily &F) { return F.Responsible; });
    TClRows FamilyRows(*Report.cdsFamily), MemberRows(*Report.cdsMember),
        TransactionRows(*Report.cdsTransaction);
    // Collects the families written, so that members and transactions of the dropped ones can be
    // passed over.
    QSet<int> Shown;
    int OrderID = 0;
    for (const int I : Order) {
        const TFamily &F = Kept[I];
        Shown.insert(F.Responsible);
        FamilyRows.Put({{"ResponsiblePatientID", F.Responsible},
                        {"PatientName", F.Name},
                        {"FamilyInsBalance", F.Ins},
                        {"FamilyPatBalance", F.Pat},
                        {"FamilyTotalBalance", F.Ins + F.Pat},
                        {"OrderID", ++OrderID}});
    }
    OrderID = 0;
    // Members go out in the order their first charge was met, and the numbering starts again from
    // 1. They are written even when family members are not itemized.
    for (const TMember &M : Members) {
        if (!Shown.contains(M.Responsible))
            continue;
        MemberRows.Put({{"PatientID", M.PatientID},
                        {"ResponsiblePatientID", M.Responsible},
                        {"PatientName", M.Name},
                        {"PatientInsBalance", M.Ins},
                        {"PatientPatBalance", M.Pat},
                        {"PatientTotalBalance", M.Ins + M.Pat},
                        {"OrderID", ++OrderID}});
    }
    OrderID = 0;
    // The person was stored during the first pass, so asking again costs no query.
    for (const TClTransaction &T : Transactions)
        if (Shown.contains(Reader.Person(T.Charge.PatientID).ResponsiblePatientID))
            ClPutTransaction(TransactionRows, T, ++OrderID, false);
    ClFinish({Report.cdsFamily, Report.cdsMember, Report.cdsTransaction});
    return TResult::Filled;
}

// Works like the patient report with the company as the top level. A charge can appear under
// several companies, so families and members are kept apart for each one.
TCollectionReportSelection::TResult
TCollectionReportSelection::Fill(const TCriteria &C, TfrmCollectionReportByInsuranceBalance &Report,
                                 const TPeriodProgress &Progress) {
    struct TInsurance {
        int InsuranceID;
        QString Name;
        Currency Total;
    };
    struct TFamily {
        int InsuranceID;
        int Responsible;
        QString Name;
        Currency Balance;
    };
    struct TMember {
        int InsuranceID;
        int PatientID;
        int Responsible;
        QString Name;
        QString ClaimIDNumber;
        QString GroupNumber;
        Currency Balance;
    };
    QList<TInsurance> Companies;
    QHash<int, int> CompanyAt;
    QList<TFamily> Families;
    // Keyed by company and responsible person: a family insured by two companies has a separate
    // balance under each.
    QHash<std::pair<int, int>, int> FamilyAt;
    QList<TMember> Members;
    // The key is the company first, then the patient with the responsible person.
    QHash<std::pair<int, std::pair<int, int>>, int> MemberAt;
    QList<TClTransaction> Transactions;
    TClReader Reader;
    const bool Itemize = C.ItemizeFamilyMembers && C.ItemizeTransactions;
    Reader.Prefetch(C, Itemize);

    const bool Done = ClEachCharge(C, Progress, [&](const TClCharge &Charge) {
        // A charge of another patient is dropped before its claims are read, which saves those
        // lookups.
        if (C.SelectFrom == TCriteria::TSelectFrom::Patient && Charge.PatientID != C.PatientID)
            return;
        // A charge owes its insurance part once to each company it was claimed to, however
        // many claims (a resubmission) went there.
        QList<int> Seen;
        for (const TClClaim &Claim : Reader.Claims(Charge)) {
            if (!Claim.CompanyFound || !ClClaimMatches(C, Claim) ||
                Seen.contains(Claim.InsuranceID))
                continue;
            // If the insurance owes 80 and there are two claims to company 3 and one to company 7,
            // company 3 gets 80 once and company 7 gets 80 as well. The company totals may
            // therefore add up to more than the charges.
            Seen << Claim.InsuranceID;
            // No test for negatives is needed: with ByInsurance set, the query lets through just
            // charges on which the insurance owes more than 0.
            const Currency Balance = Charge.InsuranceOwes;
            auto I = CompanyAt.find(Claim.InsuranceID);
            if (I == CompanyAt.end()) {
                I = CompanyAt.insert(Claim.InsuranceID, int(Companies.size()));
                Companies << TInsurance{Claim.InsuranceID, Claim.InsuranceName, {}};
            }
            // The company's total is raised before the patient is looked up, so a charge without a
            // patient row counts here but in no family.
            Companies[*I].Total += Balance;
            const TClPerson &Patient = Reader.Person(Charge.PatientID);
            if (!Patient.Found)
                continue;
            const int Responsible = Patient.ResponsiblePatientID;
            const std::pair FamilyKey{Claim.InsuranceID, Responsible};
            auto F = FamilyAt.find(FamilyKey);
            if (F == FamilyAt.end()) {
                F = FamilyAt.insert(FamilyKey, int(Families.size()));
                Families << TFamily{Claim.InsuranceID, Responsible, Reader.Name(Responsible), {}};
            }
            Families[*F].Balance += Balance;
            // Unlike the patient report, this one gathers no members unless they are itemized, and
            // the member table then stays empty.
            if (!C.ItemizeFamilyMembers)
                continue;
            const std::pair MemberKey{Claim.InsuranceID, std::pair{Charge.PatientID, Responsible}};
            auto M = MemberAt.find(MemberKey);
            if (M == MemberAt.end()) {
                M = MemberAt.insert(MemberKey, int(Members.size()));
                // The claim and group numbers are those of the first claim met for this member and
                // company. Later claims add to the balance and leave the numbers alone.
                Members << TMember{
                    Claim.InsuranceID,   Charge.PatientID,  Responsible, Patient.Name,
                    Claim.ClaimIDNumber, Claim.GroupNumber, {}};
            }
            Members[*M].Balance += Balance;
            if (!Itemize)
                continue;
            TClTransaction T;
            // Ties the line to its company, since the same charge can have one line under each.
            T.InsuranceID = Claim.InsuranceID;
            T.Charge = Charge;
            T.Balance = Balance;
            Reader.Complete(T);
            Transactions << T;
        }
    });
    if (!Done)
        return TResult::Cancelled;
    if (Companies.isEmpty())
        return TResult::Empty;
    QList<TInsurance> Kept;
    // The company's total decides. A family is not measured against the bounds by itself.
    for (const TInsurance &I : Companies)
        if (ClPasses(C, I.Total))
            Kept << I;
    if (Kept.isEmpty())
        return TResult::Empty;
    // Here 1 means by total and anything else by name, whereas in the patient report 1 means by
    // name.
    const QList<int> Order =
        C.SortBy == 1 ? ClOrder(Kept, [](const TInsurance &I) { return I.Total; })
                      : ClOrder(Kept, [](const TInsurance &I) { return I.Name.toCaseFolded(); });
    TClRows InsuranceRows(*Report.cdsInsurance), FamilyRows(*Report.cdsFamily),
        MemberRows(*Report.cdsMember), TransactionRows(*Report.cdsTransaction);
    QSet<int> Shown;
    int OrderID = 0;
    for (const int At : Order) {
        const TInsurance &I = Kept[At];
        Shown.insert(I.InsuranceID);
        InsuranceRows.Put({{"InsuranceID", I.InsuranceID},
                           {"InsuranceName", I.Name},
                           {"TotalBalance", I.Total},
                           {"OrderID", ++OrderID}});
    }
    // Families by name within their company.
    OrderID = 0;
    // One sort over the families of all companies is enough: whichever company's rows are picked
    // out, they still follow each other by name.
    for (const int At : ClOrder(Families, [](const TFamily &F) { return F.Name.toCaseFolded(); })) {
        const TFamily &F = Families[At];
        if (!Shown.contains(F.InsuranceID))
            continue;
        FamilyRows.Put({{"ResponsiblePatientID", F.Responsible},
                        {"InsuranceID", F.InsuranceID},
                        {"PatientName", F.Name},
                        {"FamilyInsBalance", F.Balance},
                        {"OrderID", ++OrderID}});
    }
    OrderID = 0;
    for (const TMember &M : Members) {
        if (!Shown.contains(M.InsuranceID))
            continue;
        MemberRows.Put({{"PatientID", M.PatientID},
                        {"ResponsiblePatientID", M.Responsible},
                        {"PatientName", M.Name},
                        {"PatientInsBalance", M.Balance},
                        {"OrderID", ++OrderID},
                        {"ClaimIDNumber", M.ClaimIDNumber},
                        {"GroupNumber", M.GroupNumber},
                        {"InsuranceID", M.InsuranceID}});
    }
    OrderID = 0;
    // Goes by the company stored in the line and not by the patient, as one patient's charges may
    // stand under both kept and dropped companies.
    for (const TClTransaction &T : Transactions)
        if (Shown.contains(T.InsuranceID))
            ClPutTransaction(TransactionRows, T, ++OrderID, true);
    ClFinish({Report.cdsInsurance, Report.cdsFamily, Report.cdsMember, Report.cdsTransaction});
    return TResult::Filled;
}

// -- the options window --------------------------------------------------------------------------

namespace {

// Gives the group a vertical layout. The window's constructor casts layout() back to that type in
// several places, so another kind of layout here would break it.
QGroupBox *CoGroup(QWidget *Parent, const char *Name, const QString &Title) {
    auto *Group = new QGroupBox(Title, Parent);
    Group->setObjectName(QLatin1String(Name));
    new QVBoxLayout(Group);
    return Group;
}

// The buttons of one group share it as their parent, which makes Qt treat them as exclusive.
QRadioButton *CoChoice(QGroupBox *Group, const char *Name, const QString &Caption) {
    auto *Button = new QRadioButton(Caption, Group);
    Button->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Button);
    return Button;
}

QCheckBox *CoCheck(QGroupBox *Group, const char *Name, const QString &Caption) {
    auto *Box = new QCheckBox(Caption, Group);
    Box->setObjectName(QLatin1String(Name));
    // Boxes made here start checked. One that should start clear has to be unchecked by its
    // creator.
    Box->setChecked(true);
    Group->layout()->addWidget(Box);
    return Box;
}

QLineEdit *CoAmount(QWidget *Parent, const char *Name) {
    auto *Edit = new QLineEdit(QStringLiteral("0.00"), Parent);
    Edit->setObjectName(QLatin1String(Name));
    // Digits and the decimal point: a dollar amount, never a sign or a thousands comma.
    Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit));
    return Edit;
}

} // namespace

TfrmCollectionReportOptions::TfrmCollectionReportOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, CoText("Collection Report"), QStringLiteral("Collection Report"),
          QStringLiteral("Collection Report"), false, 0, CoText("Generating Collection Report")) {
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    QWidget *Panel = CriteriaLayout->parentWidget();
    Panel->setGeometry(8, 8, 700, 600);

    pgeCollection = new QTabWidget(Panel);
    pgeCollection->setObjectName(QStringLiteral("pgeCollection"));
    tabByPatient = new QWidget(pgeCollection);
    tabByPatient->setObjectName(QStringLiteral("tabByPatient"));
    tabByInsurance = new QWidget(pgeCollection);
    tabByInsurance->setObjectName(QStringLiteral("tabByInsurance"));
    pgeCollection->addTab(tabByPatient, CoText("By Patient Balance"));
    pgeCollection->addTab(tabByInsurance, CoText("By Insurance Balance"));
    CriteriaLayout->addWidget(pgeCollection);
    auto *PatientPage = new QHBoxLayout(tabByPatient);
    auto *InsurancePage = new QHBoxLayout(tabByInsurance);
    FPatientLayout = new QVBoxLayout;
    FInsuranceLayout = new QVBoxLayout;

    // The groups both pages show, moved onto the page shown.
    pnlShared = new QWidget(tabByPatient);
    pnlShared->setObjectName(QStringLiteral("pnlShared"));
    auto *Shared = new QVBoxLayout(pnlShared);
    Shared->setContentsMargins(0, 0, 0, 0);
    // The base class created the date frame. Qt hides a widget when its parent changes, which is
    // why show() is called once it is in its new place.
    fraDateSelect->setParent(pnlShared);
    Shared->addWidget(fraDateSelect);
    fraDateSelect->show();

    grpAmounts = CoGroup(pnlShared, "grpAmounts", CoText("Amounts"));
    auto *AmountButtons = new QHBoxLayout;
    rdoMinimum = new QRadioButton(CoText("Minimum"), grpAmounts);
    rdoMaximum = new QRadioButton(CoText("Maximum"), grpAmounts);
    rdoBoth = new QRadioButton(CoText("Both"), grpAmounts);
    rdoAllAmounts = new QRadioButton(CoText("All Amounts"), grpAmounts);
    for (auto [Button, Name] : {std::pair{rdoMinimum, "rdoMinimum"},
                                {rdoMaximum, "rdoMaximum"},
                                {rdoBoth, "rdoBoth"},
                                {rdoAllAmounts, "rdoAllAmounts"}}) {
        Button->setObjectName(QLatin1String(Name));
        AmountButtons->addWidget(Button);
        // The clicked signal comes from the user's action and not from setChecked, so the handlers
        // are also called by hand at the end of the constructor.
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { AmountsClick(); }); });
    }
    // The cast is valid because CoGroup gives each group a QVBoxLayout.
    static_cast<QVBoxLayout *>(grpAmounts->layout())->addLayout(AmountButtons);
    rdoAllAmounts->setChecked(true);
    edtMinimum = CoAmount(grpAmounts, "edtMinimum");
    lblMinimum = new QLabel(grpAmounts);
    lblMinimum->setBuddy(edtMinimum);
    edtMaximum = CoAmount(grpAmounts, "edtMaximum");
    lblMaximum = new QLabel(grpAmounts);
    lblMaximum->setBuddy(edtMaximum);
    for (auto [Label, Edit] : {std::pair{lblMinimum, edtMinimum}, {lblMaximum, edtMaximum}}) {
        auto *Row = new QHBoxLayout;
        Row->addWidget(Label, 1);
        Row->addWidget(Edit);
        Edit->setFixedWidth(90);
        static_cast<QVBoxLayout *>(grpAmounts->layout())->addLayout(Row);
    }
    Shared->addWidget(grpAmounts);

    grpSelectFrom = CoGroup(pnlShared, "grpSelectFrom", CoText("Select From"));
    rdoAllPatientsAndInsurance =
        CoChoice(grpSelectFrom, "rdoAllPatientsAndInsurance", CoText("All patients and insurance"));
    rdoSpecificPatient =
        CoChoice(grpSelectFrom, "rdoSpecificPatient", CoText("Specific patient only"));
    rdoSpecificInsurance =
        CoChoice(grpSelectFrom, "rdoSpecificInsurance", CoText("Specific insurance only"));
    rdoAllPatientsAndInsurance->setChecked(true);
    auto *SentRow = new QHBoxLayout;
    auto *SentLabel = new QLabel(CoText("Sent to Collections"), grpSelectFrom);
    cboSentToCollections = new QComboBox(grpSelectFrom);
    cboSentToCollections->setObjectName(QStringLiteral("cboSentToCollections"));
    // The items must keep the order of TSentToCollections, because CollectionCriteria turns the
    // index straight into that type.
    cboSentToCollections->addItems({CoText("All"), CoText("Only Sent to Collections"),
                                    CoText("Only NOT Sent to Collections")});
    SentLabel->setBuddy(cboSentToCollections);
    SentRow->addWidget(SentLabel);
    SentRow->addWidget(cboSentToCollections, 1);
    static_cast<QVBoxLayout *>(grpSelectFrom->layout())->addLayout(SentRow);
    for (QRadioButton *Button :
         {rdoAllPatientsAndInsurance, rdoSpecificPatient, rdoSpecificInsurance})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { SelectFromClick(); }); });
    Shared->addWidget(grpSelectFrom);

    grpInsuranceOptions = CoGroup(pnlShared, "grpInsuranceOptions", CoText("Insurance Options"));
    rdoInsuranceCompany = CoChoice(grpInsuranceOptions, "rdoInsuranceCompany",
                                   CoText("Select a specific insurance company"));
    sdfInsurance = new TInsuranceSelectDataFrame(this);
    sdfInsurance->SetName(QStringLiteral("sdfInsurance"));
    sdfInsurance->SetParent(grpInsuranceOptions);
    // C++ has no such step of its own after a constructor, so it is called by hand once the name
    // and parent are set.
    sdfInsurance->AfterConstruction();
    grpInsuranceOptions->layout()->addWidget(sdfInsurance);
    rdoInsuranceGroup = CoChoice(grpInsuranceOptions, "rdoInsuranceGroup",
                                 CoText("Select a specific insurance group"));
    sdfInsuranceGroup = new TInsuranceGroupSelectDataFrame(this);
    sdfInsuranceGroup->SetName(QStringLiteral("sdfInsuranceGroup"));
    sdfInsuranceGroup->SetParent(grpInsuranceOptions);
    sdfInsuranceGroup->AfterConstruction();
    grpInsuranceOptions->layout()->addWidget(sdfInsuranceGroup);
    rdoInsuranceCompany->setChecked(true);
    for (QRadioButton *Button : {rdoInsuranceCompany, rdoInsuranceGroup})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { InsuranceOptionClick(); }); });
    Shared->addWidget(grpInsuranceOptions);

    grpPatientOptions = CoGroup(pnlShared, "grpPatientOptions", CoText("Patient Options"));
    PatientBox =
        new TBillingReportPatientBox(this, grpPatientOptions, QStringLiteral("edtPatient"));
    grpPatientOptions->layout()->addWidget(PatientBox->Edit());
    Shared->addWidget(grpPatientOptions);

    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(pnlShared);
    fraDoctor->AfterConstruction();
    Shared->addWidget(fraDoctor);
    Shared->addStretch(1);

    // By patient.
    auto *Balances = CoGroup(tabByPatient, "grpPatBalances", CoText("Select Balances and Options"));
    rdoPatientBalanceOnly =
        CoChoice(Balances, "rdoPatientBalanceOnly", CoText("Patient balance only"));
    rdoPatientAndInsurance =
        CoChoice(Balances, "rdoPatientAndInsurance", CoText("Patient and insurance balances"));
    rdoPatientBalanceOnly->setChecked(true);
    chkPatItemizeFamilyMembers =
        CoCheck(Balances, "chkPatItemizeFamilyMembers", CoText("Itemize family members"));
    chkPatItemizeTransactions =
        CoCheck(Balances, "chkPatItemizeTransactions", CoText("Itemize transactions"));
    FPatientLayout->addWidget(Balances);
    auto *PatientSort = CoGroup(tabByPatient, "grpPatSortBy", CoText("Sort Report By"));
    rdoSortPatientID = CoChoice(PatientSort, "rdoSortPatientID", CoText("Patient ID"));
    rdoSortPatientName = CoChoice(PatientSort, "rdoSortPatientName", CoText("Patient Name"));
    rdoSortPatientBalance = CoChoice(PatientSort, "rdoSortPatientBalance", CoText("Balance"));
    rdoSortPatientID->setChecked(true);
    FPatientLayout->addWidget(PatientSort);
    FPatientLayout->addStretch(1);

    // By insurance.
    auto *InsuranceSort = CoGroup(tabByInsurance, "grpInsSortBy", CoText("Sort Report By"));
    rdoSortInsuranceName =
        CoChoice(InsuranceSort, "rdoSortInsuranceName", CoText("Insurance Name"));
    rdoSortInsuranceBalance = CoChoice(InsuranceSort, "rdoSortInsuranceBalance", CoText("Balance"));
    rdoSortInsuranceName->setChecked(true);
    FInsuranceLayout->addWidget(InsuranceSort);
    auto *PrintOptions = CoGroup(tabByInsurance, "grpInsPrintOptions", CoText("Print Options"));
    chkShowFamilyAccounts =
        CoCheck(PrintOptions, "chkShowFamilyAccounts", CoText("Show family accounts"));
    // The box is hidden while still checked, and nothing here clears it, so Print passes
    // ShowPatientAccounts as true.
    chkShowFamilyAccounts->hide();
    chkInsItemizeFamilyMembers =
        CoCheck(PrintOptions, "chkInsItemizeFamilyMembers", CoText("Itemize family members"));
    chkPrintRespPartyInfo = CoCheck(PrintOptions, "chkPrintRespPartyInfo",
                                    CoText("Print responsible party information"));
    chkPrintRespPartyInfo->setChecked(false);
    chkInsItemizeTransactions =
        CoCheck(PrintOptions, "chkInsItemizeTransactions", CoText("Itemize transactions"));
    FInsuranceLayout->addWidget(PrintOptions);
    FInsuranceLayout->addStretch(1);

    // Pairs each members box with the transactions box that depends on it, so that one handler
    // serves both pages.
    for (auto [Members, Transactions] :
         {std::pair{chkPatItemizeFamilyMembers, chkPatItemizeTransactions},
          {chkInsItemizeFamilyMembers, chkInsItemizeTransactions}})
        connect(Members, &QCheckBox::clicked, this, [this, Members, Transactions] {
            Guarded([this, Members, Transactions] { ItemizeMembersClick(Members, Transactions); });
        });

    // The shared panel starts on the patient page. The insurance page gets its own groups alone,
    // and the panel joins them when that tab is shown.
    PatientPage->addWidget(pnlShared, 1);
    PatientPage->addLayout(FPatientLayout, 1);
    InsurancePage->addLayout(FInsuranceLayout, 1);
    connect(pgeCollection, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { pgeCollectionChange(); }); });
    // Brings the visible parts into line with the default choices. The calls come last because the
    // handlers use controls from all over the constructor.
    AmountsClick();
    SelectFromClick();
    InsuranceOptionClick();
    pgeCollectionChange();
    resize(std::max(width(), 860), std::max(height(), 640));
}

TfrmCollectionReportOptions::~TfrmCollectionReportOptions() = default;

// The tab shown is the sole record of which report is wanted, so the criteria, the labels and the
// panel's place all follow from it.
bool TfrmCollectionReportOptions::ByInsurance() const {
    return pgeCollection->currentWidget() == tabByInsurance;
}

// Carries the shared panel to the page now shown, so dates, amounts and selection keep their
// values when the user changes tabs.
void TfrmCollectionReportOptions::pgeCollectionChange() {
    QWidget *Page = ByInsurance() ? tabByInsurance : tabByPatient;
    if (pnlShared->parentWidget() != Page) {
        pnlShared->setParent(Page);
        // Position 0 puts the panel to the left of the page's own groups. Changing the parent has
        // hidden it, so it must be shown again.
        static_cast<QHBoxLayout *>(Page->layout())->insertWidget(0, pnlShared, 1);
        pnlShared->show();
    }
    const QString Whose = ByInsurance() ? CoText("insurance") : CoText("patient");
    // The ampersand marks the shortcut letter, here i and below x. As each label has its amount
    // box as buddy, the shortcut moves the cursor into that box.
    lblMinimum->setText(CoText("M&inimum ") + Whose + CoText(" balance to be included"));
    lblMaximum->setText(CoText("Ma&ximum ") + Whose + CoText(" balance to be included"));
    fraDateSelect->rdoIncludeAllDates->setFocus();
}

void TfrmCollectionReportOptions::AmountsClick() {
    const bool Minimum = rdoMinimum->isChecked() || rdoBoth->isChecked();
    const bool Maximum = rdoMaximum->isChecked() || rdoBoth->isChecked();
    // A box about to be hidden goes back to 0.00. CheckValidity parses both boxes under every
    // choice, so bad text left in a hidden one would block the report with no visible cause.
    if (rdoAllAmounts->isChecked() || rdoMaximum->isChecked())
        edtMinimum->setText(QStringLiteral("0.00"));
    if (rdoAllAmounts->isChecked() || rdoMinimum->isChecked())
        edtMaximum->setText(QStringLiteral("0.00"));
    lblMinimum->setVisible(Minimum);
    edtMinimum->setVisible(Minimum);
    lblMaximum->setVisible(Maximum);
    edtMaximum->setVisible(Maximum);
}

void TfrmCollectionReportOptions::SelectFromClick() {
    grpPatientOptions->setVisible(rdoSpecificPatient->isChecked());
    grpInsuranceOptions->setVisible(rdoSpecificInsurance->isChecked());
    // Clears the patient at every click in this group, even on the choice already made, so a
    // patient picked earlier has to be picked again.
    PatientBox->SetPatientID(0);
}

void TfrmCollectionReportOptions::InsuranceOptionClick() {
    sdfInsurance->setVisible(rdoInsuranceCompany->isChecked());
    sdfInsuranceGroup->setVisible(rdoInsuranceGroup->isChecked());
}

// Transactions cannot be itemized without members. Clearing the members box also clears this one,
// and checking it again enables the transactions box but does not check it.
void TfrmCollectionReportOptions::ItemizeMembersClick(QCheckBox *Members, QCheckBox *Transactions) {
    Transactions->setEnabled(Members->isChecked());
    if (!Members->isChecked())
        Transactions->setChecked(false);
}

bool TfrmCollectionReportOptions::CheckValidity() {
    // Calls the check above TfrmPeriodReportOptions directly, since the date range is tested
    // further down in this method.
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    const QString Problem = CoText("Problem");
    // Returns false in every case, so a caller can report the problem and leave in one statement.
    // The user thus sees one problem at a time, in the order of the tests.
    const auto Issue = [this, &Problem](QWidget *At, const QString &Message) {
        IssueAtControl(At, Problem, Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    Currency Minimum;
    Currency Maximum;
    const QString NotAmount = CoText("%s is not a valid dollar amount.");
    // Both amounts are parsed before the choice is looked at, because the later comparisons use
    // them.
    if (!Currency::TryFromString(edtMinimum->text().trimmed(), Minimum))
        return Issue(edtMinimum,
                     QString(NotAmount).replace(QStringLiteral("%s"), CoText("Minimum Balance")));
    if (!Currency::TryFromString(edtMaximum->text().trimmed(), Maximum))
        return Issue(edtMaximum,
                     QString(NotAmount).replace(QStringLiteral("%s"), CoText("Maximum Balance")));
    // A range of a single day, with equal start and end dates, is accepted.
    if (!fraDateSelect->AllDates() &&
        fraDateSelect->fdpStartDate->SelectedDate() > fraDateSelect->fdpEndDate->SelectedDate())
        return Issue(fraDateSelect->fdpStartDate,
                     CoText("The start date cannot be greater that the end date.  Enter a start "
                            "date that is less than the end date."));
    // A minimum of 0.00 is allowed, but the maximum below must be above zero.
    if ((rdoMinimum->isChecked() || rdoBoth->isChecked()) && Minimum < Currency())
        return Issue(edtMinimum, CoText("The minimum balance cannot be less than 0.00.  Please set "
                                        "the minimum balance higher."));
    if ((rdoMaximum->isChecked() || rdoBoth->isChecked()) && Maximum <= Currency())
        return Issue(edtMaximum, CoText("The maximum balance cannot be less than or equal to "
                                        "0.00.  Please set the maximum balance higher."));
    // Equal bounds are accepted: 50 and 50 select the totals of exactly 50.00.
    if (rdoBoth->isChecked() && Maximum < Minimum)
        return Issue(edtMaximum,
                     CoText("The minimum balance cannot be greater than the maximum balance."));
    // Without a patient the run would select by an insurance choice that is not shown.
    if (rdoSpecificPatient->isChecked() && PatientBox->PatientID() <= 0)
        return Issue(PatientBox->Edit(), CoText("Select the patient to report on."));
    return true;
}

// Reads the controls as they stand and reports no errors. It counts on CheckValidity for amounts
// that can be parsed and dates in order.
TCollectionCriteria TfrmCollectionReportOptions::CollectionCriteria() const {
    TCollectionCriteria C;
    using A = TCollectionCriteria::TAmounts;
    using S = TCollectionCriteria::TSelectFrom;
    C.ByInsurance = ByInsurance();
    C.AllDates = fraDateSelect->AllDates();
    // DateOf drops any time of day, so the range is made of whole days.
    C.StartDate = DateOf(fraDateSelect->fdpStartDate->SelectedDate());
    C.EndDate = DateOf(fraDateSelect->fdpEndDate->SelectedDate());
    C.Amounts = rdoMinimum->isChecked()   ? A::Minimum
                : rdoMaximum->isChecked() ? A::Maximum
                : rdoBoth->isChecked()    ? A::Both
                                          : A::All;
    // The results are ignored because CheckValidity has already tried the same texts.
    Currency::TryFromString(edtMinimum->text().trimmed(), C.Minimum);
    Currency::TryFromString(edtMaximum->text().trimmed(), C.Maximum);
    C.SelectFrom = rdoSpecificPatient->isChecked()     ? S::Patient
                   : rdoSpecificInsurance->isChecked() ? S::Insurance
                                                       : S::All;
    // Read under every choice, but it takes effect just when SelectFrom is Patient.
    C.PatientID = PatientBox->PatientID();
    C.InsuranceGroup = rdoInsuranceGroup->isChecked();
    // Nothing chosen selects nothing.
    C.InsuranceKey = C.InsuranceGroup ? std::max(sdfInsuranceGroup->DataIDInteger(), 0)
                                      : std::max(sdfInsurance->DataIDInteger(), 0);
    // A combo box with no current item gives -1, which is raised to 0, the first item.
    C.SentToCollections =
        TCollectionCriteria::TSentToCollections(std::max(cboSentToCollections->currentIndex(), 0));
    // The -1 tells AddChargeConditions to leave the provider out of the query.
    C.DoctorID = fraDoctor->IsAllSelected() ? -1 : fraDoctor->SelectedIntegerKey();
    C.PatientAndInsurance = rdoPatientAndInsurance->isChecked();
    if (C.ByInsurance) {
        C.ItemizeFamilyMembers = chkInsItemizeFamilyMembers->isChecked();
        // Members are tested again here, so the criteria cannot ask for transactions without them,
        // whatever the boxes say.
        C.ItemizeTransactions = C.ItemizeFamilyMembers && chkInsItemizeTransactions->isChecked();
        // The number's meaning depends on the report. Here 0 is name and 1 balance, while the
        // patient report below uses 0 for ID, 1 for name and 2 for balance.
        C.SortBy = rdoSortInsuranceBalance->isChecked() ? 1 : 0;
    } else {
        C.ItemizeFamilyMembers = chkPatItemizeFamilyMembers->isChecked();
        C.ItemizeTransactions = C.ItemizeFamilyMembers && chkPatItemizeTransactions->isChecked();
        C.SortBy = rdoSortPatientName->isChecked() ? 1 : rdoSortPatientBalance->isChecked() ? 2 : 0;
    }
    return C;
}

// Words the criteria for the report's heading. It goes through CollectionCriteria, so dates,
// amounts and sort order are described by the same rules that select the charges.
QStringList TfrmCollectionReportOptions::Description() const {
    const TCollectionCriteria C = CollectionCriteria();
    using A = TCollectionCriteria::TAmounts;
    QStringList Lines;
    const auto Day = [](TDateTime Value) {
        // In this format mm stands for the month, so March 5, 2020 prints as 03/05/2020.
        return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Value);
    };
    Lines << (C.AllDates ? CoText("All Dates")
                         : CoText("Specific Date Range: ") + Day(C.StartDate) +
                               QStringLiteral(" - ") + Day(C.EndDate));
    switch (C.Amounts) {
    case A::All:
        Lines << CoText("All Balances");
        break;
    case A::Minimum:
        Lines << CoText("Minimum Balance: ") + BillingReportMoney(C.Minimum);
        break;
    case A::Maximum:
        Lines << CoText("Maximum Balance: ") + BillingReportMoney(C.Maximum);
        break;
    case A::Both:
        Lines << CoText("Specific Balance: ") + BillingReportMoney(C.Minimum) +
                     QStringLiteral(" - ") + BillingReportMoney(C.Maximum);
        break;
    }
    // The names are taken from the controls, as the criteria hold nothing but keys for them.
    if (rdoSpecificPatient->isChecked())
        Lines << CoText("Specific Patient: ") + PatientBox->Edit()->text();
    else if (rdoSpecificInsurance->isChecked() && rdoInsuranceGroup->isChecked())
        Lines << CoText("Specific Insurance Group: ") + sdfInsuranceGroup->DataName();
    else if (rdoSpecificInsurance->isChecked())
        Lines << CoText("Specific Insurance: ") + sdfInsurance->DataName();
    else
        Lines << CoText("Selected From Transactions/Balances Owed By Patients and Insurance");
    Lines << fraDoctor->GenerateDesc();
    // Indexed by the value of SentToCollections, so the texts must follow the order of that type.
    // They stay untranslated in the table and go through CoText when used.
    static const char *const Sent[] = {"Sent to Collections: Any", "Sent to Collections: Yes",
                                       "Sent to Collections: No"};
    Lines << CoText(Sent[int(C.SentToCollections)]);
    if (C.ByInsurance) {
        Lines << (C.SortBy == 1 ? CoText("Sorted by Total Balance")
                                : CoText("Sorted by Insurance Name"));
    } else {
        Lines << (C.PatientAndInsurance ? CoText("Including Patient and Insurance Balances")
                                        : CoText("Including Patient Balance Only"));
        Lines << (C.SortBy == 1   ? CoText("Sorted by Patient Name")
                  : C.SortBy == 2 ? CoText("Sorted by Total Balance")
                                  : CoText("Sorted by Patient ID"));
        if (C.ItemizeFamilyMembers)
            Lines << CoText("Show Itemized Family Members");
    }
    return Lines;
}

void TfrmCollectionReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Criteria and heading are both taken before the run starts, so the report describes the
    // settings it was made with.
    const TCollectionCriteria C = CollectionCriteria();
    const QStringList Lines = Description();
    // Owns the report until Run takes over, so a run that ends early destroys the window together
    // with its tables.
    std::unique_ptr<TfrmCollectionReportBase> Report;
    // Exactly one of these two gets set, to the same window the owner holds. They keep its real
    // type, which the Fill overloads and the options below need.
    TfrmCollectionReportByPatientBalance *ByPatient = nullptr;
    TfrmCollectionReportByInsuranceBalance *ByInsurance = nullptr;
    if (C.ByInsurance)
        Report.reset(ByInsurance = TfrmZOLTForm::Create<TfrmCollectionReportByInsuranceBalance>(
                         &Application()));
    else
        Report.reset(
            ByPatient = TfrmZOLTForm::Create<TfrmCollectionReportByPatientBalance>(&Application()));
    const bool Done = RunStatus([this, &C, ByPatient, ByInsurance] {
        // The entry is written before the selection starts, so a run that is cancelled or finds
        // nothing is logged too. Without a logged-in user or a log it is skipped.
        if (TZOLTGlobals *Globals = ZOLTGlobals();
            Globals && Globals->Login && Globals->Login->LoggedIn())
            if (TZOLTLogging *Log = Globals->Login->Log())
                Log->AddLogEntry(ClActivityAction, Globals->Login->UserName, 0,
                                 C.ByInsurance
                                     ? QStringLiteral("Collection Report - By Insurance Balance")
                                     : QStringLiteral("Collection Report - By Patient Balance"));
        stsProcess->SetStatusMessage(CoText("Choosing transactions..."));
        // A false result ends the reading of charges, and Fill then returns Cancelled.
        const TPeriodProgress Progress = [this](int Percent) {
            return PatientStatistics::Step(*stsProcess, Percent);
        };
        const auto Result = ByPatient ? TCollectionReportSelection::Fill(C, *ByPatient, Progress)
                                      : TCollectionReportSelection::Fill(C, *ByInsurance, Progress);
        // Just the empty result is explained to the user. A cancelled one gets no message here.
        if (Result == TCollectionReportSelection::TResult::Empty)
            AbortWith(CoText("There are no accounts or transactions that matched the criteria that "
                             "you specificed."));
    });
    if (!Done)
        return;
    // The options have to be in place before Run. They repeat the itemizing choices Fill worked
    // with, so the report expects the detail that was gathered.
    if (ByPatient) {
        ByPatient->Options.Preview = Preview;
        ByPatient->Options.ItemizeFamilyMembers = C.ItemizeFamilyMembers;
        ByPatient->Options.ItemizeTransactions = C.ItemizeTransactions;
    } else {
        ByInsurance->Options.Preview = Preview;
        ByInsurance->Options.ItemizeFamilyMembers = C.ItemizeFamilyMembers;
        ByInsurance->Options.ItemizeTransactions = C.ItemizeTransactions;
        ByInsurance->Options.ShowPatientAccounts = chkShowFamilyAccounts->isChecked();
        ByInsurance->Options.PrintRespPartyInfo = chkPrintRespPartyInfo->isChecked();
    }
    // The report frees itself after its print or preview.
    Report.release()->Run(Lines, Preview);
}

namespace {

// Registers the options window during static initialisation and removes it at exit, so the
// object's existence is all that is needed.
const struct TCollectionReportRegistrar {
    TCollectionReportRegistrar() {
        SetBillingReportOpener(ClItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmCollectionReportOptions>());
    }
    ~TCollectionReportRegistrar() { ClearBillingReportOpener(ClItemID); }
} CollectionReportRegistrar;

} // namespace
