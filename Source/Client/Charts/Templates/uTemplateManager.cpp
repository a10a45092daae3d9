#include "uTemplateManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTSearchExBase.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmTemplateManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmTemplateBrokerManager, TfrmKelvaRecordKindManager)

namespace {

QString TplManText(const char *Source) {
    return QCoreApplication::translate("uTemplateManager", Source);
}

const QString TplManPermission = QStringLiteral("Templates");
const QString TplManService = QStringLiteral("TemplateSvc");

} // namespace

const TKelvaRecordKind &TemplatesRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        const QString ID = QStringLiteral("TEMPLATEID");
        TKelvaRecordKind K;
        K.DataID = TplManPermission;
        K.DisplayName = TplManText("Template");
        K.ServiceName = TplManService;
        K.KeyField = ID;
        K.DatabaseTable = QStringLiteral("ChTemplt");
        K.ManagerCaption = TplManText("Template Manager");
        K.ManagerTable = QStringLiteral("TemplateManager");
        K.ManagerFields = {
            {ID, TFieldType::ftString, 32, {}},
            {QStringLiteral("TEMPLATENAME"), TFieldType::ftString, 50, TplManText("Template Name"),
             true},
            {QStringLiteral("TEMPLATETYPE"), TFieldType::ftString, 1, TplManText("Type")},
            {QStringLiteral("TEMPLATEINACTIVE"), TFieldType::ftString, 1, TplManText("Inactive"),
             false, true}};
        K.ActiveField = QStringLiteral("TEMPLATEINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &TemplateBrokersRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        const QString ID = QStringLiteral("TEMPLATEBROKERID");
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Template Brokers");
        K.DisplayName = TplManText("Template Broker");
        K.PermissionKey = TplManPermission;
        K.ServiceName = TplManService;
        K.KeyField = ID;
        K.DatabaseTable = QStringLiteral("ChTmpBrk");
        K.ManagerCaption = TplManText("Template Broker Manager");
        K.ManagerTable = QStringLiteral("TemplateBrokerManager");
        K.ManagerFields = {
            {ID, TFieldType::ftString, 32, {}},
            {QStringLiteral("TEMPLATEBROKERNAME"), TFieldType::ftString, 50,
             TplManText("Element Name"), true},
            {QStringLiteral("TEMPLATEBROKERLABEL"), TFieldType::ftString, 50, TplManText("Label")},
            {QStringLiteral("TEMPLATEBROKERTYPE"), TFieldType::ftString, 3, TplManText("Type")},
            {QStringLiteral("TEMPLATEBROKERCLASS"), TFieldType::ftString, 3, TplManText("Class"),
             true},
            {QStringLiteral("TEMPLATEBROKERINACTIVE"), TFieldType::ftString, 1,
             TplManText("Inactive"), false, true}};
        K.ActiveField = QStringLiteral("TEMPLATEBROKERINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmTemplateManager::TfrmTemplateManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, TemplatesRecordKind()) {
    SetCaption(TemplatesRecordKind().ManagerCaption);
}

TfrmTemplateManager::~TfrmTemplateManager() = default;

TfrmTemplateBrokerManager::TfrmTemplateBrokerManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, TemplateBrokersRecordKind()) {
    SetCaption(TemplateBrokersRecordKind().ManagerCaption);
}

TfrmTemplateBrokerManager::~TfrmTemplateBrokerManager() = default;

void TfrmTemplateBrokerManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaRecordKindManager::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = TemplateBrokersRecordKind().Permission();
}

void ManageTemplatesMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmTemplateManager>(ParentForm);
}

namespace {
const TZOLTManagerRegistrar TplManTemplatesRegistrar(TemplatesRecordKind().DataID,
                                                     SearchExClassOf<TfrmTemplateManager>());
const TZOLTManagerRegistrar TplManBrokersRegistrar(TemplateBrokersRecordKind().DataID,
                                                   SearchExClassOf<TfrmTemplateBrokerManager>());
} // namespace
