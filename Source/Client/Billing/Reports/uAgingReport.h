#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBillingReportPatientBox;
class TInsuranceGroupSelectDataFrame;
class TInsuranceSelectDataFrame;
class TKelDatePicker;
class TKelStatus;
class TMemDataSet;
class TQRBand;
class TQRChildBand;
class TQRGroup;
class TQRSubDetail;
class TReportCriteriaDoctorFrame;
class TReportSql;
class TZOLTDataList;

// What an aging run selects and how it groups.
struct TAgingCriteria {
    bool Patients = true;
    bool Insurance = true;
    bool AllDates = true;
    TDateTime StartDate;
    TDateTime EndDate;
    // A specific patient (Patients Only), 0 for all.
    int PatientID = 0;
    // A specific company or group (Insurance Only), 0 for all.
    int InsuranceID = 0;
    int InsuranceGroupID = 0;
    // 0 or below: all providers.
    int DoctorID = 0;
    bool HideCollections = false;
    bool Minimum = false;
    Currency MinAmount;
    bool TotalsOnly = false;
    bool ItemizeUnderIns = false;
    // The day ages are counted to: the current date when zero.
    TDateTime Today;
};

// The aging pass, window-free: what visits' lines and miscellaneous charges still owe, by
// patient and by insurance company, in five buckets and a total.
class TAgingReportData : public TComponent {
    KV_CLASS(TAgingReportData, TComponent)

public:
    // The key of the row of insurance owed that no company can be given.
    static constexpr int UnassignedInsuranceID = -1;

    explicit TAgingReportData(TComponent *AOwner = nullptr);
    ~TAgingReportData() override;

    // The bucket (0 "0 - 30" to 4 "121+") of an amount dated ADate: the accounting's own age
    // rule, a date after today counting as current.
    static int BucketOf(TDateTime ADate, TDateTime AToday);

    // Progress gets the whole percent of rows read and answers false to stop.
    using TProgress = std::function<bool(int Percent)>;
    // Fills cdsReport and cdsPatToIns afresh; false when Progress stopped it (the rows read so
    // far stay).
    bool Run(const TAgingCriteria &Criteria, const TProgress &Progress);
    // The statement of the visits' lines (Lines) or of the miscellaneous charges.
    static TReportSql ChargesSql(const TAgingCriteria &Criteria, bool Lines);

    // "ID", "IDType" ("I" or "P"), "IDName", "D030", "D3160", "D6190", "D91120", "D121Plus",
    // "Total", "PatientClass"; indexed on IDType, then IDName.
    TMemDataSet *cdsReport = nullptr;
    // The same, plus "ParentID": the insurance row a patient's part belongs to.
    TMemDataSet *cdsPatToIns = nullptr;
};

// The option set the report window prints by.
struct TAgingOptionSet {
    TDateTime StartDate;
    TDateTime EndDate;
    Currency MinAmount;
    bool Patients = false;
    bool Insurance = false;
    int PatientID = 0;
    QString PatientName;
    int InsuranceID = 0;
    QString InsuranceName;
    int InsuranceGroupID = 0;
    QString InsuranceGroupName;
    int DoctorID = 0;
    QString DoctorName;
    bool GroupByDoctor = false;
    bool Itemize = false;
    bool ShowTotals = false;
    bool Spacer = false;
    bool Preview = false;
    bool ItemizePatientsUnderIns = false;
};

// "Aging Report": insurance rows, then patient rows, each section with its footer, and the
// grand totals.
class TfrmAgingReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmAgingReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmAgingReport(TComponent *AOwner);
    ~TfrmAgingReport() override;

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void OpenDatasets() override;

    TAgingOptionSet OptionSet;
    TAgingReportData *datAging = nullptr;
    TMemDataSet *cdsReport = nullptr;
    TMemDataSet *cdsPatToIns = nullptr;

    TQRBand *bndColumnHeader = nullptr;
    TQRGroup *grpIDType = nullptr;
    TQRBand *bndGroupFooter = nullptr;
    TQRSubDetail *bndItemized = nullptr;
    TQRChildBand *bndSpacer = nullptr;
    TQRChildBand *bndRowSpacer = nullptr;
    TQRBand *bndSummary = nullptr;

private:
    using TSums = std::array<Currency, 5>;
    void DetailBeforePrint();
    void PlaceColumns(TQRCustomBand *Band, TMemDataSet *Data);
    static QString SumText(const TSums &Sums, int Bucket);

    // The section whose rows print now: its footer prints once the next section's row is read.
    bool FInsuranceSection = true;
    // The current row lists its company's patients under it.
    bool FItemizeRow = false;
    TSums FGrand{};
    TSums FSection{};
    QList<TQRPrintable *> FIDTexts;
    QList<TQRPrintable *> FNameTexts;
};

class TfrmAgingReportOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmAgingReportOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmAgingReportOptions(TComponent *AOwner);
    ~TfrmAgingReportOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void Print(bool Preview) override;

    // The criteria as the window shows them.
    TAgingCriteria Criteria() const;
    // The report's description lines, in the order they print.
    QStringList DescriptionLines() const;

    void ShowClick();
    void PatientOptionClick();
    void InsuranceOptionClick();
    void DatesClick();
    void AmountsClick();
    void stsAgingStartProcessing();

    QGroupBox *grpPatient = nullptr;
    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QLabel *lblPatient = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;
    QGroupBox *grpInsurance = nullptr;
    QRadioButton *rdoAllInsurance = nullptr;
    QRadioButton *rdoSpecificInsurance = nullptr;
    QRadioButton *rdoSpecificInsuranceGroup = nullptr;
    QLabel *lblInsurance = nullptr;
    TInsuranceSelectDataFrame *sdfInsurance = nullptr;
    QLabel *lblInsuranceGroup = nullptr;
    TInsuranceGroupSelectDataFrame *sdfInsuranceGroup = nullptr;
    QGroupBox *grpDates = nullptr;
    QRadioButton *rdoAllDates = nullptr;
    QRadioButton *rdoCustomDates = nullptr;
    QLabel *lblStartDate = nullptr;
    TKelDatePicker *dtpStartDate = nullptr;
    QLabel *lblEndDate = nullptr;
    TKelDatePicker *dtpEndDate = nullptr;
    QGroupBox *grpAmounts = nullptr;
    QRadioButton *rdoMinimum = nullptr;
    QRadioButton *rdoAllAmounts = nullptr;
    QLabel *lblMinimum = nullptr;
    QLineEdit *edtMinimum = nullptr;
    QGroupBox *grpShow = nullptr;
    QRadioButton *rdoPatientsAndInsurance = nullptr;
    QRadioButton *rdoPatientsOnly = nullptr;
    QRadioButton *rdoInsuranceOnly = nullptr;
    QCheckBox *chkItemizeUnderIns = nullptr;
    QCheckBox *chkHideCollections = nullptr;
    QGroupBox *grpDisplay = nullptr;
    QCheckBox *chkShowTotalsOnly = nullptr;
    QCheckBox *chkSpacer = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TKelStatus *stsAging = nullptr;

    void FormShow(TObject *Sender) override;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
    TfrmAgingReport *FReport = nullptr;
};

// Opens the options window of the "Aging Report" item.
class TAgingReportWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TAgingReportWrapper();
};
