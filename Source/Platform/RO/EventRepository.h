#pragma once

#include "RO/Events.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TROSerializer;

// The poll an event receiver sends to its event service (RO/README.md, "Events"). The name
// cannot clash with a contract's operation: contract names are C++ identifiers, and those
// that begin with two underscores are reserved.
namespace ROEventPoll {
inline constexpr const char *OperationName = "__PollEvents";
} // namespace ROEventPoll

// The answer to a poll: the events, oldest first, and whether more are waiting.
KVRTL_EXPORT void ROWriteEventPollAnswer(TROSerializer &serializer, const QList<QByteArray> &events,
                                         bool more);
// Raises EROException for a count that is negative or over maxCount, and for what the message's
// own checks refuse.
KVRTL_EXPORT QList<QByteArray> ROReadEventPollAnswer(TROSerializer &serializer, bool &more,
                                                     int maxCount);

// The sessions of a session list: comma-separated GUIDs, braces optional, blanks around them
// ignored, empty entries skipped. Raises EROException
// "Invalid session ID "x" in the session list".
KVRTL_EXPORT QList<TGUID> ROParseSessionList(const QString &sessionList);

// The server's event store: a queue of event messages per known session, filled by the event
// writers and emptied by that session's polls. Safe to use from several threads.
//
// Who an event reaches: the sessions of the session list, or every known session when the list
// is empty; with ExcludeSessionList every known session but those listed; with ExcludeSender
// never the sender's own. Listed sessions that are not known get nothing: a session is known
// from AddSession (or its first poll, as the server sees fit) until RemoveSession or until it
// has been idle for SessionTimeOut.
class KVRTL_EXPORT TROMemoryEventRepository : public TInterfacedObject, public IROEventRepository {
    KV_INTERFACES(TInterfacedObject, IROEventRepository)
public:
    TROMemoryEventRepository();
    ~TROMemoryEventRepository() override;

    // Adding a known session again only counts as its activity.
    void AddSession(const TGUID &sessionID);
    // Forgets the session and what waits for it.
    void RemoveSession(const TGUID &sessionID);
    bool HasSession(const TGUID &sessionID) const;
    QList<TGUID> Sessions() const;

    // Stores nothing when the list cannot be read or the event is over MaxBytesPerSession
    // (EROException either way).
    void StoreEventData(const TGUID &sourceSessionID, const QByteArray &data, bool excludeSender,
                        bool excludeSessionList, const QString &sessionList) override;

    // The session's waiting events, oldest first, as many as fit into maxBytes but at least
    // one; `more` says whether some are left. Nothing for a session that is not known. Counts
    // as the session's activity.
    QList<QByteArray> TakeEvents(const TGUID &sessionID, qint64 maxBytes, bool *more = nullptr);
    int PendingCount(const TGUID &sessionID) const;
    // Events the session lost because its queue was full.
    qint64 DroppedCount(const TGUID &sessionID) const;

    // Caps per session: when a new event would pass either, the oldest waiting ones make room
    // (a session that stops polling cannot fill the server's memory).
    int MaxEventsPerSession() const;
    void SetMaxEventsPerSession(int value);
    qint64 MaxBytesPerSession() const;
    void SetMaxBytesPerSession(qint64 value);
    // Milliseconds without activity after which a session is forgotten; 0 keeps sessions.
    qint64 SessionTimeOut() const;
    void SetSessionTimeOut(qint64 value);
    // Milliseconds of a steady clock (the process's own by default); tests set theirs.
    void SetClock(std::function<qint64()> clock);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
