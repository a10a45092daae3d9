/*
 * The thread body sleeps in short waits until the remote call is answered or the thread is
 * terminated, and then hands the call's interface to the stored callback. FAsyncIntf serves both
 * the wait and the callback, and Execute empties it on the way out.
 */
#include "ZOLT.Thread.RO.h"

std::shared_ptr<TZOLTWaitROAsyncResponseThread>
TZOLTWaitROAsyncResponseThread::Create(const TInterfacePtr<IROAsyncInterface> &AsyncIntf,
                                       TZOLTWaitROAsyncResponseMethod Callback,
                                       bool DoCallbackInSyncronize) {
    return NewZOLTThread<TZOLTWaitROAsyncResponseThread>(AsyncIntf, std::move(Callback),
                                                         DoCallbackInSyncronize);
}

TZOLTWaitROAsyncResponseThread::TZOLTWaitROAsyncResponseThread(
    const TInterfacePtr<IROAsyncInterface> &AsyncIntf, TZOLTWaitROAsyncResponseMethod Callback,
    bool DoCallbackInSyncronize)
    : TZOLTThread(false, QStringLiteral("TZOLTWaitROAsyncResponseThread"), true)
    , FCallback(std::move(Callback))
    , FAsyncIntf(AsyncIntf)
    , FDoCallbackInSyncronize(DoCallbackInSyncronize) {}

TZOLTWaitROAsyncResponseThread::~TZOLTWaitROAsyncResponseThread() = default;

void TZOLTWaitROAsyncResponseThread::Execute() {
    TZOLTThread::Execute();
    // The call is let go when the wait ends, whoever still holds this thread.
    struct TRelease {
        // Held by reference, so the destructor clears the member itself on each way out of
        // Execute, early returns and exceptions included.
        TInterfacePtr<IROAsyncInterface> &Intf;
        ~TRelease() { Intf.reset(); }
    } release{FAsyncIntf};
    if (!FAsyncIntf)
        return;
    // Looks at the call every 10 ms, and sooner when the answer is signalled.
    while (!FAsyncIntf->AnswerReceived() && !Terminated())
        FAsyncIntf->AnswerReceivedEvent().WaitFor(10);
    // Tested again because the loop also ends on termination; an answer that arrives together with
    // Terminated is dropped.
    if (Terminated())
        return;
    if (FAsyncIntf->AnswerReceived() && FCallback) {
        if (FDoCallbackInSyncronize)
            Synchronize([this] { FireCallbackResponse(); });
        else
            FireCallbackResponse();
    }
}

void TZOLTWaitROAsyncResponseThread::FireCallbackResponse() {
    // Has to run before Execute returns, since FAsyncIntf is null afterwards.
    FCallback(FAsyncIntf);
}
