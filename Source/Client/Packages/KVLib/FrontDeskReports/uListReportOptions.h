#pragma once

#include "KVLibGlobal.h"
#include "uReportOptionsFastReportServerSideMain.h"
#include "uReportOptionsTeeChartServerSideMain.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QGroupBox;
class QRadioButton;
class QVBoxLayout;
class TFeeScheduleReportCriteriaFrame;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TEmployerSelectDataFrame;
class TRORemoteService;
class TZOLTDBLookupComboBox;
class TfraPharmacyMultiSelect;
class TKelvaConfig;
class TZOLTDataListItem;
class TZOLTCriteriaDateSelect;

// The options of a list report that the server lays out: a column of groups of choices and
// check boxes on the left; the descendant turns them into its options record.
class KVLIB_EXPORT TfrmKelvaListReportOptions : public TfrmReportOptionsFastReportServerSideMain {
    Q_OBJECT
    KV_CLASS(TfrmKelvaListReportOptions, TfrmReportOptionsFastReportServerSideMain)

public:
    // Permission: the report's key in the catalogue, whose view right opening checks.
    TfrmKelvaListReportOptions(TComponent *AOwner, const QString &Caption, int HelpContext,
                               const QString &Permission);
    ~TfrmKelvaListReportOptions() override;

    // The stored settings written back and freed.
    void FormDestroy(TObject *Sender) override;

protected:
    // The window's settings shared by every user (named as its class, lookup ID 0): Item with
    // its default, read from storage; written back when the window goes.
    TZOLTDataListItem *Setting(const QString &Item, std::int32_t Default);
    TZOLTDataListItem *Setting(const QString &Item, bool Default);
    TZOLTDataListItem *Setting(const QString &Item, const QString &Default);
    QGroupBox *AddGroup(const QString &Caption);
    // HelpContext: the choice's own help topic (its "HelpContext" property), 0 for the window's.
    QRadioButton *AddChoice(QGroupBox *Group, const QString &Caption, bool Checked,
                            int HelpContext = 0);
    QCheckBox *AddCheck(const QString &Caption, bool Checked);
    // A frame or other control below what is there.
    void AddCriteria(QWidget *Control);
    // The room of the criteria, for windows whose frames need more.
    void SetCriteriaSize(int Width, int Height);
    // A panel at the foot of Group, indented, shown only while Choice is checked.
    QWidget *AddChoicePanel(QGroupBox *Group, QRadioButton *Choice, const QString &Name);
    // The "Problem" balloon at the control; false, for CheckValidity.
    bool Refuse(QWidget *At, const QString &Message);

private:
    // Made on the first setting.
    TKelvaConfig &Settings();

    QVBoxLayout *FCriteria = nullptr;
    std::unique_ptr<TKelvaConfig> FSettings;
};

// "Diagnosis List Options": by code or by name.
class KVLIB_EXPORT TfrmDiagnosisListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmDiagnosisListOptions(TComponent *AOwner);
    ~TfrmDiagnosisListOptions() override;
    void GetReportFromServer(QString &FileID) override;

    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rbDiagnosisCode = nullptr;
    QRadioButton *rbDiagnosisName = nullptr;
};

// "Employer List Options": active employers only, or all.
class KVLIB_EXPORT TfrmEmployerListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmEmployerListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmEmployerListOptions(TComponent *AOwner);
    ~TfrmEmployerListOptions() override;
    void GetReportFromServer(QString &FileID) override;

    QCheckBox *chkActiveOnly = nullptr;
};

// "Insurance List Options": inactive companies only when asked for.
class KVLIB_EXPORT TfrmInsuranceListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmInsuranceListOptions(TComponent *AOwner);
    ~TfrmInsuranceListOptions() override;
    void GetReportFromServer(QString &FileID) override;

    QCheckBox *chkIncludeInactive = nullptr;
};

// "Refer To / From Provider List": the providers' numbers on request (the NPI always).
class KVLIB_EXPORT TfrmReferListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmReferListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmReferListOptions(TComponent *AOwner);
    ~TfrmReferListOptions() override;
    void GetReportFromServer(QString &FileID) override;

    QCheckBox *chkProviderNumbers = nullptr;
};

// "Zipcode List Options": the order, kept for the whole practice ("SortBy": 0 City, State;
// 1 State, City, the default; 2 Zipcode).
class KVLIB_EXPORT TfrmZipcodeListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmZipcodeListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmZipcodeListOptions(TComponent *AOwner);
    ~TfrmZipcodeListOptions() override;
    void GetReportFromServer(QString &FileID) override;
    // The checked order into the setting, then the base.
    void FormDestroy(TObject *Sender) override;

    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rbZipcode = nullptr;
    QRadioButton *rbCityState = nullptr;
    QRadioButton *rbStateCity = nullptr;

private:
    TZOLTDataListItem *FSortBy = nullptr;
};

// "Patient Chart Number Index Options": by name or by chart number, kept for the practice
// ("SortByPatientName", true by default).
class KVLIB_EXPORT TfrmPatientChartNumberIndexOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientChartNumberIndexOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmPatientChartNumberIndexOptions(TComponent *AOwner);
    ~TfrmPatientChartNumberIndexOptions() override;
    void GetReportFromServer(QString &FileID) override;
    void FormDestroy(TObject *Sender) override;

    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rbPatientName = nullptr;
    QRadioButton *rbChartNumber = nullptr;

private:
    TZOLTDataListItem *FSortByPatientName = nullptr;
};

// "Procedure List Options": the order ("SortProcedureBy", kept for the practice: 0 code, 1 name,
// 2 price) and the one fee schedule whose prices are listed.
class KVLIB_EXPORT TfrmProcedureListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmProcedureListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmProcedureListOptions(TComponent *AOwner);
    ~TfrmProcedureListOptions() override;
    void GetReportFromServer(QString &FileID) override;
    void FormDestroy(TObject *Sender) override;

    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rbProcedureCode = nullptr;
    QRadioButton *rbProcedureName = nullptr;
    QRadioButton *rbProcedurePrice = nullptr;
    TFeeScheduleReportCriteriaFrame *FeeScheduleReportCriteriaFrame = nullptr;

private:
    TZOLTDataListItem *FSortProcedureBy = nullptr;
};

// "Pharmacy List Options": the pharmacies chosen in the list, at least one.
class KVLIB_EXPORT TfrmPharmacyListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPharmacyListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmPharmacyListOptions(TComponent *AOwner);
    ~TfrmPharmacyListOptions() override;
    bool CheckValidity() override;
    // The IDs in list order; the list's row stays where it was.
    void GetReportFromServer(QString &FileID) override;

    TfraPharmacyMultiSelect *fraPharmacyMultiSelect = nullptr;
};

// "Insurance Group List Options": every group, or the one chosen in the lookup of the insurance
// service's "InsuranceGroups".
class KVLIB_EXPORT TfrmInsuranceGroupListOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceGroupListOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmInsuranceGroupListOptions(TComponent *AOwner);
    ~TfrmInsuranceGroupListOptions() override;
    // The groups read; the first one shown in the lookup.
    void OpenDataSets() override;
    // -1 (all groups) unless a specific group with a key above 0 is chosen.
    void GetReportFromServer(QString &FileID) override;

    QGroupBox *grpInsuranceGroups = nullptr;
    QRadioButton *rbIncludeAllGroups = nullptr;
    QRadioButton *rbSelectSpecificGroup = nullptr;
    QWidget *pnlInsuranceGroup = nullptr;
    QLabel *lblInsuranceGroup = nullptr;
    TZOLTDBLookupComboBox *cbxInsuranceGroup = nullptr;
    TDAMemDataTable *tblInsuranceGroups = nullptr;
    TDataSource *dsrInsuranceGroups = nullptr;

private:
    std::unique_ptr<TRORemoteService> FInsuranceSvc;
    TDARemoteDataAdapter *FAdapter = nullptr;
    bool FInsuranceSvcRegistered = false;
};

// "Patients by Employer Options": every employer's patients or one employer's, by ID or name.
class KVLIB_EXPORT TfrmPatientsByEmployerOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientsByEmployerOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmPatientsByEmployerOptions(TComponent *AOwner);
    ~TfrmPatientsByEmployerOptions() override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;

    QGroupBox *grpEmployerOptions = nullptr;
    QRadioButton *rbAllEmployers = nullptr;
    QRadioButton *rbSpecificEmployer = nullptr;
    QWidget *pnlEmployer = nullptr;
    TEmployerSelectDataFrame *EmployerSelect = nullptr;
    QGroupBox *grpPatientOrdering = nullptr;
    QRadioButton *rbOrderByPatientID = nullptr;
    QRadioButton *rbOrderByPatientName = nullptr;
};

// "Meaningful Use Report Options": the measures of the days from the start to the end picker.
class KVLIB_EXPORT TfrmMeaningfulUseReportOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmMeaningfulUseReportOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmMeaningfulUseReportOptions(TComponent *AOwner);
    ~TfrmMeaningfulUseReportOptions() override;
    void GetReportFromServer(QString &FileID) override;
    // The dates as a custom range, before the window runs.
    void PresetDates(TDateTime StartDate, TDateTime EndDate);
    // An open window comes forward with its own dates; else a new one gets these and runs.
    static void OpenWithDates(QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate);

    TZOLTCriteriaDateSelect *DateSelectFrame = nullptr;
};

// "Patient Sex Graph": the server's pie of the patients by sex, with no options.
class KVLIB_EXPORT TfrmPatientSexGraphOptions final
    : public TfrmReportOptionsTeeChartServerSideMain {
    Q_OBJECT
    KV_CLASS(TfrmPatientSexGraphOptions, TfrmReportOptionsTeeChartServerSideMain)

public:
    explicit TfrmPatientSexGraphOptions(TComponent *AOwner);
    ~TfrmPatientSexGraphOptions() override;
    void GetGraphFromServer(QString &FileID) override;

    QLabel *lblNoOptions = nullptr;
};
