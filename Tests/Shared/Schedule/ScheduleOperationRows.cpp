// One row per own operation of the scheduling library in slot order: the names the call writes
// ("Name@" for a date-time value), then those it reads back, and a call through the service
// interface with empty values.
#include "ScheduleOperationRows.h"

#include "ContractTestSupport.h"

namespace {

template <class I, class F>
TScheduleOperationRow Row(const char *service, const char *operation, QStringList names, F call) {
    // The braces fill TContractOperationRow by position: IID, Service, Operation, Names, Call.
    // Service and Operation are both QString, so swapping them would still compile. OnProxy<I>
    // adapts a lambda taking I& to the row's Call, which takes a bare IInterface pointer, so rows
    // of different interfaces fit in one vector.
    return {I::IID, QLatin1String(service), QLatin1String(operation), std::move(names),
            OnProxy<I>(call)};
}

} // namespace

// The table is built on the first call and kept for the rest of the process, so the reference
// stays valid and later callers share the same rows. Operations a data service inherits have no
// row here; ScheduleDataServiceRows names the services that have them.
const std::vector<TScheduleOperationRow> &ScheduleOperationRows() {
    using S = ISchedulerSvc;
    using R = IReportsScheduleSvc;
    using A = IAppointmentSvc;
    // The names ahead of "Result" pair one for one, in order, with the lambda's arguments.
    // ApptMove, for example, lists five names and passes 0, {}, {}, {}, 0: an integer ID, three
    // date-times marked with "@", and the resource ID. GetInfoForNewPatient passes a single 0 for
    // AppointmentID, and "Result" is what comes back. A row without "Result" reads nothing back,
    // and an empty list, as for SendCallFile, means no values travel either way. The lambdas
    // ignore what the call returns. A changed signature therefore needs its names and its
    // arguments edited together.
    static const std::vector<TScheduleOperationRow> rows{
        Row<S>("SchedulerSvc", "MoveToWorkspace", {"ApptIDs"},
               [](S &s) { s.MoveToWorkspace(nullptr); }),
        Row<S>("SchedulerSvc", "ApptEventResize",
               {"AppointmentEventID", "NewStartTime@", "NewEndTime@"},
               [](S &s) { s.ApptEventResize(0, {}, {}); }),
        Row<S>("SchedulerSvc", "ApptResize", {"AppointmentID", "NewStartTime@", "NewEndTime@"},
               [](S &s) { s.ApptResize(0, {}, {}); }),
        Row<S>("SchedulerSvc", "ApptMove",
               {"AppointmentID", "StartTime@", "EndTime@", "AppointmentDate@", "ResourceID"},
               [](S &s) { s.ApptMove(0, {}, {}, {}, 0); }),
        Row<S>("SchedulerSvc", "MoveFromWorkspace",
               {"AppointmentID", "StartTime@", "AppointmentDate@", "ResourceID"},
               [](S &s) { s.MoveFromWorkspace(0, {}, {}, 0); }),
        Row<S>("SchedulerSvc", "ChangeApptStatus", {"AppointmentID", "NewStatus", "ExamRoomID"},
               [](S &s) { s.ChangeApptStatus(0, {}, 0); }),
        Row<S>("SchedulerSvc", "GetInfoForNewPatient", {"AppointmentID", "Result"},
               [](S &s) { s.GetInfoForNewPatient(0); }),
        Row<S>("SchedulerSvc", "GetAppointmentsByDateRange",
               {"StartDate@", "EndDate@", "ResourceID", "IncludeCanceled", "Result"},
               [](S &s) { s.GetAppointmentsByDateRange({}, {}, 0, false); }),
        Row<S>("SchedulerSvc", "GetAppointmentsByResource",
               {"TargetDate@", "ResourceIDList", "IncludeCanceled", "Result"},
               [](S &s) { s.GetAppointmentsByResource({}, nullptr, false); }),
        Row<S>("SchedulerSvc", "GetAppointmentsBySingleDate",
               {"TargetDate@", "ResourceID", "IncludeCanceled", "Result"},
               [](S &s) { s.GetAppointmentsBySingleDate({}, 0, false); }),
        Row<IAppointmentFinderSvc>("AppointmentFinderSvc", "FindFreeSlots", {"Criteria", "Result"},
                                   [](IAppointmentFinderSvc &s) { s.FindFreeSlots(nullptr); }),
        Row<ITelevoxHouseCallsSvc>("TelevoxHouseCallsSvc", "SendCallFile", {},
                                   [](ITelevoxHouseCallsSvc &s) { s.SendCallFile(); }),
        Row<ITelevoxHouseCallsSvc>("TelevoxHouseCallsSvc", "CheckStatusOfFile", {},
                                   [](ITelevoxHouseCallsSvc &s) { s.CheckStatusOfFile(); }),
        Row<ITelevoxHouseCallsSvc>("TelevoxHouseCallsSvc", "GetCallResults", {},
                                   [](ITelevoxHouseCallsSvc &s) { s.GetCallResults(); }),
        Row<IAppointmentResourceSvc>("AppointmentResourceSvc", "Delete", {"AppointmentResourceID"},
                                     [](IAppointmentResourceSvc &s) { s.Delete(0); }),
        Row<IAppointmentResourceSvc>(
            "AppointmentResourceSvc", "GetAppointmentResourceName", {"ResourceID", "Result"},
            [](IAppointmentResourceSvc &s) { s.GetAppointmentResourceName(0); }),
        Row<R>("ReportsScheduleSvc", "AppointmentsPerHour", {"Options", "Result"},
               [](R &s) { s.AppointmentsPerHour(nullptr); }),
        Row<R>("ReportsScheduleSvc", "AppointmentReminder", {"Options", "Result"},
               [](R &s) { s.AppointmentReminder(nullptr); }),
        Row<R>("ReportsScheduleSvc", "AppointmentTimeBreakdown", {"Options", "Result"},
               [](R &s) { s.AppointmentTimeBreakdown(nullptr); }),
        Row<R>("ReportsScheduleSvc", "NumberOfAppointments", {"Options", "Result"},
               [](R &s) { s.NumberOfAppointments(nullptr); }),
        Row<IExamRoomSvc>("ExamRoomSvc", "Delete", {"ExamRoomID"},
                          [](IExamRoomSvc &s) { s.Delete(0); }),
        Row<IAppointmentTypeSvc>("AppointmentTypeSvc", "DeleteAppointmentType",
                                 {"AppointmentTypeID"},
                                 [](IAppointmentTypeSvc &s) { s.DeleteAppointmentType(0); }),
        Row<IAppointmentSlotSvc>("AppointmentSlotSvc", "DeleteAppointmentSlot",
                                 {"AppointmentSlotID", "ResourceIDToIgnoreWhenCheckingUsage"},
                                 [](IAppointmentSlotSvc &s) { s.DeleteAppointmentSlot({}, 0); }),
        Row<A>("AppointmentSvc", "AppointmentManager", {"Search", "Result"},
               [](A &s) { s.AppointmentManager(nullptr); }),
        Row<A>("AppointmentSvc", "DeleteAppointment", {"AppointmentID"},
               [](A &s) { s.DeleteAppointment(0); }),
        Row<A>("AppointmentSvc", "DeleteAppointmentEvent", {"AppointmentEventID"},
               [](A &s) { s.DeleteAppointmentEvent(0); }),
        Row<A>("AppointmentSvc", "AppointmentEditorPatientInfo", {"PatientID", "Result"},
               [](A &s) { s.AppointmentEditorPatientInfo(0); }),
        Row<A>("AppointmentSvc", "AppointmentInfo", {"AppointmentID", "Result"},
               [](A &s) { s.AppointmentInfo(0); }),
        Row<IRecallSvc>("RecallSvc", "DeleteRecall", {"RecallID"},
                        [](IRecallSvc &s) { s.DeleteRecall(0); }),
    };
    return rows;
}

// Each service here also has rows in ScheduleOperationRows under the same IID and name, so a
// renamed service has to change in both tables. ITelevoxHouseCallsSvc and IReportsScheduleSvc
// appear only in that other table, since they are not data services.
const std::vector<TScheduleDataServiceRow> &ScheduleDataServiceRows() {
    // Position carries meaning here: a new data service belongs at its place in the registration
    // order, not simply at the end.
    static const std::vector<TScheduleDataServiceRow> rows{
        {ISchedulerSvc::IID, "SchedulerSvc"},
        {IAppointmentFinderSvc::IID, "AppointmentFinderSvc"},
        {IAppointmentResourceSvc::IID, "AppointmentResourceSvc"},
        {IExamRoomSvc::IID, "ExamRoomSvc"},
        {IAppointmentTypeSvc::IID, "AppointmentTypeSvc"},
        {IAppointmentSlotSvc::IID, "AppointmentSlotSvc"},
        {IAppointmentSvc::IID, "AppointmentSvc"},
        {IRecallSvc::IID, "RecallSvc"},
    };
    return rows;
}
