/*
 * Serves the scheduling book and registers the services of the scheduling library. The scheduler
 * service checks the session's right, turns the arguments into plain values or lists and hands the
 * work to the namespaces that read, move and guard bookings. Its three book reads differ only in
 * how they build the list of day and resource pairs; they meet in one private method, which
 * records what the session is about to see and then reads it. Registration runs through one
 * library helper, which ties the data services to their tables and keys.
 */
#include "ScheduleServices.h"
#include "AppointmentServices.h"
#include "RecallServices.h"
#include "ScheduleBookingGuard.h"
#include "ScheduleBook.h"
#include "ScheduleItemOperations.h"
#include "ScheduleLibraryServices.h"
#include "ScheduleNewPatients.h"
#include "ScheduleSlotServices.h"
#include "SchedulerTables.h"

#include "LibraryServices.h"
#include "LocalPlugIns.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <cmath>
#include <deque>
#include <vector>

namespace {

// The key the book's reads check (its view bit).
const QString AppointmentsKey = QStringLiteral("Appointments");

// The kinds live as long as the server: RegisterRecordKind keeps a reference.
std::deque<TLocalRecordKind> &ScheduleKinds() {
    // Built on the first call. A deque does not move its elements when more are added at an end,
    // so references to earlier kinds stay good; a vector could move them.
    static std::deque<TLocalRecordKind> kinds;
    return kinds;
}

class TSchedulerService final : public TRecordKindService<TSchedulerSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TAppointmentGroupROArray>
    GetAppointmentsByDateRange(TDateTime StartDate, TDateTime EndDate, qint32 ResourceID,
                               bool IncludeCanceled) override {
        std::vector<ScheduleBook::TGroupRequest> requests;
        // A week is what the book asks for; a range a client sends by mistake stays bounded.
        constexpr int MaxDays = 366;
        // Both ends are cut to whole days and both count: 45000.6 to 45002.25 asks for days 45000,
        // 45001 and 45002. An end before the start asks for nothing, and days past the first 366
        // are dropped without an error.
        for (double day = std::floor(StartDate.Value());
             day <= std::floor(EndDate.Value()) && requests.size() < MaxDays; ++day)
            requests.push_back({TDateTime(day), ResourceID});
        return Read(requests, IncludeCanceled);
    }

    std::unique_ptr<TAppointmentGroupROArray>
    GetAppointmentsByResource(TDateTime TargetDate, TZOLTIntegerArray *ResourceIDList,
                              bool IncludeCanceled) override {
        std::vector<ScheduleBook::TGroupRequest> requests;
        // A null list counts as an empty one: the read gets no requests but still checks the
        // right. A resource named twice is asked for twice.
        for (int i = 0; ResourceIDList && i < ResourceIDList->Count(); ++i)
            requests.push_back({TargetDate, ResourceIDList->GetItems(i)});
        return Read(requests, IncludeCanceled);
    }

    std::unique_ptr<TAppointmentGroupROArray>
    GetAppointmentsBySingleDate(TDateTime TargetDate, qint32 ResourceID,
                                bool IncludeCanceled) override {
        return Read({{TargetDate, ResourceID}}, IncludeCanceled);
    }

    // The user's resource list has a row for every resource before it is read.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        // The names are walked before the read because the read depends on what happens here: the
        // user's rows must exist and the view right must be checked. Letter case does not matter,
        // and a request that names both tables gets both steps.
        for (int i = 0; aTableNameArray && i < aTableNameArray->Count(); ++i) {
            const QString name = aTableNameArray->GetItems(i);
            if (name.compare(QLatin1String(SchedulerTables::ResourceListTable),
                             Qt::CaseInsensitive) == 0)
                SchedulerTables::MakeUserRows(Server().Database().Database(), SessionUserID());
            // The day's patients are what the book's reads show.
            if (name.compare(QLatin1String(SchedulerTables::TrackingTable), Qt::CaseInsensitive) ==
                0)
                CheckPermission(1);
        }
        return TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
    }

    std::unique_ptr<TGetInfoForNewPatient> GetInfoForNewPatient(qint32 AppointmentID) override {
        CheckPermission(1);
        return ScheduleNewPatients::ReadInfoForNewPatient(Server().Database().Database(),
                                                          AppointmentID);
    }

    // The book's moves, parking and status changes need the edit right.
    void MoveToWorkspace(TZOLTIntegerArray *ApptIDs) override {
        CheckPermission(4);
        // The whole selection goes to the operation in one call; a null list becomes an empty one.
        QList<qint32> ids;
        for (int i = 0; ApptIDs && i < ApptIDs->Count(); ++i)
            ids << ApptIDs->GetItems(i);
        ScheduleItemOperations::MoveToWorkspace(Server().Database().Database(), ids);
    }

    void ApptMove(qint32 AppointmentID, TDateTime StartTime, TDateTime EndTime,
                  TDateTime AppointmentDate, qint32 ResourceID) override {
        CheckPermission(4);
        ScheduleItemOperations::Move(Server().Database().Database(), AppointmentID, StartTime,
                                     EndTime, AppointmentDate, ResourceID);
    }

    void ApptResize(qint32 AppointmentID, TDateTime NewStartTime, TDateTime NewEndTime) override {
        CheckPermission(4);
        ScheduleItemOperations::Resize(Server().Database().Database(), AppointmentID, NewStartTime,
                                       NewEndTime);
    }

    void MoveFromWorkspace(qint32 AppointmentID, TDateTime StartTime, TDateTime AppointmentDate,
                           qint32 ResourceID) override {
        CheckPermission(4);
        ScheduleItemOperations::MoveFromWorkspace(Server().Database().Database(), AppointmentID,
                                                  StartTime, AppointmentDate, ResourceID);
    }

    void ChangeApptStatus(qint32 AppointmentID, const QString &NewStatus,
                          qint32 ExamRoomID) override {
        CheckPermission(4);
        // The moment passed on comes from the server's clock, not from the client.
        ScheduleItemOperations::ChangeStatus(Server().Database().Database(), AppointmentID,
                                             NewStatus, ExamRoomID, Now());
    }

private:
    // Common end of the three book reads. The right is checked first, so a refused caller leaves
    // no mark with the booking guard. Guard and reader get the same request list, so what is
    // marked for the session matches what is asked for.
    std::unique_ptr<TAppointmentGroupROArray>
    Read(const std::vector<ScheduleBook::TGroupRequest> &requests, bool includeCanceled) {
        CheckPermission(1);
        QSqlDatabase db = Server().Database().Database();
        // Before the rows: a placement made meanwhile stays unshown to the booking guard.
        ScheduleBookingGuard::MarkBookRead(db, Session().SessionID.ToString(), requests);
        return ScheduleBook::ReadGroups(db, requests, includeCanceled);
    }
};

// Call files of an outside reminder-call product, which this system has no service for.
class TTelevoxHouseCallsService final : public TTelevoxHouseCallsSvc_DefaultImpl {
public:
    void SendCallFile() override { Refuse(); }
    void CheckStatusOfFile() override { Refuse(); }
    void GetCallResults() override { Refuse(); }

private:
    [[noreturn]] static void Refuse() {
        throw EROException(
            QStringLiteral("Reminder calls through the call-file service are not supported on "
                           "this system"));
    }
};

} // namespace

void RegisterScheduleServices(TLocalServer &server) {
    server.Dispatcher().RegisterInvokers(KVSvrSchedule_Invokers());
    // The helper is local and gone when this function returns; the kinds go into a static list
    // because they must last longer.
    TLibraryServices library(server, ScheduleKinds());
    // Ties the service to the key whose bits its handlers check, 1 to view and 4 to edit. Under
    // another key the same calls would test another right.
    library.Data<TSchedulerService>("SchedulerSvc", SchedulerTables::Tables(),
                                    {AppointmentsKey, {}}, &SchedulerTables::Configure);
    ScheduleSlotServices::RegisterAppointmentFinderSvc(library);
    library.PlainDefault<TTelevoxHouseCallsService>("TelevoxHouseCallsSvc");
    ScheduleSlotServices::RegisterAppointmentResourceSvc(library);
    ScheduleLibraryServices::RegisterExamRoomSvc(library);
    ScheduleLibraryServices::RegisterAppointmentTypeSvc(library);
    ScheduleSlotServices::RegisterAppointmentSlotSvc(library);
    AppointmentServices::RegisterAppointmentSvc(library, server);
    RecallServices::RegisterRecallSvc(library);
    LocalServerPlugIns().AddToList(QLatin1String(ScheduleLibraryPlugInID),
                                   QStringLiteral("KVSvrSchedule"));
}
