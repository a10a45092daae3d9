#include "uKelvaMain.h"

#include "uKelvaApp.h"
#include "uMain.h"
#include "uMainCrashReport.h"

#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uZOLTGlobals.h"

#include "KelButton.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "Log/CodeSite.h"
#include "Log/CodeSiteConnection.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Answers the database and login windows of a scripted run as the user would.
class TScriptedLogin : public QObject {
public:
    explicit TScriptedLogin(TKelvaLoginAnswer Answer)
        : FAnswer(std::move(Answer)) {
        connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start(20);
    }

private:
    void Tick() {
        QWidget *Window = QApplication::activeModalWidget();
        if (!Window || !Window->isVisible() || Window == FLastActed)
            return;
        if (auto *Selector = qobject_cast<TfrmDatabaseSelector *>(Window)) {
            Act(Window, [Selector] { Selector->bbnOk->Click(); });
        } else if (auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window)) {
            Act(Window, [this, Entry] {
                if (Entry->edtUserName->isEnabled() && !Entry->edtUserName->isReadOnly())
                    Entry->edtUserName->setText(FAnswer.UserName);
                Entry->edtPassword->setText(FAnswer.Password);
                Entry->bbnOk->Click();
            });
        }
    }
    void Act(QWidget *Window, std::function<void()> Action) {
        FLastActed = Window;
        QPointer<QWidget> Target = Window;
        QTimer::singleShot(0, this, [Target, Action = std::move(Action)] {
            if (Target)
                Guarded(Action);
        });
    }

    TKelvaLoginAnswer FAnswer;
    QTimer FTimer;
    QPointer<QWidget> FLastActed;
};

bool HasSwitch(const QStringList &Args, const QString &Switch) {
    return ZOLTLib::ParamPos(Switch, QStringLiteral("-/"), true, Args) > 0;
}

} // namespace

int KelvaMain(int argc, char **argv, const TKelvaStartOptions &Options) {
    std::unique_ptr<TGuardedApplication> OwnApp;
    if (!qApp)
        OwnApp = std::make_unique<TGuardedApplication>(argc, argv);
    QStringList Args;
    for (int I = 0; I < argc; ++I)
        Args << QString::fromLocal8Bit(argv[I]);

    TMainCrashReport::SetOutputFolder(Options.CrashReportFolder.isEmpty()
                                          ? MainCrashReportDefaultFolder()
                                          : Options.CrashReportFolder);

    // The logging client is always connected; the switch turns it on for the run.
    const bool WasLogging = CodeSite().Enabled();
    const bool WasDALLogging = ZOLTDALLogging();
    const auto PreviousConnection = CodeSite().Connection();
    CodeSite().ConnectUsingTcp();
    CodeSite().SetEnabled(HasSwitch(Args, QStringLiteral("logging")));
    ZOLTDALLogging() = HasSwitch(Args, QStringLiteral("zoltdallogging"));

    const QString PreviousTitle = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(KelvaProductName());
    Application().SetHelpFile(QString());

    // What reaches the event loop is screened first, then reported, then shown as before.
    TExceptionHandler Previous;
    Previous = SetApplicationExceptionHandler([&Previous](const Exception &E) {
        if (TMainCrashReport::HandleException(E))
            return;
        if (Previous)
            Previous(E);
    });

    int ExitCode = 0;
    {
        std::unique_ptr<TScriptedLogin> Scripted;
        if (Options.LoginAnswer)
            Scripted = std::make_unique<TScriptedLogin>(*Options.LoginAnswer);
        auto *Main = TfrmZOLTForm::Create<TfrmMain>(&Application(), &Options);
        Application().SetMainForm(Main);
        auto App = std::make_unique<TKelvaApp>(Options.CreateGlobals);
        try {
            App->Run();
        } catch (const EAbort &) {
            ExitCode = 1;
        } catch (const Exception &E) {
            CodeSite().SendException(QStringLiteral("KelvaMain"), E);
            if (Previous)
                Previous(E);
            ExitCode = 1;
        }
        // Run leaves at once when start-up fails: what it made goes here.
        if (ExitCode != 0) {
            Application().DestroyOwnedComponents();
            if (TZOLTGlobals *G = ZOLTGlobals()) {
                SetZOLTGlobals(nullptr);
                Guarded([G] { delete G; });
            }
        }
        Application().SetMainForm(nullptr);
        App.reset();
    }

    SetApplicationExceptionHandler(Previous);
    QApplication::setApplicationDisplayName(PreviousTitle);
    ZOLTDALLogging() = WasDALLogging;
    CodeSite().SetEnabled(WasLogging);
    if (PreviousConnection)
        CodeSite().ConnectUsingTcp(PreviousConnection->Host(), PreviousConnection->Port());
    return ExitCode;
}
