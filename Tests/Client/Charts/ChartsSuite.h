#pragma once

// What the chart windows' end-to-end suites share: a local server with the demo practice, the
// administrator's session, this program's plug-ins, and the server's database read and written
// directly.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"

// A suite may bring its own globals (another login, say) in place of the search tests'.
template <class TGlobalsBase = TSearchTestGlobals>
class TChartsSuiteOf
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TGlobalsBase>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    using TSuite = TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TGlobalsBase>, 1000, 760>,
                                     LocalServerLogin::TSession>;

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
        LocalServerLogin::TDatabaseFile File(TSuite::Server->DatabaseFile());
        return File.Rows(Sql);
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(TSuite::Server->DatabaseFile());
        File.Exec(Sql);
    }
};
using TChartsSuite = TChartsSuiteOf<>;
