/*
 * Edits one custom-field definition directly in the client dataset of the list editor that opened
 * it. The list calls Init and then Add or Edit; these bind the controls to the list's rows through
 * TakeParent, run the base operation and show the window if it succeeds. Saving posts the row as a
 * pending change and queues a message in the list's queue, and the list's own SaveChanges later
 * writes the row and sends the message. Closing the window while the row is still being edited
 * cancels the change.
 */
#include "uZOLTCustomFieldDefinitionEditor.h"

#include "uZOLTCustomFieldEditor.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageQueue.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTCustomFieldDefinitionEditor", Text);
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTCustomFieldDefinitionEditor, TfrmZOLTEditor)

TfrmZOLTCustomFieldDefinitionEditor::TfrmZOLTCustomFieldDefinitionEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);

    pnlName = new QWidget(Client);
    pnlName->setObjectName(QStringLiteral("pnlName"));
    auto *Name = new QHBoxLayout(pnlName);
    Name->setContentsMargins(0, 0, 0, 0);
    lblCustomFieldDefName = new QLabel(Tr("Custom Field Name"), pnlName);
    edtCustomFieldDefName =
        NewDBEdit(QStringLiteral("edtCustomFieldDefName"), QStringLiteral("CustomFieldDefName"));
    lblCustomFieldDefName->setBuddy(edtCustomFieldDefName);
    Name->addWidget(lblCustomFieldDefName);
    Name->addWidget(edtCustomFieldDefName, 1);
    Layout->addWidget(pnlName);

    boxProperties = new QGroupBox(Tr("Field Properties"), Client);
    boxProperties->setObjectName(QStringLiteral("boxProperties"));
    auto *Properties = new QHBoxLayout(boxProperties);
    lblCustomFieldDefDataType = new QLabel(Tr("Data Type"), boxProperties);
    cbxCustomFieldDataType = new TKelDBIDComboBox(this);
    cbxCustomFieldDataType->SetName(QStringLiteral("cbxCustomFieldDataType"));
    // The drop-down list style takes a choice from the list but no typed text, so the data type
    // comes from the entries that FormCreate loads.
    cbxCustomFieldDataType->SetStyle(TComboBoxStyle::csDropDownList);
    cbxCustomFieldDataType->SetDataSource(dsrMain);
    cbxCustomFieldDataType->SetDataField(QStringLiteral("CustomFieldDefDataType"));
    WireParentHandlers(cbxCustomFieldDataType);
    lblCustomFieldDefDataType->setBuddy(cbxCustomFieldDataType);
    Properties->addWidget(lblCustomFieldDefDataType);
    Properties->addWidget(cbxCustomFieldDataType, 1);
    Layout->addWidget(boxProperties);
    Layout->addStretch(1);
}

TfrmZOLTCustomFieldDefinitionEditor::~TfrmZOLTCustomFieldDefinitionEditor() = default;

void TfrmZOLTCustomFieldDefinitionEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("CustFldT");
    SetKeyField(QStringLiteral("CustomFieldDefID"));
    FillCustomFieldDataTypesComboBox(cbxCustomFieldDataType);
    SetButtons(119);
    // Add and Edit show the window once the row is ready.
    AutoShowForm = false;
}

void TfrmZOLTCustomFieldDefinitionEditor::Init(TZOLTAbstractConnection *Connection) {
    FConn = Connection;
}

// Runs before the base Add or Edit, so that dsrMain already points at the list's rows when they
// start. A null parent fails the cast like one of the wrong class, and the exception leaves the
// earlier binding untouched.
void TfrmZOLTCustomFieldDefinitionEditor::TakeParent(QWidget *AParentForm) {
    auto *List = dynamic_cast<TfrmZOLTCustomFieldEditor *>(AParentForm);
    if (!List)
        throw Exception(FormClassName(this) + QStringLiteral(": ParentForm is not correct type!"));
    FListEditor = List;
    dsrMain->SetDataSet(List->cdsMain);
}

bool TfrmZOLTCustomFieldDefinitionEditor::Add(QWidget *AParentForm) {
    TakeParent(AParentForm);
    const bool Result = TfrmZOLTEditor::Add(AParentForm);
    if (Result)
        ClassFormShow();
    return Result;
}

bool TfrmZOLTCustomFieldDefinitionEditor::Edit(const QString &ID, QWidget *AParentForm) {
    TakeParent(AParentForm);
    const bool Result = TfrmZOLTEditor::Edit(ID, AParentForm);
    if (Result)
        ClassFormShow();
    return Result;
}

// Sets both flags without calling the base, unlike the list editor, which calls it and then clears
// just the query flag.
void TfrmZOLTCustomFieldDefinitionEditor::CheckDatasetDataSource() {
    UsingNativeDataset = false;
    UsingNativeQuery = false;
}

bool TfrmZOLTCustomFieldDefinitionEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Brings text still sitting in a focused control into the row; without it the test below could
    // read the old name.
    Data->UpdateRecord();
    // Trimming serves the test alone: a name of three spaces is refused, while " Age " passes and
    // keeps its spaces.
    if (Data->FieldByName(QStringLiteral("CustomFieldDefName"))->AsString().trimmed().isEmpty()) {
        IssueAtControl(edtCustomFieldDefName, Tr("Problem"),
                       Tr("The custom field definition name cannot be blank.  Please enter a "
                          "value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmZOLTCustomFieldDefinitionEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Data = dsrMain->DataSet();
    Data->UpdateRecord();
    // A new row gets its key and the list's kind here, before the post. An edited row keeps the
    // key and kind it has.
    if (Data->State() == TDataSetState::dsInsert) {
        Data->FieldByName(QStringLiteral("CustomFieldDefID"))
            ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(QStringLiteral("CustomFieldDefID"),
                                                           QStringLiteral("CustFldT")));
        Data->FieldByName(QStringLiteral("CustomFieldDefTypeID"))
            ->SetAsInteger(FListEditor->CustomFieldDefTypeID());
    }
    const int DefID = Data->FieldByName(QStringLiteral("CustomFieldDefID"))->AsInteger();
    // The post reaches the list's in-memory dataset, not the table. It also fires the list's
    // AfterPost hook, so adding the first definition enables Edit and Delete there and hides the
    // empty-list text.
    Data->Post();
    // Sent by the list once it stored the row; this window is gone by then.
    FListEditor->MsgQueue->AddMessage(FListEditor, QString(), ZOLTMsgCustomFieldDefinitionSaved,
                                      FListEditor->CustomFieldDefTypeID(), DefID);
}

// The base fills Text first, so kinds not handled here keep its wording.
void TfrmZOLTCustomFieldDefinitionEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 3:
        Text = Tr("Custom Field");
        break;
    case 4:
        Text = Tr("custom field");
        break;
    case 1003:
        Text = Tr("Are you sure you want to delete this custom field?");
        break;
    default:
        break;
    }
}

void TfrmZOLTCustomFieldDefinitionEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // After a save the row is posted and no longer in an edit state, so nothing is cancelled.
    // FListEditor turns null when the list window is destroyed, and the test on it comes before
    // the dataset's state is read. Cancel drops a row being inserted and restores the old values
    // of one being edited.
    if (TDataSet *Data = dsrMain->DataSet();
        Data && FListEditor &&
        (Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert))
        Data->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}
