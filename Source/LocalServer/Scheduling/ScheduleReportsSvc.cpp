/*
 * Puts the three scheduling reports behind a session: a call first checks that the session holds
 * the report's right and that options came, then runs the named report or chart on the server's
 * database and returns its string. Reports and charts are registered once, in two collections that
 * the service objects share read-only. The factory given to the server ties a new service object
 * to its session; server and session are held by reference, so both must outlive it.
 */
#include "ScheduleReportServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "ReportServices.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RO/Exceptions.h"

namespace ScheduleReportServices {

namespace {

// -- the service -----------------------------------------------------------------------------

class TReportsScheduleService final : public TReportsScheduleSvc_DefaultImpl {
public:
    TReportsScheduleService(TLocalServer &Server, TROServerSession &Session,
                            std::shared_ptr<const TLocalReportOperations> Reports,
                            std::shared_ptr<const TLocalGraphOperations> Graphs)
        : FServer(Server)
        , FSession(Session)
        , FReports(std::move(Reports))
        , FGraphs(std::move(Graphs)) {}

    QString AppointmentsPerHour(TAppointmentsPerHourOptions *Options) override {
        // Check must come before the run: it also stops a null Options, which the next line
        // dereferences.
        Check(QStringLiteral("Appointments Per Hour"), 1, Options);
        return FReports->Run(PerHourReport, FServer.Database().Database(), *Options);
    }
    QString AppointmentReminder(TAppointmentReminderOptions *Options) override {
        Check(QStringLiteral("Appointment Reminders"), 1, Options);
        return FReports->Run(ReminderReport, FServer.Database().Database(), *Options);
    }
    // Registered as a right to execute, not to view.
    QString NumberOfAppointments(TNumberOfAppointmentsOptions *Options) override {
        Check(QStringLiteral("Number of Appointments"), 16, Options);
        return FGraphs->Run(CountReport, FServer.Database().Database(), *Options);
    }

private:
    // The windows check the same right, but a caller need not use the windows.
    void Check(const QString &Right, int Bit, const TZOLTReportOptions *Options) {
        if (!GroupPermissions::SessionHolds(FServer, FSession, Right, Bit)) {
            FServer.Log(
                QStringLiteral("scheduling report refused from %1: the user lacks %2")
                    .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer, Right));
            throw EZOLTPermissionDenied(
                QStringLiteral("The report needs the permission \"%1\".").arg(Right));
        }
        // Tested after the right, so a caller without it gets the permission error whether or not
        // options came.
        if (!Options)
            throw EROException(QStringLiteral("The report %1 needs its options").arg(Right));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<const TLocalReportOperations> FReports;
    std::shared_ptr<const TLocalGraphOperations> FGraphs;
};

} // namespace

void RegisterReportsScheduleSvc(TLocalServer &Server,
                                std::shared_ptr<TLocalFileTransfers> Transfers) {
    // The first collection copies the pointer and the second takes it over. With the moving line
    // first, the reports would get an empty pointer.
    auto Reports = std::make_shared<TLocalReportOperations>(Transfers);
    auto Graphs = std::make_shared<TLocalGraphOperations>(std::move(Transfers));
    RegisterOperations(*Reports, *Graphs);
    // Registration needs the collections writable; from here on they are const, and the factory's
    // copies of the pointers keep them alive after this function returns.
    std::shared_ptr<const TLocalReportOperations> SharedReports = std::move(Reports);
    std::shared_ptr<const TLocalGraphOperations> SharedGraphs = std::move(Graphs);
    Server.RegisterService(QStringLiteral("ReportsScheduleSvc"),
                           [&Server, SharedReports, SharedGraphs](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TReportsScheduleService>(
                                       Server, Session, SharedReports, SharedGraphs));
                           });
}

} // namespace ScheduleReportServices
