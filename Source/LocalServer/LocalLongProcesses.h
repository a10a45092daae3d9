#pragma once

#include <QString>

#include <functional>

class TLocalServer;

// The server's long processes (a search index rebuilt, the object archive checked): each runs on
// a thread of its own, is listed by "LongProcessQueueSvc" (also "ZOLTLongProcessQueueSvc") and
// tells its status as "ZOLTLongProcessStatusSpecificEvt" events to the sessions that registered
// for all processes, for their user's, or for that one. Listing all and cancelling need the
// permission of the server process list; a session lists its own user's without. A finished
// process stays listed for TLocalServerOptions::ProcessKeep, then goes with a removing status.

// What the work of a process sees of it.
class TLocalLongProcess {
public:
    virtual ~TLocalLongProcess() = default;
    // The process was cancelled (or the server is stopping): the work should return soon.
    virtual bool Cancelled() const = 0;
    virtual void Progress(int percent, const QString &message) = 0;
};

// Returns the status text of the finished process; an exception fails it with its message.
using TLocalLongProcessWork = std::function<QString(TLocalLongProcess &process)>;

// Starts the work at once; returns the process ID (a braced GUID).
QString StartLongProcess(TLocalServer &server, const QString &name, const QString &userName,
                         bool cancellable, TLocalLongProcessWork work);

void RegisterLongProcessServices(TLocalServer &server);
