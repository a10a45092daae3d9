#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

// The users' tasks: work items the modules create for a user and the task windows list.

struct TTaskStatusConsts {
    QString Open;
    QString Complete;
};

struct TTaskConsts {
    TTaskStatusConsts Status;
};

KVLIB_EXPORT const TTaskConsts &TaskConsts();

// The caption of a task type code; "Unknown" for one not listed.
KVLIB_EXPORT QString GetTaskTypeName(const QString &TaskType);
// "System" for the built-in sender -1, else empty (the caller shows the user's name).
KVLIB_EXPORT QString GetTaskFromName(int UserID);

// The values of a new row of Tasks.
class KVLIB_EXPORT TNewTask : public TObject {
public:
    ~TNewTask() override;

    QString TaskID;
    QString TaskType;
    int UserID = 0;
    int OrderID = 0;
    int PatientID = 0;
    int DoctorID = 0;
    QString TaskPriority;
    TDateTime TaskDate;
    QString TaskStatus;
    QString DetailID;
    int FromUserID = 0;
};

// What the task messages (135 modified, 136 deleted, 138 complete this task) carry; made and
// freed by the sender.
class KVLIB_EXPORT TTaskNotifier : public TObject {
public:
    ~TTaskNotifier() override;
    // Copies all six fields; nullptr is ignored.
    void Assign(const TTaskNotifier *Source);

    QString TaskID;
    QString TaskType;
    int UserID = 0;
    int PatientID = 0;
    int DoctorID = 0;
    QString DetailID;
};

// What the object of a task-action item (item type TaskActions, item ID the task type) offers:
// it carries out the task the notifier names.
class KVLIB_EXPORT ITaskPlugInItemIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6B0D5E1A-3C27-4F8E-9A41-2D7C55B8E913}")
    virtual void ExecuteTask(TTaskNotifier *Notifier) = 0;
};

// The application messages of tasks.
namespace TaskMessages {
inline constexpr int Modified = 135;
inline constexpr int Deleted = 136;
inline constexpr int Complete = 138;
// The settings changed (the configuration window's OK): task windows reload all.
inline constexpr int SettingsChanged = 60005;
} // namespace TaskMessages
