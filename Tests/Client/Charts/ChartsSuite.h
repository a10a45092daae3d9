#pragma once

// What the chart windows' end-to-end suites share: a local server with the demo practice, the
// administrator's session, this program's plug-ins, and the server's database read and written
// directly.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ObjManTestGlobals.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"

// A suite may bring its own globals (another login, an object manager) in place of these.
template <class TGlobals = TServerKeyGlobals<TSearchTestGlobals>>
class TChartsSuiteOf
    : public TLocalServerSuite<TZOLTGlobalsTest<TGlobals, 1000, 760>, LocalServerLogin::TSession> {
protected:
    // This program holds the module's code and its entry, then the library.
    static void LoadProgramPlugIns() {
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        for (const QString &File :
             {ZOLTLib::GetModuleFileName(nullptr), ZOLTPlugInLib::SharedLibFileName()})
            if (Plugins.IndexOf(File) < 0)
                Plugins.AddPlugIn(File, false, true);
        Plugins.ClearCache();
    }
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
        return File.Rows(Sql);
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
        File.Exec(Sql);
    }
};

using TChartsSuite = TChartsSuiteOf<>;
// The same with the product's object manager over the suite's session.
using TChartsObjManSuite = TChartsSuiteOf<TObjManTestGlobals<TSearchTestGlobals>>;
