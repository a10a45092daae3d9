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
class TKelvaConfig;
class TZOLTDataListItem;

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
    QGroupBox *AddGroup(const QString &Caption);
    QRadioButton *AddChoice(QGroupBox *Group, const QString &Caption, bool Checked);
    QCheckBox *AddCheck(const QString &Caption, bool Checked);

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
