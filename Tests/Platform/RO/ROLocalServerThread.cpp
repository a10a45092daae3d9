/*
 * Runs a local server in a thread of its own for the tests. The constructor starts the thread and
 * blocks until the server has started or failed. The destructor ends the thread's event loop and
 * waits, so the server is made, run and destroyed in that one thread.
 */
#include "ROLocalServerThread.h"

#include "LocalServer.h"

#include <QTemporaryDir>
#include <QThread>

#include <future>
#include <stdexcept>

namespace {

class TLocalServerRunner : public QThread {
public:
    explicit TLocalServerRunner(std::function<void(TLocalServer &)> setup)
        : FSetup(std::move(setup)) {}

    std::promise<std::pair<quint16, TROMemoryEventRepository *>> Ready;

protected:
    void run() override {
        try {
            TLocalServer server;
            if (FSetup)
                FSetup(server);
            TLocalServerOptions options;
            // Port 0 lets the system choose a free port; the real one is read after Start.
            options.Port = 0;
            options.DatabaseFile = FFolder.filePath(QStringLiteral("server.sqlite"));
            server.Start(options);
            // The repository pointer is good only while the local server lives, that is until
            // exec() returns.
            Ready.set_value({server.Port(), server.Events().Repository().get()});
            exec();
        } catch (const Exception &e) {
            Ready.set_exception(
                std::make_exception_ptr(std::runtime_error(e.Message().toStdString())));
        }
    }

private:
    std::function<void(TLocalServer &)> FSetup;
    QTemporaryDir FFolder;
};

} // namespace

struct TROLocalServerThread::Private {
    explicit Private(std::function<void(TLocalServer &)> setup)
        : Runner(std::move(setup)) {}
    TLocalServerRunner Runner;
    quint16 Port = 0;
    TROMemoryEventRepository *Events = nullptr;
};

TROLocalServerThread::TROLocalServerThread(std::function<void(TLocalServer &)> setup)
    : d(std::make_unique<Private>(std::move(setup))) {
    auto ready = d->Runner.Ready.get_future();
    d->Runner.start();
    try {
        std::tie(d->Port, d->Events) = ready.get();
    } catch (...) {
        // When a constructor throws, its destructor does not run, so the thread must be waited for
        // here; destroying a running QThread aborts the program.
        d->Runner.wait();
        throw;
    }
}

TROLocalServerThread::~TROLocalServerThread() {
    d->Runner.quit();
    d->Runner.wait();
}

quint16 TROLocalServerThread::Port() const {
    return d->Port;
}

TROMemoryEventRepository &TROLocalServerThread::Events() const {
    return *d->Events;
}

TInterfacePtr<IROTransportChannel> TROLocalServerThread::CreateChannel(int timeOut) const {
    auto *channel = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> result(channel);
    // The channel is given just the port number and does not keep the server alive.
    channel->SetPort(d->Port);
    channel->SetTimeOut(timeOut);
    return result;
}

TInterfacePtr<IROMessage> TROLocalServerThread::CreateMessage() {
    return TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
}
