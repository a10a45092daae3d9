/*
 * Gives a service implementation the server, session and database of the call it serves. It keeps
 * references, so the server and the session must both outlive the object.
 */
#pragma once

#include "LocalServer.h"

#include <QSqlDatabase>

struct TROServerSession;

// A plain (not data) service's implementation for one call.
template <class TImpl> class TChartsPlainService : public TImpl {
public:
    TChartsPlainService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

protected:
    TLocalServer &Server() const { return FServer; }
    TROServerSession &Session() const { return FSession; }
    QSqlDatabase Db() const { return FServer.Database().Database(); }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};
