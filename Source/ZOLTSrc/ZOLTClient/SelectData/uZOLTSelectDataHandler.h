#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataIncludeClient.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"

#include <QList>

// The select-data handler of one window: its lookup controls register here, and the window
// fetches all their lists at once after it is built. Owned by the window.
//
// Each fetch is one call of the server's select-data service through a service client made for
// it; an error of the call reaches the caller, and the consumers keep their rows.
class KVLIB_EXPORT TZOLTSelectDataHandler : public TZOLTInterfacedObjectNoRef,
                                            public IZOLTSelectDataHandler {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSelectDataHandler)

public:
    TZOLTSelectDataHandler();
    ~TZOLTSelectDataHandler() override;

    // Appended in registration order; registering twice is not prevented.
    void SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) override;
    // No effect for a consumer not registered.
    void SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) override;
    void SelectDataUpdateNow(IZOLTSelectDataConsumer *Consumer) override;

    // The batched fetch for every registered consumer.
    void GetData();
    // Tells every consumer, last registered first, that the handler is going; they
    // unregister themselves.
    void AboutToFree();

    int ConsumerCount() const { return int(ConsumerList.size()); }
    IZOLTSelectDataConsumer *Consumers(int Index) const { return ConsumerList.at(Index).get(); }

private:
    QList<TInterfacePtr<IZOLTSelectDataConsumer>> ConsumerList;
};
