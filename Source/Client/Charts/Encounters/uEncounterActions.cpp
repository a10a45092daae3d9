/*
 * Shows one user's tasks for one encounter in a grid and runs the focused one. Init stores the
 * encounter and calls Reload, which queries the Tasks table and copies the rows into the in-memory
 * memTasks, and the grid reads that copy through dsrTasks. Execute and double-click both end in
 * ExecuteTask, which packs the current row into a notifier for the task-action plug-ins found
 * through FHelper. HandMessage reloads when a broadcast concerns this encounter or a listed task.
 * Init must come first, because an empty FEncID makes HandMessage ignore messages.
 */
#include "uEncounterActions.h"
#include "uTemplateInclude.h"

#include "uTaskData.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEncounterActions, TfrmZOLTDBForm)

namespace {

QString EaText(const char *Source) {
    return QCoreApplication::translate("uEncounterActions", Source);
}

// This one table both defines the columns of memTasks and drives the copy in Reload, so a new
// column needs only a row here. TASKTYPENAME and IMAGEINDEX are filled in by Reload itself.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} EaTaskFields[] = {
    {"TASKID", TFieldType::ftString, 32},       {"TASKTYPE", TFieldType::ftString, 3},
    {"TASKTYPENAME", TFieldType::ftString, 50}, {"TASKDATE", TFieldType::ftDateTime, 0},
    {"USERID", TFieldType::ftInteger, 0},       {"FROMUSERID", TFieldType::ftInteger, 0},
    {"PATIENTID", TFieldType::ftInteger, 0},    {"DOCTORID", TFieldType::ftInteger, 0},
    {"ORDERID", TFieldType::ftInteger, 0},      {"TASKPRIORITY", TFieldType::ftString, 1},
    {"TASKDUEDATE", TFieldType::ftDateTime, 0}, {"DETAILID", TFieldType::ftString, 32},
    {"TASKSTATUS", TFieldType::ftString, 1},    {"IMAGEINDEX", TFieldType::ftInteger, 0},
};

} // namespace

TfrmEncounterActions::TfrmEncounterActions(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FHelper(std::make_unique<TZOLTPlugInConsumerHelper>(
          QLatin1String(ZOLTPlugInItemTypes::TaskActions), QString())) {
    SetCaption(EaText("Encounter Actions"));
    memTasks = new TMemDataSet(this);
    memTasks->SetName(QStringLiteral("memTasks"));
    for (const auto &F : EaTaskFields)
        memTasks->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // The field definitions must be complete before this call, and FieldByName below needs the
    // fields it creates.
    memTasks->CreateDataSet();
    // The cast holds only while EaTaskFields declares TASKDATE as ftDateTime. Without format
    // settings the field keeps its own default format.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        static_cast<TDateTimeField *>(memTasks->FieldByName(QStringLiteral("TASKDATE")))
            ->SetDisplayFormat(Globals->FormatSettings->DateFormat);
    dsrTasks = new TDataSource(this);
    dsrTasks->SetDataSet(memTasks);

    imgTasks = new TImageList(this);
    // The order matters: the grid's image column maps value 0 to the first picture and 1 to the
    // second, and Reload writes just those two values.
    for (const char *Name :
         {"QuestionMarkSmall", "ZOLTOkSmall", "TaskExecuteSmall", "ZOLTRefreshSmall"})
        imgTasks->Add(ZOLTResImage(QLatin1String(Name)));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    actExecute = tbrMain->addAction(EaText("Execute Task"));
    actExecute->setObjectName(QStringLiteral("actExecute"));
    actExecute->setIcon(
        QIcon(QPixmap::fromImage(ZOLTResImage(QStringLiteral("TaskExecuteSmall")))));
    QObject::connect(actExecute, &QAction::triggered, this,
                     [this] { Guarded([&] { ExecuteTask(); }); });
    actRefresh = tbrMain->addAction(EaText("Refresh"));
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setIcon(
        QIcon(QPixmap::fromImage(ZOLTResImage(QStringLiteral("ZOLTRefreshSmall")))));
    QObject::connect(actRefresh, &QAction::triggered, this, [this] { Guarded([&] { Reload(); }); });
    Layout->addWidget(tbrMain);

    grdTasks = new TdxDBGrid(this);
    grdTasks->setObjectName(QStringLiteral("grdTasks"));
    grdTasks->setParent(Client);
    grdTasks->SetKeyFieldName(QStringLiteral("TASKID"));
    grdTasks->SetOption(TDBGridOption::gopEditing, false);
    TDBGridColumn *Image = grdTasks->CreateColumn(QStringLiteral("IMAGEINDEX"));
    Image->SetCaption(QString());
    Image->SetKind(TDBGridColumnKind::gckImage);
    Image->SetImages(imgTasks);
    Image->SetImageItems({{Variant(0), 0, QString()}, {Variant(1), 1, QString()}});
    grdTasks->CreateColumn(QStringLiteral("TASKTYPENAME"))->SetCaption(EaText("Task"));
    grdTasks->CreateColumn(QStringLiteral("TASKDATE"))->SetCaption(EaText("Date"));
    grdTasks->SetDataSource(dsrTasks);
    grdTasks->OnDblClick = [this](TObject *) { Guarded([&] { ExecuteTask(); }); };
    Layout->addWidget(grdTasks, 1);
    // memTasks has no rows yet, so Execute starts out disabled.
    UpdateButtons();
}

// Defined here, where the plug-in helper's type is complete; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
TfrmEncounterActions::~TfrmEncounterActions() = default;

void TfrmEncounterActions::Init(const QString &AEncounterID, std::int32_t PatientID, int DoctorID) {
    FEncID = AEncounterID;
    FPatID = PatientID;
    FDocID = DoctorID;
    Reload();
}

// Replaces the rows of memTasks with the user's tasks for FEncID. FLoads goes up first, so it
// counts attempts, including one whose query fails.
void TfrmEncounterActions::Reload() {
    ++FLoads;
    TZOLTGlobals *Globals = ZOLTGlobals();
    // With nobody logged in the query runs for user -1.
    const int UserID = Globals && Globals->Login ? Globals->Login->UserID : -1;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM Tasks WHERE DetailID = :DetailID AND "
                                        "UserID = :UserID ORDER BY OrderID"));
    Query.ParamByName(QStringLiteral("DetailID"))->SetAsString(FEncID);
    Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(UserID);
    // Opened before memTasks is touched, so an error raised here leaves the rows already on
    // screen.
    Query.Open();
    // Each path out of the loop has to call EnableControls again, which is why the catch block
    // does so before rethrowing.
    memTasks->DisableControls();
    try {
        memTasks->EmptyDataSet();
        for (; !Query.Eof(); Query.Next()) {
            memTasks->Append();
            // A column the query does not return is skipped and stays null in the new row.
            for (const auto &F : EaTaskFields)
                if (TField *Source = Query.FindField(QLatin1String(F.Name)))
                    memTasks->FieldByName(QLatin1String(F.Name))->SetValue(Source->Value());
            // The name is derived from the type code after the copy, so it replaces whatever the
            // table held.
            const QString Type = memTasks->FieldByName(QStringLiteral("TASKTYPE"))->AsString();
            memTasks->FieldByName(QStringLiteral("TASKTYPENAME"))
                ->SetAsString(GetTaskTypeName(Type));
            // A status starting with C gives picture 1; anything else, such as O or an empty
            // status, gives 0.
            memTasks->FieldByName(QStringLiteral("IMAGEINDEX"))
                ->SetAsInteger(memTasks->FieldByName(QStringLiteral("TASKSTATUS"))
                                       ->AsString()
                                       .startsWith(QLatin1Char('C'))
                                   ? 1
                                   : 0);
            memTasks->Post();
        }
        // Appending leaves the cursor on the last row; this moves the focus back to the top.
        memTasks->First();
    } catch (...) {
        memTasks->EnableControls();
        throw;
    }
    memTasks->EnableControls();
    Query.Close();
    UpdateButtons();
}

void TfrmEncounterActions::UpdateButtons() {
    actExecute->setEnabled(!memTasks->IsEmpty());
}

// Looks the ID up among the loaded rows; a null result means it is not listed. An empty ID counts
// as not shown.
bool TfrmEncounterActions::Shows(const QString &TaskID) const {
    return !TaskID.isEmpty() &&
           !VarIsNull(memTasks->Lookup(QStringLiteral("TASKID"), Variant(TaskID),
                                       QStringLiteral("TASKID")));
}

void TfrmEncounterActions::ExecuteTask() {
    // Double-clicking the grid gets here without passing through the action's disabled state, so
    // an empty list has to be caught here too.
    if (memTasks->IsEmpty())
        return;
    TTaskNotifier Notifier;
    Notifier.TaskID = memTasks->FieldByName(QStringLiteral("TASKID"))->AsString();
    Notifier.TaskType = memTasks->FieldByName(QStringLiteral("TASKTYPE"))->AsString();
    Notifier.PatientID = memTasks->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    Notifier.DetailID = memTasks->FieldByName(QStringLiteral("DETAILID"))->AsString();
    ExecuteTaskAction(*FHelper, Notifier);
}

void TfrmEncounterActions::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (FEncID.isEmpty() || !Param1)
        return;
    // Msg decides which struct Param1 points to, so each cast must match what the sender passes. A
    // deleted task is matched by its TaskID against the loaded rows, the other two by encounter
    // ID.
    bool Again = false;
    if (Msg == EncounterMessages::Saved)
        Again = reinterpret_cast<const TGUIDNotifier *>(Param1)->ID == FEncID;
    else if (Msg == TaskMessages::Modified)
        Again = reinterpret_cast<const TTaskNotifier *>(Param1)->DetailID == FEncID;
    else if (Msg == TaskMessages::Deleted)
        Again = Shows(reinterpret_cast<const TTaskNotifier *>(Param1)->TaskID);
    if (Again)
        Reload();
}
