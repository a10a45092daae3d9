#pragma once

#include "uZOLTAppUpdateService.h"

#include "RO/EventRepository.h"
#include "RO/Server.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
class QTimer;
class TKelvaSvcSocketServer;
class IUpdateEvt_Writer;

// The running updater: its socket (the status window polls its events there), the event store,
// and the timer that runs the update once. The update runs on a thread of its own, so the
// socket keeps answering while files are copied; its end comes back to this thread.
class TServiceDataModule : public IZOLTAppUpdateServiceCallback {
public:
    // Raises EROException when the socket cannot be listened on.
    TServiceDataModule(const QString &PipeName, const QString &SocketPath);
    TServiceDataModule(const TServiceDataModule &) = delete;
    TServiceDataModule &operator=(const TServiceDataModule &) = delete;
    ~TServiceDataModule() override;

    // Sends UpdateProgress to every session that has polled.
    void UpdateStatus(int Progress, const QString &Msg) override;
    void SendUpdateFinished();
    void SendUpdateFailed(const QString &ErrorMsg);

    // Arms the timer: the update runs StartDelay milliseconds later; FinishDelay milliseconds
    // after its end OnStop is called with 0 (done) or 1 (failed).
    void Start(int StartDelay = 5000);
    int FinishDelay = 2000;
    bool IsService = false;
    std::function<void(int ExitCode)> OnStop;
    // Settings of the engine before it runs (the program folder, pauses).
    std::function<void(TZOLTAppUpdateService &Engine)> OnPrepareEngine;

    TKelvaSvcSocketServer &Server() { return *FServer; }
    TROMemoryEventRepository &Repository() { return *FRepository; }

private:
    void TimerTimer();
    void UpdateDone(bool Succeeded, const QString &Error);

    TInterfacePtr<TROMemoryEventRepository> FRepository;
    TInterfacePtr<IUpdateEvt_Writer> FEventWriter;
    std::mutex FWriterLock;
    TRODispatcher FDispatcher;
    std::unique_ptr<TKelvaSvcSocketServer> FServer;
    std::unique_ptr<QObject> FContext;
    QTimer *FTimer = nullptr;
    std::thread FWorker;
};

// A line for the updater's log and its standard error.
void KelvaUpdLog(const QString &Line);
