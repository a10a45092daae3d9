#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TNewTask;
class TTaskNotifier;
class TZOLTPlugInConsumerHelper;
class TZOLTAbstractQuery;

// Inserts the task's row on the main connection (no due date). Sends no message: callers send
// TaskModified when windows should refresh.
KVLIB_EXPORT void AddNewTask(const TNewTask &Task);
// Through the server's task service.
KVLIB_EXPORT void DeleteTask(const QString &TaskID);
// Application message 135 to every open window, with a notifier of these values (doctor 0).
// Mind the order of the two keys: the user comes before the patient.
KVLIB_EXPORT void TaskModified(const QString &TaskID, const QString &TaskType,
                               const QString &DetailID, int UserID, int PatientID);
// Application message 136 with a notifier holding the task ID only.
KVLIB_EXPORT void TaskDeleted(const QString &TaskID);

// Carries out the notifier's task through the task-action item of its type among Helper's
// items; false when no module registers the type or its object cannot carry out tasks.
KVLIB_EXPORT bool ExecuteTaskAction(TZOLTPlugInConsumerHelper &Helper, TTaskNotifier &Notifier);

// Each lookup answers true and stays on the first row found, else closes and answers false.
class KVLIB_EXPORT TdatTaskData : public TComponent {
    KV_CLASS(TdatTaskData, TComponent)

public:
    explicit TdatTaskData(TComponent *AOwner = nullptr);
    ~TdatTaskData() override;

    bool LookupTask(const QString &TaskID);
    bool LookupTasksByTypeAndDetailID(const QString &TaskType, const QString &DetailID);

    TZOLTAbstractQuery *qryTask = nullptr;
    TZOLTAbstractQuery *qryTasksByTypeAndDetail = nullptr;
};
