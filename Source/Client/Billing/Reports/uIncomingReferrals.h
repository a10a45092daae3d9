#pragma once

#include "uPeriodReports.h"

#include "RTL/Components.h"

#include <memory>

class QLabel;
class QRadioButton;
class QSpinBox;
class TBillingReportPatientBox;
class TReferDoctorReportCriteriaFrame;
class TfraDoctorSelect;

// The visits one referring provider sent, counted per period, dated by the period's first visit.
class TdatIncomingReferralUsageData : public TComponent {
    KV_CLASS(TdatIncomingReferralUsageData, TComponent)

public:
    explicit TdatIncomingReferralUsageData(TComponent *AOwner = nullptr);
    ~TdatIncomingReferralUsageData() override;

    static TReportSql Sql(const TPeriodCriteria &Criteria, int ReferDoctorID);
    // Legend, PeriodDate, NumberOfReferrals; false when Progress stopped it.
    bool Fill(const TPeriodCriteria &Criteria, int ReferDoctorID, const TPeriodProgress &Progress);

    TMemDataSet *cdsData = nullptr;
};

class TfrmIncomingReferralUsageOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmIncomingReferralUsageOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmIncomingReferralUsageOptions(TComponent *AOwner);
    ~TfrmIncomingReferralUsageOptions() override;

    void FormShow(TObject *Sender) override;
    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    int ReferDoctorID() const;
    void Graph() override;
    void PatientOptionClick();

    TReferDoctorReportCriteriaFrame *fraReferDoctor = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QLabel *lblPatient = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;
};

// The referring providers ranked by the visits or the patients they sent.
class TdatTopIncomingReferralsData : public TComponent {
    KV_CLASS(TdatTopIncomingReferralsData, TComponent)

public:
    explicit TdatTopIncomingReferralsData(TComponent *AOwner = nullptr);
    ~TdatTopIncomingReferralsData() override;

    // Per patient and referring provider (above 0): RefCount, PatientID, ReferredByID.
    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // The top N into cdsData (Rows: how many the query gave); false when Progress stopped it.
    bool Fill(const TPeriodCriteria &Criteria, bool ByPatients, int N, int &Rows,
              const TPeriodProgress &Progress);

    // ReferralID, ReferralDescription, NumOfReferrals, OrderID; index "Index1".
    TMemDataSet *cdsData = nullptr;
};

class TfrmTopIncomingReferralsOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmTopIncomingReferralsOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmTopIncomingReferralsOptions(TComponent *AOwner);
    ~TfrmTopIncomingReferralsOptions() override;

    TPeriodCriteria Criteria() const override;
    void Graph() override;

    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QSpinBox *edtTopValues = nullptr;
    QRadioButton *rdoVisits = nullptr;
    QRadioButton *rdoPatients = nullptr;
};
