#pragma once

#include "RO/Message.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Keeps event messages for the sessions they address (the server's event store).
class KVRTL_EXPORT IROEventRepository : public virtual IInterface {
public:
    KV_INTERFACE_ID("{2E7A9C1D-43B8-4F6A-9D20-7C5B1E8F3A42}")

    // sessionList: comma-separated session GUIDs; with excludeSessionList they are the
    // sessions to skip rather than to reach; excludeSender leaves out the sender's own session.
    virtual void StoreEventData(const TGUID &sourceSessionID, const QByteArray &data,
                                bool excludeSender, bool excludeSessionList,
                                const QString &sessionList) = 0;
};

// What every generated event writer interface derives from.
class KVRTL_EXPORT IROEventWriter : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7D3F5A2B-91C4-4E8D-B6A0-3F2E1D4C5B69}")
};

// The base of generated event writers. One operation per event takes the sender's session
// first:
//     void TFooEvt_Writer::OnChanged(const TGUID &__Sender, qint32 ID) {
//         TROSerializer &s = BeginEvent("FooLib", "FooEvt", "OnChanged");
//         s.WriteInteger("ID", ID);
//         EndEvent(__Sender);
//     }
class KVRTL_EXPORT TROEventWriter : public TInterfacedObject, public IROEventWriter {
    KV_INTERFACES(TInterfacedObject, IROEventWriter)
public:
    explicit TROEventWriter(const TInterfacePtr<IROEventRepository> &repository);
    ~TROEventWriter() override;

    const TInterfacePtr<IROEventRepository> &Repository() const { return FRepository; }
    const QString &SessionList() const { return FSessionList; }
    void SetSessionList(const QString &value) { FSessionList = value; }
    bool ExcludeSessionList() const { return FExcludeSessionList; }
    void SetExcludeSessionList(bool value) { FExcludeSessionList = value; }
    bool ExcludeSender() const { return FExcludeSender; }
    void SetExcludeSender(bool value) { FExcludeSender = value; }

protected:
    // A new event message; its parameters go to the returned serializer.
    TROSerializer &BeginEvent(const QString &libraryName, const QString &sinkName,
                              const QString &eventName);
    // Finalizes the message and hands it to the repository.
    void EndEvent(const TGUID &sender);

private:
    TInterfacePtr<IROEventRepository> FRepository;
    TInterfacePtr<IROMessage> FMessage;
    QString FSessionList;
    bool FExcludeSessionList = false;
    bool FExcludeSender = true;
};

// The base of generated event invokers: one per sink, created by sink name for each event.
class KVRTL_EXPORT TROEventInvoker {
public:
    TROEventInvoker();
    TROEventInvoker(const TROEventInvoker &) = delete;
    TROEventInvoker &operator=(const TROEventInvoker &) = delete;
    virtual ~TROEventInvoker();

    // Runs "Invoke_<eventName>": reads the parameters from the message, asks the target for
    // the sink interface (EIntfCastError when it has none), calls the event operation and frees
    // what it read, also when the handler raised. False when the sink has no such event (the
    // event is then ignored).
    virtual bool Invoke(const QString &eventName, IROMessage &message, IInterface *target) = 0;
};

// Hands a received event message (already read into `message`) to one handler through the
// invoker registered under its sink name. False when no invoker is registered or the event is
// unknown to it.
KVRTL_EXPORT bool ROInvokeEvent(IROMessage &message, IInterface *handler);
