/*
 * Supplies the editor and manager windows for provider number types on top of the generic
 * record-kind forms, and registers both under one data ID. ProviderNumberTypeRecordKind gives each
 * window its field descriptions, so little is built here besides the layout, the server-side
 * delete and the manager's filter.
 */
#include "uProviderNumberTypeWindows.h"

#include "uDoctorSvcClient.h"
#include "uInsuranceGroupInclude.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"

#include "DA/DAWhereBuilder.h"

#include <QCoreApplication>
#include <QGroupBox>

KV_DEFINE_CLASS(TfrmProviderNumberTypeEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmProviderNumberTypeManager, TfrmKelvaRecordKindManager)

namespace {
QString PntText(const char *Source) {
    return QCoreApplication::translate("uProviderNumberTypeWindows", Source);
}
} // namespace

TfrmProviderNumberTypeEditor::TfrmProviderNumberTypeEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ProviderNumberTypeRecordKind(), false) {
    // Both field names looked up here must exist in the record kind, because the pointers found
    // are dereferenced at once.
    const TKelvaRecordKind &Kind = ProviderNumberTypeRecordKind();
    AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("PROVIDERNUMBERTYPENAME")));

    auto *grpHIPAA = new QGroupBox(PntText("HIPAA Information"), this);
    grpHIPAA->setObjectName(QStringLiteral("grpHIPAA"));
    grpHIPAA->setGeometry(12, 44, 358, 56);
    cbxIdentifierType = AddLabelledChoice(*Kind.FindEditorField(QStringLiteral("IDENTIFIERTYPE")),
                                          grpHIPAA, 22);
}

TfrmProviderNumberTypeEditor::~TfrmProviderNumberTypeEditor() = default;

// Hands the request to the shared DeleteRecord under this kind's data name; the call to the server
// itself is in DoDelete.
void TfrmProviderNumberTypeEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                          const QString &PKValue, bool Verify,
                                          QWidget *AParentForm) {
    DeleteRecord(Self, ProviderNumberTypeRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

void TfrmProviderNumberTypeEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                            const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    // Empty text, "abc", "0" and "-1" all end here without a server call or a message; "12" goes
    // on as 12.
    if (!IsNumber || ID <= 0)
        return;
    TDoctorSvcClient Client;
    try {
        Client.DoctorSvc()->DeleteProviderNumberType(ID);
    } catch (const EProviderNumberTypeInUse &E) {
        // Only the in-use refusal is turned into a message, after which the method returns
        // normally. Other exceptions pass to the caller.
        const QString Caption = PntText("Cannot Delete");
        KelMsgBox(Caption, Caption, E.Message(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn());
    }
}

TfrmProviderNumberTypeManager::TfrmProviderNumberTypeManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ProviderNumberTypeRecordKind()) {}

TfrmProviderNumberTypeManager::~TfrmProviderNumberTypeManager() = default;

// Every stored type, but never a row keyed -1.
void TfrmProviderNumberTypeManager::BuildWhere(bool, TZOLTDADynWhereExpList &ExpList,
                                               TDAWhereBuilder &WhereBuilder) {
    // Clearing drops conditions collected earlier, and the show-all argument is ignored, so the
    // key test below is the whole filter. Being "greater than -1", it lets key 0 through and shuts
    // out everything below it.
    ExpList.Clear();
    ExpList.AddToList(WhereBuilder.NewBinaryExpression(
        WhereBuilder.NewField(QString(), QStringLiteral("PROVIDERNUMBERTYPEID")),
        WhereBuilder.NewConstant(Variant(-1), TDADataType::datInteger),
        TDABinaryOperator::dboGreater));
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void ManageProviderNumberTypesMDI(QWidget *ParentForm) {
    // The window is looked up by class name as text, so renaming the class means changing this
    // string too, or a second manager would open.
    if (ShowExistingWindow(QStringLiteral("TfrmProviderNumberTypeManager")))
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmProviderNumberTypeManager>(&Application());
    Form->MiniManage(ParentForm);
}

namespace {
// These two objects register the classes as the library loads. Sharing the data ID is what ties
// the editor and the manager to the same kind of record.
const TZOLTEditorRegistrar ProviderNumberTypeEditorRegistrar(
    InsuranceGroupInclude::ProviderNumberTypesDataID(),
    EditorClassOf<TfrmProviderNumberTypeEditor>());
const TZOLTManagerRegistrar ProviderNumberTypeManagerRegistrar(
    InsuranceGroupInclude::ProviderNumberTypesDataID(),
    SearchExClassOf<TfrmProviderNumberTypeManager>());
} // namespace
