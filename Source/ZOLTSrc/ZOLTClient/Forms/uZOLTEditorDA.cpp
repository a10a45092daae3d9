/*
 * Edits one record in an in-memory table that a remote adapter fetches and writes back. Opening
 * puts the key into a request parameter, fills the table through CustomFillDataTables or Open,
 * then opens the dependent datasets and lookups. ApplyTableUpdates posts and sends the changes;
 * failed ones reach the reconcile dialog handler, which marks the save as failed and shows the
 * text at the mapped control or in a message box. FormCreate joins the event director and the
 * service list, Unsubscribe leaves both, and a deletion message for the open record closes the
 * editor.
 */
#include "uZOLTEditorDA.h"

#include "uZOLTEditor.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBaseDA.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTServiceList.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "ZOLTDBCustomEdit.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "UI/Controls.h"
#include "UI/DBCtrls.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Functions instead of constants: the translation is looked up at each call, not during static
// initialisation, when no translator is installed yet.
#define KV_EDITOR_DA_TEXT(Name, Text)                                                              \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTEditorDA", Text);                                 \
    }
KV_EDITOR_DA_TEXT(sViewLog, "View Log")
KV_EDITOR_DA_TEXT(sProblem, "Problem")
KV_EDITOR_DA_TEXT(sConfirmDelete, "Confirm Delete")
KV_EDITOR_DA_TEXT(sQuestion, "Question")
KV_EDITOR_DA_TEXT(sError, "Error")
KV_EDITOR_DA_TEXT(sDeleteQuestion, "Are you sure you want to delete this %1?")
KV_EDITOR_DA_TEXT(sNoDeletePermission, "You do not have permission to delete this item.")
#undef KV_EDITOR_DA_TEXT

const QString ValidationFailedClass = QStringLiteral("EZOLTDataValidationFailed");

bool SameText(const QString &A, const QString &B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A null table gives an empty name, so a map entry made with one is stored under an empty dataset
// name.
QString LogicalNameOf(const TDADataTable *Table) {
    return Table ? Table->LogicalName() : QString();
}

// Every tab page holding the control comes to front, outermost last, so the balloon points at
// something visible.
void ShowPagesOf(QWidget *Control) {
    for (QWidget *W = Control; W && W->parentWidget(); W = W->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page's parent is the stack
        // and its grandparent the tab widget.
        auto *Stack = qobject_cast<QStackedWidget *>(W->parentWidget());
        auto *Tabs = Stack ? qobject_cast<QTabWidget *>(Stack->parentWidget()) : nullptr;
        if (Tabs && Tabs->indexOf(W) >= 0)
            Tabs->setCurrentWidget(W);
    }
}

// The values of the change's key fields joined by ",": the old ones of a deletion, the new
// ones otherwise.
QString KeyValuesOf(const TDADeltaChange &Change) {
    QStringList Values;
    const TDADelta *Delta = Change.Delta();
    const bool Deleted = Change.ChangeType() == TDAChangeType::ctDelete;
    // One index serves the fields and the values, so both must have the same order. Key fields
    // holding 7 and "A" give "7,A"; a change without a delta gives an empty string.
    for (size_t i = 0; Delta && i < Delta->Fields().size(); ++i) {
        if (!Delta->Fields()[i].InPrimaryKey)
            continue;
        const Variant &Value = Deleted ? Change.OldValues()[i] : Change.NewValues()[i];
        Values << VarToStr(Value);
    }
    return Values.join(QLatin1Char(','));
}

} // namespace

// -- the field-to-control map --

TZOLTEditorFieldControlMapList::TZOLTEditorFieldControlMapList() = default;

TZOLTEditorFieldControlMapList::~TZOLTEditorFieldControlMapList() = default;

// Duplicates are not checked: a second entry for the same dataset and field is appended, but Find
// keeps answering with the first.
void TZOLTEditorFieldControlMapList::Add(const QString &DatasetName, const QString &FieldName,
                                         QWidget *Control) {
    auto Map = std::make_unique<TZOLTEditorFieldControlMap>();
    Map->DatasetName = DatasetName;
    Map->FieldName = FieldName;
    Map->Control = Control;
    FMaps.push_back(std::move(Map));
}

void TZOLTEditorFieldControlMapList::Add(const TDADataTable *Table, const QString &FieldName,
                                         QWidget *Control) {
    Add(LogicalNameOf(Table), FieldName, Control);
}

// This and the overloads below read DataField at the moment of the call. The control must not be
// null and must already be bound to its field; a later change of DataField does not reach the map.
void TZOLTEditorFieldControlMapList::Add(const QString &DatasetName, TDBEdit *Control) {
    Add(DatasetName, Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const TDADataTable *Table, TDBEdit *Control) {
    Add(LogicalNameOf(Table), Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const QString &DatasetName, TDBComboBox *Control) {
    Add(DatasetName, Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const TDADataTable *Table, TDBComboBox *Control) {
    Add(LogicalNameOf(Table), Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const QString &DatasetName, TZOLTDBCustomEdit *Control) {
    Add(DatasetName, Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const TDADataTable *Table, TZOLTDBCustomEdit *Control) {
    Add(LogicalNameOf(Table), Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const QString &DatasetName, TKelDBDatePicker *Control) {
    Add(DatasetName, Control->DataField(), Control);
}
void TZOLTEditorFieldControlMapList::Add(const TDADataTable *Table, TKelDBDatePicker *Control) {
    Add(LogicalNameOf(Table), Control->DataField(), Control);
}

// Both names compare without regard to case. The list keeps ownership of the entry it returns, and
// null means that no control was registered.
TZOLTEditorFieldControlMap *TZOLTEditorFieldControlMapList::Find(const QString &DatasetName,
                                                                 const QString &FieldName) const {
    for (const auto &Map : FMaps)
        if (SameText(Map->DatasetName, DatasetName) && SameText(Map->FieldName, FieldName))
            return Map.get();
    return nullptr;
}

// -- the editor --

KV_DEFINE_CLASS(TfrmZOLTEditorDA, TfrmZOLTEditorBase)

TfrmZOLTEditorDA::TfrmZOLTEditorDA(TComponent *AOwner)
    : TfrmZOLTEditorBase(AOwner)
    , FSvcMain(std::make_unique<TRORemoteService>())
    , FFieldToControlMap(std::make_unique<TZOLTEditorFieldControlMapList>()) {
    svcMain = FSvcMain.get();

    // No cancel key and no modal result: View Log must neither take Esc from Cancel nor end a
    // modal editor.
    bbnViewLog = new TKelButton(this);
    bbnViewLog->SetName(QStringLiteral("bbnViewLog"));
    bbnViewLog->SetParent(pnlZOLTEditorSideBar);
    bbnViewLog->SetBounds(4, 211, 85, 25);
    bbnViewLog->SetVisible(false);
    WireParentHandlers(bbnViewLog);
    bbnViewLog->OnClick = [this](TObject *Sender) { bbnViewLogClick(Sender); };
    // The help button belongs to the base class, so the base constructor must have made it before
    // this line runs.
    bbnHelp->OnClick = [this](TObject *Sender) { bbnHelpClick(Sender); };

    rdaMain = new TDARemoteDataAdapter(this);
    rdaMain->SetName(QStringLiteral("rdaMain"));
    rdaMain->SetRemoteService(svcMain);
    rdaMain->SetFailureBehavior(TDAFailureBehavior::fbShowReconcile);
    rdaMain->OnShowReconcileRecordInAppUI = [this](TDARemoteDataAdapter *Sender,
                                                   TDADeltaChange &Change, bool &Handled) {
        rdaMainShowReconcileRecordInAppUI(Sender, Change, Handled);
    };
    rdaMain->OnShowReconcleDialog =
        [this](TDARemoteDataAdapter *Sender, const std::vector<TDADeltaChange *> &Failed,
               bool &Handled) { rdaMainShowReconcleDialog(Sender, Failed, Handled); };

    tblMain = new TDAMemDataTable(this);
    tblMain->SetName(QStringLiteral("tblMain"));
    tblMain->SetRemoteDataAdapter(rdaMain);
    tblMain->SetStreamingOptions(
        StreamingOption(TDAStreamingOption::soDisableEventsWhileStreaming));

    dsrMain = new TDataSource(this);
    dsrMain->SetName(QStringLiteral("dsrMain"));
    dsrMain->SetDataSet(tblMain);
    dsrMain->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };
}

TfrmZOLTEditorDA::~TfrmZOLTEditorDA() {
    // Also when the window is deleted without its destroy handlers.
    Unsubscribe();
}

// Called from FormDestroy and again from the destructor. FSubscribed is cleared on the first pass,
// so the data ID is taken from the director only once; a director that no longer exists is passed
// over.
void TfrmZOLTEditorDA::Unsubscribe() {
    if (FSubscribed) {
        FSubscribed = false;
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(FDataID);
    }
    ZOLTLeaveServiceList(*svcMain, FServiceRegistered);
}

// Any answer other than Yes leaves the record alone. The deletion goes through Self, so the
// DoDelete of the actual editor class runs. Only a refused permission becomes a message here;
// other exceptions go on to the caller.
void TfrmZOLTEditorDA::DeleteRecord(const TfrmZOLTEditorBaseClass &Self, const QString &DataName,
                                    const QString &PKValue, bool Verify, QWidget *) {
    if (Verify &&
        AppMsgBox(sConfirmDelete(), sQuestion(), sDeleteQuestion().arg(DataName), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  2, 0, ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    try {
        Self.DoDelete(PKValue);
    } catch (const EZOLTPermissionDenied &) {
        AppMsgBox(sError(), sError(), sNoDeletePermission(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
    }
}

QString TfrmZOLTEditorDA::NeedNewStringID() {
    return ZOLTEditorNewStringID();
}

QString TfrmZOLTEditorDA::NeedTableName() {
    return QString();
}

// The default leaves the handled flag as it came, which is false, so the reconcile handler goes on
// to the control map. An override that shows the issue itself sets the flag.
void TfrmZOLTEditorDA::OnSaveIssue(const QString &, const QString &, const QString &,
                                   const QString &, bool &) {}

// Leaving the flag false makes NewRecord and PrepareToEdit open the table the normal way.
void TfrmZOLTEditorDA::CustomFillDataTables(const QString &, bool &) {}

void TfrmZOLTEditorDA::DoOpenLog(const QString &, const QString &) {}

bool TfrmZOLTEditorDA::Edit(int ID, QWidget *AParentForm) {
    // Must be set before the base Edit runs, because PrepareToEdit receives no key and reads it
    // from this field.
    FPassedEditID = Variant(ID);
    return TfrmZOLTEditorBase::Edit(AParentForm);
}

bool TfrmZOLTEditorDA::Edit(const QString &ID, QWidget *AParentForm) {
    FPassedEditID = Variant(ID);
    return TfrmZOLTEditorBase::Edit(AParentForm);
}

// The key travels as text here, even when the key field is an integer.
bool TfrmZOLTEditorDA::EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) {
    return Edit(aPKValue, aParentForm);
}

namespace {
// The request parameter named like the key field; made when the table declares none, so that
// the fetch asks for the one row.
TDAParam *KeyParam(TDADataTable *Table, const QString &KeyField) {
    TDAParam *Param = Table->Params().FindParam(KeyField);
    return Param ? Param : Table->Params().Add(KeyField);
}
} // namespace

void TfrmZOLTEditorDA::NewRecord() {
    const QString KeyField = GetKeyField();
    // The last argument is a callback, so an editor can supply its own string key through
    // NeedNewStringID.
    const Variant NewKey =
        ZOLTEditorNewKey(tblMain, KeyField, TableName, [this] { return NeedNewStringID(); });
    // A missing table name or key field is an error only when no key came back either; with a key
    // in hand the new record can go on.
    if ((TableName.isEmpty() || KeyField.isEmpty()) && VarIsNull(NewKey))
        throw Exception(FormClassName(this) +
                        QStringLiteral(": TableName or KeyField is undefined"));
    if (!KeyField.isEmpty())
        KeyParam(tblMain, KeyField)->SetValue(NewKey);

    bool Handled = false;
    CustomFillDataTables(VarToStr(NewKey), Handled);
    // An override that sets Handled must leave tblMain open, since Append follows directly.
    if (!Handled) {
        // A record added after a save starts from an empty table again.
        tblMain->Close();
        tblMain->Open();
    }
    tblMain->Append();
    // Written before OpenDatasets, so that datasets depending on the record already find its key.
    // A null key leaves the field as Append set it.
    if (!VarIsNull(NewKey))
        tblMain->FieldByName(KeyField)->SetValue(NewKey);
    OpenDatasets();
    if (!DoNotAutoSelectDataGetData)
        SelectDataHandler()->GetData();
}

void TfrmZOLTEditorDA::PrepareToEdit(QWidget *AParentForm) {
    TfrmZOLTEditorBase::PrepareToEdit(AParentForm);
    try {
        const QString KeyField = GetKeyField();
        if (!KeyField.isEmpty())
            KeyParam(tblMain, KeyField)->SetValue(FPassedEditID);
        bool Handled = false;
        CustomFillDataTables(VarToStr(FPassedEditID), Handled);
        if (!Handled)
            tblMain->Open();
        // Reached in both cases: an override that set Handled may have left the table closed, and
        // Open does nothing on a table that is already open.
        tblMain->Open();
        OpenDatasets();
        if (!DoNotAutoSelectDataGetData)
            SelectDataHandler()->GetData();
        PrepareEditFields();
    } catch (...) {
        // A record that could not be loaded leaves nothing to edit, so the editor closes without a
        // question; the exception is passed on so that the caller learns why.
        Cancel(true);
        throw;
    }
}

// Empty when there is no key field, the table is closed or the field does not exist, so callers
// must be ready for an empty key.
QString TfrmZOLTEditorDA::PKValue() {
    const QString KeyField = GetKeyField();
    if (KeyField.isEmpty() || !tblMain->Active())
        return QString();
    TField *Field = tblMain->FindField(KeyField);
    return Field ? Field->AsString() : QString();
}

void TfrmZOLTEditorDA::ApplyTableUpdates() {
    // A row still being edited is not yet among the table's recorded changes; without the Post its
    // last values would be missing from the update.
    if (tblMain->Editing())
        tblMain->Post();
    rdaMain->ApplyUpdates({tblMain});
}

void TfrmZOLTEditorDA::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorBase::FormNeedString(Kind, Text);
    switch (Kind) {
    // Without a data ID the text stays as the base left it; the base class uses this kind as its
    // permission key.
    case 2:
        if (!FDataID.isEmpty())
            Text = FDataID;
        break;
    // The two kinds differ only in the flag passed to NeedDataName, which is true for kind 3.
    case 3:
    case 4:
        Text = NeedDataName(Kind == 3);
        break;
    default:
        break;
    }
}

void TfrmZOLTEditorDA::FormCreate(TObject *Sender) {
    TfrmZOLTEditorBase::FormCreate(Sender);
    FDataID = NeedDataID();
    // An editor without a data ID gets no change messages and its View Log button stays hidden.
    if (!FDataID.isEmpty()) {
        if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
            Director->AddDataTypeID(FDataID);
            // Set only after a real registration. Unsubscribe removes whatever FDataID holds then,
            // so the ID must not change while this is true.
            FSubscribed = true;
        }
        bbnViewLog->SetVisible(true);
    }
    TableName = NeedTableName();
    ZOLTJoinServiceList(*svcMain, FServiceRegistered);
    bbnViewLog->SetCaption(sViewLog());
    // A value set before this point is lost; a descendant that wants to suppress the lookup fetch
    // sets it after the inherited FormCreate.
    DoNotAutoSelectDataGetData = false;
}

void TfrmZOLTEditorDA::FormDestroy(TObject *Sender) {
    TfrmZOLTEditorBase::FormDestroy(Sender);
    Unsubscribe();
}

// When nothing is detected the key field keeps its present value.
void TfrmZOLTEditorDA::DetectKeyField() {
    if (const QString Key = ZOLTDADetectKeyField(tblMain); !Key.isEmpty())
        SetKeyField(Key);
}

void TfrmZOLTEditorDA::AfterConstruction() {
    // A key field that was set explicitly wins over detection.
    if (GetKeyField().isEmpty())
        DetectKeyField();
    TfrmZOLTEditorBase::AfterConstruction();
}

void TfrmZOLTEditorDA::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditorBase::HandMessageEx(Sender, Msg);
    const QString KeyField = GetKeyField();
    if (FDataID.isEmpty() || KeyField.isEmpty() || !Msg || !Msg->IsType(FDataID))
        return;
    const TZOLTEditorKeyKind Kind = ZOLTEditorKeyKindOf(tblMain, KeyField);
    // Checked before the IDs are compared, so an unsupported key type raises on any message of
    // this data type, even one about another record.
    if (Kind == TZOLTEditorKeyKind::ekOther)
        throw Exception(QStringLiteral("Primary key is not int or string"));
    TField *Field = tblMain->Active() ? tblMain->FindField(KeyField) : nullptr;
    if (!Field || Field->IsNull())
        return;
    // With record 42 open, a deletion message for integer ID 42 closes the editor and one for 43
    // does nothing. A message of the other ID class makes the cast null, which counts as not
    // deleted.
    bool Deleted = false;
    if (Kind == TZOLTEditorKeyKind::ekString) {
        const auto *Change = dynamic_cast<const TZOLTMessageStringID *>(Msg);
        Deleted = Change && Change->ChangeType == TZOLTDataChangeMessageChangeType::ctDeleted &&
                  Change->ID == Field->AsString();
    } else {
        const auto *Change = dynamic_cast<const TZOLTMessageIntegerID *>(Msg);
        Deleted = Change && Change->ChangeType == TZOLTDataChangeMessageChangeType::ctDeleted &&
                  Change->ID == Field->AsInteger();
    }
    // The record is gone, so the changes are dropped without asking.
    if (Deleted)
        Cancel(true);
}

void TfrmZOLTEditorDA::dsrMainStateChange(TObject *Sender) {
    ZOLTEditorDataSourceStateChange(this, Sender);
}

void TfrmZOLTEditorDA::bbnViewLogClick(TObject *) {
    DoOpenLog(FDataID, PKValue());
}

void TfrmZOLTEditorDA::bbnHelpClick(TObject *) {
    // A context of 0 means that no help topic is assigned, and the click does nothing.
    if (HelpContext() > 0)
        ShowHelpContext(HelpContext());
}

void TfrmZOLTEditorDA::rdaMainShowReconcileRecordInAppUI(TDARemoteDataAdapter *, TDADeltaChange &,
                                                         bool &Handled) {
    // Claims the record without showing anything; failures are reported in
    // rdaMainShowReconcleDialog.
    Handled = true;
}

void TfrmZOLTEditorDA::rdaMainShowReconcleDialog(TDARemoteDataAdapter *,
                                                 const std::vector<TDADeltaChange *> &Failed,
                                                 bool &Handled) {
    // The pair comes first in the pattern, so a carriage return with line feed counts as one
    // break.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList Collected;
    for (TDADeltaChange *Change : Failed) {
        if (!Change || Change->Status() != TDAChangeStatus::csFailed)
            continue;
        // Called before the message is parsed, so the save counts as failed even when the text is
        // empty or the parsing below raises.
        SaveFailed();
        const QString Message = Change->Message();
        const QString DatasetName = Change->Delta() ? Change->Delta()->LogicalName() : QString();
        for (const QString &Line : Message.split(LineBreak, Qt::SkipEmptyParts)) {
            // Expected are lines of the form field=text, with the exception class name allowed on
            // a line of its own. "EZOLTDataValidationFailed" followed by "Name=Too long" skips the
            // first line and yields the field "Name" with the text "Too long".
            const int Equal = Line.indexOf(QLatin1Char('='));
            if (Equal < 0) {
                // Any other line without "=" is no validation result, so the whole message is
                // raised instead of being shown as a field problem.
                if (Line.trimmed() != ValidationFailedClass)
                    throw Exception(QStringLiteral("Unexpected message on update: ") + Message);
                continue;
            }
            const QString FieldName = Line.left(Equal);
            // Only the first "=" separates: "Rate=a=b" gives the text "a=b".
            const QString Text = Line.mid(Equal + 1);
            bool IssueHandled = false;
            OnSaveIssue(DatasetName, KeyValuesOf(*Change), FieldName, Text, IssueHandled);
            if (!IssueHandled) {
                // Without a map entry, or with one whose control is null, the text goes to the
                // message box after the loop.
                if (TZOLTEditorFieldControlMap *Map =
                        FFieldToControlMap->Find(DatasetName, FieldName);
                    Map && Map->Control) {
                    // The page must be in front before the issue is shown, or the balloon would
                    // point at a hidden control.
                    ShowPagesOf(Map->Control);
                    IssueAtControl(Map->Control, sProblem(), Text,
                                   TZOLTFormUserNotificationType::untError);
                } else {
                    Collected << Text;
                }
            }
            break;
        }
        // Cleared once reported, so the old text does not stay on the change for the next attempt.
        Change->SetMessage(QString());
    }
    // Shown once after the loop, so several failed changes share one box instead of opening one
    // each.
    if (!Collected.isEmpty())
        AppMsgBox(sProblem(), sProblem(), Collected.join(QStringLiteral("\r\n")), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
    Handled = true;
}
