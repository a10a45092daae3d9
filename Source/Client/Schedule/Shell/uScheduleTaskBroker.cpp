/*
 * Carries out the follow-up task action: it moves the task to the logged-in user if needed and
 * opens the scheduler.
 */
#include "uScheduleTaskBroker.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"

#include "uTaskData.h"
#include "uTasksSvcClient.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KVSvrCore_Intf.h"

#include "RTL/DateTime.h"

KV_DEFINE_CLASS(TdatScheduleTaskBroker, TComponent)

TdatScheduleTaskBroker::TdatScheduleTaskBroker(TComponent *AOwner)
    : TComponent(AOwner) {}

TdatScheduleTaskBroker::~TdatScheduleTaskBroker() = default;

void TScheduleFollowUpWrapper::ExecuteTask(TTaskNotifier *Task) {
    if (!Task)
        return;
    // Without a login the user counts as 0.
    TZOLTGlobals *Globals = ZOLTGlobals();
    const int User = Globals && Globals->Login ? Globals->Login->UserID : 0;
    if (Task->UserID != User) {
        {
            // The inner scope ends the service client before the change is announced.
            TTasksSvcClient Client;
            Client.TasksSvc()->ChangeTaskUserID(Task->TaskID, User);
        }
        TaskModified(Task->TaskID, Task->TaskType, Task->DetailID, User, Task->PatientID);
    }
    // Opened at today's date and the current time; the scheduler does not position by resource.
    const TDateTime Moment = Now();
    // Subtracting today's date leaves the time of day as a fraction, so 15:00 is passed as 0.625.
    OpenScheduler(Date(), TDateTime(Moment.Value() - Date().Value()), -1, nullptr);
}

void uScheduleTaskBroker::RegisterWindows() {
    ScheduleNeighbourWindows().SetOpener(QStringLiteral("SFU"), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TScheduleFollowUpWrapper>());
    });
}
