/*
 * Stores, deletes and looks up task rows, and tells the rest of the application about changes.
 * Inserts and lookups run their SQL from here, while deletion goes through the server's service.
 * Neither insert nor delete announces itself, so a caller follows up with TaskModified or
 * TaskDeleted when windows should refresh. ExecuteTaskAction instead finds the plug-in item for a
 * task's type and hands it the notifier.
 */
#include "uTaskData.h"

#include "uKelvaLookupQuery.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatTaskData, TComponent)

void AddNewTask(const TNewTask &Task) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKPRIORITY, TASKDATE, TASKSTATUS, "
        "PATIENTID, DOCTORID, ORDERID, DETAILID, FROMUSERID)\nVALUES (:TASKID, :TASKTYPE, "
        ":USERID, :TASKPRIORITY, :TASKDATE, :TASKSTATUS, :PATIENTID, :DOCTORID, :ORDERID, "
        ":DETAILID, :FROMUSERID)"));
    // The names passed must match the placeholders above. IDs left at 0 are written as 0, not as
    // Null.
    auto Set = [&Query](const char *Name) { return Query.ParamByName(QLatin1String(Name)); };
    Set("TASKID")->SetAsString(Task.TaskID);
    Set("TASKTYPE")->SetAsString(Task.TaskType);
    Set("USERID")->SetAsInteger(Task.UserID);
    Set("TASKPRIORITY")->SetAsString(Task.TaskPriority);
    Set("TASKDATE")->SetAsDateTime(Task.TaskDate);
    Set("TASKSTATUS")->SetAsString(Task.TaskStatus);
    Set("PATIENTID")->SetAsInteger(Task.PatientID);
    Set("DOCTORID")->SetAsInteger(Task.DoctorID);
    Set("ORDERID")->SetAsInteger(Task.OrderID);
    Set("DETAILID")->SetAsString(Task.DetailID);
    Set("FROMUSERID")->SetAsInteger(Task.FromUserID);
    Query.ExecSQL();
}

void DeleteTask(const QString &TaskID) {
    TTasksSvcClient Client;
    Client.TasksSvc()->DeleteTaskByTaskID(TaskID);
}

void TaskModified(const QString &TaskID, const QString &TaskType, const QString &DetailID,
                  int UserID, int PatientID) {
    // The notifier lives on the stack and travels as a bare address, so a receiver that needs the
    // values later must copy them, for example with Assign.
    TTaskNotifier Notifier;
    Notifier.TaskID = TaskID;
    Notifier.TaskType = TaskType;
    Notifier.DetailID = DetailID;
    Notifier.UserID = UserID;
    Notifier.PatientID = PatientID;
    AppMessage(nullptr, QString(), TaskMessages::Modified,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

void TaskDeleted(const QString &TaskID) {
    // The other fields keep their defaults, such as user 0 and an empty type, so receivers can
    // match by task ID only.
    TTaskNotifier Notifier;
    Notifier.TaskID = TaskID;
    AppMessage(nullptr, QString(), TaskMessages::Deleted,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

bool ExecuteTaskAction(TZOLTPlugInConsumerHelper &Helper, TTaskNotifier &Notifier) {
    const int Index = Helper.FindListIndexByPlugInIndex(Notifier.TaskType);
    if (Index < 0)
        return false;
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = Helper.GetInterfaceByListIndex(Index);
    TInterfacePtr<ITaskPlugInItemIntf> Task;
    // An item may be registered and still lack the task interface; Supports fills Task only when
    // the object offers it.
    if (!Instance || !Supports(Instance, Task))
        return false;
    Task->ExecuteTask(&Notifier);
    return true;
}

TdatTaskData::TdatTaskData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryTask = new TZOLTAbstractQuery(this);
    qryTask->SetName(QStringLiteral("qryTask"));
    qryTask->SQL()->SetText(QStringLiteral("SELECT * FROM Tasks WHERE TaskID = :TaskID"));
    qryTasksByTypeAndDetail = new TZOLTAbstractQuery(this);
    qryTasksByTypeAndDetail->SetName(QStringLiteral("qryTasksByTypeAndDetail"));
    qryTasksByTypeAndDetail->SQL()->SetText(
        QStringLiteral("SELECT * FROM Tasks WHERE TaskType = :TaskType AND DetailID = :DetailID"));
}

TdatTaskData::~TdatTaskData() = default;

bool TdatTaskData::LookupTask(const QString &TaskID) {
    return KelvaLookup::Again(qryTask, QStringLiteral("TaskID"), Variant(TaskID));
}

bool TdatTaskData::LookupTasksByTypeAndDetailID(const QString &TaskType, const QString &DetailID) {
    // Closing comes first because opening a dataset that is already open does nothing, and the
    // rows of the previous keys would stay.
    qryTasksByTypeAndDetail->Close();
    qryTasksByTypeAndDetail->ParamByName(QStringLiteral("TaskType"))->SetAsString(TaskType);
    qryTasksByTypeAndDetail->ParamByName(QStringLiteral("DetailID"))->SetAsString(DetailID);
    qryTasksByTypeAndDetail->Open();
    return KelvaLookup::Found(qryTasksByTypeAndDetail);
}
