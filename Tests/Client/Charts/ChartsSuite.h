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
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

class TChartsSuite
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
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
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    // The boxes shown while Run runs: Yes where offered, else OK.
    static QStringList AnsweredBoxes(const std::function<void()> &Run) {
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                (Box->bbnYes->isVisible() ? Box->bbnYes : Box->bbnOk)->Click();
            }
        });
        Answerer.start(20);
        Run();
        return Boxes;
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
};
