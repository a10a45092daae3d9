/*
 * Lists a patient's encounters in a grid, with the note and the tasks of the focused one below,
 * and offers the actions on it. SetPatient loads the rows; a change of row starts a short timer,
 * and when it fires the note, the buttons and the task panel follow the focused row. The table's
 * current record is the shared state: the actions take their encounter from it. Changes made here
 * or in other windows come back as messages, which reload the list and return to the same
 * encounter. The wrapper at the end makes the form a chart tab.
 */
#include "uExploreEncounters.h"
#include "ClinicalSummary.Main.h"
#include "uChartsTaskBroker.h"
#include "uChartTabCurrentEncounter.h"
#include "uChartTabExplorer.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsSvcClients.h"
#include "uEncounterActions.h"
#include "uEncounterAddendumEditor.h"
#include "uEncounterEditor.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"
#include "uEncounterNoteFrame.h"
#include "uEncounterSignOff.h"

#include "uDoctorsData.h"
#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"
#include "uObjectIncludeShared.h"
#include "uOfficeData.h"
#include "uReferData.h"

#include "uKelvaAddressBook.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTDataList.h"
#include "uZOLTEventDirector.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionBits.h"
#include "uZOLTPermissions.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTTimerPool.h"
#include "uZOLTTreeListLib.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmExploreEncounters, TfrmZOLTDBForm)

namespace {

QString XeText(const char *Source) {
    return QCoreApplication::translate("uExploreEncounters", Source);
}

const QString XeKeyField = QStringLiteral("ENCOUNTERID");
const QString XeStatusField = QStringLiteral("ENCOUNTERSTATUS");
// Serves both as the grid's object name and as the key of its saved layout in the user's settings;
// with another text the layouts already saved would no longer be found.
const QString XeGridItem = QStringLiteral("grdEncounters");
// The codes as they stand in ENCOUNTERSTATUS. The code compares these, while the grid shows the
// status names.
const QString XeSigned = QStringLiteral("S");
const QString XeDiscarded = QStringLiteral("D");
const QString XeDataType = QStringLiteral("Encounter");
// Wait in milliseconds between a change of row and the rendering, so that running through the list
// does not render each note on the way.
constexpr int XeNoteDelayMs = 300;
// The encounter billing report's item: its options window comes with the billing report.
const QString XeBillingReportItem = QStringLiteral("9121360665D348F8B3D2DC2C4CC50BA1");

namespace XeMessages {
// The sign-off dialog sends the same number after signing. The two constants have to stay equal,
// or the list would miss a signing.
constexpr int Saved = 114;
constexpr int Discarded = 115;
} // namespace XeMessages

// Declared up front, so that the grid columns and the calculated fields can be set up before the
// first load. Size is the length of a string field and 0 for the other types.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} XeFields[] = {
    {"ENCOUNTERID", TFieldType::ftString, 32},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},
    {"DOCTORID", TFieldType::ftInteger, 0},
    {"PREVENCOUNTERID", TFieldType::ftString, 32},
    {"ENCOUNTERDATE", TFieldType::ftDateTime, 0},
    {"ENCOUNTERTIME", TFieldType::ftDateTime, 0},
    {"ENCOUNTERNAME", TFieldType::ftString, 50},
    {"TEMPLATEID", TFieldType::ftString, 32},
    {"TEMPLATETYPE", TFieldType::ftString, 1},
    {"SUPERVISINGDOCTORID", TFieldType::ftInteger, 0},
    {"REFERDOCTORID", TFieldType::ftInteger, 0},
    {"REFERRALLETTERID", TFieldType::ftString, 32},
    {"PENDINGDICTATION", TFieldType::ftString, 1},
    {"CHIEFCOMPLAINT", TFieldType::ftString, 255},
    {"ENCOUNTERSTATUS", TFieldType::ftString, 1},
    {"SIGNEDDATE", TFieldType::ftDateTime, 0},
    {"SIGNEDTIME", TFieldType::ftDateTime, 0},
    {"SIGNEDUSERID", TFieldType::ftInteger, 0},
    {"DOCTORNAME", TFieldType::ftString, 50},
    {"SUPERVISINGDOCTORNAME", TFieldType::ftString, 50},
    {"REFERDOCTORNAME", TFieldType::ftString, 50},
    {"PATIENTNAME", TFieldType::ftString, 50},
    {"PATIENTBIRTHDATE", TFieldType::ftDateTime, 0},
    {"PATIENTSEX", TFieldType::ftString, 1},
    {"LOCATIONNAME", TFieldType::ftString, 50},
    {"PRIMARYCAREDOCTORID", TFieldType::ftInteger, 0},
    {"PRIMARYCAREDOCTORNAME", TFieldType::ftString, 50},
    {"CONDITIONRELATEDTO", TFieldType::ftString, 1},
    {"CONDITIONRELATEDTOSTATE", TFieldType::ftString, 2},
    {"CONDITIONRELATEDTODATE", TFieldType::ftDateTime, 0},
    {"FACILITYID", TFieldType::ftInteger, 0},
    {"FACILITYNAME", TFieldType::ftString, 50},
    {"PROVIDEDCLINICALSUMMARY", TFieldType::ftString, 1},
    {"INCOMINGTRANSITIONOFCARE", TFieldType::ftString, 1},
    {"RECONCILEDMEDS", TFieldType::ftString, 1},
    {"MEDICATIONRECONCILIATION", TFieldType::ftString, 1},
    {"OUTGOINGTRANSITIONOFCARE", TFieldType::ftString, 1},
    {"TRANSITIONOFCARESUMMARY", TFieldType::ftString, 1},
    {"FACETOFACE", TFieldType::ftString, 1},
    {"ADDENDUMCOUNT", TFieldType::ftInteger, 0},
    {"DOCTORFIRSTNAME", TFieldType::ftString, 15},
    {"DOCTORLASTNAME", TFieldType::ftString, 20},
    {"DOCTORMIDDLENAME", TFieldType::ftString, 15},
    {"SIGNEDUSERNAME", TFieldType::ftString, 20},
};

// The grid's columns: caption, field, shown until the user picks otherwise.
const struct {
    const char *Caption;
    // Names an entry of XeFields or one of the two calculated fields, DOCTORFULLNAME and
    // SIGNEDDATETIME, which the constructor adds.
    const char *Field;
    bool Visible;
} XeColumns[] = {
    {"Date", "ENCOUNTERDATE", true},
    {"Time", "ENCOUNTERTIME", true},
    {"Description", "ENCOUNTERNAME", true},
    {"Provider", "DOCTORFULLNAME", true},
    {"Location", "LOCATIONNAME", true},
    {"Referred By", "REFERDOCTORNAME", true},
    {"Status", "ENCOUNTERSTATUS", true},
    {"Signed By User", "SIGNEDUSERNAME", false},
    {"Signed On Date", "SIGNEDDATETIME", false},
    {"Addenda", "ADDENDUMCOUNT", true},
};

// Empty until SetSyndromicFileChooser fills it; SyndromicClick then asks it for the file name in
// place of the save dialog. It is shared by all instances of the form.
std::function<QString()> &XeSyndromicChooser() {
    static std::function<QString()> Chooser;
    return Chooser;
}

// Null without a session; callers then leave the default display format or use Qt's.
TZOLTFormatSettings *XeFormats() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->FormatSettings.get() : nullptr;
}

// Gives -1 when nobody is logged in, which differs from the 1 that UserMayUnsign accepts at once.
int XeUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

QString XeField(TDataSet &Data, const QString &Name) {
    return Data.FieldByName(Name)->AsString();
}

} // namespace

void TfrmExploreEncounters::SetSyndromicFileChooser(std::function<QString()> Chooser) {
    XeSyndromicChooser() = std::move(Chooser);
}

// Builds in an order that later steps depend on: service, adapter and table first, then the
// actions, then the grid and the note frame. The user's saved layout is read after the columns
// exist, and the row-change handler is attached last, so that building the form does not start the
// note timer.
TfrmExploreEncounters::TfrmExploreEncounters(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FNoteCall(std::make_unique<TZOLTPendingTimerCall>([this] { NoteTimerFired(); })) {
    SetCaption(XeText("Encounters"));
    // In the session's service list while the tab lives, so that it follows connection changes.
    FService = new TZOLTROSvcClientDataModule(this, QStringLiteral("EncounterSvc"));
    // Fetches through the service module's remote service, so the module has to exist first.
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FService->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblExploreEncounters = new TDAMemDataTable(this);
    tblExploreEncounters->SetName(QStringLiteral("tblExploreEncounters"));
    tblExploreEncounters->SetRemoteDataAdapter(FAdapter);
    tblExploreEncounters->SetLogicalName(QStringLiteral("ExploreEncounters"));
    for (const auto &F : XeFields)
        tblExploreEncounters->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // Persistent data fields beside the two calculated ones.
    KelvaAddressBook::PersistFieldDefs(*tblExploreEncounters);
    tblExploreEncounters->AddField(QStringLiteral("DOCTORFULLNAME"), TFieldType::ftString, 100,
                                   TFieldKind::fkCalculated);
    tblExploreEncounters->AddField(QStringLiteral("SIGNEDDATETIME"), TFieldType::ftString, 50,
                                   TFieldKind::fkCalculated);
    tblExploreEncounters->OnCalcFields = [this](TDataSet *) { CalcFields(); };
    // Declared once here; LoadEncounters finds it by name and fills in the patient before each
    // opening.
    tblExploreEncounters->Params().Add(QStringLiteral("PATIENTID"));
    dsrExploreEncounters = new TDataSource(this);
    dsrExploreEncounters->SetDataSet(tblExploreEncounters);
    // Registers the form's interest in encounter data changes, which HandMessageEx handles. The
    // destructor takes the registration back.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->AddDataTypeID(XeDataType);
    // FObjMan stays null without a session, and the note frame below is then left with its own
    // choice.
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    FReferData = new TdatReferData(this);
    FDoctorsData = new TdatDoctorsData(this);
    FOfficeData = new TdatOfficeData(this);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrEncounters = new QToolBar(Client);
    tbrEncounters->setObjectName(QStringLiteral("tbrEncounters"));
    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    // Puts each action into the context menu and, unless OnBar is false, on the toolbar as well.
    // Both places share one QAction, so UpdateButtons sets its state once for both. The click runs
    // inside Guarded, because Qt does not support exceptions that pass through its event loop.
    const auto Add = [this](const char *Name, const char *Caption, const char *Image,
                            std::function<void()> Click, bool OnBar = true) {
        auto *Action = new QAction(XeText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        if (*Image)
            Action->setIcon(QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(Image)))));
        if (OnBar)
            tbrEncounters->addAction(Action);
        popMain->addAction(Action);
        QObject::connect(Action, &QAction::triggered, this,
                         [Click = std::move(Click)] { Guarded(Click); });
        return Action;
    };
    actAdd = Add("actAdd", "Add", "ZOLTAddSmall", [this] { AddClick(); });
    actEdit = Add("actEdit", "Edit", "ZOLTEditSmall", [this] { EditClick(); });
    actPrint = Add("actPrint", "Print", "ZOLTPrintSmall", [this] { PrintClick(); });
    actFax = Add("actFax", "Fax", "FaxSmall", [this] { FaxClick(); });
    actRefresh =
        Add("actRefresh", "Refresh", "ZOLTRefreshSmall", [this] { RefreshKeepPosition(); });
    actDiscard = Add("actDiscard", "Discard", "ZOLTDeleteSmall", [this] { DiscardClick(); });
    actSign = Add("actSign", "Sign", "SignatureSmall", [this] { SignClick(); });
    actAddAddendum = Add("actAddAddendum", "Add Addendum", "", [this] { AddAddendumClick(); });
    actBillingReport =
        Add("actBillingReport", "Billing Report", "", [this] { BillingReportClick(); });
    actMerge = Add("actMerge", "Merge", "", [this] { MergeClick(); });
    // The grid does not exist yet at this point. The lambda reads the member when it is clicked,
    // by which time the constructor has finished.
    actPickColumns =
        Add("actPickColumns", "Pick Columns", "", [this] { grdEncounters->ColumnsCustomizing(); });
    actGrouping = Add("actGrouping", "Grouping", "",
                      [this] { grdEncounters->SetShowGroupPanel(actGrouping->isChecked()); });
    actGrouping->setCheckable(true);
    popMain->addSeparator();
    actSyndromicAdmit = Add(
        "actSyndromicAdmit", "Syndromic Surveillance - Admit", "", [this] { SyndromicClick(true); },
        false);
    actSyndromicDischarge = Add(
        "actSyndromicDischarge", "Syndromic Surveillance - Discharge", "",
        [this] { SyndromicClick(false); }, false);
    actClinicalSummary = Add(
        "actClinicalSummary", "Generate Clinical Summary", "",
        [this] { GenerateClinicalSummaryClick(); }, false);
    Layout->addWidget(tbrEncounters);

    auto *Split = new QSplitter(Qt::Vertical, Client);
    Layout->addWidget(Split, 1);
    grdEncounters = new TdxDBGrid(this);
    grdEncounters->setObjectName(XeGridItem);
    grdEncounters->setParent(Split);
    grdEncounters->SetKeyFieldName(XeKeyField);
    // Cells are not edited in place; changes go through the editor that EditClick opens.
    grdEncounters->SetOption(TDBGridOption::gopEditing, false);
    grdEncounters->SetOption(TDBGridOption::gopRowSelect, true);
    grdEncounters->SetOption(TDBGridOption::gopColumnSorting, true);
    // The raw status and the key are never shown nor offered: the "Status" column reads the
    // code through the shared object statuses, and the grid keys its rows on ENCOUNTERID.
    for (const auto &C : XeColumns) {
        // The field name doubles as the column's name, so a column can be told apart whatever
        // language its caption is in.
        TDBGridColumn *Column = grdEncounters->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XeText(C.Caption));
        Column->SetName(QLatin1String(C.Field));
        Column->SetVisible(C.Visible);
    }
    grdEncounters->SetDataSource(dsrExploreEncounters);
    grdEncounters->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdEncounters, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        popMain->popup(grdEncounters->viewport()->mapToGlobal(At));
    });
    // A double click does not pass through actEdit, so a disabled action would not stop it;
    // EditClick makes that test itself.
    grdEncounters->OnDblClick = [this](TObject *) { EditClick(); };
    if (ZOLTGlobals()) {
        // Colours are optional, so a failure here must not keep the tab from opening.
        try {
            ZOLTUIHelper()->SetTreeListColors(grdEncounters);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }

    auto *Bottom = new QSplitter(Qt::Horizontal, Split);
    fraEncounterNote = TZOLTFrame::Create<TfraEncounterNoteFrame>(this);
    fraEncounterNote->setObjectName(QStringLiteral("fraEncounterNote"));
    fraEncounterNote->setParent(Bottom);
    if (FObjMan)
        fraEncounterNote->SetObjMan(FObjMan);
    pnlTasks = new QWidget(Bottom);
    pnlTasks->setObjectName(QStringLiteral("pnlTasks"));
    auto *Tasks = new QVBoxLayout(pnlTasks);
    Tasks->setContentsMargins(0, 0, 0, 0);
    frmActions = TfrmZOLTForm::CreateEmbedded<TfrmEncounterActions>(pnlTasks);
    Tasks->addWidget(frmActions);
    frmActions->show();

    // Newest first: the date, then the time, both descending.
    grdEncounters->ColumnByFieldName(QStringLiteral("ENCOUNTERDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    grdEncounters->ColumnByFieldName(QStringLiteral("ENCOUNTERTIME"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    // Pairs each stored code with its display name for the Status column. Items of another type
    // than TZOLTConstItemStr have no string ID to match and are left out.
    QList<QPair<QString, QString>> Statuses;
    const TObjectConstsObjectStatuses &Known = ObjectConsts().ObjectStatuses;
    for (int I = 0; I < Known.Count(); ++I)
        if (auto *Item = dynamic_cast<TZOLTConstItemStr *>(Known.Item(I)))
            Statuses.append({Item->ID, Item->Name});
    grdEncounters->ColumnByFieldName(XeStatusField)->SetValueCaptions(Statuses);

    // Declares the one setting of this form. The result can be null, and the designed layout then
    // stays.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(XeGridItem, QString()); });
    if (FSettings) {
        // The layout text has several lines and is kept with its line breaks escaped; the
        // destructor escapes it the same way. A user without a saved layout gets an empty text and
        // keeps the designed columns and sort order.
        const QString Layout =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(XeGridItem)->AsString());
        if (!Layout.isEmpty()) {
            try {
                ZOLTTreeListLib::ReadTreeListSettingsFromString(grdEncounters, Layout);
            } catch (const Exception &) {
                // A layout that no longer reads leaves the designed one.
            }
        }
    }
    // From here on a change of row starts the timer.
    AttachNodeChange(true);
    UpdateButtons();
}

TfrmExploreEncounters::~TfrmExploreEncounters() {
    // Stopped first, because the timer's callback uses the table, the note frame and the buttons,
    // which are about to go.
    StopNoteTimer();
    // Closes a mail-merge manager opened by MergeClick that is still there; deleting null does
    // nothing.
    delete FMergeManager.data();
    // Saves the layout while the grid still exists. It runs inside Guarded, because an exception
    // that leaves a destructor ends the program.
    Guarded([&] {
        if (FSettings) {
            FSettings->LookUp(XeGridItem)
                ->SetAsString(ZOLTLib::EscapeLineBreaks(
                    ZOLTTreeListLib::WriteTreeListSettingsToString(grdEncounters)));
            FSettings->WriteConfigToStorage();
        }
    });
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(XeDataType);
}

// Runs for each row the table calculates, filling the two fields the server does not deliver: the
// provider's full name and the moment of signing as text.
void TfrmExploreEncounters::CalcFields() {
    TDAMemDataTable &T = *tblExploreEncounters;
    T.FieldByName(QStringLiteral("DOCTORFULLNAME"))
        ->SetAsString(ZOLTLib::BuildName(XeField(T, QStringLiteral("DOCTORFIRSTNAME")),
                                         XeField(T, QStringLiteral("DOCTORMIDDLENAME")),
                                         XeField(T, QStringLiteral("DOCTORLASTNAME")), QString()));
    TField *SignedDate = T.FieldByName(QStringLiteral("SIGNEDDATE"));
    QString Signed;
    // An unsigned encounter has no date, and its text stays empty instead of showing the zero
    // date.
    if (!SignedDate->IsNull()) {
        // Date and time come in two fields, so the day is taken from one and the fraction of a day
        // from the other. A SIGNEDDATE of 45000.25 and a SIGNEDTIME of 2.75 give 45000 + 0.75,
        // that is 18:00 on day 45000. Adding them unchanged would give 45003.
        const double When = std::floor(SignedDate->AsFloat()) +
                            std::fmod(T.FieldByName(QStringLiteral("SIGNEDTIME"))->AsFloat(), 1.0);
        TZOLTFormatSettings *Formats = XeFormats();
        Signed = Formats ? Formats->FormatDateTime(TDateTime(When))
                         : DateTimeToQDateTime(TDateTime(When)).toString();
    }
    T.FieldByName(QStringLiteral("SIGNEDDATETIME"))->SetAsString(Signed);
}

// Loading and refreshing detach the handler, since the rows they move through are not the user's
// choice. Each detaching needs its attaching, on the error path too, or the note would stop
// following the grid.
void TfrmExploreEncounters::AttachNodeChange(bool Attach) {
    if (Attach)
        grdEncounters->OnChangeNode = [this](TObject *, int, int) { ChangeNode(); };
    else
        grdEncounters->OnChangeNode = nullptr;
}

void TfrmExploreEncounters::ChangeNode() {
    StartNoteTimer();
}

void TfrmExploreEncounters::StartNoteTimer() {
    FNoteCall->Start(XeNoteDelayMs);
}

void TfrmExploreEncounters::StopNoteTimer() {
    FNoteCall->Stop();
}

int TfrmExploreEncounters::NoteTimer() const {
    return FNoteCall->Handle();
}

// Brings everything below the grid in line with the current record. The IDs are read now and not
// when the timer was started, so after several quick moves it is the last row that is shown. With
// no rows, the note is cleared and the buttons are switched off.
void TfrmExploreEncounters::NoteTimerFired() {
    if (tblExploreEncounters->Active() && !tblExploreEncounters->IsEmpty()) {
        const QString ID = FocusedEncounterID();
        fraEncounterNote->GenerateNote(ID, FPatient.PatientID, nullptr, nullptr);
        UpdateButtons();
        // The task panel takes the encounter's own provider, not the logged-in user.
        frmActions->Init(
            ID, FPatient.PatientID,
            tblExploreEncounters->FieldByName(QStringLiteral("DOCTORID"))->AsInteger());
    } else {
        fraEncounterNote->Clear();
        UpdateButtons();
    }
}

// Coming back to the tab renders the note again after the usual delay, as it may have changed
// while another window was in front.
void TfrmExploreEncounters::FormActivate(TObject *Sender) {
    TfrmZOLTDBForm::FormActivate(Sender);
    if (tblExploreEncounters->Active() && !tblExploreEncounters->IsEmpty())
        StartNoteTimer();
}

void TfrmExploreEncounters::SetPatient(const PatientPassRec &Patient) {
    // Stored before the test, so FPatient also holds a record without a usable ID. IDs of 0 or
    // below neither load nor log an access.
    FPatient = Patient;
    if (Patient.PatientID <= 0)
        return;
    LoadEncounters();
    LogChartTabAccess(Patient.PatientID, XeText("Accessing patient chart (Encounters)"));
}

// Loads the list from scratch for FPatient and goes to the first row. RefreshKeepPosition is the
// gentler way, for the same patient with the row kept.
void TfrmExploreEncounters::LoadEncounters() {
    // Counted before the work starts, so a load that fails is included.
    ++FLoads;
    // The grid is held still and its row-change handler detached while the table closes and opens,
    // so the rows passing through neither flicker nor start the timer.
    grdEncounters->BeginUpdate();
    AttachNodeChange(false);
    // Undoes both steps. It is called on the normal path and from the catch block, which keeps
    // BeginUpdate and EndUpdate paired.
    const auto Done = [this] {
        AttachNodeChange(true);
        grdEncounters->EndUpdate();
    };
    try {
        // The table has to be closed, because the new patient takes effect only with the next
        // opening.
        tblExploreEncounters->Close();
        tblExploreEncounters->Params()
            .ParamByName(QStringLiteral("PATIENTID"))
            ->SetValue(Variant(FPatient.PatientID));
        tblExploreEncounters->Open();
        // The formats are set after opening, on the fields found then. A missing field, one of
        // another type or a missing session leaves the default display.
        if (auto *Date = dynamic_cast<TDateTimeField *>(
                tblExploreEncounters->FindField(QStringLiteral("ENCOUNTERDATE"))))
            if (TZOLTFormatSettings *Formats = XeFormats())
                Date->SetDisplayFormat(Formats->DateFormat);
        if (auto *Time = dynamic_cast<TDateTimeField *>(
                tblExploreEncounters->FindField(QStringLiteral("ENCOUNTERTIME"))))
            if (TZOLTFormatSettings *Formats = XeFormats())
                Time->SetDisplayFormat(Formats->TimeFormat);
    } catch (...) {
        Done();
        throw;
    }
    Done();
    if (tblExploreEncounters->IsEmpty()) {
        // A timer still running from the previous patient is stopped, and the note is cleared at
        // once without waiting.
        StopNoteTimer();
        fraEncounterNote->Clear();
    } else {
        grdEncounters->GotoFirst();
        // Called by hand, so that the note is rendered even if the grid was already on its first
        // row and reports no change.
        ChangeNode();
    }
    UpdateButtons();
}

// Reads the rows again and returns to the encounter that was focused. A table that was never
// opened has nothing to refresh, so messages that arrive before a patient is set do nothing.
void TfrmExploreEncounters::RefreshKeepPosition() {
    if (!tblExploreEncounters->Active())
        return;
    ++FLoads;
    AttachNodeChange(false);
    // The ID is remembered and not the row number, because rows may have been added or removed in
    // between.
    const QString Kept = tblExploreEncounters->IsEmpty() ? QString() : FocusedEncounterID();
    // Keeps the grid from following the table while it refreshes and searches. Both ways out of
    // the method enable the controls again.
    tblExploreEncounters->DisableControls();
    try {
        tblExploreEncounters->Refresh();
        // The encounter may be gone after the refresh. The search then finds nothing, and
        // whichever record is current becomes the focused one.
        if (!tblExploreEncounters->IsEmpty() && !Kept.isEmpty())
            tblExploreEncounters->Locate(XeKeyField, Variant(Kept));
    } catch (...) {
        tblExploreEncounters->EnableControls();
        AttachNodeChange(true);
        throw;
    }
    tblExploreEncounters->EnableControls();
    if (tblExploreEncounters->IsEmpty()) {
        StopNoteTimer();
        fraEncounterNote->Clear();
    } else {
        // The note is rendered again even though the row is the same, since its content may be
        // what changed. The handler is still detached here, so the timer is started directly.
        ChangeNode();
    }
    UpdateButtons();
    AttachNodeChange(true);
}

// Reads the table's current record and not the grid's selection. Empty when the table is closed or
// has no rows, which spares callers their own check.
QString TfrmExploreEncounters::FocusedEncounterID() const {
    if (!tblExploreEncounters->Active() || tblExploreEncounters->IsEmpty())
        return QString();
    return XeField(*tblExploreEncounters, XeKeyField);
}

// The raw code, such as S, not the caption in the grid. Empty without rows.
QString TfrmExploreEncounters::FocusedStatus() const {
    if (!tblExploreEncounters->Active() || tblExploreEncounters->IsEmpty())
        return QString();
    return XeField(*tblExploreEncounters, XeStatusField);
}

bool TfrmExploreEncounters::UserMayUnsign() const {
    // Unsigning is registered as an action: its execute right, for the signer or an
    // administrator; the server decides again.
    if (!ZOLTHoldsPermissionBits(QStringLiteral("UNSIGNOBJECTS"), TZOLTPermissionBits::Execute))
        return false;
    // User 1 is the administrator and may unsign any encounter; another user only those whose
    // SIGNEDUSERID is their own ID. User 7 may therefore unsign what user 7 signed, but not what
    // user 8 signed.
    const int User = XeUserID();
    if (User == 1)
        return true;
    return tblExploreEncounters->FieldByName(QStringLiteral("SIGNEDUSERID"))->AsInteger() == User;
}

// Sets the actions from the current record in three cases: no rows, signed, and not signed. The
// click methods trust these states and test isEnabled themselves, so this has to run after each
// load, refresh and change of row.
void TfrmExploreEncounters::UpdateButtons() {
    const bool Rows = tblExploreEncounters->Active() && !tblExploreEncounters->IsEmpty();
    const QString Status = FocusedStatus();
    if (!Rows) {
        actSign->setText(XeText("Sign"));
        actSign->setEnabled(false);
        actAddAddendum->setEnabled(false);
        actEdit->setEnabled(false);
        actDiscard->setEnabled(false);
    } else if (Status == XeSigned) {
        // One action serves both directions; SignClick decides by the status and not by this
        // caption.
        actSign->setText(XeText("Unsign"));
        actSign->setEnabled(UserMayUnsign());
        actAddAddendum->setEnabled(true);
        actEdit->setEnabled(false);
        actDiscard->setEnabled(false);
    } else {
        // A discarded encounter is closed: neither edited nor signed again.
        const bool Open = Status != XeDiscarded;
        actSign->setText(XeText("Sign"));
        actSign->setEnabled(Open);
        actAddAddendum->setEnabled(false);
        actEdit->setEnabled(Open);
        actDiscard->setEnabled(Open);
    }
    // These depend only on there being a row, whatever its status.
    for (QAction *Action : {actPrint, actFax, actBillingReport, actSyndromicAdmit,
                            actSyndromicDischarge, actClinicalSummary})
        Action->setEnabled(Rows);
}

// -- actions

void TfrmExploreEncounters::AddClick() {
    // Needs only the patient and no focused encounter, so it also works with an empty list.
    AddEncounter(-1, FPatient.PatientID, -1, -1, QString(), this);
}

void TfrmExploreEncounters::EditClick() {
    // Covers the double click as well, which arrives here even when the action is disabled, for
    // example on a signed or discarded encounter.
    if (!actEdit->isEnabled() || FocusedStatus() == XeSigned)
        return;
    OpenEncounterNoteEditor(FocusedEncounterID(), FPatient, this);
}

void TfrmExploreEncounters::PrintClick() {
    // Prints what the note frame holds, as does faxing, so the output is the note on screen.
    if (actPrint->isEnabled())
        fraEncounterNote->PrintEx();
}

void TfrmExploreEncounters::FaxClick() {
    if (actFax->isEnabled() && KelvaFaxOrSay())
        fraEncounterNote->Fax();
}

void TfrmExploreEncounters::DiscardClick() {
    if (actDiscard->isEnabled())
        DiscardEncounter(FocusedEncounterID(), FPatient.PatientID, true, this);
}

void TfrmExploreEncounters::SignClick() {
    if (!actSign->isEnabled())
        return;
    const QString ID = FocusedEncounterID();
    // Unsigned encounters go the signing way. Discarded ones do not get this far, because
    // UpdateButtons has disabled the action for them.
    if (FocusedStatus() != XeSigned) {
        SignEncounterAndStoreNote(ID, FPatient.PatientID, this);
        return;
    }
    if (AppMsgBox(XeText("Confirm Unsign"), XeText("Confirm Unsign"),
                  XeText("Are you sure you wish to unsign this document?"), QString(), QString(),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                  ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // UserMayUnsign judged by the row as it was loaded, and the server may still refuse. The user
    // is then told, and no message goes out, as nothing has changed.
    try {
        TEncounterSvcClient Client;
        Client.EncounterSvc()->UnsignEncounter(ID);
    } catch (const EZOLTPermissionDenied &) {
        AppMsgBox(sZOLTError(), sZOLTError(), sZOLTDoNotHavePermission(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
        return;
    }
    // Announced with the same message as a signing, here with the patient in the second parameter.
    // HandMessage answers it with a refresh, after which the button reads Sign again.
    TGUIDNotifier Saved;
    Saved.ID = ID;
    AppMessage(this, QString(), XeMessages::Saved, reinterpret_cast<TZOLTMessageParam>(&Saved),
               TZOLTMessageParam(FPatient.PatientID));
}

void TfrmExploreEncounters::AddAddendumClick() {
    if (!actAddAddendum->isEnabled())
        return;
    TDAMemDataTable &T = *tblExploreEncounters;
    // Joins the day of one field and the time of day of the other, as CalcFields does for the
    // signing: 45000.0 and 0.5 give noon on day 45000.
    const double When = std::floor(T.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsFloat()) +
                        std::fmod(T.FieldByName(QStringLiteral("ENCOUNTERTIME"))->AsFloat(), 1.0);
    TfrmEncounterAddendumEditor::AddEncounterAddendum(FocusedEncounterID(), TDateTime(When),
                                                      FPatient, this);
}

void TfrmExploreEncounters::BillingReportClick() {
    if (!actBillingReport->isEnabled())
        return;
    // The report is found by its item ID among the registered windows. If it is not registered, or
    // cannot be executed, the click does nothing.
    TInterfacePtr<IZOLTPlugInItemIntf> Item = ChartsNeighbourWindows().Create(XeBillingReportItem);
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Execute;
    // The encounter is passed as a name and value pair, for example ENCOUNTERID=A1 for the ID A1.
    if (Item && Supports(Item.get(), Execute))
        Execute->Execute(XeKeyField + QLatin1Char('=') + FocusedEncounterID());
}

void TfrmExploreEncounters::MergeClick() {
    // The manager lets the user pick a letter, and the pick comes back to this form in
    // ZOLTSearchSelectResult. It is remembered in FMergeManager so that the destructor can close
    // it.
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    auto *Manager = TfrmZOLTForm::CreateSimModal<TfrmMailMergeManager>(
        &Application(), Globals ? Globals->MainMenuFormHandler.get() : nullptr);
    FMergeManager = Manager;
    Manager->Select(this, this, true, false, nullptr);
}

// Starts the merge with the chosen letter. The parameters are the patient, the encounter focused
// at this moment and, where there is one, the referring doctor.
void TfrmExploreEncounters::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                   TZOLTSearchCancel &) {
    auto *Execute = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = FPatient.PatientID;
    Execute->Params->Add(Patient);
    Execute->Params->Add(NewMailMergeParamEncounter(FocusedEncounterID(), FPatient.PatientID));
    // Read only from an open table with rows; 0 stands for no referring doctor, and that parameter
    // is then left out.
    const int ReferDoctor =
        tblExploreEncounters->Active() && !tblExploreEncounters->IsEmpty()
            ? tblExploreEncounters->FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger()
            : 0;
    if (ReferDoctor > 0) {
        auto *Refer = new TMailMergeParamReferFromDoc;
        Refer->ReferFromDocID = ReferDoctor;
        Execute->Params->Add(Refer);
    }
    // The panels are told after the last parameter has been added and before the merge runs, so
    // that they work from the full set.
    Execute->NotifyPanelsOfParamsChanged();
    // The letter's name is known only to the mail-merge manager; a search form of another type
    // leaves it empty.
    auto *Manager = dynamic_cast<TfrmMailMergeManager *>(SearchForm);
    Execute->ExecuteMailMerge(ID.AsString(), Manager ? Manager->MailMergeName() : QString(), this);
}

void TfrmExploreEncounters::GenerateClinicalSummaryClick() {
    if (!actClinicalSummary->isEnabled())
        return;
    TfrmZOLTForm::CreateMDI<TfrmClinicalSummaryMain>(&Application())
        ->Open(FocusedEncounterID(), FPatient.PatientID);
}

void TfrmExploreEncounters::SyndromicClick(bool Admit) {
    // One test serves both directions, because UpdateButtons switches the admit and the discharge
    // action together.
    if (!actSyndromicAdmit->isEnabled())
        return;
    TSyndromicSurveillanceSvcClient Client;
    // The client calls this when it needs the target file. A chooser that was set replaces the
    // save dialog, so the export can run without a user.
    Client.OnChooseFileName = XeSyndromicChooser() ? XeSyndromicChooser() : [this] {
        return QFileDialog::getSaveFileName(this, XeText("Save"), QString(),
                                            XeText("HL7 Files (*.hl7);;All Files (*)"));
    };
    const QString ID = FocusedEncounterID();
    if (Admit)
        Client.SaveSyndromicAdmitDataToFile(ID);
    else
        Client.SaveSyndromicDischargeDataToFile(ID);
}

// -- messages

void TfrmExploreEncounters::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Refreshes whichever encounter the message names, without comparing it with the rows shown.
    // Signing, unsigning and discarding in other windows reach the list this way.
    if (Msg == XeMessages::Saved || Msg == XeMessages::Discarded)
        RefreshKeepPosition();
}

void TfrmExploreEncounters::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    // Other kinds of message give null here and are left to the inherited handling. The type name
    // is compared without regard to case.
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (!Change || Change->MessageTypeID.compare(XeDataType, Qt::CaseInsensitive) != 0)
        return;
    const TZOLTDataChangeRelatedDataID *Patient =
        Change->RelatedDataIDList().GetItemWithDataID(QStringLiteral("PATIENT"));
    // A change that names another patient is ignored. One that names none may concern this
    // patient, so it refreshes too. The ID is compared as text: patient 42 matches "42".
    if (!Patient || Patient->ID == QString::number(FPatient.PatientID))
        RefreshKeepPosition();
}

// -- the wrapper

// Without the application's globals there is no session to list encounters from.
TChartEncountersWrapper::TChartEncountersWrapper()
    : FForm(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreEncounters>(nullptr) : nullptr) {}

TChartEncountersWrapper::~TChartEncountersWrapper() {
    // The wrapper owns the form, so the form goes with it if FreePanel was not called before.
    FreePanel();
}

void TChartEncountersWrapper::Prepare(QWidget *Parent) {
    // FForm is null when there was no session at construction, which is why the methods here test
    // it before using the form.
    ChartsPlaceTabForm(FForm, Parent);
    // The form is the active one of its tab.
    if (FForm)
        FForm->activateWindow();
}

QWidget *TChartEncountersWrapper::GetWinControl() {
    return FForm;
}

void TChartEncountersWrapper::FreePanel() {
    delete FForm.data();
}

void TChartEncountersWrapper::Init(ICentral *Central) {
    if (FForm)
        FForm->SetCentral(Central);
}

void TChartEncountersWrapper::SetPatient(const PatientPassRec &Patient) {
    if (FForm)
        FForm->SetPatient(Patient);
}

// Each call of the returned function makes a new wrapper, and with it a form of its own.
TZOLTPlugInFactoryProc ChartEncountersFactory() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartEncountersWrapper>()); };
}
