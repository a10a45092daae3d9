#pragma once

#include "RO/Channel.h"
#include "RO/EventRepository.h"
#include "RO/Message.h"
#include "RTL/Interfaces.h"

#include <functional>
#include <memory>

class TLocalServer;

// The local server in this process, on a thread of its own with its event loop, on a free
// loopback port and a new database in a temporary folder. Setup runs on the server's thread
// before it listens (register services, set the session check there).
class TROLocalServerThread {
public:
    explicit TROLocalServerThread(std::function<void(TLocalServer &)> setup = {});
    TROLocalServerThread(const TROLocalServerThread &) = delete;
    TROLocalServerThread &operator=(const TROLocalServerThread &) = delete;
    ~TROLocalServerThread();

    quint16 Port() const;
    // The server's event store; safe to use from the test's thread.
    TROMemoryEventRepository &Events() const;

    TInterfacePtr<IROTransportChannel> CreateChannel(int timeOut = 10000) const;
    // A message of its own: a session of its own (its client ID).
    static TInterfacePtr<IROMessage> CreateMessage();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
