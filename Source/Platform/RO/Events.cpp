/*
 * Turns a generated writer's event into a message for the repository, and passes a received one to
 * a handler through its sink's invoker. On the writing side BeginEvent comes first, the parameters
 * follow, and EndEvent finalizes and stores.
 */
#include "RO/Events.h"

#include "RO/Exceptions.h"
#include "RO/Registry.h"

TROEventWriter::TROEventWriter(const TInterfacePtr<IROEventRepository> &repository)
    : FRepository(repository) {}

TROEventWriter::~TROEventWriter() = default;

TROSerializer &TROEventWriter::BeginEvent(const QString &libraryName, const QString &sinkName,
                                          const QString &eventName) {
    // Replaces an event begun but not ended. The returned serializer belongs to this message, so
    // it must not be used after EndEvent.
    FMessage = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    FMessage->InitializeEventMessage(nullptr, libraryName, sinkName, eventName);
    return FMessage->Serializer();
}

void TROEventWriter::EndEvent(const TGUID &sender) {
    if (!FMessage)
        throw EROException(QStringLiteral("No event was begun"));
    // Taken out of the member before anything below can raise, so a failed event is not left for
    // the next EndEvent.
    TInterfacePtr<IROMessage> message = std::move(FMessage);
    message->Finalize();
    if (!FRepository)
        throw EROException(QStringLiteral("The event writer has no event repository"));
    FRepository->StoreEventData(sender, message->ToBytes(), FExcludeSender, FExcludeSessionList,
                                FSessionList);
}

TROEventInvoker::TROEventInvoker() = default;
TROEventInvoker::~TROEventInvoker() = default;

bool ROInvokeEvent(IROMessage &message, IInterface *handler) {
    const TROEventInvokerFactory factory = FindEventInvokerClass(message.InterfaceName());
    if (!factory)
        return false;
    // The invoker serves this one call; what it or the handler raises reaches the caller.
    return factory()->Invoke(message.MessageName(), message, handler);
}
