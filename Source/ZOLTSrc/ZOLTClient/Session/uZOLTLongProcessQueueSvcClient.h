#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEventDirector.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "RTL/Interfaces.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// The client of the server's queue of long processes (report runs, batch work): listing,
// cancelling, and subscribing the session to their status events.
class KVLIB_EXPORT TZOLTLongProcessQueueSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTLongProcessQueueSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZOLTLongProcessQueueSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTLongProcessQueueSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTLongProcessQueueSvc> LongProcessQueueSvc() const;
};

// The bus message of a long process's status; the status is the event's, valid while the
// message is delivered.
inline constexpr QLatin1StringView ZOLTLongProcQueueMessageStatusID{
    "C861A83003A84DAE8A4960D0BBBA9116"};

class KVLIB_EXPORT TZOLTLongProcQueueMessageStatus : public TZOLTMessage {
public:
    explicit TZOLTLongProcQueueMessageStatus(TZOLTLongProcessStatus *AStatus);
    ~TZOLTLongProcQueueMessageStatus() override;

    TZOLTLongProcessStatus *Status = nullptr;
};

// Receives the session's long-process status events and sends each on the globals' message bus
// as a TZOLTLongProcQueueMessageStatus. The subscriptions go through the session's own
// long-process queue service (the product globals' LongProcessQueueSvc).
class KVLIB_EXPORT TZOLTLongProcessQueueEventHandler : public TZOLTEventHandler,
                                                       public IZOLTLongProcessStatusSpecificEvt {
    KV_INTERFACES(TZOLTEventHandler, IZOLTLongProcessStatusSpecificEvt)

public:
    static constexpr const char *EventID = "ZOLTLongProcessStatusSpecificEvt";

    void SpecificStatusChanged(TZOLTLongProcessStatus *Status) override;

protected:
    ~TZOLTLongProcessQueueEventHandler() override;

    void NeedEventIDs(QStringList &List) override;
    // Raises Exception when the session is not connected.
    static TInterfacePtr<IZOLTLongProcessQueueSvc> SessionQueueSvc();
};

// The status of every process on the server.
class KVLIB_EXPORT TZOLTLongProcessQueueAllEventHandler : public TZOLTLongProcessQueueEventHandler {
protected:
    ~TZOLTLongProcessQueueAllEventHandler() override;

    // Registered with the director, then subscribed to all processes; neither stays when the
    // subscription fails.
    void Init() override;
    void Uninit() override;
};

// The status of the processes a window asks for.
class KVLIB_EXPORT TZOLTLongProcessQueueSpecificEventHandler
    : public TZOLTLongProcessQueueEventHandler {
public:
    void AddInterestedProcessID(const QString &ProcessID);
    void RemoveInterestedProcessID(const QString &ProcessID);

protected:
    ~TZOLTLongProcessQueueSpecificEventHandler() override;
};
