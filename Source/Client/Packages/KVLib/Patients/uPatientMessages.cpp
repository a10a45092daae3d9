/*
 * Lets office staff search, read, answer and write patient messages, and browse a separate list of
 * items with their comments and attachments. One record kind describes the message fields, and
 * both the message manager and the message editor are built from it. The manager turns its
 * criteria rows into a search object for the server; from the current row it marks a message as
 * read or hands its values to a new editor as a reply. The editor holds those values until its new
 * record is made. Registrars at the end make these classes known while the library loads, so the
 * constants they use must be initialized before them.
 */
#include "uPatientMessages.h"

#include "uKelvaRecordKind.h"
#include "uPatientManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The template's code for this enum is emitted and exported here, so other modules can link to it.
template class KVLIB_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientMessageDirection>;

namespace {

// The context is given by hand because these free functions and lambdas have no tr() of their own.
// Translations must be filed under this same context name.
QString PmText(const char *Source) {
    return QCoreApplication::translate("uPatientMessages", Source);
}

// These strings are built during static initialization, in the order written. The registrars at
// the end use them in that same phase, so they must stay above those.
const QString PmMessageDataID = QStringLiteral("PATIENTMESSAGE");
const QString PmMessageKey = QStringLiteral("PATIENTMESSAGEID");
const QString PmDirectionField = QStringLiteral("MESSAGEDIRECTION");
const QString PmThreadField = QStringLiteral("THREADID");
const QString PmSubjectField = QStringLiteral("MESSAGESUBJECT");
const QString PmTextField = QStringLiteral("MESSAGETEXT");
const QString PmDoctorField = QStringLiteral("DOCTORID");
const QString PmPatientField = QStringLiteral("PATIENTID");

// The active providers as IDs and names, for the provider pickers.
void PmProviderList(TStrings &IDs, TStrings &Names) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT DoctorID, LastName, FirstName FROM Doctors WHERE DoctorInactive <> 'T' ORDER BY "
        "LastName, FirstName"));
    Query.Open();
    // Both lists grow by one entry per row, so an index in one names the same provider in the
    // other. The editor's combo box and the manager's FProviderIDs depend on that.
    for (; !Query.Eof(); Query.Next()) {
        IDs.Add(Query.Fields()[0]->AsString());
        // Trimmed first, so a first name of blanks counts as none. "Smith" and "Ann" give "Smith,
        // Ann"; "Smith" with blanks gives just "Smith", with no trailing comma.
        const QString First = Query.Fields()[2]->AsString().trimmed();
        Names.Add(Query.Fields()[1]->AsString().trimmed() +
                  (First.isEmpty() ? QString() : QStringLiteral(", ") + First));
    }
}

} // namespace

// The stored IDs are single letters because MESSAGEDIRECTION is declared one character wide.
// NewRecord writes Outgoing's ID, and the manager compares the current row with Incoming's and
// Outgoing's.
TPatientMessageDirectionConsts::TPatientMessageDirectionConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QString(), PmText("Unknown"), TPatientMessageDirection::pmdUnknown))
    , Incoming(Add(QStringLiteral("I"), PmText("Incoming"), TPatientMessageDirection::pmdIncoming))
    , Outgoing(
          Add(QStringLiteral("O"), PmText("Outgoing"), TPatientMessageDirection::pmdOutgoing)) {}

TPatientMessageDirectionConsts::~TPatientMessageDirectionConsts() = default;

TPatientMessageConsts::TPatientMessageConsts()
    : MessageDirection(new TPatientMessageDirectionConsts(this)) {}

TPatientMessageConsts::~TPatientMessageConsts() = default;

// The instance is set up by the first function of PatientMessageItems and freed by its second, so
// don't keep the reference past that point.
TPatientMessageConsts &PatientMessageConsts() {
    return *TZOLTConstsFactory<TPatientMessageConsts>::Instance();
}

// Built once, on the first call, and kept for the life of the program, so the reference may be
// held. PatientMessageRegistrar calls it during static initialization, so the lambda may use only
// what is ready by then.
const TKelvaRecordKind &PatientMessageRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = PmMessageDataID;
        K.DisplayName = PmText("Patient Message");
        K.ServiceName = QStringLiteral("PatientMessageSvc");
        K.KeyField = PmMessageKey;
        K.EditorCaption = PmText("Patient Message");
        K.EditorTable = QStringLiteral("PatientMessageEditor");
        K.DatabaseTable = QStringLiteral("PATIENTMESSAGE");
        // A field that the editor reads or writes by name has to be listed here, with the width
        // its values need: 32 for the string IDs, 1 for the flag and the direction.
        K.EditorFields = {{PmMessageKey, TFieldType::ftString, 32},
                          {QStringLiteral("MESSAGETIME"), TFieldType::ftDateTime},
                          {QStringLiteral("BEENREAD"), TFieldType::ftString, 1},
                          {PmPatientField, TFieldType::ftInteger},
                          {QStringLiteral("USERID"), TFieldType::ftInteger},
                          {PmSubjectField, TFieldType::ftString, 200},
                          {QStringLiteral("MESSAGEDATE"), TFieldType::ftDateTime},
                          {PmDoctorField, TFieldType::ftInteger},
                          {PmTextField, TFieldType::ftMemo},
                          {PmThreadField, TFieldType::ftString, 32},
                          {PmDirectionField, TFieldType::ftString, 1}};
        K.ManagerCaption = PmText("Patient Messages");
        K.ManagerTable = QStringLiteral("PatientMessageManager");
        // The entries with a caption carry a heading for the user. Among those without one are
        // fields the manager's code reads by name: the key for Mark as Read, the text for the
        // preview, the direction for enabling the actions, and the thread and provider for a
        // reply. Dropping one of these breaks that action even though no captioned column is lost.
        K.ManagerFields = {
            {QStringLiteral("MESSAGEDIRECTIONSTRING"), TFieldType::ftString, 50, PmText("Type")},
            {PmPatientField, TFieldType::ftInteger, 0, PmText("ID")},
            {QStringLiteral("LASTNAME"), TFieldType::ftString, 20, PmText("Last")},
            {QStringLiteral("FIRSTNAME"), TFieldType::ftString, 15, PmText("First")},
            {QStringLiteral("MIDDLENAME"), TFieldType::ftString, 15, PmText("Middle")},
            {QStringLiteral("MESSAGEDATE"), TFieldType::ftDateTime, 0, PmText("Date")},
            {QStringLiteral("MESSAGETIME"), TFieldType::ftDateTime, 0, PmText("Time")},
            {QStringLiteral("DOCFULLNAME"), TFieldType::ftString, 50, PmText("Provider")},
            {PmSubjectField, TFieldType::ftString, 200, PmText("Subject")},
            {QStringLiteral("BEENREAD"), TFieldType::ftString, 1, PmText("Read"), false, true},
            {PmMessageKey, TFieldType::ftString, 32},
            {PmTextField, TFieldType::ftMemo},
            {PmDirectionField, TFieldType::ftString, 1},
            {PmThreadField, TFieldType::ftString, 32},
            {QStringLiteral("GOBYNAME"), TFieldType::ftString, 15},
            {PmDoctorField, TFieldType::ftInteger}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the editor

KV_DEFINE_CLASS(TfrmPatientMessageEditor, TfrmKelvaRecordKindEditor)

TfrmPatientMessageEditor::TfrmPatientMessageEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientMessageRecordKind(), false) {
    SetClientWidth(520);
    SetClientHeight(380);
    auto *Group = new QGroupBox(PmText("Message"), this);
    Group->setGeometry(8, 8, 504, 364);
    auto *Layout = new QVBoxLayout(Group);
    Layout->addWidget(new QLabel(PmText("Patient"), Group));
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(Group);
    Layout->addWidget(fraPatient);
    Layout->addWidget(new QLabel(PmText("Provider"), Group));
    cbxProvider = new TKelDBIDComboBox(this);
    cbxProvider->setObjectName(QStringLiteral("cbxProvider"));
    cbxProvider->setParent(Group);
    {
        // Filled when the editor is built, so a provider added later appears in the next editor,
        // not in this one.
        TStringList IDs, Names;
        PmProviderList(IDs, Names);
        cbxProvider->SetItems(&IDs);
        cbxProvider->SetShowItems(&Names);
    }
    cbxProvider->SetDataSource(dsrMain);
    cbxProvider->SetDataField(PmDoctorField);
    Layout->addWidget(cbxProvider);
    Layout->addWidget(new QLabel(PmText("Subject"), Group));
    edtSubject = new TDBEdit(this);
    edtSubject->SetName(QStringLiteral("edtSubject"));
    edtSubject->setParent(Group);
    edtSubject->SetDataSource(dsrMain);
    edtSubject->SetDataField(PmSubjectField);
    // The same 200 as the width of MESSAGESUBJECT in the record kind; change the two together.
    edtSubject->setMaxLength(200);
    Layout->addWidget(edtSubject);
    Layout->addWidget(new QLabel(PmText("Message"), Group));
    memMessage = new QPlainTextEdit(Group);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    Layout->addWidget(memMessage, 1);
    // The memo is a plain Qt widget with no data source, so its text is carried by hand: from memo
    // to field here, from field to memo in OpenDatasets.
    QObject::connect(memMessage, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([&] {
            if (!tblMain->Active())
                return;
            const QString Text = memMessage->toPlainText();
            // Equal text must not reach Edit(), or the table would enter edit mode without a real
            // change.
            if (tblMain->FieldByName(PmTextField)->AsString() == Text)
                return;
            tblMain->Edit();
            tblMain->FieldByName(PmTextField)->SetAsString(Text);
        });
    });
    FieldToControlMapList()->Add(tblMain, PmPatientField, fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, PmDoctorField, cbxProvider);
    // The subject edit is added without a field name, as it already carries its own DataField; the
    // other three controls are paired with theirs explicitly.
    FieldToControlMapList()->Add(tblMain, edtSubject);
    FieldToControlMapList()->Add(tblMain, PmTextField, memMessage);
}

TfrmPatientMessageEditor::~TfrmPatientMessageEditor() = default;

// Stores its arguments in the FReply fields and then calls Add, because NewRecord takes no
// parameters and reads them from there. They must therefore be set before Add. Answers what Add
// answers.
bool TfrmPatientMessageEditor::Reply(std::int32_t PatientID, const QString &PatientName,
                                     std::int32_t DoctorID, const QString &ThreadID,
                                     const QString &Subject, QWidget *AParentForm) {
    FIsReply = true;
    FReplyPatientID = PatientID;
    FReplyPatientName = PatientName;
    FReplyDoctorID = DoctorID;
    FReplyThreadID = ThreadID;
    FReplySubject = ZOLTLib::GenerateReplyText(Subject);
    const bool Result = Add(AParentForm);
    // Set after Add, so this caption replaces whichever one the opening has put there.
    SetCaption(PmText("Reply to ") + PmText("Patient Message"));
    // Patient and subject are locked in a reply, so typing starts in the message itself.
    memMessage->setFocus();
    return Result;
}

// Fills a new record and uses up the values Reply has stored. A record that is no reply takes the
// same path with those values empty or zero, and so gets a thread of its own, an empty subject and
// no patient.
void TfrmPatientMessageEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The key is made on the client, so the record has its identity before it is saved.
    tblMain->FieldByName(PmMessageKey)->SetAsString(ZOLTEditorNewStringID());
    // A message written here goes from the office to the patient, so it starts as Outgoing. That
    // is also the one direction for which the manager leaves Edit and Delete enabled.
    tblMain->FieldByName(PmDirectionField)
        ->SetAsString(PatientMessageConsts().MessageDirection->Outgoing->ID());
    // Without globals or a login this method leaves USERID unset instead of failing.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(Globals->Login->UserID);
    tblMain->FieldByName(QStringLiteral("MESSAGEDATE"))->SetAsDateTime(Date());
    tblMain->FieldByName(QStringLiteral("MESSAGETIME"))->SetAsDateTime(Time());
    tblMain->FieldByName(QStringLiteral("BEENREAD"))->SetAsString(QStringLiteral("F"));
    // A reply to a message in thread T is stored under T as well, which keeps the conversation
    // together; an empty FReplyThreadID starts a new thread.
    tblMain->FieldByName(PmThreadField)
        ->SetAsString(FReplyThreadID.isEmpty() ? ZOLTEditorNewStringID() : FReplyThreadID);
    tblMain->FieldByName(PmSubjectField)->SetAsString(FReplySubject);
    // 0 means that no provider was passed on, and the field is then left alone.
    if (FReplyDoctorID > 0)
        tblMain->FieldByName(PmDoctorField)->SetAsInteger(FReplyDoctorID);
    if (FIsReply && FReplyPatientID > 0) {
        // The frame holds what the user sees and the field what is saved, so both are given the
        // patient.
        fraPatient->SetIDandName(FReplyPatientID, FReplyPatientName);
        tblMain->FieldByName(PmPatientField)->SetAsInteger(FReplyPatientID);
    } else {
        fraPatient->Clear();
    }
    // Cleared so that the next new record in this editor does not inherit them. FIsReply stays
    // set, because ShowReplyState below still needs it; SaveChanges resets it.
    FReplyPatientID = 0;
    FReplyPatientName.clear();
    FReplyDoctorID = 0;
    FReplyThreadID.clear();
    FReplySubject.clear();
    ShowReplyState();
}

void TfrmPatientMessageEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Loading must not run the textChanged handler. A stored text with CR LF line ends comes back
    // from the memo with LF alone, so it would compare as different and put the table into edit
    // mode just by being opened.
    const QSignalBlocker Quiet(memMessage);
    memMessage->setPlainText(tblMain->FieldByName(PmTextField)->AsString());
    ShowReplyState();
}

// Locks subject and patient number during a reply, so that it stays with the message it answers;
// provider and text remain open. It reads FIsReply, so that flag must be settled before the call.
void TfrmPatientMessageEditor::ShowReplyState() {
    for (QWidget *Control :
         {static_cast<QWidget *>(edtSubject), static_cast<QWidget *>(fraPatient->edtPatientID)}) {
        Control->setEnabled(!FIsReply);
        QPalette Palette = Control->palette();
        Palette.setColor(QPalette::Base,
                         Control->palette().color(FIsReply ? QPalette::Button : QPalette::Base));
        Control->setPalette(Palette);
    }
}

// Writes the patient picked in the frame to the record. Edit() comes first because a dataset takes
// field values only in an edit or insert state.
void TfrmPatientMessageEditor::PatientSelectionChanged(std::int32_t PatientID) {
    tblMain->Edit();
    tblMain->FieldByName(PmPatientField)->SetAsInteger(PatientID);
    SetModified(true);
}

void TfrmPatientMessageEditor::SaveChanges() {
    TfrmKelvaRecordKindEditor::SaveChanges();
    // Reached only when the inherited save has returned; if it throws, the editor remains a reply
    // and can be saved again.
    FIsReply = false;
}

// -- the manager

KV_DEFINE_CLASS(TPatientMessageSvcClient, TZOLTROSvcClientDataModule)

TPatientMessageSvcClient::TPatientMessageSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PatientMessageSvc")) {}

TPatientMessageSvcClient::~TPatientMessageSvcClient() = default;

TInterfacePtr<IPatientMessageSvc> TPatientMessageSvcClient::PatientMessageSvc() const {
    return Svc<IPatientMessageSvc>();
}

namespace {
// These texts are both shown in the pick rows and compared with the chosen text, so the list,
// ClearParams and BuildWhere must share the same constants.
const QString PmAnyProvider = QStringLiteral("Any");
const QString PmAnyReadStatus = QStringLiteral("Any");
const QString PmUnreadOnlyStatus = QStringLiteral("Only unread by office");
} // namespace

KV_DEFINE_CLASS(TfrmPatientMessageManager, TfrmKelvaRecordKindManager)

TfrmPatientMessageManager::TfrmPatientMessageManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, PatientMessageRecordKind()) {
    SetCaption(PatientMessageRecordKind().ManagerCaption);
    auto *Standard = insSearch->AddRow<TInspectorCategoryRow>();
    Standard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(Standard);
    rowPatient->SetCaption(PmText("Patient"));
    // Typing is shut off because the search goes by FPatientID, not by this text. A patient is set
    // through the button alone.
    rowPatient->SetReadOnly(true);
    // The form is passed twice: as the parent window and as the receiver of the result, which
    // arrives in ZOLTSearchSelectResult.
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    rowProvider = insSearch->AddRow<TInspectorPickRow>(Standard);
    rowProvider->SetCaption(PmText("Provider"));
    rowProvider->SetDropDownListStyle(true);
    {
        TStringList IDs, Names;
        PmProviderList(IDs, Names);
        QStringList Items{PmAnyProvider};
        // The leading 0 stands for "Any", so that Items and FProviderIDs share their indexes. With
        // Any, Smith and Jones against 0, 7 and 9, choosing Jones gives index 2 and so the ID 9.
        FProviderIDs = {0};
        for (int i = 0; i < IDs.Count(); ++i) {
            Items << Names[i];
            FProviderIDs.push_back(IDs[i].toInt());
        }
        rowProvider->SetItems(Items);
    }
    rowReadStatus = insSearch->AddRow<TInspectorPickRow>(Standard);
    rowReadStatus->SetCaption(PmText("Read Status"));
    rowReadStatus->SetDropDownListStyle(true);
    rowReadStatus->SetItems({PmAnyReadStatus, PmUnreadOnlyStatus});

    itmReply = new QAction(PmText("Reply"), this);
    itmReply->setObjectName(QStringLiteral("itmReply"));
    itmMarkAsRead = new QAction(PmText("Mark as Read"), this);
    itmMarkAsRead->setObjectName(QStringLiteral("itmMarkAsRead"));
    itmShowPreview = new QAction(PmText("Show Preview"), this);
    itmShowPreview->setObjectName(QStringLiteral("itmShowPreview"));
    itmShowPreview->setCheckable(true);
    // Checked before the toggled signal is connected; the preview starts out visible, so the two
    // agree from the beginning.
    itmShowPreview->setChecked(true);
    // The actions exist with or without a toolbar, because ShowCurrent enables and disables them
    // unconditionally. With no toolbar they hang on the form itself.
    if (barManage) {
        barManage->addSeparator();
        barManage->addActions({itmReply, itmMarkAsRead, itmShowPreview});
    } else {
        addActions({itmReply, itmMarkAsRead, itmShowPreview});
    }
    QObject::connect(itmReply, &QAction::triggered, this,
                     [this] { Guarded([&] { ReplyClick(); }); });
    QObject::connect(itmMarkAsRead, &QAction::triggered, this,
                     [this] { Guarded([&] { MarkAsReadClick(); }); });
    memPreview = new QPlainTextEdit(this);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setMaximumHeight(120);
    if (QLayout *Outer = layout())
        Outer->addWidget(memPreview);
    QObject::connect(itmShowPreview, &QAction::toggled, memPreview, &QWidget::setVisible);
    // Comes last because it writes to all three criteria rows. Called from a constructor, it runs
    // this class's version even if a further class derives from it.
    ClearParams();
}

TfrmPatientMessageManager::~TfrmPatientMessageManager() = default;

void TfrmPatientMessageManager::ClearParams() {
    SetPatientCriterion(0, QString());
    rowProvider->SetText(PmAnyProvider);
    rowReadStatus->SetText(PmAnyReadStatus);
    insSearch->SetFocusedRow(rowPatient);
}

// The one place that sets the number and its text together, so the row shown and the value
// searched for cannot drift apart. 42 with "Ann Lee" shows "42 - Ann Lee"; 0 shows that none is
// selected.
void TfrmPatientMessageManager::SetPatientCriterion(std::int32_t PatientID, const QString &Name) {
    FPatientID = PatientID;
    rowPatient->SetText(PatientID > 0 ? QString::number(PatientID) + QStringLiteral(" - ") + Name
                                      : QStringLiteral("< None Selected >"));
}

// Takes the patient chosen in the search form. The ID comes as a parameter, but the name has to be
// read from that form's current row during this call. If the form is of another type or has no
// open row, the name stays empty and the ID is still taken.
void TfrmPatientMessageManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                       bool Done, TZOLTSearchCancel &Cancel) {
    QString Name;
    if (auto *Manager = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm))
        if (TDataSet *Data = Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
            Data && Data->Active() && !Data->IsEmpty())
            Name = ZOLTLib::BuildName(Data->FieldByName(QStringLiteral("FirstName"))->AsString(),
                                      Data->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                      Data->FieldByName(QStringLiteral("LastName"))->AsString(),
                                      QString());
    SetPatientCriterion(ID.AsInteger(), Name);
}

// The criteria travel to the server in a search object, so nothing is added to ExpList here.
void TfrmPatientMessageManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // Kept in a member because UseSearchCall receives a bare pointer. The next search replaces the
    // object, which ends the life of the previous one.
    FSearch = std::make_unique<TPatientMessageManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the three criteria keep the values the new object started with, whatever the
    // rows say.
    if (!ShowAll) {
        FSearch->SetPatientID(FPatientID > 0 ? FPatientID : 0);
        // indexOf gives 0 for "Any" and -1 for a text that is not in the list; both send 0 as the
        // provider. From 1 upwards the index is looked up in FProviderIDs.
        const int Provider = int(rowProvider->Items().indexOf(rowProvider->Text()));
        FSearch->SetDoctorID(Provider > 0 ? FProviderIDs.at(size_t(Provider)) : 0);
        FSearch->SetUnreadOnly(rowReadStatus->Text() == PmUnreadOnlyStatus);
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Gives a null string when there is no dataset, it is closed or it is empty, so callers need not
// check these first.
QString TfrmPatientMessageManager::CurrentDirection() const {
    TDataSet *Data = DataSet();
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return Data->FieldByName(PmDirectionField)->AsString();
}

// Fits actions and preview to the current row: an incoming message can be answered and marked as
// read, an outgoing one edited and deleted. A row with any other direction, or no row, gets none
// of the four.
void TfrmPatientMessageManager::ShowCurrent() {
    const QString Direction = CurrentDirection();
    const bool Incoming = Direction == PatientMessageConsts().MessageDirection->Incoming->ID();
    const bool Outgoing = Direction == PatientMessageConsts().MessageDirection->Outgoing->ID();
    itmReply->setEnabled(Incoming);
    itmMarkAsRead->setEnabled(Incoming);
    // This can only take a permission away, so what the inherited UpdateFormInfo decided still
    // counts. That call must come before this one on each row change, or an action switched off
    // for one row would stay off for the next.
    itmEdit->setEnabled(itmEdit->isEnabled() && Outgoing);
    itmDelete->setEnabled(itmDelete->isEnabled() && Outgoing);
    TDataSet *Data = DataSet();
    // The dataset is touched only when it has a row: without one CurrentDirection gives a null
    // string, and the test then yields an empty preview. A row that merely lacks a direction still
    // shows its text.
    memPreview->setPlainText(Direction.isNull() && !(Data && Data->Active() && !Data->IsEmpty())
                                 ? QString()
                                 : Data->FieldByName(PmTextField)->AsString());
}

void TfrmPatientMessageManager::UpdateFormInfo(bool Requery) {
    TfrmKelvaRecordKindManager::UpdateFormInfo(Requery);
    // Installed only where the dataset has no handler yet, so repeated calls neither stack up nor
    // replace one that is there.
    if (TDataSet *Data = DataSet(); Data && !Data->AfterScroll)
        Data->AfterScroll = [this](TDataSet *) {
            Guarded([&] {
                // Calls the inherited version by name and without a requery: moving between rows
                // needs the action states worked out anew, not the results fetched again.
                TfrmKelvaRecordKindManager::UpdateFormInfo(false);
                ShowCurrent();
            });
        };
    ShowCurrent();
}

void TfrmPatientMessageManager::MarkAsReadClick() {
    TDataSet *Data = DataSet();
    // ShowCurrent enables this action for incoming messages alone, so the test also stops a direct
    // call on another row.
    if (!itmMarkAsRead->isEnabled() || !Data)
        return;
    TPatientMessageSvcClient Client;
    Client.PatientMessageSvc()->MarkAsRead(Data->FieldByName(PmMessageKey)->AsString());
    // The change was made on the server, so the results are fetched again for the row to show it.
    RefreshResults();
}

void TfrmPatientMessageManager::ReplyClick() {
    TDataSet *Data = DataSet();
    if (!itmReply->isEnabled() || !Data)
        return;
    // Owned by the application and not by this manager, so the reply does not depend on the
    // manager staying open.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPatientMessageEditor>(&Application());
    // Thread and provider of the message are passed along, so the answer lands in the same
    // conversation and starts with the same provider.
    Editor->Reply(
        Data->FieldByName(PmPatientField)->AsInteger(),
        ZOLTLib::BuildPrettyName(Data->FieldByName(QStringLiteral("FIRSTNAME"))->AsString(),
                                 Data->FieldByName(QStringLiteral("MIDDLENAME"))->AsString(),
                                 Data->FieldByName(QStringLiteral("LASTNAME"))->AsString()),
        Data->FieldByName(PmDoctorField)->AsInteger(), Data->FieldByName(PmThreadField)->AsString(),
        Data->FieldByName(PmSubjectField)->AsString(), this);
}

// ParentForm may be null, as it is when the plug-in item opens the manager.
void ManagePatientMessagesMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmPatientMessageManager>(&Application());
    Form->Manage(ParentForm);
}

// -- My Items

KV_DEFINE_CLASS(TItemsSvcClient, TZOLTROSvcClientDataModule)

TItemsSvcClient::TItemsSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ItemsSvc")) {}

TItemsSvcClient::~TItemsSvcClient() = default;

// The class name before the inherited Svc is needed: the plain name would find this method, which
// hides the inherited template.
TInterfacePtr<IItemsSvc> TItemsSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IItemsSvc>();
}

// A list of items on the left, with the comments and attached object of the current one on the
// right. RefreshClick fills the list, and moving to another row runs ShowDetails, which asks the
// server again for that item.
KV_DEFINE_CLASS(TfrmMyItems, TfrmZOLTForm)

TfrmMyItems::TfrmMyItems(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , FSvcClient(std::make_unique<TItemsSvcClient>()) {
    SetCaption(PmText("My Items"));
    SetClientWidth(760);
    SetClientHeight(480);
    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QToolBar(PmText("Main"), this);
    itmRefresh = Bar->addAction(PmText("Refresh"));
    itmRefresh->setObjectName(QStringLiteral("itmRefresh"));
    Layout->addWidget(Bar);
    auto *Split = new QSplitter(Qt::Horizontal, this);
    tvItems = new QTreeWidget(Split);
    tvItems->setObjectName(QStringLiteral("tvItems"));
    tvItems->setHeaderLabels({PmText("Item ID"), PmText("Description"), PmText("Last Update")});
    // Hidden but needed: column 0 holds the item ID that ShowDetails sends to the server.
    tvItems->setColumnHidden(0, true);
    tvItems->setRootIsDecorated(false);
    auto *Right = new QSplitter(Qt::Vertical, Split);
    memComments = new QTextEdit(Right);
    memComments->setObjectName(QStringLiteral("memComments"));
    memComments->setReadOnly(true);
    auto *ObjectPanel = new QWidget(Right);
    fraObject = new TfraZOLTObjectFrame(this, ObjectPanel, this);
    fraObject->SetReadOnly(true);
    Layout->addWidget(Split, 1);
    QObject::connect(itmRefresh, &QAction::triggered, this,
                     [this] { Guarded([&] { RefreshClick(); }); });
    QObject::connect(tvItems, &QTreeWidget::currentItemChanged, this,
                     [this] { Guarded([&] { ShowDetails(); }); });
}

TfrmMyItems::~TfrmMyItems() = default;

void TfrmMyItems::Open() {
    ClassFormShow();
}

void TfrmMyItems::RefreshClick() {
    // Sorted below keeps bare pointers into this list, so the list must live until the tree is
    // filled.
    std::unique_ptr<TItemList> Items = FSvcClient->Svc()->GetItems();
    // Clearing the tree and setting the current row would each raise currentItemChanged, and with
    // it a server call. With signals blocked, the details are loaded once, by the direct call at
    // the end.
    const QSignalBlocker Quiet(tvItems);
    tvItems->clear();
    // Newest update first, by the time itself (the shown text does not sort across years).
    std::vector<std::pair<double, const TItem *>> Sorted;
    for (int i = 0; i < Items->Count(); ++i) {
        const TItem *Item = (*Items)[i];
        Sorted.push_back(
            {double(ComposeDateTime(Item->LastUpdateDate(), Item->LastUpdateTime())), Item});
    }
    // Stable, so items with the same time keep the server's order. The comparison must stay a
    // strict "greater than", since "greater or equal" is no valid ordering for the sort.
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const auto &A, const auto &B) { return A.first > B.first; });
    for (const auto &[When, Item] : Sorted)
        new QTreeWidgetItem(
            tvItems,
            {Item->ItemID(), Item->ItemName(),
             DateTimeToQDateTime(TDateTime(When)).toString(QStringLiteral("MM/dd/yyyy h:mm AP"))});
    if (tvItems->topLevelItemCount() > 0)
        tvItems->setCurrentItem(tvItems->topLevelItem(0));
    ShowDetails();
}

void TfrmMyItems::ShowDetails() {
    const QTreeWidgetItem *Row = tvItems->currentItem();
    if (!Row)
        return;
    // Updates and Attachments below refer into this object, so it has to stay alive to the end of
    // the method.
    std::unique_ptr<TItemDetails> Details = FSvcClient->Svc()->GetItemDetails(Row->text(0));
    memComments->clear();
    QString Html;
    const TItemUpdateList &Updates = *Details->ItemUpdates();
    for (int i = 0; i < Updates.Count(); ++i) {
        const TItemUpdate &U = *Updates[i];
        if (i > 0)
            Html += QStringLiteral("<p></p>");
        const TDateTime When = ComposeDateTime(U.ItemUpdateDate(), U.ItemUpdateTime());
        // The three values go into a single arg() call, which fills the places in one pass; in a
        // chain of calls, a "%2" typed in a user name would be taken for a place marker. Escaping
        // makes angle brackets and ampersands in names and comments appear as typed instead of
        // being read as HTML.
        Html += QStringLiteral("<p><b>%1 </b><span style=\"color:gray\">%2</span><br>%3</p>")
                    .arg(U.UserName().toHtmlEscaped(),
                         DateTimeToQDateTime(When)
                             .toString(QStringLiteral("MM/dd/yyyy h:mm AP"))
                             .toHtmlEscaped(),
                         U.UserComments().toHtmlEscaped());
    }
    memComments->setHtml(Html);
    const TItemAttachmentList &Attachments = *Details->ItemAttachments();
    if (Attachments.Count() > 0)
        fraObject->LoadObject(Attachments[0]->ObjManID());
}

// The parts are output parameters, so they are emptied explicitly rather than left with what the
// caller had in them.
void TfrmMyItems::GetHeader(TObject *, int, int, QString &LeftSide, QString &Middle,
                            QString &RightSide) {
    LeftSide.clear();
    Middle.clear();
    RightSide.clear();
}

void TfrmMyItems::GetFooter(TObject *, int, int, QString &LeftSide, QString &Middle,
                            QString &RightSide) {
    LeftSide.clear();
    Middle.clear();
    RightSide.clear();
}

// -- registrations

namespace {

constexpr char PmQuickNavItemType[] = "84E3A7C3C9314835B5CE04A8551CA992";
constexpr char PmPatientMessagesItemID[] = "7D12BC81079044FFA2B0565AAEB67C03";

// What the navigation item hands out when asked for its interface; executing it opens the message
// manager with no parent form, and the string argument is ignored.
class TPatientMessagesWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    void Execute(const QString &) override { ManagePatientMessagesMDI(nullptr); }
};

// These objects do their work in their constructors while the library loads, before any form
// exists. They must stay below the constants and the function they use.
const TKelvaRecordKindRegistrar PatientMessageRegistrar(PatientMessageRecordKind());
const TZOLTEditorRegistrar PatientMessageEditorRegistrar(PmMessageDataID,
                                                         EditorClassOf<TfrmPatientMessageEditor>());
const TZOLTManagerRegistrar
    PatientMessageManagerRegistrar(PmMessageDataID, SearchExClassOf<TfrmPatientMessageManager>());

// Takes two functions, one to set up and one to tear down. The constants are created first in the
// one and freed in the other, which bounds the time in which PatientMessageConsts() may be used.
const TZOLTPlugInRegistrar PatientMessageItems(
    [] {
        TZOLTConstsFactory<TPatientMessageConsts>::InitInstance();
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QLatin1String(PmQuickNavItemType);
        Item->Index = QLatin1String(PmPatientMessagesItemID);
        Item->Title = PmText("Patient Messages");
        // Item is given away here and is empty afterwards, so its fields have to be set above. The
        // function passed with it makes a new wrapper on each call.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TPatientMessagesWrapper>());
        });
    },
    [] { TZOLTConstsFactory<TPatientMessageConsts>::FreeInstance(); });

} // namespace
