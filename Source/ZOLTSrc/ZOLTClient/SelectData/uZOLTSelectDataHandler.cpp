/*
 * Keeps a list of select-data consumers and fetches their rows from the server, for one consumer
 * or for the whole list in a single call. Either way the requests are filled in first, one result
 * list comes back, and consumers pick their own entries out of it. That list is freed when the
 * fetch returns, so a consumer has to copy what it wants to keep.
 */
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSelectDataSvcClient.h"

#include "ZOLTServerSharedLib_Intf.h"

#include <memory>

TZOLTSelectDataHandler::TZOLTSelectDataHandler() = default;

TZOLTSelectDataHandler::~TZOLTSelectDataHandler() = default;

void TZOLTSelectDataHandler::SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    if (Consumer)
        ConsumerList.append(TInterfacePtr<IZOLTSelectDataConsumer>(Consumer));
}

void TZOLTSelectDataHandler::SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    for (int i = 0; i < ConsumerList.size(); ++i) {
        if (ConsumerList.at(i).get() == Consumer) {
            // Only the first match goes: a consumer registered twice needs two calls.
            ConsumerList.removeAt(i);
            return;
        }
    }
}

void TZOLTSelectDataHandler::SelectDataUpdateNow(IZOLTSelectDataConsumer *Consumer) {
    if (ConsumerList.isEmpty() || !Consumer)
        return;
    TZOLTSelectDataSvcClient Client;
    std::unique_ptr<TZOLTSelectDataResultList> Results;
    {
        TZOLTSelectDataRequestList Requests;
        Consumer->FillSelectDataRequest(Requests.Add());
        Results = Client.ZOLTSelectDataSvc()->GetData(&Requests);
    }
    Consumer->ProcessResultList(Results.get());
}

void TZOLTSelectDataHandler::GetData() {
    if (ConsumerList.isEmpty())
        return;
    TZOLTSelectDataSvcClient Client;
    std::unique_ptr<TZOLTSelectDataResultList> Results;
    {
        TZOLTSelectDataRequestList Requests;
        for (const TInterfacePtr<IZOLTSelectDataConsumer> &Consumer : ConsumerList)
            if (Consumer)
                Consumer->FillSelectDataRequest(Requests.Add());
        Results = Client.ZOLTSelectDataSvc()->GetData(&Requests);
    }
    // A consumer may unregister itself (or another) while it takes its rows.
    const QList<TInterfacePtr<IZOLTSelectDataConsumer>> Consumers = ConsumerList;
    // Testing against the live list skips consumers that left during the walk: if A unregisters B
    // while taking its rows, B is passed over and C still gets its own.
    for (const TInterfacePtr<IZOLTSelectDataConsumer> &Consumer : Consumers)
        if (Consumer && ConsumerList.contains(Consumer))
            Consumer->ProcessResultList(Results.get());
}

void TZOLTSelectDataHandler::AboutToFree() {
    // A consumer unregisters itself here, so walk a copy.
    const QList<TInterfacePtr<IZOLTSelectDataConsumer>> consumers = ConsumerList;
    for (auto it = consumers.crbegin(); it != consumers.crend(); ++it)
        (*it)->HandlerBeingFreed();
}
