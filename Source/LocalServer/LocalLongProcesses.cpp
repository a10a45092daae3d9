#include "LocalLongProcesses.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString ProcessListPermission = QStringLiteral("FBC5A3AC930245D1B4DE5C04C1B23585");

struct TProcess {
    QString ID;
    QString Name;
    QString UserName;
    bool Cancellable = false;
    TZOLTLongProcessState State = TZOLTLongProcessState::lpsIdle;
    QString StatusMsg;
    int Percent = 0;
    QElapsedTimer Started;
    std::atomic<bool> Cancel{false};
    std::chrono::steady_clock::time_point FinishedAt;
};

class TProcesses;

class TRunning : public TLocalLongProcess {
public:
    TRunning(TProcesses &owner, std::shared_ptr<TProcess> process,
             const std::atomic<bool> *stopping)
        : FOwner(owner)
        , FProcess(std::move(process))
        , FStopping(stopping) {}
    bool Cancelled() const override { return FProcess->Cancel || (FStopping && *FStopping); }
    void Progress(int percent, const QString &message) override;

private:
    TProcesses &FOwner;
    std::shared_ptr<TProcess> FProcess;
    const std::atomic<bool> *FStopping;
};

// Under one lock: the processes, who wants their status, and the threads (joined on the way
// out). Events are raised under it too, so that they reach a session in the order they came.
class TProcesses {
public:
    explicit TProcesses(TLocalServer &server)
        : FServer(server)
        , FWriter(NewInterfaced<TZOLTLongProcessStatusSpecificEvt_Writer>(
              TInterfacePtr<IROEventRepository>(server.Events().Repository().get()))) {
        FWriter->SetExcludeSender(false);
        FSweeper = std::thread([this] { Sweep(); });
    }
    ~TProcesses() {
        {
            const std::lock_guard<std::mutex> lock(FSweepLock);
            FEnding = true;
        }
        FSweepWake.notify_all();
        FSweeper.join();
        std::vector<std::thread> threads;
        {
            const QMutexLocker lock(&FLock);
            for (const auto &p : std::as_const(FProcesses))
                p->Cancel = true;
            threads.swap(FThreads);
        }
        for (std::thread &t : threads)
            if (t.joinable())
                t.join();
    }

    TLocalServer &Server() { return FServer; }

    QString Start(const QString &name, const QString &userName, bool cancellable,
                  TLocalLongProcessWork work) {
        auto process = std::make_shared<TProcess>();
        process->ID = TGUID::NewGuid().ToString();
        process->Name = name;
        process->UserName = userName;
        process->Cancellable = cancellable;
        process->State = TZOLTLongProcessState::lpsRunning;
        process->Started.start();
        {
            const QMutexLocker lock(&FLock);
            FProcesses.insert(process->ID, process);
            Raise(*process);
            FThreads.emplace_back([this, process, work = std::move(work)] { Run(process, work); });
        }
        FServer.Log(
            QStringLiteral("long process %1 (%2) started by %3").arg(process->ID, name, userName));
        return process->ID;
    }

    void Progress(TProcess &process, int percent, const QString &message) {
        const QMutexLocker lock(&FLock);
        process.Percent = std::clamp(percent, 0, 100);
        process.StatusMsg = message;
        Raise(process);
    }

    std::unique_ptr<TZOLTLongProcessStatuses> List(const QString &userName) {
        auto result = std::make_unique<TZOLTLongProcessStatuses>();
        const QMutexLocker lock(&FLock);
        for (const auto &p : std::as_const(FProcesses))
            if (userName.isNull() || p->UserName.compare(userName, Qt::CaseInsensitive) == 0)
                Fill(*p, *result->Add());
        return result;
    }

    void Cancel(const QStringList &ids, const QString &by) {
        const QMutexLocker lock(&FLock);
        for (const QString &id : ids) {
            const auto it = FProcesses.constFind(TGUID::FromString(id).ToString());
            if (it == FProcesses.constEnd())
                throw EROException(
                    QStringLiteral("The process %1 is not known to the server").arg(id));
            if (!(*it)->Cancellable)
                throw EROException(QStringLiteral("The process %1 cannot be cancelled").arg(id));
        }
        for (const QString &id : ids) {
            FProcesses.value(TGUID::FromString(id).ToString())->Cancel = true;
            FServer.Log(QStringLiteral("long process %1 cancelled by %2").arg(id, by));
        }
    }

    void WantAll(const TGUID &session, bool on) {
        const QMutexLocker lock(&FLock);
        FServer.Events().Repository()->AddSession(session);
        on ? void(FAll.insert(session)) : void(FAll.remove(session));
    }
    void WantUser(const TGUID &session, const QString &userName, bool on) {
        const QMutexLocker lock(&FLock);
        FServer.Events().Repository()->AddSession(session);
        if (on)
            FUsers.insert(session, userName);
        else
            FUsers.remove(session);
    }
    void WantProcesses(const TGUID &session, const QStringList &ids, bool on) {
        const QMutexLocker lock(&FLock);
        FServer.Events().Repository()->AddSession(session);
        for (const QString &id : ids) {
            const QString key = TGUID::FromString(id).ToString();
            if (on)
                FSpecific[key].insert(session);
            else
                FSpecific[key].remove(session);
        }
    }

private:
    void Run(const std::shared_ptr<TProcess> &process, const TLocalLongProcessWork &work) {
        TRunning running(*this, process, FServer.Database().Stopping());
        QString message;
        TZOLTLongProcessState state = TZOLTLongProcessState::lpsComplete;
        try {
            message = work(running);
            if (running.Cancelled())
                state = TZOLTLongProcessState::lpsCancelled;
        } catch (const std::exception &e) {
            const auto *own = dynamic_cast<const Exception *>(&e);
            message = own ? own->Message() : QString::fromLocal8Bit(e.what());
            state = running.Cancelled() ? TZOLTLongProcessState::lpsCancelled
                                        : TZOLTLongProcessState::lpsComplete;
            FServer.Log(QStringLiteral("long process %1 failed: %2").arg(process->ID, message));
        }
        if (state == TZOLTLongProcessState::lpsCancelled && message.isEmpty())
            message = QStringLiteral("Canceled");
        FServer.Database().ReleaseThreadConnection();
        const QMutexLocker lock(&FLock);
        process->State = state;
        process->StatusMsg = message;
        if (state == TZOLTLongProcessState::lpsComplete)
            process->Percent = 100;
        process->FinishedAt = std::chrono::steady_clock::now();
        Raise(*process);
    }

    // Removes what finished long enough ago, telling those who followed it.
    void Sweep() {
        const auto keep = std::chrono::milliseconds(FServer.Options().ProcessKeep);
        std::unique_lock<std::mutex> wait(FSweepLock);
        while (!FEnding) {
            FSweepWake.wait_for(wait, std::min<std::chrono::milliseconds>(
                                          std::max(keep / 4, std::chrono::milliseconds(10)),
                                          std::chrono::milliseconds(1000)));
            const auto now = std::chrono::steady_clock::now();
            const QMutexLocker lock(&FLock);
            for (auto it = FProcesses.begin(); it != FProcesses.end();) {
                TProcess &p = **it;
                const bool finished = p.State == TZOLTLongProcessState::lpsComplete ||
                                      p.State == TZOLTLongProcessState::lpsCancelled;
                if (finished && now - p.FinishedAt >= keep) {
                    p.State = TZOLTLongProcessState::lpsRemoving;
                    Raise(p);
                    FSpecific.remove(p.ID);
                    it = FProcesses.erase(it);
                } else
                    ++it;
            }
        }
    }

    static void Fill(const TProcess &p, TZOLTLongProcessStatus &status) {
        status.SetProcessID(p.ID);
        status.SetName(p.Name);
        status.SetState(p.State);
        status.SetUsername(p.UserName);
        status.SetStatusMsg(p.StatusMsg);
        status.SetElapsedTimeInSecs(qint32(p.Started.elapsed() / 1000));
        status.SetIsCancellable(p.Cancellable && p.State == TZOLTLongProcessState::lpsRunning);
        status.SetIsDone(p.State != TZOLTLongProcessState::lpsRunning &&
                         p.State != TZOLTLongProcessState::lpsIdle);
        status.SetProgressMin(0);
        status.SetProgressMax(100);
        status.SetProgressCurr(p.Percent);
        status.SetProgressPercent(p.Percent);
    }

    // Under FLock.
    void Raise(const TProcess &p) {
        QSet<TGUID> sessions = FAll;
        for (auto it = FUsers.cbegin(); it != FUsers.cend(); ++it)
            if (it.value().compare(p.UserName, Qt::CaseInsensitive) == 0)
                sessions.insert(it.key());
        sessions.unite(FSpecific.value(p.ID));
        if (sessions.isEmpty())
            return;
        QStringList list;
        for (const TGUID &s : std::as_const(sessions))
            list << s.ToString();
        TZOLTLongProcessStatus status;
        Fill(p, status);
        FWriter->SetSessionList(list.join(QLatin1Char(',')));
        FWriter->SpecificStatusChanged(TGUID(), &status);
    }

    TLocalServer &FServer;
    QRecursiveMutex FLock;
    QHash<QString, std::shared_ptr<TProcess>> FProcesses;
    std::vector<std::thread> FThreads;
    QSet<TGUID> FAll;
    QHash<TGUID, QString> FUsers;
    QHash<QString, QSet<TGUID>> FSpecific;
    TInterfacePtr<TZOLTLongProcessStatusSpecificEvt_Writer> FWriter;
    std::thread FSweeper;
    std::mutex FSweepLock;
    std::condition_variable FSweepWake;
    bool FEnding = false;
};

void TRunning::Progress(int percent, const QString &message) {
    FOwner.Progress(*FProcess, percent, message);
}

QStringList IDsOf(const TZOLTProcessIDs *ids) {
    QStringList result;
    if (ids)
        for (int i = 0; i < ids->Count(); ++i)
            if (!ids->GetItems(i).trimmed().isEmpty())
                result << ids->GetItems(i).trimmed();
    return result;
}

class TLongProcessQueueService : public TLongProcessQueueSvc_ServiceImpl {
public:
    TLongProcessQueueService(std::shared_ptr<TProcesses> processes, TROServerSession &session)
        : FProcesses(std::move(processes))
        , FSession(session) {}

    void CancelProcess(TZOLTProcessIDs *ProcessIDs) override {
        RequireProcessList(QStringLiteral("Cancelling a server process"));
        FProcesses->Cancel(IDsOf(ProcessIDs), UserName());
    }
    std::unique_ptr<TZOLTLongProcessStatuses> ListAllProcesses() override {
        RequireProcessList(QStringLiteral("Listing the server's processes"));
        return FProcesses->List(QString());
    }
    std::unique_ptr<TZOLTLongProcessStatuses> ListUserProcesses() override {
        return FProcesses->List(UserName());
    }
    void RegisterForProcessStatus(TZOLTProcessIDs *ProcessIDs) override {
        FProcesses->WantProcesses(FSession.ClientID, IDsOf(ProcessIDs), true);
    }
    void UnregisterForProcessStatus(TZOLTProcessIDs *ProcessIDs) override {
        FProcesses->WantProcesses(FSession.ClientID, IDsOf(ProcessIDs), false);
    }
    void RegisterForUserProcessesStatus(TZOLTProcessIDs *) override {
        FProcesses->WantUser(FSession.ClientID, UserName(), true);
    }
    void UnregisterForUserProcessesStatus() override {
        FProcesses->WantUser(FSession.ClientID, QString(), false);
    }
    void RegisterForAllProcessesStatus() override {
        RequireProcessList(QStringLiteral("Following the server's processes"));
        FProcesses->WantAll(FSession.ClientID, true);
    }
    void UnregisterForAllProcessesStatus() override {
        FProcesses->WantAll(FSession.ClientID, false);
    }

private:
    QString UserName() const {
        const std::optional<TLoginSessionUser> user =
            LoginSessionUser(FProcesses->Server(), FSession);
        return user ? user->UserName : QStringLiteral("");
    }
    void RequireProcessList(const QString &what) const {
        GroupPermissions::RequireAdministrativeRight(FProcesses->Server(), FSession,
                                                     ProcessListPermission,
                                                     QStringLiteral("Server Process List"), what);
    }

    std::shared_ptr<TProcesses> FProcesses;
    TROServerSession &FSession;
};

struct TProcessStates {
    QMutex Lock;
    QHash<const TLocalServer *, std::weak_ptr<TProcesses>> States;
};

TProcessStates &ProcessStates() {
    static TProcessStates states;
    return states;
}

} // namespace

QString StartLongProcess(TLocalServer &server, const QString &name, const QString &userName,
                         bool cancellable, TLocalLongProcessWork work) {
    std::shared_ptr<TProcesses> processes;
    {
        TProcessStates &states = ProcessStates();
        const QMutexLocker lock(&states.Lock);
        processes = states.States.value(&server).lock();
    }
    if (!processes)
        throw EROException(QStringLiteral("The server runs no long processes"));
    return processes->Start(name, userName, cancellable, std::move(work));
}

void RegisterLongProcessServices(TLocalServer &server) {
    auto processes = std::make_shared<TProcesses>(server);
    {
        TProcessStates &states = ProcessStates();
        const QMutexLocker lock(&states.Lock);
        states.States.insert(&server, processes);
    }
    for (const char *name : {"LongProcessQueueSvc", "ZOLTLongProcessQueueSvc"})
        server.RegisterService(QLatin1String(name), [processes](TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TLongProcessQueueService>(processes, session));
        });
}
