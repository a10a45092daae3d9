/*
 * Encodes and decodes poll answers, parses session lists, and keeps the server's waiting events in
 * memory. Each known session owns a queue: storing an event appends it to the queue of each
 * session addressed, and a poll takes events off the front of its own. One mutex guards the
 * queues, the limits and the clock. Idle sessions are removed by the calls that add, look up,
 * store or take, since no timer runs for it. A session must therefore be added before an event is
 * stored, or it gets nothing.
 */
#include "RO/EventRepository.h"

#include "RO/Exceptions.h"
#include "RO/Serializer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <deque>

Q_LOGGING_CATEGORY(lcROEvents, "kelva.ro.events")

void ROWriteEventPollAnswer(TROSerializer &serializer, const QList<QByteArray> &events, bool more) {
    // The reader takes the fields in this same order: count, flag, then one "Event" per entry. A
    // change here needs the same change in ROReadEventPollAnswer.
    serializer.WriteInteger(QStringLiteral("Result"), qint32(events.size()));
    ROWriteBoolean(serializer, QStringLiteral("More"), more);
    for (const QByteArray &event : events) {
        TROBinaryMemoryStream stream(event);
        serializer.WriteBinary(QStringLiteral("Event"), &stream);
    }
}

QList<QByteArray> ROReadEventPollAnswer(TROSerializer &serializer, bool &more, int maxCount) {
    qint32 count = 0;
    serializer.ReadInteger(QStringLiteral("Result"), count);
    // Checked before the loop, so a damaged count cannot drive the reads below. With maxCount 100,
    // a count of 100 passes while 101 and -1 raise.
    if (count < 0 || count > maxCount)
        throw EROException(
            QStringLiteral("Invalid binary message: event count %1 is out of range").arg(count));
    more = false;
    ROReadBoolean(serializer, QStringLiteral("More"), more);
    QList<QByteArray> events;
    for (qint32 i = 0; i < count; ++i) {
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            ROReadBinaryValue(serializer, QStringLiteral("Event"));
        // An absent event is a sender's fault, not a reason to lose the others.
        if (stream)
            events.append(stream->Bytes());
    }
    // Can hold fewer events than the count announced, since absent ones were skipped.
    return events;
}

QList<TGUID> ROParseSessionList(const QString &sessionList) {
    QList<TGUID> sessions;
    // "a,,b" with valid GUIDs gives two sessions. A single unreadable entry raises and discards
    // the whole list; a GUID listed twice is returned twice.
    for (const QString &part : sessionList.split(QLatin1Char(','))) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        TGUID id;
        if (!TGUID::TryFromString(text, id))
            throw EROException(
                QStringLiteral("Invalid session ID \"%1\" in the session list").arg(text.left(80)));
        sessions.append(id);
    }
    return sessions;
}

namespace {

struct TSessionQueue {
    std::deque<QByteArray> Events;
    // The sum of the sizes in Events. Whatever adds or removes an event must adjust it too, as the
    // byte limit is tested against this figure alone.
    qint64 Bytes = 0;
    qint64 Dropped = 0;
    // In the milliseconds of Private::Now(). Adding the session and taking its events renew it;
    // storing events for it does not.
    qint64 LastActive = 0;
};

} // namespace

struct TROMemoryEventRepository::Private {
    // Runs with the lock held, so a clock set by SetClock must not call back into the repository:
    // the mutex is not recursive and the call would deadlock.
    qint64 Now() const { return Clock ? Clock() : Timer.elapsed(); }
    // Under the lock: forgets sessions idle for longer than the time-out.
    void Expire();
    void Append(const TGUID &id, TSessionQueue &queue, const QByteArray &data);

    mutable QMutex Lock;
    QHash<TGUID, TSessionQueue> Sessions;
    int MaxEvents = 10000;
    qint64 MaxBytes = 16 * 1024 * 1024;
    qint64 TimeOut = 10 * 60 * 1000;
    std::function<qint64()> Clock;
    QElapsedTimer Timer;
};

void TROMemoryEventRepository::Private::Expire() {
    if (TimeOut <= 0)
        return;
    const qint64 now = Now();
    for (auto it = Sessions.begin(); it != Sessions.end();) {
        // Strictly longer: with 600000 ms, a session idle for exactly 600000 stays and one idle
        // for 600001 goes, together with its waiting events.
        if (now - it->LastActive > TimeOut) {
            qCInfo(lcROEvents).noquote()
                << "a session expired with" << it->Events.size() << "events";
            it = Sessions.erase(it);
        } else {
            ++it;
        }
    }
}

void TROMemoryEventRepository::Private::Append(const TGUID &, TSessionQueue &queue,
                                               const QByteArray &data) {
    qint64 dropped = 0;
    // Drops from the front until the new event fits both limits. With MaxBytes 100 and 40, 30 and
    // 20 waiting, an event of 50 pushes out the 40, as 50 + 50 just fits. StoreEventData has
    // refused events above MaxBytes and MaxEvents is at least 1, so an emptied queue has room.
    while (!queue.Events.empty() &&
           (qint64(queue.Events.size()) >= MaxEvents || queue.Bytes + data.size() > MaxBytes)) {
        queue.Bytes -= queue.Events.front().size();
        queue.Events.pop_front();
        ++dropped;
    }
    queue.Events.push_back(data);
    queue.Bytes += data.size();
    if (dropped > 0) {
        queue.Dropped += dropped;
        // Without the session's ID: whoever reads the log must not be able to act as it.
        qCWarning(lcROEvents).noquote()
            << "a session lost" << dropped << "events: its queue is full";
    }
}

TROMemoryEventRepository::TROMemoryEventRepository()
    : d(std::make_unique<Private>()) {
    d->Timer.start();
}

TROMemoryEventRepository::~TROMemoryEventRepository() = default;

void TROMemoryEventRepository::AddSession(const TGUID &sessionID) {
    QMutexLocker lock(&d->Lock);
    d->Expire();
    // Expiry ran first, so a session past its time-out starts again with an empty queue, while one
    // still known keeps its events.
    d->Sessions[sessionID].LastActive = d->Now();
}

void TROMemoryEventRepository::RemoveSession(const TGUID &sessionID) {
    QMutexLocker lock(&d->Lock);
    d->Sessions.remove(sessionID);
}

bool TROMemoryEventRepository::HasSession(const TGUID &sessionID) const {
    QMutexLocker lock(&d->Lock);
    d->Expire();
    return d->Sessions.contains(sessionID);
}

QList<TGUID> TROMemoryEventRepository::Sessions() const {
    QMutexLocker lock(&d->Lock);
    d->Expire();
    // A copy in no particular order; sessions may come and go once the lock is released.
    return d->Sessions.keys();
}

void TROMemoryEventRepository::StoreEventData(const TGUID &sourceSessionID, const QByteArray &data,
                                              bool excludeSender, bool excludeSessionList,
                                              const QString &sessionList) {
    // Parsed before the lock is taken and before anything is queued, so a bad list leaves all
    // queues as they were.
    const QList<TGUID> listed = ROParseSessionList(sessionList);
    QMutexLocker lock(&d->Lock);
    if (data.size() > d->MaxBytes)
        throw EROException(QStringLiteral("The event of %1 bytes exceeds the limit of %2")
                               .arg(data.size())
                               .arg(d->MaxBytes));
    d->Expire();
    // True when the list names the receivers, false when it names those to skip. With A, B and C
    // known and the list "A,B", true reaches A and B, false reaches only C. An empty list bypasses
    // the test below, whatever the flag says.
    const bool toListed = !listed.isEmpty() && !excludeSessionList;
    for (auto it = d->Sessions.begin(); it != d->Sessions.end(); ++it) {
        const TGUID &id = it.key();
        if (excludeSender && id == sourceSessionID)
            continue;
        if (!listed.isEmpty() && listed.contains(id) != toListed)
            continue;
        // Walking the known sessions rather than the list gives each one the event at most once,
        // even when its ID is listed twice. The queues share the bytes through QByteArray, yet
        // each counts the full size.
        d->Append(id, it.value(), data);
    }
}

QList<QByteArray> TROMemoryEventRepository::TakeEvents(const TGUID &sessionID, qint64 maxBytes,
                                                       bool *more) {
    QMutexLocker lock(&d->Lock);
    d->Expire();
    QList<QByteArray> events;
    // Looked up after Expire, which may erase entries, and used under the same lock, so the
    // iterator stays valid to the end.
    auto it = d->Sessions.find(sessionID);
    if (it != d->Sessions.end()) {
        TSessionQueue &queue = it.value();
        queue.LastActive = d->Now();
        qint64 size = 0;
        // The first event is taken whatever its size, or one larger than maxBytes would block the
        // queue for good. With maxBytes 100 and events of 60, 30 and 20, the first two go out (90)
        // and the third waits, with more set.
        while (!queue.Events.empty() &&
               (events.isEmpty() || size + queue.Events.front().size() <= maxBytes)) {
            size += queue.Events.front().size();
            // Both sizes are read before the move below, which may leave the front element empty.
            // Taken events are gone from the queue, so the caller holds the only record of them.
            queue.Bytes -= queue.Events.front().size();
            events.append(std::move(queue.Events.front()));
            queue.Events.pop_front();
        }
    }
    if (more)
        *more = it != d->Sessions.end() && !it->Events.empty();
    return events;
}

int TROMemoryEventRepository::PendingCount(const TGUID &sessionID) const {
    QMutexLocker lock(&d->Lock);
    // Neither expires sessions nor counts as activity, so looking at a queue does not keep its
    // session alive.
    auto it = d->Sessions.constFind(sessionID);
    return it == d->Sessions.constEnd() ? 0 : int(it->Events.size());
}

qint64 TROMemoryEventRepository::DroppedCount(const TGUID &sessionID) const {
    QMutexLocker lock(&d->Lock);
    auto it = d->Sessions.constFind(sessionID);
    // Counts from when the session became known; removal or expiry discards the figure. An unknown
    // session also gives 0.
    return it == d->Sessions.constEnd() ? 0 : it->Dropped;
}

int TROMemoryEventRepository::MaxEventsPerSession() const {
    QMutexLocker lock(&d->Lock);
    return d->MaxEvents;
}

void TROMemoryEventRepository::SetMaxEventsPerSession(int value) {
    QMutexLocker lock(&d->Lock);
    // At least 1, so that Append can hold the newest event. Queues already above a lowered limit
    // are cut back only at their next event.
    d->MaxEvents = qMax(1, value);
}

qint64 TROMemoryEventRepository::MaxBytesPerSession() const {
    QMutexLocker lock(&d->Lock);
    return d->MaxBytes;
}

void TROMemoryEventRepository::SetMaxBytesPerSession(qint64 value) {
    QMutexLocker lock(&d->Lock);
    d->MaxBytes = qMax<qint64>(1, value);
}

qint64 TROMemoryEventRepository::SessionTimeOut() const {
    QMutexLocker lock(&d->Lock);
    return d->TimeOut;
}

void TROMemoryEventRepository::SetSessionTimeOut(qint64 value) {
    QMutexLocker lock(&d->Lock);
    // Negative values become 0, which Expire takes as no time-out.
    d->TimeOut = qMax<qint64>(0, value);
}

void TROMemoryEventRepository::SetClock(std::function<qint64()> clock) {
    QMutexLocker lock(&d->Lock);
    // An empty function returns to the built-in timer. Activity times already recorded are not
    // converted, so set the clock before adding sessions.
    d->Clock = std::move(clock);
}
