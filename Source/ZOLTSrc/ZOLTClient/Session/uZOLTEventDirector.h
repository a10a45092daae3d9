#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGlobalsMW.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSingletonObject.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class IROMessage;
class IROTransportChannel;
class TROEventReceiver;
class TRORemoteService;

// The client's one poller of server events. It owns the event receiver, tells the server which
// event sinks and data types this session wants, and turns every data-change event into a
// data-change message on the globals' message bus (named by the data ID), where the windows
// showing that data refresh themselves. The session globals own one and re-point it at every
// connection change, which deactivates it; the main program activates it once a session is
// established.
//
// What is registered while inactive is kept and sent at the next activation: event IDs with
// SyncEventIDs, data types as one registration (and the server forgets those dropped
// meanwhile). The bus message ReregisterEventReceivers (the login checked the user again on a
// new server session) sends everything again. An event that fails inside a poll (a bad ID, a
// window that raises) is logged by the receiver and the poll goes on.
class KVLIB_EXPORT TZOLTEventDirector : public TComponent,
                                        public IZOLTSessionEventDirector,
                                        public IZOLTGeneralDataEvt,
                                        public IZOLTMessageReceiver {
    KV_CLASS(TZOLTEventDirector, TComponent)
    KV_INTERFACES(TComponent, IZOLTGeneralDataEvt, IZOLTMessageReceiver)

public:
    static constexpr const char *EventServiceName = "ZOLTEventSvc";
    static constexpr const char *GeneralDataSinkName = "ZOLTGeneralDataEvt";

    explicit TZOLTEventDirector(TComponent *AOwner = nullptr);
    ~TZOLTEventDirector() override;

    // Deactivates, then polls on these from the next activation.
    void SetConnection(const TInterfacePtr<IROTransportChannel> &Channel,
                       const TInterfacePtr<IROMessage> &Message) override;

    bool Active() const { return FActive; }
    // True: a fresh receiver polling the current channel, then every event ID and data type sent
    // to the server. Either all of it works, or the director stays inactive with nothing lost
    // and the error is raised.
    void SetActive(bool Value);

    // Milliseconds between polls (10000); taken at the next activation.
    int PollIntervalInMS() const { return FPollIntervalInMS; }
    void SetPollIntervalInMS(int Value);

    // Pairs of event sink name and handler (not owned: a handler unregisters before it goes);
    // "EventIDs and EventHandlers counts do not match!" when the counts differ.
    void RegisterEventHandlers(const QStringList &EventIDs,
                               const QList<IInterface *> &EventHandlers);
    // Removes the first pair of each ID; the server's answer does not matter.
    void UnregisterEventHandlers(const QStringList &EventIDs);
    // Every pair with the receiver, every event ID to the server. Raises "Cannot sync IDs with
    // server when not active!" when inactive.
    void SyncEventIDsWithServer();

    // Counted subscriptions to the server's data changes of a data type: the server hears of the
    // first and of the last removal only.
    void AddDataTypeID(const QString &DataTypeID);
    void RemoveDataTypeID(const QString &DataTypeID);
    // 0 when not subscribed.
    int DataTypeRefCount(const QString &DataTypeID) const;
    QStringList DataTypeIDs() const;
    int EventHandlerCount() const { return int(FEventHandlers.size()); }

    TRORemoteService *EventSvcComp() const { return FEventSvcComp.get(); }
    // While active.
    TROEventReceiver *Receiver() const { return FReceiver.get(); }

    // IZOLTGeneralDataEvt: the data change as a bus message.
    void DataChangeEvent(TZOLTDataChangeInfo *Info) override;
    // IZOLTMessageReceiver
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    QString SessionText() const;
    // Tells the server what the session wants: what was dropped while it did not hear, then
    // every data type.
    void SendDataTypeIDs();
    void FreeReceiver();

    std::unique_ptr<TRORemoteService> FEventSvcComp;
    TInterfacePtr<IZOLTEventSvc> FEventSvc;
    std::unique_ptr<TROEventReceiver> FReceiver;
    TInterfacePtr<IROTransportChannel> FChannel;
    TInterfacePtr<IROMessage> FMessage;
    bool FActive = false;
    int FPollIntervalInMS = 10000;
    // Data type ID and count, in the order of first subscription.
    QList<QPair<QString, int>> FDataTypeIDs;
    // Dropped while the server could not hear of it.
    QSet<QString> FDroppedDataTypeIDs;
    QList<QPair<QString, IInterface *>> FEventHandlers;
    // The bus the director listens on, which outlives it.
    TZOLTMessageReceiverList *FBus = nullptr;
};

// The event director of the session globals; nil without one.
KVLIB_EXPORT TZOLTEventDirector *ZOLTEventDirector();

// The base of singleton objects that receive server events through the event director: at the
// first Create the handler registers itself for every sink that NeedEventIDs names, and at the
// last Free it unregisters. A descendant implements the sinks' interfaces (KV_INTERFACES).
class KVLIB_EXPORT TZOLTEventHandler : public TZOLTSingletonObject {
public:
    // The IDs it registered.
    const QStringList &EventIDs() const { return FEventIDs; }

protected:
    TZOLTEventHandler();
    ~TZOLTEventHandler() override;

    void Init() override;
    void Uninit() override;
    virtual void NeedEventIDs(QStringList &List) = 0;

private:
    QStringList FEventIDs;
};
