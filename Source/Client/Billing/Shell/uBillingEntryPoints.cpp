/*
 * Turns tasks, scheduler entries and wedge input into a patient ID or an opened account. A null
 * task or scheduler object is ignored.
 */
#include "uBillingEntryPoints.h"
#include "uBillingNeighbourWindows.h"

#include "uCentral.h"

namespace {

// OpenCentralToTab's number of "Transactions".
constexpr int SlAccountTab = 0;

} // namespace

void TBillEncounterWrapper::ExecuteTask(TTaskNotifier *Task) {
    if (!Task)
        return;
    OpenCentralToTab(Task->PatientID, SlAccountTab, nullptr);
    // Opened after the account; the numbers travel as decimal text because the window arguments
    // are strings.
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::AddVisitFromEncounter),
        BillingWindowArgs({{"EncounterID", Task->DetailID},
                           {"TaskID", Task->TaskID},
                           {"TaskType", Task->TaskType},
                           {"UserID", QString::number(Task->UserID)},
                           {"PatientID", QString::number(Task->PatientID)},
                           {"DoctorID", QString::number(Task->DoctorID)}}));
}

void TOpenAccountInCentralWrapper::Execute(TSchedulingPlugInPassObj *PassObj) {
    if (PassObj)
        OpenCentralToTab(PassObj->PatientID, SlAccountTab, nullptr);
}

std::int32_t BillingWedgePatientID(const QString &Data) {
    bool Ok = false;
    // The whole text must be a number: "0123" gives 123, while "12a", an empty text or an overflow
    // gives 0.
    const std::int32_t ID = Data.toInt(&Ok, 10);
    return Ok ? ID : 0;
}
