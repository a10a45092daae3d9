#pragma once

#include "LocalDataChanges.h"

#include "RO/EventRepository.h"
#include "RO/Server.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <functional>
#include <memory>

class TLocalDatabase;
class TLocalSchema;
class TROInvokeContext;

// The server's event store and the poll the clients' event receivers send to the event
// service ("ZOLTEventSvc"). The poll is the platform's and is answered ahead of whatever
// implements the service's own operations (registering data IDs and sinks), so that
// implementation can come and go without touching the poll.
class TLocalEventService {
public:
    static constexpr const char *ServiceName = "ZOLTEventSvc";

    TLocalEventService();
    TLocalEventService(const TLocalEventService &) = delete;
    TLocalEventService &operator=(const TLocalEventService &) = delete;
    ~TLocalEventService();

    // Answers the polls that reach this dispatcher.
    void Attach(TRODispatcher &dispatcher);

    // Where the server's event writers store what they raise.
    const TInterfacePtr<TROMemoryEventRepository> &Repository() const { return FRepository; }

    // Whether a session may poll. Polling makes a session known, so broadcasts reach it from
    // then on. By default every client ID but the empty one passes (a server without logins);
    // the login services put their check of the session here.
    std::function<bool(const TROServerSession &)> SessionCheck;

    // Bytes of events one poll's answer carries at most (the rest waits for the next poll).
    qint64 MaxAnswerBytes() const { return FMaxAnswerBytes; }
    void SetMaxAnswerBytes(qint64 value) { FMaxAnswerBytes = value > 0 ? value : 1; }

    // Data changes. Every committed write to a table with a data ID, on each of the database's
    // connections (watched until it closes) and on each connection watched with
    // WatchConnection, reaches RaiseDataChanges on the thread that wrote; the event services
    // deliver it.
    void WatchDatabase(TLocalDatabase &database);
    // For another connection of the server's: its owner keeps the watcher while the connection
    // is open.
    std::unique_ptr<TLocalDataChangeWatcher>
    WatchConnection(sqlite3 *db, std::shared_ptr<const TLocalSchema> schema);
    // Also for changes the database does not show. Handed on to OnDataChanges.
    void RaiseDataChanges(const TLocalDataChanges &changes);
    std::function<void(const TLocalDataChanges &)> OnDataChanges;
    // Told the same changes after OnDataChanges (the data log).
    std::vector<std::function<void(const TLocalDataChanges &)>> DataChangeListeners;

private:
    void Poll(TROInvokeContext &context);

    TInterfacePtr<TROMemoryEventRepository> FRepository;
    qint64 FMaxAnswerBytes = 4 * 1024 * 1024;
};
