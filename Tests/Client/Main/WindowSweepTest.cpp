// Every window a user reaches from the main window, opened as a click opens it, in the real
// program against KVLocalServer on the demo practice with every module loaded: the menus' and
// bars' items, the navigator's links on each of its tabs, Central's tabs for a demo patient and
// the chart explorer's. Each window and each of its tab pages is saved as a PNG beside this
// program (sweep/), and must show no error or warning box and no text a person cannot read
// whole (WindowTextFaults). The table printed at the end lists every item with what it opened,
// or why it was left out.

#include "ZOLTLoginTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uCentral.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaMain.h"
#include "uMain.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "UI/Guard.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class TSweepGlobals : public TLoginTestGlobals {
public:
    using TLoginTestGlobals::TLoginTestGlobals;
};

// The demo patient with a chart: encounters, problems, medications and allergies.
constexpr std::int32_t DemoPatient = 7;

// Items a sweep cannot open alone, with the reason the table gives.
const QList<QPair<QString, QString>> &LeftOut() {
    static const QList<QPair<QString, QString>> Items{
        {"E&xit", "ends the program"},
        {"&Logout", "ends the session the sweep runs in"},
        {"&Login", "only offered while logged out"},
        {"Lock", "locks the main window until the password is typed"},
        {"Emergenc&y Access", "turns emergency access on for every user of the practice"},
    };
    return Items;
}

QString LeftOutReason(const QString &Item) {
    for (const auto &[Text, Reason] : LeftOut())
        if (Text == Item)
            return Reason;
    return QString();
}

QString Plain(QString Text) {
    return Text.remove(u'&').replace(u'\n', u' ').trimmed();
}

// Until nothing is left to do now: posted events, zero timers and what they start. Repeating
// timers of the program come round again later and do not hold it up.
void Settle(int MaxMilliseconds = 5000) {
    QAbstractEventDispatcher *Dispatcher = QThread::currentThread()->eventDispatcher();
    QElapsedTimer Clock;
    Clock.start();
    for (int Quiet = 0; Quiet < 3 && Clock.elapsed() < MaxMilliseconds;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Quiet = Dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : Quiet + 1;
    }
}

// The frame a user sees of a window: an MDI child's sub-window, else the window.
QWidget *Frame(QWidget *Window) {
    if (auto *Form = qobject_cast<TForm *>(Window); Form && Form->SubWindow())
        return Form->SubWindow();
    return Window;
}

class TWindowSweep {
public:
    struct TRow {
        QString Item;
        QString LeftOut;
        QStringList Windows;
        QStringList Faults;
        // The information and questions the item showed.
        QStringList Notes;
    };

    // Caught: where the application's handler puts what reaches it.
    TWindowSweep(TfrmMain &Main, QString Folder, QStringList &Caught)
        : FMain(Main), FFolder(std::move(Folder)), FExceptions(Caught) {
        QDir(FFolder).removeRecursively();
        QDir().mkpath(FFolder);
        QObject::connect(&FModals, &QTimer::timeout, [this] { ModalTick(); });
        FModals.start(10);
        // What the login showed (What's New) is looked at as the first item.
        VisitSince({}, QStringLiteral("after the login"), [] {}, nullptr);
    }

    const QList<TRow> &Rows() const { return FRows; }

    void Skip(const QString &Item, const QString &Reason) {
        FRows.append({Item, Reason, {}, {}, {}});
    }

    // Runs Action as the click on Item; every window it opens is looked at and closed again.
    // Stays is a window that is looked at again afterwards and left open (the window whose tab
    // the click changed).
    void Visit(const QString &Item, const std::function<void()> &Action,
               QWidget *Stays = nullptr) {
        VisitSince(OpenWindows(), Item, Action, Stays);
    }

    // A click that should show nothing but itself (a navigator tab): any box is a fault.
    void VisitQuietly(const QString &Item, const std::function<void()> &Action) {
        FQuiet = true;
        Visit(Item, Action);
        FQuiet = false;
    }

    // A message of the main window's seam, counted against the current item.
    void MainMessage(const TKelvaMainMessage &M) { NoteBox(M.Kind, M.Caption, M.Message); }

private:
    void VisitSince(const QList<QWidget *> &Before, const QString &Item,
                    const std::function<void()> &Action, QWidget *Stays) {
        FRows.append({Item, {}, {}, {}, {}});
        FCurrent = int(FRows.size()) - 1;
        Guarded(Action);
        Settle();
        if (!FMain.isEnabled())
            Fault(QStringLiteral("the main window is disabled"));
        if (Stays && Stays->isVisible())
            Inspect(Stays, false);
        for (QWidget *Window : OpenWindows())
            if (!Before.contains(Window) && Window != Stays)
                Inspect(Window, true);
        // Closing may ask (the modal tick answers) and leave windows of its own.
        for (int Round = 0; Round < 3; ++Round) {
            bool Left = false;
            for (QWidget *Window : OpenWindows())
                if (!Before.contains(Window) && Window != Stays) {
                    Left = true;
                    CloseWindow(Window, Round > 0);
                }
            Settle();
            if (!Left)
                break;
        }
        TakeExceptions();
        FCurrent = -1;
    }

    // A box of the error or warning kind is a fault; others are noted in the table.
    void NoteBox(TZOLTMessageBoxKind Kind, const QString &Caption, const QString &Message) {
        const QString Text = QStringLiteral("box \"%1\": %2").arg(Caption, Message);
        if (FQuiet || Kind == TZOLTMessageBoxKind::fkError ||
            Kind == TZOLTMessageBoxKind::fkWarning)
            Fault(Text);
        else if (FCurrent >= 0 && !FRows[FCurrent].Notes.contains(Text))
            FRows[FCurrent].Notes << Text;
    }

    // What reached the application's handler since the last item: the program shows each in
    // an error box.
    void TakeExceptions() {
        for (const QString &Message : FExceptions)
            Fault(QStringLiteral("error box: ") + Message);
        FExceptions.clear();
    }

    // Every tab of every page control of Window clicked in turn, inner ones inside each.
    void WalkTabs(QWidget *Window, const QString &Name, const QString &Path = QString()) {
        for (QTabWidget *Tabs : OuterTabWidgets(Window)) {
            QTabBar *Bar = Tabs->tabBar();
            for (int I = 0; I < Tabs->count(); ++I) {
                if (!Tabs->isTabEnabled(I) || !Bar->isTabVisible(I))
                    continue;
                const QString Here = Path + u'/' + Plain(Tabs->tabText(I));
                if (Tabs->currentIndex() != I) {
                    Guarded([&] { ClickTab(Bar, I); });
                    Settle();
                    if (!Window->isVisible())
                        return;
                }
                Look(Window, Name + Here);
                WalkTabs(Tabs->widget(I), Name, Here);
            }
        }
    }

    // The visible windows other than the main window: MDI children and windows of their own.
    QList<QWidget *> OpenWindows() const {
        QList<QWidget *> Windows;
        if (QMdiArea *Area = FMain.ClientHandle())
            for (QMdiSubWindow *Sub : Area->subWindowList())
                if (Sub->widget() && Sub->isVisible())
                    Windows << Sub->widget();
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top != &FMain && Top->isVisible() && Top->isWindow() &&
                !qobject_cast<QMenu *>(Top) && !Top->inherits("QTipLabel") &&
                Top->windowType() != Qt::ToolTip && Top->windowType() != Qt::Popup)
                Windows << Top;
        return Windows;
    }

    // The page controls of Parent not inside another page control of Parent.
    static QList<QTabWidget *> OuterTabWidgets(QWidget *Parent) {
        QList<QTabWidget *> Outer;
        for (QTabWidget *Tabs : Parent->findChildren<QTabWidget *>()) {
            if (!Tabs->isVisibleTo(Parent))
                continue;
            bool Nested = false;
            for (QWidget *P = Tabs->parentWidget(); P && P != Parent; P = P->parentWidget())
                Nested = Nested || qobject_cast<QTabWidget *>(P);
            if (!Nested)
                Outer << Tabs;
        }
        return Outer;
    }

    static void ClickTab(QTabBar *Bar, int Index) {
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
        if (Bar->currentIndex() != Index)
            Bar->setCurrentIndex(Index);
    }

    void Fault(const QString &Text) {
        if (FCurrent >= 0 && !FRows[FCurrent].Faults.contains(Text))
            FRows[FCurrent].Faults << Text;
    }

    // One state of a window: its picture and its faults.
    void Look(QWidget *Window, const QString &Name) {
        QString File = Name;
        File.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        File = QStringLiteral("%1/%2-%3.png")
                   .arg(FFolder)
                   .arg(++FShots, 3, 10, QLatin1Char('0'))
                   .arg(File.left(80));
        Frame(Window)->grab().save(File);
        for (const QString &Text : WindowTextFaults(*Window))
            Fault(Name + QStringLiteral(": ") + Text);
    }

    void Inspect(QWidget *Window, bool Opened) {
        QString Name = QLatin1String(Window->metaObject()->className());
        if (auto *Form = qobject_cast<TForm *>(Window))
            Name = FormClassName(Form);
        if (Opened && FCurrent >= 0)
            FRows[FCurrent].Windows << Name;
        Look(Window, Name);
        WalkTabs(Window, Name);
    }

    // As the user closes it: the frame's close button, or Cancel of a modal window; a window
    // that stays after that (minimised, kept by its close query) is freed.
    void CloseWindow(QWidget *Window, bool Force = false) {
        if (auto *Form = qobject_cast<TForm *>(Window)) {
            if (Form->Modal())
                Form->SetModalResult(mrCancel);
            else if (Force && !Form->Releasing())
                Form->Release();
            else if (!Force)
                Frame(Form)->close();
        } else if (auto *Dialog = qobject_cast<QDialog *>(Window)) {
            Dialog->reject();
        } else {
            Window->close();
        }
    }

    // A modal window: looked at once it has shown, then answered as a cautious user would
    // (No, Cancel, else OK) or closed.
    void ModalTick() {
        QWidget *Modal = QApplication::activeModalWidget();
        // A box inside a form handler waits in a loop of its own without being modal.
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (!Modal && Top->isVisible() && qobject_cast<TfrmMessageBox *>(Top))
                Modal = Top;
        if (!Modal || FInTick)
            return;
        if (Modal != FSeenModal) {
            FSeenModal = Modal;
            return;
        }
        FInTick = true;
        if (auto *Box = qobject_cast<TfrmMessageBox *>(Modal)) {
            if (Box->ModalResult() == mrNone && Box->FZOLTMessageBox) {
                NoteBox(Box->FZOLTMessageBox->Kind(), Box->Caption(),
                          Box->lblMessage1->text());
                for (TKelButton *B : {Box->bbnNo, Box->bbnCancel, Box->bbnOk})
                    if (B->isVisible()) {
                        B->Click();
                        break;
                    }
            }
        } else if (auto *Qt = qobject_cast<QMessageBox *>(Modal)) {
            NoteBox(Qt->icon() == QMessageBox::Critical  ? TZOLTMessageBoxKind::fkError
                : Qt->icon() == QMessageBox::Warning ? TZOLTMessageBoxKind::fkWarning
                                                     : TZOLTMessageBoxKind::fkInformation,
                Qt->windowTitle(), Qt->text());
            Qt->reject();
        } else {
            if (FCurrent >= 0 && !FInspected.contains(Modal)) {
                FInspected << Modal;
                Inspect(Modal, true);
            }
            CloseWindow(Modal);
        }
        FSeenModal = nullptr;
        FInTick = false;
    }

    TfrmMain &FMain;
    QString FFolder;
    QList<TRow> FRows;
    int FCurrent = -1;
    int FShots = 0;
    QStringList &FExceptions;
    QTimer FModals;
    QPointer<QWidget> FSeenModal;
    QList<QPointer<QWidget>> FInspected;
    bool FInTick = false;
    bool FQuiet = false;
};

// The actions of the main window's bars and their menus, each once, sub-menus opened.
QList<QAction *> BarActions(TfrmMain &Main) {
    QList<QAction *> Found;
    std::function<void(const QList<QAction *> &)> Walk = [&](const QList<QAction *> &Actions) {
        for (QAction *A : Actions) {
            if (A->isSeparator() || Found.contains(A))
                continue;
            if (A->menu())
                Walk(A->menu()->actions());
            else
                Found << A;
        }
    };
    for (QToolBar *Toolbar : Main.PlugInToolbars()) {
        Walk(Toolbar->actions());
        for (QToolButton *Button : Toolbar->findChildren<QToolButton *>())
            if (QMenu *Menu = Button->menu()) {
                emit Menu->aboutToShow();
                Walk(Menu->actions());
            }
    }
    return Found;
}

void PrintTable(const QList<TWindowSweep::TRow> &Rows) {
    int Opened = 0, Faulty = 0;
    for (const auto &Row : Rows) {
        Opened += int(Row.Windows.size());
        Faulty += Row.Faults.isEmpty() ? 0 : 1;
        std::printf("%-48s %s\n", qPrintable(Row.Item.left(48)),
                    qPrintable(!Row.LeftOut.isEmpty() ? QStringLiteral("left out: ") + Row.LeftOut
                               : Row.Windows.isEmpty() ? QStringLiteral("-")
                                                       : Row.Windows.join(u' ')));
        for (const QString &Note : Row.Notes)
            std::printf("    i %s\n", qPrintable(Note));
        for (const QString &Fault : Row.Faults)
            std::printf("    ! %s\n", qPrintable(Fault));
    }
    std::printf("sweep: %lld items, %d windows opened, %d items with faults\n",
                static_cast<long long>(Rows.size()), Opened, Faulty);
}

TEST(WindowSweep, EveryWindowOpensWholeWithoutAnErrorBox) {
    qputenv("TZ", "UTC");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TfrmMain::SetInitialSetupHook({});
    LocalServerFixture Server;
    ASSERT_TRUE(ApplyPatientDemoPractice(Server));
    TKelvaTestWorkstation Workstation;
    // Every module, as the program folder of an installation holds them.
    ASSERT_TRUE(QFile::link(QStringLiteral(KV_CHARTS_MODULE),
                            Workstation.ProgramFolder() + QStringLiteral("/KVCharts.kvp")));
    auto Connection = std::make_unique<TZOLTConnectionMW>();
    Connection->SetConnectionName(QStringLiteral("Practice server"));
    Connection->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
    Connection->SetServerAddr(QStringLiteral("127.0.0.1"));
    Connection->SetPort(Server.Port());
    Connection->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtHigh);
    Workstation.Service().Connections.push_back(std::move(Connection));

    std::unique_ptr<TWindowSweep> Sweep;
    TCaughtExceptions Caught;
    TKelvaStartOptions Options;
    Options.LoginAnswer =
        TKelvaLoginAnswer{QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server), {}};
    Options.LoginDelay = 0;
    Options.EventPollInterval = 50;
    Options.WarnNoDefaultPrinter = false;
    Options.VerifyCloseApp = false;
    Options.CrashReportFolder = Workstation.ProgramFolder() + QStringLiteral("/crash");
    Options.CreateGlobals = [](TZOLTApp *App) -> TKelvaAppGlobals * {
        return CreateZOLTGlobals<TSweepGlobals>(nullptr, App);
    };
    Options.MessageBox = [&Sweep](const TKelvaMainMessage &M) {
        if (Sweep)
            Sweep->MainMessage(M);
        return M.Buttons == TZOLTMessageBoxButtons::fbYesNo ? TZOLTMessageBoxResult::frNo
                                                            : TZOLTMessageBoxResult::frOk;
    };
    bool Started = false;
    Options.OnLoginStateRefreshed = [&](TfrmMain &Main) {
        if (Started || !ZOLTGlobals() || !ZOLTGlobals()->Login || !ZOLTGlobals()->Login->LoggedIn())
            return;
        Started = true;
        QPointer<TfrmMain> Target = &Main;
        QTimer::singleShot(0, [&, Target] {
            if (!Target)
                return;
            TfrmMain &M = *Target;
            Settle();
            Caught.Messages.clear();
            Sweep = std::make_unique<TWindowSweep>(
                M, QCoreApplication::applicationDirPath() + QStringLiteral("/sweep"),
                Caught.Messages);
            for (QAction *A : BarActions(M)) {
                const QString Item =
                    QStringLiteral("menu ") +
                    (A->text().isEmpty() ? A->objectName() : Plain(A->text()));
                if (const QString Reason = LeftOutReason(A->text()); !Reason.isEmpty()) {
                    Sweep->Skip(Item, Reason);
                    continue;
                }
                Sweep->Visit(Item, [&] { A->trigger(); });
            }
            for (int Tab = 0; Tab < M.pgeMain->count(); ++Tab) {
                Sweep->VisitQuietly(QStringLiteral("navigator tab ") + Plain(M.pgeMain->tabText(Tab)),
                                    [&] {
                                        QTest::mouseClick(M.pgeMain, Qt::LeftButton, {},
                                                          M.pgeMain->tabRect(Tab).center());
                                    });
                for (QToolButton *Link : M.NavigatorLinks()) {
                    const QString Item = QStringLiteral("navigator %1/%2")
                                             .arg(Plain(M.pgeMain->tabText(Tab)), Plain(Link->text()));
                    Sweep->Visit(Item, [&] {
                        // Scrolled to first, as a user would.
                        M.navMain->ensureWidgetVisible(Link);
                        QTest::mouseClick(Link, Qt::LeftButton);
                    });
                }
            }
            // Central for the patient, as the patient manager's button opens it; its tabs and
            // the chart explorer's are clicked by the tab walk.
            Sweep->Visit(QStringLiteral("Central for a demo patient"),
                         [] { OpenCentral(DemoPatient, nullptr); });
            M.Close();
        });
    };

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    ASSERT_TRUE(Sweep);
    PrintTable(Sweep->Rows());
    int Opened = 0;
    for (const auto &Row : Sweep->Rows()) {
        Opened += int(Row.Windows.size());
        EXPECT_TRUE(Row.Faults.isEmpty()) << Row.Item.toStdString() << ":\n  "
                                          << Row.Faults.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_GT(Opened, 50);
}

} // namespace
