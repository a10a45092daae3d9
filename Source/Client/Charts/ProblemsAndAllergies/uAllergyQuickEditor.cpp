/*
 * Edits one quick allergy name with its type, and deletes such entries through the server. Editing
 * goes through the base editor's dataset: CheckValidity rejects blank fields, and SaveChanges
 * applies the row in a transaction, logs it and then announces the change. Deletion needs no
 * editor; DeleteAllergyQuick asks, calls the service and announces. An open editor listens for
 * that announcement and closes itself when its own entry is gone, so the announcement must carry
 * the deleted entry's ID.
 */
#include "uAllergyQuickEditor.h"
#include "uAllergyInclude.h"
#include "uAllergySvcClients.h"

#include "uProcedureDataIncludeShared.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"

#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFormLayout>

KV_DEFINE_CLASS(TfrmAllergyQuickEditor, TfrmZOLTEditor)

namespace {

QString AqeText(const char *Source) {
    return QCoreApplication::translate("uAllergyQuickEditor", Source);
}

// The same text marks the change messages, answers FormNeedString and is handed to
// PrepareToDelete, so HandMessageEx recognises a message only while sender and receiver share it.
const QString AqeDataID = QStringLiteral("ALLERGYQUICK");
const QString AqeKeyField = QStringLiteral("ALLERGYQUICKID");

// Every window hears of the entry's change on the message bus.
void AqeAnnounce(TObject *Sender, TZOLTDataChangeMessageChangeType Change, const QString &ID) {
    // Without globals or a receiver list there is nobody to tell, and the change passes silently.
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(
            Sender, new TZOLTMessageStringID(AqeDataID, Change, ID), true);
}

} // namespace

TfrmAllergyQuickEditor::TfrmAllergyQuickEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(AqeText("Allergy Quick"));
    TableName = QStringLiteral("CHALRGQK");
    SetKeyField(AqeKeyField);
    // The key column is declared as text of 32 characters, the size the manager's record kind also
    // gives it.
    cdsMain->FieldDefs().Add(AqeKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(360);
    SetClientHeight(90);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    edtAllergyTo = NewDBEdit(QStringLiteral("edtAllergyTo"), QStringLiteral("ALLERGYTO"));
    edtAllergyTo->setObjectName(QStringLiteral("edtAllergyTo"));
    edtAllergyTo->setParent(Client);
    // Matches the 30 characters the manager's name column and its search criterion allow.
    edtAllergyTo->setMaxLength(30);
    Layout->addRow(AqeText("Allergy To"), edtAllergyTo);
    cbxAllergyType = new TKelDBIDComboBox(this);
    cbxAllergyType->setObjectName(QStringLiteral("cbxAllergyType"));
    cbxAllergyType->setParent(Client);
    cbxAllergyType->SetDataSource(dsrMain);
    cbxAllergyType->SetDataField(QStringLiteral("ALLERGYTYPE"));
    // Items takes the codes that go into ALLERGYTYPE and ShowItems the texts the user sees, paired
    // by position: picking "Food" stores "F".
    uAllergyInclude::FillAllergyTypeList(*cbxAllergyType->Items(), *cbxAllergyType->ShowItems());
    Layout->addRow(AqeText("Type"), cbxAllergyType);
}

TfrmAllergyQuickEditor::~TfrmAllergyQuickEditor() = default;

bool TfrmAllergyQuickEditor::Edit(const QString &ID, QWidget *AParentForm) {
    // FInserting only decides how the next save is logged; it is cleared here so that an existing
    // entry opened in this editor is not logged as new.
    FInserting = false;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmAllergyQuickEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    FInserting = true;
}

bool TfrmAllergyQuickEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Pushes what is still only typed in a control into the record, so the checks below see the
    // current input and not the last stored value.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const auto Fail = [this](QWidget *Control, const char *Message) {
        IssueAtControl(Control, AqeText("Problem"), AqeText(Message),
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Trimming is for the test only: a name of three spaces is refused, but a name with a leading
    // space passes and keeps it.
    if (cdsMain->FieldByName(QStringLiteral("ALLERGYTO"))->AsString().trimmed().isEmpty())
        return Fail(edtAllergyTo, "The allergy must be specified.  Please enter a value for it.");
    if (cdsMain->FieldByName(QStringLiteral("ALLERGYTYPE"))->AsString().trimmed().isEmpty())
        return Fail(cbxAllergyType,
                    "The allergy type must be specified.  Please enter a value for it.");
    return true;
}

void TfrmAllergyQuickEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Posts an edit still pending, so that the row is among the changes applied below.
    cdsMain->CheckBrowseMode();
    const QString Name = cdsMain->FieldByName(QStringLiteral("ALLERGYTO"))->AsString();
    {
        // An exception from the apply leaves this block before Commit, and with it skips the log
        // entry and the announcement.
        TZOLTTransaction Transaction;
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // After the commit: a save that failed names nothing in the log.
    LogReferenceChange(FInserting, AqeText("Allergy Quick: ") + Name);
    // The record now exists, so another save from the same open editor is logged as a change to
    // it.
    FInserting = false;
    // A new entry is announced as ctEdited too; receivers cannot tell an addition from a change by
    // this message.
    AqeAnnounce(this, TZOLTDataChangeMessageChangeType::ctEdited, PKValue());
}

void TfrmAllergyQuickEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = AqeDataID;
    else if (Kind == 3)
        Text = AqeText("Allergy Quick");
    else if (Kind == 4)
        Text = AqeText("allergy quick");
}

void TfrmAllergyQuickEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
    // Other kinds of message give a null pointer here and are left to the base class. The test for
    // an empty ID keeps a message without one from matching an editor that has no key yet.
    auto *Change = dynamic_cast<TZOLTMessageStringID *>(Msg);
    if (Change && Change->IsType(AqeDataID) &&
        Change->ChangeType == TZOLTDataChangeMessageChangeType::ctDeleted &&
        !Change->ID.isEmpty() && Change->ID == PKValue())
        Cancel(true);
}

void TfrmAllergyQuickEditor::Delete(const TfrmZOLTEditorBaseClass &, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    // The service client is made for this one call and released when the function returns.
    TAllergyQuickSvcClient Client;
    uAllergyQuickEditor::DeleteAllergyQuick(*Client.Svc(), PKValue, AParentForm, Verify);
}

// -- the unit's routines

void uAllergyQuickEditor::AddAllergyQuick(QWidget *Manager) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAllergyQuickEditor>(&Application());
    Editor->Add(Manager);
}

void uAllergyQuickEditor::EditAllergyQuick(const QString &ID, QWidget *Manager) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAllergyQuickEditor>(&Application());
    Editor->Edit(ID, Manager);
}

bool uAllergyQuickEditor::DeleteAllergyQuick(IAllergyQuickSvc &Svc, const QString &ID,
                                             QWidget *Manager, bool Verify) {
    // A refusal returns before the service is touched, so nothing is deleted and nothing is
    // announced.
    if (!PrepareToDelete(Verify,
                         AqeText("Are you sure you wish to delete this Allergy Quick Item?"),
                         Manager, AqeDataID, 8))
        return false;
    Svc.Delete(ID);
    // Reached only when the service call did not throw. There is no editor to name as sender,
    // hence the null; an editor open on this ID gets the message and cancels itself.
    AqeAnnounce(nullptr, TZOLTDataChangeMessageChangeType::ctDeleted, ID);
    return true;
}

namespace {
// Built during static initialisation, so the editor class is registered under its data ID before
// any window asks for it.
const TZOLTEditorRegistrar AllergyQuickEditorRegistrar(QStringLiteral("ALLERGYQUICK"),
                                                       EditorClassOf<TfrmAllergyQuickEditor>());
} // namespace
