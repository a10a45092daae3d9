#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

#include <QSet>

class QLabel;
class TBillingReportPatientBox;
class TReportCriteriaDoctorFrame;
class TfraDiagnosisMultiSelect;

// The visits carrying at least one chosen diagnosis, counted once each per period.
class TdatDiagnosisUsageData : public TComponent {
    KV_CLASS(TdatDiagnosisUsageData, TComponent)

public:
    explicit TdatDiagnosisUsageData(TComponent *AOwner = nullptr);
    ~TdatDiagnosisUsageData() override;

    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // PeriodDate (the period's first matching visit), Legend, NumberOfDiagnosis; Visits gets
    // the number of visits read. False when Progress stopped it.
    static bool Fill(const TPeriodCriteria &Criteria, const QSet<QString> &Diagnoses,
                     TMemDataSet &Periods, int &Visits, const TPeriodProgress &Progress);

    TMemDataSet *cdsGraphing = nullptr;
};

class TfrmDiagnosisUsageOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisUsageOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmDiagnosisUsageOptions(TComponent *AOwner);
    ~TfrmDiagnosisUsageOptions() override;

    void FormShow(TObject *Sender) override;
    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    // The chosen codes' IDs as text.
    QSet<QString> Diagnoses() const;
    void Graph() override;
    void PatientOptionClick();

    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QLabel *lblPatient = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;
    TfraDiagnosisMultiSelect *fraDiagnosis = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
};
