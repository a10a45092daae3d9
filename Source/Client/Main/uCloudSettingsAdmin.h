#pragma once

#include "uZOLTConfigureInclude.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <memory>

class ICloudAdminSvc;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TCloudSettings;
class TDBEdit;
class TDataSource;
class TMemDataSet;

// The client of the server's "CloudAdminSvc".
class TCloudAdminSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TCloudAdminSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TCloudAdminSvcClient(TComponent *AOwner = nullptr);
    ~TCloudAdminSvcClient() override;

    using TZOLTROSvcClientDataModule::Svc;
    TInterfacePtr<ICloudAdminSvc> Svc() const;
};

// The administration panel "Cloud Settings": the server's cloud host and port (hidden while
// the default settings are used), the practice's credentials and a connection test. The server
// never sends the password: both password boxes start empty, meaning "unchanged".
class TfrmCloudSettingsAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmCloudSettingsAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmCloudSettingsAdmin(TComponent *AOwner);
    ~TfrmCloudSettingsAdmin() override;

    // Reads the settings into the one row.
    void Prepare(QWidget *AParent) override;
    // Sends the row when anything differs from what was read; nothing otherwise.
    void Save() override;

    void UpdateControls();
    void UpdateStatus();
    void TestConnection();

    TMemDataSet *memSettings = nullptr;
    TDataSource *dsrSettings = nullptr;
    QGroupBox *grpCommunication = nullptr;
    QCheckBox *chkUseDefault = nullptr;
    QLabel *lblHost = nullptr;
    TDBEdit *edtHost = nullptr;
    QLabel *lblPort = nullptr;
    TDBEdit *edtPort = nullptr;
    QGroupBox *grpCredentials = nullptr;
    TDBEdit *edtCustomerID = nullptr;
    TDBEdit *edtPassword = nullptr;
    TDBEdit *edtVerifyPassword = nullptr;
    QLabel *lblPasswordsDiffer = nullptr;
    QLabel *lblPasswordsMatch = nullptr;
    TDBEdit *edtVerificationID = nullptr;
    QGroupBox *grpDiagnostic = nullptr;
    QPushButton *bbnTestConnection = nullptr;
    QLabel *lblStatus = nullptr;
    QPlainTextEdit *memTestOutput = nullptr;

private:
    std::unique_ptr<TCloudSettings> FCloudSettings;
    std::unique_ptr<TCloudAdminSvcClient> FCloudAdminSvcClient;
    bool FFilling = false;
};

// The item's object: the panel, made when the administration window first shows it.
class TCloudSettingsWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TCloudSettingsWrapper();
};
