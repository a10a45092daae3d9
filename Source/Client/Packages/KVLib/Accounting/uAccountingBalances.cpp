// The patients' and families' BALANCE rows, computed from the owed totals of their posted
// charges and their unapplied payments.

#include "uAccounting.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

std::unique_ptr<TZOLTAbstractQuery> MakeQuery(std::initializer_list<const char *> Lines) {
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    for (const char *Line : Lines)
        Query->SQL()->Add(QLatin1String(Line));
    return Query;
}

// Starts the global transaction when none is open and ends only one it started: a caller's
// own transaction gets every statement in its batch. Without a back end's control (inside the
// server) the run is part of the transaction its caller holds.
class TOwnTransaction {
public:
    TOwnTransaction() {
        TInterfacePtr<IZOLTTransControl> &Control = DefaultTrans();
        if (Control && !Control->InTransaction()) {
            Control->StartTransaction();
            FStarted = true;
        }
    }
    ~TOwnTransaction() {
        if (FStarted && DefaultTrans())
            DefaultTrans()->Rollback();
    }
    void Commit() {
        if (FStarted) {
            FStarted = false;
            DefaultTrans()->Commit();
        }
    }

private:
    bool FStarted = false;
};

// One stored BALANCE row's figures.
struct TBalanceRow {
    Currency Balance;
    Currency BalanceIns;
    Currency EmployerBalance;
    TDateTime LastVisitDate;
    TDateTime LastPatientPaymentDate;
};

TDateTime DateOrZero(const TField *Field) {
    return Field->IsNull() ? TDateTime() : Field->AsDateTime();
}

// The nine statements of a run, made once.
class TBalanceQueries {
public:
    TBalanceQueries()
        : Owed(MakeQuery({"SELECT", "TRANS.PATIENTID,", "Sum(TRANPAID.PATIENTOWES) AS PATIENTOWES,",
                          "Sum(TRANPAID.INSURANCEOWES) AS INSURANCEOWES,",
                          "Sum(TRANPAID.EMPLOYEROWES) AS EMPLOYEROWES,",
                          "Sum(TRANPAID.PATIENTOWES + TRANPAID.INSURANCEOWES + "
                          "TRANPAID.EMPLOYEROWES) AS TOTAL",
                          "FROM TRANS INNER JOIN TRANPAID ON TRANS.TRANSACTIONID = "
                          "TRANPAID.TRANSACTIONID",
                          "WHERE POSTSTATUS = :PostStatus AND PATIENTID = :PatientID",
                          "GROUP BY TRANS.PATIENTID"}))
        // The family's rows one by one rather than summed by the server: the rows this run
        // wrote are still in the batch, and the server would sum the old ones.
        , FamilyRows(MakeQuery(
              {"SELECT", "BALANCE.PATIENTID,", "BALANCE.BALANCE,", "BALANCE.BALANCEINS,",
               "BALANCE.EMPLOYERBALANCE,", "BALANCE.LASTVISITDATE,",
               "BALANCE.LASTPATIENTPAYMENTDATE",
               "FROM BALANCE INNER JOIN PATIENTS ON BALANCE.PATIENTID = PATIENTS.PATIENTID",
               "WHERE BALANCE.BALANCETYPE = :BalanceType AND ((PATIENTS.RESPONSIBLEPATIENTID = "
               ":RespPatientID) OR (PATIENTS.RESPONSIBLEPATIENTID = 0 AND PATIENTS.PATIENTID = "
               ":RespPatientID))"}))
        , Unapplied(MakeQuery({"SELECT", "Sum(TRANS.TRANSACTIONAMOUNT) AS UNAPPLIED", "FROM TRANS",
                               "WHERE TRANS.PATIENTID = :PatientID AND TRANS.LINKEDTRANSACTIONID "
                               "= 0 AND TRANS.TRANSACTIONTYPE = :TransactionType"}))
        , LastVisit(MakeQuery({"SELECT FIRST 1 TransactionDate FROM Trans WHERE TRANSACTIONTYPE = "
                               "'V' AND PATIENTID = :PatientID",
                               "ORDER BY TransactionDate DESC"}))
        , LastPayment(MakeQuery({"SELECT FIRST 1 TransactionDate FROM Trans",
                                 "INNER JOIN PAYMENTS ON (TRANS.DETAILID = PAYMENTS.PAYMENTID) AND "
                                 "(TRANS.TRANSACTIONTYPE = 'P')",
                                 "WHERE TRANS.TRANSACTIONTYPE = 'P' AND TRANS.PATIENTID = "
                                 ":PatientID AND PAYMENTS.PAYMENTTYPE <> 'I'",
                                 "ORDER BY TransactionDate DESC"}))
        , RowExists(MakeQuery({"SELECT Count(BALANCE) BALCOUNT FROM BALANCE WHERE BALANCETYPE = "
                               ":BalanceType AND PatientID = :PatientID"}))
        , Update(MakeQuery({"UPDATE BALANCE SET BALANCE = :Balance, BALANCEINS = :BalanceIns, "
                            "EMPLOYERBALANCE = :EmployerBalance, LASTVISITDATE = :LastVisitDate, "
                            "LASTPATIENTPAYMENTDATE = :LastPatientPaymentDate",
                            "WHERE BalanceType = :BalanceType AND PATIENTID = :PatientID"}))
        , Insert(MakeQuery({"INSERT INTO BALANCE (BALANCE, BALANCEINS, EMPLOYERBALANCE, "
                            "LASTVISITDATE, LASTPATIENTPAYMENTDATE, PATIENTID, BALANCETYPE) VALUES "
                            "(:Balance, :BalanceIns, :EmployerBalance, :LastVisitDate, "
                            ":LastPatientPaymentDate, :PatientID, :BalanceType)"}))
        , Responsible(MakeQuery(
              {"SELECT ResponsiblePatientID FROM Patients WHERE PatientID = :PatientID"})) {}

    // The patient's responsible party; the patient himself when there is none.
    int ResponsibleOf(int PatientID) {
        Open(*Responsible, {{"PatientID", PatientID}});
        int R = Responsible->Eof()
                    ? 0
                    : Responsible->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
        Responsible->Close();
        return R == 0 ? PatientID : R;
    }

    TBalanceRow PatientRow(int PatientID) {
        Currency P, I, E;
        Open(*Owed, {{"PostStatus", QStringLiteral("P")}, {"PatientID", PatientID}});
        if (!Owed->Eof()) {
            P = Owed->FieldByName(QStringLiteral("PATIENTOWES"))->AsCurrency();
            I = Owed->FieldByName(QStringLiteral("INSURANCEOWES"))->AsCurrency();
            E = Owed->FieldByName(QStringLiteral("EMPLOYEROWES"))->AsCurrency();
        }
        Owed->Close();
        Open(*Unapplied, {{"PatientID", PatientID}, {"TransactionType", QStringLiteral("P")}});
        if (!Unapplied->Eof())
            P += Unapplied->FieldByName(QStringLiteral("UNAPPLIED"))->AsCurrency();
        Unapplied->Close();

        TBalanceRow Row;
        Row.Balance = P + I + E;
        Row.BalanceIns = P + E;
        Row.EmployerBalance = E;
        Row.LastVisitDate = FirstDate(*LastVisit, PatientID);
        Row.LastPatientPaymentDate = FirstDate(*LastPayment, PatientID);
        return Row;
    }

    // The sums over the family's "P" rows, with the rows Written by this run in place of what
    // the server still has.
    TBalanceRow FamilyRow(int ResponsiblePatientID, const QHash<int, TBalanceRow> &Written) {
        QHash<int, TBalanceRow> Members;
        Open(*FamilyRows,
             {{"BalanceType", QStringLiteral("P")}, {"RespPatientID", ResponsiblePatientID}});
        for (; !FamilyRows->Eof(); FamilyRows->Next()) {
            const int ID = FamilyRows->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
            TBalanceRow Row;
            Row.Balance = FamilyRows->FieldByName(QStringLiteral("BALANCE"))->AsCurrency();
            Row.BalanceIns = FamilyRows->FieldByName(QStringLiteral("BALANCEINS"))->AsCurrency();
            Row.EmployerBalance =
                FamilyRows->FieldByName(QStringLiteral("EMPLOYERBALANCE"))->AsCurrency();
            Row.LastVisitDate =
                DateOrZero(FamilyRows->FieldByName(QStringLiteral("LASTVISITDATE")));
            Row.LastPatientPaymentDate =
                DateOrZero(FamilyRows->FieldByName(QStringLiteral("LASTPATIENTPAYMENTDATE")));
            Members.insert(ID, Row);
        }
        FamilyRows->Close();
        // A member written by this run but not yet stored has no row on the server to find;
        // its membership is checked through the responsible party this run found for it.
        for (auto It = Written.begin(); It != Written.end(); ++It)
            if (FamilyOf.value(It.key()) == ResponsiblePatientID || Members.contains(It.key()))
                Members.insert(It.key(), It.value());

        TBalanceRow Sum;
        for (const TBalanceRow &Row : std::as_const(Members)) {
            Sum.Balance += Row.Balance;
            Sum.BalanceIns += Row.BalanceIns;
            Sum.EmployerBalance += Row.EmployerBalance;
            Sum.LastVisitDate = std::max(Sum.LastVisitDate, Row.LastVisitDate);
            Sum.LastPatientPaymentDate =
                std::max(Sum.LastPatientPaymentDate, Row.LastPatientPaymentDate);
        }
        return Sum;
    }

    bool RowStored(const QString &BalanceType, int PatientID) {
        Open(*RowExists, {{"BalanceType", BalanceType}, {"PatientID", PatientID}});
        const bool Found = !RowExists->Eof() &&
                           RowExists->FieldByName(QStringLiteral("BALCOUNT"))->AsInteger() > 0;
        RowExists->Close();
        return Found;
    }

    void Write(bool Exists, const TBalanceRow &Row, const QString &BalanceType, int PatientID) {
        TZOLTAbstractQuery &Statement = Exists ? *Update : *Insert;
        Statement.ParamByName(QStringLiteral("Balance"))->SetAsCurrency(Row.Balance);
        Statement.ParamByName(QStringLiteral("BalanceIns"))->SetAsCurrency(Row.BalanceIns);
        Statement.ParamByName(QStringLiteral("EmployerBalance"))
            ->SetAsCurrency(Row.EmployerBalance);
        SetDate(Statement, "LastVisitDate", Row.LastVisitDate);
        SetDate(Statement, "LastPatientPaymentDate", Row.LastPatientPaymentDate);
        Statement.ParamByName(QStringLiteral("BalanceType"))->SetAsString(BalanceType);
        Statement.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Statement.ExecSQL();
    }

    // Responsible party by patient, for the patients this run wrote.
    QHash<int, int> FamilyOf;

private:
    static void Open(TZOLTAbstractQuery &Query,
                     std::initializer_list<std::pair<const char *, Variant>> Params) {
        Query.Close();
        for (const auto &[Name, Value] : Params)
            Query.ParamByName(QLatin1String(Name))->SetValue(Value);
        Query.Open();
    }

    TDateTime FirstDate(TZOLTAbstractQuery &Query, int PatientID) {
        Open(Query, {{"PatientID", PatientID}});
        const TDateTime Result =
            Query.Eof() ? TDateTime()
                        : DateOrZero(Query.FieldByName(QStringLiteral("TransactionDate")));
        Query.Close();
        return Result;
    }

    // An unknown date (0) is stored as NULL.
    static void SetDate(TZOLTAbstractQuery &Statement, const char *Name, TDateTime Value) {
        TParam *Param = Statement.ParamByName(QLatin1String(Name));
        Param->SetDataType(TFieldType::ftDateTime);
        if (Value == TDateTime())
            Param->Clear();
        else
            Param->SetAsDateTime(Value);
    }

    std::unique_ptr<TZOLTAbstractQuery> Owed, FamilyRows, Unapplied, LastVisit, LastPayment,
        RowExists, Update, Insert, Responsible;
};

} // namespace

void TAccounting::UpdatePatientBalances(const std::vector<TUpdatePatientBalance> &PatientList) {
    if (PatientList.empty())
        return;
    FPatientList = &PatientList;
    try {
        RunWork(int(PatientList.size()), QStringLiteral("Updating Patient Balances..."),
                [this] { ProcessPatientBalances(); });
    } catch (...) {
        FPatientList = nullptr;
        throw;
    }
    FPatientList = nullptr;
}

void TAccounting::UpdateSinglePatientBalance(int PatientID) {
    UpdatePatientBalances({TUpdatePatientBalance{PatientID}});
}

// Every row of the run, the patients' and their families', goes to the server in one batch:
// a run that fails stores none of them. Reads go to the server at once and so do not see the
// rows already written by the run; those are kept here and used in their place.
void TAccounting::ProcessPatientBalances() {
    const std::vector<TUpdatePatientBalance> &List = *FPatientList;
    const int Count = int(List.size());
    TBalanceQueries Queries;
    TOwnTransaction Transaction;
    QHash<int, TBalanceRow> WrittenPatients;
    QSet<int> WrittenFamilies;
    for (int k = 0; k < Count; ++k) {
        SetStepProgress(k, Count);
        const int X = List[size_t(k)].PatientID;
        const int R = Queries.ResponsibleOf(X);

        const TBalanceRow Own = Queries.PatientRow(X);
        const bool OwnExists =
            WrittenPatients.contains(X) || Queries.RowStored(QStringLiteral("P"), X);
        Queries.Write(OwnExists, Own, QStringLiteral("P"), X);
        WrittenPatients.insert(X, Own);
        Queries.FamilyOf.insert(X, R);

        const TBalanceRow Family = Queries.FamilyRow(R, WrittenPatients);
        const bool FamilyExists =
            WrittenFamilies.contains(R) || Queries.RowStored(QStringLiteral("F"), R);
        Queries.Write(FamilyExists, Family, QStringLiteral("F"), R);
        WrittenFamilies.insert(R);
    }
    Transaction.Commit();
}
