#include "uZOLTApp.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSplash.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

void Log(const QString &Msg) {
    CodeSite().Send(Msg);
}

bool HaveWidgets() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Ends the message loop once the main form has closed (a close it refused leaves it shown),
// and keeps tool tips away while the application's hints are off.
class TApplication::TMainFormWatch : public QObject {
public:
    explicit TMainFormWatch(TApplication &App)
        : FApp(App) {}

    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::ToolTip && !FApp.ShowHint())
            return true;
        if (Watched == FApp.MainForm() && Event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [this] {
                QWidget *Form = FApp.MainForm();
                if (!Form || !Form->isVisible())
                    QCoreApplication::exit(0);
            });
        return false;
    }

private:
    TApplication &FApp;
};

// TApplication

KV_DEFINE_CLASS(TApplication, TComponent)

TApplication::TApplication()
    : FWatch(std::make_unique<TMainFormWatch>(*this)) {}

TApplication::~TApplication() = default;

void TApplication::SetMainForm(QWidget *Value) {
    if (FMainForm)
        FMainForm->removeEventFilter(FWatch.get());
    QObject::disconnect(FMainFormGone);
    FMainForm = Value;
    if (FMainForm) {
        FMainForm->installEventFilter(FWatch.get());
        // A main form freed without closing ends the loop too; outside the loop this does
        // nothing.
        FMainFormGone = QObject::connect(FMainForm, &QObject::destroyed, FWatch.get(),
                                         [] { QCoreApplication::exit(0); });
    }
}

void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    if (!HaveWidgets())
        return;
    // Tool tips are asked of each widget; the filter on the application sees them all.
    if (FShowHint) {
        qApp->removeEventFilter(FWatch.get());
    } else {
        QToolTip::hideText();
        qApp->installEventFilter(FWatch.get());
    }
}

void TApplication::Run() {
    if (!FMainForm)
        return;
    if (!FMainForm->isVisible())
        FMainForm->show();
    QCoreApplication::exec();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Forms freed with deleteLater go now, as released forms do in one message pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::ShowOwnedPopups(bool Show) {
    if (!HaveWidgets() || Show)
        return;
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->isVisible())
            Window->hide();
}

void TApplication::DestroyOwnedComponents() {
    SetState(TComponentStateItem::csDestroying, true);
    DestroyComponents();
    // The component lives on for the rest of the process, unlike the class library's.
    SetState(TComponentStateItem::csDestroying, false);
}

TApplication &Application() {
    static TApplication App;
    return App;
}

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
