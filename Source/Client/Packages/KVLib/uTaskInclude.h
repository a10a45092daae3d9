#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"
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

// The application messages of tasks.
namespace TaskMessages {
inline constexpr int Modified = 135;
inline constexpr int Deleted = 136;
inline constexpr int Complete = 138;
} // namespace TaskMessages
