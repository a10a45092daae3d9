/*
 * Lets a user add, edit or delete one quick pick, a row of CHPROCQK that ties a procedure and an
 * optional group name to that user. The form keeps its state in cdsMain: a procedure chosen in the
 * search is written to the record, and the data source's change event then refreshes the text
 * shown. CheckValidity refuses a second row for the same user and procedure, relying on what
 * NewRecord, AfterOpenDatasetsAndGetData and SaveChanges remember about the row. Saves and deletes
 * run in a transaction and are then announced through OrderMessages::Send, so that open lists can
 * reload.
 */
#include "uOrdersQuickEditor.h"
#include "uOrdersEditor.h"

#include "uProcedureData.h"
#include "uProcedureManager.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

KV_DEFINE_CLASS(TfrmOrdersQuickEditor, TfrmZOLTEditor)

namespace {

QString OqText(const char *Source) {
    return QCoreApplication::translate("uOrdersQuickEditor", Source);
}

const QString OqKeyField = QStringLiteral("PROCEDUREQUICKID");
const QString OqProcedureField = QStringLiteral("PROCEDURECODEID");

// Gives -1 when there are no globals or no login, so the group query and a new row still get a
// definite number.
int OqUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

// A null procedure reads as 0, which lets callers test for a choice with a single comparison
// against 0.
int OqProcedureOf(TDataSet *Data) {
    TField *Field = Data->FieldByName(OqProcedureField);
    return Field->IsNull() ? 0 : Field->AsInteger();
}

} // namespace

TfrmOrdersQuickEditor::TfrmOrdersQuickEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(OqText("Order Quick"));
    TableName = QStringLiteral("CHPROCQK");
    SetKeyField(OqKeyField);
    cdsMain->FieldDefs().Add(OqKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(440);
    SetClientHeight(110);
    // Created once and held by the form; every click on the procedure button hands this same
    // receiver to the search.
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    edtProcedure = new TZOLTButtonEdit(this);
    edtProcedure->setObjectName(QStringLiteral("edtProcedure"));
    edtProcedure->setParent(Client);
    edtProcedure->OnButtonClick = [this] { SelectProcedureClick(); };
    Layout->addRow(OqText("Procedure"), edtProcedure);
    cbxGroup = new TDBComboBox(this);
    cbxGroup->setObjectName(QStringLiteral("cbxGroup"));
    cbxGroup->setParent(Client);
    // csDropDown keeps the text part editable, so a group that is not in the list can be typed in.
    cbxGroup->SetStyle(TComboBoxStyle::csDropDown);
    cbxGroup->SetDataSource(dsrMain);
    cbxGroup->SetDataField(QStringLiteral("GROUPNAME"));
    Layout->addRow(OqText("Group (select or type in a new one)"), cbxGroup);
    // A null Field means the record as a whole changed, for instance on a move to another row, so
    // the text is rebuilt then too. A change to another single field, such as the group, causes no
    // procedure lookup.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(OqProcedureField, Qt::CaseInsensitive) == 0)
            ShowProcedure();
    };
}

TfrmOrdersQuickEditor::~TfrmOrdersQuickEditor() = default;

// The procedure is stored before the base Add because NewRecord reads it when the new row is
// filled.
bool TfrmOrdersQuickEditor::Add(int ProcedureCodeID, QWidget *AParentForm) {
    FPreselectedProcedureCodeID = ProcedureCodeID;
    return TfrmZOLTEditor::Add(AParentForm);
}

// Marks the row as new, which makes CheckValidity count duplicates whatever the procedure. The
// user is written into the row here, and the duplicate count later reads it back from there.
void TfrmOrdersQuickEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    FAdding = true;
    if (FPreselectedProcedureCodeID > 0)
        cdsMain->FieldByName(OqProcedureField)->SetAsInteger(FPreselectedProcedureCodeID);
    cdsMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(OqUserID());
    cdsMain->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(0);
}

void TfrmOrdersQuickEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // The procedure the row holds on opening, 0 for none; CheckValidity compares against it to
    // tell whether the procedure was changed.
    FOpenedProcedureCodeID = OqProcedureOf(cdsMain);
    LoadGroups();
    ShowProcedure();
}

// Offers the group names this user already has, each once and in order. Picks without a group give
// a null or empty name, which is left out of the list.
void TfrmOrdersQuickEditor::LoadGroups() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT DISTINCT GroupName FROM ChProcQk\n"
                                        "WHERE UserID = :UserID\n"
                                        "ORDER BY GroupName"));
    Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(OqUserID());
    Query.Open();
    TStringList Groups;
    for (; !Query.Eof(); Query.Next())
        if (const QString Name = Query.FieldByName(QStringLiteral("GroupName"))->AsString();
            !Name.isEmpty())
            Groups.Add(Name);
    Query.Close();
    cbxGroup->SetItems(&Groups);
}

void TfrmOrdersQuickEditor::ShowProcedure() {
    // The change event can also lead here, so the fields are read only while the dataset is open.
    if (!cdsMain->Active())
        return;
    TdatProcedureData Data;
    const int ID = OqProcedureOf(cdsMain);
    if (ID > 0 && Data.LookupProcedure(ID))
        edtProcedure->SetText(
            Data.qryProcCode->FieldByName(QStringLiteral("ProcedureCode"))->AsString() +
            QStringLiteral(" - ") +
            Data.qryProcCode->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString());
    else
        edtProcedure->SetText(OqText("No Procedure Selected"));
}

void TfrmOrdersQuickEditor::SelectProcedureClick() {
    SelectProcedure(this, FSearchReceiver.get());
}

void TfrmOrdersQuickEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                   TZOLTSearchCancel &) {
    // A result of 0 means the search gave no procedure; the record then keeps the one it had.
    const int ProcedureCodeID = uOrdersEditor::ChosenProcedureCodeID(SearchForm, ID);
    if (ProcedureCodeID <= 0)
        return;
    // A field can be written only while the dataset is in an edit state. The write then raises the
    // change event, which updates the text without a direct call to ShowProcedure.
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(OqProcedureField)->SetAsInteger(ProcedureCodeID);
}

bool TfrmOrdersQuickEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Moves text still pending in the data-bound controls, such as a group just typed, into the
    // record before it is checked.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const int ProcedureCodeID = OqProcedureOf(cdsMain);
    if (ProcedureCodeID <= 0) {
        IssueAtControl(edtProcedure, OqText("Problem"),
                       OqText("There is no procedure selected.  Please choose a procedure."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // An existing row that keeps its procedure would find itself in the count below. If the row
    // was opened with procedure 12 and only its group changed, the count would be 1 and the save
    // refused, so it passes here. Changing 12 to 15 goes on to the count, where one existing row
    // for 15 is enough to refuse it.
    if (!FAdding && ProcedureCodeID == FOpenedProcedureCodeID)
        return true;
    TZOLTAbstractQuery Count;
    Count.SQL()->SetText(QStringLiteral("SELECT COUNT(*) as PROCCOUNT FROM CHPROCQK WHERE USERID = "
                                        ":USERID AND PROCEDURECODEID = :PROCEDURECODEID"));
    // The user comes from the row, not from the login, so the count covers the list the row
    // belongs to.
    Count.ParamByName(QStringLiteral("USERID"))
        ->SetAsInteger(cdsMain->FieldByName(QStringLiteral("USERID"))->AsInteger());
    Count.ParamByName(QStringLiteral("PROCEDURECODEID"))->SetAsInteger(ProcedureCodeID);
    Count.Open();
    const int Listed = Count.FieldByName(QStringLiteral("PROCCOUNT"))->AsInteger();
    Count.Close();
    if (Listed <= 0)
        return true;
    IssueAtControl(edtProcedure, OqText("Problem"),
                   OqText("The procedure you have selected is already in your Quickpicks list.  "
                          "Please choose a different procedure"),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmOrdersQuickEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Posts an edit still in progress, so that its values are among the changes applied below.
    cdsMain->CheckBrowseMode();
    {
        TZOLTTransaction Transaction;
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // Reached only after the commit. The row now exists with this procedure, so saving again from
    // the same window must not count it as its own duplicate. If applying throws, the old state
    // stays and the next attempt is checked as before.
    FAdding = false;
    FOpenedProcedureCodeID = OqProcedureOf(cdsMain);
    // Sent after the transaction block has ended, so a list that reloads on this message reads the
    // committed row.
    OrderMessages::Send(OrderMessages::QuickSaved, PKValue());
}

void TfrmOrdersQuickEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3 || Kind == 4)
        Text = OqText("Order Quick");
}

// -- the unit's routines

void uOrdersQuickEditor::EditOrderQuick(const QString &ProcedureQuickID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmOrdersQuickEditor>(&Application());
    Editor->Edit(ProcedureQuickID, ParentForm);
}

void uOrdersQuickEditor::AddOrderQuick(int ProcedureCodeID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmOrdersQuickEditor>(&Application());
    Editor->Add(ProcedureCodeID, ParentForm);
}

bool uOrdersQuickEditor::DeleteOrderQuick(const QString &ProcedureQuickID, bool Verify,
                                          QWidget *ParentForm) {
    // A refusal ends here with false: nothing is deleted and no message goes out.
    if (!PrepareToDelete(Verify, OqText("Are you sure you want to delete this order quick select?"),
                         ParentForm, QString(), 0))
        return false;
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(
            QStringLiteral("DELETE FROM ChProcQK WHERE ProcedureQuickID = :ProcedureQuickID"));
        Delete.ParamByName(QStringLiteral("ProcedureQuickID"))->SetAsString(ProcedureQuickID);
        Delete.ExecSQL();
    });
    // Not reached if the delete throws, so windows hear only of a delete that ran. The number of
    // rows removed is not looked at: an ID without a row also ends in the message and true.
    OrderMessages::Send(OrderMessages::QuickDeleted, ProcedureQuickID);
    return true;
}
