#pragma once

#include "uStatementInclude.h"

#include "RTL/Components.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TKelStatus;
class TStatementTableBuffer;

// The statement builder: turns criteria into one statement set, a new statement number and its
// rows in the working tables (StateInf, StateBat, StatePat, StatePa1, StateTr1, StateTr2,
// StateDet, StateDia, StatePrc, StateInR, StateEmp), which alone the printed statements read.
// Each run lives in the progress dialog; rows are buffered per table and sent in one apply per
// table per step. Every value reaches the SQL as a bound parameter.
class TdatStatementOptionsData : public TComponent {
    KV_CLASS(TdatStatementOptionsData, TComponent)

public:
    explicit TdatStatementOptionsData(TComponent *AOwner = nullptr);
    ~TdatStatementOptionsData() override;

    // The new statement number, or -1 when nothing matched, the run was cancelled or failed:
    // then no row of the set is left and the error (not a cancel) has been shown. May write
    // the default batch size back into Params.
    int PreparePatientStatements(TStatementSelectParamsPatient &Params);
    int PrepareEmployerStatements(TStatementSelectParamsEmployer &Params);

    // "Insurance Claim with Dr. ...": the text of a printed line, cut to 100 characters.
    QString BuildTransactionDescription(const QString &TransactionType, int DetailID,
                                        const QString &DoctorName);

    TKelStatus *stsStatement = nullptr;
    // Called as each step begins, with its name; a failure raised here fails the run.
    std::function<void(const QString &Step)> OnStep;

private:
    struct TPatientRow;
    void GeneratePatientStatements();
    void GenerateEmployerStatements();
    void GatherLinkedTransactions();
    void BuildStatementDetails(bool Receipt);
    void BuildStatementDiagnoses();
    void BuildStatementProcedures();
    void BuildPaymentRemarks();
    void CalculateAging(bool WholeFamily);
    // Batches over StatePat (patients) or StateEmp; answers the number of batches.
    int BuildBatches(int &NumberPerBatch, bool Employers);
    void InsertStatementInformation(int Statements, int Batches, TStatementTarget Target);
    int Run(const std::function<void()> &Generator);
    void Step(const QString &Name);
    void NextStage(const QString &Status = {});
    // Lets the dialog repaint; true when the user cancelled.
    bool Yield(int Position, int Count, int From, int To);
    QString DoctorName(int DoctorID);

    TStatementSelectParamsPatient *FPatientParams = nullptr;
    TStatementSelectParamsEmployer *FEmployerParams = nullptr;
    int FStatementID = -1;
    int FStage = 0;
    bool FNothingMatched = false;
    std::map<int, QString> FDoctorNames;
    std::map<std::pair<QString, int>, QString> FDetails;
    struct TPaymentDetail {
        QString Type;
        QString Number;
        QString PayerName;
    };
    std::map<int, TPaymentDetail> FPayments;
};
