/*
 * Describes the WEBCONNECTOR record once and builds its editor, its manager, an administration
 * panel and a service client around that description. Editor and manager pass the same record kind
 * to their base classes, so captions, tables and fields are changed in one place. The code here
 * adds what the kind does not cover: the delete call and the inactive flag, which is "T" or "F"
 * text that a plain check box shows and writes by hand. The static registrars at the end announce
 * kind, editor, manager and panel while the module loads.
 */
#include "uWebConnectors.h"

#include "uKelvaRecordKind.h"
#include "uZOLTEditor.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

QString WcText(const char *Source) {
    return QCoreApplication::translate("uWebConnectors", Source);
}

const QString WcDataID = QStringLiteral("WEBCONNECTOR");
const QString WcKeyField = QStringLiteral("WEBCONNECTORID");
const QString WcInactiveField = QStringLiteral("WEBCONNECTORINACTIVE");
constexpr char WcAdminItemID[] = "32CBD04AD11A455EB3235D96D8821FB3";

} // namespace

// Built on the first call and kept until the program ends, so the reference can be held by the
// editor, the manager and the registrars alike.
const TKelvaRecordKind &WebConnectorRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = WcDataID;
        K.DisplayName = WcText("Web Connector");
        K.ServiceName = QStringLiteral("WebConnectorAdminSvc");
        K.KeyField = WcKeyField;
        K.EditorCaption = WcText("Web Connector");
        K.EditorTable = QStringLiteral("WebConnectorAdminEditor");
        K.DatabaseTable = QStringLiteral("WEBCONNECTOR");
        K.EditorFields = {
            {WcKeyField, TFieldType::ftString, 32},
            {QStringLiteral("WEBCONNECTORNAME"), TFieldType::ftString, 50,
             WcText("Web Connector Name")},
            {WcInactiveField, TFieldType::ftString, 1},
            {QStringLiteral("WEBCONNECTORUNITID"), TFieldType::ftString, 32, WcText("Unit ID")}};
        K.ManagerCaption = WcText("Web Connectors");
        K.ManagerTable = QStringLiteral("WebConnectorAdminManager");
        // CONNECTED is in this list alone. The editor's fields do not have it, so code working on
        // the editor's dataset must not ask for it.
        K.ManagerFields = {
            {WcKeyField, TFieldType::ftString, 32},
            {QStringLiteral("WEBCONNECTORNAME"), TFieldType::ftString, 50,
             WcText("Web Connector Name")},
            {QStringLiteral("WEBCONNECTORUNITID"), TFieldType::ftString, 32, WcText("Unit ID")},
            {WcInactiveField, TFieldType::ftString, 1, WcText("Inactive"), false, true},
            {QStringLiteral("CONNECTED"), TFieldType::ftBoolean, 0, WcText("Connected"), false,
             true}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

KV_DEFINE_CLASS(TWebConnectorAdminSvcClient, TZOLTROSvcClientDataModule)

TWebConnectorAdminSvcClient::TWebConnectorAdminSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PortalServerAdminSvc")) {}

TWebConnectorAdminSvcClient::~TWebConnectorAdminSvcClient() = default;

TInterfacePtr<IWebConnectorAdminSvc> TWebConnectorAdminSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IWebConnectorAdminSvc>();
}

KV_DEFINE_CLASS(TfrmWebConnectorEditor, TfrmKelvaRecordKindEditor)

TfrmWebConnectorEditor::TfrmWebConnectorEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, WebConnectorRecordKind()) {
    chkInactive = new QCheckBox(WcText("This web connector is inactive"), this);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    chkInactive->setGeometry(12, 80, 300, 20);
    // Listens to clicked because setChecked does not emit it: showing a stored flag in
    // OpenDatasets leaves the row unedited. With toggled, merely opening an inactive connector
    // would put its row into edit state.
    QObject::connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            tblMain->Edit();
            tblMain->FieldByName(WcInactiveField)
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
}

TfrmWebConnectorEditor::~TfrmWebConnectorEditor() = default;

void TfrmWebConnectorEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, WebConnectorRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmWebConnectorEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The client lives on the stack, so it is released on return and also when the service call
    // throws; the exception goes on to the caller.
    TWebConnectorAdminSvcClient Client;
    Client.Svc()->DeleteWebConnector(PKValue);
}

void TfrmWebConnectorEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Set after the base has made the row, so that a connector whose check box is left alone is
    // stored with "F" instead of an empty flag.
    tblMain->FieldByName(WcInactiveField)->SetAsString(QStringLiteral("F"));
}

void TfrmWebConnectorEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Only an exact "T" ticks the box; an empty flag, like "F", shows the connector as active.
    chkInactive->setChecked(tblMain->FieldByName(WcInactiveField)->AsString() ==
                            QLatin1String("T"));
}

KV_DEFINE_CLASS(TfrmWebConnectorManager, TfrmKelvaRecordKindManager)

TfrmWebConnectorManager::TfrmWebConnectorManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, WebConnectorRecordKind()) {
    SetCaption(WebConnectorRecordKind().ManagerCaption);
}

TfrmWebConnectorManager::~TfrmWebConnectorManager() = default;

KV_DEFINE_CLASS(TfrmWebConnectorAdmin, TfrmZOLTConfigurePanel)

TfrmWebConnectorAdmin::TfrmWebConnectorAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(WcText("Web Connectors"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Host = new QWidget(this);
    Layout->addWidget(Host);
    // The manager sits in Host, a child that fills the panel without margins. Manager is a
    // QPointer and turns null by itself if that form is destroyed before the panel.
    Manager = TfrmZOLTForm::CreateEmbedded<TfrmWebConnectorManager>(Host);
    Manager->MiniManage(this);
}

TfrmWebConnectorAdmin::~TfrmWebConnectorAdmin() = default;

namespace {

// Statics of one source file are constructed in the order written, so these must stay below the
// string constants they use, such as WcDataID.
const TKelvaRecordKindRegistrar WcRegistrar(WebConnectorRecordKind());
const TZOLTEditorRegistrar WcEditorRegistrar(WcDataID, EditorClassOf<TfrmWebConnectorEditor>());
const TZOLTManagerRegistrar WcManagerRegistrar(WcDataID,
                                               SearchExClassOf<TfrmWebConnectorManager>());

const TZOLTPlugInRegistrar WcItems([] {
    auto Panel = std::make_unique<TZOLTConfigurePlugInItem>();
    Panel->ItemTypeID = QLatin1String(AdministrationItemTypeID);
    Panel->Index = QLatin1String(WcAdminItemID);
    Panel->Title = WcText("Web Connectors");
    Panel->Permission = WcDataID;
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Panel), [] {
        // Registration builds no form: this function makes the wrapper when it is called, and the
        // inner one makes the panel, without an owner.
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTConfigurePanelPlugInWrapper>(
            [](QWidget *) { return TfrmZOLTForm::Create<TfrmWebConnectorAdmin>(nullptr); }));
    });
});

} // namespace
