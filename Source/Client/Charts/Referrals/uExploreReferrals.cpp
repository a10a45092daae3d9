/*
 * Lists a patient's referrals above the note of the focused referral's encounter, and exports or
 * sends a summary of care for a referral. Init loads the rows into memReferrals, which feeds the
 * grid; a row change starts a short timer, and only when it fires is the note generated for the
 * row focused by then. LoadReferrals detaches that row handler while it copies and attaches it
 * again afterwards. The actions read the focused row's key, and the summary calls go through Svc.
 * The wrapper at the end makes the form available as a chart tab.
 */
#include "uExploreReferrals.h"
#include "uChartTabExplorer.h"
#include "uChartsSvcClients.h"
#include "uEncounterNoteFrame.h"
#include "uReferralEditor.h"

#include "uDoctorsData.h"
#include "uOfficeData.h"
#include "uReferInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmExploreReferrals, TfrmZOLTDBForm)

namespace {

QString XrText(const char *Source) {
    return QCoreApplication::translate("uExploreReferrals", Source);
}

// Long enough that running down the list with the arrow keys does not generate a note for each row
// passed.
constexpr int XrNoteDelayMs = 200;
const QString XrKeyField = QStringLiteral("REFERRALID");
const QString XrStatusField = QStringLiteral("APPOINTMENTSTATUS");
const QString XrStatusNameField = QStringLiteral("APPOINTMENTSTATUSNAME");

// The rows' data fields; the query gives all but the two names looked up per row.
const struct {
    // These names serve twice, as the fields of memReferrals and as the columns looked up in the
    // query result, so both sides must keep to the same spelling. The size matters for strings
    // only and is 0 for the other types.
    const char *Name;
    TFieldType Type;
    int Size;
} XrFields[] = {
    {"REFERRALID", TFieldType::ftString, 32},       {"REFERID", TFieldType::ftInteger, 0},
    {"REFERTYPE", TFieldType::ftString, 1},         {"REFERDESCRIPTION", TFieldType::ftString, 50},
    {"APPOINTMENTSTATUS", TFieldType::ftString, 1}, {"APPOINTMENTDATE", TFieldType::ftDateTime, 0},
    {"APPOINTMENTTIME", TFieldType::ftDateTime, 0}, {"ENCOUNTERID", TFieldType::ftString, 32},
    {"ENCOUNTERDATE", TFieldType::ftDateTime, 0},   {"DOCTORID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},       {"DOCTORNAME", TFieldType::ftString, 50},
    {"LOCATIONNAME", TFieldType::ftString, 50},
};

// Each column shows a field of memReferrals. A format is given for dates and times only, and an
// empty one leaves the field as it is. Location is created but hidden.
const struct {
    const char *Caption;
    const char *Field;
    bool Visible;
    const char *Format;
} XrColumns[] = {
    {"Date", "ENCOUNTERDATE", true, "mm/dd/yyyy"},
    {"Requested Referral", "REFERDESCRIPTION", true, ""},
    {"Provider", "DOCTORNAME", true, ""},
    {"Location", "LOCATIONNAME", false, ""},
    {"Appt Status", "APPOINTMENTSTATUSNAME", true, ""},
    {"Appt Date", "APPOINTMENTDATE", true, "mm/dd/yyyy"},
    {"Appt Time", "APPOINTMENTTIME", true, "hh:mm AM/PM"},
};

// The inner join ties each referral to its encounter, which supplies the patient, the date, the
// doctor and the location. Columns selected here but not named in XrFields, such as
// ActualReferType, are not copied to the rows.
const char XrListSql[] =
    "SELECT ChOrdRef.ReferralID, ChOrdRef.ReferID, ChOrdRef.ReferType, "
    "ChOrdRef.ReferDescription, ChOrdRef.ActualReferType, ChOrdRef.ActualReferID, "
    "ChOrdRef.AppointmentStatus, ChOrdRef.AppointmentDate, ChOrdRef.AppointmentTime, "
    "ChOrdRef.ReasonForDifference, ChOrdRef.EncounterID, ChEncntr.EncounterDate, "
    "ChEncntr.DoctorID, ChEncntr.LocationID FROM ChOrdRef\n"
    "INNER JOIN Chencntr ON Chencntr.ENCOUNTERID = ChOrdRef.ENCOUNTERID\n"
    "WHERE CHEncntr.PATIENTID = :PatientID\n"
    "ORDER BY CHEncntr.EncounterDate DESC";

// Holds the replacement for the save dialog. Being a function-local static, it is created on first
// use and shared by all forms of the process; while it is empty, XrChooseFile shows the real
// dialog.
std::function<QString(QWidget *)> &XrFileChooser() {
    static std::function<QString(QWidget *)> Chooser;
    return Chooser;
}

// The same arrangement for the question about the address. The replacement returns false to cancel
// and otherwise fills in the string.
std::function<bool(QWidget *, QString &)> &XrAddressAsker() {
    static std::function<bool(QWidget *, QString &)> Asker;
    return Asker;
}

// Returns the chosen path, or an empty string if the user cancels, which SaveCCDAClick takes as
// the sign to stop. The default suffix turns a typed "summary" into "summary.xml".
QString XrChooseFile(QWidget *Parent) {
    if (XrFileChooser())
        return XrFileChooser()(Parent);
    QFileDialog Dialog(Parent, XrText("Save CCDA"), QString(), XrText("XML Files (*.xml)"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().constFirst();
}

// The result tells whether the user accepted; the text itself is neither trimmed nor checked here,
// as SendCCDAClick does both.
bool XrAskAddress(QWidget *Parent, QString &Address) {
    if (XrAddressAsker())
        return XrAddressAsker()(Parent, Address);
    bool Ok = false;
    Address =
        QInputDialog::getText(Parent, XrText("Destination"), XrText("Enter DIRECT email address"),
                              QLineEdit::Normal, QString(), &Ok);
    return Ok;
}

TZOLTMessageBoxResult XrBox(const QString &Title, const QString &Message, TZOLTMessageBoxKind Kind,
                            TZOLTMessageBoxButtons Buttons) {
    return AppMsgBox(XrText("Referrals"), Title, Message, QString(), QString(), Kind, Buttons, 1, 0,
                     ZOLTSoundOn(), nullptr);
}

} // namespace

// The replacement applies to every form, not to one instance, and stays until another is set.
// Passing an empty function brings the dialog back.
void TfrmExploreReferrals::SetCCDAFileChooser(std::function<QString(QWidget *)> Chooser) {
    XrFileChooser() = std::move(Chooser);
}

void TfrmExploreReferrals::SetDIRECTAddressAsker(std::function<bool(QWidget *, QString &)> Asker) {
    XrAddressAsker() = std::move(Asker);
}

bool TfrmExploreReferrals::IsDIRECTAddress(const QString &Address) {
    // One @, a local part without spaces, a domain of at least two dotted labels.
    // Anchored as a whole: "$" alone would let a line break and more text through.
    static const QRegularExpression Form(QRegularExpression::anchoredPattern(QStringLiteral(
        R"([A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)"
        R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+)")));
    return Address.size() <= 254 && Form.match(Address).hasMatch();
}

TfrmExploreReferrals::TfrmExploreReferrals(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FNoteCall(std::make_unique<TZOLTPendingTimerCall>([this] { NoteTimerFired(); })) {
    SetCaption(XrText("Referrals"));
    FClient = new TReferralSvcClient(this);
    FDoctorsData = new TdatDoctorsData(this);
    FOfficeData = new TdatOfficeData(this);
    memReferrals = new TMemDataSet(this);
    memReferrals->SetName(QStringLiteral("memReferrals"));
    // Persistent fields, so that the calculated status name stands beside them.
    for (const auto &F : XrFields)
        memReferrals->AddField(QLatin1String(F.Name), F.Type, F.Size);
    // This name is calculated from the status code and not stored, so LoadReferrals does not fill
    // it. CalcFields supplies it.
    memReferrals->AddField(XrStatusNameField, TFieldType::ftString, 50, TFieldKind::fkCalculated);
    // The handler is in place before the data set is created, so no row can be shown without its
    // status name.
    memReferrals->OnCalcFields = [this](TDataSet *) { CalcFields(); };
    memReferrals->CreateDataSet();
    dsrReferrals = new TDataSource(this);
    dsrReferrals->SetDataSet(memReferrals);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrReferrals = new QToolBar(Client);
    tbrReferrals->setObjectName(QStringLiteral("tbrReferrals"));
    const auto Add = [this](const char *Name, const char *Caption, const char *Image,
                            std::function<void()> Click) {
        auto *Action = new QAction(XrText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        if (*Image)
            Action->setIcon(QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(Image)))));
        // The click is run inside Guarded and moved into the connection, so it outlives the local
        // helper.
        QObject::connect(Action, &QAction::triggered, this,
                         [Click = std::move(Click)] { Guarded(Click); });
        return Action;
    };
    actEdit = Add("actEdit", "Edit", "ZOLTEditSmall", [this] { EditClick(); });
    actGrouping = Add("actGrouping", "Grouping", "", [this] { GroupingClick(); });
    // The checked state has to agree with the group panel, which is switched on further down; from
    // then on GroupingClick copies one to the other.
    actGrouping->setCheckable(true);
    actGrouping->setChecked(true);
    actSaveCCDA = Add("actSaveCCDA", "Save CCDA", "", [this] { SaveCCDAClick(); });
    actSendCCDA = Add("actSendCCDA", "Send CCDA via DIRECT", "", [this] { SendCCDAClick(); });
    mnuTransitionOfCare = new QMenu(this);
    mnuTransitionOfCare->setObjectName(QStringLiteral("mnuTransitionOfCare"));
    mnuTransitionOfCare->addAction(actSaveCCDA);
    mnuTransitionOfCare->addAction(actSendCCDA);
    actTransitionOfCare = new QAction(XrText("Transition of Care"), this);
    actTransitionOfCare->setObjectName(QStringLiteral("actTransitionOfCare"));
    actTransitionOfCare->setMenu(mnuTransitionOfCare);
    tbrReferrals->addAction(actEdit);
    tbrReferrals->addAction(actGrouping);
    tbrReferrals->addAction(actTransitionOfCare);
    // The action only carries a menu and does nothing itself, so its button opens the menu on a
    // plain click. The button exists only once the action has been added to the toolbar.
    if (auto *Button =
            qobject_cast<QToolButton *>(tbrReferrals->widgetForAction(actTransitionOfCare)))
        Button->setPopupMode(QToolButton::InstantPopup);
    Layout->addWidget(tbrReferrals);

    auto *Split = new QSplitter(Qt::Vertical, Client);
    Layout->addWidget(Split, 1);
    grdReferrals = new TdxDBGrid(this);
    grdReferrals->setObjectName(QStringLiteral("grdReferrals"));
    grdReferrals->setParent(Split);
    grdReferrals->SetKeyFieldName(XrKeyField);
    grdReferrals->SetOption(TDBGridOption::gopEditing, false);
    grdReferrals->SetOption(TDBGridOption::gopRowSelect, true);
    grdReferrals->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : XrColumns) {
        TDBGridColumn *Column = grdReferrals->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XrText(C.Caption));
        Column->SetName(QLatin1String(C.Field));
        Column->SetVisible(C.Visible);
        // The format belongs to the data set's field, not to the column. The cast gives null for a
        // field of another type, which is then left alone.
        if (*C.Format)
            if (auto *Field =
                    dynamic_cast<TDateTimeField *>(memReferrals->FindField(QLatin1String(C.Field))))
                Field->SetDisplayFormat(QLatin1String(C.Format));
    }
    grdReferrals->SetDataSource(dsrReferrals);
    // Matches the order of the query, so the sort mark in the grid agrees with how the rows
    // arrive.
    grdReferrals->ColumnByFieldName(QStringLiteral("ENCOUNTERDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    grdReferrals->SetShowGroupPanel(true);
    grdReferrals->OnDblClick = [this](TObject *) { EditClick(); };
    // LoadReferrals takes this handler away and puts the same one back, so a change here has to be
    // made there as well.
    grdReferrals->OnChangeNode = [this](TObject *, int, int) { StartNoteTimer(); };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdReferrals);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }

    auto *Bottom = new QWidget(Split);
    auto *BottomLayout = new QVBoxLayout(Bottom);
    BottomLayout->setContentsMargins(0, 0, 0, 0);
    BottomLayout->addWidget(new QLabel(XrText("  Note"), Bottom));
    // The form owns the note frame, while its visual parent is the lower half of the splitter.
    fraEncounterNote = TZOLTFrame::Create<TfraEncounterNoteFrame>(this);
    fraEncounterNote->setObjectName(QStringLiteral("fraEncounterNote"));
    fraEncounterNote->setParent(Bottom);
    BottomLayout->addWidget(fraEncounterNote, 1);
    SetToolbarState();
}

// The pending note call goes with the form.
TfrmExploreReferrals::~TfrmExploreReferrals() = default;

int TfrmExploreReferrals::NoteTimer() const {
    return FNoteCall->Handle();
}

// Runs for the row being calculated and turns its status code into the text that the grid shows.
void TfrmExploreReferrals::CalcFields() {
    memReferrals->FieldByName(XrStatusNameField)
        ->SetAsString(GetReferApptStatusName(memReferrals->FieldByName(XrStatusField)->AsString()));
}

void TfrmExploreReferrals::SetReferralSvc(TInterfacePtr<IReferralSvc> Svc) {
    FSvc = std::move(Svc);
}

// A service set through SetReferralSvc takes precedence; otherwise the form's own client is asked
// on each call.
TInterfacePtr<IReferralSvc> TfrmExploreReferrals::Svc() const {
    return FSvc ? FSvc : FClient->Svc();
}

bool TfrmExploreReferrals::HasRows() const {
    return memReferrals->Active() && !memReferrals->IsEmpty();
}

// The access is logged after the load, so a load that throws leaves no entry of the chart having
// been opened.
void TfrmExploreReferrals::Init(std::int32_t PatientID) {
    FPatientID = PatientID;
    LoadReferrals();
    LogChartTabAccess(PatientID, XrText("Accessing patient chart (Referrals)"));
}

// Replaces the rows with the current patient's referrals, then either starts the note of the first
// row or clears the note. On failure it leaves no note and passes the exception on.
void TfrmExploreReferrals::LoadReferrals() {
    TZOLTSearchWaitCursor Hourglass;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(XrListSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    // No note for the rows while they are copied: the first row's comes once they are in.
    grdReferrals->OnChangeNode = nullptr;
    grdReferrals->BeginUpdate();
    memReferrals->DisableControls();
    // Undoes the three steps above and has to run on both ways out, or the grid would stay frozen
    // and row changes would no longer bring up a note.
    const auto Done = [this] {
        memReferrals->EnableControls();
        grdReferrals->EndUpdate();
        grdReferrals->OnChangeNode = [this](TObject *, int, int) { StartNoteTimer(); };
    };
    try {
        memReferrals->EmptyDataSet();
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            memReferrals->Append();
            // The fields are copied by name. DOCTORNAME and LOCATIONNAME are not in the query, so
            // FindField yields nothing for them and they are left for the lookups below.
            for (const auto &F : XrFields)
                if (TField *Source = Query.FindField(QLatin1String(F.Name)))
                    memReferrals->FieldByName(QLatin1String(F.Name))->SetValue(Source->Value());
            // A doctor that is not found leaves the name empty but keeps the row; the location
            // below is handled alike.
            const int DoctorID = Query.FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
            if (FDoctorsData->LookupDoctor(DoctorID))
                memReferrals->FieldByName(QStringLiteral("DOCTORNAME"))
                    ->SetAsString(FDoctorsData->qryDoctorsShortName());
            const int LocationID = Query.FieldByName(QStringLiteral("LOCATIONID"))->AsInteger();
            if (FOfficeData->LookupLocation(LocationID))
                memReferrals->FieldByName(QStringLiteral("LOCATIONNAME"))
                    ->SetAsString(
                        FOfficeData->qryLocation->FieldByName(QStringLiteral("LOCATIONNAME"))
                            ->AsString());
            memReferrals->Post();
        }
        Query.Close();
        memReferrals->First();
    } catch (...) {
        // What was shown is gone: neither its note nor its actions stay.
        Done();
        // A call still waiting from the previous rows is stopped, or it would fire later and ask
        // for a note after the list has failed to load.
        FNoteCall->Stop();
        fraEncounterNote->Clear();
        SetToolbarState();
        throw;
    }
    Done();
    if (HasRows()) {
        grdReferrals->setFocus();
        grdReferrals->GotoFirst();
        // Started explicitly, since the handler was detached while the rows came in and GotoFirst
        // need not count as a change of row.
        StartNoteTimer();
    } else {
        FNoteCall->Stop();
        fraEncounterNote->Clear();
    }
    SetToolbarState();
}

// One pending call at most: a row change while one waits moves it to the new row.
void TfrmExploreReferrals::StartNoteTimer() {
    FNoteCall->Start(XrNoteDelayMs);
}

// Reads the focused row now, not when the timer was started. Moving from row 1 to row 4 with less
// than 200 ms between the steps therefore gives one note, that of row 4. The rows are checked
// again because the list may have been emptied in the meantime.
void TfrmExploreReferrals::NoteTimerFired() {
    if (HasRows())
        fraEncounterNote->GenerateNote(FocusedEncounterID(), FPatientID, nullptr, nullptr);
    else
        fraEncounterNote->Clear();
    SetToolbarState();
}

// Grouping is left out because it concerns the grid's layout and needs no row.
void TfrmExploreReferrals::SetToolbarState() {
    const bool Rows = HasRows();
    for (QAction *Action : {actEdit, actSaveCCDA, actSendCCDA})
        Action->setEnabled(Rows);
}

// Returns an empty string when there is no row, so a caller that needs a key must check for rows
// first, as the actions do through their enabled state.
QString TfrmExploreReferrals::FocusedReferralID() const {
    return HasRows() ? memReferrals->FieldByName(XrKeyField)->AsString() : QString();
}

QString TfrmExploreReferrals::FocusedEncounterID() const {
    return HasRows() ? memReferrals->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString()
                     : QString();
}

// -- actions

void TfrmExploreReferrals::EditClick() {
    // A double click in the grid also ends up here, without passing through the action, so an
    // empty list has to be turned away at this point.
    if (actEdit->isEnabled())
        uReferralEditor::EditReferral(FocusedReferralID());
}

void TfrmExploreReferrals::GroupingClick() {
    grdReferrals->SetShowGroupPanel(actGrouping->isChecked());
}

void TfrmExploreReferrals::SaveCCDAClick() {
    if (!actSaveCCDA->isEnabled())
        return;
    // The key is taken before the dialog opens. A modal dialog keeps processing events, so the
    // focused row could change meanwhile, and the file must hold the referral that was chosen.
    const QString ReferralID = FocusedReferralID();
    const QString FileName = XrChooseFile(this);
    if (FileName.isEmpty())
        return;
    // The document first: a refused call leaves no file behind.
    const QString Document = Svc()->GenerateSummaryOfCare(ReferralID);
    // An empty document writes nothing, so an existing file of that name is not overwritten with
    // an empty one.
    if (!Document.isEmpty())
        ZOLTLib::SaveStringToFile(Document, FileName);
}

void TfrmExploreReferrals::SendCCDAClick() {
    if (!actSendCCDA->isEnabled())
        return;
    // Kept from before the two dialogs, so that what is sent belongs to the referral the user
    // started from, even if the list changes while they are open.
    const QString ReferralID = FocusedReferralID();
    QString Address;
    if (!XrAskAddress(this, Address))
        return;
    // Spaces picked up by pasting are removed before the check, which would reject them. The
    // confirmation and the service then get the same trimmed text.
    Address = Address.trimmed();
    // Chart data leaves the practice: only to a well-formed address the user has confirmed.
    if (!IsDIRECTAddress(Address)) {
        XrBox(XrText("Invalid DIRECT address"),
              XrText("\"%1\" is not a DIRECT address. Enter an address of the form "
                     "name@domain, e.g. dr.smith@direct.example.org.")
                  .arg(Address),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk);
        return;
    }
    if (XrBox(XrText("Confirm Recipient"),
              XrText("Send this referral's summary of care, with the patient's chart data, to "
                     "%1?")
                  .arg(Address),
              TZOLTMessageBoxKind::fkConfirmation,
              TZOLTMessageBoxButtons::fbYesNo) != TZOLTMessageBoxResult::frYes)
        return;
    // The message below is reached only if this call returns; an exception skips it and goes to
    // the Guarded wrapper around the click.
    Svc()->SendSummaryOfCareViaDIRECT(ReferralID, Address);
    XrBox(XrText("Sent!"), XrText("Sent!"), TZOLTMessageBoxKind::fkInformation,
          TZOLTMessageBoxButtons::fbOk);
}

// -- the wrapper

// Without the application's globals there is no session to list referrals from.
TChartReferralsWrapper::TChartReferralsWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreReferrals>(nullptr)
                                      : nullptr) {}

// The cast relies on the constructor, which passes on either a TfrmExploreReferrals or null.
// Callers have to expect the null.
TfrmExploreReferrals *TChartReferralsWrapper::Form() const {
    return static_cast<TfrmExploreReferrals *>(FTabForm.data());
}

// Does nothing if the wrapper was built without a form; otherwise each new patient reloads the
// list.
void TChartReferralsWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID);
}

// Hands back a factory, not a wrapper: the form is created only when the factory is called, and
// each call makes a new one.
TZOLTPlugInFactoryProc uExploreReferrals::CreatePlugInItem() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartReferralsWrapper>()); };
}
