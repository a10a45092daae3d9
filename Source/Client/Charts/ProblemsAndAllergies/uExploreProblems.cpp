/*
 * Shows one patient's problems in a grid over an in-memory table, with the encounter note of the
 * focused row below. LoadProblems fills the table from one query, CalcFields derives the doctor's
 * name and the removal text, and ApplyShowRemoved hides or shows removed rows. Row changes go
 * through StartNoteTimer, whose delayed call NoteTimerFired generates the note, so moving quickly
 * through the list does not produce one per row. The grid layout, toggles and panel height come
 * from the user's settings and are saved in FormDestroy. Problem messages for the same patient
 * cause a reload.
 */
#include "uExploreProblems.h"
#include "uChartTabExplorer.h"
#include "Problem.Editor.h"
#include "uEncounterNoteFrame.h"
#include "uProblemRemovalEditor.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QEvent>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmExploreProblems, TfrmZOLTDBForm)

namespace {

QString XpText(const char *Source) {
    return QCoreApplication::translate("uExploreProblems", Source);
}

// The wait between a row change and its note: three row changes within these 200 ms produce one
// note, for the row focused at the end of the wait.
constexpr int XpNoteDelayMs = 200;
// In pixels; both the registered default of the setting and the height used when there are no
// settings at all.
constexpr int XpDesignedDetailsHeight = 220;
const QString XpKeyField = QStringLiteral("PROBLEMID");
// This and the three names below are keys of the stored settings; renaming one leaves the users'
// saved value unread.
const QString XpGridItem = QStringLiteral("grdProblems");
const QString XpViewEncounterItem = QStringLiteral("itmViewEncounter");
const QString XpShowRemovedItem = QStringLiteral("itmShowRemoved");
const QString XpDetailsHeightItem = QStringLiteral("pnlDetailsHeight");

// Drives both ends of the copy: the constructor defines a field for each entry and LoadProblems
// copies each by name, so every name here must also be a column or alias in XpSql. The sizes
// matter for the strings; dates and integers pass 0.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} XpFields[] = {
    {"PROBLEMID", TFieldType::ftString, 32},
    {"ENCOUNTERID", TFieldType::ftString, 32},
    {"REMOVEDATE", TFieldType::ftDateTime, 0},
    {"REMOVEREASON", TFieldType::ftString, 30},
    {"REMOVEUSERID", TFieldType::ftInteger, 0},
    {"ONSETDATE", TFieldType::ftDateTime, 0},
    {"PROBLEMINACTIVE", TFieldType::ftString, 1},
    {"ENCOUNTERDATE", TFieldType::ftDateTime, 0},
    {"ENCOUNTERNAME", TFieldType::ftString, 50},
    {"DOCTORLASTNAME", TFieldType::ftString, 20},
    {"DOCTORMIDDLENAME", TFieldType::ftString, 15},
    {"DOCTORFIRSTNAME", TFieldType::ftString, 15},
    {"LOCATIONNAME", TFieldType::ftString, 50},
    {"DIAGNOSISCODE", TFieldType::ftString, 15},
    {"DIAGNOSISCODENAME", TFieldType::ftString, 250},
    {"REMOVEUSERLASTNAME", TFieldType::ftString, 20},
    {"REMOVEUSERFIRSTNAME", TFieldType::ftString, 15},
    {"REMOVEUSERMIDDLENAME", TFieldType::ftString, 15},
};

// The aliases keep the doctor's and the remover's names apart, as DOCTORS and USERS use the same
// column names, and they must match XpFields. The left joins keep problems without an encounter,
// doctor, location or remover; with an inner join on USERS, a problem that was never removed would
// vanish.
const char XpSql[] =
    "SELECT CHPROB.PROBLEMID, CHPROB.ENCOUNTERID, CHPROB.REMOVEDATE, CHPROB.REMOVEREASON, "
    "CHPROB.REMOVEUSERID, CHPROB.ONSETDATE, CHPROB.PROBLEMINACTIVE, CHENCNTR.ENCOUNTERDATE, "
    "CHENCNTR.ENCOUNTERNAME, DOCTORS.LASTNAME AS DOCTORLASTNAME, DOCTORS.MIDDLENAME AS "
    "DOCTORMIDDLENAME, DOCTORS.FIRSTNAME AS DOCTORFIRSTNAME, LOCATION.LOCATIONNAME, "
    "DIAGCODE.DIAGNOSISCODE, DIAGCODE.DIAGNOSISCODENAME, USERS.LASTNAME AS REMOVEUSERLASTNAME, "
    "USERS.FIRSTNAME AS REMOVEUSERFIRSTNAME, USERS.MIDDLENAME AS REMOVEUSERMIDDLENAME\n"
    "FROM CHPROB\n"
    "LEFT JOIN CHENCNTR ON CHENCNTR.ENCOUNTERID = CHPROB.ENCOUNTERID\n"
    "LEFT JOIN DOCTORS ON DOCTORS.DOCTORID = CHENCNTR.DOCTORID\n"
    "LEFT JOIN LOCATION ON LOCATION.LOCATIONID = CHENCNTR.LOCATIONID\n"
    "LEFT JOIN DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = CHPROB.DIAGNOSISCODEID\n"
    "LEFT JOIN USERS ON USERS.USERID = CHPROB.REMOVEUSERID\n"
    "WHERE CHPROB.PATIENTID = :PatientID\n"
    "ORDER BY CHPROB.ONSETDATE DESC";

// DOCTORNAME is not a query column: CalcFields composes it. Visible is only the designed state,
// since the user's saved layout is restored after it has been applied.
const struct {
    const char *Caption;
    const char *Field;
    bool Visible;
} XpColumns[] = {
    {"Onset Date", "ONSETDATE", true},
    {"Encounter Date", "ENCOUNTERDATE", true},
    {"Problem Name", "DIAGNOSISCODENAME", true},
    {"Code", "DIAGNOSISCODE", true},
    {"Provider", "DOCTORNAME", true},
    {"Location", "LOCATIONNAME", true},
    {"Active", "PROBLEMINACTIVE", false},
};

QString XpField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// The pending call is created before the body runs, because the row-change handler installed
// further down uses it.
TfrmExploreProblems::TfrmExploreProblems(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FNoteCall(std::make_unique<TZOLTPendingTimerCall>([this] { NoteTimerFired(); })) {
    SetCaption(XpText("Problems"));
    memProblems = new TMemDataSet(this);
    memProblems->SetName(QStringLiteral("memProblems"));
    for (const auto &F : XpFields)
        memProblems->AddField(QLatin1String(F.Name), F.Type, F.Size);
    // Plain data fields, not calculated ones: CalcFields has to fill them for each row before it
    // is posted.
    memProblems->AddField(QStringLiteral("DOCTORNAME"), TFieldType::ftString, 50,
                          TFieldKind::fkData);
    memProblems->AddField(QStringLiteral("REMOVEINFO"), TFieldType::ftString, 1024,
                          TFieldKind::fkData);
    memProblems->CreateDataSet();
    for (const char *Name : {"ONSETDATE", "ENCOUNTERDATE", "REMOVEDATE"})
        if (auto *Date =
                dynamic_cast<TDateTimeField *>(memProblems->FindField(QLatin1String(Name))))
            Date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrProblems = new TDataSource(this);
    dsrProblems->SetDataSet(memProblems);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrProblems = new QToolBar(Client);
    tbrProblems->setObjectName(QStringLiteral("tbrProblems"));
    tbrProblems->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Run is moved into the slot, as Add's own parameter is gone once it returns. Passing the form
    // as context ends the connection when the form is destroyed.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrProblems->addAction(XpText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actRemove = Add("actRemove", "Remove", [this] { RemoveClick(); });
    itmShowRemoved = Add("itmShowRemoved", "Show Removed", [this] { ShowRemovedClick(); });
    itmShowRemoved->setCheckable(true);
    actPickColumns = Add("actPickColumns", "Pick Columns", [this] { PickColumnsClick(); });
    actEnableGrouping =
        Add("actEnableGrouping", "Enable Grouping", [this] { EnableGroupingClick(); });
    actEnableGrouping->setCheckable(true);
    itmViewEncounter = Add("itmViewEncounter", "View Encounter", [this] { ViewEncounterClick(); });
    itmViewEncounter->setCheckable(true);
    // Although hidden, the item's checked state is still read from and written to the settings.
    itmViewEncounter->setChecked(true);
    itmViewEncounter->setVisible(false);
    Layout->addWidget(tbrProblems);

    splMain = new QSplitter(Qt::Vertical, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    Layout->addWidget(splMain, 1);
    grdProblems = new TdxDBGrid(this);
    grdProblems->setObjectName(QStringLiteral("grdProblems"));
    // The grid joins the splitter first and pnlDetails second. RestorePanelHeight and FormDestroy
    // rely on that order: index 0 is the list, index 1 the note panel.
    grdProblems->setParent(splMain);
    grdProblems->SetKeyFieldName(XpKeyField);
    grdProblems->SetOption(TDBGridOption::gopEditing, false);
    grdProblems->SetOption(TDBGridOption::gopRowSelect, true);
    grdProblems->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : XpColumns) {
        TDBGridColumn *Column = grdProblems->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XpText(C.Caption));
        Column->SetName(QLatin1String(C.Field));
        Column->SetVisible(C.Visible);
    }
    grdProblems->ColumnByFieldName(QStringLiteral("DIAGNOSISCODENAME"))->SetWidth(260);
    grdProblems->SetDataSource(dsrProblems);
    grdProblems->ColumnByFieldName(QStringLiteral("ONSETDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    // REMOVEINFO is filled only for rows with a REMOVEDATE, so the red preview text belongs to
    // removed problems alone.
    grdProblems->SetPreviewFieldName(QStringLiteral("REMOVEINFO"));
    grdProblems->SetPreviewFontColor(clRed);
    grdProblems->SetShowPreview(true);
    grdProblems->OnChangeNode = [this](TObject *, int, int) { StartNoteTimer(); };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdProblems);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    pnlDetails = new QWidget(splMain);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto *Details = new QVBoxLayout(pnlDetails);
    Details->setContentsMargins(0, 0, 0, 0);
    Details->addWidget(new QLabel(XpText("  Encounter Note"), pnlDetails));
    fraEncounterNote = TZOLTFrame::Create<TfraEncounterNoteFrame>(this);
    fraEncounterNote->setObjectName(QStringLiteral("fraEncounterNote"));
    fraEncounterNote->setParent(pnlDetails);
    Details->addWidget(fraEncounterNote, 1);

    // The values for a user who has stored nothing yet: both toggles on and the designed panel
    // height.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(XpGridItem, QString());
        List.AddConfigItem(XpViewEncounterItem, true);
        List.AddConfigItem(XpShowRemovedItem, true);
        List.AddConfigItem(XpDetailsHeightItem, std::int32_t(XpDesignedDetailsHeight));
    });
    if (FSettings) {
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(XpGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdProblems->RestoreLayoutFromString(Saved);
            } catch (const Exception &) {
            }
        }
        // setChecked emits toggled but not triggered, so the click handlers do not run here. The
        // Show Removed state takes effect when LoadProblems calls ApplyShowRemoved.
        itmViewEncounter->setChecked(FSettings->LookUp(XpViewEncounterItem)->AsBoolean());
        itmShowRemoved->setChecked(FSettings->LookUp(XpShowRemovedItem)->AsBoolean());
    } else {
        // A checkable action starts unchecked, so without settings the registered default of true
        // has to be set by hand.
        itmShowRemoved->setChecked(true);
    }
    // Read from the grid after the restore, because a saved layout may have switched the group
    // panel on.
    actEnableGrouping->setChecked(grdProblems->ShowGroupPanel());
    // The stored height is given once the splitter has a height of its own.
    splMain->setStretchFactor(0, 1);
    // With factors 1 and 0, extra height from a growing window goes to the list while the note
    // panel keeps its size.
    splMain->setStretchFactor(1, 0);
    splMain->installEventFilter(this);
    SetToolbarState();
}

TfrmExploreProblems::~TfrmExploreProblems() = default;

int TfrmExploreProblems::NoteTimer() const {
    return FNoteCall->Handle();
}

// The stored height, but never so high that less than 100 pixels of the list stay.
void TfrmExploreProblems::RestorePanelHeight() {
    int Height =
        FSettings ? FSettings->LookUp(XpDetailsHeightItem)->AsInteger() : XpDesignedDetailsHeight;
    const int ClientHeight = splMain->height();
    // With a splitter 500 high and a stored height of 450, only 50 would be left, so the panel
    // gets 400 and the list 100. At 80 high the list cannot have its 100: qMax turns -20 into 0
    // and the list takes all 80.
    if (ClientHeight - Height < 100)
        Height = qMax(0, ClientHeight - 100);
    splMain->setSizes({ClientHeight - Height, Height});
}

bool TfrmExploreProblems::eventFilter(QObject *Watched, QEvent *Event) {
    // Acts once, on the first resize that gives the splitter a height. The flag is set before the
    // restore, so no later resize overrides where the user has dragged the splitter, even if the
    // restore throws. The event is passed on in every case.
    if (Watched == splMain && Event->type() == QEvent::Resize && !FPanelHeightRestored &&
        splMain->height() > 0) {
        FPanelHeightRestored = true;
        Guarded([&] { RestorePanelHeight(); });
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

// Works on the row being appended, so it must run after the query's values are copied and before
// Post. Without a doctor's last name DOCTORNAME stays unset, and without a REMOVEDATE so does
// REMOVEINFO.
void TfrmExploreProblems::CalcFields() {
    TDataSet &D = *memProblems;
    if (!XpField(D, "DOCTORLASTNAME").isEmpty())
        D.FieldByName(QStringLiteral("DOCTORNAME"))
            ->SetAsString(ZOLTLib::BuildName(XpField(D, "DOCTORFIRSTNAME"),
                                             XpField(D, "DOCTORMIDDLENAME"),
                                             XpField(D, "DOCTORLASTNAME"), QString()));
    // The text below uses DisplayText so that the date appears in the mm/dd/yyyy format set in the
    // constructor.
    TField *Removed = D.FieldByName(QStringLiteral("REMOVEDATE"));
    if (!Removed->IsNull())
        D.FieldByName(QStringLiteral("REMOVEINFO"))
            ->SetAsString(XpText("Removed by ") +
                          ZOLTLib::BuildPrettyName(XpField(D, "REMOVEUSERFIRSTNAME"),
                                                   XpField(D, "REMOVEUSERMIDDLENAME"),
                                                   XpField(D, "REMOVEUSERLASTNAME")) +
                          XpText(" on ") + Removed->DisplayText() + QStringLiteral(": ") +
                          XpField(D, "REMOVEREASON"));
}

// Guards the reads of the focused row in the note, toolbar and FocusedProblemID code, as a closed
// or empty table has no such row.
bool TfrmExploreProblems::HasRows() const {
    return memProblems->Active() && !memProblems->IsEmpty();
}

// The id must be stored first: LoadProblems takes no argument and reads FPatientID, as does the
// note call later.
void TfrmExploreProblems::Init(std::int32_t PatientID) {
    FPatientID = PatientID;
    LoadProblems();
    LogChartTabAccess(PatientID, XpText("Accessing patient chart (Problems)"));
}

// Refills the table in full. The order matters: handler off and updates paused, rows copied,
// filter applied, updates resumed, and only then the first row focused and its note requested.
void TfrmExploreProblems::LoadProblems() {
    TZOLTSearchWaitCursor Hourglass;
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(XpSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    // No note for the rows while they are copied: the first row's comes once they are in.
    grdProblems->OnChangeNode = nullptr;
    grdProblems->BeginUpdate();
    memProblems->DisableControls();
    // Needed on both the normal and the failing path, or the controls and the grid would stay
    // disabled. The handler is built anew, the same as the constructor's.
    const auto Done = [this] {
        memProblems->EnableControls();
        grdProblems->EndUpdate();
        grdProblems->OnChangeNode = [this](TObject *, int, int) { StartNoteTimer(); };
    };
    try {
        // The filter left from an earlier load is lifted first, so that emptying and appending
        // work on the whole table and not just on the rows it lets through. ApplyShowRemoved sets
        // it again after the last row.
        memProblems->SetFiltered(false);
        memProblems->EmptyDataSet();
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            memProblems->Append();
            // Copies the raw value, not its text, so that a null stays null: CalcFields and the
            // REMOVEDATE IS NULL filter both depend on it.
            for (const auto &F : XpFields)
                memProblems->FieldByName(QLatin1String(F.Name))
                    ->SetValue(Query.FieldByName(QLatin1String(F.Name))->Value());
            CalcFields();
            memProblems->Post();
        }
        Query.Close();
        ApplyShowRemoved();
        memProblems->First();
    } catch (...) {
        // After a failure the table may be half filled, so a waiting note is cancelled and the one
        // on show cleared before the exception goes on to the caller.
        Done();
        FNoteCall->Stop();
        fraEncounterNote->Clear();
        SetToolbarState();
        throw;
    }
    Done();
    if (HasRows())
        grdProblems->GotoFirst();
    // Called outright because an empty list moves no focus, and the note of the previous patient
    // must still be cleared.
    StartNoteTimer();
    SetToolbarState();
}

// Removed rows stay in the table either way, so switching needs no new query.
void TfrmExploreProblems::ApplyShowRemoved() {
    if (itmShowRemoved->isChecked()) {
        memProblems->SetFiltered(false);
        memProblems->SetFilter(QString());
    } else {
        // The text is set before filtering is switched on, so the filter does not start with an
        // older text.
        memProblems->SetFilter(QStringLiteral("REMOVEDATE IS NULL"));
        memProblems->SetFiltered(true);
    }
}

// One pending call at most: a row change while one waits moves it to the new row.
void TfrmExploreProblems::StartNoteTimer() {
    // Remove follows the new row at once; only the note waits.
    SetToolbarState();
    FNoteCall->Start(XpNoteDelayMs);
}

// Reads the row focused when the wait ends, not the one that started it. A problem without an
// encounter hides the whole panel, which leaves its room in the splitter to the list.
void TfrmExploreProblems::NoteTimerFired() {
    const QString Encounter =
        HasRows() ? memProblems->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString() : QString();
    if (Encounter.isEmpty()) {
        fraEncounterNote->Clear();
        pnlDetails->hide();
    } else {
        pnlDetails->show();
        fraEncounterNote->GenerateNote(Encounter, FPatientID, nullptr, nullptr);
    }
}

// Remove is offered only for a problem not yet removed. HasRows comes first so that the field is
// not read without a row.
void TfrmExploreProblems::SetToolbarState() {
    actRemove->setEnabled(HasRows() &&
                          memProblems->FieldByName(QStringLiteral("REMOVEDATE"))->IsNull());
}

QString TfrmExploreProblems::FocusedProblemID() const {
    return HasRows() ? memProblems->FieldByName(XpKeyField)->AsString() : QString();
}

// The state is worked out again instead of relying on the last toolbar update. The list is not
// reloaded here; HandMessage does that on a problem message.
void TfrmExploreProblems::RemoveClick() {
    SetToolbarState();
    if (actRemove->isEnabled())
        uProblemRemovalEditor::RemoveProblem(FocusedProblemID(), this);
}

// The new filter may hide the focused row, so the focus returns to the first one. The note is
// requested even when no row is left, which clears the panel.
void TfrmExploreProblems::ShowRemovedClick() {
    ApplyShowRemoved();
    memProblems->First();
    if (HasRows())
        grdProblems->GotoFirst();
    StartNoteTimer();
}

void TfrmExploreProblems::PickColumnsClick() {
    grdProblems->ColumnsCustomizing();
}

void TfrmExploreProblems::EnableGroupingClick() {
    // The action toggles its own check mark before it emits triggered, so isChecked already gives
    // the new state.
    grdProblems->SetShowGroupPanel(actEnableGrouping->isChecked());
}

// The item stays hidden: the note panel shows whatever it says.
void TfrmExploreProblems::ViewEncounterClick() {
    pnlDetails->setVisible(itmViewEncounter->isChecked());
}

void TfrmExploreProblems::FormDestroy(TObject *Sender) {
    // Stopped first, so that no note is generated while the form is being taken down.
    FNoteCall->Stop();
    if (FSettings) {
        FSettings->LookUp(XpShowRemovedItem)->SetAsBoolean(itmShowRemoved->isChecked());
        FSettings->LookUp(XpViewEncounterItem)->SetAsBoolean(itmViewEncounter->isChecked());
        const QList<int> Sizes = splMain->sizes();
        // A hidden note panel has size 0 in the splitter, as after a row without an encounter.
        // Storing that would lose the height the user chose, so the older value is kept.
        if (Sizes.size() == 2 && Sizes[1] > 0)
            FSettings->LookUp(XpDetailsHeightItem)->SetAsInteger(Sizes[1]);
        FSettings->LookUp(XpGridItem)
            ->SetAsString(ZOLTLib::EscapeLineBreaks(grdProblems->SaveLayoutToString()));
        FSettings->WriteConfigToStorage();
    }
    FSettings.reset();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

void TfrmExploreProblems::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                      TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Only a message for the patient on show reloads. FPatientID is 0 until Init, and the test for
    // a positive id keeps messages from loading anything before then.
    if ((Msg == ProblemMessages::Saved || Msg == ProblemMessages::Deleted) && FPatientID > 0 &&
        qint64(Param2) == FPatientID)
        LoadProblems();
}

// -- the wrapper

// Without the application's globals there is no session to list problems from.
TChartProblemsWrapper::TChartProblemsWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreProblems>(nullptr)
                                      : nullptr) {}

// The constructor creates only this form type, so the static cast holds; it gives null when there
// was no session.
TfrmExploreProblems *TChartProblemsWrapper::Form() const {
    return static_cast<TfrmExploreProblems *>(FTabForm.data());
}

void TChartProblemsWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID);
}

// Each run of the returned factory makes a wrapper with a window of its own.
TZOLTPlugInFactoryProc uExploreProblems::CreatePlugInItem() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartProblemsWrapper>()); };
}
