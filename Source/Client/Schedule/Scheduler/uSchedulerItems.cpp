// The scheduler window's item operations: the commands of the pop-up and the tool bar, moves and
// resizes through the scheduling service, status changes and exam rooms, delete, cut, copy and
// paste, the workspace and the refreshes.
#include "uScheduler.h"
#include "Appointment.Editor.h"

#include "uAppointmentDataClient.h"
#include "uAppointmentDataSchedule.h"
#include "uScheduleNeighbourWindows.h"
#include "uSchedulerSvcClient.h"

#include "uCrossModuleIncludeScheduleClient.h"
#include "uEncounterData.h"
#include "uFollowUpInclude.h"
#include "uModuleShell.h"
#include "uPatientEditor.h"
#include "uPatientProcedures.h"
#include "uTaskInclude.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTAppMessages.h"
#include "uZOLTForm.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTTimerPool.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/Planner.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// This is the default permission key of SiAllowed, so a check without a named key asks about
// appointments.
const QString SiAppointmentsKey = QStringLiteral("Appointments");
// One string serves two lookups: HandMessageEx compares it with the type of an incoming message,
// and DeleteScheduledItem finds the event editor by it. The two uses must stay in step.
const QString SiEventsKey = QStringLiteral("Scheduler Events");
// It names both the permission checked before "Manage Exam Rooms" is offered and the manager that
// entry opens.
const QString SiExamRoomsKey = QStringLiteral("Exam Rooms");
// Drawn beside an exam room whose row carries an APPOINTMENTID above zero.
constexpr int SiInRoomImage = 14;
// The book's own pictures: to be rebooked, and a follow-up to book.
constexpr int SiParkedImage = 11;
constexpr int SiTaskImage = 12;
// The list that starts the drag and the planner's drag-over and drop handlers must agree on this
// format. Its payload is the row's index in FWorkspace as decimal text, for example "3".
constexpr char SiWorkspaceMime[] = "application/x-kelva-scheduler-workspace-row";

// The pop-up's status entries, in menu order.
const struct {
    // The code stored as the appointment's status and sent to the scheduling service. "I" is also
    // compared by value when the menu is built, to place the exam-room sub-menu.
    const char *Letter;
    const char *Caption;
    // Becomes the action's object name, by which it can be found among the form's children.
    const char *Name;
} SiStatusEntries[] = {{"S", "Scheduled (Default)", "actStatusScheduled"},
                       {"A", "Arrived", "actStatusArrived"},
                       {"W", "With Nurse", "actStatusWithNurse"},
                       {"I", "In Room", "actStatusInRoom"},
                       {"B", "Being Seen", "actStatusBeingSeen"},
                       {"H", "Waiting To Checkout", "actStatusCheckout"},
                       {"V", "Visit Complete", "actStatusComplete"},
                       {"R", "Rescheduled", "actStatusRescheduled"},
                       {"N", "No Show", "actStatusNoShow"}};

// Rights are looked up under the form's name plus a key. Cut, cancel and delete pass Silent as
// false because the user has just given a command; building the room menu and pasting pass true
// and deal with a refusal themselves.
bool SiAllowed(TZOLTPermissionFlag Flag, bool Silent, const QString &Key = SiAppointmentsKey) {
    return ZOLTCheckPermission(QStringLiteral("TfrmScheduler"), Key, Flag, Silent);
}

// Gives 0 while there are no globals or no login, so the follow-up query of LoadWorkspace then
// simply asks for the tasks of user 0.
int SiLoggedInUser() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

// A date-time is a count of days with the time as its fraction, so 45000.75 gives 0.75, which is
// 18:00. Rounding down keeps the result from 0 up to, but not including, 1.
double SiTimePart(TDateTime Value) {
    return Value.Value() - std::floor(Value.Value());
}

// Whole minutes from one time of day to another; an end at midnight ends the day.
int SiMinutesBetween(TDateTime Start, TDateTime End) {
    // Both values are cut to their time of day before they are compared, since callers may hand in
    // times with or without a date.
    double From = SiTimePart(Start), To = SiTimePart(End);
    // An end at midnight has the time part 0, which would make the difference negative. From 23:00
    // to 00:00 of the next day, To is raised from 0 to 1 and the result is 60 minutes. The full
    // values are compared because the time parts alone cannot show that the end lies later.
    if (To <= From && End.Value() > Start.Value())
        To = 1.0;
    // Fractions such as 20/1440 have no exact binary form, so the product may come out just below
    // 20. Rounding gives 20 where a plain cast could give 19.
    return int(std::lround((To - From) * 1440));
}

// Any date in Time is dropped first. The sum is not folded back into the day: 23:30 plus 45
// minutes gives about 1.0104, which is 00:15 one day on.
TDateTime SiPlusMinutes(TDateTime Time, int Minutes) {
    return TDateTime(SiTimePart(Time) + Minutes / 1440.0);
}

// Fixes the trailing arguments the book doesn't vary. Of the callers here, ConfirmDelete is the
// one that uses the answer.
TZOLTMessageBoxResult SiBox(const QString &Caption, const QString &Title, const QString &Text,
                            const QString &SolutionTitle, const QString &Solution,
                            TZOLTMessageBoxKind Kind, TZOLTMessageBoxButtons Buttons,
                            TZOLTFormHandler *Handler) {
    return AppMsgBox(Caption, Title, Text, SolutionTitle, Solution, Kind, Buttons, 0, 0, false,
                     Handler);
}

// The workspace list: rows drawn on four lines, dragged as their index.
class TWorkspaceList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Just the first item's row number travels, so one row is moved per drag. With no items the
    // data carries no format at all, and the planner's drag-over handler refuses it. Qt's drag
    // takes ownership of the returned object.
    QMimeData *mimeData(const QList<QListWidgetItem *> &Items) const override {
        auto *Data = new QMimeData;
        if (!Items.isEmpty())
            Data->setData(QLatin1String(SiWorkspaceMime), QByteArray::number(row(Items.front())));
        return Data;
    }
    // Replaces the list widget's standard item format, so that the rows are announced under the
    // format the planner tests for.
    QStringList mimeTypes() const override { return {QLatin1String(SiWorkspaceMime)}; }
};

} // namespace

const char *TfrmScheduler::WorkspaceMimeType() {
    return SiWorkspaceMime;
}

// -- building --------------------------------------------------------------------------------

void TfrmScheduler::BuildItemCommands() {
    // The form is the parent and so owns the action. An Image of -1 means no icon; otherwise the
    // picture is taken from imlScheduler, which has to be filled before this method runs.
    const auto New = [this](const char *Name, const QString &Caption, int Image = -1) {
        auto *Action = new QAction(Caption, this);
        Action->setObjectName(QLatin1String(Name));
        if (Image >= 0)
            Action->setIcon(QIcon(QPixmap::fromImage(imlScheduler->GetImage(Image))));
        return Action;
    };
    // Created empty here, because the pop-up below needs the menu object; LoadExamRoomMenu fills
    // it with rooms and can refill it later without touching the pop-up.
    smnInRoom = new QMenu(QStringLiteral("In Room"), this);
    smnInRoom->setObjectName(QStringLiteral("smnInRoom"));
    for (const auto &Entry : SiStatusEntries) {
        QAction *Action = New(Entry.Name, QLatin1String(Entry.Caption));
        // The lambda below holds its own copy of the letter, since the action outlives this loop.
        const QString Letter = QLatin1String(Entry.Letter);
        connect(Action, &QAction::triggered, this,
                [this, Letter] { Guarded([&] { ChangeStatus(Letter); }); });
        actStatuses.emplace_back(Letter, Action);
        // Kept apart because UpdateCommandState shows either this plain entry or the sub-menu of
        // rooms.
        if (Letter == QLatin1String("I"))
            actInRoom = Action;
    }
    // The two cancellations are not in the status table because they open the removal editor
    // instead of writing a status directly through ChangeStatus.
    actCancelByOffice = New("actCancelByOffice", QStringLiteral("Cancelled By Office"), 17);
    actCancelByPatient = New("actCancelByPatient", QStringLiteral("Cancelled By Patient"), 16);
    connect(actCancelByOffice, &QAction::triggered, this,
            [this] { Guarded([&] { CancelSelected(QStringLiteral("O")); }); });
    connect(actCancelByPatient, &QAction::triggered, this,
            [this] { Guarded([&] { CancelSelected(QStringLiteral("C")); }); });
    actMoveToWorkspace = New("actMoveToWorkspace", QStringLiteral("Move To Workspace"));
    connect(actMoveToWorkspace, &QAction::triggered, this,
            [this] { Guarded([&] { MoveToWorkspace(); }); });
    actAddPatient = New("actAddPatient", QStringLiteral("Add Patient"), 7);
    connect(actAddPatient, &QAction::triggered, this, [this] {
        Guarded([&] {
            const QList<TScheduledItem *> Items = SelectedScheduled();
            // Needs exactly one selected appointment that has no patient record yet, which a
            // PatientID of 0 marks. The test is made again at the click, so the command doesn't
            // depend on the button state being current.
            if (Items.size() == 1 && !Items.front()->Event && Items.front()->PatientID == 0)
                TAppointmentDataClient::AddPatientFromAppointment(Items.front()->ID, this);
        });
    });
    actEditPatient = New("actEditPatient", QStringLiteral("Edit Patient"), 7);
    connect(actEditPatient, &QAction::triggered, this, [this] {
        Guarded([&] {
            const QList<TScheduledItem *> Items = SelectedScheduled();
            // No separate test for events is needed here, as the patient key alone decides; with
            // several items selected nothing opens.
            if (Items.size() == 1 && Items.front()->PatientID > 0)
                EditPatientMDI(Items.front()->PatientID, this);
        });
    });

    // The pop-up: the book's commands, the statuses, then other modules' entries and Print.
    popScheduler->clear();
    // These actions, like actFreeSlot, smnPrint, the clipboard actions, plnMain and popScheduler
    // itself, are used but not created here, so the layout has to be built first.
    popScheduler->addActions({actAddAppointment, actAddEvent, actEdit, actDelete});
    popScheduler->addSeparator();
    for (const auto &[Letter, Action] : actStatuses) {
        // The sub-menu goes directly above the plain "In Room" entry. As just one of the two is
        // shown at a time, the user sees one entry in one place.
        if (Letter == QLatin1String("I"))
            popScheduler->addMenu(smnInRoom);
        popScheduler->addAction(Action);
    }
    popScheduler->addActions({actCancelByOffice, actCancelByPatient});
    popScheduler->addSeparator();
    popScheduler->addAction(actMoveToWorkspace);
    popScheduler->addAction(actFreeSlot);
    popScheduler->addSeparator();
    popScheduler->addActions({actCut, actCopy, actPaste});
    popScheduler->addSeparator();
    popScheduler->addActions({actAddPatient, actEditPatient});
    // This separator is also a marker: plug-in entries are inserted in front of it, and
    // UpdateCommandState stops its walk through the menu on reaching it.
    sepPlugIns = popScheduler->addSeparator();
    popScheduler->addMenu(smnPrint);

    // Other modules' entries, before the separator of the Print group.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager) {
        TZOLTPlugInGroupList Groups{false};
        TZOLTPlugInItemList Items{false};
        // A failure while the modules' entries are being loaded is caught here, so the rest of the
        // commands and the planner's handlers below are still set up.
        Guarded([&] {
            Globals->PlugInManager->LoadItems(
                QLatin1String(ModuleItemTypes::SchedulerAppointmentMenu), Groups, Items);
        });
        for (int I = 0; I < Items.Count(); ++I) {
            const TZOLTPlugInItem *Item = Items.Items(I);
            auto *Action = new QAction(Item->Title, this);
            Action->setObjectName(QStringLiteral("actPlugIn") + QString::number(I));
            // Copied into the lambda because Items is a local list that is gone by the time the
            // entry is clicked.
            const QString Index = Item->Index;
            connect(Action, &QAction::triggered, this, [this, Index] {
                Guarded([&] {
                    // Works on the planner's current item and not on the selection, so an entry
                    // handles one appointment per click.
                    TPlannerItem *Current = plnMain->CurrentItem();
                    const auto *Scheduled =
                        Current ? dynamic_cast<TScheduledItem *>(Current->Object()) : nullptr;
                    // Plug-ins work on stored appointments, so events and items without a positive
                    // key are passed over without a message.
                    if (!Scheduled || Scheduled->Event || Scheduled->ID <= 0)
                        return;
                    // A new instance is made for each click and held by the interface pointer for
                    // the length of the call.
                    TInterfacePtr<IZOLTPlugInItemIntf> Instance =
                        ZOLTGlobals()->PlugInManager->CreateInstance(
                            QLatin1String(ModuleItemTypes::SchedulerAppointmentMenu), Index);
                    TInterfacePtr<ISchedulerPlugInItemIntf> Entry;
                    // A registered item that doesn't offer the scheduler's interface is ignored,
                    // because it has no way to receive the appointment.
                    if (!Instance || !Supports(Instance, Entry))
                        return;
                    // A local object handed over by address: it is valid while Execute runs, and a
                    // plug-in must copy what it wants to keep.
                    TSchedulingPlugInPassObj Pass;
                    Pass.AppointmentID = Scheduled->ID;
                    Pass.PatientID = Scheduled->PatientID;
                    // The doctor comes from the column the appointment lies in, through the
                    // resource's DetailID and not its ResourceID. An item without a column passes
                    // 0.
                    Pass.DoctorID = Scheduled->Owner ? Scheduled->Owner->Resource.DetailID : 0;
                    Pass.ReferDoctorID = Scheduled->ReferDoctorID;
                    Pass.ReasonForAppointment = Scheduled->ReasonForAppointment;
                    Entry->Execute(&Pass);
                });
            });
            // Inserting before the same separator each time keeps the entries in the order of
            // Items and places them after "Edit Patient", which is where UpdateCommandState
            // expects them.
            popScheduler->insertAction(sepPlugIns, Action);
        }
    }

    connect(actDelete, &QAction::triggered, this, [this] { Guarded([&] { DeleteSelected(); }); });
    connect(actCut, &QAction::triggered, this, [this] { Guarded([&] { CopyToClipboard(true); }); });
    connect(actCopy, &QAction::triggered, this,
            [this] { Guarded([&] { CopyToClipboard(false); }); });
    connect(actPaste, &QAction::triggered, this,
            [this] { Guarded([&] { PasteFromClipboard(); }); });
    connect(actSync, &QAction::triggered, this, [this] {
        Guarded([&] {
            // The desktop mail program's calendar is reached by automation this system lacks;
            // nothing is written.
            SiBox(QStringLiteral("Sync"), QStringLiteral("Not Supported"),
                  QStringLiteral("Calendar synchronisation is not supported on this system."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, SchedulerFormHandler());
        });
    });
    actSync->setEnabled(true);

    // Asked while an item is being moved; the answer decides whether the planner may go on to
    // OnItemMoved.
    plnMain->OnItemMoving = [this](const TPlannerItemChange &Change) { return ItemMoving(Change); };
    // The refresh stands outside the guard, so it also follows a failed service call. The planner
    // has moved the item by then, and reading the book again brings back the stored place.
    plnMain->OnItemMoved = [this](const TPlannerItemChange &Change) {
        Guarded([&] { ItemMoved(Change); });
        DelayedRefresh();
    };
    // Like ItemMoving this refuses events and read-only use, but it has no test for the keyboard,
    // so resizing by keys is allowed.
    plnMain->OnItemSizing = [this](const TPlannerItemChange &Change) {
        const auto *Scheduled = dynamic_cast<TScheduledItem *>(Change.Item->Object());
        return Scheduled && !Scheduled->Event && !FReadOnly && FCanEdit;
    };
    // As with a move, the refresh is asked for whether or not the service accepted the new times.
    plnMain->OnItemSized = [this](const TPlannerItemChange &Change) {
        Guarded([&] { ItemSized(Change); });
        DelayedRefresh();
    };
    // Goes by the item handed in, not by the selection. Passing true makes DeleteScheduledItem
    // check the right, ask the user and request the refresh.
    plnMain->OnItemDelete = [this](TPlannerItem &Item) {
        Guarded([&] {
            const auto *Scheduled = dynamic_cast<TScheduledItem *>(Item.Object());
            if (Scheduled)
                DeleteScheduledItem(true, Scheduled->Event, Scheduled->ID);
        });
    };
    plnMain->OnRightClick = [this](const TPlannerHit &Hit, const QPoint &Global) {
        PlannerRightClick(Hit, Global);
    };
    // Accepts a drag just over a cell and just in the workspace format; returning false elsewhere
    // keeps other drags, such as files or text, off the book.
    plnMain->OnDragOver = [](const QDropEvent &Event, const TPlannerHit &Hit) {
        return Hit.OnCell() && Event.mimeData() &&
               Event.mimeData()->hasFormat(QLatin1String(SiWorkspaceMime));
    };
    plnMain->OnDragDrop = [this](const QDropEvent &Event, const TPlannerHit &Hit) {
        bool Ok = false;
        // Text that is no number leaves Ok false and the drop is ignored. Whether the number is a
        // valid row is tested in DropWorkspaceRow.
        const int Row = Event.mimeData()->data(QLatin1String(SiWorkspaceMime)).toInt(&Ok);
        if (Ok && Hit.OnCell())
            Guarded([&] { DropWorkspaceRow(Row, Hit.Position, Hit.Cell); });
    };
    // DelayedRefresh uses this object without a null test, so it has to exist before any handler
    // set above can fire.
    FDelayedRefresh =
        std::make_unique<TZOLTPendingTimerCall>([this] { Guarded([&] { RefreshSchedule(); }); });
}

// Needs splWorkspace and imlScheduler to exist. Giving the splitter as parent is enough to add the
// panel to it. The panel starts hidden, and LoadWorkspace shows it once there are rows.
void TfrmScheduler::BuildWorkspace() {
    pnlWorkspace = new QWidget(splWorkspace);
    pnlWorkspace->setObjectName(QStringLiteral("pnlWorkspace"));
    auto *Layout = new QVBoxLayout(pnlWorkspace);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto *Caption = new QLabel(QStringLiteral("  Workspace"), pnlWorkspace);
    Caption->setAutoFillBackground(true);
    Caption->setStyleSheet(
        QStringLiteral("background: palette(dark); color: palette(bright-text); padding: 2px;"));
    Layout->addWidget(Caption);
    tbrWorkspace = new QToolBar(QStringLiteral("Workspace"), pnlWorkspace);
    tbrWorkspace->setObjectName(QStringLiteral("tbrWorkspace"));
    tbrWorkspace->setIconSize(QSize(16, 16));
    tbrWorkspace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrWorkspace->setMovable(false);
    actWsEditPatient = new QAction(QIcon(QPixmap::fromImage(imlScheduler->GetImage(7))),
                                   QStringLiteral("Edit Patient"), this);
    actWsEditPatient->setObjectName(QStringLiteral("actWsEditPatient"));
    actWsGotoDate = new QAction(QIcon(QPixmap::fromImage(imlScheduler->GetImage(27))),
                                QStringLiteral("Goto Date"), this);
    actWsGotoDate->setObjectName(QStringLiteral("actWsGotoDate"));
    actWsRefresh = new QAction(QIcon(QPixmap::fromImage(imlScheduler->GetImage(24))),
                               QStringLiteral("Refresh"), this);
    actWsRefresh->setObjectName(QStringLiteral("actWsRefresh"));
    tbrWorkspace->addAction(actWsEditPatient);
    tbrWorkspace->addAction(actWsGotoDate);
    tbrWorkspace->addSeparator();
    tbrWorkspace->addAction(actWsRefresh);
    Layout->addWidget(tbrWorkspace);
    // The subclass is needed for its drag data; a plain list widget would offer Qt's own item
    // format, which the planner's handlers don't accept.
    tlsWorkspace = new TWorkspaceList(pnlWorkspace);
    tlsWorkspace->setObjectName(QStringLiteral("tlsWorkspace"));
    tlsWorkspace->setDragEnabled(true);
    // Rows may leave by drag, but nothing can be dropped in or reordered. That keeps a row's
    // number in the list equal to its index in FWorkspace, on which the drag and the buttons rely.
    tlsWorkspace->setDragDropMode(QAbstractItemView::DragOnly);
    tlsWorkspace->setIconSize(QSize(16, 16));
    tlsWorkspace->setWordWrap(true);
    // With this policy Qt builds the context menu from the widget's own actions, so the menu and
    // the tool bar share the three actions and their enabled states.
    tlsWorkspace->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsWorkspace->addActions({actWsEditPatient, actWsGotoDate, actWsRefresh});
    Layout->addWidget(tlsWorkspace, 1);
    // Looks up the row at the moment of the click, with null for no valid row. The pointer leads
    // into FWorkspace and is good just until the next LoadWorkspace, so callers use it at once and
    // don't store it.
    const auto Current = [this]() -> const TWorkspaceRow * {
        const int Row = tlsWorkspace->currentRow();
        return Row >= 0 && Row < int(FWorkspace.size()) ? &FWorkspace[size_t(Row)] : nullptr;
    };
    connect(tlsWorkspace, &QListWidget::currentRowChanged, this,
            [this] { UpdateWorkspaceButtons(); });
    connect(actWsEditPatient, &QAction::triggered, this, [this, Current] {
        Guarded([&] {
            if (const TWorkspaceRow *Row = Current(); Row && Row->PatientID > 0)
                EditPatientMDI(Row->PatientID, this);
        });
    });
    connect(actWsGotoDate, &QAction::triggered, this, [this, Current] {
        Guarded([&] {
            // TargetDate is filled for follow-ups and stays empty for parked appointments, which
            // makes the command do nothing for those. The tab argument of -1 leaves the current
            // tab as it is, and a resource of -1 chooses no resource row.
            if (const TWorkspaceRow *Row = Current(); Row && Row->TargetDate.Value() > 0)
                SchedulerGoto(Row->TargetDate, TimeOf(Now()), Row->ResourceID, -1);
        });
    });
    connect(actWsRefresh, &QAction::triggered, this, [this] { Guarded([&] { LoadWorkspace(); }); });
    pnlWorkspace->hide();
}

// -- state -----------------------------------------------------------------------------------

QList<TScheduledItem *> TfrmScheduler::SelectedScheduled() const {
    // The pointers are borrowed from the planner's items. A refresh may replace those, so a caller
    // that can set one off has to copy the keys first, as DeleteSelected does.
    QList<TScheduledItem *> Items;
    for (TPlannerItem *Item : plnMain->SelectedItems())
        if (auto *Scheduled = dynamic_cast<TScheduledItem *>(Item->Object()))
            Items << Scheduled;
    return Items;
}

// A planner column and its group share one index, so the groups must stay in column order.
// Out-of-range positions, including the -1 of no selection, give null, and callers take that as no
// target.
TAppointmentGroup *TfrmScheduler::GroupAt(int Position) const {
    return Position >= 0 && Position < int(FAppointmentGroups->Items.size())
               ? FAppointmentGroups->Items[size_t(Position)].get()
               : nullptr;
}

// Derives the state of the commands from the current selection and rights without changing either.
// It has to run again after a change to the selection, the rights or the exam-room menu.
void TfrmScheduler::UpdateCommandState() {
    const bool Editable = !FReadOnly && FCanEdit;
    const bool HasCell = plnMain->SelectedPosition() >= 0;
    // Without a chosen cell a new appointment takes the selected day and the row's resource.
    actAddAppointment->setEnabled(Editable);
    actAddEvent->setEnabled(HasCell);
    const QList<TScheduledItem *> Items = SelectedScheduled();
    // False for an empty selection. In a mix of events and appointments the status commands stay
    // visible, because ChangeStatus, CancelSelected and MoveToWorkspace skip the events.
    const bool AnyAppointment =
        std::any_of(Items.begin(), Items.end(), [](const TScheduledItem *I) { return !I->Event; });
    // This also touches the plain "In Room" entry, which is set again below; the later lines have
    // to stay later for their choice to hold.
    for (const auto &[Letter, Action] : actStatuses)
        Action->setVisible(AnyAppointment);
    actMoveToWorkspace->setVisible(AnyAppointment);
    actCancelByOffice->setVisible(AnyAppointment);
    actCancelByPatient->setVisible(AnyAppointment);
    // Of the two "In Room" entries: the rooms when there are any, else the plain one.
    const bool HasRooms = !smnInRoom->isEmpty();
    // A sub-menu is shown or hidden through its menu action, not through the menu itself.
    smnInRoom->menuAction()->setVisible(AnyAppointment && HasRooms);
    actInRoom->setVisible(AnyAppointment && !HasRooms);
    const bool Any = !Items.isEmpty();
    // Set just when one item is selected; the patient commands below make no sense for several.
    const auto *Edited = Items.size() == 1 ? Items.front() : nullptr;
    actEdit->setEnabled(Any);
    actDelete->setEnabled(Any);
    actCut->setEnabled(Any);
    actCopy->setEnabled(Any);
    // The clipboard isn't examined here. PasteFromClipboard finds out for itself whether it holds
    // schedule items, and returns quietly if not.
    actPaste->setEnabled(true);
    const bool PatientShown = Edited && Edited->PatientID > 0;
    actEditPatient->setEnabled(PatientShown);
    actEditPatient->setVisible(PatientShown);
    // Shows the plug-in entries just when the one selected item has a patient. For the order Add
    // Patient, Edit Patient, plug-in, separator, the flag is false at the first two, true at the
    // plug-in, and the loop ends at the separator.
    bool PastEditPatient = false;
    for (QAction *Action : popScheduler->actions()) {
        if (Action == sepPlugIns)
            break;
        if (PastEditPatient)
            Action->setVisible(PatientShown);
        // Set at the end of the pass, so "Edit Patient" itself is left alone and the entries after
        // it are affected.
        PastEditPatient = PastEditPatient || Action == actEditPatient;
    }
    // An appointment typed in for someone without a patient record. This and PatientShown exclude
    // each other, so at most one of the two patient commands is visible.
    const bool NewPatient = Edited && !Edited->Event && Edited->PatientID == 0;
    actAddPatient->setEnabled(NewPatient);
    actAddPatient->setVisible(NewPatient);
    const int Count = int(Items.size());
    // Gives "0 items selected", "1 item selected" or "2 items selected".
    lblStatusCount->setText(
        QStringLiteral("%1 %2 selected")
            .arg(Count)
            .arg(Count == 1 ? QStringLiteral("item") : QStringLiteral("items")));
}

void TfrmScheduler::PlannerRightClick(const TPlannerHit &Hit, const QPoint &Global) {
    // The pop-up acts on the right-clicked item alone, or on none.
    plnMain->UnselectAll();
    if (Hit.OnItem() && Hit.Item)
        plnMain->SelectItem(Hit.Item, true);
    // The cell is selected too, because adding and pasting from the pop-up take their date, time
    // and resource from it.
    if (Hit.OnCell())
        plnMain->SelectCell(Hit.Position, Hit.Cell);
    // Visibility depends on the selection just made, so it has to be settled before the menu is
    // laid out. The popup call returns at once, and the commands run later from their own signals.
    UpdateCommandState();
    popScheduler->popup(Global);
}

// Rebuilds the menu from the table. Clearing it deletes the old entries, which the menu owns,
// along with their connections.
void TfrmScheduler::LoadExamRoomMenu() {
    smnInRoom->clear();
    // Closing and opening again reads the rows afresh; an open table would go on showing the
    // occupancy of the last load.
    dtExamRooms->Close();
    dtExamRooms->Open();
    for (dtExamRooms->First(); !dtExamRooms->Eof(); dtExamRooms->Next()) {
        auto *Action = smnInRoom->addAction(
            dtExamRooms->FieldByName(QStringLiteral("EXAMROOMNAME"))->AsString());
        // Read into a local so that the click handler keeps this room's key after the table has
        // moved on to the next row.
        const int RoomID = dtExamRooms->FieldByName(QStringLiteral("EXAMROOMID"))->AsInteger();
        Action->setObjectName(QStringLiteral("actExamRoom") + QString::number(RoomID));
        Action->setData(RoomID);
        if (dtExamRooms->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger() > 0)
            Action->setIcon(QIcon(QPixmap::fromImage(imlScheduler->GetImage(SiInRoomImage))));
        connect(Action, &QAction::triggered, this, [this, RoomID] {
            Guarded([&] {
                FExamRoomID = RoomID;
                // The room goes along as an argument, and ChangeStatus clears FExamRoomID, so a
                // later plain status change starts without a room.
                ChangeStatus(QStringLiteral("I"), RoomID);
            });
        });
    }
    // Added just when there are rooms. UpdateCommandState takes an empty menu to mean that no
    // rooms exist, so a lone "Manage" entry would hide the plain "In Room" command.
    if (!smnInRoom->isEmpty() && SiAllowed(TZOLTPermissionFlag::perEdit, true, SiExamRoomsKey)) {
        smnInRoom->addSeparator();
        QAction *Manage = smnInRoom->addAction(QStringLiteral("Manage Exam Rooms"));
        Manage->setObjectName(QStringLiteral("actManageExamRooms"));
        connect(Manage, &QAction::triggered, this, [this] {
            Guarded([&] {
                if (TZOLTManagers *Managers = ZOLTManagers())
                    Managers->Manage(SiExamRoomsKey, this);
            });
        });
    }
}

// -- refreshing ------------------------------------------------------------------------------

void TfrmScheduler::DelayedRefresh(bool Schedule) {
    // Stopping first restarts the countdown: requests at 0 and 60 ms lead to one refresh at about
    // 160 ms. With Schedule false the method ends here, with nothing waiting.
    FDelayedRefresh->Stop();
    if (Schedule)
        FDelayedRefresh->Start(100);
}

// Runs at once and not through the timer, and drops no refresh that is already waiting. The rooms
// are read again because their occupancy icons change along with the appointments.
void TfrmScheduler::RefreshAll() {
    LoadExamRoomMenu();
    RefreshSchedule();
}

// The base class sees the message first; the branches here then react to the types that concern
// the book and leave the others alone.
void TfrmScheduler::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    if (Msg->IsType(QString(ZOLTMessages.LoginChanged))) {
        TZOLTGlobals *Globals = ZOLTGlobals();
        // Missing globals or a missing login count as logged out. A change that leaves someone
        // logged in keeps the window open.
        if (!Globals || !Globals->Login || !Globals->Login->LoggedIn())
            Close();
    } else if (Msg->IsType(QString(ZOLTMessages.AppLocked))) {
        // Over the whole client area until the main window unlocks.
        pnlLock->setParent(this);
        // Changing the parent hides a Qt widget, so the cover has to be shown again below, and
        // raised to lie above the form's other children.
        pnlLock->setAutoFillBackground(true);
        pnlLock->setGeometry(rect());
        pnlLock->raise();
        pnlLock->show();
        FLocked = true;
    } else if (Msg->IsType(QString(ZOLTMessages.AppUnlocked))) {
        pnlLock->hide();
        FLocked = false;
    } else if (Msg->IsType(QStringLiteral("Appointment Types")) || Msg->IsType(SiEventsKey)) {
        RefreshAll();
    }
}

// -- statuses, moves and resizes -------------------------------------------------------------

void TfrmScheduler::SendModified(int AppointmentID, int ResourceID, TDateTime Date, TDateTime Start,
                                 TDateTime End, int PatientID) {
    // The message carries the address of this local record, so it is valid just until this method
    // returns. A receiver must read it while handling the message and not keep the pointer.
    TAppointmentModified Modified;
    Modified.AppointmentID = AppointmentID;
    Modified.ResourceID = ResourceID;
    Modified.AppointmentDate = Date;
    Modified.StartTime = Start;
    Modified.EndTime = End;
    Modified.PatientID = PatientID;
    AppMessage(this, QString(), AppointmentEditor::Modified, AppointmentID,
               reinterpret_cast<TZOLTMessageParam>(&Modified));
}

// Takes effect on each selected appointment in turn, first in the service and then on the screen.
// If a call fails, the appointments before it keep their new status and the failing one still
// shows its old status.
void TfrmScheduler::ChangeStatus(const QString &Status, int ExamRoomID) {
    // The room goes with one change, then is forgotten.
    const int Room = ExamRoomID > 0 ? ExamRoomID : FExamRoomID;
    // Cleared before the service is called, so a failure cannot leave the room behind for the
    // next, unrelated change.
    FExamRoomID = 0;
    bool First = true;
    for (TPlannerItem *Item : plnMain->SelectedItems()) {
        auto *Scheduled = dynamic_cast<TScheduledItem *>(Item->Object());
        if (!Scheduled || Scheduled->Event)
            continue;
        // A room is handed to the first appointment alone: three appointments sent to room 5 pass
        // 5, 0 and 0.
        FSchedulerSvcClient->SchedulerSvc->ChangeApptStatus(Scheduled->ID, Status,
                                                            First ? Room : 0);
        // Reached for appointments only, so an event at the head of the selection doesn't use up
        // the room.
        First = false;
        // The item in memory is brought up to date as well, so its status pictures can be drawn
        // again without reading the whole book.
        Scheduled->AppointmentStatus = Status;
        SetStatusImages(*Item, *Scheduled);
        const TAppointmentGroup *Group = Scheduled->Owner;
        SendModified(Scheduled->ID, Group ? Group->Resource.ResourceID : 0,
                     Group ? Group->ColumnDate : TDateTime(), Scheduled->StartTime,
                     Scheduled->EndTime, Scheduled->PatientID);
    }
    // No refresh is requested here, so the changed pictures need this repaint to appear.
    plnMain->viewport()->update();
}

void TfrmScheduler::CancelSelected(const QString &Status) {
    if (!SiAllowed(TZOLTPermissionFlag::perEdit, false))
        return;
    // Nothing is cancelled here; the removal editor gets the key and the intended status for each
    // appointment. Status and description are filled in by one two-argument call, so a description
    // that contains text like "%3" is not taken for a placeholder.
    for (const TScheduledItem *Scheduled : SelectedScheduled())
        if (!Scheduled->Event)
            ScheduleNeighbourWindows().Open(
                QLatin1String(ScheduleWindows::AppointmentRemovalEditor),
                QStringLiteral("APPOINTMENTID=%1\nSTATUS=%2\nDESCRIPTION=%3")
                    .arg(Scheduled->ID)
                    .arg(Status, Scheduled->Description));
}

bool TfrmScheduler::ItemMoving(const TPlannerItemChange &Change) const {
    // Only a drag with the mouse moves; the planner's own keyboard moves are refused.
    const auto *Scheduled = dynamic_cast<TScheduledItem *>(Change.Item->Object());
    return !Change.ByKeyboard && Scheduled && !Scheduled->Event && !FReadOnly && FCanEdit;
}

// The planner reports the finished move, and this stores it. The service is called before the
// message goes out, so a failed move isn't announced to other windows.
void TfrmScheduler::ItemMoved(const TPlannerItemChange &Change) {
    auto *Scheduled = dynamic_cast<TScheduledItem *>(Change.Item->Object());
    // The new column supplies both the date and the resource, so the same code serves a move to
    // another day and a move to another resource.
    const TAppointmentGroup *Target = GroupAt(Change.NewPosition);
    if (!Scheduled || Scheduled->Event || !Target)
        return;
    // The column's date is cut to the whole day, since the times are passed separately.
    const TDateTime Day = DateOf(Target->ColumnDate);
    FSchedulerSvcClient->SchedulerSvc->ApptMove(
        Scheduled->ID, Change.NewStartTime, Change.NewEndTime, Day, Target->Resource.ResourceID);
    // The new place, not the one the book was loaded with.
    SendModified(Scheduled->ID, Target->Resource.ResourceID, Day, Change.NewStartTime,
                 Change.NewEndTime, Scheduled->PatientID);
}

void TfrmScheduler::ItemSized(const TPlannerItemChange &Change) {
    auto *Scheduled = dynamic_cast<TScheduledItem *>(Change.Item->Object());
    if (!Scheduled || Scheduled->Event)
        return;
    // A resize stays in its column, so just the times go to the service; the day and resource for
    // the message come from the column the item already belongs to.
    FSchedulerSvcClient->SchedulerSvc->ApptResize(Scheduled->ID, Change.NewStartTime,
                                                  Change.NewEndTime);
    const TAppointmentGroup *Group = Scheduled->Owner;
    SendModified(Scheduled->ID, Group ? Group->Resource.ResourceID : 0,
                 Group ? DateOf(Group->ColumnDate) : TDateTime(), Change.NewStartTime,
                 Change.NewEndTime, Scheduled->PatientID);
}

// -- delete ----------------------------------------------------------------------------------

bool TfrmScheduler::ConfirmDelete() {
    // The right is checked before the question, so a user without it isn't asked to confirm
    // something that would then be refused.
    if (!SiAllowed(TZOLTPermissionFlag::perDelete, false))
        return false;
    // Counts the planner's own selection; none or one gives the singular wording, as when the
    // planner's delete handler names an item itself.
    const QString Text =
        plnMain->SelectedItems().size() < 2
            ? QStringLiteral("Are you sure you want to delete this appointment?")
            : QStringLiteral("Are you sure you want to delete these appointments?");
    // Any answer other than Yes counts as a refusal.
    return SiBox(QStringLiteral("Question"), QStringLiteral("Confirm Delete"), Text, QString(),
                 QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                 SchedulerFormHandler()) == TZOLTMessageBoxResult::frYes;
}

// With Ask true this is a complete command, including right, question and refresh. With Ask false
// the caller has settled those and deletes several in a row, as DeleteSelected and
// PasteFromClipboard do.
void TfrmScheduler::DeleteScheduledItem(bool Ask, bool IsEvent, int ID) {
    if (Ask && !ConfirmDelete())
        return;
    // Appointments are deleted through their editor class and events through the editor registered
    // under SiEventsKey. Without an editor registry an event is left as it is.
    if (!IsEvent)
        TfrmAppointmentEditor::Delete(EditorClassOf<TfrmAppointmentEditor>(), QString::number(ID),
                                      false, this);
    else if (TZOLTEditors *Editors = ZOLTEditors())
        Editors->EditorDelete(SiEventsKey, QString::number(ID), false, this);
    // In a series the caller requests one refresh at its end.
    if (Ask)
        DelayedRefresh();
}

void TfrmScheduler::DeleteSelected() {
    const QList<TScheduledItem *> Items = SelectedScheduled();
    // An empty selection ends the command without a question.
    if (Items.isEmpty() || !ConfirmDelete())
        return;
    // From the last to the first, by their keys: a delete may refresh the planner.
    std::vector<std::pair<bool, int>> Keys;
    for (auto It = Items.rbegin(); It != Items.rend(); ++It)
        Keys.emplace_back((*It)->Event, (*It)->ID);
    for (const auto &[IsEvent, ID] : Keys)
        DeleteScheduledItem(false, IsEvent, ID);
    DelayedRefresh();
}

// -- cut, copy and paste ---------------------------------------------------------------------

void TfrmScheduler::CopyToClipboard(bool Cut) {
    const QList<TScheduledItem *> Items = SelectedScheduled();
    // Copying needs no right here, while cutting needs the edit right because it leads to the
    // removal of the originals.
    if (Items.isEmpty() || (Cut && !SiAllowed(TZOLTPermissionFlag::perEdit, false)))
        return;
    TSchedulerItemsIO Carrier;
    int Skipped = 0;
    for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
        const TScheduledItem &Scheduled = **It;
        if (!Scheduled.Event) {
            // Only the key and the times travel: the desktop's clipboard is open to every
            // program, so the patient's details are read again when pasted.
            if (!datAppt->LookupAppointment(Scheduled.ID))
                continue;
            // Stands on the row the lookup has just found. The next lookup moves the same query
            // on, so its values are copied out in this pass.
            TZOLTAbstractQuery *Row = datAppt->qryAppt;
            TApptCollItem *Item = Carrier.Appts()->Add();
            Item->ID = Scheduled.ID;
            Item->AppointmentDate =
                Row->FieldByName(QStringLiteral("AppointmentDate"))->AsDateTime();
            Item->StartTime = Row->FieldByName(QStringLiteral("StartTime"))->AsDateTime();
            Item->EndTime = Row->FieldByName(QStringLiteral("EndTime"))->AsDateTime();
            Item->ResourceID = Row->FieldByName(QStringLiteral("ResourceID"))->AsInteger();
            // Cutting removes nothing yet; it just notes the original's key. A 0 marks a copy, and
            // PasteFromClipboard deletes the original after its new row is stored.
            Item->CutAppointmentID = Cut ? Scheduled.ID : 0;
            continue;
        }
        if (!datAppt->LookupEvent(Scheduled.ID))
            continue;
        TZOLTAbstractQuery *Row = datAppt->qrySchApptEvnt;
        const auto Field = [Row](const char *Name) {
            return Row->FieldByName(QLatin1String(Name));
        };
        // Event type "A" can be pasted at another date; the others are counted as recurring and
        // reported after the loop.
        if (Field("EventType")->AsString() != QLatin1String("A")) {
            ++Skipped;
            continue;
        }
        // Unlike an appointment, an event travels with its whole content, so the paste builds the
        // new row from the clipboard without looking up the original.
        TEventCollItem *Item = Carrier.Events()->Add();
        Item->AppointmentEventName = Field("AppointmentEventName")->AsString();
        // Taken as a variant so that an empty column stays null; reading it as a date would turn
        // it into a real value, and the paste tests for null.
        Item->StartDate = Field("StartDate")->Value();
        Item->EndDate = Field("EndDate")->Value();
        Item->StartTime = Field("StartTime")->Value();
        Item->EndTime = Field("EndTime")->Value();
        // The table stores its flags as "T" and "F"; anything but "T", including an empty column,
        // counts as false.
        Item->EventOnSunday = Field("EventOnSunday")->AsString() == QLatin1String("T");
        Item->EventOnMonday = Field("EventOnMonday")->AsString() == QLatin1String("T");
        Item->EventOnTuesday = Field("EventOnTuesday")->AsString() == QLatin1String("T");
        Item->EventOnWednesday = Field("EventOnWednesday")->AsString() == QLatin1String("T");
        Item->EventOnThursday = Field("EventOnThursday")->AsString() == QLatin1String("T");
        Item->EventOnFriday = Field("EventOnFriday")->AsString() == QLatin1String("T");
        Item->EventOnSaturday = Field("EventOnSaturday")->AsString() == QLatin1String("T");
        Item->EventType = Field("EventType")->AsString();
        Item->MonthNumber = Field("MonthNumber")->Value();
        Item->DayNumber = Field("DayNumber")->Value();
        Item->ResourceID = Field("ResourceID")->AsInteger();
        Item->EntireDayEvent = Field("EntireDayEvent")->AsString() == QLatin1String("T");
        Item->BackgroundColor = Field("BackgroundColor")->AsInteger();
        Item->TextColor = Field("TextColor")->AsInteger();
        Item->HasComments = Field("HasComments")->AsString() == QLatin1String("T");
        Item->ApptEventComments = Field("ApptEventComments")->AsString();
        Item->WeekNumber = Field("WeekNumber")->Value();
        Item->DayQualifier = Field("DayQualifier")->Value();
        Item->CutEventID = Cut ? Scheduled.ID : 0;
    }
    CopySchedulerItemsToClipboard(Carrier);
    // One skipped event gives "1 event selected for cut or copy was a recurring event and has been
    // skipped."
    if (Skipped > 0)
        SiBox(QStringLiteral("Information"), QStringLiteral("Some Events Skipped"),
              QString::number(Skipped) + QStringLiteral(" event") +
                  (Skipped > 1 ? QStringLiteral("s") : QString()) +
                  QStringLiteral(" selected for cut or copy ") +
                  (Skipped > 1 ? QStringLiteral("were recurring events and were")
                               : QStringLiteral("was a recurring event and has been")) +
                  QStringLiteral(" skipped."),
              QStringLiteral("Explanation"),
              QStringLiteral("Recurring events are a special type of event that cannot be copied "
                             "to another location.  If you wish to move or change a recurring "
                             "event, simply edit the original event."),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk,
              SchedulerFormHandler());
}

// Works in three stages: gather the new rows, store them in one transaction, then remove the cut
// originals. Nothing is written before the first stage is complete.
void TfrmScheduler::PasteFromClipboard() {
    // Checked silently, then ended with the abort exception, which by convention stops a command
    // without an error text.
    if (!SiAllowed(TZOLTPermissionFlag::perAdd, true))
        throw EAbort(QString());
    TSchedulerItemsIO Carrier;
    if (!PasteSchedulerItemsFromClipboard(Carrier))
        return;
    const TAppointmentGroup *Target = GroupAt(plnMain->SelectedPosition());
    // Both a column and a cell are needed, as they supply the date, resource and time of the new
    // rows.
    if (!Target || plnMain->SelectedCell() < 0)
        return;
    const TDateTime Day = DateOf(Target->ColumnDate);
    // One start time serves the whole paste: items that lay at 9:00 and 11:00 both begin at the
    // chosen cell.
    const TDateTime At = TDateTime(SiTimePart(plnMain->CellStartTime(plnMain->SelectedCell())));
    const int ResourceID = Target->Resource.ResourceID;
    TZOLTGlobals *Globals = ZOLTGlobals();

    // The rows of the copied appointments as they are now; those deleted since are counted.
    struct TNewAppt {
        int ID;
        std::vector<std::pair<QString, Variant>> Values;
    };
    std::vector<TNewAppt> Appts;
    // Pairs of kind and key, true for an event. Just the originals whose copy was prepared get in,
    // so nothing is deleted without a counterpart.
    std::vector<std::pair<bool, int>> CutOriginals;
    int Gone = 0;
    // Columns taken over unchanged from the current row. Place, times and the state flags are set
    // separately below. A column in neither group is left out of the INSERT, so a new one has to
    // be added here to survive a paste.
    static const char *const Copied[] = {"PatientID",
                                         "NewPatientFirstName",
                                         "NewPatientMiddleName",
                                         "NewPatientLastName",
                                         "NewPatientSex",
                                         "NewPatientPhoneNumber",
                                         "NewPatientSocialSecurity",
                                         "NewPatientBirthDate",
                                         "ReasonForAppointment",
                                         "ReferringDoctorID",
                                         "AppointmentStatus",
                                         "AppointmentTypeID",
                                         "WalkIn",
                                         "BeenReminded",
                                         "HasComments",
                                         "AppointmentComments",
                                         "CreatedDate",
                                         "UserID"};
    for (int I = 0; I < Carrier.Appts()->Count(); ++I) {
        const TApptCollItem &Item = *Carrier.Appts()->Item(I);
        // A missing row and a row with status "D" both count as deleted. The second test has to
        // follow the lookup, which places the query on the row.
        if (!datAppt->LookupAppointment(Item.ID) ||
            datAppt->qryAppt->FieldByName(QStringLiteral("AppointmentStatus"))->AsString() ==
                QLatin1String("D")) {
            ++Gone;
            continue;
        }
        // The new key is drawn while the rows are being gathered, before the transaction begins.
        TNewAppt New{
            Globals->NextAutonumberID(QStringLiteral("AppointmentID"), QStringLiteral("Appt")), {}};
        for (const char *Name : Copied)
            New.Values.emplace_back(QLatin1String(Name),
                                    datAppt->qryAppt->FieldByName(QLatin1String(Name))->Value());
        // The length comes from the times noted when copying. An appointment from 9:00 to 9:30
        // gives 30 and, pasted at 15:00, ends at 15:30.
        const int Length = SiMinutesBetween(Item.StartTime, Item.EndTime);
        New.Values.emplace_back(QStringLiteral("ResourceID"), Variant(ResourceID));
        New.Values.emplace_back(QStringLiteral("AppointmentDate"), Variant(Day));
        // Appointment times are stored with their date: day 45000 at 15:00 gives 45000.625, and 30
        // minutes later 45000.6458. Event times below are stored as bare times of day.
        New.Values.emplace_back(QStringLiteral("StartTime"),
                                Variant(TDateTime(Day.Value() + At.Value())));
        New.Values.emplace_back(QStringLiteral("EndTime"),
                                Variant(TDateTime(Day.Value() + At.Value() + Length / 1440.0)));
        // A parked appointment can be the source, so the flag is reset; with "T" the pasted row
        // would turn up in LoadWorkspace's list.
        New.Values.emplace_back(QStringLiteral("InWorkspace"), Variant(QStringLiteral("F")));
        New.Values.emplace_back(QStringLiteral("AppointmentInactive"),
                                Variant(QStringLiteral("F")));
        New.Values.emplace_back(QStringLiteral("NeedSooner"), Variant(QStringLiteral("F")));
        Appts.push_back(std::move(New));
        if (Item.CutAppointmentID > 0)
            CutOriginals.emplace_back(false, Item.CutAppointmentID);
    }
    std::vector<std::pair<int, std::vector<std::pair<QString, Variant>>>> Events;
    for (int I = 0; I < Carrier.Events()->Count(); ++I) {
        const TEventCollItem &Item = *Carrier.Events()->Item(I);
        std::vector<std::pair<QString, Variant>> Values;
        const auto Flag = [](bool Value) {
            return Variant(Value ? QStringLiteral("T") : QStringLiteral("F"));
        };
        Values.emplace_back(QStringLiteral("AppointmentEventName"),
                            Variant(Item.AppointmentEventName));
        Values.emplace_back(QStringLiteral("EventType"), Variant(Item.EventType));
        Values.emplace_back(QStringLiteral("EntireDayEvent"), Flag(Item.EntireDayEvent));
        // An all-day event, or one that lacks either time, gets null for both, so no length is
        // worked out from an empty value.
        if (Item.EntireDayEvent || Item.StartTime.IsNull() || Item.EndTime.IsNull()) {
            Values.emplace_back(QStringLiteral("StartTime"), Variant());
            Values.emplace_back(QStringLiteral("EndTime"), Variant());
        } else {
            const int Length =
                SiMinutesBetween(Item.StartTime.AsDateTime(), Item.EndTime.AsDateTime());
            Values.emplace_back(QStringLiteral("StartTime"), Variant(At));
            Values.emplace_back(QStringLiteral("EndTime"), Variant(SiPlusMinutes(At, Length)));
        }
        // An event of every resource stays one.
        Values.emplace_back(QStringLiteral("ResourceID"),
                            Variant(Item.ResourceID > 0 ? ResourceID : 0));
        Values.emplace_back(QStringLiteral("StartDate"), Variant(Day));
        // The span in whole days.
        const double Span = Item.StartDate.IsNull() || Item.EndDate.IsNull()
                                ? 0
                                : std::floor(Item.EndDate.AsDateTime().Value()) -
                                      std::floor(Item.StartDate.AsDateTime().Value());
        // An event from the 3rd to the 5th has a span of 2 and, pasted on the 10th, ends on the
        // 12th. Without one of the dates the span is 0 and it ends on the day it starts.
        Values.emplace_back(QStringLiteral("EndDate"), Variant(TDateTime(Day.Value() + Span)));
        // Handed on as variants, so a null stays null in the new row.
        Values.emplace_back(QStringLiteral("MonthNumber"), Item.MonthNumber);
        Values.emplace_back(QStringLiteral("DayNumber"), Item.DayNumber);
        Values.emplace_back(QStringLiteral("EventOnSunday"), Flag(Item.EventOnSunday));
        Values.emplace_back(QStringLiteral("EventOnMonday"), Flag(Item.EventOnMonday));
        Values.emplace_back(QStringLiteral("EventOnTuesday"), Flag(Item.EventOnTuesday));
        Values.emplace_back(QStringLiteral("EventOnWednesday"), Flag(Item.EventOnWednesday));
        Values.emplace_back(QStringLiteral("EventOnThursday"), Flag(Item.EventOnThursday));
        Values.emplace_back(QStringLiteral("EventOnFriday"), Flag(Item.EventOnFriday));
        Values.emplace_back(QStringLiteral("EventOnSaturday"), Flag(Item.EventOnSaturday));
        Values.emplace_back(QStringLiteral("BackgroundColor"), Variant(Item.BackgroundColor));
        Values.emplace_back(QStringLiteral("TextColor"), Variant(Item.TextColor));
        Values.emplace_back(QStringLiteral("HasComments"), Flag(Item.HasComments));
        Values.emplace_back(QStringLiteral("ApptEventComments"), Variant(Item.ApptEventComments));
        Values.emplace_back(QStringLiteral("WeekNumber"), Item.WeekNumber);
        Values.emplace_back(QStringLiteral("DayQualifier"), Item.DayQualifier);
        Events.emplace_back(Globals->NextAutonumberID(QStringLiteral("AppointmentEventID"),
                                                      QStringLiteral("ApptEvnt")),
                            std::move(Values));
        if (Item.CutEventID > 0)
            CutOriginals.emplace_back(true, Item.CutEventID);
    }

    // The new rows go in one batch, sent at the commit; the cut originals are deleted only
    // once the copies are stored, so a failure never loses both.
    const auto Insert = [](const char *Table, const char *KeyName, int Key,
                           const std::vector<std::pair<QString, Variant>> &Values) {
        // The key is parameter P0 and the values follow as P1 onwards, so names and placeholders
        // must grow together. For an appointment the text begins INSERT INTO Appt (AppointmentID,
        // PatientID and pairs them with :P0, :P1. Values go in as parameters and not as text, so
        // quotes in names or comments do no harm.
        QStringList Names{QLatin1String(KeyName)}, Params{QStringLiteral(":P0")};
        for (size_t I = 0; I < Values.size(); ++I) {
            Names << Values[I].first;
            Params << QStringLiteral(":P%1").arg(I + 1);
        }
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QLatin1String(Table), Names.join(QStringLiteral(", ")),
                                      Params.join(QStringLiteral(", "))));
        Query.ParamByName(QStringLiteral("P0"))->SetAsInteger(Key);
        for (size_t I = 0; I < Values.size(); ++I) {
            TParam *Param = Query.ParamByName(QStringLiteral("P%1").arg(I + 1));
            const Variant &Value = Values[I].second;
            // A null variant has to be turned into an SQL NULL explicitly.
            if (Value.IsNull())
                Param->Clear();
            else
                Param->SetValue(Value);
        }
        Query.ExecSQL();
    };
    // When the copied appointments have all been deleted since and there are no events, no
    // transaction is opened and the method goes straight on to its messages.
    if (!Appts.empty() || !Events.empty()) {
        const TInterfacePtr<IZOLTTransControl> &Trans = DefaultTrans();
        Trans->StartTransaction();
        try {
            for (const TNewAppt &New : Appts)
                Insert("Appt", "AppointmentID", New.ID, New.Values);
            for (const auto &[ID, Values] : Events)
                Insert("ApptEvnt", "AppointmentEventID", ID, Values);
            Trans->Commit();
        } catch (...) {
            Trans->Rollback();
            // The rethrow skips the request further down, so the refresh is asked for here. It
            // also skips the deletion loop, which leaves the cut originals in place.
            DelayedRefresh();
            throw;
        }
    }
    QStringList Failed;
    // Each deletion has its own guard, so one that fails doesn't stop the rest. The new rows are
    // already committed by now, so failures are collected and reported instead of undone.
    for (const auto &[IsEvent, ID] : CutOriginals)
        if (!Guarded([&] { DeleteScheduledItem(false, IsEvent, ID); }))
            Failed << QStringLiteral("%1 %2")
                          .arg(IsEvent ? QStringLiteral("event") : QStringLiteral("appointment"))
                          .arg(ID);
    DelayedRefresh();
    if (!Failed.isEmpty())
        SiBox(QStringLiteral("Warning"), QStringLiteral("Originals Kept"),
              QStringLiteral("The items were pasted, but these cut originals could not be deleted "
                             "and are still on the schedule: ") +
                  Failed.join(QStringLiteral(", ")) + u'.',
              QString(), QString(), TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk,
              SchedulerFormHandler());
    // Counts the appointments left out above; their cut originals were not queued for deletion
    // either.
    if (Gone > 0)
        SiBox(QStringLiteral("Information"), QStringLiteral("Some Appointments Skipped"),
              QString::number(Gone) +
                  (Gone > 1 ? QStringLiteral(" appointments were deleted since they were copied "
                                             "and have been skipped.")
                            : QStringLiteral(" appointment was deleted since it was copied and "
                                             "has been skipped.")),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, SchedulerFormHandler());
}

// -- print data ------------------------------------------------------------------------------

QStringList TfrmScheduler::BuildPrintData() const {
    // There are three outcomes: nothing selected gives the selected day as a range, one
    // appointment with a patient gives its details, and any other selection gives an empty list.
    const QList<TScheduledItem *> Items = SelectedScheduled();
    if (Items.isEmpty())
        return {
            // "ddddd" formats by the short date setting, while the appointment branch below uses a
            // fixed month/day/year pattern.
            QStringLiteral("STARTDATE=") + FormatDateTime(QStringLiteral("ddddd"), FSelectedDate),
            QStringLiteral("ENDDATE=") + FormatDateTime(QStringLiteral("ddddd"), FSelectedDate)};
    const TScheduledItem *Item = Items.size() == 1 ? Items.front() : nullptr;
    if (!Item || Item->Event || Item->PatientID <= 0)
        return {};
    // In the week views the item may lie on another day than the selected one, so its column's
    // date comes first.
    const TDateTime Day = Item->Owner ? Item->Owner->ColumnDate : FSelectedDate;
    // Each line is a NAME=value pair; an appointment at five past two gives "STARTTIME=2:05 PM".
    return {QStringLiteral("PATIENTID=%1").arg(Item->PatientID),
            QStringLiteral("APPOINTMENTID=%1").arg(Item->ID),
            QStringLiteral("APPOINTMENTDESCRIPTION=") + Item->Description,
            QStringLiteral("PATIENTNAME=") + Item->PatientName,
            QStringLiteral("STARTDATE=") + FormatDateTime(QStringLiteral("mm/dd/yyyy"), Day),
            QStringLiteral("STARTTIME=") +
                FormatDateTime(QStringLiteral("h:nn AM/PM"), Item->StartTime)};
}

// -- the workspace ---------------------------------------------------------------------------

void TfrmScheduler::MoveToWorkspace() {
    // The keys are collected so that the service is called once for the whole selection. The array
    // stays owned here and is lent to the call.
    auto IDs = std::make_unique<TZOLTIntegerArray>();
    for (const TScheduledItem *Scheduled : SelectedScheduled()) {
        if (Scheduled->Event)
            continue;
        IDs->Add(Scheduled->ID);
        const TAppointmentGroup *Group = Scheduled->Owner;
        SendModified(Scheduled->ID, Group ? Group->Resource.ResourceID : 0,
                     Group ? Group->ColumnDate : TDateTime(), Scheduled->StartTime,
                     Scheduled->EndTime, Scheduled->PatientID);
    }
    // A selection of events alone leads to neither a service call nor a refresh.
    if (IDs->Count() > 0) {
        struct TLater {
            TfrmScheduler *Form;
            // Requested from a destructor so that the refresh follows even when the service call
            // throws.
            ~TLater() { Form->DelayedRefresh(); }
        } Later{this};
        FSchedulerSvcClient->SchedulerSvc->MoveToWorkspace(IDs.get());
    }
}

void TfrmScheduler::LoadWorkspace() {
    // Rebuilds the rows and then the visible list from them in the same order. Until the list is
    // refilled its row numbers don't match this vector.
    FWorkspace.clear();
    QString Patient;
    QString PatientName;
    // No patient has this key, so the first call of NameOf reads the table. Later rows of the same
    // patient in succession reuse the name without another query.
    int LastPatient = -1;
    TZOLTAbstractQuery Patients;
    Patients.SQL()->SetText(QStringLiteral(
        "SELECT PatientID, FirstName, MiddleName, LastName, GoByName, BirthDate, ChartNumber, "
        "Sex, MainPhoneID FROM Patients\nWHERE PatientID = :PatientID"));
    const auto NameOf = [&](int PatientID) {
        if (PatientID != LastPatient) {
            // One query object serves all patients: it has to be closed before it can run with a
            // new parameter.
            Patients.Close();
            Patients.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
            Patients.Open();
            LastPatient = PatientID;
            PatientName =
                Patients.Eof()
                    ? QStringLiteral("Patient")
                    : BuildPatientName(
                          Patients.FieldByName(QStringLiteral("FirstName"))->AsString(), QString(),
                          Patients.FieldByName(QStringLiteral("LastName"))->AsString(),
                          Patients.FieldByName(QStringLiteral("GoByName"))->AsString());
        }
        return PatientName;
    };
    // Finds a resource by its own key or, with ByDetail, by its RESOURCEDETAILID. A closed table
    // or no match gives -1 and an empty name, which leaves the caption as a bare "Res: ".
    const auto ResourceName = [this](int ResourceID, bool ByDetail) -> std::pair<int, QString> {
        if (!dtApptRsrc->Active())
            return {-1, QString()};
        // The search moves the cursor of the table the form keeps for its resources, so the
        // position is saved here and put back below; otherwise loading the workspace would change
        // the current resource.
        const TBookmark Mark = dtApptRsrc->GetBookmark();
        std::pair<int, QString> Found{-1, QString()};
        for (dtApptRsrc->First(); !dtApptRsrc->Eof(); dtApptRsrc->Next())
            if (dtApptRsrc
                    ->FieldByName(ByDetail ? QStringLiteral("RESOURCEDETAILID")
                                           : QStringLiteral("RESOURCEID"))
                    ->AsInteger() == ResourceID) {
                // The result is the RESOURCEID in both kinds of search, which is how a task's
                // doctor is turned into a resource of the book.
                Found = {dtApptRsrc->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(),
                         dtApptRsrc->FieldByName(QStringLiteral("RESOURCENAME"))->AsString()};
                break;
            }
        // An empty table yields no bookmark to return to.
        if (!Mark.isEmpty())
            dtApptRsrc->GotoBookmark(Mark);
        return Found;
    };
    TZOLTAbstractQuery Parked;
    Parked.SQL()->SetText(QStringLiteral("SELECT * FROM Appt WHERE INWORKSPACE = 'T'"));
    Parked.Open();
    for (; !Parked.Eof(); Parked.Next()) {
        const auto Field = [&Parked](const char *Name) {
            return Parked.FieldByName(QLatin1String(Name));
        };
        TWorkspaceRow Row;
        Row.AppointmentID = Field("AppointmentID")->AsInteger();
        Row.ImageIndex = SiParkedImage;
        Row.PatientID = Field("PatientID")->AsInteger();
        Row.Description = QStringLiteral("Needs Rescheduling");
        Row.ResourceID = Field("ResourceID")->AsInteger();
        Row.ResourceName = QStringLiteral("Res: ") + ResourceName(Row.ResourceID, false).second;
        Row.Reason = Field("ReasonForAppointment")->AsString();
        // The old times are kept because DropWorkspaceRow works out the appointment's length from
        // them.
        Row.StartTime = Field("StartTime")->AsDateTime();
        Row.EndTime = Field("EndTime")->AsDateTime();
        Row.AppointmentDate = Field("AppointmentDate")->AsDateTime();
        // With a patient record the current name is read; otherwise the name typed into the
        // appointment is used.
        Row.PatientName =
            Row.PatientID > 0
                ? NameOf(Row.PatientID)
                : BuildPatientName(Field("NewPatientFirstName")->AsString(),
                                   Field("NewPatientMiddleName")->AsString(),
                                   Field("NewPatientLastName")->AsString(), QString());
        FWorkspace.push_back(std::move(Row));
    }
    TZOLTAbstractQuery Tasks;
    Tasks.SQL()->SetText(QStringLiteral("SELECT * FROM Tasks WHERE (TaskType = :TaskType) AND "
                                        "(UserID = :UserID) AND (TaskStatus = :TaskStatus)"));
    // Restricts the list to tasks of type "SFU" with status "O" for the user who is logged in,
    // while the parked appointments above are read for every user.
    Tasks.ParamByName(QStringLiteral("TaskType"))->SetAsString(QStringLiteral("SFU"));
    Tasks.ParamByName(QStringLiteral("UserID"))->SetAsInteger(SiLoggedInUser());
    Tasks.ParamByName(QStringLiteral("TaskStatus"))->SetAsString(QStringLiteral("O"));
    Tasks.Open();
    // Created at the first task, so a user without tasks doesn't pay for it.
    std::unique_ptr<TdatEncounterData> Encounters;
    for (; !Tasks.Eof(); Tasks.Next()) {
        TWorkspaceRow Row;
        Row.DetailID = Tasks.FieldByName(QStringLiteral("DetailID"))->AsString();
        if (!Encounters)
            Encounters = std::make_unique<TdatEncounterData>(nullptr);
        // A task whose follow-up can't be found is still listed, but without description, reason
        // or target date, so "Goto Date" is disabled for it.
        if (!Row.DetailID.isEmpty() && Encounters->LookupFollowUp(Row.DetailID)) {
            TZOLTAbstractQuery *F = Encounters->qryFollowUp;
            const QString Type = F->FieldByName(QStringLiteral("FOLLOWUPTYPE"))->AsString();
            const QString Unit = F->FieldByName(QStringLiteral("FOLLOWUPUNITTYPE"))->AsString();
            const int N1 = F->FieldByName(QStringLiteral("FOLLOWUPUNITS"))->AsInteger();
            const int N2 = F->FieldByName(QStringLiteral("FOLLOWUPUNITS2"))->AsInteger();
            Row.Description = GetFollowUpType(Type, Unit, N1, N2);
            Row.TargetDate = GetFollowUpTargetDate(Type, Unit, N1, N2);
            Row.Reason = F->FieldByName(QStringLiteral("FOLLOWUPREASON"))->AsString();
        }
        Row.ImageIndex = SiTaskImage;
        Row.PatientID = Tasks.FieldByName(QStringLiteral("PatientID"))->AsInteger();
        // The task names a doctor, so the search goes by detail key. An unknown doctor gives
        // resource -1.
        const auto [ResID, ResName] =
            ResourceName(Tasks.FieldByName(QStringLiteral("DoctorID"))->AsInteger(), true);
        Row.ResourceID = ResID;
        Row.ResourceName = QStringLiteral("Res: ") + ResName;
        Row.PatientName = NameOf(Row.PatientID);
        // A follow-up has no appointment yet. What tells the two kinds of row apart on a drop is
        // TaskID, which is filled just for tasks.
        Row.AppointmentID = -1;
        Row.TaskID = Tasks.FieldByName(QStringLiteral("TaskID"))->AsString();
        FWorkspace.push_back(std::move(Row));
    }

    // Painting is held back while the list is emptied and refilled, and is switched on again after
    // the loop.
    tlsWorkspace->setUpdatesEnabled(false);
    tlsWorkspace->clear();
    for (const TWorkspaceRow &Row : FWorkspace) {
        // Four lines, the patient's name in bold; the row itself is what is dragged.
        auto *Item = new QListWidgetItem(tlsWorkspace);
        if (Row.ImageIndex >= 0 && Row.ImageIndex < imlScheduler->Count())
            Item->setIcon(QIcon(QPixmap::fromImage(imlScheduler->GetImage(Row.ImageIndex))));
        // The label reads its text as HTML, so stored text is escaped and a name containing "<" or
        // "&" shows as typed. The four values go into one call, so placeholders inside them are
        // not replaced.
        auto *Text =
            new QLabel(QStringLiteral("<b>%1</b><br>%2<br>%3<br>%4")
                           .arg(Row.PatientName.toHtmlEscaped(), Row.Description.toHtmlEscaped(),
                                Row.ResourceName.toHtmlEscaped(), Row.Reason.toHtmlEscaped()));
        // The label covers the row; letting the mouse through means that clicks and drags still
        // reach the list beneath.
        Text->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The left margin keeps the text clear of the 16-pixel icon drawn by the item underneath.
        Text->setContentsMargins(22, 2, 2, 2);
        // The item has no text of its own, so without this its height would not follow the four
        // lines of the label.
        Item->setSizeHint(Text->sizeHint() + QSize(0, 4));
        // The list takes ownership of the label and deletes it when the item goes.
        tlsWorkspace->setItemWidget(Item, Text);
    }
    tlsWorkspace->setUpdatesEnabled(true);
    pnlWorkspace->setVisible(!FWorkspace.empty());
    // Clearing the list drops its current row, so the first one is chosen again.
    if (!FWorkspace.empty() && tlsWorkspace->currentRow() < 0)
        tlsWorkspace->setCurrentRow(0);
    // Called directly, because an empty list may change no current row and then send no signal,
    // and the buttons must still be switched off.
    UpdateWorkspaceButtons();
}

void TfrmScheduler::UpdateWorkspaceButtons() {
    const int Row = tlsWorkspace->currentRow();
    const TWorkspaceRow *Current =
        Row >= 0 && Row < int(FWorkspace.size()) ? &FWorkspace[size_t(Row)] : nullptr;
    // A parked appointment for someone without a patient record has PatientID 0, so there is
    // nothing to edit.
    actWsEditPatient->setEnabled(Current && Current->PatientID > 0);
    actWsGotoDate->setEnabled(Current && Current->TargetDate.Value() > 0);
}

void TfrmScheduler::DropWorkspaceRow(int RowIndex, int Position, int Cell) {
    const TAppointmentGroup *Target = GroupAt(Position);
    // The index comes from drag data and the list may have been reloaded during the drag, so it is
    // checked against the current rows.
    if (!Target || RowIndex < 0 || RowIndex >= int(FWorkspace.size()))
        return;
    // A copy and not a reference, since the calls below may lead to a reload of FWorkspace.
    const TWorkspaceRow Row = FWorkspace[size_t(RowIndex)];
    const TDateTime Day = DateOf(Target->ColumnDate);
    const TDateTime At(SiTimePart(plnMain->CellStartTime(Cell)));
    struct TLater {
        TfrmScheduler *Form;
        // Runs on every way out from here on: after the task branch, after a completed move and
        // when a call throws.
        ~TLater() { Form->RefreshAll(); }
    } Later{this};
    // A follow-up has no appointment to move, so the editor is opened to create one at the slot.
    // The cell is selected first, so that the book shows the place being booked.
    if (!Row.TaskID.isEmpty()) {
        plnMain->SelectCell(Position, Cell);
        AppointmentEditor::AddAppointmentByTask(Row.TaskID, Day, At, Target->Resource.ResourceID,
                                                this);
        return;
    }
    const int Length = SiMinutesBetween(Row.StartTime, Row.EndTime);
    // The service gets the new start, day and resource, but no end.
    FSchedulerSvcClient->SchedulerSvc->MoveFromWorkspace(Row.AppointmentID, At, Day,
                                                         Target->Resource.ResourceID);
    // The end is worked out for the message: parked from 9:00 to 9:45 and dropped at 13:00, the
    // length is 45 and the announced end is 13:45.
    SendModified(Row.AppointmentID, Target->Resource.ResourceID, Day, At, SiPlusMinutes(At, Length),
                 Row.PatientID);
}
