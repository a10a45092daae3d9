#pragma once

#include "RO/Exceptions.h"
#include "RO/Proxy.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <memory>

class TROSerializer;

// An asynchronous proxy starts one call at a time: Invoke_ while a call is pending.
KV_DECLARE_EXCEPTION(EROAsyncBusy, EROException, KVRTL_EXPORT)

// A manual-reset event: set when an asynchronous call's answer is there, reset by the next
// Invoke_. Safe to wait on from any thread.
class KVRTL_EXPORT TROAsyncEvent {
public:
    TROAsyncEvent();
    TROAsyncEvent(const TROAsyncEvent &) = delete;
    TROAsyncEvent &operator=(const TROAsyncEvent &) = delete;
    ~TROAsyncEvent();

    bool Signaled() const;
    // True when the event is set within timeOut milliseconds (-1: however long it takes).
    bool WaitFor(int timeOut) const;
    void SetEvent();
    void ResetEvent();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// What an asynchronous proxy has beside its Invoke_ and Retrieve_ operations. Busy and
// AnswerReceived may be asked from any thread.
class KVRTL_EXPORT IROAsyncInterface : public virtual IInterface {
public:
    KV_INTERFACE_ID("{31D0037B-8C21-4A06-9B3F-ED414E376696}")

    // From Invoke_ until its Retrieve_ has taken the answer (or the invoke failed).
    virtual bool Busy() const = 0;
    // The call's own identity: a new GUID text at each Invoke_; the caller may set another.
    // It does not travel.
    virtual QString MessageID() const = 0;
    virtual void SetMessageID(const QString &value) = 0;
    virtual bool AnswerReceived() const = 0;
    virtual TROAsyncEvent &AnswerReceivedEvent() = 0;
};

// The base of generated asynchronous proxies:
//     void TFooSvc_AsyncProxy::Invoke_Sum(qint32 A) {
//         TROAsyncInvokeCall call(*this, "FooLib", "Sum", true);
//         call.Serializer().WriteInteger("A", A);
//         call.Dispatch();
//     }
//     qint32 TFooSvc_AsyncProxy::Retrieve_Sum() {
//         TROAsyncRetrieveCall call(*this, "Sum");
//         qint32 result{};
//         call.Serializer().ReadInteger("Result", result);
//         return result;
//     }
// The request is taken from the message at Invoke_ and the answer put into it at Retrieve_, so
// the message is free for other calls in between. The call travels on a copy of the channel
// (TROTransportChannel::CreateCopy), with a connection of its own, on a worker thread; what
// goes wrong there (no connection, a time-out) comes out of Retrieve_.
class KVRTL_EXPORT TROAsyncProxy : public TROProxy, public virtual IROAsyncInterface {
    KV_INTERFACES(TROProxy, IROAsyncInterface)
public:
    TROAsyncProxy(const TInterfacePtr<IROMessage> &message,
                  const TInterfacePtr<IROTransportChannel> &channel);
    TROAsyncProxy(const TInterfacePtr<IROMessage> &message,
                  const TInterfacePtr<IROTransportChannel> &channel, const QString &interfaceName);
    ~TROAsyncProxy() override;

    bool Busy() const override;
    QString MessageID() const override;
    void SetMessageID(const QString &value) override;
    bool AnswerReceived() const override;
    TROAsyncEvent &AnswerReceivedEvent() override;
    // The operation whose answer is awaited; empty when none is.
    QString PendingOperation() const;

    struct State;

private:
    friend class TROAsyncInvokeCall;
    friend class TROAsyncRetrieveCall;
    // Shared with the worker thread, which may outlive the proxy.
    std::shared_ptr<State> d;
};

// An Invoke_ operation. The constructor raises EROAsyncBusy (naming the operation) when a call
// is pending, else marks the proxy busy and initializes the request; Dispatch finalizes it,
// takes its bytes and sends them on a worker; the destructor unsets the attributes (after a
// dispatch, when the operation has parameters) and frees the message's stream. An invoke that
// never got sent leaves the proxy not busy again.
class KVRTL_EXPORT TROAsyncInvokeCall {
public:
    TROAsyncInvokeCall(TROAsyncProxy &proxy, const QString &libraryName,
                       const QString &operationName, bool hasParameters);
    TROAsyncInvokeCall(const TROAsyncInvokeCall &) = delete;
    TROAsyncInvokeCall &operator=(const TROAsyncInvokeCall &) = delete;
    ~TROAsyncInvokeCall();

    TROSerializer &Serializer();
    void Dispatch();

private:
    TROAsyncProxy &FProxy;
    bool FHasParameters;
    bool FDispatched = false;
};

// A Retrieve_ operation. The constructor raises EROException when no call is pending, when the
// pending call is another operation's, or when its answer has not arrived (the call stays
// pending then); otherwise the call is over: the proxy is no longer busy, and the answer is
// loaded into the message, raising the server's exception or the transport's error it carries.
// The destructor frees the message's stream.
class KVRTL_EXPORT TROAsyncRetrieveCall {
public:
    TROAsyncRetrieveCall(TROAsyncProxy &proxy, const QString &operationName);
    TROAsyncRetrieveCall(const TROAsyncRetrieveCall &) = delete;
    TROAsyncRetrieveCall &operator=(const TROAsyncRetrieveCall &) = delete;
    ~TROAsyncRetrieveCall();

    TROSerializer &Serializer();

private:
    TROAsyncProxy &FProxy;
};
