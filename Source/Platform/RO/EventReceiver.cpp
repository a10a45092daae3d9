/*
 * Fetches events from a server by polling and hands them to the handlers registered for their
 * sink. The timer or a direct caller enters Poll, which repeats PollOnce while more is waiting;
 * PollOnce makes one request and passes each event to Deliver, which finds the sink's invoker and
 * calls the matching handlers. Handlers may poll, unregister, deactivate or free the receiver, so
 * FPolling blocks nested polls and a shared alive flag is tested between steps. An event that
 * cannot be read is reported and skipped, while a failed request ends the poll.
 */
#include "RO/EventReceiver.h"

#include "RO/EventRepository.h"
#include "RO/Events.h"
#include "RO/Exceptions.h"
#include "RO/Registry.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>
#include <QTimer>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcROEvents)

namespace {

// Rounds of "more is waiting" one poll follows before it leaves the rest to the next one, so
// a flood of events cannot keep the receiver's thread from everything else.
constexpr int MaxRoundsPerPoll = 64;

// Frees the message's buffers whatever way the poll leaves.
class TFreeStream {
public:
    explicit TFreeStream(IROMessage &message)
        : FMessage(message) {}
    TFreeStream(const TFreeStream &) = delete;
    TFreeStream &operator=(const TFreeStream &) = delete;
    // A destructor that throws ends the program, so a failure to free is swallowed here and an
    // error already on its way out is kept.
    ~TFreeStream() {
        try {
            FMessage.FreeStream();
        } catch (...) {
        }
    }

private:
    IROMessage &FMessage;
};

// Runs before the first pair is touched, so a mismatch leaves the handler list unchanged.
void CheckPairs(const QStringList &sinkNames, const QList<IInterface *> &handlers) {
    if (sinkNames.size() != handlers.size())
        throw EROException(QStringLiteral("%1 sink names and %2 handlers do not pair up")
                               .arg(sinkNames.size())
                               .arg(handlers.size()));
}

} // namespace

struct TROEventReceiver::Private {
    // A timer whose own timeout is running (a handler deactivating the receiver) is deleted
    // from the event loop instead.
    void DropTimer(bool polling) {
        if (!Timer)
            return;
        Timer->stop();
        QObject::disconnect(Timer.get(), nullptr, nullptr, nullptr);
        // Deleting a QTimer inside its own signal would pull it from under the running emission.
        // After release() the pointer is null and the reset below does nothing.
        if (polling)
            Timer.release()->deleteLater();
        Timer.reset();
    }

    std::unique_ptr<QTimer> Timer;
    // Cleared when the receiver goes, so a handler that frees it ends the delivery safely.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

TROEventReceiver::TROEventReceiver()
    : d(std::make_unique<Private>()) {}

// Poll, PollOnce and Deliver hold their own copies of the shared flag, so they can still read it
// after this object and its Private are gone.
TROEventReceiver::~TROEventReceiver() {
    *d->Alive = false;
    d->DropTimer(FPolling);
}

void TROEventReceiver::SetInterval(int value) {
    // A QTimer with interval 0 fires on every pass of the event loop, hence the minimum of 1 ms.
    FInterval = qMax(1, value);
    if (d->Timer)
        d->Timer->setInterval(FInterval);
}

void TROEventReceiver::SetActive(bool value) {
    if (value == FActive)
        return;
    if (value) {
        // Checked before the timer exists, so a refusal leaves the receiver inactive.
        if (!FChannel || !FMessage || FServiceName.isEmpty())
            throw EROException(QStringLiteral(
                "The event receiver needs a channel, a message and a service name to poll"));
        d->Timer = std::make_unique<QTimer>();
        d->Timer->setInterval(FInterval);
        // With the timer as context object the connection ends when the timer does. The first poll
        // comes one interval after activation, not at once.
        QObject::connect(d->Timer.get(), &QTimer::timeout, d->Timer.get(),
                         [this] { TimerFired(); });
        d->Timer->start();
    } else {
        // Stops later polls only: a poll in progress goes on delivering what it fetched.
        d->DropTimer(FPolling);
    }
    FActive = value;
}

void TROEventReceiver::RegisterEventHandler(const QString &sinkName, IInterface *handler) {
    if (!handler)
        throw EROException(QStringLiteral("No handler given for the sink %1").arg(sinkName));
    // Duplicates are kept, so a handler registered twice for a sink gets each event twice.
    FHandlers.append({sinkName, handler});
}

void TROEventReceiver::UnregisterEventHandler(const QString &sinkName, IInterface *handler) {
    for (qsizetype i = 0; i < FHandlers.size(); ++i) {
        if (FHandlers[i].Handler == handler &&
            FHandlers[i].SinkName.compare(sinkName, Qt::CaseInsensitive) == 0) {
            // Removes one entry per call; a pair registered twice has to be unregistered twice.
            FHandlers.removeAt(i);
            return;
        }
    }
}

void TROEventReceiver::RegisterEventHandlers(const QStringList &sinkNames,
                                             const QList<IInterface *> &handlers) {
    CheckPairs(sinkNames, handlers);
    for (qsizetype i = 0; i < sinkNames.size(); ++i)
        RegisterEventHandler(sinkNames[i], handlers[i]);
}

void TROEventReceiver::UnregisterEventHandlers(const QStringList &sinkNames,
                                               const QList<IInterface *> &handlers) {
    CheckPairs(sinkNames, handlers);
    for (qsizetype i = 0; i < sinkNames.size(); ++i)
        UnregisterEventHandler(sinkNames[i], handlers[i]);
}

// Returns the number of events received, including those no handler took.
int TROEventReceiver::Poll() {
    // A handler that calls Poll, or runs an event loop in which the timer fires, gets here during
    // a delivery; 0 keeps events from being delivered inside one another.
    if (FPolling)
        return 0;
    if (!FChannel || !FMessage)
        throw EROException(QStringLiteral("The event receiver has no channel or message"));
    FPolling = true;
    const std::shared_ptr<bool> alive = d->Alive;
    int total = 0;
    try {
        bool more = true;
        for (int round = 0; more && round < MaxRoundsPerPoll && *alive; ++round)
            total += PollOnce(more);
    } catch (...) {
        // FPolling is a member, so it may be written only while the receiver still exists.
        if (*alive)
            FPolling = false;
        throw;
    }
    if (*alive)
        FPolling = false;
    return total;
}

int TROEventReceiver::PollOnce(bool &more) {
    // The inner block ends before delivery, so the message's buffers are free again by the time a
    // handler runs and perhaps uses the same message. The events are separate byte arrays by then.
    QList<QByteArray> events;
    {
        IROMessage &message = *FMessage;
        message.InitializeRequestMessage(FChannel.get(), QString(), FServiceName,
                                         QString::fromLatin1(ROEventPoll::OperationName));
        const TFreeStream freeStream(message);
        message.Finalize();
        FChannel->Dispatch(&message);
        events =
            ROReadEventPollAnswer(message.Serializer(), more, TROMessageLimits().MaxArrayCount);
    }
    const std::shared_ptr<bool> alive = d->Alive;
    for (const QByteArray &event : events) {
        if (!*alive)
            break;
        Deliver(event);
    }
    return int(events.size());
}

void TROEventReceiver::Deliver(const QByteArray &event) {
    QString sinkName, eventName;
    try {
        // This first reading only learns the kind, the sink and the event name; the handlers get
        // messages of their own.
        TInterfacePtr<TROBinMessage> probe(NewInterfaced<TROBinMessage>());
        probe->Load(event);
        if (probe->MessageKind() != TROMessageKind::Event)
            throw EROException(QStringLiteral("The event service answered with a message that "
                                              "is no event"));
        sinkName = probe->InterfaceName();
        eventName = probe->MessageName();
    } catch (const Exception &e) {
        Report(e);
        return;
    }
    // A sink without an invoker is no error: the event is dropped with a debug line and
    // OnPollException is not called.
    const TROEventInvokerFactory factory = FindEventInvokerClass(sinkName);
    if (!factory) {
        qCDebug(lcROEvents).noquote() << FName << "ignores" << sinkName << eventName
                                      << ": no invoker is registered for the sink";
        return;
    }

    // Handlers may come and go while one of them runs: each is asked for only if still there.
    const QList<THandler> targets = FHandlers;
    const std::shared_ptr<bool> alive = d->Alive;
    for (const THandler &target : targets) {
        if (!*alive)
            return;
        if (target.SinkName.compare(sinkName, Qt::CaseInsensitive) != 0)
            continue;
        const bool registered =
            std::any_of(FHandlers.cbegin(), FHandlers.cend(), [&](const THandler &h) {
                // An exact comparison is enough here, as the target was copied from this very
                // list.
                return h.Handler == target.Handler && h.SinkName == target.SinkName;
            });
        if (!registered)
            continue;
        try {
            // Each handler reads the event afresh: the invoker consumes what it reads.
            TInterfacePtr<TROBinMessage> message(NewInterfaced<TROBinMessage>());
            message->Load(event);
            if (!factory()->Invoke(eventName, *message, target.Handler))
                qCDebug(lcROEvents).noquote()
                    << FName << "ignores" << sinkName << eventName << ": not an event of the sink";
        } catch (const Exception &e) {
            // One handler's failure is reported and the remaining handlers still get the event.
            Report(e);
        } catch (const std::exception &e) {
            Report(Exception(QString::fromLocal8Bit(e.what())));
        }
    }
}

// A callback that is set replaces the log line. What it throws passes through Deliver and ends the
// poll.
void TROEventReceiver::Report(const Exception &error) {
    if (OnPollException) {
        OnPollException(error);
        return;
    }
    qCWarning(lcROEvents).noquote() << FName << error.ClassName() << error.Message();
}

void TROEventReceiver::TimerFired() {
    // Nothing may unwind through the event loop.
    try {
        // The inner try reports what the poll raises; the outer one catches what Report's callback
        // throws in turn, and exceptions of other types.
        try {
            Poll();
        } catch (const Exception &e) {
            Report(e);
        } catch (const std::exception &e) {
            Report(Exception(QString::fromLocal8Bit(e.what())));
        }
    } catch (...) {
        qCWarning(lcROEvents).noquote() << FName << "the poll's error handler failed";
    }
}
