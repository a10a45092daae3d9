#pragma once

#include "KVLibGlobal.h"
#include "uCentralInclude.h"
#include "uKelvaRecordKindEditor.h"
#include "uPatientSelectFrame.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDBForm.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class ILoginPostSvc;
class IMeaningfulUseSvc;
class QLabel;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class TClientDataSet;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TfraSelectObjectFolder;
class TMeaningfulUseSettings;
class TRORemoteService;
class TqnResImageList;

// A patient's portal login ("WEBPATIENT" of "WebPatientsSvc"). The server keeps the passwords
// as salted hashes and never sends them: the password boxes start empty, an empty box leaves
// the stored password as it is, and a typed one must be typed again in its verify box.
KVLIB_EXPORT const TKelvaRecordKind &WebPatientRecordKind();

class KVLIB_EXPORT TfrmWebPatientEditor : public TfrmKelvaRecordKindEditor,
                                          public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmWebPatientEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmWebPatientEditor(TComponent *AOwner);
    ~TfrmWebPatientEditor() override;

    // A new login for the patient (0 or more), or with the patient chosen in the editor (-1).
    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    using TfrmKelvaRecordKindEditor::Add;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    TDBEdit *edtUserName = nullptr;
    QLineEdit *edtPassword = nullptr;
    QLineEdit *edtVerifyPassword = nullptr;
    TDBEdit *edtUserNameAlt = nullptr;
    QLineEdit *edtPasswordAlt = nullptr;
    QLineEdit *edtVerifyPasswordAlt = nullptr;
    QCheckBox *chkInactive = nullptr;

private:
    void ShowPatient();
    std::int32_t FPatientID = -1;
};

KVLIB_EXPORT bool AddWebPatientMDI(std::int32_t PatientID, QWidget *ParentForm);
// Brings an editor already showing the login to front.
KVLIB_EXPORT bool EditWebPatientMDI(const QString &WebPatientID, QWidget *ParentForm);

// The "Patient Portal" tab of the Central window: whether the patient's login is enabled.
class KVLIB_EXPORT TfrmCentralTabPatientPortal : public TfrmZOLTDBForm, public ICentralPlugInIntf {
    Q_OBJECT
    KV_CLASS(TfrmCentralTabPatientPortal, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, ICentralPlugInIntf)

public:
    explicit TfrmCentralTabPatientPortal(TComponent *AOwner);
    ~TfrmCentralTabPatientPortal() override;

    void Init(ICentral *Central) override { FCentral = Central; }
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return FBusy; }
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    std::int32_t PatientID() const { return FPatient.PatientID; }
    void SetPatientID(std::int32_t Value) { FPatient.PatientID = Value; }

    void Reload();
    void EditSettingsClick();

    QLabel *lblStatusCaption = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblAccountCaption = nullptr;
    QLabel *lblAccountName = nullptr;
    QPushButton *btnEditSettings = nullptr;
    TDAMemDataTable *tblWebPatient = nullptr;

private:
    void UpdateDisplay();

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    bool FBusy = false;
    std::unique_ptr<TRORemoteService> FService;
    TDARemoteDataAdapter *FAdapter = nullptr;
    bool FServiceRegistered = false;
};

// -- meaningful use

class KVLIB_EXPORT TMeaningfulUseChildhoodImmunizationStatusGenerationTypes
    : public TZOLTConstListStr {
public:
    TMeaningfulUseChildhoodImmunizationStatusGenerationTypes();
    ~TMeaningfulUseChildhoodImmunizationStatusGenerationTypes() override;
    TZOLTConstItemStr *const MUTemplate;
    TZOLTConstItemStr *const ChartVaccinationArea;
};

class KVLIB_EXPORT TMeaningfulUseConsts {
public:
    TMeaningfulUseConsts();
    ~TMeaningfulUseConsts();
    const std::unique_ptr<TMeaningfulUseChildhoodImmunizationStatusGenerationTypes>
        ChildhoodImmunizationGenerateFrom;
};
KVLIB_EXPORT const TMeaningfulUseConsts &MeaningfulUseConsts();

class KVLIB_EXPORT TMeaningfulUseSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TMeaningfulUseSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TMeaningfulUseSvcClient(TComponent *AOwner = nullptr);
    ~TMeaningfulUseSvcClient() override;
    TInterfacePtr<IMeaningfulUseSvc> MeaningfulUseSvc() const;
};

class KVLIB_EXPORT TLoginPostSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLoginPostSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLoginPostSvcClient(TComponent *AOwner = nullptr);
    ~TLoginPostSvcClient() override;
    TInterfacePtr<ILoginPostSvc> Svc() const;
};

// The administration panel of the server's meaningful-use settings.
class KVLIB_EXPORT TfrmMeaningfulUseSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmMeaningfulUseSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmMeaningfulUseSettings(TComponent *AOwner);
    ~TfrmMeaningfulUseSettings() override;

    void DoInit() override;
    // Each value that differs from the settings as loaded goes to the server.
    void DoSave() override;
    void CheckForProblemsClick();

    TfraSelectObjectFolder *fraLabFolder = nullptr;
    TfraSelectObjectFolder *fraRadiologyFolder = nullptr;
    QComboBox *cbxCalculation = nullptr;
    QPushButton *btnCheck = nullptr;
    QTreeWidget *tvResults = nullptr;
    TqnResImageList *iltMain = nullptr;
    TClientDataSet *memSettings = nullptr;

private:
    std::unique_ptr<TMeaningfulUseSvcClient> FSvcClient;
    std::unique_ptr<TMeaningfulUseSettings> FSettings;
};
