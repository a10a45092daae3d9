/*
 * Lets a user edit one image repository folder: its name through an edit that the base editor
 * provides from the record kind, and its access through two radio buttons that stand for the
 * USERID field. A value of 0 there opens the folder to everyone, while a user's ID keeps it to
 * that user. ShowAccess carries the field to the buttons and SetAccess carries a click back, with
 * FShowingAccess keeping the first from setting off the second. Saving and deleting put messages
 * on the bus, and an open editor cancels itself when its own folder is reported deleted.
 */
#include "uImageRepositoryFolderEditor.h"

#include "uImageRepositoryIncludeShared.h"
#include "uImageRepositorySvcClient.h"

#include "uImageRepositoryIncludeClient.h"
#include "uKelvaRecordKind.h"
#include "uZOLTChatInclude.h"
#include "uZOLTEditor.h"
#include "uZOLTEditorInclude.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "ImageRepositorySchemaClient_Intf.h"
#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>

KV_DEFINE_CLASS(TfrmImageRepositoryFolderEditor, TfrmKelvaRecordKindEditor)

namespace {

QString ImgRepFolderText(const char *Source) {
    return QCoreApplication::translate("uImageRepositoryFolderEditor", Source);
}

int ImgRepLoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

} // namespace

// Built once, on the first call, and then shared by reference. The captions are translated during
// that call, so a translator installed later does not change them.
const TKelvaRecordKind &ImageRepositoryFolderRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = ImageRepositoryConstsShared().Permissions.Folders;
        K.DisplayName = ImgRepFolderText("Image Repository Folder");
        K.ServiceName = QStringLiteral("ImageRepositorySvc");
        K.KeyField = QStringLiteral("IMGREPFOLDERID");
        K.EditorCaption = ImgRepFolderText("Image Repository Folder Editor");
        K.EditorTable = QStringLiteral("ImageRepositoryFolderEditor");
        K.DatabaseTable = QStringLiteral("ImgRepF");
        // Only the name has a caption, and the constructor fetches its edit. USERID must be listed
        // too, since NewRecord, SetAccess and SaveChanges look it up by name.
        K.EditorFields = {{QStringLiteral("IMGREPFOLDERID"), TFieldType::ftString, 32, {}},
                          {QStringLiteral("IMGREPFOLDERNAME"), TFieldType::ftString, 50,
                           ImgRepFolderText("Folder &Name")},
                          {QStringLiteral("USERID"), TFieldType::ftInteger, 0, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmImageRepositoryFolderEditor::TfrmImageRepositoryFolderEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ImageRepositoryFolderRecordKind()) {
    SetHelpContext(1099);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    edtImgRepFolderName = EditOf(QStringLiteral("IMGREPFOLDERNAME"));
    edtImgRepFolderName->setObjectName(QStringLiteral("edtImgRepFolderName"));
    grpAccess = new QGroupBox(ImgRepFolderText("Access"), this);
    grpAccess->setObjectName(QStringLiteral("grpAccess"));
    grpAccess->setGeometry(12, 44, 358, 70);
    rdoOnlyUser =
        new QRadioButton(ImgRepFolderText("&Only my username should have access"), grpAccess);
    rdoOnlyUser->setObjectName(QStringLiteral("rdoOnlyUser"));
    rdoOnlyUser->setGeometry(10, 18, 340, 20);
    // Checked before the signals are connected, so this default does not reach SetAccess.
    rdoOnlyUser->setChecked(true);
    rdoGlobal = new QRadioButton(ImgRepFolderText("All users should have access to this &folder"),
                                 grpAccess);
    rdoGlobal->setObjectName(QStringLiteral("rdoGlobal"));
    rdoGlobal->setGeometry(10, 42, 340, 20);
    // Choosing one button toggles both, as they share a parent and exclude each other: one reports
    // true, the other false. Testing Checked lets only the newly chosen button write the owner.
    connect(rdoOnlyUser, &QRadioButton::toggled, this, [this](bool Checked) {
        Guarded([&] {
            if (Checked && !FShowingAccess)
                SetAccess(false);
        });
    });
    connect(rdoGlobal, &QRadioButton::toggled, this, [this](bool Checked) {
        Guarded([&] {
            if (Checked && !FShowingAccess)
                SetAccess(true);
        });
    });
}

TfrmImageRepositoryFolderEditor::~TfrmImageRepositoryFolderEditor() = default;

// Kinds 2, 3 and 4 replace whatever the base filled in; for other kinds the base's text stands.
void TfrmImageRepositoryFolderEditor::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaRecordKindEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = ImageRepositoryConstsShared().Permissions.Folders;
    else if (Kind == 3)
        Text = ImgRepFolderText("Image Repository Folder");
    else if (Kind == 4)
        Text = ImgRepFolderText("image repository folder");
}

QString TfrmImageRepositoryFolderEditor::NeedDataName(bool Capitalised) {
    const QString Name = ImageRepositoryConstsShared().Permissions.FoldersCaption();
    return Capitalised ? Name : Name.toLower();
}

bool TfrmImageRepositoryFolderEditor::CheckValidity() {
    return true;
}

void TfrmImageRepositoryFolderEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Written after the base has set up the new record and before ShowAccess, which reads this
    // field to pick the button. For user 42 the form starts on rdoOnlyUser.
    tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(ImgRepLoggedInUserID());
    ShowAccess();
}

void TfrmImageRepositoryFolderEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ShowAccess();
}

void TfrmImageRepositoryFolderEditor::ShowAccess() {
    TField *Owner = tblMain->Active() ? tblMain->FindField(QStringLiteral("USERID")) : nullptr;
    // An inactive table, a missing field or a null owner counts as private. An owner of 0 selects
    // rdoGlobal, 42 selects rdoOnlyUser.
    const bool Global = Owner && !Owner->IsNull() && Owner->AsInteger() < 1;
    // setChecked emits toggled before it returns. Without the flag, just showing a record could
    // run SetAccess, which puts the table in edit and marks the editor modified.
    FShowingAccess = true;
    (Global ? rdoGlobal : rdoOnlyUser)->setChecked(true);
    FShowingAccess = false;
}

// Choosing private writes the logged-in user, not the earlier owner: if user 42 switches a folder
// to everyone and back, USERID becomes 0 and then 42, whoever had it before.
void TfrmImageRepositoryFolderEditor::SetAccess(bool Global) {
    if (!tblMain->Active())
        return;
    if (tblMain->State() != TDataSetState::dsEdit && tblMain->State() != TDataSetState::dsInsert)
        tblMain->Edit();
    tblMain->FieldByName(QStringLiteral("USERID"))
        ->SetAsInteger(Global ? 0 : ImgRepLoggedInUserID());
    SetModified(true);
}

void TfrmImageRepositoryFolderEditor::SaveChanges() {
    // Cleared first, so if the base save throws, no folder from an earlier save is left for
    // AfterSave to announce.
    FSaved.reset();
    TfrmKelvaRecordKindEditor::SaveChanges();
    // Taken now: a save that closes the editor closes its table before AfterSave.
    FSaved = std::make_unique<TImageRepositoryFolder>();
    FSaved->SetFolderID(tblMain->FieldByName(QStringLiteral("IMGREPFOLDERID"))->AsString());
    FSaved->SetFolderName(tblMain->FieldByName(QStringLiteral("IMGREPFOLDERNAME"))->AsString());
    FSaved->SetGlobal(tblMain->FieldByName(QStringLiteral("USERID"))->AsInteger() == 0);
}

void TfrmImageRepositoryFolderEditor::AfterSave() {
    TfrmKelvaRecordKindEditor::AfterSave();
    // Moving the folder into a local empties FSaved, so one save is announced at most once; the
    // local frees the folder after the send.
    if (const std::unique_ptr<TImageRepositoryFolder> Folder = std::move(FSaved))
        ZOLTChat::SendOnBus(this, new TImageRepositoryFolderModified(Folder.get()));
}

void TfrmImageRepositoryFolderEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    if (!Msg->IsType(QString(ImageRepositoryConstsClient.Messages.FolderDeleted)))
        return;
    // The ID can be read only from a string-ID message, hence the cast on top of the type test.
    // Comparing it with PKValue leaves editors on other folders open.
    const auto *Deleted = dynamic_cast<const TZOLTMessageStringID *>(Msg);
    if (Deleted && tblMain->Active() && Deleted->ID == PKValue())
        Cancel(true);
}

void EditImageRepositoryFolder(const QString &FolderID) {
    // Open editors are matched on key as well as class. With editors open on folders A and B, a
    // call for B passes over A, raises B and sets Found, so no second editor is made.
    const bool Found =
        GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmImageRepositoryFolderEditor)),
                          [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                              auto *Editor = dynamic_cast<TfrmImageRepositoryFolderEditor *>(AForm);
                              if (Editor && Editor->PKValue() == FolderID) {
                                  BringToFrontExistingWindow(AForm);
                                  Cancel = true;
                                  ResultOfGet = true;
                              }
                          });
    if (Found)
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmImageRepositoryFolderEditor>(&Application());
    Editor->Edit(FolderID, nullptr);
}

bool DeleteImageRepositoryFolder(const QString &FolderID, bool Verify, QWidget *ParentForm,
                                 TImageRepositorySvcClient &Svc) {
    if (!PrepareToDelete(Verify,
                         ImgRepFolderText("Deleting this folder will also delete and images that "
                                          "are stored in it.  Are you sure you want to delete "
                                          "this folder?"),
                         ParentForm, ImageRepositoryConstsShared().Permissions.Folders, 8))
        return false;
    // The message follows only a delete that returned; if FolderDelete throws, windows are not
    // told that the folder is gone.
    Svc.ImageRepositorySvc()->FolderDelete(FolderID);
    ZOLTChat::SendOnBus(nullptr, new TZOLTMessageStringID(
                                     QString(ImageRepositoryConstsClient.Messages.FolderDeleted),
                                     TZOLTDataChangeMessageChangeType::ctDeleted, FolderID));
    return true;
}
