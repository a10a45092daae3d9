/*
 * Searches procedure codes and offers the ways into that search: managing them, choosing one or
 * several, a field's pop-up menu and an item in the reference navigator. BuildWhere turns the
 * inspector rows into a TProcedureManagerSearch structure for the ProcedureManager server call,
 * and the getters read the current row of dtSearch, the result. The pop-up menu reaches the editor
 * only through ProcedureEditorOpeners, so nothing here includes the editor.
 */
#include "uProcedureManager.h"

#include "uProcedureDataIncludeShared.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmProcedureManager, TfrmKelvaRecordKindManager)

namespace {
QString ProcManText(const char *Source) {
    return QCoreApplication::translate("uProcedureManager", Source);
}
} // namespace

TfrmProcedureManager::TfrmProcedureManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ProcedureRecordKind())
    , FSearch(std::make_unique<TProcedureManagerSearch>()) {
    SetCaption(ProcManText("Procedure Manager"));
    // UseSearchCall gets a bare pointer while FSearch keeps the ownership, so it must be called
    // again whenever FSearch is replaced, as BuildWhere does.
    UseSearchCall(QStringLiteral("ProcedureManager"), FSearch.get());
    catSearch = insSearch->AddRow<TInspectorCategoryRow>();
    catSearch->SetCaption(ProcManText("Search Criteria"));
    rowProcedure = insSearch->AddRow<TInspectorTextRow>(catSearch);
    rowProcedure->SetCaption(ProcManText("Procedure"));
    rowProcedure->SetCharCase(TEditCharCase::ecUpperCase);
    rowCode = insSearch->AddRow<TInspectorTextRow>(catSearch);
    rowCode->SetCaption(ProcManText("Code"));
    rowCode->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = AddActiveStatusRow(catSearch);
}

// Defined here because the header only forward-declares TProcedureManagerSearch, and unique_ptr
// needs the full type to delete it.
TfrmProcedureManager::~TfrmProcedureManager() = default;

// A closed or empty result and an unknown column all give an empty string, which ProcedureCodeID
// turns into 0 through toInt.
QString TfrmProcedureManager::Column(const QString &FieldName) const {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    TField *Field = dtSearch->FindField(FieldName);
    return Field ? Field->AsString() : QString();
}

int TfrmProcedureManager::ProcedureCodeID() const {
    return Column(ProcedureDataIncludeShared().Fields().ProcedureCodeID).toInt();
}

QString TfrmProcedureManager::ProcedureCode() const {
    return Column(ProcedureDataIncludeShared().Fields().ProcedureCode);
}

QString TfrmProcedureManager::ProcedureCodeName() const {
    return Column(ProcedureDataIncludeShared().Fields().ProcedureCodeName);
}

QString TfrmProcedureManager::ProcTypeName() const {
    return Column(ProcedureDataIncludeShared().Fields().ProcTypeName);
}

void TfrmProcedureManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TProcedureManagerSearch>();
    // The assignment above has freed the structure handed over before, so the new pointer must be
    // passed on before anything else runs.
    UseSearchCall(QStringLiteral("ProcedureManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    // Showing all leaves the criteria unset even when the rows hold text.
    if (!ShowAll) {
        FSearch->SetProcedureName(rowProcedure->Text());
        FSearch->SetProcedureCode(rowCode->Text());
        // The row's index is cast straight to the enumeration, so the order of the row's items
        // must match the order of its values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Nothing is added to ExpList here, since the criteria travel in the structure.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmProcedureManager::ClearParams() {
    rowCode->SetText(QString());
    rowProcedure->SetText(QString());
    // The second item of the list; value() gives an empty text if the list is shorter.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowCode);
}

void ManageProceduresMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmProcedureManager>(ParentForm);
}

int SelectProcedure(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectSearchEx<TfrmProcedureManager>(ParentForm, ResultIntf, false);
}

int MultiSelectProcedure(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectSearchEx<TfrmProcedureManager>(ParentForm, ResultIntf, true);
}

TProcedureEditorOpeners &ProcedureEditorOpeners() {
    // Created on first use, so another unit can set the openers during its own static
    // initialization, whatever order the units start in.
    static TProcedureEditorOpeners Openers;
    return Openers;
}

// -- the pop-up menu

TpopProcedure::TpopProcedure(QWidget *ParentForm, TDataSet *ParentDataSet,
                             const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {ProcManText("&Search for procedure"), ProcManText("&Add a new procedure"),
                       ProcManText("&Edit currently selected procedure"),
                       [](QWidget *Form, IZOLTSearchSelectResult *Receiver) {
                           // The return value is dropped; the chosen key comes back through
                           // Receiver.
                           SelectProcedure(Form, Receiver);
                       },
                       [](QWidget *Form) {
                           if (ProcedureEditorOpeners().Add)
                               ProcedureEditorOpeners().Add(Form);
                       },
                       [](int ID, QWidget *Form) {
                           if (ProcedureEditorOpeners().Edit)
                               ProcedureEditorOpeners().Edit(ID, Form);
                       }}) {}

std::unique_ptr<TpopProcedure> TpopProcedure::CreatePopup(QWidget *ParentForm,
                                                          TDataSet *ParentDataSet,
                                                          const QString &ParentField) {
    return std::make_unique<TpopProcedure>(ParentForm, ParentDataSet, ParentField);
}

namespace {
// Exists for the effect of its constructor, which takes the registration code; no other code
// refers to it.
const TZOLTPlugInRegistrar ProcedureItems([] {
    AddReferenceNavigatorItem({"2F2C3C2230634235B19D699F0A9AD625",
                               ZOLTPlugInGroups::LibrariesCommon, "Procedures", 2,
                               ProcedureDataIncludeShared().DataID(), "ProcedureLarge"},
                              ReferenceNavigatorOpener([] { ManageProceduresMDI(nullptr); }));
});
} // namespace
