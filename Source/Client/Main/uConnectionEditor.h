#pragma once

#include "uZOLTEditorSADataset.h"

#include "RTL/Interfaces.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TDBEdit;
class TKelButton;
class TZOLTConnectionDiscoveryClient;

// Told by the connection editor once it has saved its record into the list.
class IZOLTConnectionModifiedCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{BB7CF049-AEB3-49C6-B04D-3B113ECBB0D9}")
    virtual void ConnectionModified() = 0;
};

// One server connection of the workstation, edited on a copy of a row of the connections
// panel's list.
class TfrmZOLTConnectionEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConnectionEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmZOLTConnectionEditor(TComponent *AOwner);
    ~TfrmZOLTConnectionEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    // ACallback (may be nil) hears of every save.
    bool Add(TDataSet *Dataset, QWidget *AParentForm, IZOLTConnectionModifiedCallback *ACallback);
    bool Edit(TDataSet *Dataset, QWidget *AParentForm, IZOLTConnectionModifiedCallback *ACallback);

    void NewRecord() override;
    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void PrepareToEdit(QWidget *AParentForm) override;

    // The controls that depend on auto-discovery, the type and encryption.
    void UpdateControls();
    // Raises for a type other than SuperTCP, the only one offered.
    void cbxConnectionTypeChange();
    void bbnDiscoverClick();

    QLabel *lblConnectionName = nullptr;
    TDBEdit *edtConnectionName = nullptr;
    QGroupBox *grpConnection = nullptr;
    QLabel *lblConnectionType = nullptr;
    QComboBox *cbxConnectionType = nullptr;
    QLabel *lblServerAddr = nullptr;
    TDBEdit *edtServerAddr = nullptr;
    QLabel *lblPort = nullptr;
    TDBEdit *edtPort = nullptr;
    TKelButton *bbnDiscover = nullptr;
    QGroupBox *grpDiscovery = nullptr;
    QLabel *lblDiscoveryPort = nullptr;
    TDBEdit *edtDiscoveryPort = nullptr;
    QCheckBox *chkAutoDiscovery = nullptr;
    QGroupBox *grpSettings = nullptr;
    QLabel *lblBandwidth = nullptr;
    QComboBox *cbxBandwidth = nullptr;
    QLabel *lblPollInterval = nullptr;
    TDBEdit *edtPollInterval = nullptr;
    QCheckBox *chkEncrypted = nullptr;
    QLabel *lblPassphrase = nullptr;
    TDBEdit *edtPassphrase = nullptr;

protected:
    // The service name discovery asks for; the product's answers its own.
    virtual QString NeedDiscoveryServiceName();
    // The information boxes of discovery.
    virtual void ShowInformation(const QString &Text);
    // A new discovery client; the servers answer it on the record's discovery port.
    virtual std::unique_ptr<TZOLTConnectionDiscoveryClient> NeedDiscoveryClient();

private:
    void DataChange(TField *Field);
    void ShowRecord();
    void StoreBool(const QString &FieldName, bool Value);

    IZOLTConnectionModifiedCallback *FCallback = nullptr;
    // Set while a control is set from the record, so that it does not write back.
    bool FBusy = false;
};

// The product's editor.
class TfrmConnectionEditor : public TfrmZOLTConnectionEditor {
    Q_OBJECT
    KV_CLASS(TfrmConnectionEditor, TfrmZOLTConnectionEditor)

public:
    explicit TfrmConnectionEditor(TComponent *AOwner);
    ~TfrmConnectionEditor() override;

protected:
    QString NeedDiscoveryServiceName() override;
};
