#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

class TZOLTSelectDataRequest;
class TZOLTSelectDataResultList;

// A select-data frame (a drop-down list filled from the server) registers with its form's
// handler; when the form fetches, every consumer adds its part to one request, and each takes
// its own entries from the one result list.
class KVLIB_EXPORT IZOLTSelectDataConsumer : public virtual IInterface {
public:
    KV_INTERFACE_ID("{EE5F7BA2-7C4D-492C-9A69-0FDCD8D9C947}")
    virtual void FillSelectDataRequest(TZOLTSelectDataRequest *Request) = 0;
    virtual void ProcessResultList(TZOLTSelectDataResultList *ResultList) = 0;
    // Names the consumer in logs.
    virtual QString ConsumerName() = 0;
    // The handler is going away.
    virtual void HandlerBeingFreed() = 0;
};

class KVLIB_EXPORT IZOLTSelectDataHandler : public virtual IInterface {
public:
    KV_INTERFACE_ID("{AB631698-823A-4102-AA37-F9F7D577FD2D}")
    virtual void SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) = 0;
    virtual void SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) = 0;
    // Fetches for that one consumer at once.
    virtual void SelectDataUpdateNow(IZOLTSelectDataConsumer *Consumer) = 0;
};
