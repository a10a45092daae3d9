/*
 * Adds, edits and deletes single drop-down values. The two MDI functions create the window, hand
 * it what the caller chose and start the record; NewRecord then fills the fields the user does not
 * see, list type and user, from the form and the login. Deleting goes straight to the service
 * through a client that lives for that one call.
 */
#include "uDropDownEditor.h"

#include "uDropDownDataIncludeShared.h"
#include "uDropdownSvcClient.h"
#include "uKelvaRecordKind.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

KV_DEFINE_CLASS(TfrmDropDownEditor, TfrmKelvaRecordKindEditor)

TfrmDropDownEditor::TfrmDropDownEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, DropDownRecordKind()) {
    // EditOf finds the edit in the control map, which the base constructor has filled by its
    // default layout; with a layout of its own the kind would get nullptr here.
    edtValue = EditOf(DropDownDataIncludeShared::Fields().DropDownValue);
}

TfrmDropDownEditor::~TfrmDropDownEditor() = default;

void TfrmDropDownEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, DropDownRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmDropDownEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TDropdownSvcClient Client;
    Client.DropdownSvc()->DeleteDropDown(PKValue);
}

void TfrmDropDownEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    const DropDownDataIncludeShared::TFields &F = DropDownDataIncludeShared::Fields();
    tblMain->FieldByName(F.DropDownTypeID)->SetAsString(DropDownTypeID);
    // Without globals or a login the user field is left as the base made it.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        tblMain->FieldByName(F.UserID)->SetAsInteger(Globals->Login->UserID);
    tblMain->FieldByName(F.DropDownValue)->SetAsString(InitialValue);
    // Cleared so that a further new record in the same window starts empty; the list type stays
    // for it.
    InitialValue.clear();
}

void TfrmDropDownEditor::SetMaxLength(int MaxLength) {
    // Zero or a negative length keeps the 200 characters taken from the field's size.
    if (edtValue && MaxLength > 0)
        edtValue->setMaxLength(MaxLength);
}

bool AddDropDownMDI(const QString &DropDownTypeID, const QString &InitialValue, int MaxLength,
                    QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDropDownEditor>(&Application());
    // Both must be set before Add, since NewRecord copies them into the record.
    Editor->DropDownTypeID = DropDownTypeID;
    Editor->InitialValue = InitialValue;
    const bool Result = Editor->Add(ParentForm);
    Editor->SetMaxLength(MaxLength);
    return Result;
}

bool EditDropDownMDI(const QString &DropDownID, int MaxLength, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDropDownEditor>(&Application());
    const bool Result = Editor->Edit(DropDownID, ParentForm);
    Editor->SetMaxLength(MaxLength);
    return Result;
}

namespace {
const TZOLTEditorRegistrar DropDownEditorRegistrar(DropDownDataIncludeShared::DataID(),
                                                   EditorClassOf<TfrmDropDownEditor>());
} // namespace
