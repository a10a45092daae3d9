#pragma once

#include "uPeriodReports.h"

#include "RTL/Currency.h"

#include <memory>

class QRadioButton;
class TReportCriteriaDoctorFrame;
class TZOLTDataList;

enum class TCreditBalanceSort { cbsPatientID = 0, cbsPatientName = 1, cbsChartNumber = 2 };
// "Balances To Show": both stages, stage 1 on insurance owed only, or on patient owed only.
enum class TCreditBalancesToShow { Both = 0, InsuranceOnly = 1, PatientOnly = 2 };

struct TCreditBalanceCriteria {
    TCreditBalancesToShow Show = TCreditBalancesToShow::Both;
    bool AllDates = true;
    TDateTime StartDate;
    TDateTime EndDate;
    // Below 0: all providers.
    int DoctorID = -1;
};

// "Credit Balances": the patients with money in their favour, each with its credit rows oldest
// first, and the grand totals of the patients' balances.
class TfrmCreditBalance : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmCreditBalance, TfrmZOLTReportGeneric)

public:
    struct TCreditBalanceOptionSet {
        bool Preview = false;
        TCreditBalanceSort SortBy = TCreditBalanceSort::cbsPatientID;
    };

    explicit TfrmCreditBalance(TComponent *AOwner = nullptr);
    ~TfrmCreditBalance() override;

    // The owed amounts below -0.005 (stage 1) and, unless insurance credits only, the payments
    // applied to no charge (stage 2). Stage tells each stage's number before it reads.
    static TReportSql StageSql(int Stage, const TCreditBalanceCriteria &Criteria);
    // False when Progress stopped it.
    bool Collect(const TCreditBalanceCriteria &Criteria, const std::function<void(int)> &Stage,
                 const TPeriodProgress &Progress);
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void Run();

    TCreditBalanceOptionSet Options;
    TMemDataSet *cdsReport = nullptr;
    TMemDataSet *cdsDetails = nullptr;
    Currency FTotPat;
    Currency FTotIns;

private:
    void AddPatient(int PatientID);
};

class TfrmCreditBalanceOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmCreditBalanceOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmCreditBalanceOptions(TComponent *AOwner);
    ~TfrmCreditBalanceOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool CheckValidity() override;
    TCreditBalanceCriteria CreditCriteria() const;
    void Print(bool Preview) override;

    QRadioButton *rdoSortUniqueID = nullptr;
    QRadioButton *rdoSortPatientName = nullptr;
    QRadioButton *rdoSortChartNumber = nullptr;
    QRadioButton *rdoBoth = nullptr;
    QRadioButton *rdoInsuranceOnly = nullptr;
    QRadioButton *rdoPatientOnly = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
};
