#pragma once

// A manager window on a benchmark's server session: the server's database filled by Fill, bare
// globals, the window made once and freed before the globals go.

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "RTL/Components.h"

#include <functional>

template <class TManager> struct TManagerBench {
    TManagerBench(const char *Program, const std::function<void(QSqlDatabase &)> &Fill)
        : Session(Program, Fill, {600000, true, true}) {
        SetZOLTGlobals(&Globals);
        Manager = TfrmZOLTForm::Create<TManager>(&Owner);
    }
    ~TManagerBench() {
        delete Manager;
        SetZOLTGlobals(nullptr);
    }
    TManagerBench(const TManagerBench &) = delete;
    TManagerBench &operator=(const TManagerBench &) = delete;

    TBenchSession Session;
    TBareTestGlobals Globals;
    TComponent Owner;
    TManager *Manager = nullptr;
};
