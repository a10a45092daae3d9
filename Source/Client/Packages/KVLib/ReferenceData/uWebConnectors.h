#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <QPointer>

class IWebConnectorAdminSvc;
class QCheckBox;

// The outside units linking the practice's server to the patient portal ("WEBCONNECTOR" of
// "WebConnectorAdminSvc").
KVLIB_EXPORT const TKelvaRecordKind &WebConnectorRecordKind();

// The connectors' own operations, under the portal server's administration name.
class KVLIB_EXPORT TWebConnectorAdminSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TWebConnectorAdminSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TWebConnectorAdminSvcClient(TComponent *AOwner = nullptr);
    ~TWebConnectorAdminSvcClient() override;
    TInterfacePtr<IWebConnectorAdminSvc> Svc() const;
};

class KVLIB_EXPORT TfrmWebConnectorEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmWebConnectorEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmWebConnectorEditor(TComponent *AOwner);
    ~TfrmWebConnectorEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteWebConnector of the portal server's administration.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;

    QCheckBox *chkInactive = nullptr;
};

// Every connector, inactive ones too: no criteria.
class KVLIB_EXPORT TfrmWebConnectorManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmWebConnectorManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmWebConnectorManager(TComponent *AOwner);
    ~TfrmWebConnectorManager() override;
    TDataSet *Results() const { return DataSet(); }

protected:
    void BuildWhere(bool, TZOLTDADynWhereExpList &, TDAWhereBuilder &) override {}
    void ClearParams() override {}
};

// The administration panel: the manager, mini-managed inside it.
class KVLIB_EXPORT TfrmWebConnectorAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmWebConnectorAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmWebConnectorAdmin(TComponent *AOwner);
    ~TfrmWebConnectorAdmin() override;

    QPointer<TfrmWebConnectorManager> Manager;
};
