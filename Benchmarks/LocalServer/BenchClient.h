#pragma once

// A benchmark's server session with the client's globals bound to it while it lives: the
// client's queries and service calls go to that session's server.

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/Variants.h"

#include <utility>
#include <vector>

struct TBenchClient {
    TBenchSession Session;
    TServerKeyGlobals<> Globals;

    TBenchClient(const char *Program, const std::function<void(QSqlDatabase &)> &Fill,
                 const TBenchSessionOptions &Options = {})
        : Session(Program, Fill, Options) {
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
    }
    ~TBenchClient() { SetZOLTGlobals(nullptr); }
    TBenchClient(const TBenchClient &) = delete;
    TBenchClient &operator=(const TBenchClient &) = delete;
};

// One statement through the client's query layer, its values bound by name.
inline void BenchClientExec(const QString &Sql,
                            const std::vector<std::pair<const char *, Variant>> &Params) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.ExecSQL();
}
