/*
 * Runs a session's globals for a test and, for them to connect to, a login server on a thread of
 * its own. The server's constructor starts the thread and blocks on a promise until the port is
 * known or the start has failed. Test thread and service calls share one state under one mutex:
 * the test sets the answers there, and the service notes there what it was asked.
 */
#include "ZOLTSessionTestSupport.h"

#include "RO/Envelope.h"
#include "RO/Server.h"

#include <QHostAddress>
#include <QThread>

#include <future>

// TSessionGlobalsHolder

TSessionGlobalsHolder::TSessionGlobalsHolder()
    : FGlobals(CreateZOLTGlobals<TTestSessionGlobals>(nullptr, nullptr)) {
    SetZOLTGlobals(FGlobals.get());
    FGlobals->Initialize();
}

TSessionGlobalsHolder::~TSessionGlobalsHolder() {
    Reset();
}

void TSessionGlobalsHolder::Reset() {
    // Makes a second call harmless, such as the destructor's after an explicit Reset.
    if (!FGlobals)
        return;
    FGlobals->Finalize();
    SetZOLTGlobals(nullptr);
    FGlobals.reset();
}

std::unique_ptr<TZOLTConnection> LoopbackConnection(quint16 Port, bool Encrypted,
                                                    const QString &PassPhrase) {
    auto Connection = std::make_unique<TZOLTConnection>();
    Connection->ConnectionName = QStringLiteral("Loopback %1").arg(Port);
    Connection->ConnectionType = TZOLTConnectionConnectionType::sctTCP;
    Connection->ServerAddr = QStringLiteral("127.0.0.1");
    Connection->Port = Port;
    Connection->EncryptionEnabled = Encrypted;
    Connection->EncryptionPassphrase = PassPhrase;
    return Connection;
}

// TFakeLoginServer

namespace {

class TFakeLoginSvc : public TInterfacedObject, public ILoginSvc {
    KV_INTERFACES(TInterfacedObject, ILoginSvc)
public:
    TFakeLoginSvc(QMutex &Lock, TFakeLoginServer::TState &State)
        : FLock(Lock)
        , FState(State) {}

    // The comma operator notes the call first, then yields false: every login is refused.
    bool Login(TZOLTLoginRequest *) override { return Note("Login"), false; }
    bool LoginSimple(const QString &, const QString &, const QString &, const QString &,
                     const QString &) override {
        return Note("LoginSimple"), false;
    }
    std::unique_ptr<TLoginDatabases> AvailableDatabases() override {
        Note("AvailableDatabases");
        return std::make_unique<TLoginDatabases>();
    }
    std::unique_ptr<TLoginLocations> AvailableLocations(const QString &) override {
        Note("AvailableLocations");
        return std::make_unique<TLoginLocations>();
    }
    void PlugInCheck(TLoginPlugIns *PlugIns, bool &Success, QString &FailedMessage) override {
        const QMutexLocker Locker(&FLock);
        FState.Calls << QStringLiteral("PlugInCheck");
        // A null list is noted as a call without plug-ins. ID "A" with module "B" is noted as
        // "A=B".
        for (int I = 0; PlugIns && I < PlugIns->Count(); ++I)
            FState.PlugIns << PlugIns->GetItems(I)->ID() + u'=' +
                                  PlugIns->GetItems(I)->ModuleName();
        Success = FState.PlugInsPass;
        FailedMessage = FState.FailedMessage;
    }
    std::unique_ptr<TLoginServerStatus> ServerStatus() override {
        const QMutexLocker Locker(&FLock);
        FState.Calls << QStringLiteral("ServerStatus");
        // The call is already noted here, so a test can count it even when the answer is an
        // exception; unwinding releases the lock.
        if (!FState.StatusError.isEmpty())
            throw Exception(FState.StatusError);
        auto Status = std::make_unique<TLoginServerStatus>();
        Status->SetState(FState.State);
        Status->SetMsg(FState.StatusMsg);
        return Status;
    }
    bool VersionCheck(const QString &Version) override {
        const QMutexLocker Locker(&FLock);
        FState.Calls << QStringLiteral("VersionCheck");
        FState.Versions << Version;
        return FState.VersionMatches;
    }

private:
    void Note(const char *Call) {
        const QMutexLocker Locker(&FLock);
        FState.Calls << QLatin1String(Call);
    }

    QMutex &FLock;
    TFakeLoginServer::TState &FState;
};

class TFakeLoginServerThread : public QThread {
public:
    TFakeLoginServerThread(const TFakeLoginServer::TOptions &Options, QMutex &Lock,
                           TFakeLoginServer::TState &State)
        : FOptions(Options)
        , FLock(Lock)
        , FState(State) {}

    std::promise<quint16> Ready;

protected:
    void run() override {
        try {
            // Dispatcher and server are locals of run, so they are created, used and destroyed on
            // this thread.
            TRODispatcher Dispatcher;
            Dispatcher.RegisterInvokers(KVSvrCore_Invokers());
            Dispatcher.RegisterService(QStringLiteral("LoginSvc"), [this](TROServerSession &) {
                // The service object holds only references; what it notes outlives it in the
                // shared state.
                return TInterfacePtr<IInterface>(
                    static_cast<ILoginSvc *>(NewInterfaced<TFakeLoginSvc>(FLock, FState)));
            });
            if (!FOptions.PassPhrase.isEmpty()) {
                auto *Envelope = NewInterfaced<TROAESEncryptionEnvelope>();
                Dispatcher.Envelopes().append(TInterfacePtr<IROMessageEnvelope>(Envelope));
                Envelope->SetEnvelopeMarker(
                    CommunicationEndpointIncludeSharedConsts.AESEnvelopeMarker);
                Envelope->SetPassword(FOptions.PassPhrase);
            }
            Dispatcher.SetEnvelopeRequired(FOptions.EnvelopeRequired);
            TROTCPServer Server(Dispatcher);
            // Port 0 lets the system pick a free port, so the real number can be asked for only
            // after Listen.
            Server.Listen(QHostAddress(QHostAddress::LocalHost), 0);
            // Fulfilled only once the server listens, so whoever gets the port can connect at
            // once.
            Ready.set_value(Server.ServerPort());
            exec();
        } catch (...) {
            // Hands a failed start to the constructor waiting on the future, which would otherwise
            // block for good.
            Ready.set_exception(std::current_exception());
        }
    }

private:
    TFakeLoginServer::TOptions FOptions;
    QMutex &FLock;
    TFakeLoginServer::TState &FState;
};

} // namespace

// Lock and State are declared before Thread because it keeps references to both: they are built
// before it and destroyed after it.
struct TFakeLoginServer::Private {
    Private(const TOptions &Options)
        : Thread(Options, Lock, State) {}
    QMutex Lock;
    TState State;
    TFakeLoginServerThread Thread;
    quint16 Port = 0;
};

TFakeLoginServer::TFakeLoginServer(const TOptions &Options)
    : d(std::make_unique<Private>(Options)) {
    auto Ready = d->Thread.Ready.get_future();
    d->Thread.start();
    try {
        d->Port = Ready.get();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the thread has to be waited
        // for here; a QThread must not be destroyed while it runs.
        d->Thread.wait();
        throw;
    }
}

TFakeLoginServer::~TFakeLoginServer() {
    // quit ends the event loop and wait lasts until run has returned, so nothing uses the lock or
    // state when they are freed.
    d->Thread.quit();
    d->Thread.wait();
}

quint16 TFakeLoginServer::Port() const {
    return d->Port;
}

void TFakeLoginServer::With(const std::function<void(TState &)> &Change) {
    // The mutex is not recursive: Change must not call With or State on the same server, or it
    // deadlocks.
    const QMutexLocker Locker(&d->Lock);
    Change(d->State);
}

TFakeLoginServer::TState TFakeLoginServer::State() {
    const QMutexLocker Locker(&d->Lock);
    // The copy is made before the lock is released, so the caller gets a snapshot that later calls
    // do not alter.
    return d->State;
}
