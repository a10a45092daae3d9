/*
 * Connects database writes and client polls to the event service. Each watched connection gets a
 * watcher that hands its changes to RaiseDataChanges, which passes them to the installed handlers.
 * Polls take the other path: the dispatcher calls Poll, which checks the session and answers with
 * events from the repository.
 */
#include "LocalEventService.h"
#include "LocalDatabase.h"

#include "RO/Exceptions.h"
#include "RO/Message.h"

TLocalEventService::TLocalEventService()
    : SessionCheck([](const TROServerSession &session) { return !session.ClientID.IsEmpty(); })
    , FRepository(NewInterfaced<TROMemoryEventRepository>()) {}

TLocalEventService::~TLocalEventService() = default;

void TLocalEventService::WatchDatabase(TLocalDatabase &database) {
    // Every thread's connection, each with its own watcher.
    database.AddConnectionSetup(
        [this, schema = database.SharedSchema()](sqlite3 *db) -> std::shared_ptr<void> {
            // The shared pointer to void still destroys the watcher as its real type. The setup
            // captures this service, so it must outlive the connections.
            return WatchConnection(db, schema);
        });
}

std::unique_ptr<TLocalDataChangeWatcher>
TLocalEventService::WatchConnection(sqlite3 *db, std::shared_ptr<const TLocalSchema> schema) {
    return std::make_unique<TLocalDataChangeWatcher>(
        db, std::move(schema),
        [this](const TLocalDataChanges &changes) { RaiseDataChanges(changes); });
}

void TLocalEventService::RaiseDataChanges(const TLocalDataChanges &changes) {
    if (changes.empty())
        return;
    // Handlers run on the calling thread without a lock here, so they must cope with calls from
    // several threads.
    if (OnDataChanges)
        OnDataChanges(changes);
    for (const auto &listener : DataChangeListeners)
        listener(changes);
}

void TLocalEventService::Attach(TRODispatcher &dispatcher) {
    dispatcher.RegisterOperation(QLatin1String(ServiceName),
                                 QString::fromLatin1(ROEventPoll::OperationName),
                                 [this](TROInvokeContext &context) { Poll(context); });
}

void TLocalEventService::Poll(TROInvokeContext &context) {
    const TROServerSession &session = context.Session();
    // The client ID of the request is whose events are asked for.
    if (!SessionCheck || !SessionCheck(session))
        throw EROSessionNotFound(QStringLiteral("The session is not known to the server"));
    FRepository->AddSession(session.ClientID);
    bool more = false;
    const QList<QByteArray> events =
        FRepository->TakeEvents(session.ClientID, FMaxAnswerBytes, &more);
    ROWriteEventPollAnswer(context.Response().Serializer(), events, more);
}
