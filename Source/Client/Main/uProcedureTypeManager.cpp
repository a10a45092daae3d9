/*
 * Describes procedure types as a record kind and supplies the search window that manages them. The
 * description goes to the base window's constructor, so captions, service name, tables, fields and
 * rules come from data, and the class itself adds a help context and a business rules ID. A static
 * registrar ties the window class to the kind's text ID, and ManageProcedureTypesMDI opens the
 * window directly.
 */
#include "uProcedureTypeManager.h"

#include "ProcedureTypeSchemaClient_Intf.h"

#include "uKelvaRecordKind.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "DA/DADataTable.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmProcedureTypeManager, TfrmKelvaRecordKindManager)

namespace {
QString ProcTypeManText(const char *Source) {
    return QCoreApplication::translate("uProcedureTypeManager", Source);
}
} // namespace

const TKelvaRecordKind &ProcedureTypesRecordKind() {
    // Built by the lambda on the first call and kept until the program ends, so callers share one
    // object and the returned reference stays valid. The display texts are translated at that
    // moment; a translator installed later does not change them.
    static const TKelvaRecordKind Kind = [] {
        const QString ID = QStringLiteral("PROCTYPEID");
        const QString Name = QStringLiteral("PROCTYPENAME");
        TKelvaRecordKind K;
        // The registrar at the end of the file passes the same text, so the two have to stay
        // equal.
        K.DataID = QStringLiteral("Procedure Types");
        K.DisplayName = ProcTypeManText("Procedure Type");
        K.ServiceName = QStringLiteral("ProcedureSvc");
        K.KeyField = ID;
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = ProcTypeManText("Procedure Type Editor");
        K.EditorTable = QStringLiteral("ProcedureTypeEditor");
        K.DatabaseTable = QStringLiteral("ProcType");
        K.EditorFields = {{ID, TFieldType::ftString, 32, {}},
                          {Name, TFieldType::ftString, 50, ProcTypeManText("Procedure Type Name")}};
        K.Rules = {TKelvaRecordKindRule::Required(
            Name, ProcTypeManText("The procedure type name cannot be blank.  Please enter a value "
                                  "for it."))};
        K.ManagerCaption = ProcTypeManText("Procedure Types");
        K.ManagerTable = QStringLiteral("ProcedureTypeManager");
        K.ManagerFields = {{ID, TFieldType::ftString, 32, {}},
                           {Name, TFieldType::ftString, 50, ProcTypeManText("Procedure Type")}};
        K.ActiveField = QStringLiteral("PROCTYPEINACTIVE");
        return K;
    }();
    return Kind;
}

TfrmProcedureTypeManager::TfrmProcedureTypeManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ProcedureTypesRecordKind()) {
    SetHelpContext(1301);
    dtSearch->SetBusinessRulesID(
        QLatin1String(ProcedureTypeSchemaClient::RID_ProcedureTypeManager));
}

TfrmProcedureTypeManager::~TfrmProcedureTypeManager() = default;

void ManageProcedureTypesMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmProcedureTypeManager>(ParentForm);
}

namespace {
const TZOLTManagerRegistrar
    ProcedureTypeManagerRegistrar(QStringLiteral("Procedure Types"),
                                  SearchExClassOf<TfrmProcedureTypeManager>());
} // namespace
