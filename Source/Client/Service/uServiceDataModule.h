#pragma once

#include "KelvaSvc_Impl.h"
#include "uKelvaSvcSocketServer.h"

#include "RO/Server.h"

#include <QString>

#include <memory>

class TClientSvcPersistedConfig;

// The running service: the encryption object, the configuration read at start (from which the
// logging settings come), and the dispatcher of the local client service contract on the
// service's socket. Made once the program knows it is the only instance; freeing it closes the
// socket and removes its file.
class TServiceDataModule {
public:
    // Raises EROException when the socket cannot be listened on.
    TServiceDataModule(const QString &PipeName, const QString &SocketPath);
    TServiceDataModule(const TServiceDataModule &) = delete;
    TServiceDataModule &operator=(const TServiceDataModule &) = delete;
    ~TServiceDataModule();

    TKelvaSvcSocketServer &Server() { return *FServer; }
    const TKelvaSvcContext &Context() const { return FContext; }
    TClientSvcPersistedConfig *PersistedConfig() const { return FPersistedConfig.get(); }

private:
    TKelvaSvcContext FContext;
    std::unique_ptr<TClientSvcPersistedConfig> FPersistedConfig;
    TRODispatcher FDispatcher;
    std::unique_ptr<TKelvaSvcSocketServer> FServer;
};

// A line for the service's log and its standard error; warnings also go there marked so.
void KelvaSvcLog(const QString &Line);
void KelvaSvcWarn(const QString &Line);
