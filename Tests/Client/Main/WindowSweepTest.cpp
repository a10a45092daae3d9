// Every window a user reaches from the main window, opened as a click opens it, in the real
// program against KVLocalServer on the demo practice with every module loaded: the login's
// windows, the menus' and bars' items, the navigator's links on each of its tabs, Central's tabs
// for a demo patient and the chart explorer's. In each window every tab and every page of its
// page list is clicked; a search window searches and opens its first record's editor, and one
// new record of each kind its Add button's menu offers. Each of
// these is saved as a PNG beside this program (sweep/), and must show no error or warning box
// and no text a person cannot read whole (WindowTextFaults). The table printed at the end lists
// every item with the windows it opened, or why it was left out.

#include "ZOLTLoginTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uAdminToolsMain.h"
#include "uCentral.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaMain.h"
#include "uMain.h"
#include "uEDIProfileTypes.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"
#include "uZOLTEditorBase.h"
#include "uZOLTMessageBox.h"
#include "uZOLTGlobals.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KelButton.h"

#include "RTL/Strings.h"
#include "UI/Guard.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <cstdio>
#include <utility>

namespace {

class TSweepGlobals : public TLoginTestGlobals {
public:
    using TLoginTestGlobals::TLoginTestGlobals;
};

// The demo patient with a chart: encounters, problems, medications and allergies.
constexpr std::int32_t DemoPatient = 7;
// The demo practice's City Lab and its complete blood count.
constexpr char DemoLab[] = "1A000000000000000000000000000001";
constexpr char DemoLabTest[] = "1B000000000000000000000000000001";

QString Plain(QString Text) {
    return Text.remove(u'&').replace(u'\n', u' ').trimmed();
}

// Items a sweep cannot open alone (by their text), with the reason the table gives.
const QList<QPair<QString, QString>> &LeftOut() {
    static const QList<QPair<QString, QString>> Items{
        {"Exit", "ends the program"},
        {"Logout", "ends the session the sweep runs in"},
        {"Login", "only offered while logged out"},
        {"Lock", "locks the main window until the password is typed"},
        {"Emergency Access", "turns emergency access on for every user of the practice"},
        {"Help", "help files are not supported on this system"},
        {"Meaningful Use Help", "help files are not supported on this system"},
        {"ANSI X12 5010 Transition Help", "help files are not supported on this system"},
        {"Visit www.kelvaro.com", "opens the web browser"},
        {"Sample Exception", "raises on purpose, to show the error box"},
        {"NKDA", "refused with an error box for the demo patient, whose drug allergy is listed "
                 "(AllergyWindowsTests)"},
    };
    return Items;
}

QString LeftOutReason(const QString &Item) {
    for (const auto &[Text, Reason] : LeftOut())
        if (Text == Item)
            return Reason;
    return QString();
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

QString WindowName(QWidget *Window) {
    if (auto *Form = qobject_cast<TForm *>(Window))
        return FormClassName(Form);
    return QLatin1String(Window->metaObject()->className());
}

class TWindowSweep {
public:
    struct TRow {
        QString Item;
        QString LeftOut;
        QStringList Windows;
        QStringList Faults;
        // The windows the faults were found in.
        QSet<QString> FaultyWindows;
        // The information and questions the item showed.
        QStringList Notes;
    };

    // Caught: where the application's handler puts what reaches it.
    TWindowSweep(QString Folder, QStringList &Caught)
        : FFolder(std::move(Folder))
        , FExceptions(Caught) {
        QDir(FFolder).removeRecursively();
        QDir().mkpath(FFolder);
        QObject::connect(&FModals, &QTimer::timeout, [this] { ModalTick(); });
    }

    const QList<TRow> &Rows() const { return FRows; }

    // A window of the login, shown and about to be answered by the scripted login.
    void LoginWindow(QWidget &Window) {
        if (FRows.isEmpty())
            FRows.append({QStringLiteral("login"), {}, {}, {}, {}, {}});
        FCurrent = 0;
        FRows[0].Windows << WindowName(&Window);
        Look(&Window, WindowName(&Window));
        TakeExceptions();
        FCurrent = -1;
    }

    // From the main window on, modal windows are the sweep's to answer; what the login left
    // open (What's New) is looked at as the first item.
    void Start(TfrmMain &Main) {
        FMain = &Main;
        FModals.start(10);
        Visit(
            QStringLiteral("after the login"), [] {}, &Main, false);
    }

    void Skip(const QString &Item, const QString &Reason) {
        FRows.append({Item, Reason, {}, {}, {}, {}});
    }

    // Runs Action as the click on Item; every window it opens is looked at and closed again.
    // Stays is a window looked at again afterwards and left open (the main window when the
    // click changed it); Since: only windows opened by the click count.
    void Visit(const QString &Item, const std::function<void()> &Action, QWidget *Stays = nullptr,
               bool Since = true) {
        FRows.append({Item, {}, {}, {}, {}, {}});
        FCurrent = int(FRows.size()) - 1;
        FSeenFaults.clear();
        Run(Action, 0, Stays, Since ? OpenWindows() : QList<QWidget *>{});
        Finish();
    }

    // Every button of the bars on each tab of Window's page controls, clicked as an item of
    // its own (named Name/tab/button) on the tab it shows on; Window stays open, and is only
    // looked at again after each.
    void VisitBars(QWidget *Window, QWidget *Parent, const QString &Name) {
        const QList<QTabWidget *> Pages = OuterTabWidgets(Parent);
        if (Pages.isEmpty()) {
            for (QToolBar *Bar : Parent->findChildren<QToolBar *>())
                if (Bar->isVisibleTo(Parent))
                    VisitButtons(Window, Bar, Name);
            return;
        }
        for (QTabWidget *Tabs : Pages)
            for (int I = 0; I < Tabs->count(); ++I) {
                if (!Tabs->isTabEnabled(I) || !Tabs->tabBar()->isTabVisible(I))
                    continue;
                if (Tabs->currentIndex() != I) {
                    Guarded([&] {
                        QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {},
                                          Tabs->tabBar()->tabRect(I).center());
                    });
                    Settle();
                }
                if (!Window->isVisible())
                    return;
                VisitBars(Window, Tabs->widget(I), Name + u'/' + Plain(Tabs->tabText(I)));
            }
    }

    void VisitButtons(QWidget *Window, QToolBar *Bar, const QString &Name) {
        QList<QAction *> Actions;
        for (QAction *A : Bar->actions()) {
            if (A->isSeparator() || !A->isVisible())
                continue;
            if (QMenu *Menu = A->menu()) {
                emit Menu->aboutToShow();
                for (QAction *Sub : Menu->actions())
                    if (!Sub->isSeparator() && Sub->isVisible())
                        Actions << Sub;
            } else {
                Actions << A;
            }
        }
        for (QAction *A : Actions) {
            const QString Text = Plain(A->text().isEmpty() ? A->toolTip() : A->text());
            const QString Item = Name + u'/' + Text;
            if (const QString Reason = LeftOutReason(Text); !Reason.isEmpty()) {
                Skip(Item, Reason);
                continue;
            }
            if (!A->isEnabled()) {
                Skip(Item, QStringLiteral("not offered for this patient"));
                continue;
            }
            // What the window showed before counts once, at the item it was first seen at.
            FRows.append({Item, {}, {}, {}, {}, {}});
            FCurrent = int(FRows.size()) - 1;
            FLookAtStays = true;
            const QPointer<QAction> Action(A);
            Run(
                [Action] {
                    if (Action)
                        Action->trigger();
                },
                0, Window, OpenWindows());
            FLookAtStays = false;
            Finish();
            if (!Window->isVisible())
                return;
        }
    }

    // Every tool of the Admin Tools window's navigator, clicked as an item of its own; the
    // window stays open.
    void VisitTools(QWidget *Window) {
        auto *Tools = Window->findChild<QTreeWidget *>(QStringLiteral("navMain"));
        if (!Tools)
            return;
        QList<QTreeWidgetItem *> Nodes;
        for (int G = 0; G < Tools->topLevelItemCount(); ++G)
            for (int I = 0; I < Tools->topLevelItem(G)->childCount(); ++I)
                Nodes << Tools->topLevelItem(G)->child(I);
        for (QTreeWidgetItem *Node : Nodes) {
            const QString Text = Node->text(0);
            const QString Item = QStringLiteral("Admin Tools/") + Text;
            if (const QString Reason = LeftOutReason(Text); !Reason.isEmpty()) {
                Skip(Item, Reason);
                continue;
            }
            FRows.append({Item, {}, {}, {}, {}, {}});
            FCurrent = int(FRows.size()) - 1;
            FLookAtStays = true;
            Run(
                [&] {
                    Tools->scrollToItem(Node);
                    QTest::mouseClick(Tools->viewport(), Qt::LeftButton, {},
                                      Tools->visualItemRect(Node).center());
                },
                0, Window, OpenWindows());
            FLookAtStays = false;
            Finish();
            if (!Window->isVisible())
                return;
        }
    }

    void Finish() {
        if (FMain && !FMain->isEnabled())
            Fault(QStringLiteral("main window"), QStringLiteral("it stays disabled"));
        TakeExceptions();
        FCurrent = -1;
    }

    // A click that should show nothing but itself (a navigator tab): any box is a fault.
    void VisitQuietly(const QString &Item, const std::function<void()> &Action) {
        FQuiet = true;
        Visit(Item, Action, FMain);
        FQuiet = false;
    }

    // A message of the main window's seam, counted against the current item.
    void MainMessage(const TKelvaMainMessage &M) { NoteBox(M.Kind, M.Caption, M.Message); }

private:
    void Run(const std::function<void()> &Action, int Depth, QWidget *Stays,
             const QList<QWidget *> &Before) {
        Guarded(Action);
        Settle();
        if (Stays && Stays->isVisible()) {
            if (FLookAtStays)
                Look(Stays, WindowName(Stays), false);
            else
                Inspect(Stays, Depth, false);
        }
        QList<QWidget *> Opened;
        for (QWidget *Window : OpenWindows())
            if (!Before.contains(Window) && Window != Stays)
                Opened << Window;
        // A click that opens no window may have changed the main window (a docked panel).
        if (Opened.isEmpty() && !Stays && Depth == 0 && FMain)
            Look(FMain, QStringLiteral("main window"));
        for (QWidget *Window : Opened)
            Inspect(Window, Depth, true);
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
    }

    // What reached the application's handler: the program shows each in an error box.
    void TakeExceptions() {
        for (const QString &Message : FExceptions)
            Fault(QStringLiteral("error box"), Message);
        FExceptions.clear();
    }

    // A box of the error or warning kind is a fault; others are noted in the table.
    void NoteBox(TZOLTMessageBoxKind Kind, const QString &Caption, const QString &Message) {
        const QString Text = QStringLiteral("box \"%1\": %2").arg(Caption, Message);
        if (FQuiet || Kind == TZOLTMessageBoxKind::fkError ||
            Kind == TZOLTMessageBoxKind::fkWarning)
            Fault(QStringLiteral("box"), Text);
        else if (FCurrent >= 0 && !FRows[FCurrent].Notes.contains(Text))
            FRows[FCurrent].Notes << Text;
    }

    void Fault(const QString &Window, const QString &Text) {
        if (FCurrent < 0)
            return;
        TRow &Row = FRows[FCurrent];
        const QString Line = Window + QStringLiteral(": ") + Text;
        if (!Row.Faults.contains(Line))
            Row.Faults << Line;
        Row.FaultyWindows << Window.section(u'/', 0, 0);
    }

    // The visible windows other than the main window: MDI children and windows of their own.
    QList<QWidget *> OpenWindows() const {
        QList<QWidget *> Windows;
        if (QMdiArea *Area = FMain ? FMain->ClientHandle() : nullptr)
            for (QMdiSubWindow *Sub : Area->subWindowList())
                if (Sub->widget() && Sub->isVisible())
                    Windows << Sub->widget();
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top != FMain && Top->isVisible() && !qobject_cast<QMenu *>(Top) &&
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

    // Every tab of every page control in Parent clicked in turn, inner ones inside each.
    void WalkTabs(QWidget *Window, QWidget *Parent, const QString &Name) {
        for (QTabWidget *Tabs : OuterTabWidgets(Parent)) {
            QTabBar *Bar = Tabs->tabBar();
            for (int I = 0; I < Tabs->count(); ++I) {
                if (!Tabs->isTabEnabled(I) || !Bar->isTabVisible(I))
                    continue;
                const QString Here = Name + u'/' + Plain(Tabs->tabText(I));
                // The tab shown first was looked at with what holds it.
                if (Tabs->currentIndex() != I) {
                    Guarded([&] {
                        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(I).center());
                    });
                    Settle();
                    if (!Window->isVisible() || !Tabs->isVisible())
                        return;
                    Look(Window, Here);
                }
                WalkTabs(Window, Tabs->widget(I), Here);
            }
        }
    }

    // A window of panels chosen from a list on its left (Configuration, Administration): each
    // entry clicked in turn.
    void WalkPages(QWidget *Window, const QString &Name) {
        auto *List = Window->findChild<QTreeWidget *>(QStringLiteral("tlsMain"));
        if (!List || !List->isVisibleTo(Window))
            return;
        for (int I = 0; I < List->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Entry = List->topLevelItem(I);
            const QString Here = Name + u'/' + Entry->text(0);
            if (List->currentItem() != Entry) {
                List->scrollToItem(Entry);
                Guarded([&] {
                    QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                                      List->visualItemRect(Entry).center());
                });
                Settle();
                if (!Window->isVisible())
                    return;
                Look(Window, Here);
            }
            WalkTabs(Window, Window, Here);
        }
    }

    // A search window searches as its Search button does; a record of each kind its Add menu
    // offers is added, and its first record's editor is opened as its Edit button does.
    void SearchAndEdit(QWidget *Window, const QString &Name) {
        QAction *Search = Window->findChild<QAction *>(QStringLiteral("itmSearch"));
        QAction *Edit = Window->findChild<QAction *>(QStringLiteral("itmEdit"));
        auto *SearchButton = Window->findChild<TKelButton *>(QStringLiteral("bbnSearch"));
        auto *EditButton = Window->findChild<TKelButton *>(QStringLiteral("bbnEdit"));
        if (Search && Search->isEnabled())
            Guarded([&] { Search->trigger(); });
        else if (SearchButton && SearchButton->isVisible() && SearchButton->isEnabled())
            Guarded([&] { SearchButton->Click(); });
        else
            return;
        Settle();
        if (!Window->isVisible())
            return;
        Look(Window, Name + QStringLiteral("/search"));
        // Before the edit, which may close the window.
        const QPointer<QWidget> Stays(Window);
        AddEachKind(Stays);
        if (!Stays || !Stays->isVisible())
            return;
        const QList<QWidget *> Before = OpenWindows();
        if (Edit && Edit->isEnabled() && Edit->isVisible())
            Run([&] { Edit->trigger(); }, 1, nullptr, Before);
        else if (EditButton && EditButton->isVisible() && EditButton->isEnabled())
            Run([&] { EditButton->Click(); }, 1, nullptr, Before);
    }

    // An Add button with a menu of kinds: a new record of each, "Leave Manager Open" on so that
    // the window stays for the next, as a user adding several would set it.
    void AddEachKind(const QPointer<QWidget> &Window) {
        auto *LeaveOpen = Window->findChild<QAction *>(QStringLiteral("itmLeaveOpen"));
        for (const QPointer<QToolButton> Button : Window->findChildren<QToolButton *>()) {
            if (!Window || !Button)
                return;
            QMenu *Menu = Button->menu();
            if (!Menu || !Button->isVisibleTo(Window) || !Button->isEnabled() ||
                !Plain(Button->text()).startsWith(QLatin1String("Add")))
                continue;
            if (LeaveOpen && LeaveOpen->isCheckable() && !LeaveOpen->isChecked())
                Guarded([&] { LeaveOpen->trigger(); });
            emit Menu->aboutToShow();
            for (const QPointer<QAction> Kind : Menu->actions()) {
                if (!Window || !Window->isVisible())
                    return;
                if (!Kind || Kind->isSeparator() || !Kind->isEnabled() || Kind->menu())
                    continue;
                const auto Add = [Kind] {
                    if (Kind)
                        Kind->trigger();
                };
                Run(Add, 1, nullptr, OpenWindows());
            }
        }
    }

    // One state of a window: its picture and its faults.
    // Saved: its picture taken (not for a window looked at again unchanged in its purpose).
    void Look(QWidget *Window, const QString &Name, bool Saved = true) {
        if (Saved) {
            QString File = Name;
            File.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            File = QStringLiteral("%1/%2-%3.png")
                       .arg(FFolder)
                       .arg(++FShots, 3, 10, QLatin1Char('0'))
                       .arg(File.left(80));
            Frame(Window)->grab().save(File);
        }
        // The toolkit's own file dialog stands in for the desktop's.
        if (qobject_cast<QFileDialog *>(Window))
            return;
        // Named by the window and the tab it was first seen on.
        const QString Class = Name.section(u'/', 0, 0);
        for (const QString &Text : WindowTextFaults(*Window))
            if (!FSeenFaults.contains(Class + Text)) {
                FSeenFaults << Class + Text;
                Fault(Name, Text);
            }
    }

    void Inspect(QWidget *Window, int Depth, bool Opened) {
        const QString Name = WindowName(Window);
        if (Opened && FCurrent >= 0)
            FRows[FCurrent].Windows << (Depth > 0 ? QStringLiteral("> ") + Name : Name);
        Look(Window, Name);
        WalkTabs(Window, Window, Name);
        WalkPages(Window, Name);
        if (Depth == 0 && Window->isVisible())
            SearchAndEdit(Window, Name);
    }

    // As the user closes it: the frame's close button, or Cancel of a modal window; a window
    // that stays after that (minimised, kept by its close query) is freed.
    static void CloseWindow(QWidget *Window, bool Force) {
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
                NoteBox(Box->FZOLTMessageBox->Kind(), Box->Caption(), Box->lblMessage1->text());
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
            if (!FInspected.contains(Modal)) {
                FInspected << Modal;
                Inspect(Modal, 1, true);
            }
            CloseWindow(Modal, false);
        }
        FSeenModal = nullptr;
        FInTick = false;
    }

    TfrmMain *FMain = nullptr;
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
    // The window that stays is looked at without walking it again.
    bool FLookAtStays = false;
    // Window class and fault, so that a fault shows once for all the tabs it is seen on.
    QSet<QString> FSeenFaults;
};

// A shown control of the open windows by its name; null when none shows.
template <class T> T *ShownNamed(const QString &Name) {
    for (QWidget *Widget : QApplication::allWidgets())
        if (auto *Control = qobject_cast<T *>(Widget);
            Control && Control->objectName() == Name && Control->isVisible())
            return Control;
    return nullptr;
}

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

// Clicks the tab of that text on the first page control under Root that has one; whether
// there was one.
bool ShowTab(QWidget *Root, const QString &Text) {
    for (QTabWidget *Tabs : Root->findChildren<QTabWidget *>())
        for (int I = 0; I < Tabs->count(); ++I)
            if (Plain(Tabs->tabText(I)) == Text && Tabs->isTabEnabled(I)) {
                if (Tabs->currentIndex() != I)
                    Guarded([&] {
                        QTest::mouseClick(Tabs->tabBar(), Qt::LeftButton, {},
                                          Tabs->tabBar()->tabRect(I).center());
                    });
                Settle();
                return true;
            }
    return false;
}

// The first open MDI window of the class.
QWidget *MdiWindowOf(TfrmMain &Main, const QString &ClassName) {
    for (QMdiSubWindow *Sub : Main.ClientHandle()->subWindowList())
        if (Sub->widget() && Sub->isVisible() && WindowName(Sub->widget()) == ClassName)
            return Sub->widget();
    return nullptr;
}

// The whole sweep, item after item, from the event loop of the logged-in main window.
void SweepMainWindow(TWindowSweep &Sweep, TfrmMain &Main) {
    // The size a desktop gives it.
    Main.SetBounds(0, 0, 1280, 800);
    Settle();
    Sweep.Start(Main);
    for (QAction *A : BarActions(Main)) {
        if (A->text().isEmpty())
            continue;
        const QString Item = QStringLiteral("menu ") + Plain(A->text());
        if (const QString Reason = LeftOutReason(Plain(A->text())); !Reason.isEmpty()) {
            Sweep.Skip(Item, Reason);
            continue;
        }
        const bool Checked = A->isChecked();
        Sweep.Visit(Item, [A] { A->trigger(); });
        // A panel or mode it switched on is switched off again: the next windows open in the
        // main window as it starts.
        if (A->isCheckable() && A->isChecked() != Checked) {
            Guarded([A] { A->trigger(); });
            Settle();
        }
    }
    // The tracking panel with the front desk's statuses on (scheduled to in room), as its
    // set-up page stores them: the demo's patients of today, then off again.
    for (QAction *A : BarActions(Main))
        if (Plain(A->text()) == QLatin1String("DevuzudIdori") && A->isCheckable()) {
            Sweep.Visit(QStringLiteral("DevuzudIdori with today's patients"), [A] {
                if (TZOLTDataList *Users = ZOLTGlobals()->Login->ConfigList().FindByConfigName(
                        QStringLiteral("Users")))
                    if (TZOLTDataListItem *Bits =
                            Users->LookUp(QStringLiteral("ActiveSchedulerSettings")))
                        Bits->SetAsInteger(1 | 2 | 4 | 8);
                A->trigger();
            });
            if (A->isChecked())
                Guarded([A] { A->trigger(); });
            Settle();
        }
    for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab) {
        Sweep.VisitQuietly(QStringLiteral("navigator tab ") + Plain(Main.pgeMain->tabText(Tab)),
                           [&] {
                               QTest::mouseClick(Main.pgeMain, Qt::LeftButton, {},
                                                 Main.pgeMain->tabRect(Tab).center());
                           });
        for (QToolButton *Link : Main.NavigatorLinks())
            Sweep.Visit(QStringLiteral("navigator %1/%2")
                            .arg(Plain(Main.pgeMain->tabText(Tab)), Plain(Link->text())),
                        [&] {
                            // Scrolled to first, as a user would.
                            Main.navMain->ensureWidgetVisible(Link);
                            QTest::mouseClick(Link, Qt::LeftButton);
                        });
    }
    // Each admin tool, from the Admin Tools window as its navigator link opens it.
    for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab)
        if (Plain(Main.pgeMain->tabText(Tab)) == QLatin1String("Utilities")) {
            Guarded([&] {
                QTest::mouseClick(Main.pgeMain, Qt::LeftButton, {},
                                  Main.pgeMain->tabRect(Tab).center());
            });
            Settle();
        }
    for (QToolButton *Link : Main.NavigatorLinks())
        if (Plain(Link->text()) == QLatin1String("Admin Tools")) {
            Guarded([&] { QTest::mouseClick(Link, Qt::LeftButton); });
            Settle();
        }
    for (QMdiSubWindow *Sub : Main.ClientHandle()->subWindowList())
        if (auto *Tools = qobject_cast<TfrmZOLTAdminToolsMain *>(Sub->widget())) {
            Sweep.VisitTools(Tools);
            Tools->Close();
            Settle();
        }
    // Central for the patient, as the patient manager's button opens it; its tabs and the
    // chart explorer's are clicked by the tab walk.
    Sweep.Visit(QStringLiteral("Central for a demo patient"),
                [] { OpenCentral(DemoPatient, nullptr); });
    // Then each button of its bars, Central staying open.
    Guarded([] { OpenCentral(DemoPatient, nullptr); });
    Settle();
    for (QMdiSubWindow *Sub : Main.ClientHandle()->subWindowList())
        if (auto *Central = qobject_cast<TfrmCentral *>(Sub->widget())) {
            Sweep.VisitBars(Central, Central, QStringLiteral("Central"));
            Central->Close();
            Settle();
        }
    // The note editor of the patient's open encounter, as the Encounters tab's Edit opens it,
    // and each button of its bar (the current encounter's vitals, templates, reports).
    Guarded([] { OpenCentral(DemoPatient, nullptr); });
    Settle();
    if (QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        Central && ShowTab(Central, QStringLiteral("Chart")) &&
        ShowTab(Central, QStringLiteral("Chart Explorer")) &&
        ShowTab(Central, QStringLiteral("Encounters"))) {
        for (QAction *Edit : Central->findChildren<QAction *>(QStringLiteral("actEdit")))
            if (Edit->isEnabled()) {
                Guarded([Edit] { Edit->trigger(); });
                break;
            }
        Settle();
        if (QWidget *Note = MdiWindowOf(Main, QStringLiteral("TfrmEncounterNoteEditor"))) {
            // Its own bar above its pages, then the pages' bars (a click may rebuild them).
            QList<QPointer<QToolBar>> Own;
            for (QToolBar *Bar : Note->findChildren<QToolBar *>()) {
                bool OnAPage = false;
                for (QWidget *W = Bar->parentWidget(); W && W != Note; W = W->parentWidget())
                    OnAPage = OnAPage || qobject_cast<QTabWidget *>(W);
                if (!OnAPage && Bar->isVisibleTo(Note))
                    Own << Bar;
            }
            const QPointer<QWidget> Open(Note);
            for (const QPointer<QToolBar> &Bar : Own) {
                if (!Bar || !Open || !Open->isVisible())
                    continue;
                // Its Close ends the window being walked: left to the end.
                QList<QAction *> Closing;
                for (QAction *A : Bar->actions())
                    if (A->isVisible() && Plain(A->text()) == QLatin1String("Close")) {
                        A->setVisible(false);
                        Closing << A;
                    }
                Sweep.VisitButtons(Note, Bar, QStringLiteral("Encounter note"));
                for (QAction *A : Closing)
                    A->setVisible(true);
            }
            if (!Open)
                Note = nullptr;
            if (Note && Note->isVisible())
                Sweep.VisitBars(Note, Note, QStringLiteral("Encounter note"));
            // The plan's windows of the encounter's patient education and radiology orders, as
            // its buttons open them.
            for (const char *Button : {"Patient Education", "Radiology Order"})
                if (Note && Open)
                    Sweep.Visit(QStringLiteral("Encounter plan/") + QLatin1String(Button),
                                [Note, Button] {
                                    for (QPushButton *Add : Note->findChildren<QPushButton *>())
                                        if (Plain(Add->text()) == QLatin1String(Button) &&
                                            Add->isEnabled()) {
                                            // A folded plan's buttons are pressed as its keys
                                            // would.
                                            if (Add->isVisible())
                                                QTest::mouseClick(Add, Qt::LeftButton);
                                            else
                                                Add->click();
                                            break;
                                        }
                                });
            if (Note && Open)
                Guarded([Note] { Frame(Note)->close(); });
            Settle();
        }
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // The visit, simple and distributed payment, adjustment, write-off and miscellaneous charge
    // editors, as the account's add commands open them.
    Guarded([] { OpenCentral(DemoPatient, nullptr); });
    Settle();
    if (QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        Central && ShowTab(Central, QStringLiteral("Transactions"))) {
        for (const char *Add : {"Add Visit", "Add Simple Payment", "Add Distributed Payment",
                                "Add Adjustment", "Add Write Off", "Add Miscellaneous Charge"})
            Sweep.Visit(QStringLiteral("Transactions/") + QLatin1String(Add), [Central, Add] {
                for (QAction *A : Central->findChildren<QAction *>())
                    if (Plain(A->text()) == QLatin1String(Add) && A->isEnabled()) {
                        A->trigger();
                        break;
                    }
            });
        // The remark links, as a new payment's remittance page opens them.
        Sweep.Visit(QStringLiteral("Transactions/Add Distributed Payment/Edit Remark Links"),
                    [Central, &Main] {
                        for (QAction *A : Central->findChildren<QAction *>())
                            if (Plain(A->text()) == QLatin1String("Add Distributed Payment") &&
                                A->isEnabled()) {
                                A->trigger();
                                break;
                            }
                        Settle();
                        QWidget *Payment = MdiWindowOf(Main, QStringLiteral("TfrmPaymentEditor"));
                        auto *Links = Payment ? Payment->findChild<QAbstractButton *>(
                                                    QStringLiteral("bbnEditRemarkLinks"))
                                              : nullptr;
                        if (Links)
                            Links->click();
                    });
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // The payment distribution editor, as the payment editor's Edit opens it on Thomas's
    // insurance payment, itself opened by a double click on its row of his account.
    Guarded([] { OpenCentral(5, nullptr); });
    Settle();
    if (QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        Central && ShowTab(Central, QStringLiteral("Transactions"))) {
        auto *Ledger = Central->findChild<QTableView *>(QStringLiteral("drwLinked"));
        int Insurance = -1;
        for (int Row = 0; Ledger && Insurance < 0 && Row < Ledger->model()->rowCount(); ++Row)
            for (int Column = 0; Column < Ledger->model()->columnCount(); ++Column)
                if (Ledger->model()
                        ->index(Row, Column)
                        .data()
                        .toString()
                        .contains(QLatin1String("Payment - Insurance")))
                    Insurance = Row;
        if (Insurance >= 0)
            Sweep.Visit(
                QStringLiteral("Transactions/Edit insurance payment/Edit distribution"),
                [&Main, Ledger, Insurance] {
                    Ledger->scrollTo(Ledger->model()->index(Insurance, 0));
                    // The account edits from the grid that has the focus, as a click gives it.
                    Ledger->window()->activateWindow();
                    Ledger->setFocus(Qt::MouseFocusReason);
                    QCoreApplication::processEvents();
                    const QPoint At =
                        Ledger->visualRect(Ledger->model()->index(Insurance, 0)).center();
                    QTest::mouseClick(Ledger->viewport(), Qt::LeftButton, {}, At);
                    QTest::mouseDClick(Ledger->viewport(), Qt::LeftButton, {}, At);
                    Settle();

                    QWidget *Payment = MdiWindowOf(Main, QStringLiteral("TfrmPaymentEditor"));
                    if (auto *Edit = Payment
                                         ? Payment->findChild<QAction *>(QStringLiteral("actEdit"))
                                         : nullptr;
                        Edit && Edit->isEnabled())
                        Edit->trigger();
                });
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // The paper forms, as the Account tab's "Print Paper Claim" previews a selected claim (its
    // row "Anticipated From Ins #1: ..."):
    // Rosa's check-up on the ADA dental form, Walter's emergency visit on the UB-04 the server
    // draws.
    const struct {
        int Patient;
        const char *Item;
    } PaperClaims[] = {{31, "Transactions/Print Paper Claim/ADA"},
                       {32, "Transactions/Print Paper Claim/UB04"}};
    for (const auto &Paper : PaperClaims) {
        Guarded([&Paper] { OpenCentral(Paper.Patient, nullptr); });
        Settle();
        QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        if (!Central || !ShowTab(Central, QStringLiteral("Transactions")))
            continue;
        auto *Ledger = Central->findChild<QTableView *>(QStringLiteral("drwLinked"));
        int Claim = -1;
        for (int Row = 0; Ledger && Claim < 0 && Row < Ledger->model()->rowCount(); ++Row)
            for (int Column = 0; Column < Ledger->model()->columnCount(); ++Column)
                if (Ledger->model()
                        ->index(Row, Column)
                        .data()
                        .toString()
                        .contains(QLatin1String("Anticipated From Ins")))
                    Claim = Row;
        if (Claim >= 0)
            Sweep.Visit(QLatin1String(Paper.Item), [Central, Ledger, Claim] {
                Ledger->scrollTo(Ledger->model()->index(Claim, 0));
                Ledger->window()->activateWindow();
                Ledger->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                QTest::mouseClick(Ledger->viewport(), Qt::LeftButton, {},
                                  Ledger->visualRect(Ledger->model()->index(Claim, 0)).center());
                Settle();
                for (QAction *A : Central->findChildren<QAction *>())
                    if (A->text() == u"Print Paper Claim" && A->isEnabled()) {
                        A->trigger();
                        break;
                    }
                // A locally printed form previews from its report's timer (100 ms).
                QTest::qWait(300);
                Settle();
            });
        else
            Sweep.Skip(QLatin1String(Paper.Item), QStringLiteral("no claim row in the ledger"));
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // What the visit editor opens from buttons of its own: a charge line, the patient's past
    // billed procedures, and the editors of its "Part A" codes.
    Guarded([] { OpenCentral(DemoPatient, nullptr); });
    Settle();
    if (QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        Central && ShowTab(Central, QStringLiteral("Transactions"))) {
        for (const auto &[Item, Page, Button] :
             {std::tuple{"Add Treatment", "Information", "bbnAddTreatment"},
              std::tuple{"View Past", "Information", "bbnViewPast"},
              std::tuple{"Part A/Value Codes/Add", "Part A", "bbnValueCodesAdd"},
              std::tuple{"Part A/Condition Codes/Add", "Part A", "bbnConditionCodesAdd"},
              std::tuple{"Part A/Occurrences/Add", "Part A", "bbnOccurrencesAdd"}})
            Sweep.Visit(QStringLiteral("Visit editor/") + QLatin1String(Item),
                        [&Main, Central, Page = Page, Button = Button] {
                            for (QAction *A : Central->findChildren<QAction *>())
                                if (Plain(A->text()) == QLatin1String("Add Visit") &&
                                    A->isEnabled()) {
                                    A->trigger();
                                    break;
                                }
                            Settle();
                            QWidget *Visit = MdiWindowOf(Main, QStringLiteral("TfrmVisitEditor"));
                            if (!Visit || !ShowTab(Visit, QLatin1String(Page)))
                                return;
                            Settle();
                            // The editor's own handlers are on the button's clicked signal.
                            if (auto *B = ShownNamed<TKelButton>(QLatin1String(Button)))
                                B->click();
                        });
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // Assign Responsibility, as the account's pop-up offers it for a visit row (Marco's).
    Guarded([] { OpenCentral(1, nullptr); });
    Settle();
    if (QWidget *Central = MdiWindowOf(Main, QStringLiteral("TfrmCentral"));
        Central && ShowTab(Central, QStringLiteral("Transactions"))) {
        auto *Ledger = Central->findChild<QTableView *>(QStringLiteral("drwLinked"));
        QAction *Assign = nullptr;
        for (QAction *A : Central->findChildren<QAction *>())
            if (Plain(A->text()) == QLatin1String("Assign Responsibility"))
                Assign = A;
        // The first row that is a visit shows the command.
        for (int Row = 0; Ledger && Assign && Row < Ledger->model()->rowCount(); ++Row) {
            Guarded([&] {
                QTest::mouseClick(Ledger->viewport(), Qt::LeftButton, {},
                                  Ledger->visualRect(Ledger->model()->index(Row, 0)).center());
            });
            if (Assign->isVisible())
                break;
        }
        if (Assign && Assign->isVisible())
            Sweep.Visit(QStringLiteral("Transactions/Assign Responsibility"),
                        [Assign] { Assign->trigger(); });
        if (QWidget *Still = MdiWindowOf(Main, QStringLiteral("TfrmCentral")))
            Guarded([Still] { Frame(Still)->close(); });
        Settle();
    }
    // The administration tools that open a window of their own from the tools' list.
    for (const char *Tool : {"Update Vital Values"})
        Sweep.Visit(QStringLiteral("Admin Tools/") + QLatin1String(Tool), [&Main, Tool] {
            for (QToolButton *Link : Main.NavigatorLinks())
                if (Plain(Link->text()) == QLatin1String("Admin Tools")) {
                    QTest::mouseClick(Link, Qt::LeftButton);
                    break;
                }
            Settle();
            QWidget *Tools = MdiWindowOf(Main, QStringLiteral("TfrmAdminToolsMain"));
            auto *List =
                Tools ? Tools->findChild<QTreeWidget *>(QStringLiteral("navMain")) : nullptr;
            const QList<QTreeWidgetItem *> Found =
                List ? List->findItems(QLatin1String(Tool), Qt::MatchExactly | Qt::MatchRecursive)
                     : QList<QTreeWidgetItem *>();
            if (Found.isEmpty())
                return;
            List->scrollToItem(Found.first());
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                              List->visualItemRect(Found.first()).center());
        });
    // What the lab set-up's editors open from buttons of their own: a lab's tests and items, a
    // test's new lab item. The editor is opened first and closed after, so that only what its
    // button opens is walked (not the lookups' own commands).
    const auto FromEditor = [&Sweep, &Main](const char *DataID, const char *Key,
                                            const QString &Item,
                                            const std::function<void()> &Click) {
        const QList<QMdiSubWindow *> Before = Main.ClientHandle()->subWindowList();
        Guarded(
            [&] { ZOLTEditors()->EditorEdit(QLatin1String(DataID), QLatin1String(Key), nullptr); });
        Settle();
        QList<QPointer<QMdiSubWindow>> Editors;
        for (QMdiSubWindow *Sub : Main.ClientHandle()->subWindowList())
            if (!Before.contains(Sub))
                Editors << Sub;
        Sweep.Visit(Item, Click);
        for (const QPointer<QMdiSubWindow> &Editor : Editors)
            if (Editor)
                Editor->close();
        Settle();
    };
    FromEditor("Labs", DemoLab, QStringLiteral("Lab editor/Edit Tests"), [] {
        if (auto *Button = ShownNamed<TKelButton>(QStringLiteral("bbnEditTests")))
            Button->Click();
    });
    // The demo's two lab orders: a generic lab's, and LabCorp's with its own pages.
    for (const char *Order :
         {"1C000000000000000000000000000001", "1C000000000000000000000000000002"})
        Sweep.Visit(QStringLiteral("Lab order editor ") + QLatin1String(Order).right(1), [Order] {
            Guarded([&] {
                ZOLTEditors()->EditorEdit(QStringLiteral("Lab Orders"), QLatin1String(Order),
                                          nullptr);
            });
        });
    // The demo patient's amoxicillin of her sore-throat visit, as the visit's plan opens it.
    Sweep.Visit(QStringLiteral("Medication editor"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Medication"),
                                      QStringLiteral("E0000000000000000000000000000011"), nullptr);
        });
    });
    // The book opens its appointments in the editor; the demo's first is Monday's 9:00.
    Sweep.Visit(QStringLiteral("Appointment editor 1"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Appointments"), QStringLiteral("1"), nullptr);
        });
    });
    // The book's events open in their editor; the demo's first is the weekday lunch.
    Sweep.Visit(QStringLiteral("Scheduler event editor 1"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Scheduler Events"), QStringLiteral("1"),
                                      nullptr);
        });
    });
    // The statement settings, row 1, as the statement options open them by their data ID.
    Sweep.Visit(QStringLiteral("Statement settings"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("STATEMENTSETTINGS"), QStringLiteral("1"),
                                      nullptr);
        });
    });
    // The book's "Free Slot" opens the finder beside it; the book from the main menu.
    Sweep.Visit(QStringLiteral("Free slot finder"), [&Main] {
        for (QAction *A : BarActions(Main))
            if (Plain(A->text()) == QLatin1String("Scheduler")) {
                Guarded([A] { A->trigger(); });
                break;
            }
        Settle();
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Find = Window->findChild<QAction *>(QStringLiteral("actFreeSlot"));
                Find && Window->isVisible()) {
                Guarded([Find] { Find->trigger(); });
                break;
            }
    });
    // The demo's radiology order of the sore-throat visit, as the plan's Edit opens it.
    Sweep.Visit(QStringLiteral("Radiology order editor"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("RADIOLOGYORDER"),
                                      QStringLiteral("2C000000000000000000000000000001"), nullptr);
        });
    });
    // Linda's lipid panel, as the lab sent it; the demo lab profile with its routing.
    Sweep.Visit(QStringLiteral("Lab result editor"), [] {
        Guarded([&] {
            ZOLTEditors()->EditorEdit(QStringLiteral("LABRESULT"),
                                      QStringLiteral("1E000000000000000000000000000001"), nullptr);
        });
    });
    Sweep.Visit(QStringLiteral("Lab EDI profile editor"), [] {
        Guarded([&] {
            EditEDIProfileMDI(QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1"),
                              QStringLiteral("130D0F2CED3C4F66B6D104185370D2E2"), nullptr);
        });
    });
    // The demo's electronic claim profile, and a new EDI profile of the billing module's "Claim"
    // type, as the EDI profile manager's Add makes one.
    Sweep.Visit(QStringLiteral("Claim profile editor"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Claim Profiles"), QStringLiteral("2"),
                                      nullptr);
        });
    });
    // The demo's CMS-1500 paper profile, and its "Preview Sample Form": the form's sample in
    // the preview window.
    Sweep.Visit(QStringLiteral("Claim profile editor/Preview Sample Form"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Claim Profiles"), QStringLiteral("4"),
                                      nullptr);
        });
        Settle();
        for (QWidget *Window : QApplication::topLevelWidgets())
            for (auto *Button :
                 Window->findChildren<QPushButton *>(QStringLiteral("btnPreviewSample")))
                if (Button->isVisible()) {
                    QTest::mouseClick(Button, Qt::LeftButton);
                    // The report base shows its preview from a timer of its own.
                    (void)QTest::qWaitFor(
                        [] {
                            for (QWidget *Shown : QApplication::allWidgets())
                                if (Shown->isVisible() && Shown->inherits("TfrmZOLTReportPreview"))
                                    return true;
                            return false;
                        },
                        5000);
                    return;
                }
    });
    Sweep.Visit(QStringLiteral("Claim EDI profile editor"), [] {
        Guarded([] {
            TInterfacePtr<IZOLTPlugInItemIntf> Instance =
                ZOLTGlobals()->PlugInManager->CreateInstance(
                    QLatin1String(TEDIProfileConstsClient::PlugInTypeID),
                    QStringLiteral("58EFA555E64E47A180FF88157085BEE1"));
            TInterfacePtr<IEDIProfileType> Type;
            if (Instance && Supports(Instance, Type))
                Type->Add(nullptr);
        });
    });
    // The Claims Workshop's electronic profile, from its submission list's bar: the EDI
    // transaction dialog (closed before it starts) and the validation of the demo claim.
    for (const char *Action : {"actStartEDI", "actValidate"})
        Sweep.Visit(QStringLiteral("Claims Workshop/%1").arg(QLatin1String(Action)),
                    [&Main, Action] {
                        for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab)
                            if (Plain(Main.pgeMain->tabText(Tab)) == QLatin1String("Management"))
                                Main.pgeMain->setCurrentIndex(Tab);
                        Settle();
                        for (QToolButton *Link : Main.NavigatorLinks())
                            if (Plain(Link->text()) == QLatin1String("Claims Workshop")) {
                                QTest::mouseClick(Link, Qt::LeftButton);
                                break;
                            }
                        Settle();
                        if (QWidget *Workshop = MdiWindowOf(Main, QStringLiteral("TfrmClaimsMain")))
                            if (auto *A = Workshop->findChild<QAction *>(QLatin1String(Action));
                                A && A->isEnabled() && A->isVisible())
                                Guarded([A] { A->trigger(); });
                    });
    // A procedure's default NDCs, on the page the billing module adds to its editor (J1100).
    FromEditor("Procedure Codes", "37", QStringLiteral("Procedure editor/NDC/Add"), [] {
        for (QWidget *Window : QApplication::allWidgets())
            if (auto *Tabs = qobject_cast<QTabWidget *>(Window); Tabs && Tabs->isVisible())
                for (int I = 0; I < Tabs->count(); ++I)
                    if (Tabs->tabText(I) == QLatin1String("NDC"))
                        Tabs->setCurrentIndex(I);
        Settle();
        for (QWidget *Window : QApplication::allWidgets())
            if (auto *Add = Window->findChild<QAction *>(QStringLiteral("itmAddNDC"));
                Add && Window->isVisible()) {
                Add->trigger();
                break;
            }
    });
    FromEditor("Lab Tests", DemoLabTest, QStringLiteral("Lab test editor/Add"), [] {
        for (QWidget *Window : QApplication::allWidgets())
            if (auto *Add = Window->findChild<QAction *>(QStringLiteral("itmAddItem"),
                                                         Qt::FindDirectChildrenOnly);
                Add && Window->isVisible()) {
                Add->trigger();
                break;
            }
    });
    // Items a user reaches from a list of the program's own rather than a bar: a QuickNav
    // shortcut not chosen into the menu yet, a report of the "Reports and Graphs" list; each
    // runs as choosing it runs it.
    const struct {
        const char *Type;
        const char *ID;
        const char *Item;
    } Listed[] = {
        {ZOLTPlugInItemTypes::QuickNav, "6AD83DFD5BD74A7D97E2102AADFD4D4F",
         "QuickNav/Lab Order Manager"},
        {ZOLTPlugInItemTypes::QuickNav, "3B9CA827A2574656A818136F59F1D726", "QuickNav/Lab Results"},
        {ZOLTPlugInItemTypes::Reports, "28D87C9F5E514D4A8771CB8CE142FF5D",
         "Reports/Lab Order Requisition"},
        {ZOLTPlugInItemTypes::Reports, "46E26826D9144AF194229B6177D6CB87", "Reports/Aging Report"},
        {ZOLTPlugInItemTypes::Reports, "0C3864C280CC48FCA57EF69F777C1F2D", "Reports/Daysheet"},
        {ZOLTPlugInItemTypes::Reports, "05FDF2B5A38D46A3ABA21F4453E158DE",
         "Reports/Credit Card Usage"},
        {ZOLTPlugInItemTypes::Reports, "5D816673ABEC45719931BF98AEE1A181",
         "Reports/Diagnosis Usage"},
        {ZOLTPlugInItemTypes::Reports, "EAFBD3E65A6E4618848CF4376E0D3C83",
         "Reports/Expected Income"},
        {ZOLTPlugInItemTypes::Reports, "915F406D90164B4299D74F317DCDC31C",
         "Reports/Payment Analysis"},
        {ZOLTPlugInItemTypes::Reports, "A4D1B2D6DCE8482E931611B73B370C33",
         "Reports/Amount Charged"},
        {ZOLTPlugInItemTypes::Reports, "4363A57C19E84A4BBBE38DBB264A2E48", "Reports/Actual Income"},
        {ZOLTPlugInItemTypes::Reports, "A59E5A1382EB4E2D8DF0645E75703184",
         "Reports/Procedure Usage"},
        {ZOLTPlugInItemTypes::Reports, "8C1444B00086412288BE87FC22D953B3", "Reports/Top Diagnosis"},
        {ZOLTPlugInItemTypes::Reports, "CA0FE85F6D9D4EDBA9A228DD4832D042",
         "Reports/Top Procedures"},
        {ZOLTPlugInItemTypes::Reports, "444A3ABD35F142A19C8C842E1C3A1C6C",
         "Reports/Incoming Referral Usage"},
        {ZOLTPlugInItemTypes::Reports, "F18363CEEC37442A9EE78EFD554CF3F8",
         "Reports/Top Incoming Referrals"},
        {ZOLTPlugInItemTypes::Reports, "8770D7F08918452D9468FE826AC5A81E", "Reports/Visit Details"},
        {ZOLTPlugInItemTypes::Reports, "1C40706D76524823A9C8F0685C3EE03B",
         "Reports/Visits per Insurance"},
        {ZOLTPlugInItemTypes::Reports, "432AFAE50DCB4066BE5AD2E47566FCEA",
         "Reports/Diagnosis by Patient"},
        {ZOLTPlugInItemTypes::Reports, "339629D80F694D0D8AFD7527FA86EBAE",
         "Reports/Procedures by Patient"},
        {ZOLTPlugInItemTypes::Reports, "0F3D25A167144122B1B769C25FC95D46",
         "Reports/Collection Report"},
        {ZOLTPlugInItemTypes::Reports, "0DC25167ED1C4E44B34789D6ACE7E153",
         "Reports/Credit Balance Report"},
        {ZOLTPlugInItemTypes::Reports, "F0E8976EA2DC4DF4A1ABFC6460E4F2F5", "Reports/Deposit Slip"},
        {ZOLTPlugInItemTypes::Reports, "99B112DFACDF48FB90EEC617147A8561",
         "Reports/Procedure Analysis"},
        {ZOLTPlugInItemTypes::Reports, "4EF9E9447021471C8A5549C61BACCABC",
         "Reports/Number of Visits"},
        {ZOLTPlugInItemTypes::Reports, "B8EF37B67AC14E738D4D2E526EBB82F8", "Reports/Payment List"},
        {ZOLTPlugInItemTypes::Reports, "A7156B34E938400B8F267837C3A31B78", "Reports/Deposit List"},
        {ZOLTPlugInItemTypes::Reports, "823B2C56631C4C11B8C8EB550C98AF86", "Reports/Remit List"},
        {ZOLTPlugInItemTypes::Reports, "A269AB9FB8AA48799B9F9A9C39C3454C", "Reports/Remit Report"},
        {ZOLTPlugInItemTypes::Reports, "9123F3455290496A8A09BB7CF97DC3AE",
         "Reports/Audit Trail Report"},
        {ZOLTPlugInItemTypes::Reports, "056742F5A9124A94825BB2043F43952F",
         "Reports/Write Off Report"},
        {ZOLTPlugInItemTypes::Reports, "0458B7E143434736AFEF856158CBE855", "Reports/Estimate List"},
        {ZOLTPlugInItemTypes::Reports, "606F7DD1769A43219D942F893E5882F9", "Reports/Receipt"},
        {ZOLTPlugInItemTypes::Reports, "695E86090DDF48C0B1475E08FD6239E9",
         "Reports/Procedures Paid Report"},
        {ZOLTPlugInItemTypes::Reports, "A47829E44C524C21A7675D2C40D80800",
         "Reports/Loss Prevention Report"},
        {ZOLTPlugInItemTypes::Reports, "802B3610F44B422BAD6298573811FC32",
         "Reports/Meaningful Use Eligibility Report"},
        {ZOLTPlugInItemTypes::Reports, "2753409BAEA846D59B3ED6F8D6E2DE59",
         "Reports/Adjustment Report"},
        {ZOLTPlugInItemTypes::Reports, "FB8BCCA835A845B09713D510069DC7A5",
         "Reports/Allowables by Procedure"},
        {ZOLTPlugInItemTypes::Reports, "76A929A6452F4321BB8C388B81FEFE97", "Reports/Statements"},
        {ZOLTPlugInItemTypes::QuickNav, "543D0219E11A4F3D864FD547D1C16C10",
         "QuickNav/Generate Immunization HL7"},
        {ZOLTPlugInItemTypes::QuickNav, "BB7FE25DE2F3470A8E008FA67203BEF7",
         "QuickNav/Refill Manager"},
        {ZOLTPlugInItemTypes::QuickNav, "D69472F199E2480D9E9CF49465108602",
         "QuickNav/Medication History Manager"},
        {ZOLTPlugInItemTypes::QuickNav, "8DDF33A0D6F04FBDBC06F69BE42BAE96",
         "QuickNav/Prescription Benefits Manager"},
        {ZOLTPlugInItemTypes::QuickNav, "F681A11B27FC43B899BF8646236480AE",
         "QuickNav/Health Information Exchange"},
        {ZOLTPlugInItemTypes::QuickNav, "E2BF039703B549208AD0340BC8213DB1",
         "QuickNav/Data Portability"},
        {ZOLTPlugInItemTypes::QuickNav, "6CEA9D1B6E5746E6B4BDBB4ED6C4D1D9",
         "QuickNav/Encounter Mail Merge Selection Criteria"},
        {ZOLTPlugInItemTypes::Reports, "A05081E8BABC4290AF6DBED213B8490A",
         "Reports/Vaccination List"},
        {ZOLTPlugInItemTypes::Reports, "0EFFA8C3B903475DB4545B942A433ABD",
         "Reports/Alabama Certificate of Immunization (Blue Card)"},
        {ZOLTPlugInItemTypes::Reports, "DF2D9F12A02A4E0589D9A33888AB4B24",
         "Reports/Pregnancy Due Date List"},
        {ZOLTPlugInItemTypes::Reports, "ADB17D62C73143258DC660F90B3C647A",
         "Reports/Health Maintenance Rules Due"},
        {ZOLTPlugInItemTypes::QuickNav, "1AF7E4C5BBA449B2BE64B2040FB24150",
         "QuickNav/Clinical Quality Measures Dashboard: 2014"},
        {ZOLTPlugInItemTypes::Reports, "1D20FF437C5F40D49E4D00C74CA06E27",
         "Reports/Appointments Per Hour"},
        {ZOLTPlugInItemTypes::Reports, "283C87B807CC4B6985B5217355E8043F",
         "Reports/Number of Appointments"},
        {ZOLTPlugInItemTypes::Reports, "A875D1BB71884339B30713AC75EDC5EB",
         "Reports/Appointment Reminders"},
        {ZOLTPlugInItemTypes::Reports, "ECF28B84C87C41DF873FB00D79A1DCF8",
         "Reports/Appointment Time Breakdown"},
        {ZOLTPlugInItemTypes::Reports, "135BDDB712854D0FBE0474B8ADD94792",
         "Reports/Superbill By Appointments"},
        {ZOLTPlugInItemTypes::Reports, "77E873D14945469DB73C97D156B4CE92",
         "Reports/Appointment List"},
        {ZOLTPlugInItemTypes::QuickNav, "34A47388A93840778F7EA620DC887A63",
         "QuickNav/Finance Charges"},
        {ZOLTPlugInItemTypes::QuickNav, "4B004DF9146C43AAADCBAAC6715EA07F",
         "QuickNav/Employer Balance"},
    };
    for (const auto &L : Listed)
        Sweep.Visit(QLatin1String(L.Item), [&L] {
            TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
            // The manager's cache owns the items; the lists only point at them.
            TZOLTPlugInGroupList Groups{false};
            TZOLTPlugInItemList Items{false};
            Plugins.LoadItems(QLatin1String(L.Type), Groups, Items);
            if (TZOLTPlugInItem *Item =
                    Plugins.FindItem(QLatin1String(L.Type), QLatin1String(L.ID)))
                Plugins.ExecuteItem(*Item, QString());
        });
    // The demo's authorization of Marco's, as the Account tab's list opens it.
    Sweep.Visit(QStringLiteral("Authorization editor"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("Patient Authorizations"),
                                      QStringLiteral("A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"), nullptr);
        });
    });
    // The Claims Workshop's "Audit Trails" page, by the manager its data ID registers.
    Sweep.Visit(QStringLiteral("Audit Trail Manager"), [] {
        Guarded([] { ZOLTManagers()->Manage(QStringLiteral("Audit Trials"), nullptr); });
    });
    // The demo's finance-charge profile, as the finance charges' picker edits it.
    Sweep.Visit(QStringLiteral("Finance charge profile editor"), [] {
        Guarded([] {
            ZOLTEditors()->EditorEdit(QStringLiteral("FINANCECHARGEPROFILE"),
                                      QStringLiteral("6A0F3C1B9E2D4B7A8C5D1E2F3A4B5C6D"), nullptr);
        });
    });
    // The chart's merge item options, as a template editor's item properties open them: the
    // registered editor over the selected items' option lists.
    const struct {
        const char *ID;
        const char *Item;
    } MergeItemOptions[] = {
        {"CB0917C5B16F403AA074255DCA09325D", "Merge item options/Vaccination Options"},
        {"2FF30F6E435245C8A65FC795B83539FE", "Merge item options/Vital Item Options"},
        {"710A01251AF64E79AEB720EDF89BC895", "Merge item options/Allergy Item Options"},
        {"C2C118EF1DA8442EB8AD21757A6ECB84", "Merge item options/Medication List Options"},
        {"CD8ECE05F12A47FB9C88CEDAEE8F5558", "Merge item options/Active Problems List Options"},
    };
    for (const auto &M : MergeItemOptions)
        Sweep.Visit(QLatin1String(M.Item), [&M] {
            // The inserted item's options outlive the dialog, as the template's do.
            static TStringList Options;
            TInterfacePtr<IZOLTPlugInItemMailMergeOptionsUIIntf> UI;
            if (Supports(
                    ZOLTGlobals()->PlugInManager->CreateInstance(
                        ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI, QLatin1String(M.ID)),
                    UI))
                UI->EditOptions({&Options}, nullptr, nullptr);
        });
}

// The table, and the figures: items, windows opened, windows with faults.
int PrintTable(const QList<TWindowSweep::TRow> &Rows) {
    int Opened = 0, Faulty = 0;
    for (const auto &Row : Rows) {
        Opened += int(Row.Windows.size());
        Faulty += int(Row.FaultyWindows.size());
        std::printf("%-64s %s\n", qPrintable(Row.Item),
                    qPrintable(!Row.LeftOut.isEmpty()  ? QStringLiteral("left out: ") + Row.LeftOut
                               : Row.Windows.isEmpty() ? QStringLiteral("-")
                                                       : Row.Windows.join(u' ')));
        for (const QString &Note : Row.Notes)
            std::printf("    i %s\n", qPrintable(QString(Note).replace(u'\n', u' ')));
        for (const QString &Fault : Row.Faults)
            std::printf("    ! %s\n", qPrintable(Fault));
    }
    std::printf("sweep: %lld items, %d windows opened, faults in %d\n",
                static_cast<long long>(Rows.size()), Opened, Faulty);
    return Opened;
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
    for (const auto &[Module, Name] : {std::pair{KV_CHARTS_MODULE, "/KVCharts.kvp"},
                                       std::pair{KV_BILLING_MODULE, "/KVBilling.kvp"},
                                       std::pair{KV_SCHED_MODULE, "/KVSched.kvp"}})
        ASSERT_TRUE(
            QFile::link(QLatin1String(Module), Workstation.ProgramFolder() + QLatin1String(Name)));
    auto Connection = std::make_unique<TZOLTConnectionMW>();
    Connection->SetConnectionName(QStringLiteral("Practice server"));
    Connection->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
    Connection->SetServerAddr(QStringLiteral("127.0.0.1"));
    Connection->SetPort(Server.Port());
    Connection->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtHigh);
    Workstation.Service().Connections.push_back(std::move(Connection));

    TCaughtExceptions Caught;
    TWindowSweep Sweep(QCoreApplication::applicationDirPath() + QStringLiteral("/sweep"),
                       Caught.Messages);
    TKelvaStartOptions Options;
    Options.LoginAnswer = TKelvaLoginAnswer{
        QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server), {}};
    Options.LoginDelay = 0;
    Options.EventPollInterval = 50;
    Options.WarnNoDefaultPrinter = false;
    Options.VerifyCloseApp = false;
    Options.CrashReportFolder = Workstation.ProgramFolder() + QStringLiteral("/crash");
    Options.CreateGlobals = [](TZOLTApp *App) -> TKelvaAppGlobals * {
        return CreateZOLTGlobals<TSweepGlobals>(nullptr, App);
    };
    Options.MessageBox = [&Sweep](const TKelvaMainMessage &M) {
        Sweep.MainMessage(M);
        return M.Buttons == TZOLTMessageBoxButtons::fbYesNo ? TZOLTMessageBoxResult::frNo
                                                            : TZOLTMessageBoxResult::frOk;
    };
    Options.OnLoginWindow = [&Sweep](QWidget &Window) { Sweep.LoginWindow(Window); };
    bool Started = false;
    Options.OnLoginStateRefreshed = [&](TfrmMain &Main) {
        if (Started || !ZOLTGlobals() || !ZOLTGlobals()->Login || !ZOLTGlobals()->Login->LoggedIn())
            return;
        Started = true;
        QPointer<TfrmMain> Target = &Main;
        QTimer::singleShot(0, [&Sweep, Target] {
            if (!Target)
                return;
            SweepMainWindow(Sweep, *Target);
            Target->Close();
        });
    };

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    const int Opened = PrintTable(Sweep.Rows());
    for (const auto &Row : Sweep.Rows())
        EXPECT_TRUE(Row.Faults.isEmpty()) << Row.Item.toStdString() << ":\n  "
                                          << Row.Faults.join(QStringLiteral("\n  ")).toStdString();
    // The program's windows were reached (83 when this was written), not a login that failed
    // or a menu that no longer opens anything.
    EXPECT_GE(Opened, 80);
}

} // namespace

// The program's application, as in the program, on an offscreen desktop of the size the
// first-run test gives its X server, so that windows get the room a user's screen gives them.
int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir Dir;
    const QString Config = Dir.filePath(QStringLiteral("screen.json"));
    QFile File(Config);
    if (!File.open(QIODevice::WriteOnly))
        return 2;
    File.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1280,
                   "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    File.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(Config));
    TGuardedApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
