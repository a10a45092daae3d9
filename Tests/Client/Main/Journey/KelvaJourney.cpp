// A module that walks the real program through a practice's day, as a user does, with mouse
// clicks and key presses delivered through the windows (so a control covered by another, or a
// window blocked by a modal one, does not get them): the logins with their password changes,
// a patient found in the manager, the editor, Central from it, the chart's encounters and a
// note, its problems, the visit's vitals entered from its note editor, a lab order and a
// prescription from its plan, a visit billed from her account with a line entered in the line
// editor, a report's preview, the statement options with the demo's sets, the claims waiting to
// go in the Claims Manager, the logout and the next user's login. Each step waits for what it
// needs to see, never for a time, and is saved as a PNG.
//
// It acts only when KELVA_JOURNEY names the folder for its pictures and its result
// ("journey.ok", or "journey.failed" with the step and why); KELVA_JOURNEY_LOGINS names a file
// (0600) of two entries "User name: ", "Password: " and "New password: ", one a line, blank
// lines between: the first user logs in first, the second after the logout.

#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "UI/frxPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One entry of the logins file. Password is typed at the login and again as the current password
// when the program asks for a change. NewPassword is used only there, typed twice, and the login
// then carries on without being filled in again.
struct TJourneyUser {
    QString Name, Password, NewPassword;
};

// Makes a caption comparable: mnemonic marks go, line breaks become spaces and the ends are
// trimmed, so "&Add\nVisit" becomes "Add Visit". The texts the steps look for must be written in
// this form, without an ampersand.
QString Plain(QString Text) {
    return Text.remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// Takes null and answers false for it, so a lookup's result can be passed straight in. Visible
// here is Qt's meaning: a widget scrolled out of view or covered by another window still counts.
bool Shown(const QWidget *W) {
    return W && W->isVisible() && W->window()->isVisible();
}

// Gathers the shown widgets of a type below all top-level windows. A window is found itself only
// as the child of another one. What lies in a child window is reached from its parent window as
// well as from itself, so a widget may be listed twice; that does no harm to callers that look for
// a first match.
template <class T> QList<T *> All(const std::function<bool(T *)> &Pred = {}) {
    QList<T *> Found;
    for (QWidget *Top : QApplication::topLevelWidgets())
        for (T *W : Top->findChildren<T *>())
            if (Shown(W) && (!Pred || Pred(W)))
                Found << W;
    return Found;
}

// Qt promises no order for the top-level windows, so where several widgets could match, the
// predicate has to be narrow enough to name one. An empty predicate takes whichever shown widget
// of the type comes first.
template <class T> T *First(const std::function<bool(T *)> &Pred = {}) {
    const QList<T *> Found = All<T>(Pred);
    return Found.isEmpty() ? nullptr : Found.first();
}

// The shown MDI window whose caption holds Part, or is it.
QWidget *MdiWindow(const QString &Part, bool Exact = false) {
    // A part of the caption is enough by default. Exact is for captions contained in others:
    // "Diagnosis List" would also match "Diagnosis List Options", which is still open when the
    // preview is looked for.
    QMdiSubWindow *Sub = First<QMdiSubWindow>([&](QMdiSubWindow *S) {
        return Exact ? S->windowTitle() == Part : S->windowTitle().contains(Part);
    });
    // Hands back the widget inside the frame, since the steps search its children. Null when no
    // such window is shown; Button, Cell, LabelIn and the other searches inside a window accept
    // that null, so calls can be nested without a check between them.
    return Sub ? Sub->widget() : nullptr;
}

// Finds a button by its caption or its object name, whichever equals Text. Disabled ones are
// passed over, so a step whose condition uses this also waits until the button can be pressed.
QAbstractButton *Button(QWidget *In, const QString &Text) {
    if (!In)
        return nullptr;
    for (QAbstractButton *B : In->findChildren<QAbstractButton *>())
        if (Shown(B) && B->isEnabled() && (Plain(B->text()) == Text || B->objectName() == Text))
            return B;
    return nullptr;
}

// The index of the first cell showing Text in a shown view inside In.
std::pair<QAbstractItemView *, QModelIndex> Cell(QWidget *In, const QString &Text,
                                                 int Column = -1) {
    if (!In)
        return {};
    // The search is in the model, not in what is painted, so a row scrolled out of view is found
    // too; PressCell then scrolls to it. Only models set on shown views are looked at.
    for (QAbstractItemView *View : In->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel *Model = View->model();
        if (!Shown(View) || !Model)
            continue;
        // Rows and their children one level down (the inspector's rows are grouped).
        std::vector<QModelIndex> Parents{QModelIndex()};
        // The root comes first and then each top row, whose children hang from its column 0 by
        // Qt's convention. Deeper levels are not searched, and matches among the top rows win over
        // matches among their children.
        for (int R = 0; R < Model->rowCount(); ++R)
            Parents.push_back(Model->index(R, 0));
        for (const QModelIndex &Parent : Parents)
            for (int R = 0; R < Model->rowCount(Parent); ++R)
                for (int C = 0; C < Model->columnCount(Parent); ++C) {
                    // With Column given, the match only picks the row and the cell returned is
                    // another one in it. Looking for "Weight" with Column 1 finds the name in
                    // column 0 and returns the value cell beside it, ready to be clicked.
                    const QModelIndex Index = Model->index(R, C, Parent);
                    if (Plain(Index.data().toString()) == Text)
                        return {View, Column < 0 ? Index : Index.siblingAtColumn(Column)};
                }
    }
    // Nothing found gives a null view and an invalid index. Callers test the view, the first of
    // the pair, before using the index.
    return {};
}

// The events a person makes, sent to the window the widget is in, at the point.
// Each event lets the program run on, so the widget may be gone after the move.
void Press(QWidget *Widget, QPoint At, bool Double = false) {
    // Widget must not be null, but it may be deleted during the call: the pointer is guarded and
    // looked at again after the mouse move.
    QPointer<QWidget> W = Widget;
    QWidget *Top = W->window();
    // A window that has no native window yet cannot receive events, so the click is dropped
    // without a word. The following step then does not become ready, and its time limit reports
    // it.
    QWindow *Window = Top->windowHandle();
    if (!Window)
        return;
    // The events go to the native window, so the point is turned from the widget's coordinates
    // into those of its top-level window. Qt then finds the widget under that point itself.
    const QPoint In = W->mapTo(Top, At);
    QTest::mouseMove(Window, In);
    // The move may have run code that deleted the widget or put it into another window. The point
    // was worked out for the old window, so a click there could hit something else.
    if (!W || W->window()->windowHandle() != Window)
        return;
    if (Double)
        QTest::mouseDClick(Window, Qt::LeftButton, {}, In);
    else
        QTest::mouseClick(Window, Qt::LeftButton, {}, In);
}

// The index is a plain one and not kept up to date by the model, so it should come from a Cell
// call in the same action and not be held from one step to the next.
void PressCell(QAbstractItemView *View, const QModelIndex &Index, bool Double = false) {
    // Scrolling comes before the rectangle is asked for: visualRect depends on the scroll
    // position, and the centre of a row out of view would lie outside the viewport.
    View->scrollTo(Index);
    Press(View->viewport(), View->visualRect(Index).center(), Double);
}

// Widget only names the window and must not be null. The keys go to whatever has the focus in that
// window, so the caller first clicks the field or waits until it has the focus. Text should be
// Latin-1, since toLatin1 turns other characters into 0.
void Keys(QWidget *Widget, const QString &Text) {
    QPointer<QWidget> W = Widget;
    // The window is guarded apart from the widget, and both are looked at before each character,
    // because a key may close the window halfway through the text.
    QPointer<QWindow> Window = W->window()->windowHandle();
    // A capital comes with Shift, as from a keyboard (the login warns of Caps Lock otherwise).
    for (QChar C : Text)
        if (W && Window)
            QTest::keyClick(Window, C.toLatin1(), C.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

// What is shown, drawn from the windows themselves: an X server without a window manager
// keeps stale pixels.
void Save(const QString &FileName) {
    // Windows are painted at their screen positions, so the picture has the size of the primary
    // screen. Without a screen it is 1280 by 800.
    QScreen *Screen = QGuiApplication::primaryScreen();
    QPixmap Shot(Screen ? Screen->size() : QSize(1280, 800));
    Shot.fill(Qt::darkGray);
    QPainter Painter(&Shot);
    // The modal window is kept out of the list and added last, so the picture shows it in front of
    // the windows it blocks.
    QWidget *Modal = QApplication::activeModalWidget();
    // Built in painting order, the first one lowest: menus are appended and other windows put in
    // front of them, so that an open menu is painted over the window it belongs to.
    QList<QWidget *> Windows;
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->isVisible() && Window != Modal)
            (qobject_cast<QMenu *>(Window) ? Windows.append(Window) : Windows.prepend(Window));
    // The main window under everything.
    std::stable_sort(Windows.begin(), Windows.end(), [](QWidget *A, QWidget *B) {
        // True only when the left window has an MDI area and the right one has not, which moves
        // the main window to the start. The sort is stable, so the order of the menus and the
        // other windows made above is kept.
        return A->findChild<QMdiArea *>() && !B->findChild<QMdiArea *>();
    });
    if (Modal)
        Windows << Modal;
    for (QWidget *Window : Windows)
        Painter.drawPixmap(Window->geometry().topLeft(), Window->grab());
    // Painting has to be finished before the pixmap is written, as the painter still holds it
    // until then.
    Painter.end();
    Shot.save(FileName, "PNG");
}

// Runs the list of steps from a timer in the program's own event loop. Each tick first deals with
// a modal window, then asks whether the current step is ready; if so it takes the picture, moves
// on to the next step and posts the action. The action of one step is thus checked by the
// condition of the next.
class TJourney : public QObject {
public:
    TJourney(QString Folder, std::vector<TJourneyUser> Users)
        : FFolder(std::move(Folder))
        , FUsers(std::move(Users)) {
        // The steps are built before the timer runs, as a tick reads them by index. They are not
        // changed afterwards, so references into the list stay valid.
        BuildSteps();
        connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start(50);
        // The first step's time runs from here, so it covers the rest of the program's start and
        // the first login with its windows.
        FStepTime.start();
    }

private:
    // One stage of the walk. The order in the list is the order of the walk, and BuildSteps fills
    // the fields by position, so a new field has to go last with a default value.
    struct TStep {
        QString Name;
        // Asked at each tick until it answers yes, so it should only look and change nothing. Many
        // steps return a pointer they found, which counts as yes when it is not null.
        std::function<bool()> Ready;
        // Runs after the picture, from a later turn of the event loop. Things may have changed by
        // then, so the actions look up their widgets anew instead of keeping those the condition
        // found.
        std::function<void()> Act;
        // Saved when ready; none for a step that only waits.
        bool Picture = true;
    };

    // The index is held to the last entry. The list must not be empty, or the size less one would
    // wrap around; the module starts the journey with at least two users.
    const TJourneyUser &User() const { return FUsers[std::min<size_t>(FUser, FUsers.size() - 1)]; }

    // Posted, so that a window it opens modally runs its loop from the event loop, not from
    // inside this tick; the tick keeps coming there too.
    void Later(std::function<void()> Action) {
        // This object is the timer's context, so an action still waiting is dropped when the
        // journey is destroyed.
        QTimer::singleShot(0, this, [Action = std::move(Action)] { Action(); });
    }

    // Numbers the pictures in the order they are taken, steps and answered windows together, so
    // they sort by name: the seventh begins with 07. The counter goes up before it is used, so the
    // first is 01.
    void Picture(const QString &Name) {
        Save(QStringLiteral("%1/%2-%3.png")
                 .arg(FFolder)
                 .arg(++FShots, 2, 10, QLatin1Char('0'))
                 .arg(Name));
    }

    // Ends the run at the first fault. The ticks stop first, so that nothing more is clicked or
    // answered and the picture shows the state in which the fault was found.
    void Fail(const QString &Why) {
        FTimer.stop();
        // The index already stands at the step being waited for, so a message box set off by one
        // step's action is reported under the name of the next step. Past the last step the name
        // is "end".
        const QString Step = FAt < FSteps.size() ? FSteps[FAt].Name : QStringLiteral("end");
        Save(FFolder + QStringLiteral("/failed.png"));
        QFile Result(FFolder + QStringLiteral("/journey.failed"));
        if (Result.open(QIODevice::WriteOnly))
            Result.write((Step + QStringLiteral(": ") + Why + u'\n').toUtf8());
        Result.close();
        // Posted, so that the call that found the fault can return before the event loops are told
        // to leave. Exit code 3 marks a failed journey for whoever started the program.
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        // A window that keeps asking must not hold the run up.
        QTimer::singleShot(15000, [] { std::_Exit(3); });
    }

    // The windows the program asks with, answered as the user would; false for none.
    bool Answer(QWidget *Modal) {
        // No modal window gives false and the steps may go on. A window already answered gives
        // true, so the steps wait until it has gone. The remembered pointer turns null when its
        // window is deleted, so a new window at the same address is not taken for the old one.
        if (!Modal || Modal == FAnswered)
            return Modal && Modal == FAnswered;
        // Windows are told apart by the class name in their meta-object, so this module needs none
        // of their headers. A class that is renamed in the program has to be renamed here as well.
        const QString Class = QLatin1String(Modal->metaObject()->className());
        QPointer<QWidget> Target = Modal;
        // Each event lets the program run on, so the window may be gone after any of them.
        using TTarget = QPointer<QWidget>;
        // The window is marked as answered before the answer is posted, because the timer goes on
        // ticking while the answer is typed and would otherwise answer a second time. The picture
        // shows the window before anything is entered. It returns true so that callers can return
        // its result directly.
        const auto Act = [&](const QString &Name, std::function<void(const TTarget &)> Do) {
            FAnswered = Modal;
            Picture(Name);
            // Target and Do are copied into the posted action, which runs after Answer has
            // returned. Field, Ok and Yes hold no references of their own, so the copies made of
            // them stay good.
            Later([Target, Do] { Do(Target); });
            return true;
        };
        // Fills a field as a user would: click into it, select what is there, delete it, type. A
        // missing, disabled or read-only field is left alone, so a user name the window has fixed
        // does not stop the rest of the answer.
        const auto Field = [](const TTarget &W, const char *Name, const QString &Text) {
            QPointer<QLineEdit> Edit = W ? W->findChild<QLineEdit *>(QLatin1String(Name)) : nullptr;
            if (!Edit || !Edit->isEnabled() || Edit->isReadOnly())
                return;
            // The click gives the field the focus, which Keys depends on, since it sends its
            // characters to the window and not to the field.
            Press(Edit, Edit->rect().center());
            if (!Edit)
                return;
            // Old text is removed first, or a name remembered from an earlier login would be
            // joined to the new one.
            Edit->selectAll();
            QTest::keyClick(Edit->window()->windowHandle(), Qt::Key_Backspace);
            if (Edit)
                Keys(Edit, Text);
        };
        // Looks for the object name and not the caption, so the button is found whatever it says.
        // A button still disabled is not pressed.
        const auto Ok = [](const TTarget &W) {
            if (QAbstractButton *B = W ? Button(W, QStringLiteral("bbnOk")) : nullptr)
                Press(B, B->rect().center());
        };
        // A copy, because the answers run later and take it with them by value. They then use the
        // user who was current when the window was seen.
        const TJourneyUser U = User();
        // Accepts the database that the selector offers and changes nothing in it.
        if (Class == QLatin1String("TfrmDatabaseSelector"))
            return Act(QStringLiteral("database"), Ok);
        // After a password change this window is no longer the last one answered, as the message
        // and the change window came between, so it would be filled in again with the old
        // password. The password already in its field tells the two cases apart: returning true
        // just waits for the login to finish.
        if (Class == QLatin1String("TfrmLoginEntryCustom")) {
            // After a password change the login goes on by itself in the same window, filled in.
            if (auto *Password = Modal->findChild<QLineEdit *>(QStringLiteral("edtPassword"));
                Password && !Password->text().isEmpty())
                return true;
            return Act(QStringLiteral("login-") + U.Name, [=](const TTarget &W) {
                Field(W, "edtUserName", U.Name);
                Field(W, "edtPassword", U.Password);
                Ok(W);
            });
        }
        if (Class == QLatin1String("TfrmLoginChangePasswordCustom"))
            return Act(QStringLiteral("new-password-") + U.Name, [=](const TTarget &W) {
                Field(W, "edtCurrent", U.Password);
                Field(W, "edtNew", U.NewPassword);
                Field(W, "edtVerify", U.NewPassword);
                Ok(W);
            });
        // The visible labels are joined into one text, as a message may be spread over several.
        // The same text serves to recognise the question and to report it in a failure.
        QString Text;
        for (QLabel *L : Modal->findChildren<QLabel *>())
            if (L->isVisible())
                Text += L->text() + u' ';
        // A window not known here gets ten seconds to go away. Until then false is returned, so
        // the steps go on being looked at, and a window that only flashes up does no harm.
        if (Class != QLatin1String("TfrmMessageBox")) {
            // Another window asking (an error box of the toolkit's own): a fault once it stays.
            if (Modal != FUnknown) {
                // The clock starts anew for each different unknown window, so several short ones
                // in a row are not added together.
                FUnknown = Modal;
                FUnknownSince.restart();
            } else if (FUnknownSince.elapsed() > 10000) {
                Fail(QStringLiteral("a %1 stays open: %2").arg(Class, Text.simplified()));
                return true;
            }
            return false;
        }
        // Matches a part of the wording, so the questions below are known by their English text.
        // If a message is reworded in the program, the run ends with the new text in its result
        // until the part here is changed.
        const auto Says = [&](const char *Part) { return Text.contains(QLatin1String(Part)); };
        const auto Yes = [](const TTarget &W) {
            if (QAbstractButton *B = W ? Button(W, QStringLiteral("bbnYes")) : nullptr)
                Press(B, B->rect().center());
        };
        if (Says("password has expired"))
            return Act(QStringLiteral("password-expired"), Ok);
        // Noted as well as answered: LoginFollowedUp waits for this notice when there is no
        // default printer, because it comes after the main window is already shown.
        if (Says("There is no default printer")) {
            FPrinterNoticed = true;
            return Act(QStringLiteral("no-printer"), Ok);
        }
        // A line whose procedure has no fee in the patient's schedule is billed at 0.
        if (Says("The treatment price is currently set to zero"))
            return Act(QStringLiteral("treatment-zero-price"), Yes);
        // The answer comes from the tick, while the click on Logout is still being handled inside
        // the file menu's step.
        if (Says("Are you sure you want to log out?"))
            return Act(QStringLiteral("logout-question"), Yes);
        // Leaving the program is agreed to only once all steps are done. Asked any earlier, the
        // question falls through to the failure below, as the journey would be cut short.
        if (FAt >= FSteps.size() && Says("exit"))
            return Act(QStringLiteral("exit-question"), Yes);
        // Any other message box is taken as a fault at once, with its text as the reason. A
        // question that belongs to a new step needs its own case above.
        Fail(QStringLiteral("a message box said: ") + Text.simplified());
        return true;
    }

    // Runs every 50 ms, also inside the event loop of a modal window. It can therefore be entered
    // while a posted action is still at work, which is why the state is moved on before an action
    // is posted.
    void Tick() {
        // Modal windows come first, since they block the windows the steps work on. While an
        // answered one is still open the step is not looked at.
        if (Answer(QApplication::activeModalWidget()))
            return;
        // After the last step the ticks go on only to answer the question that closing the main
        // window may bring.
        if (FAt >= FSteps.size())
            return;
        TStep &Step = FSteps[FAt];
        if (!Step.Ready()) {
            // Generous for a loaded two-core machine; a step that never comes is a fault.
            if (FStepTime.elapsed() > 90000) {
                // The windows there were, to tell what the step waited for in vain.
                QStringList Windows;
                for (QMdiSubWindow *Sub : All<QMdiSubWindow>())
                    Windows << Sub->windowTitle() +
                                   (Sub->isVisible() ? QString() : QStringLiteral(" (hidden)"));
                Fail(QStringLiteral("not ready after 90 s; windows: ") +
                     Windows.join(QStringLiteral(", ")));
            }
            return;
        }
        // Taken between the condition and the action, so the picture shows what the condition saw.
        if (Step.Picture)
            Picture(Step.Name);
        // Moved on before the action is posted. The action may open a modal window and not return
        // for some time, and the ticks that come meanwhile must look at the next step, not run
        // this one again.
        ++FAt;
        // Each step gets 90 seconds of its own, counted from here. They include the action just
        // posted and any windows answered before the next condition holds.
        FStepTime.restart();
        if (Step.Act)
            Later(Step.Act);
    }

    // The label has to read exactly "User: " and the name. A modal window still open counts as not
    // logged in, since the main window cannot be used behind it.
    static bool LoggedInAs(const QString &Name) {
        return First<QLabel>([&](QLabel *L) {
                   return L->text() == QStringLiteral("User: ") + Name;
               }) != nullptr &&
               !QApplication::activeModalWidget();
    }

    // Searches all windows, so the caption should belong to one shown and enabled tool button at a
    // time. The caption is compared without mnemonic marks.
    static QToolButton *ToolButton(const QString &Text) {
        return First<QToolButton>(
            [&](QToolButton *B) { return B->isEnabled() && Plain(B->text()) == Text; });
    }
    // The account's Print button, the one whose menu holds the receipt.
    static QToolButton *PrintButton(QWidget *In) {
        // Other Print buttons may be shown in the same window, so the caption alone is not enough:
        // the menu has to hold Receipt. A null window gives an empty list and so null.
        for (QToolButton *B : In ? In->findChildren<QToolButton *>() : QList<QToolButton *>())
            if (Shown(B) && B->isEnabled() && Plain(B->text()) == QLatin1String("Print") &&
                B->menu())
                for (QAction *A : B->menu()->actions())
                    if (Plain(A->text()) == QLatin1String("Receipt"))
                        return B;
        return nullptr;
    }
    // The action of that text in a shown menu.
    static QAction *MenuAction(const QString &Text) {
        // Goes through the top-level widgets because an open menu is a window of its own, whether
        // or not it has a parent. A menu that is closed again gives null.
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Menu = qobject_cast<QMenu *>(Top); Menu && Menu->isVisible())
                for (QAction *A : Menu->actions())
                    if (Plain(A->text()) == Text)
                        return A;
        return nullptr;
    }
    // The bar's button of the window's action of that name.
    static QToolButton *ActionButton(QWidget *In, const QString &Name) {
        // Found by the object name of the button's default action, which tells apart buttons with
        // the same picture or caption and does not depend on the wording.
        for (QToolButton *B : In ? In->findChildren<QToolButton *>() : QList<QToolButton *>())
            if (Shown(B) && B->isEnabled() && B->defaultAction() &&
                B->defaultAction()->objectName() == Name)
                return B;
        return nullptr;
    }
    // The lab order editor's lab picker.
    static QComboBox *LabPicker() {
        // Each stage may be missing while the editor is being built, so each is checked before the
        // next. More than one entry is asked for, so a list that holds a single entry counts as
        // not filled yet.
        QWidget *Editor = MdiWindow(QStringLiteral("Add New Lab Order"));
        QWidget *Frame = Editor ? Editor->findChild<QWidget *>(QStringLiteral("fraLab")) : nullptr;
        QComboBox *Box = Frame ? Frame->findChild<QComboBox *>() : nullptr;
        return Box && Shown(Box) && Box->count() > 1 ? Box : nullptr;
    }
    // The visit editor's location picker, once its list is filled.
    static QComboBox *VisitLocationPicker() {
        QWidget *Editor = MdiWindow(QStringLiteral("Add New Visit"));
        QWidget *Frame =
            Editor ? Editor->findChild<QWidget *>(QStringLiteral("fraLocation")) : nullptr;
        // As with the lab picker, a single entry is not enough. Clicking earlier would open a list
        // without the location that the next step looks for.
        QComboBox *Box = Frame ? Frame->findChild<QComboBox *>() : nullptr;
        return Box && Shown(Box) && Box->count() > 1 ? Box : nullptr;
    }
    // A box of the line editor, shown and taking input.
    static QLineEdit *TreatmentBox(const QString &Name) {
        // Gives null until the editor is open and the box is enabled, so it serves both as a
        // step's condition and as the lookup in its action.
        QWidget *Editor = MdiWindow(QStringLiteral("Add New Treatment"));
        auto *Box = Editor ? Editor->findChild<QLineEdit *>(Name) : nullptr;
        return Box && Shown(Box) && Box->isEnabled() ? Box : nullptr;
    }
    // The entry of a shown drop-down list.
    static std::pair<QAbstractItemView *, QModelIndex> ListEntry(const QString &Text) {
        // A combo box shows its list in a window of its own, of a Qt class that is private and so
        // can only be asked for by name. Only an open list counts, and the entry is then found
        // like any other cell.
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top->isVisible() && Top->inherits("QComboBoxPrivateContainer"))
                if (auto Found = Cell(Top, Text); Found.first)
                    return Found;
        return {};
    }
    // The lab test manager the editor opened, wherever it shows.
    // A button of the encounter plan's "Add New" panel.
    static QPushButton *PlanButton(const QString &Text) {
        // The panel is checked as well as the caption, since words like "Medication" may stand on
        // buttons elsewhere. The caption is compared as it is, with any mnemonic mark left in.
        return First<QPushButton>([&](QPushButton *B) {
            return B->isEnabled() && B->text() == Text &&
                   B->parentWidget()->objectName() == QLatin1String("pnlAddNew");
        });
    }
    // Null until the editor is open and its search box is shown; the steps wait for it, click it
    // and then check that it has the focus.
    static QLineEdit *MedicationSearch() {
        QWidget *Editor = MdiWindow(QStringLiteral("Add New Medication"));
        auto *Search =
            Editor ? Editor->findChild<QLineEdit *>(QStringLiteral("edtSearch")) : nullptr;
        return Shown(Search) ? Search : nullptr;
    }
    // Whether a shown view inside In has a cell whose text holds Part.
    static bool CellWith(QWidget *In, const QString &Part) {
        for (QAbstractItemView *View :
             In ? In->findChildren<QAbstractItemView *>() : QList<QAbstractItemView *>()) {
            QAbstractItemModel *Model = View->model();
            if (!Shown(View) || !Model)
                continue;
            // Looks only at the first column of the rows below each top row, where Cell would also
            // look at the top rows and other columns. Here C counts those lower rows, not columns.
            for (int R = 0; R < Model->rowCount(); ++R) {
                const QModelIndex Parent = Model->index(R, 0);
                for (int C = 0; C < Model->rowCount(Parent); ++C)
                    if (Model->index(C, 0, Parent).data().toString().contains(Part))
                        return true;
            }
        }
        return false;
    }
    // The manager may be a window of its own or one inside the main window, so both are tried. The
    // other steps need not know which; null means it is closed.
    static QWidget *LabTests() {
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (Top->isVisible() &&
                Top->windowTitle().startsWith(QLatin1String("Lab Test Manager")))
                return Top;
        return MdiWindow(QStringLiteral("Lab Test Manager"));
    }
    // All the parts have to be in the same text box, so two halves of a note in different boxes do
    // not pass. An empty list of parts would match the first box shown.
    static QTextEdit *NoteWith(QWidget *In, const QStringList &Parts) {
        if (!In)
            return nullptr;
        for (QTextEdit *Edit : In->findChildren<QTextEdit *>()) {
            // The text keeps its line breaks, so no part may run across one; a passage that does
            // has to be given as two parts.
            const QString Text = Edit->toPlainText();
            if (Shown(Edit) && std::all_of(Parts.begin(), Parts.end(),
                                           [&](const QString &P) { return Text.contains(P); }))
                return Edit;
        }
        return nullptr;
    }

    // Logged in, and what follows a login shown: the set-up list opens, then the printer notice,
    // after the main window is ready; a window opened before them would end up behind the list.
    bool LoginFollowedUp(const QString &Name) const {
        // With a default printer no notice is expected and being logged in is enough. Without one,
        // the step holds until the notice has been answered. The flag is cleared at the logout, so
        // the second login waits for its own notice.
        return LoggedInAs(Name) && (FPrinterNoticed || !QPrinterInfo::defaultPrinter().isNull());
    }

    // A new practice's set-up list: closed, as a user would once he has read it.
    static void CloseInitialSetup() {
        // Does nothing when the list is not open, so the step also passes in a practice that does
        // not show it. The step after it waits until the window has gone.
        if (QAbstractButton *Close =
                Button(MdiWindow(QStringLiteral("Initial Setup")), QStringLiteral("Close")))
            Press(Close, Close->rect().center());
    }

    // The index of the shown tab bar's tab captioned Text, with the bar; none: -1.
    static std::pair<QTabBar *, int> TabBarWith(const QString &Text) {
        // Takes the first shown bar that has the caption, in whichever window. Captions are
        // compared exactly, without removing mnemonic marks.
        for (QTabBar *Bar : All<QTabBar>())
            for (int I = 0; I < Bar->count(); ++I)
                if (Bar->tabText(I) == Text)
                    return {Bar, I};
        return {nullptr, -1};
    }

    // A shown label inside In with exactly that text.
    static QLabel *LabelIn(QWidget *In, const QString &Text) {
        // The text must be equal to the last character, blanks included: the allergy headings
        // looked for begin with two of them.
        if (!In)
            return nullptr;
        for (QLabel *Label : In->findChildren<QLabel *>())
            if (Shown(Label) && Label->text() == Text)
                return Label;
        return nullptr;
    }

    // Without such a tab nothing is clicked. The next step then waits in vain and the failure
    // names it.
    static void PressTab(const QString &Text) {
        if (auto [Bar, Index] = TabBarWith(Text); Bar)
            Press(Bar, Bar->tabRect(Index).center());
    }

    // The free-slot finder, floating beside the book.
    static QWidget *SlotFinder() {
        // Known by its class name, as it floats in a window of its own that MdiWindow would not
        // find.
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (Shown(Window) &&
                qstrcmp(Window->metaObject()->className(), "TfrmAppointmentFinder") == 0)
                return Window;
        return nullptr;
    }
    // The appointment book, a window of its own beside the main window.
    static QWidget *SchedulerBook() {
        // Asked for anew at each use, since the book can be closed or rebuilt between two steps;
        // null means that it is not open.
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (Window->isVisible() &&
                qstrcmp(Window->metaObject()->className(), "TfrmScheduler") == 0)
                return Window;
        return nullptr;
    }

    // The navigator's shown item of that title, on the page shown now.
    static QToolButton *NavigatorItem(const QString &Title) {
        // Unlike ToolButton it does not ask for the button to be enabled. It serves as the sign
        // that the navigator has turned to the right page.
        return First<QToolButton>(
            [&](QToolButton *B) { return Shown(B) && Plain(B->text()) == Title; });
    }
    // The navigator's page of that title ("Management", "Libraries", ...), from its side tabs.
    static void ClickNavigatorPage(const QString &Title) {
        // The navigator is recognised by its tabs standing on the left side, a shape that tells it
        // from the tab bars the other steps use. If no page has the title, nothing is pressed.
        if (QTabBar *Pages = First<QTabBar>(
                [](QTabBar *B) { return Shown(B) && B->shape() == QTabBar::RoundedWest; }))
            for (int i = 0; i < Pages->count(); ++i)
                if (Plain(Pages->tabText(i)) == Title)
                    return Press(Pages, Pages->tabRect(i).center());
    }

    // Works only for an item on the page shown now, so a step that needs another page turns to it
    // first and waits with NavigatorItem.
    void ClickNavigator(const QString &Title) {
        if (QToolButton *Link =
                First<QToolButton>([&](QToolButton *B) { return Plain(B->text()) == Title; })) {
            // Scrolled to first, as a person would, when the page is longer than the bar.
            for (QWidget *Up = Link->parentWidget(); Up; Up = Up->parentWidget())
                if (auto *Scroll = qobject_cast<QScrollArea *>(Up)) {
                    // Without this the item's centre could lie outside the visible part of the
                    // page, and the click would reach whatever is there instead. Only the nearest
                    // scroll area is moved.
                    Scroll->ensureWidgetVisible(Link);
                    break;
                }
            Press(Link, Link->rect().center());
        }
    }

    // The whole walk as a table: a name for the picture, the condition, the action, and false
    // where no picture is wanted. Each condition looks for the result of the action before it. To
    // add a step, give it a condition that is not already true beforehand, or it would pass before
    // the program has reacted.
    void BuildSteps() {
        // The exact caption of the patient's chart window. The lambdas take it by value, as this
        // local is gone by the time they run.
        const QString Patient = QStringLiteral("Kelvaro Central - 7 - Chen, Linda Mei");
        FSteps = {
            {QStringLiteral("main-window"), [this] { return LoginFollowedUp(FUsers[0].Name); },
             CloseInitialSetup},
            {QStringLiteral("navigator"),
             [] { return !MdiWindow(QStringLiteral("Initial Setup")); },
             [this] { ClickNavigator(QStringLiteral("Patients")); }, false},
            {QStringLiteral("patient-manager"),
             [] {
                 return Cell(MdiWindow(QStringLiteral("Patient / Non-Patients Manager")),
                             QStringLiteral("Last Name"))
                     .first;
             },
             [] {
                 QWidget *Manager = MdiWindow(QStringLiteral("Patient / Non-Patients Manager"));
                 // Finds the criterion by its name but returns the value cell beside it, where the
                 // text has to go.
                 auto [Criteria, Row] = Cell(Manager, QStringLiteral("Last Name"), 1);
                 if (!Criteria)
                     return;
                 // The click puts the focus on the value cell; the typed characters then go to the
                 // focus of that window, not to a particular editor.
                 PressCell(Criteria, Row);
                 Keys(Criteria, QStringLiteral("Chen"));
                 // The search command is a tool bar action, so the button the bar made for it is
                 // looked up and clicked. The return leaves both loops at once, because the click
                 // runs the program on and the bars may have changed after it.
                 for (QToolBar *Bar : Manager->findChildren<QToolBar *>())
                     for (QAction *A : Bar->actions())
                         if (A->objectName() == QLatin1String("itmSearch"))
                             if (QWidget *B = Bar->widgetForAction(A))
                                 return Press(B, B->rect().center());
             }},
            {QStringLiteral("patients-found"),
             [] {
                 QWidget *Manager = MdiWindow(QStringLiteral("Patient / Non-Patients Manager"));
                 auto [Grid, Linda] = Cell(Manager, QStringLiteral("Linda"));
                 // The two expected first names must be there and a third, which the search should
                 // leave out, must not. The last part tells a finished search from a list that
                 // still shows everybody.
                 return Grid && Cell(Manager, QStringLiteral("Noah")).first &&
                        !Cell(Manager, QStringLiteral("Marco")).first;
             },
             [] {
                 auto [Grid, Linda] =
                     Cell(MdiWindow(QStringLiteral("Patient / Non-Patients Manager")),
                          QStringLiteral("Linda"));
                 // A double click opens the editor for the row; a single one would only select it.
                 if (Grid)
                     PressCell(Grid, Linda, true);
             }},
            {QStringLiteral("patient-editor"),
             [] {
                 QWidget *Editor = MdiWindow(QStringLiteral("Edit Patient / Non-Patient"));
                 // The editor's window may be there before its data, so a field holding the first
                 // name is waited for as well.
                 return Editor && First<QLineEdit>([](QLineEdit *E) {
                            return E->text() == QLatin1String("Linda");
                        }) &&
                        Button(Editor, QStringLiteral("Central"));
             },
             [] {
                 if (QAbstractButton *Central =
                         Button(MdiWindow(QStringLiteral("Edit Patient / Non-Patient")),
                                QStringLiteral("Central")))
                     Press(Central, Central->rect().center());
             }},
            // Central opens on its first group, Billing (before the appointments and the
            // chart), its account showing her records fee; her appointments are the next.
            {QStringLiteral("central"),
             [Patient] {
                 // The tab shows that the window is built and the charge that the account has been
                 // read. Both are needed before the tab is changed.
                 QWidget *Central = MdiWindow(Patient, true);
                 return Central && TabBarWith(QStringLiteral("Chart")).first &&
                        Cell(Central, QStringLiteral("Charge - Copy of medical records")).first;
             },
             [] { PressTab(QStringLiteral("Appointments")); }},
            // Her recall due in a month, still to be booked, and her coming asthma check.
            {QStringLiteral("central-appointments"),
             [Patient] {
                 QWidget *Central = MdiWindow(Patient, true);
                 // Three cells that come from the recall and from the appointment, so the page is
                 // not taken as ready when only one of the two lists is filled.
                 return Central && Cell(Central, QStringLiteral("1 Month")).first &&
                        Cell(Central, QStringLiteral("Needs Appointment")).first &&
                        Cell(Central, QStringLiteral("Dr. Whitfield")).first;
             },
             [] { PressTab(QStringLiteral("Chart")); }},
            {QStringLiteral("central-chart"),
             [Patient] {
                 auto [Bar, Index] = TabBarWith(QStringLiteral("Chart Explorer"));
                 return MdiWindow(Patient, true) && Bar && Bar->isVisible();
             },
             [] { PressTab(QStringLiteral("Summary")); }},
            // The Summary's allergies, never reviewed: the clinician reviews them.
            {QStringLiteral("summary-allergies"),
             [Patient] {
                 QWidget *Central = MdiWindow(Patient, true);
                 // Heading, sentence, a listed allergy and an enabled button together: the list
                 // has been read and still counts as not reviewed. A patient whose allergies were
                 // reviewed before would hold the run up here, so it needs fresh demo data.
                 return LabelIn(Central, QStringLiteral("  Allergies (Never Reviewed)")) &&
                        LabelIn(Central, QStringLiteral("Allergies have not been reviewed.")) &&
                        Cell(Central, QStringLiteral("Penicillin VK")).first &&
                        Button(Central, QStringLiteral("Reviewed"));
             },
             [Patient] {
                 if (QAbstractButton *Reviewed =
                         Button(MdiWindow(Patient, true), QStringLiteral("Reviewed")))
                     Press(Reviewed, Reviewed->rect().center());
             }},
            {QStringLiteral("allergies-reviewed"),
             [Patient] {
                 QWidget *Central = MdiWindow(Patient, true);
                 // The new heading must be there and the old sentence gone, so a half refreshed
                 // page does not pass.
                 return LabelIn(Central, QStringLiteral("  Allergies (Last Reviewed Today)")) &&
                        !LabelIn(Central, QStringLiteral("Allergies have not been reviewed."));
             },
             [] {
                 if (QToolButton *Process = ToolButton(QStringLiteral("Process Prescriptions")))
                     Press(Process, Process->rect().center());
             }},
            // Her prescriptions not yet sent anywhere: no pharmacy of her own, so the search of
            // all pharmacies; Next shows each prescription with its delivery method.
            {QStringLiteral("process-prescriptions"),
             [] {
                 QWidget *Wizard = MdiWindow(QStringLiteral("Process Prescriptions"), true);
                 auto *Search =
                     Wizard
                         ? Wizard->findChild<QRadioButton *>(QStringLiteral("rbSearchPharmacies"))
                         : nullptr;
                 // The choice of the search must already be made by the wizard itself. The step
                 // does not press it but checks that it is the default for this patient.
                 return LabelIn(Wizard, QStringLiteral("Step 1 of 3: Select Pharmacy")) && Search &&
                        Search->isChecked() && Button(Wizard, QStringLiteral("Next"));
             },
             [] {
                 if (QAbstractButton *Next =
                         Button(MdiWindow(QStringLiteral("Process Prescriptions"), true),
                                QStringLiteral("Next")))
                     Press(Next, Next->rect().center());
             }},
            {QStringLiteral("process-prescriptions-routes"),
             [] {
                 QWidget *Wizard = MdiWindow(QStringLiteral("Process Prescriptions"), true);
                 // One prescription by its drug and one delivery method are enough to show that
                 // the second page has been filled.
                 return LabelIn(Wizard, QStringLiteral("Step 2 of 3: Delivery Methods")) &&
                        Cell(Wizard, QStringLiteral("Amoxicillin")).first &&
                        Cell(Wizard, QStringLiteral("Print")).first;
             },
             [] {
                 // The wizard is left without being finished, so the prescriptions are not sent
                 // off in this run.
                 if (QAbstractButton *Cancel =
                         Button(MdiWindow(QStringLiteral("Process Prescriptions"), true),
                                QStringLiteral("Cancel")))
                     Press(Cancel, Cancel->rect().center());
                 // Changed in the same action as Cancel. The next condition looks in the chart
                 // window, so it holds only once the encounters are really shown.
                 PressTab(QStringLiteral("Chart Explorer"));
             }},
            {QStringLiteral("encounters"),
             [Patient] {
                 QWidget *Central = MdiWindow(Patient, true);
                 return Cell(Central, QStringLiteral("Sore throat")).first &&
                        Cell(Central, QStringLiteral("Asthma check")).first;
             },
             [Patient] {
                 auto [Grid, Visit] = Cell(MdiWindow(Patient, true), QStringLiteral("Sore throat"));
                 // A single click: the note of the chosen encounter then shows beside the list,
                 // and the next step reads it.
                 if (Grid)
                     PressCell(Grid, Visit);
             }},
            {QStringLiteral("encounter-note"),
             [Patient] {
                 // Two passages of the same note have to be in one text box, which shows that the
                 // whole note of the clicked encounter is there and not another one's.
                 return NoteWith(MdiWindow(Patient, true),
                                 {QStringLiteral("Sore throat and fever for three days"),
                                  QStringLiteral("Throat red with swollen tonsils")}) &&
                        ActionButton(MdiWindow(Patient, true), QStringLiteral("actEdit"));
             },
             [Patient] {
                 // The encounters bar's Edit, not the patient's.
                 if (QToolButton *Edit =
                         ActionButton(MdiWindow(Patient, true), QStringLiteral("actEdit")))
                     Press(Edit, Edit->rect().center());
             }},
            // The visit's vitals: the note editor's Manage Vitals, a new set of adult vitals
            // with the height she had last, the weight typed, the BMI worked out, saved.
            {QStringLiteral("note-editor"),
             [] { return ToolButton(QStringLiteral("Manage Vitals")); },
             [] {
                 if (QToolButton *Vitals = ToolButton(QStringLiteral("Manage Vitals")))
                     Press(Vitals, Vitals->rect().center());
             }},
            {QStringLiteral("vitals-manager"),
             [] {
                 QWidget *Manager = MdiWindow(QStringLiteral("Vital Reading Manager"));
                 // An earlier set of readings in the list shows that it has been read, and the Add
                 // button must be enabled before it can be pressed.
                 return Cell(Manager, QStringLiteral("03/04/2024")).first &&
                        ActionButton(Manager, QStringLiteral("itmAdd"));
             },
             [] {
                 if (QToolButton *Add =
                         ActionButton(MdiWindow(QStringLiteral("Vital Reading Manager")),
                                      QStringLiteral("itmAdd")))
                     Press(Add, Add->rect().center());
             }},
            {QStringLiteral("vital-groups"),
             [] { return MenuAction(QStringLiteral("Adult Vitals")); },
             [] {
                 if (QAction *Adults = MenuAction(QStringLiteral("Adult Vitals")))
                     if (auto *Menu = qobject_cast<QMenu *>(Adults->parent()))
                         Press(Menu, Menu->actionGeometry(Adults).center());
             }},
            {QStringLiteral("vitals-editor"),
             [] {
                 // The height comes from the earlier readings without being typed. Waiting for it
                 // matters because the body mass index below is worked out from it.
                 return Cell(MdiWindow(QStringLiteral("Add New Vitals")),
                             QStringLiteral("5 ft 4 in"))
                     .first;
             },
             [] {
                 auto [Rows, Weight] =
                     Cell(MdiWindow(QStringLiteral("Add New Vitals")), QStringLiteral("Weight"), 1);
                 // The click opens an editor in the value cell. The next step waits until that
                 // editor has the focus, as keys sent earlier would go elsewhere.
                 if (Rows)
                     PressCell(Rows, Weight);
             }},
            {QStringLiteral("vitals-weight"),
             [] {
                 // The window's focus: the X server gives the application none of its own.
                 QWidget *Editor = MdiWindow(QStringLiteral("Add New Vitals"));
                 auto *Edit =
                     Editor ? qobject_cast<QLineEdit *>(Editor->window()->focusWidget()) : nullptr;
                 // The focus must be on a line edit inside this editor. A line edit elsewhere in
                 // the main window, such as a search box, does not count.
                 return Edit && Editor->isAncestorOf(Edit);
             },
             [] {
                 QWidget *Editor = MdiWindow(QStringLiteral("Add New Vitals"));
                 // Only the number is typed; the unit is added by the program, as the next
                 // condition expects "148 lb". Return closes the cell's editor and takes the value
                 // over.
                 Keys(Editor, QStringLiteral("148"));
                 if (QWindow *Window = Editor ? Editor->window()->windowHandle() : nullptr)
                     QTest::keyClick(Window, Qt::Key_Return);
             },
             false},
            {QStringLiteral("vitals-typed"),
             [] {
                 QWidget *Editor = MdiWindow(QStringLiteral("Add New Vitals"));
                 // The index is worked out from both values: 5 ft 4 in is 64 inches, and 148 x 703
                 // / (64 x 64) = 104044 / 4096, which rounds to 25.4. Changing the weight or the
                 // demo's height means changing this text.
                 return Cell(Editor, QStringLiteral("148 lb")).first &&
                        Cell(Editor, QStringLiteral("25.4")).first;
             },
             [] {
                 if (QAbstractButton *Save = Button(MdiWindow(QStringLiteral("Add New Vitals")),
                                                    QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            // A lab order from the visit's plan: the lab chosen from its list, a test from the
            // lab's tests, saved; the plan shows it.
            {QStringLiteral("vitals-saved"),
             [] {
                 // The editor must be gone and the plan's button enabled again. Without the first
                 // part the step could pass while the vitals are still being saved.
                 return !MdiWindow(QStringLiteral("Add New Vitals")) &&
                        First<QPushButton>([](QPushButton *B) {
                            return B->isEnabled() && B->text() == QLatin1String("Lab Order");
                        });
             },
             [] {
                 if (QPushButton *Add = First<QPushButton>([](QPushButton *B) {
                         return B->isEnabled() && B->text() == QLatin1String("Lab Order");
                     }))
                     Press(Add, Add->rect().center());
             },
             false},
            {QStringLiteral("lab-order-editor"), [] { return LabPicker(); },
             [] {
                 if (QComboBox *Labs = LabPicker())
                     Press(Labs, Labs->rect().center());
             }},
            {QStringLiteral("lab-list"), [] { return ListEntry(QStringLiteral("City Lab")).first; },
             [] {
                 if (auto [List, Lab] = ListEntry(QStringLiteral("City Lab")); List)
                     PressCell(List, Lab);
             }},
            {QStringLiteral("lab-chosen"),
             [] {
                 // The test button counts only when it is enabled, so this waits for the editor to
                 // take the lab just chosen.
                 return ActionButton(MdiWindow(QStringLiteral("Add New Lab Order")),
                                     QStringLiteral("actAddTest"));
             },
             [] {
                 if (QToolButton *Add = ActionButton(MdiWindow(QStringLiteral("Add New Lab Order")),
                                                     QStringLiteral("actAddTest")))
                     Press(Add, Add->rect().center());
             }},
            {QStringLiteral("lab-tests"),
             [] {
                 return LabTests() &&
                        Cell(LabTests(), QStringLiteral("Complete blood count")).first;
             },
             [] {
                 QWidget *Tests = LabTests();
                 // The click selects the test's row, on which the Select command then works, so
                 // the two have to come in this order.
                 if (auto [Grid, Test] = Cell(Tests, QStringLiteral("Complete blood count")); Grid)
                     PressCell(Grid, Test);
                 // The manager is looked up again instead of using the pointer from above, as the
                 // click on the row has let the program run on.
                 if (QToolButton *Select = ActionButton(LabTests(), QStringLiteral("itmSelect")))
                     Press(Select, Select->rect().center());
             }},
            {QStringLiteral("lab-order-tests"),
             [] {
                 // The manager must be closed and the order must show the chosen test by its code.
                 // The code is fixed in the demo data together with the name looked for above.
                 return !LabTests() && Cell(MdiWindow(QStringLiteral("Add New Lab Order")),
                                            QStringLiteral("005009"))
                                           .first;
             },
             [] {
                 if (QAbstractButton *Save = Button(MdiWindow(QStringLiteral("Add New Lab Order")),
                                                    QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            {QStringLiteral("lab-order-saved"),
             [] {
                 // The plan lies in the note editor, so the whole MDI area is searched for the
                 // lab. The Medication button is part of the condition because the action needs it
                 // enabled.
                 return !MdiWindow(QStringLiteral("Add New Lab Order")) &&
                        Cell(First<QMdiArea>(), QStringLiteral("City Lab")).first &&
                        PlanButton(QStringLiteral("Medication"));
             },
             [] {
                 if (QPushButton *Add = PlanButton(QStringLiteral("Medication")))
                     Press(Add, Add->rect().center());
             },
             false},
            // A prescription from the plan: "amox" typed into the drug search, the doctor's
            // second quick entry of amoxicillin chosen, saved; the plan shows it.
            {QStringLiteral("medication-editor"), [] { return MedicationSearch(); },
             [] {
                 if (QLineEdit *Search = MedicationSearch())
                     Press(Search, Search->rect().center());
             },
             false},
            {QStringLiteral("medication-search"),
             [] {
                 // The window's focus: the X server gives the application none of its own.
                 QLineEdit *Search = MedicationSearch();
                 // Keys follow the window's focus, so the typing has to wait until the click on
                 // the search box has taken effect.
                 return Search && Search->window()->focusWidget() == Search;
             },
             [] {
                 QLineEdit *Search = MedicationSearch();
                 Keys(Search, QStringLiteral("amox"));
                 // Return starts the search for the letters typed; the next step waits for its
                 // result.
                 if (QWindow *Window = Search ? Search->window()->windowHandle() : nullptr)
                     QTest::keyClick(Window, Qt::Key_Return);
             },
             false},
            {QStringLiteral("medication-quick"),
             [] {
                 QWidget *Editor = MdiWindow(QStringLiteral("Add New Medication"));
                 // The caption carries the number of quick entries found, two in the demo data,
                 // and the cell is the one to be chosen. Another quick entry for this drug would
                 // change the caption and hold the step up.
                 return Button(Editor, QStringLiteral("Quick (2)")) &&
                        Cell(Editor, QStringLiteral("20 capsules")).first;
             },
             [] {
                 if (auto [Grid, Quick] = Cell(MdiWindow(QStringLiteral("Add New Medication")),
                                               QStringLiteral("20 capsules"));
                     Grid)
                     PressCell(Grid, Quick);
             }},
            {QStringLiteral("medication-chosen"),
             [] {
                 // The full instruction is shown by a label once the entry has been taken over,
                 // which tells this entry from the other one before it is saved.
                 return LabelIn(MdiWindow(QStringLiteral("Add New Medication")),
                                QStringLiteral("Take 1 capsule by mouth twice daily for 10 days"));
             },
             [] {
                 if (QAbstractButton *Save = Button(MdiWindow(QStringLiteral("Add New Medication")),
                                                    QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            {QStringLiteral("medication-saved"),
             [] {
                 return !MdiWindow(QStringLiteral("Add New Medication")) &&
                        CellWith(First<QMdiArea>(), QStringLiteral("twice daily for 10 days"));
             },
             [] {
                 // The note editor's own Close, beside Manage Vitals.
                 QToolButton *Vitals = ToolButton(QStringLiteral("Manage Vitals"));
                 // Other windows may have a Close button too. The right one is found through its
                 // neighbour: both sit in the same tool bar, so the search starts from the parent
                 // of Manage Vitals. Without that bar the list is empty and nothing is pressed.
                 QToolBar *Bar =
                     Vitals ? qobject_cast<QToolBar *>(Vitals->parentWidget()) : nullptr;
                 for (QToolButton *Close :
                      Bar ? Bar->findChildren<QToolButton *>() : QList<QToolButton *>())
                     if (Shown(Close) && Plain(Close->text()) == QLatin1String("Close"))
                         return Press(Close, Close->rect().center());
             },
             false},
            {QStringLiteral("note-closed"),
             [] { return !ToolButton(QStringLiteral("Manage Vitals")); },
             // The chart explorer's Problems tab, beside the encounters.
             [] { PressTab(QStringLiteral("Problems")); }},
            {QStringLiteral("problems"),
             [Patient] {
                 QWidget *Central = MdiWindow(Patient, true);
                 // The first problem's encounter note under the list.
                 return Cell(Central, QStringLiteral("Essential (primary) hypertension")).first &&
                        Cell(Central, QStringLiteral("Acute tonsillitis, unspecified")).first &&
                        NoteWith(Central,
                                 {QStringLiteral("E11.9 - Type 2 diabetes mellitus without "
                                                 "complications")});
             },
             [] { PressTab(QStringLiteral("Billing")); }},
            // A visit billed from her Billing tab: a new visit at the main location, one line of an
            // office visit entered in the line editor, saved.
            {QStringLiteral("account"),
             [] { return ToolButton(QStringLiteral("Add Transaction")); },
             [] {
                 // The button opens its menu; the entry is chosen in the next step, when the menu
                 // is on the screen.
                 if (QToolButton *Add = ToolButton(QStringLiteral("Add Transaction")))
                     Press(Add, Add->rect().center());
             },
             false},
            {QStringLiteral("account-add"), [] { return MenuAction(QStringLiteral("Add Visit")); },
             [] {
                 // The tab's own action, shown in the button's menu.
                 if (QAction *Visit = MenuAction(QStringLiteral("Add Visit")))
                     for (QWidget *Top : QApplication::topLevelWidgets())
                         if (auto *Menu = qobject_cast<QMenu *>(Top);
                             Menu && Menu->isVisible() && Menu->actions().contains(Visit))
                             return Press(Menu, Menu->actionGeometry(Visit).center());
             }},
            {QStringLiteral("visit-editor"), [] { return VisitLocationPicker(); },
             [] {
                 if (QComboBox *Locations = VisitLocationPicker())
                     Press(Locations, Locations->rect().center());
             }},
            {QStringLiteral("visit-locations"),
             [] { return ListEntry(QStringLiteral("Main Location")).first; },
             [] {
                 if (auto [List, Main] = ListEntry(QStringLiteral("Main Location")); List)
                     PressCell(List, Main);
             },
             false},
            {QStringLiteral("visit-location"),
             [] {
                 QComboBox *Locations = VisitLocationPicker();
                 // The box must show the chosen location before a line is added, and the button
                 // for adding must be enabled.
                 return Locations && Locations->currentText() == QLatin1String("Main Location") &&
                        Button(MdiWindow(QStringLiteral("Add New Visit")),
                               QStringLiteral("bbnAddTreatment"));
             },
             [] {
                 if (QAbstractButton *Add = Button(MdiWindow(QStringLiteral("Add New Visit")),
                                                   QStringLiteral("bbnAddTreatment")))
                     Press(Add, Add->rect().center());
             }},
            {QStringLiteral("treatment-editor"),
             [] { return TreatmentBox(QStringLiteral("edtProcedureCode")); },
             [] {
                 if (QLineEdit *Code = TreatmentBox(QStringLiteral("edtProcedureCode"))) {
                     // Click, code, then Tab, in that order: the click puts the focus in the box,
                     // and leaving the box with Tab makes the editor look the code up.
                     Press(Code, Code->rect().center());
                     Keys(Code, QStringLiteral("99213"));
                     if (Code)
                         QTest::keyClick(Code->window()->windowHandle(), Qt::Key_Tab);
                 }
             }},
            {QStringLiteral("treatment-procedure"),
             [] {
                 // The name is not typed; it comes from looking up the code. Waiting for it keeps
                 // the line from being saved before the procedure is known. A zero fee brings a
                 // question on saving, which Answer accepts.
                 QLineEdit *Name = TreatmentBox(QStringLiteral("edtProcedureCodeName"));
                 return Name &&
                        Name->text() ==
                            QLatin1String("Office visit, established patient, low complexity") &&
                        Button(MdiWindow(QStringLiteral("Add New Treatment")),
                               QStringLiteral("bbnSaveAndClose"));
             },
             [] {
                 if (QAbstractButton *Save = Button(MdiWindow(QStringLiteral("Add New Treatment")),
                                                    QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            {QStringLiteral("visit-line"),
             [] {
                 // The line editor must be closed and the visit must list the code. Saving the
                 // visit earlier could leave the line out.
                 return !MdiWindow(QStringLiteral("Add New Treatment")) &&
                        Cell(MdiWindow(QStringLiteral("Add New Visit")), QStringLiteral("99213"))
                            .first;
             },
             [] {
                 if (QAbstractButton *Save = Button(MdiWindow(QStringLiteral("Add New Visit")),
                                                    QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            {QStringLiteral("visit-saved"),
             [Patient] {
                 // The new visit has to show in the account and the Print button has to be
                 // enabled, as the receipt is asked for from this list.
                 return !MdiWindow(QStringLiteral("Add New Visit")) &&
                        Cell(MdiWindow(Patient, true), QStringLiteral("Visit")).first &&
                        PrintButton(MdiWindow(Patient, true));
             },
             [Patient] {
                 if (QToolButton *Print = PrintButton(MdiWindow(Patient, true)))
                     Press(Print, Print->rect().center());
             }},
            // Her receipt of the day, from the account's Print menu: the options for her.
            {QStringLiteral("account-print"), [] { return MenuAction(QStringLiteral("Receipt")); },
             [] {
                 if (QAction *Receipt = MenuAction(QStringLiteral("Receipt")))
                     for (QWidget *Top : QApplication::topLevelWidgets())
                         if (auto *Menu = qobject_cast<QMenu *>(Top);
                             Menu && Menu->isVisible() && Menu->actions().contains(Receipt))
                             return Press(Menu, Menu->actionGeometry(Receipt).center());
             },
             false},
            {QStringLiteral("receipt-options"),
             [] {
                 QWidget *Options = MdiWindow(QStringLiteral("Receipt Options"));
                 return Options && First<QLineEdit>([](QLineEdit *E) {
                            // The field holds something before the patient's name, so only the end
                            // of its text is compared. It shows that the options were opened for
                            // the patient on screen.
                            return E->text().endsWith(QLatin1String("Chen, Linda Mei"));
                        }) &&
                        Button(Options, QStringLiteral("bbnCancel"));
             },
             [] {
                 // Cancelled on purpose, so that nothing is printed; the step is about the options
                 // being filled in.
                 if (QAbstractButton *Cancel = Button(MdiWindow(QStringLiteral("Receipt Options")),
                                                      QStringLiteral("bbnCancel")))
                     Press(Cancel, Cancel->rect().center());
             }},
            // The billing office's claim profiles: the electronic one opened from its manager,
            // looked at and left as it was.
            {QStringLiteral("receipt-closed"),
             [] { return !MdiWindow(QStringLiteral("Receipt Options")); },
             [] { ClickNavigatorPage(QStringLiteral("Libraries")); }, false},
            {QStringLiteral("libraries"),
             [] { return NavigatorItem(QStringLiteral("Claim Profiles")); },
             [this] { ClickNavigator(QStringLiteral("Claim Profiles")); }},
            {QStringLiteral("claim-profile-manager"),
             [] {
                 // The manager opens without a list, so its search button is waited for and
                 // pressed to fill it.
                 return ActionButton(MdiWindow(QStringLiteral("Claim Profile Manager")),
                                     QStringLiteral("itmSearch"));
             },
             [] {
                 if (QToolButton *Search =
                         ActionButton(MdiWindow(QStringLiteral("Claim Profile Manager")),
                                      QStringLiteral("itmSearch")))
                     Press(Search, Search->rect().center());
             },
             false},
            {QStringLiteral("claim-profiles"),
             [] {
                 return Cell(MdiWindow(QStringLiteral("Claim Profile Manager")),
                             QStringLiteral("Electronic Claims"))
                     .first;
             },
             [] {
                 auto [Grid, Profile] = Cell(MdiWindow(QStringLiteral("Claim Profile Manager")),
                                             QStringLiteral("Electronic Claims"));
                 if (Grid)
                     PressCell(Grid, Profile, true);
             }},
            {QStringLiteral("claim-profile-editor"),
             [] {
                 QWidget *Editor = MdiWindow(QStringLiteral("Edit Claim Profile"));
                 return Editor && First<QLineEdit>([](QLineEdit *E) {
                            // The editor's window can be there before the profile is read, so the
                            // name in its field is waited for too.
                            return E->text() == QLatin1String("Electronic Claims");
                        }) &&
                        Button(Editor, QStringLiteral("bbnClose"));
             },
             // Nothing changed: the editor offers Close.
             [] {
                 if (QAbstractButton *Close =
                         Button(MdiWindow(QStringLiteral("Edit Claim Profile")),
                                QStringLiteral("bbnClose")))
                     Press(Close, Close->rect().center());
             }},
            {QStringLiteral("claim-profile-closed"),
             [] { return !MdiWindow(QStringLiteral("Edit Claim Profile")); },
             [] { ClickNavigatorPage(QStringLiteral("Management")); }, false},
            {QStringLiteral("management"),
             [] { return NavigatorItem(QStringLiteral("Reports and Graphs")); },
             [this] { ClickNavigator(QStringLiteral("Claims Workshop")); }, false},
            // The claims waiting by profile in the Claims Workshop; closed again, then the reports.
            {QStringLiteral("claims-workshop"),
             [] {
                 QWidget *Workshop = MdiWindow(QStringLiteral("Claims Workshop"));
                 // Counted to the end: the status bar gives the totals last.
                 if (!Workshop || !Cell(Workshop, QStringLiteral("Electronic Claims")).first)
                     return false;
                 // The label appears when the counting is finished. The profile's row alone would
                 // come too early, as it may be listed while the numbers are still being worked
                 // out.
                 for (QLabel *Label : Workshop->findChildren<QLabel *>())
                     if (Label->text().startsWith(QLatin1String("Claims: ")))
                         return true;
                 return false;
             },
             [this] {
                 // Closed by a call on the frame, unlike most steps, which press a button in the
                 // window. The caption is compared exactly so that no other window is closed.
                 if (QMdiSubWindow *Sub = First<QMdiSubWindow>([](QMdiSubWindow *S) {
                         return S->windowTitle() == QLatin1String("Claims Workshop");
                     }))
                     Sub->close();
                 // The navigator was turned to the Management page before the workshop was opened
                 // and still shows it, so the reports can be pressed at once.
                 ClickNavigator(QStringLiteral("Reports and Graphs"));
             }},
            {QStringLiteral("reports"),
             [] {
                 return Cell(MdiWindow(QStringLiteral("Reports and Graphs")),
                             QStringLiteral("Diagnosis List"))
                     .first;
             },
             [] {
                 auto [List, Report] = Cell(MdiWindow(QStringLiteral("Reports and Graphs")),
                                            QStringLiteral("Diagnosis List"));
                 if (List)
                     PressCell(List, Report, true);
             }},
            {QStringLiteral("report-options"),
             [] {
                 // The button being enabled is the sign that the options are ready; they are used
                 // as they come.
                 return Button(MdiWindow(QStringLiteral("Diagnosis List Options")),
                               QStringLiteral("Preview"));
             },
             [] {
                 if (QAbstractButton *Preview =
                         Button(MdiWindow(QStringLiteral("Diagnosis List Options")),
                                QStringLiteral("Preview")))
                     Press(Preview, Preview->rect().center());
             }},
            {QStringLiteral("report-preview"),
             [] {
                 QWidget *Preview = MdiWindow(QStringLiteral("Diagnosis List"), true);
                 // The preview's window appears before the report is finished, so at least one
                 // page is waited for.
                 TfrxPreview *Pages = Preview ? Preview->findChild<TfrxPreview *>() : nullptr;
                 // The options window stays open behind the preview for the next run.
                 return Pages && Pages->PageCount() > 0 && Shown(Pages);
             },
             // The list again, in front of the preview.
             [this] { ClickNavigator(QStringLiteral("Reports and Graphs")); }},
            {QStringLiteral("reports-again"),
             [] {
                 QMdiArea *Area = First<QMdiArea>();
                 // The list was open all the time, so finding it would prove nothing. It has to be
                 // the active window before its rows are double-clicked, or the preview in front
                 // would take the click.
                 return Area && Area->activeSubWindow() &&
                        Area->activeSubWindow()->windowTitle() ==
                            QLatin1String("Reports and Graphs") &&
                        Cell(MdiWindow(QStringLiteral("Reports and Graphs")),
                             QStringLiteral("Statements"))
                            .first;
             },
             [] {
                 // The statements from the same list: the demo's statement sets.
                 auto [List, Report] = Cell(MdiWindow(QStringLiteral("Reports and Graphs")),
                                            QStringLiteral("Statements"));
                 if (List)
                     PressCell(List, Report, true);
             }},
            {QStringLiteral("statement-options"),
             [] {
                 // One of the demo's statement sets, named by its first and last patient, shows
                 // that the sets have been worked out. The window is left open.
                 return Cell(MdiWindow(QStringLiteral("Statement Options")),
                             QStringLiteral("Alvarez, Marco Antonio - Brennan, Thomas J"))
                     .first;
             },
             // The claims waiting to go, from the navigator.
             [this] { ClickNavigator(QStringLiteral("Claims Manager")); }},
            {QStringLiteral("claims-manager"),
             [] {
                 // The navigator's item says "Claims Manager" but the window's caption is "Claim
                 // Manager"; both spellings are needed as they stand.
                 return Button(MdiWindow(QStringLiteral("Claim Manager"), true),
                               QStringLiteral("bbnSearch"));
             },
             [] {
                 if (QAbstractButton *Search =
                         Button(MdiWindow(QStringLiteral("Claim Manager"), true),
                                QStringLiteral("bbnSearch")))
                     Press(Search, Search->rect().center());
             }},
            {QStringLiteral("claims-manager-search"),
             [] {
                 return Cell(MdiWindow(QStringLiteral("Claim Manager"), true),
                             QStringLiteral("Kowalski, Adam"))
                     .first;
             },
             [this] {
                 // File > Logout: the next user logs in at this desk.
                 FUser = 1;
                 FPrinterNoticed = false;
                 // The captions of several buttons may read File, so one with a menu is asked for,
                 // which is the main window's.
                 if (QToolButton *File = First<QToolButton>([](QToolButton *B) {
                         return Plain(B->text()) == QLatin1String("File") && B->menu();
                     }))
                     Press(File, File->rect().center());
             }},
            {QStringLiteral("file-menu"),
             [] {
                 return First<QMenu>([](QMenu *M) {
                     for (QAction *A : M->actions())
                         if (Plain(A->text()) == QLatin1String("Logout"))
                             return true;
                     return false;
                 });
             },
             [] {
                 // The open menu is looked up again, as the condition's result is not kept. If it
                 // has closed meanwhile, the empty list below means that nothing is pressed.
                 QMenu *Menu = First<QMenu>([](QMenu *M) {
                     for (QAction *A : M->actions())
                         if (Plain(A->text()) == QLatin1String("Logout"))
                             return true;
                     return false;
                 });
                 // The click runs the logout and the next login before it returns; the menu's
                 // actions are gone by then.
                 for (QAction *A : Menu ? Menu->actions() : QList<QAction *>())
                     if (Plain(A->text()) == QLatin1String("Logout"))
                         return Press(Menu, Menu->actionGeometry(A).center());
             }},
            {QStringLiteral("next-user"), [this] { return LoginFollowedUp(FUsers[1].Name); },
             CloseInitialSetup},
            // The front desk starts the day in the appointment book, both doctors side by side.
            {QStringLiteral("next-user-navigator"),
             [] { return !MdiWindow(QStringLiteral("Initial Setup")); },
             [this] { ClickNavigator(QStringLiteral("Scheduler")); }, false},
            {QStringLiteral("scheduler"),
             [] { return SchedulerBook() && TabBarWith(QStringLiteral("By Resource")).first; },
             [this] {
                 // The tab is changed first and the command posted for a later turn, so the book
                 // has taken in the change before the editor is opened on it.
                 PressTab(QStringLiteral("By Resource"));
                 // A new appointment on the chosen cell, as the book's command opens it.
                 Later([] {
                     // Triggered from a posted action of its own, so that an editor which runs its
                     // own loop does not hold up the click on the tab.
                     if (QWidget *Book = SchedulerBook())
                         if (auto *Add =
                                 Book->findChild<QAction *>(QStringLiteral("actAddAppointment")))
                             Add->trigger();
                 });
             }},
            {QStringLiteral("appointment-editor"),
             [] {
                 // Searched among all widgets and not only the MDI windows, as the editor belongs
                 // to the book and not to the main window.
                 return First<QWidget>([](QWidget *W) {
                     return Shown(W) && W->windowTitle() == QLatin1String("Add New Appointment");
                 });
             },
             [this] {
                 // A new patient's first visit, booked by name.
                 QWidget *Editor = First<QWidget>([](QWidget *W) {
                     return Shown(W) && W->windowTitle() == QLatin1String("Add New Appointment");
                 });
                 // The choice of a new patient comes before the names are typed, since the name
                 // fields belong to it.
                 if (QAbstractButton *New = Button(Editor, QStringLiteral("rbnNew")))
                     Press(New, New->rect().center());
                 for (const auto &[Name, Text] :
                      {std::pair{"edtLastName", "Lefevre"}, std::pair{"edtFirstName", "Aimee"}})
                     if (auto *Box = Editor ? Editor->findChild<QLineEdit *>(QLatin1String(Name))
                                            : nullptr) {
                         // These two fields are given the focus and the keys directly, so unlike
                         // Keys this does not depend on what has the focus in the window.
                         Box->setFocus();
                         QTest::keyClicks(Box, QString::fromUtf8(Text));
                     }
                 if (QAbstractButton *Save = Button(Editor, QStringLiteral("bbnSaveAndClose")))
                     Press(Save, Save->rect().center());
             }},
            // Then the open time left, from the book's "Free Slot" once the editor is gone.
            {QStringLiteral("scheduler-again"),
             [] {
                 // The book must still be there and the appointment's editor gone, which shows
                 // that the new appointment was accepted.
                 return SchedulerBook() && !First<QWidget>([](QWidget *W) {
                            return Shown(W) &&
                                   W->windowTitle() == QLatin1String("Add New Appointment");
                        });
             },
             [] {
                 if (QWidget *Book = SchedulerBook())
                     if (auto *Find = Book->findChild<QAction *>(QStringLiteral("actFreeSlot")))
                         Find->trigger();
             }},
            {QStringLiteral("free-slot-finder"), [] { return SlotFinder() != nullptr; },
             [this] {
                 // The search is started and the rest posted, so that the click has been handled
                 // before the finder is closed.
                 if (QAbstractButton *Search = Button(SlotFinder(), QStringLiteral("btnSearch")))
                     Press(Search, Search->rect().center());
                 Later([this] {
                     // Finder and book are closed before the navigator is used, as they are
                     // windows beside the main one and could cover it.
                     if (QWidget *Finder = SlotFinder())
                         Finder->close();
                     if (QWidget *Book = SchedulerBook())
                         Book->close();
                     ClickNavigator(QStringLiteral("Kelvaro Central"));
                 });
             }},
            {QStringLiteral("next-user-central"),
             [] {
                 // The caption says that no patient is selected: the second user does not take
                 // over the chart the first one had open. A caption with a patient's name would
                 // hold the last step up.
                 return MdiWindow(QStringLiteral("Kelvaro Central - < No Patient Selected >"),
                                  true);
             },
             [this] {
                 // Written as the last act, before the main window is closed, so the file means
                 // that all the conditions were met. The picture of this step is already counted
                 // in the number written.
                 QFile Result(FFolder + QStringLiteral("/journey.ok"));
                 if (Result.open(QIODevice::WriteOnly))
                     Result.write(QByteArray::number(FShots) + " pictures\n");
                 Result.close();
                 // Closing the main window ends the program in the usual way. The step index is
                 // already past the end, so the question whether to exit is answered with Yes by
                 // the next ticks.
                 if (QWidget *Main = First<QMdiArea>() ? First<QMdiArea>()->window() : nullptr)
                     Main->close();
             }},
        };
    }

    QString FFolder;
    std::vector<TJourneyUser> FUsers;
    // Index of the user who logs in next or is logged in now: 0 from the start, 1 from the logout
    // on.
    size_t FUser = 0;
    std::vector<TStep> FSteps;
    // Index of the step being waited for, not of the last one done. When it equals the number of
    // steps the walk is over.
    size_t FAt = 0;
    QTimer FTimer;
    QElapsedTimer FStepTime;
    // The last modal window answered, kept so that it is answered once. It holds one window only:
    // when another was answered in between, the first one counts as new again.
    QPointer<QWidget> FAnswered;
    // The unknown modal window being watched, with the clock below saying for how long. It is null
    // at first, so the clock is started before it is ever read.
    QPointer<QWidget> FUnknown;
    QElapsedTimer FUnknownSince;
    // True once the notice about the missing printer was answered for the current login; cleared
    // before the next one.
    bool FPrinterNoticed = false;
    // Pictures taken so far with a number of their own, those of answered windows included; the
    // failure picture is not counted.
    int FShots = 0;
};

// Reads entries of three lines each. A file that cannot be opened gives an empty list, with which
// the journey does not start.
std::vector<TJourneyUser> ReadUsers(const QString &FileName) {
    std::vector<TJourneyUser> Users;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return Users;
    TJourneyUser User;
    for (const QString &Line : QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'))) {
        // Gives what follows the key, trimmed, or an empty string when the line begins
        // differently. Trimming also removes a carriage return, so files with Windows line ends
        // work. Keys are compared with their case, so "New password: " is not taken for "Password:
        // ".
        const auto Value = [&](const char *Key) {
            return Line.startsWith(QLatin1String(Key)) ? Line.mid(qsizetype(qstrlen(Key))).trimmed()
                                                       : QString();
        };
        // A blank line closes the entry, but only if it has a name. The exchange leaves an empty
        // entry behind, so two blank lines in a row add nothing, and a password cannot slip from
        // one user to the next.
        if (!Value("User name: ").isEmpty())
            User.Name = Value("User name: ");
        else if (!Value("Password: ").isEmpty())
            User.Password = Value("Password: ");
        else if (!Value("New password: ").isEmpty())
            User.NewPassword = Value("New password: ");
        else if (Line.trimmed().isEmpty() && !User.Name.isEmpty())
            Users.push_back(std::exchange(User, TJourneyUser()));
    }
    // The last entry need not be followed by a blank line, so it is added here if it is still
    // open.
    if (!User.Name.isEmpty())
        Users.push_back(User);
    return Users;
}

// Adds nothing of its own to the helper: the module has to present a plug-in to be loaded, while
// the work is done by the journey started below.
class TJourneyPlugIn : public TZOLTPlugInClientHelper {};

// Made at the first call and the same one each time after that, so the pointer handed out stays
// good as long as the module is loaded.
TJourneyPlugIn *PlugIn() {
    static TJourneyPlugIn Instance;
    return &Instance;
}

// Started when the program loads the module, ended when it unloads it.
struct TJourneyStart {
    // Runs in every program start that loads the module, so without the settings it must leave no
    // trace: the folder is created and the timer started only when all the conditions hold.
    TJourneyStart() {
        const QString Folder = qEnvironmentVariable("KELVA_JOURNEY");
        std::vector<TJourneyUser> Users = ReadUsers(qEnvironmentVariable("KELVA_JOURNEY_LOGINS"));
        // Two users are the least, as the steps ask for the second one by index. The application
        // object has to exist already for the timer and the windows. mkpath also succeeds for a
        // folder that is already there, so a second run writes into the same one.
        if (Folder.isEmpty() || Users.size() < 2 || !qApp || !QDir().mkpath(Folder))
            return;
        Journey = std::make_unique<TJourney>(Folder, std::move(Users));
    }
    // Empty when the program runs without a journey. Destroying it stops the timer and drops the
    // actions still waiting, so none of them runs after the module's code is gone.
    std::unique_ptr<TJourney> Journey;
};

// A global whose constructor runs while the module is being loaded. That has to happen in the
// thread of the user interface, as the timer made there ticks in that thread's event loop.
const TJourneyStart JourneyStart;

} // namespace

KV_PLUGIN_ENTRY(PlugIn)
