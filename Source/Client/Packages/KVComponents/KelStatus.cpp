/*
 * Runs a job while a modal dialog shows its stages, message and progress. Execute fills the dialog
 * from the stored properties and enters its event loop, where a one-shot timer calls
 * OnStartProcessing on the same thread. The job moves the display through the property setters and
 * can watch Canceled. EndModal ends the run, and Execute then frees the dialog and returns true
 * for mrOk alone. A job that pumps events may see the component or the dialog destroyed under it,
 * hence the checks after such calls.
 */
#include "KelStatus.h"

#include "KelButton.h"
#include "KelGauge.h"
#include "KelLabelList.h"

#include "UI/Guard.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

const TClassRegistrar KelStatusClasses({&TKelStatus::StaticClassInfo()});

// Holds the one handler used for messages and questions, created on first use. A question is
// answered with mrYes or mrNo, a plain message with mrCancel.
TKelStatusMessageBox &MessageBoxHandler() {
    static TKelStatusMessageBox handler = [](const QString &text, bool question) {
        if (!question) {
            QMessageBox::critical(nullptr, QString(), text, QMessageBox::Cancel);
            return mrCancel;
        }
        return QMessageBox::question(nullptr, QString(), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? mrYes
                   : mrNo;
    };
    return handler;
}

// Ends the run when the window the component sits on closes or goes while the job runs, so
// the job sees Canceled and the dialog does not outlive its window.
class TOwnerWindowWatch : public QObject {
public:
    TOwnerWindowWatch(TKelStatus *status, QWidget *window)
        : FStatus(status) {
        window->installEventFilter(this);
        // Covers a window that is deleted without ever getting a Close event.
        connect(window, &QObject::destroyed, this, [this] { Guarded([&] { EndRun(); }); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The event is noted, not swallowed: the window goes on to handle its own closing.
        if (event->type() == QEvent::Close)
            Guarded([&] { EndRun(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void EndRun() {
        TKelStatusForm *form = FStatus->KelStatusForm();
        // With no run, or one that already has a result, there is nothing to end. This also covers
        // a Close followed by the window's destruction.
        if (!form || form->Result() != mrNone)
            return;
        FStatus->Abort();
        // Abort calls the OnAbort handler, which may have changed the run, so the form is fetched
        // again instead of using the old pointer.
        if (TKelStatusForm *still = FStatus->KelStatusForm())
            still->EndModal(mrAbort);
    }

    TKelStatus *FStatus;
};

TKelButton *DialogButton(QWidget *parent, const QString &caption) {
    auto *button = new TKelButton(nullptr);
    button->SetParent(parent);
    button->SetCaption(caption);
    // Both buttons take the same place, because the dialog shows either Abort or OK.
    button->setGeometry(148, 56, 89, 33);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    button->setFont(f);
    return button;
}

} // namespace

// Returns the old handler so that the caller can put it back later. The new one is called without
// a check, so it must be callable.
TKelStatusMessageBox SetKelStatusMessageBox(TKelStatusMessageBox handler) {
    TKelStatusMessageBox previous = std::move(MessageBoxHandler());
    MessageBoxHandler() = std::move(handler);
    return previous;
}

const TEnumInfo &DialogBorderInfo() {
    static const TEnumInfo info(QStringLiteral("TDialogBorder"), {"dbDialog", "dbNone"});
    return info;
}

// --- the dialog

TKelStatusForm::TKelStatusForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    resize(390, 250);
    bvlEdge = new QFrame(this);
    bvlEdge->setFrameShape(QFrame::Box);
    bvlEdge->setGeometry(rect());
    KelLabelList = new TKelLabelList(nullptr);
    KelLabelList->SetParent(this);
    KelLabelList->setGeometry(4, 4, 381, 145);
    KelLabelList->SetAutoSizeHeight(true);
    KelLabelList->SetAutoSizeWidth(true);
    KelLabelList->SetItemSpacing(21);
    KelLabelList->SetItemBorderWidth(10);
    KelLabelList->SetSelectedStyles(SelectedStyle(TSelectedStyle::ssMakeBold) |
                                    SelectedStyle(TSelectedStyle::ssChangeColor));
    KelLabelList->SetSelectedTextColor(clCaptionText);
    KelLabelList->SetSelectedColor(clActiveCaption);
    KelLabelList->SetSelectedBoxColor(clBlack);
    // Message, gauge and buttons sit on this panel, so Execute can shift them together below the
    // stage list.
    pnlLower = new QFrame(this);
    pnlLower->setGeometry(4, 156, 377, 89);
    lblCurrentProcess = new QLabel(pnlLower);
    lblCurrentProcess->setGeometry(8, 0, 369, 13);
    lblCurrentProcess->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Gauge1 = new TKelGauge(nullptr);
    Gauge1->SetParent(pnlLower);
    Gauge1->setGeometry(42, 20, 303, 24);
    Gauge1->SetBoxCount(25);
    bbnAbort = DialogButton(pnlLower, QStringLiteral("Abort"));
    bbnOk = DialogButton(pnlLower, QStringLiteral("OK"));
    bbnOk->SetDefault(true);
    bbnOk->OnClick = [this](TObject *) { EndModal(mrOk); };
    bbnAbort->OnClick = [this](TObject *) { AbortClick(); };
    tmrModal = new QTimer(this);
    // Gives the dialog a quarter of a second to appear before the job takes over the thread.
    tmrModal->setInterval(250);
    tmrModal->setSingleShot(true);
    connect(tmrModal, &QTimer::timeout, this, [this] { Guarded([&] { TimerFired(); }); });
}

TKelStatusForm::~TKelStatusForm() {
    // The buttons and gauges have no owner component; their Qt parent frees them.
}

void TKelStatusForm::EndModal(TModalResult result) {
    // The first result wins. A late Abort or a closing owner window cannot change a run that has
    // already ended.
    if (FResult != mrNone)
        return;
    // Set before done(), so whatever done() sets off already sees the run as ended.
    FResult = result;
    done(result);
}

void TKelStatusForm::reject() {
    // No Cancel button and no border icons: Escape does not end the run.
}

void TKelStatusForm::closeEvent(QCloseEvent *event) {
    // Closing by the window system is refused until EndModal has set a result.
    if (FResult == mrNone)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TKelStatusForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Showing the dialog again must not start the job a second time.
    if (!RunOnce && !tmrModal->isActive())
        tmrModal->start();
}

void TKelStatusForm::AbortClick() {
    if (!KelStatus || FResult != mrNone || !KelStatus->AbortConfirmed())
        return;
    // The question box pumps events: the run may have ended meanwhile.
    if (!KelStatus || FResult != mrNone)
        return;
    KelStatus->Abort();
    // When the click arrives while the job pumps events, this hides the dialog, but exec() returns
    // only after the job has returned. A job that should stop early has to look at Canceled.
    EndModal(mrAbort);
}

void TKelStatusForm::TimerFired() {
    tmrModal->stop();
    if (RunOnce || !KelStatus)
        return;
    // Set before the job starts, so that events it pumps cannot start it again.
    RunOnce = true;
    TKelStatus *status = KelStatus;
    // The shared flag outlives the component and can be read after the component is gone; the
    // QPointer below does the same for the dialog.
    const std::shared_ptr<bool> alive = status->FAlive;
    const QPointer<TKelStatusForm> self(this);
    FJobRunning = true;
    bool raised = false;
    try {
        status->OnStartProcessing();
    } catch (...) {
        // The dialog is ended before the error is reported. HandleException gets no argument, so
        // it has to run inside the catch block, where the exception is still current.
        raised = true;
        if (self)
            EndModal(mrAbort);
        HandleException();
    }
    // The job pumped events: the component or this dialog may be gone.
    if (!self)
        return;
    // Writes to the dialog, so it must stay behind the check of self.
    FJobRunning = false;
    if (raised || FResult != mrNone)
        return;
    // Has to come before the first use of status below, which would otherwise read a destroyed
    // component.
    if (!*alive || !KelStatus) {
        EndModal(mrAbort);
        return;
    }
    // Covers a job that called Abort or set Canceled itself: the dialog is still open then and has
    // to be ended here.
    if (status->Canceled) {
        EndModal(mrAbort);
    } else if (status->WaitWhenFinished()) {
        // The dialog stays open with the final state showing, and the run ends when OK is clicked.
        // Abort goes away because nothing is left to stop.
        bbnOk->SetVisible(true);
        bbnAbort->SetVisible(false);
        bbnOk->setFocus();
    } else {
        EndModal(mrOk);
    }
}

// --- the component

KV_BEGIN_CLASS(TKelStatus, TComponent)
    .Property("FormCaption", &TKelStatus::FormCaption, &TKelStatus::SetFormCaption)
    .Property("StatusMessage", &TKelStatus::StatusMessage, &TKelStatus::SetStatusMessage)
    .Property("Progress", &TKelStatus::Progress, &TKelStatus::SetProgress)
    .Property("CurrentStage", &TKelStatus::CurrentStage, &TKelStatus::SetCurrentStage)
    .Property("WaitWhenFinished", &TKelStatus::WaitWhenFinished, &TKelStatus::SetWaitWhenFinished)
    .Property("GaugeVisible", &TKelStatus::GaugeVisible, &TKelStatus::SetGaugeVisible)
    .Add(ColorPropInfo<TKelStatus>("GaugeBoxColor", &TKelStatus::GaugeBoxColor,
                                   &TKelStatus::SetGaugeBoxColor, clActiveCaption))
    .Property("AbortButton", &TKelStatus::AbortButton, &TKelStatus::SetAbortButton)
    .Property("ConfirmAbort", &TKelStatus::ConfirmAbort, &TKelStatus::SetConfirmAbort)
    .Enum("DialogBorderStyle", DialogBorderInfo(), &TKelStatus::DialogBorderStyle,
          &TKelStatus::SetDialogBorderStyle)
    .Property("DialogXPos", &TKelStatus::DialogXPos, &TKelStatus::SetDialogXPos)
    .Default(-1)
    .Property("DialogYPos", &TKelStatus::DialogYPos, &TKelStatus::SetDialogYPos)
    .Default(-1);
KV_END_CLASS

TKelStatus::TKelStatus(TComponent *owner)
    : TComponent(owner)
    , FFormCaption(QStringLiteral("Processing"))
    , FStatusMessage(QStringLiteral("Please wait..."))
    , FStages(std::make_unique<TStringList>())
    , FGaugeBoxColor(clActiveCaption)
    , FAlive(std::make_shared<bool>(true)) {}

TKelStatus::~TKelStatus() {
    *FAlive = false;
    // The watch calls back into this component, so it goes before the rest is taken apart.
    delete FOwnerWatch;
    if (FKelStatusForm) {
        // Freed while its dialog's loop is on the stack (the job pumped events and the owner
        // went): end the loop and let the dialog go once it has returned.
        FKelStatusForm->KelStatus = nullptr;
        FKelStatusForm->EndModal(mrAbort);
        FKelStatusForm->deleteLater();
    }
}

bool TKelStatus::Execute() {
    // One run at a time: a call made while the dialog is open, for instance from the job itself,
    // returns false and leaves that run alone.
    if (FKelStatusForm)
        return false;
    if (!OnStartProcessing) {
        MessageBoxHandler()(QStringLiteral("No OnStartProcessing event handler is defined."),
                            false);
        return false;
    }
    // Copied to the stack because the component may be destroyed inside exec(), and its own member
    // with it.
    const std::shared_ptr<bool> alive = FAlive;
    // Not a child of the owner's window: Qt would free it with that window while the job
    // still runs in it.
    const QPointer<TKelStatusForm> form = new TKelStatusForm(nullptr);
    FKelStatusForm = form;
    form->setWindowTitle(FFormCaption);
    form->bbnOk->SetVisible(false);
    form->bbnAbort->SetVisible(FAbortButton);
    if (FDialogBorderStyle == TDialogBorder::dbNone) {
        // setWindowFlags hides a visible window, so the border is chosen before exec() shows the
        // dialog. The drawn edge then stands in for the missing frame.
        form->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        form->bvlEdge->setVisible(true);
    } else {
        form->bvlEdge->setVisible(false);
    }
    if (FStages->Count() > 0) {
        form->KelLabelList->SetVisible(true);
        form->KelLabelList->SetItems(*FStages);
        // A run starts with no stage marked, whatever CurrentStage holds; the job marks one
        // through SetCurrentStage.
        form->KelLabelList->SetSelectedItem(0);
        // SetItems has already sized the list, so its height can be used. Three labels 13 high
        // make the list 75 high, which puts the panel at 4 + 75 + 5 = 84 and makes the dialog 84 +
        // 89 + 5 = 178 high.
        form->pnlLower->move(form->pnlLower->x(),
                             form->KelLabelList->y() + form->KelLabelList->height() + 5);
        form->resize(form->width(), form->pnlLower->y() + form->pnlLower->height() + 5);
    } else {
        form->KelLabelList->SetVisible(false);
        form->pnlLower->move(form->pnlLower->x(), 10);
        form->resize(form->width(), 110);
    }
    form->bvlEdge->setGeometry(form->rect());
    // Centring uses the dialog's size, so this must follow the resizing above.
    PlaceDialog();
    form->Gauge1->SetVisible(FGaugeVisible);
    form->Gauge1->SetProgress(FProgress);
    form->Gauge1->SetBoxColor(FGaugeBoxColor);
    form->lblCurrentProcess->setText(FStatusMessage);
    // TimerFired does nothing without this link, so it has to be set before exec().
    form->KelStatus = this;
    // Clears what an earlier run left behind.
    Canceled = false;
    // An owner that is not a control has no window to watch.
    if (auto *control = dynamic_cast<TControl *>(Owner()))
        WatchOwnerWindow(control->Widget()->window());

    form->exec();

    // If the component went during the run, no member may be touched from here on; its destructor
    // has already arranged for the dialog to be freed.
    if (!*alive)
        return false;
    // A dialog deleted by someone else during the run counts as aborted.
    const TModalResult result = form ? form->Result() : mrAbort;
    Canceled = result != mrOk;
    delete FOwnerWatch;
    FOwnerWatch = nullptr;
    delete form.data();
    // Lets the next Execute pass its first check.
    FKelStatusForm = nullptr;
    return result == mrOk;
}

void TKelStatus::WatchOwnerWindow(QWidget *window) {
    delete FOwnerWatch;
    FOwnerWatch = window ? new TOwnerWindowWatch(this, window) : nullptr;
}

// Marks the run as cancelled but does not close the dialog. AbortClick and the window watch call
// EndModal afterwards; if the job calls this itself, TimerFired ends the dialog once the job
// returns. Canceled is set first, so the OnAbort handler already sees it.
void TKelStatus::Abort() {
    Canceled = true;
    if (OnAbort)
        OnAbort(this);
}

bool TKelStatus::AbortConfirmed() {
    if (!FConfirmAbort)
        return true;
    // A handler replaces the built-in question. The answer starts as true, so a handler that
    // leaves it alone agrees to the abort.
    if (OnAbortQuery) {
        bool abortProcess = true;
        OnAbortQuery(abortProcess);
        return abortProcess;
    }
    return MessageBoxHandler()(QStringLiteral("Are you sure you want to abort process?"), true) ==
           mrYes;
}

void TKelStatus::PlaceDialog() {
    if (!FKelStatusForm)
        return;
    QWidget *form = FKelStatusForm;
    // A negative position means centred, decided for each axis on its own.
    const bool centreX = FDialogXPos < 0, centreY = FDialogYPos < 0;
    if (centreX || centreY) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // Centres both axes, and the moves below then put back an axis that has a fixed position.
        // A 390 x 110 dialog on a 1024 x 768 screen goes to 316, 328; with DialogXPos 100 it ends
        // at 100, 328.
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    if (!centreX)
        form->move(FDialogXPos, form->y());
    if (!centreY)
        form->move(form->x(), FDialogYPos);
}

void TKelStatus::SetFormCaption(const QString &value) {
    FFormCaption = value;
    if (FKelStatusForm)
        FKelStatusForm->setWindowTitle(value);
}

// As in the other setters here, the value is kept for the next Execute and also goes to an open
// dialog. The label repaints once the job lets events through.
void TKelStatus::SetStatusMessage(const QString &value) {
    FStatusMessage = value;
    if (FKelStatusForm)
        FKelStatusForm->lblCurrentProcess->setText(value);
}

void TKelStatus::SetProgress(int value) {
    FProgress = value;
    if (FKelStatusForm)
        FKelStatusForm->Gauge1->SetProgress(value);
}

void TKelStatus::SetStages(const TStrings &value) {
    FStages->Assign(value);
    if (FKelStatusForm)
        FKelStatusForm->KelLabelList->SetItems(*FStages);
}

void TKelStatus::SetCurrentStage(int value) {
    // Stored as given; the list limits what it shows to the number of stages.
    FCurrentStage = value;
    if (FKelStatusForm)
        FKelStatusForm->KelLabelList->SetSelectedItem(value);
}

void TKelStatus::SetGaugeVisible(bool value) {
    FGaugeVisible = value;
    if (FKelStatusForm)
        FKelStatusForm->Gauge1->SetVisible(value);
}

void TKelStatus::SetAbortButton(bool value) {
    FAbortButton = value;
    if (FKelStatusForm)
        FKelStatusForm->bbnAbort->SetVisible(value);
}

void TKelStatus::SetDialogXPos(int value) {
    // A negative value resets both axes: with X 100 and Y 50, setting X to -5 leaves both at -1
    // and centres an open dialog. A value of 0 or more fixes this axis and leaves the other alone.
    if (value < 0) {
        FDialogXPos = FDialogYPos = -1;
    } else {
        FDialogXPos = value;
    }
    if (!FKelStatusForm)
        return;
    if (value < 0)
        PlaceDialog();
    else
        FKelStatusForm->move(value, FKelStatusForm->y());
}

void TKelStatus::SetDialogYPos(int value) {
    // Mirrors SetDialogXPos, so centring either axis gives up a fixed position on the other.
    if (value < 0) {
        FDialogXPos = FDialogYPos = -1;
    } else {
        FDialogYPos = value;
    }
    if (!FKelStatusForm)
        return;
    if (value < 0)
        PlaceDialog();
    else
        FKelStatusForm->move(FKelStatusForm->x(), value);
}

void KelStatus::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelStatus::StaticClassInfo()});
}
