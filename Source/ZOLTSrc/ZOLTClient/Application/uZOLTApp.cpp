#include "uZOLTApp.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSplash.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QWidget>

namespace {

void Log(const QString &Msg) {
    CodeSite().Send(Msg);
}

} // namespace

// TZOLTApp

TZOLTApp::TZOLTApp() = default;

TZOLTApp::~TZOLTApp() = default;

TfrmZOLTSplash *TZOLTApp::OnNeedSplash() {
    return nullptr;
}

void TZOLTApp::CreateMainForm() {}

void TZOLTApp::FreeSplash() {
    FSplash.reset();
}

void TZOLTApp::Run() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("TZOLTApp.Run"));
    FSplash.reset(OnNeedSplash());
    if (FSplash) {
        FSplash->setEnabled(false);
        FSplash->show();
        FSplash->repaint();
    }

    SetZOLTGlobals(OnNeedGlobals());
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals)
        throw EAssertionFailed(QStringLiteral("TZOLTApp.Run: OnNeedGlobals gave no globals"));
    Globals->Initialize();
    CreateMainForm();
    Log(QStringLiteral("Calling InitDatabase"));
    InitDatabase();
    Log(QStringLiteral("Calling FreeSplash"));
    FreeSplash();

    TApplication &App = Application();
    Log(QStringLiteral("Calling Application.Run"));
    App.Run();

    App.ShowOwnedPopups(false);
    App.SetShowHint(false);
    // Every form, the main form included, goes before the globals: no module is unloaded while
    // one of its forms exists.
    App.DestroyOwnedComponents();
    Log(QStringLiteral("Calling Application.ProcessMessage 1"));
    App.ProcessMessages();
    Log(QStringLiteral("Calling ZOLTGlobals.PlugInManager.ReleaseKeepLoaded"));
    Globals->PlugInManager->ReleaseKeepLoaded();
    // The unloads just scheduled are due already and run now, while the library manager
    // still exists.
    Log(QStringLiteral("Calling Application.ProcessMessage 2"));
    App.ProcessMessages();
    FreeSplash();
    Globals->Finalize();
    SetZOLTGlobals(nullptr);
    delete Globals;
    App.SetShowHint(true);
}
