/*
 * Lists the values of one list type and opens the value editor for adding and editing. The list
 * type and field size are set on the form before it starts managing; from there BuildWhere passes
 * the type to the search structure, and Add and Edit pass the size to the editor.
 */
#include "uDropDownManager.h"

#include "uDropDownDataIncludeShared.h"
#include "uDropDownEditor.h"
#include "uZOLTDADynWhereExpList.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"

#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"

KV_DEFINE_CLASS(TfrmDropdownManager, TfrmKelvaRecordKindManager)

TfrmDropdownManager::TfrmDropdownManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, DropDownRecordKind())
    , FSearch(std::make_unique<TDropDownManagerSearch>()) {
    // The call gets a bare pointer; FSearch keeps the ownership.
    UseSearchCall(QStringLiteral("DropDownManager"), FSearch.get());
}

TfrmDropdownManager::~TfrmDropdownManager() = default;

void TfrmDropdownManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                     TDAWhereBuilder &WhereBuilder) {
    // The choice of rows travels in the search structure, refreshed for each search; no criterion
    // is added to the expression here.
    FSearch->SetShowAll(ShowAll);
    FSearch->SetDropDownTypeID(DropDownTypeID);
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmDropdownManager::Add() {
    AddDropDownMDI(DropDownTypeID, QString(), FieldSize, this);
}

void TfrmDropdownManager::Edit() {
    EditDropDownMDI(PKValue(), FieldSize, this);
}

void ManageDropdownDataMDI(const QString &DropDownTypeID, int FieldSize, QWidget *ParentForm) {
    // When a window is already open, the type and field size passed in are ignored.
    if (ShowExistingWindow(QStringLiteral("TfrmDropdownManager")))
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmDropdownManager>(&Application());
    Form->DropDownTypeID = DropDownTypeID;
    Form->FieldSize = FieldSize;
    Form->MiniManage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar DropdownManagerRegistrar(DropDownDataIncludeShared::DataID(),
                                                     SearchExClassOf<TfrmDropdownManager>());
} // namespace
