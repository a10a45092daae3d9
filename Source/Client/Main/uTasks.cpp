/*
 * Shows the logged-in user's tasks in a grid, with a pending and a completed tab and a date range.
 * Load queries the matching tasks, looks up the names that belong to them and writes the result to
 * the in-memory set memTasks, from which the grid, the buttons and the actions work. Execute and
 * MarkTask pack the current row into a notifier; marking calls the tasks service and then sends a
 * message. Messages about changed tasks arrive in HandMessage and HandMessageEx, which reload one
 * task or the whole list.
 */
#include "uTasks.h"

#include "uMainItems.h"

#include "uCentral.h"
#include "uConfigure.h"
#include "uDoctorsData.h"
#include "uPatientEditor.h"
#include "uPatientProcedures.h"
#include "uTaskData.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uUserData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include "KelDatePicker.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTasks, TfrmZOLTDBForm)

namespace {

QString TasksTr(const char *Text) {
    return QCoreApplication::translate("uTasks", Text);
}

const QString TasksDataID = QStringLiteral("Task");
const QString TasksGridItem = QStringLiteral("grdTasks");

// The window's rows; the date and the time of TASKDATE apart.
const struct {
    // Size is the length of a string field and 0 for the other types. Load cuts the looked-up
    // names to match, the type name to 50 and the names of people to 100, so a change of size here
    // has to be made there too.
    const char *Name;
    TFieldType Type;
    int Size;
} TaskFields[] = {
    {"TASKID", TFieldType::ftString, 32},       {"TASKTYPE", TFieldType::ftString, 3},
    {"TASKTYPENAME", TFieldType::ftString, 50}, {"TASKDATE", TFieldType::ftDate, 0},
    {"TASKTIME", TFieldType::ftTime, 0},        {"TASKSTATUS", TFieldType::ftString, 1},
    {"PATIENTID", TFieldType::ftInteger, 0},    {"PATIENTNAME", TFieldType::ftString, 100},
    {"DOCTORID", TFieldType::ftInteger, 0},     {"DOCTORNAME", TFieldType::ftString, 100},
    {"FROMUSERID", TFieldType::ftInteger, 0},   {"FROMUSERNAME", TFieldType::ftString, 100},
    {"DETAILID", TFieldType::ftString, 32},
};

// The task's row of the window's tab, in the window's dates, of a type the user chose. The
// end day counts whole: every moment before the next day's midnight.
constexpr char TasksSql[] =
    "SELECT TASKID, TASKTYPE, TASKDATE, TASKSTATUS, PATIENTID, DOCTORID, FROMUSERID, DETAILID "
    "FROM Tasks WHERE USERID IN (:USERID, 0) AND TASKSTATUS = :TASKSTATUS AND "
    "TASKDATE >= :BEGINDATE AND TASKDATE < :ENDDATE AND TASKTYPE IN (SELECT TASKTYPE FROM "
    "TASKSUSR WHERE USERID = :SETUPUSERID)";

// Gives 0 when nobody is logged in. The query's IN (:USERID, 0) then names user 0 twice and finds
// the tasks of that user alone.
int TasksUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

class TTasksWrapper : public TZOLTInterfacedObject,
                      public IZOLTPlugInItemIntf,
                      public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override {
        // A window found under this class name ends the call without a reload. A new one gets its
        // rows from Open, not from its constructor.
        if (ShowExistingWindow(QStringLiteral("TfrmTasks")))
            return;
        TfrmZOLTForm::CreateMDISizeable<TfrmTasks>(&Application())->Open();
    }
};

} // namespace

TZOLTPlugInFactoryProc TasksWindowFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTasksWrapper>()); };
}

// Builds the data sets first, then the toolbars, the tabs and the grid, and connects the grid and
// tab events last. The order matters: handlers such as UpdateButtons use the dataset, the actions
// and the label together, and fail if one of them is not there yet.
TfrmTasks::TfrmTasks(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FHelper(std::make_unique<TZOLTPlugInConsumerHelper>(
          QLatin1String(ZOLTPlugInItemTypes::TaskActions), QString())) {
    SetCaption(TasksTr("Tasks"));
    SetHelpContext(1123);
    setMinimumSize(640, 480);
    SetClientWidth(800);
    SetClientHeight(520);

    FUsers = new TdatUserData(this);
    FDoctors = new TdatDoctorsData(this);
    qryTasks = new TZOLTAbstractQuery(this);
    qryTasks->SetName(QStringLiteral("qryTasks"));
    qryPatient = new TZOLTAbstractQuery(this);
    qryPatient->SetName(QStringLiteral("qryPatient"));
    // The text is set once; Load closes the query, changes the parameter and opens it again for
    // the next patient.
    qryPatient->SQL()->SetText(
        QStringLiteral("SELECT FirstName, MiddleName, LastName, GoByName FROM Patients WHERE "
                       "PatientID = :PatientID"));

    memTasks = new TMemDataSet(this);
    memTasks->SetName(QStringLiteral("memTasks"));
    // The fields have to be defined before CreateDataSet makes them, and they have to exist before
    // the display formats below can be set.
    for (const auto &F : TaskFields)
        memTasks->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    memTasks->CreateDataSet();
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
        // The casts rely on TaskFields declaring TASKDATE as a date and TASKTIME as a time; a
        // string type there would make them invalid.
        static_cast<TDateTimeField *>(memTasks->FieldByName(QStringLiteral("TASKDATE")))
            ->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        static_cast<TDateTimeField *>(memTasks->FieldByName(QStringLiteral("TASKTIME")))
            ->SetDisplayFormat(Globals->FormatSettings->TimeFormat);
    }
    dsrTasks = new TDataSource(this);
    dsrTasks->SetDataSet(memTasks);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    const auto NewAction = [this](QToolBar *Bar, const char *Name, const QString &Text,
                                  std::function<void()> Click) {
        return AddMainToolbarAction(this, Bar, Name, Text, std::move(Click));
    };
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setWindowTitle(TasksTr("Main"));
    actExecute = NewAction(tbrMain, "actExecute", TasksTr("Execute"), [this] { Execute(); });
    // UpdateButtons enables this action and Open In Central when the current row has a patient
    // number above 0, so the handlers read the field without a test.
    actEditPatient = NewAction(tbrMain, "actEditPatient", TasksTr("Edit Patient"), [this] {
        EditPatientMDI(memTasks->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(), this);
    });
    actOpenInCentral = NewAction(tbrMain, "actOpenInCentral", TasksTr("Open In Central"), [this] {
        OpenCentral(memTasks->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(), this);
    });
    actRefresh = NewAction(tbrMain, "actRefresh", TasksTr("Refresh"), [this] { Load(); });
    actMarkComplete =
        NewAction(tbrMain, "actMarkComplete", TasksTr("Mark Complete"), [this] { MarkTask(true); });
    actMarkOpen =
        NewAction(tbrMain, "actMarkOpen", TasksTr("Mark Open"), [this] { MarkTask(false); });
    // The handler reads the member at the click, after the assignment has been made, and
    // isChecked() then gives the new state.
    actGrouping = NewAction(tbrMain, "actGrouping", TasksTr("Grouping"),
                            [this] { SetGrouping(actGrouping->isChecked()); });
    actGrouping->setCheckable(true);
    actConfigure = NewAction(tbrMain, "actConfigure", TasksTr("Configure"),
                             [this] { OpenConfigureMain(this, TasksTr("Task Setup")); });
    actHelp =
        NewAction(tbrMain, "actHelp", TasksTr("Help"), [this] { ShowHelpContext(HelpContext()); });
    actClose = NewAction(tbrMain, "actClose", TasksTr("Close"), [this] { Close(); });
    Layout->addWidget(tbrMain);

    tbrFilter = new QToolBar(Client);
    tbrFilter->setObjectName(QStringLiteral("tbrFilter"));
    tbrFilter->setWindowTitle(TasksTr("Filter Criteria"));
    tbrFilter->addWidget(new QLabel(TasksTr("Dates"), tbrFilter));
    dtpBegin = new TKelDatePicker(this);
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    dtpBegin->setParent(tbrFilter);
    tbrFilter->addWidget(dtpBegin);
    tbrFilter->addWidget(new QLabel(TasksTr(" to "), tbrFilter));
    dtpEnd = new TKelDatePicker(this);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd->setParent(tbrFilter);
    tbrFilter->addWidget(dtpEnd);
    actFilter = NewAction(tbrFilter, "actFilter", TasksTr("Filter"), [this] { Load(); });
    Layout->addWidget(tbrFilter);
    const QDate Today = DateTimeToQDate(Date());
    // The first range runs from one month back through today: on 15 March it is 15 February to 15
    // March. On 31 March addMonths(-1) gives the last day of February, since there is no 31st.
    dtpBegin->SetSelectedDate(QDateToDateTime(Today.addMonths(-1)));
    dtpEnd->SetSelectedDate(QDateToDateTime(Today));

    tabTasks = new QTabBar(Client);
    tabTasks->setObjectName(QStringLiteral("tabTasks"));
    tabTasks->addTab(TasksTr("Pending"));
    tabTasks->addTab(TasksTr("Completed"));
    Layout->addWidget(tabTasks);

    grdTasks = new TdxDBGrid(this);
    grdTasks->setObjectName(TasksGridItem);
    grdTasks->setParent(Client);
    grdTasks->SetKeyFieldName(QStringLiteral("TASKID"));
    // Cells are for reading: a task changes through MarkTask, and the rows through Load.
    grdTasks->SetOption(TDBGridOption::gopEditing, false);
    const std::pair<const char *, const char *> Columns[] = {{"TASKDATE", "Date"},
                                                             {"TASKTIME", "Time"},
                                                             {"TASKTYPENAME", "Task"},
                                                             {"PATIENTID", "ID"},
                                                             {"PATIENTNAME", "Patient Name"},
                                                             {"FROMUSERNAME", "Created By"},
                                                             {"TASKID", "Task ID"},
                                                             {"TASKTYPE", "Task Type"},
                                                             {"DETAILID", "Detail ID"}};
    for (const auto &[Field, Caption] : Columns)
        grdTasks->CreateColumn(QLatin1String(Field))->SetCaption(TasksTr(Caption));
    // Hiding them affects the display alone: FillNotifier reads these fields from memTasks and not
    // from the grid.
    for (const char *Hidden : {"TASKID", "TASKTYPE", "DETAILID"})
        grdTasks->ColumnByFieldName(QLatin1String(Hidden))->SetVisible(false);
    // Bound after its own columns: bound to an open dataset first, the grid would make a column
    // of every field as well, and the stored layout would name each field twice.
    grdTasks->SetDataSource(dsrTasks);
    Layout->addWidget(grdTasks, 1);

    lblNoTasks = new QLabel(TasksTr("No tasks match the specified criteria."), grdTasks);
    lblNoTasks->setObjectName(QStringLiteral("lblNoTasks"));
    // The label lies on top of the grid, so mouse events have to pass through it to what is below.
    lblNoTasks->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceNoTasksText();

    // Another row can have another status or no patient, so the buttons are set again at each
    // move.
    memTasks->AfterScroll = [this](TDataSet *) { UpdateButtons(); };
    // A double-click carries out a pending task; on the completed tab it asks to open the task
    // again.
    grdTasks->OnDblClick = [this](TObject *) {
        Guarded([&] {
            if (CompletedTab())
                MarkTask(false);
            else
                Execute();
        });
    };
    // Connected after the tabs were added. QTabBar emits currentChanged when the first tab goes
    // in, and a Load at that point would reach UpdateButtons before lblNoTasks was made.
    QObject::connect(tabTasks, &QTabBar::currentChanged, this,
                     [this](int) { Guarded([&] { Load(); }); });

    MainUserHighlight(grdTasks);
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(TasksGridItem, QString()); });
    // Read after the columns have been made, so the stored layout has columns to apply to. The
    // destructor writes it back under the same item name.
    MainReadLayout(FSettings.get(), TasksGridItem, grdTasks);
    // Pairs with RemoveDataTypeID in the destructor; HandMessageEx tests incoming messages for the
    // same ID.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->AddDataTypeID(TasksDataID);
    // memTasks is still empty here, so this disables the row actions and shows the "no tasks" text
    // until Open loads.
    UpdateButtons();
}

TfrmTasks::~TfrmTasks() {
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(TasksDataID);
    // Done in the destructor's body, while the grid and FSettings still exist.
    Guarded([&] { MainWriteLayout(FSettings.get(), TasksGridItem, grdTasks); });
}

void TfrmTasks::Open() {
    ClassFormShow();
    Load();
}

// Index 1 is Completed because the constructor adds Pending first; a tab put in front of it would
// shift the test.
bool TfrmTasks::CompletedTab() const {
    return tabTasks->currentIndex() == 1;
}

// Empty for a type without a registered item; such a task still gets its row, with a blank task
// name.
QString TfrmTasks::TaskTypeName(const QString &TaskType) const {
    const TZOLTPlugInItem *Item = FHelper->FindItemByPlugInIndex(TaskType);
    return Item ? Item->Title : QString();
}

QString TfrmTasks::CreatorName(int FromUserID) {
    // Negative numbers are not looked up as users: GetTaskFromName supplies their name. 0 and
    // above go to the user lookup, and a user who is not found gives an empty name.
    if (FromUserID < 0)
        return GetTaskFromName(FromUserID);
    if (!FUsers->LookupUser(FromUserID))
        return QString();
    const auto Field = [this](const char *Name) {
        return FUsers->qryUser->FieldByName(QLatin1String(Name))->AsString();
    };
    return BuildPatientNameFirstNameFirst(Field("FirstName"), Field("MiddleName"),
                                          Field("LastName"));
}

// An empty TaskID rebuilds the whole list. With an ID, that one row is dropped and added again if
// the task still fits the tab, the dates and the chosen types. Say task A is marked complete on
// the Pending tab: its row is deleted, the query asks for an open task with that ID, finds none,
// and A is gone while the other rows stay.
void TfrmTasks::Load(const QString &TaskID) {
    const TZOLTSearchWaitCursor Wait;
    memTasks->DisableControls();
    struct TRestore {
        TfrmTasks *Self;
        // Runs at the end of Load and also when a query raises, so the controls are switched on
        // again either way. The first row becomes current, and the buttons are then set for it.
        ~TRestore() {
            Self->memTasks->EnableControls();
            if (!Self->memTasks->IsEmpty())
                Self->memTasks->First();
            Self->UpdateButtons();
        }
    } Restore{this};
    if (TaskID.isEmpty())
        memTasks->EmptyDataSet();
    else if (memTasks->Locate(QStringLiteral("TASKID"), Variant(TaskID)))
        memTasks->Delete();

    qryTasks->Close();
    // The order brings a patient's tasks together, which the LastPatientID test below counts on.
    // In another order the names would still be right, but the patient query would run more often.
    qryTasks->SQL()->SetText(
        QLatin1String(TasksSql) +
        (TaskID.isEmpty() ? QString() : QStringLiteral(" AND TASKID = :TASKID")) +
        QStringLiteral(" ORDER BY PATIENTID"));
    const int UserID = TasksUserID();
    // The two parameters get the same number but do different work: USERID picks the tasks, along
    // with those stored under user 0, while SETUPUSERID picks the types from the user's own
    // TASKSUSR rows.
    qryTasks->ParamByName(QStringLiteral("USERID"))->SetAsInteger(UserID);
    qryTasks->ParamByName(QStringLiteral("SETUPUSERID"))->SetAsInteger(UserID);
    qryTasks->ParamByName(QStringLiteral("TASKSTATUS"))
        ->SetAsString(CompletedTab() ? TaskConsts().Status.Complete : TaskConsts().Status.Open);
    qryTasks->ParamByName(QStringLiteral("BEGINDATE"))
        ->SetAsDateTime(DateOf(dtpBegin->SelectedDate()));
    // The query asks for dates below ENDDATE, so the day after the chosen one is passed. For 15
    // March that is 16 March 0:00, and a task of 15 March 23:59 is still found. DateOf drops a
    // time of day that would shift the limit.
    qryTasks->ParamByName(QStringLiteral("ENDDATE"))
        ->SetAsDateTime(TDateTime(DateOf(dtpEnd->SelectedDate()).Value() + 1));
    if (!TaskID.isEmpty())
        qryTasks->ParamByName(QStringLiteral("TASKID"))->SetAsString(TaskID);
    qryTasks->Open();

    // Remembers whose name PatientName holds: five tasks in a row for one patient cost one patient
    // query.
    int LastPatientID = -1;
    QString PatientName;
    const auto In = [this](const char *Name) { return qryTasks->FieldByName(QLatin1String(Name)); };
    const auto Out = [this](const char *Name) {
        return memTasks->FieldByName(QLatin1String(Name));
    };
    for (; !qryTasks->Eof(); qryTasks->Next()) {
        memTasks->Append();
        Out("TASKID")->SetAsString(In("TASKID")->AsString());
        const QString Type = In("TASKTYPE")->AsString();
        Out("TASKTYPE")->SetAsString(Type);
        Out("TASKTYPENAME")->SetAsString(TaskTypeName(Type).left(50));
        const TDateTime When = In("TASKDATE")->AsDateTime();
        // One stored moment becomes two fields: 15 March 14:30 gives the date 15 March and the
        // time 14:30, which have a column and a display format of their own.
        Out("TASKDATE")->SetAsDateTime(DateOf(When));
        Out("TASKTIME")->SetAsDateTime(TimeOf(When));
        Out("TASKSTATUS")->SetAsString(In("TASKSTATUS")->AsString());
        const int FromUserID = In("FROMUSERID")->AsInteger();
        Out("FROMUSERID")->SetAsInteger(FromUserID);
        Out("FROMUSERNAME")->SetAsString(CreatorName(FromUserID).left(100));
        const int DoctorID = In("DOCTORID")->AsInteger();
        Out("DOCTORID")->SetAsInteger(DoctorID);
        // If the doctor is not found, DOCTORNAME stays unset and the row is added all the same.
        if (FDoctors->LookupDoctor(DoctorID))
            Out("DOCTORNAME")->SetAsString(FDoctors->qryDoctorsShortName().left(100));
        const int PatientID = In("PATIENTID")->AsInteger();
        if (PatientID != LastPatientID) {
            LastPatientID = PatientID;
            qryPatient->Close();
            qryPatient->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
            qryPatient->Open();
            const auto P = [this](const char *Name) {
                return qryPatient->FieldByName(QLatin1String(Name))->AsString();
            };
            // A number without a Patients row gives "Unknown", which is kept for the following
            // rows of that number just as a name is.
            PatientName = qryPatient->Eof() ? TasksTr("Unknown")
                                            : BuildPatientName(P("FirstName"), P("MiddleName"),
                                                               P("LastName"), P("GoByName"));
        }
        Out("PATIENTID")->SetAsInteger(PatientID);
        Out("PATIENTNAME")->SetAsString(PatientName.left(100));
        Out("DETAILID")->SetAsString(In("DETAILID")->AsString());
        memTasks->Post();
    }
    qryTasks->Close();
}

// Works from the current row of memTasks, so it has to run after whatever moves or empties the
// set. AfterScroll, the end of Load and the constructor see to that.
void TfrmTasks::UpdateButtons() {
    const bool Rows = !memTasks->IsEmpty();
    actMarkComplete->setEnabled(Rows);
    actMarkOpen->setEnabled(Rows);
    actExecute->setEnabled(Rows);
    const bool Completed =
        Rows && memTasks->FieldByName(QStringLiteral("TASKSTATUS"))->AsString() ==
                    TaskConsts().Status.Complete;
    // One of the two mark actions is visible at a time. With no rows Completed is false, so Mark
    // Complete shows, but disabled.
    actMarkComplete->setVisible(!Completed);
    actMarkOpen->setVisible(Completed);
    const bool Patient =
        Rows && memTasks->FieldByName(QStringLiteral("PATIENTID"))->AsInteger() > 0;
    actEditPatient->setEnabled(Patient);
    actOpenInCentral->setEnabled(Patient);
    lblNoTasks->setVisible(!Rows);
}

// Needs a current row; both callers test IsEmpty first. Without WithUser the notifier's UserID is
// left as it was constructed.
void TfrmTasks::FillNotifier(TTaskNotifier &Notifier, bool WithUser) const {
    const auto F = [this](const char *Name) { return memTasks->FieldByName(QLatin1String(Name)); };
    Notifier.TaskID = F("TASKID")->AsString();
    Notifier.TaskType = F("TASKTYPE")->AsString();
    Notifier.PatientID = F("PATIENTID")->AsInteger();
    Notifier.DoctorID = F("DOCTORID")->AsInteger();
    Notifier.DetailID = F("DETAILID")->AsString();
    if (WithUser)
        Notifier.UserID = TasksUserID();
}

void TfrmTasks::Execute() {
    if (memTasks->IsEmpty())
        return;
    TTaskNotifier Notifier;
    FillNotifier(Notifier, false);
    // A type no module registers is carried out by nobody.
    ExecuteTaskAction(*FHelper, Notifier);
}

void TfrmTasks::MarkTask(bool Complete) {
    if (memTasks->IsEmpty())
        return;
    const QString Question = Complete
                                 ? TasksTr("Are you sure you wish to mark this task as completed?")
                                 : TasksTr("Are you sure you wish to mark this task as open?");
    // An answer other than Yes leaves the task as it is and sends no message.
    if (AppMsgBox(TasksTr("Confirm"), TasksTr("Confirm"), Question, QString(), QString(),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0, false,
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    TTaskNotifier Notifier;
    FillNotifier(Notifier, true);
    {
        // The block destroys the service client before the message goes out. If the call raises,
        // the message is not sent, so nobody reloads for a change that was not made.
        TTasksSvcClient Client;
        if (Complete)
            Client.TasksSvc()->CompleteTask(Notifier.TaskID);
        else
            Client.TasksSvc()->OpenTask(Notifier.TaskID);
    }
    // The message carries the address of a local object, so a receiver has to read the notifier
    // during the call and must not keep the pointer.
    AppMessage(this, QString(), TaskMessages::Modified,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

void TfrmTasks::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                            TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == TaskMessages::Modified || Msg == TaskMessages::Deleted) {
        // For these two messages Param1 is the address of a TTaskNotifier, and 0 is skipped as
        // null. A deleted task takes the same path as a changed one: its row is dropped and the
        // query finds nothing to add.
        if (const auto *Notifier = reinterpret_cast<const TTaskNotifier *>(Param1))
            Load(Notifier->TaskID);
    } else if (Msg == TaskMessages::SettingsChanged) {
        // The chosen types are part of the query, so a change of settings can add or remove rows
        // throughout; reloading one task would not do.
        Load();
    }
}

void TfrmTasks::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    // The test for an empty ID matters, because Load would take an empty ID as a request to
    // rebuild the whole list.
    if (auto *Change = dynamic_cast<TZOLTMessageStringID *>(Msg);
        Change && Change->IsType(TasksDataID) && !Change->ID.isEmpty())
        Load(Change->ID);
}

void TfrmTasks::SetGrouping(bool Show) {
    grdTasks->SetShowGroupPanel(Show);
    // The group panel pushes the grid's rows down, so the text has to move with it.
    PlaceNoTasksText();
}

// Below the group panel while it shows.
void TfrmTasks::PlaceNoTasksText() {
    QWidget *Panel = grdTasks->GroupPanel();
    const int Top = grdTasks->ShowGroupPanel() && Panel ? Panel->height() : 0;
    // With a group panel 40 high the text goes to 30 + 40 = 70 from the top of the grid; without
    // one it stays at 30.
    lblNoTasks->move(12, 30 + Top);
    lblNoTasks->adjustSize();
}
