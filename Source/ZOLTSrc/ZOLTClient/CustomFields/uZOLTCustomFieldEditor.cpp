/*
 * Lists the custom-field definitions of one record kind and collects additions, edits and
 * deletions in cdsMain until they are saved together. Edit stores the connection and the kind,
 * then loads the matching rows. Add and Edit clicks open a definition editor that works on the
 * same dataset, while Delete removes the current row from it after a question. SaveChanges applies
 * the pending changes, during which the provider hook also removes the values of deleted
 * definitions, and then sends the queued messages. FormCreate must have run before that, as it
 * creates the message queue.
 */
#include "uZOLTCustomFieldEditor.h"

#include "uZOLTCustomFieldDefinitionEditor.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageQueue.h"
#include "uZOLTUIHelper.h"

#include "qnResImageList.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTCustomFieldEditor", Text);
}

// A missing image gives an empty icon, and the button still shows its text.
QIcon Glyph(const char *Name) {
    const QImage Image = ZOLTResImage(QLatin1String(Name));
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTCustomFieldEditor, TfrmZOLTEditor)

TfrmZOLTCustomFieldEditor::TfrmZOLTCustomFieldEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    FClient = Client;
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);

    boxCustomFields = new QGroupBox(Tr("Custom Fields"), Client);
    boxCustomFields->setObjectName(QStringLiteral("boxCustomFields"));
    Layout->addWidget(boxCustomFields, 1);
    auto *Box = new QVBoxLayout(boxCustomFields);

    tbrCustomFields = new QToolBar(boxCustomFields);
    tbrCustomFields->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmAdd = tbrCustomFields->addAction(Glyph("ZOLTAddSmall"), Tr("Add"));
    itmEdit = tbrCustomFields->addAction(Glyph("ZOLTEditSmall"), Tr("Edit"));
    itmDelete = tbrCustomFields->addAction(Glyph("ZOLTDeleteSmall"), Tr("Delete"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmEdit->setObjectName(QStringLiteral("itmEdit"));
    itmDelete->setObjectName(QStringLiteral("itmDelete"));
    // The click handlers can throw, for instance when a definition editor rejects its parent, and
    // Qt does not support exceptions that leave a slot, so each call goes through Guarded.
    QObject::connect(itmAdd, &QAction::triggered, this,
                     [this] { Guarded([this] { itmAddClick(); }); });
    QObject::connect(itmEdit, &QAction::triggered, this,
                     [this] { Guarded([this] { itmEditClick(); }); });
    QObject::connect(itmDelete, &QAction::triggered, this,
                     [this] { Guarded([this] { itmDeleteClick(); }); });
    Box->addWidget(tbrCustomFields);

    grdMain = new TdxDBGrid(this);
    grdMain->SetName(QStringLiteral("grdMain"));
    grdMain->SetDataSource(dsrMain);
    grdMain->SetKeyFieldName(QStringLiteral("CustomFieldDefID"));
    grdMain->CreateColumn(QStringLiteral("CustomFieldDefName"))
        ->SetCaption(Tr("Custom Field Name"));
    grdMain->OnDblClick = [this](TObject *) { itmEditClick(); };
    popCustomFields = new QMenu(this);
    // Toolbar, menu and grid share the same three actions, so enabling or disabling one in
    // UpdateItems shows everywhere at once.
    popCustomFields->addActions({itmAdd, itmEdit, itmDelete});
    grdMain->addActions({itmAdd, itmEdit, itmDelete});
    grdMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    Box->addWidget(grdMain, 1);

    stcNone = new QLabel(Tr("There are no custom field definitions.  Click the \"Add\" button."),
                         boxCustomFields);
    stcNone->setObjectName(QStringLiteral("stcNone"));
    Box->addWidget(stcNone);

    // These hooks cover changes made by the definition editor too, since it posts into this
    // dataset.
    const auto Update = [this](TDataSet *) { UpdateItems(); };
    cdsMain->AfterOpen = Update;
    cdsMain->AfterPost = Update;
    cdsMain->AfterDelete = Update;
    // Runs for each changed row while SaveChanges applies the updates; inserts and edits pass
    // straight through. Deleting definition 12 first removes the CustFldV rows whose
    // CustomFieldDefID is 12. The last parameter is left alone, so the provider still deletes the
    // definition itself.
    dspMain->BeforeUpdateRecord = [this](TObject *, TDataSet *, const TDelta &Delta, int Record,
                                         TUpdateKind Kind, bool &) {
        if (Kind != TUpdateKind::ukDelete)
            return;
        // The values first, in the same batch: the definition goes only with them.
        const int DefID =
            Delta.Value(Record, Delta.FieldIndex(QStringLiteral("CustomFieldDefID"))).AsInteger();
        TZOLTAbstractQuery Query;
        Query.SetConnection(FConn);
        TStringList Lines;
        Lines.Add(
            QStringLiteral("DELETE FROM CustFldV WHERE CustomFieldDefID = :CustomFieldDefID"));
        Query.SetSQL(Lines);
        Query.ParamByName(QStringLiteral("CustomFieldDefID"))->SetAsInteger(DefID);
        Query.ExecSQL();
        MsgQueue->AddMessage(this, QString(), ZOLTMsgCustomFieldDefinitionDeleted,
                             FCustomFieldDefTypeID, DefID);
    };
    // The dataset is not open yet, so the window starts with Edit and Delete disabled.
    UpdateItems();
}

TfrmZOLTCustomFieldEditor::~TfrmZOLTCustomFieldEditor() = default;

void TfrmZOLTCustomFieldEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    SetKeyField(QStringLiteral("CustomFieldDefID"));
    TableName = QStringLiteral("CustFldT");
    FCustomFieldFormHandler = std::make_unique<TZOLTFormHandler>();
    FCustomFieldFormHandler->SetMainForm(this);
    MsgQueue = std::make_unique<TZOLTMessageQueue>();
    SetButtons(117);
}

bool TfrmZOLTCustomFieldEditor::Edit(TZOLTFormHandler *FormHandler,
                                     TZOLTAbstractConnection *Connection, QWidget *ParentForm,
                                     int CustomFieldDefTypeID) {
    // Both values outlive this call: the delete hook uses them, new definitions take their kind
    // from here, and OpenDefinitionEditor passes the connection on.
    FConn = Connection;
    FCustomFieldDefTypeID = CustomFieldDefTypeID;
    MsgBoxFormHandler = FormHandler;
    qryMain->SetConnection(Connection);
    TStringList Lines;
    Lines.Add(QStringLiteral("SELECT * FROM CustFldT"));
    // The kind is an int turned into digits, so kind 2 gives "WHERE CustomFieldDefTypeID = 2".
    Lines.Add(QStringLiteral("WHERE CustomFieldDefTypeID = ") +
              QString::number(CustomFieldDefTypeID));
    qryMain->Close();
    qryMain->SetSQL(Lines);
    const bool Result = TfrmZOLTEditorBase::Edit(ParentForm);
    // The client dataset holds its own copy of the rows, so the window can go on without the open
    // query.
    qryMain->Close();
    return Result;
}

void TfrmZOLTCustomFieldEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    // Cleared after the base call, so that whatever the base chose does not stand; Edit writes the
    // SELECT itself.
    UsingNativeQuery = false;
}

// There is nothing to check here, because the definition editor checks a row before posting it.
bool TfrmZOLTCustomFieldEditor::CheckValidity() {
    return true;
}

void TfrmZOLTCustomFieldEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Ends an edit still in progress, so that its changes are among the updates applied below.
    cdsMain->CheckBrowseMode();
    QString Error;
    // The handler is replaced just for this call to catch the error text. It must be put back on
    // both paths, because the temporary one refers to the local Error, which is gone after the
    // return.
    auto Previous = std::move(cdsMain->OnReconcileError);
    cdsMain->OnReconcileError = [&Error](TClientDataSet *, const EUpdateError &E, TUpdateKind,
                                         TReconcileAction &) {
        // Keeps the first message, which becomes the text of the exception.
        if (Error.isEmpty())
            Error = E.Message();
    };
    int Failed = 0;
    try {
        // Zero means no failed row is tolerated; one failure makes the count 1 and leads to the
        // exception.
        Failed = cdsMain->ApplyUpdates(0);
    } catch (...) {
        cdsMain->OnReconcileError = std::move(Previous);
        throw;
    }
    cdsMain->OnReconcileError = std::move(Previous);
    if (Failed > 0)
        throw Exception(Error);
    // Reached only when every update went through, so receivers are not told of a definition that
    // failed to save.
    MsgQueue->SendMessages();
    UpdateItems();
}

void TfrmZOLTCustomFieldEditor::UpdateItems() {
    // A closed dataset counts as empty.
    const bool Any = cdsMain->Active() && !cdsMain->IsEmpty();
    itmEdit->setEnabled(Any);
    itmDelete->setEnabled(Any);
    stcNone->setVisible(!Any);
}

void TfrmZOLTCustomFieldEditor::OpenDefinitionEditor(bool Adding) {
    // The hook may be unset or return null; both lead to the base definition editor.
    TfrmZOLTCustomFieldDefinitionEditor *Editor = OnNeedEditor ? OnNeedEditor() : nullptr;
    if (!Editor)
        Editor = TfrmZOLTForm::CreateSimModal<TfrmZOLTCustomFieldDefinitionEditor>(
            &Application(), FCustomFieldFormHandler.get());
    // Init comes first because Add and Edit may show the window. Neither branch names a row: the
    // definition editor finds the current one through the dataset of the list passed as parent.
    Editor->Init(FConn);
    if (Adding)
        Editor->Add(this);
    else
        Editor->Edit(QString(), this);
}

void TfrmZOLTCustomFieldEditor::itmAddClick() {
    OpenDefinitionEditor(true);
}

void TfrmZOLTCustomFieldEditor::itmEditClick() {
    // A double click on the grid comes here directly, past the disabled action, so this test keeps
    // an empty list from opening an editor.
    if (itmEdit->isEnabled())
        OpenDefinitionEditor(false);
}

void TfrmZOLTCustomFieldEditor::itmDeleteClick() {
    if (!itmDelete->isEnabled())
        return;
    if (AppMsgBox(Tr("Confirm"), Tr("Confirm"),
                  Tr("Deleting this custom field will also delete all data that has been entered "
                     "for this field.  Are you sure you want to delete this custom field?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  MsgBoxFormHandler) != TZOLTMessageBoxResult::frYes)
        return;
    // Takes the row out of the client dataset only. The table and the entered values stay as they
    // are until SaveChanges, and SetModified marks the window as having something to save.
    cdsMain->Delete();
    SetModified(true);
}
