#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTThread.h"

#include "RO/Async.h"
#include "RTL/Interfaces.h"

#include <functional>
#include <memory>

using TZOLTWaitROAsyncResponseMethod =
    std::function<void(const TInterfacePtr<IROAsyncInterface> &AsyncIntf)>;

// Waits on a thread of its own until an asynchronous call has its answer, then calls the
// handler with the call's interface (on the main thread when asked); reading the answer, and
// any error it carries, is the handler's business. Terminated first, it calls nothing. Starts
// at once and frees itself when done; the reference Create answers stays valid after that.
class KVCORE_EXPORT TZOLTWaitROAsyncResponseThread : public TZOLTThread {
public:
    static std::shared_ptr<TZOLTWaitROAsyncResponseThread>
    Create(const TInterfacePtr<IROAsyncInterface> &AsyncIntf,
           TZOLTWaitROAsyncResponseMethod Callback, bool DoCallbackInSyncronize);

    // Through Create only, which starts it.
    TZOLTWaitROAsyncResponseThread(const TInterfacePtr<IROAsyncInterface> &AsyncIntf,
                                   TZOLTWaitROAsyncResponseMethod Callback,
                                   bool DoCallbackInSyncronize);
    ~TZOLTWaitROAsyncResponseThread() override;

protected:
    void Execute() override;

private:
    void FireCallbackResponse();

    TZOLTWaitROAsyncResponseMethod FCallback;
    TInterfacePtr<IROAsyncInterface> FAsyncIntf;
    bool FDoCallbackInSyncronize;
};
