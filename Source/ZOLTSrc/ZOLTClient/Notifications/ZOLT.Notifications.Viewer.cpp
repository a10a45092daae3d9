/*
 * Lists the notifications of one type, either as a full window or as a bubble-shaped popup. The
 * constructor builds the controls and loads the list as a full window; InitPopup switches to popup
 * mode and loads again, and must come before ShowAsPopup, which uses the point it stored. A
 * CacheChanged message for the viewer's type reloads the rows from the cache, and each reload also
 * rebuilds the action menu and places its button panel at the focused row. Rows hold only the
 * notification's ID, so actions look the notification up again when they run.
 */
#include "ZOLT.Notifications.Viewer.h"

#include "ZOLT.Notifications.Cache.h"
#include "uZOLTGlobals.h"

#include "uZOLTFormatSettings.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPolygon>
#include <QRegion>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmZOLTNotificationsViewer, TfrmZOLTForm)

namespace {

TfrmZOLTNotificationsViewer *CreateFullViewer(TComponent *AOwner, TZOLTNotificationType AType) {
    return TfrmZOLTForm::CreateMDISizeable<TfrmZOLTNotificationsViewer>(AOwner, AType);
}

QString FormatUpdated(TDateTime Value) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without globals or their format settings, a default-made settings object formats the time.
    if (Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatDateTime(Value);
    return TZOLTFormatSettings().FormatDateTime(Value);
}

} // namespace

TfrmZOLTNotificationsViewer::TfrmZOLTNotificationsViewer(TComponent *AOwner,
                                                         TZOLTNotificationType AType)
    : TfrmZOLTForm(AOwner)
    , FType(AType) {
    SetCaption(QStringLiteral("Notifications"));
    SetClientWidth(320);
    SetClientHeight(360);

    auto *Layout = new QVBoxLayout(this);
    // The top 10 pixels stay free for the arrow that ShowAsPopup cuts from the window's shape.
    Layout->setContentsMargins(0, 10, 0, 0);
    Layout->setSpacing(0);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *TopLayout = new QHBoxLayout(pnlTop);
    lblTop = new QLabel(QStringLiteral("Notifications"), pnlTop);
    QFont Bold = lblTop->font();
    Bold.setBold(true);
    lblTop->setFont(Bold);
    TopLayout->addWidget(lblTop);
    // Hidden here, as is lblSeeAll below; InitPopup shows both.
    pnlTop->setVisible(false);
    Layout->addWidget(pnlTop);

    ilIcons = new TImageList(this);
    ilIcons->SetSize(16, 16);

    tlNotifications = new TdxTreeList(this);
    tlNotifications->setObjectName(QStringLiteral("tlNotifications"));
    tlNotifications->setParent(this);
    tlNotifications->SetShowHeader(false);
    tlNotifications->SetShowRoot(false);
    tlNotifications->SetShowLines(false);
    tlNotifications->SetShowButtons(false);
    tlNotifications->SetOption(TTreeListOption::aoEditing, false);
    tlNotifications->SetOption(TTreeListOption::aoRowSelect, true);
    tlNotifications->SetImages(ilIcons);
    colMessage = tlNotifications->CreateColumn();
    colMessage->SetName(QStringLiteral("colMessage"));
    colMessage->SetCaption(QStringLiteral("Message"));
    colMessage->SetWidth(300);
    // The time stands below the message.
    colUpdated = tlNotifications->CreateColumn();
    colUpdated->SetName(QStringLiteral("colUpdated"));
    colUpdated->SetCaption(QStringLiteral("Updated"));
    colUpdated->SetRowIndex(1);
    // A hidden column with the time as a number, sorted newest first; the text in colUpdated would
    // sort by its characters and not by time.
    colUpdatedValue = tlNotifications->CreateColumn();
    colUpdatedValue->SetName(QStringLiteral("colUpdatedValue"));
    colUpdatedValue->SetVisible(false);
    colUpdatedValue->SetSorted(TTreeListColumnSort::csDown);
    // The hidden link from a row to its notification: focus, drawing and actions read the ID back
    // from here.
    colID = tlNotifications->CreateColumn();
    colID->SetName(QStringLiteral("colID"));
    colID->SetVisible(false);
    tlNotifications->setContextMenuPolicy(Qt::CustomContextMenu);
    Layout->addWidget(tlNotifications, 1);

    lblSeeAll = new QLabel(QStringLiteral("See All"), this);
    lblSeeAll->setObjectName(QStringLiteral("lblSeeAll"));
    lblSeeAll->setAlignment(Qt::AlignCenter);
    lblSeeAll->setCursor(Qt::PointingHandCursor);
    // Makes the label produce the HoverEnter and HoverLeave events on which eventFilter underlines
    // the text.
    lblSeeAll->setAttribute(Qt::WA_Hover);
    lblSeeAll->installEventFilter(this);
    lblSeeAll->setVisible(false);
    Layout->addWidget(lblSeeAll);

    pmActions = new QMenu(QStringLiteral("Action"), this);
    pmActions->setObjectName(QStringLiteral("pmActions"));
    // A child of the viewport, so the row rectangles used in PlaceActionPanel are in the
    // coordinates it is moved by.
    pnlActions = new QWidget(tlNotifications->viewport());
    pnlActions->setObjectName(QStringLiteral("pnlActions"));
    auto *ActionLayout = new QHBoxLayout(pnlActions);
    ActionLayout->setContentsMargins(0, 0, 0, 0);
    btnActions = new QToolButton(pnlActions);
    btnActions->setText(QStringLiteral("Action"));
    btnActions->setPopupMode(QToolButton::InstantPopup);
    btnActions->setMenu(pmActions);
    ActionLayout->addWidget(btnActions);
    pnlActions->adjustSize();
    pnlActions->setVisible(false);

    tlNotifications->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        RebuildActions();
    };
    tlNotifications->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        // A popup greys what the user has seen.
        if (!FPopup || !Cell.Node)
            return;
        Guarded([&] {
            // A row can be drawn after its notification has left the cache, hence the test for
            // null.
            const TZOLTNotification *N =
                ZOLTNotificationsCache()->FindNotification(Cell.Node->Strings(colID->Index()));
            if (N && N->Viewed())
                Cell.FontColor = clGray;
        });
    };
    connect(tlNotifications, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        Guarded([&] {
            // The context menu is the button's menu, and opens only while the button's panel is
            // shown for the focused row.
            if (!pmActions->actions().isEmpty() && pnlActions->isVisible())
                pmActions->popup(tlNotifications->viewport()->mapToGlobal(P));
        });
    });
    auto *Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(Escape, &QShortcut::activated, this, [this] { Guarded([&] { Close(); }); });

    // FPopup is still false here, so this first load uses the full window's minimum.
    LoadNotifications();
}

TfrmZOLTNotificationsViewer::~TfrmZOLTNotificationsViewer() = default;

TfrmZOLTNotificationsViewer::TZOLTNotificationsViewerClass
TfrmZOLTNotificationsViewer::NeedDescendentClass() const {
    // SeeAll calls the function returned here to make the full window.
    return &CreateFullViewer;
}

// This is the minimum for GetSubList, not an upper limit: a ntInfo popup with 15 notifications not
// yet viewed lists all 15. Viewed ones join only while fewer than 10 have been gathered. The 0 of
// the other popup leaves out all viewed ones.
int TfrmZOLTNotificationsViewer::MinNumToGet() const {
    if (!FPopup)
        return 100;
    return FType == TZOLTNotificationType::ntInfo ? 10 : 0;
}

void TfrmZOLTNotificationsViewer::InitPopup(QWidget *PopupParentForm, const QPoint &Point) {
    // Set before LoadNotifications, because MinNumToGet depends on it. Changing the window flags
    // hides a widget in Qt, so the popup appears only with the show call in ShowAsPopup.
    FPopup = true;
    FPopupParent = PopupParentForm;
    FPopupPoint = Point;
    // A popup keeps its parent's caption active and goes when the user clicks elsewhere.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    pnlTop->setVisible(true);
    lblSeeAll->setVisible(true);
    LoadNotifications();
}

void TfrmZOLTNotificationsViewer::ShowAsPopup(QWidget *ParentForm) {
    if (ParentForm)
        FPopupParent = ParentForm;
    // The mask is cut for the size at this moment, so the size must be settled before the call.
    // With a width of 320 the arrow's base runs from 150 to 170 and its tip is at 160; for a point
    // with x 500 the window moves to x 340, which puts the tip at 500 again, 3 pixels below the
    // point.
    const int W = width();
    const int H = height();
    // The bubble's arrow points up at the button.
    const QPolygon Bubble({QPoint(0, 10), QPoint(W / 2 - 10, 10), QPoint(W / 2, 0),
                           QPoint(W / 2 + 10, 10), QPoint(W, 10), QPoint(W, H), QPoint(0, H)});
    setMask(QRegion(Bubble));
    move(FPopupPoint.x() - W / 2, FPopupPoint.y() + 3);
    show();
    activateWindow();
}

QString TfrmZOLTNotificationsViewer::FocusedNotificationID() const {
    const TTreeListNode *Node = tlNotifications->FocusedNode();
    return Node ? Node->Strings(colID->Index()) : QString();
}

TTreeListNode *TfrmZOLTNotificationsViewer::FindNode(const QString &NotificationID) const {
    for (int I = 0; I < tlNotifications->Count(); ++I)
        if (tlNotifications->Items(I)->Strings(colID->Index()) == NotificationID)
            return tlNotifications->Items(I);
    return nullptr;
}

void TfrmZOLTNotificationsViewer::LoadNotifications() {
    // Read before ClearNodes removes the row that holds it; the focus is put back by ID further
    // down.
    const QString Selected = FocusedNotificationID();
    TZOLTNotificationsCache *Cache = ZOLTNotificationsCache();
    QList<TZOLTNotification *> List;
    Cache->WorkList().GetSubList(FType, MinNumToGet(), List);
    // Orders only what GetSubList has already picked in the cache's order, so the minimum is not
    // applied by time. Being stable, the sort leaves notifications with equal times in the cache's
    // order.
    std::stable_sort(List.begin(), List.end(), [](const auto *A, const auto *B) {
        return A->UpdatedDateTime().Value() > B->UpdatedDateTime().Value();
    });

    tlNotifications->BeginUpdate();
    tlNotifications->ClearNodes();
    // Cleared together with ilIcons, since it holds positions in that image list.
    FIconIndexes.clear();
    ilIcons->Clear();
    for (const TZOLTNotification *N : List) {
        TTreeListNode *Node = tlNotifications->Add();
        Node->SetStrings(colMessage->Index(), N->NotificationMessage());
        Node->SetStrings(colUpdated->Index(), FormatUpdated(N->UpdatedDateTime()));
        Node->SetValues(colUpdatedValue->Index(), Variant(N->UpdatedDateTime().Value()));
        Node->SetStrings(colID->Index(), N->NotificationID());
        // -1 stands for no image. Each plug-in's icon is added once per load: three rows of one
        // plug-in share the index from the first. A handler without an icon is remembered as -1,
        // while an ID without a handler is not remembered and is asked for again at its next row.
        int ImageIndex = -1;
        if (const auto It = FIconIndexes.constFind(N->PlugInID()); It != FIconIndexes.cend()) {
            ImageIndex = It.value();
        } else if (TZOLTNotificationClientHandler *Handler =
                       FHandlerCache.GetHandler(N->PlugInID())) {
            if (!Handler->Icon().isNull())
                ImageIndex = ilIcons->Add(Handler->Icon());
            FIconIndexes.insert(N->PlugInID(), ImageIndex);
        }
        Node->SetImageIndex(ImageIndex);
        Node->SetSelectedIndex(ImageIndex);
    }
    tlNotifications->EndUpdate();

    TTreeListNode *Focus = Selected.isEmpty() ? nullptr : FindNode(Selected);
    // The earlier row may be gone, for example after its notification was viewed and fell out of a
    // ntNeedsAttention popup; the focus then goes to the top row.
    if (!Focus)
        Focus = tlNotifications->TopNode();
    tlNotifications->SetFocusedNode(Focus);
    // Called outright as well, so the menu and panel fit the new rows even if setting the focus
    // raises no change event.
    RebuildActions();
}

void TfrmZOLTNotificationsViewer::RebuildActions() {
    // Clearing the menu deletes the actions it owns, and with them their connections, so no entry
    // for an earlier row remains.
    pmActions->clear();
    const QString ID = FocusedNotificationID();
    if (!ID.isEmpty()) {
        // Only ntNeedsAttention is dismissed by hand; ntInfo notifications are marked viewed when
        // the window closes.
        if (FType == TZOLTNotificationType::ntNeedsAttention) {
            QAction *Action = pmActions->addAction(QStringLiteral("Dismiss"));
            // The ID is captured by value, as a reload may remove the row before the action is
            // triggered.
            connect(Action, &QAction::triggered, this,
                    [this, ID] { Guarded([&] { Dismiss(ID); }); });
        }
        const TZOLTNotification *N = ZOLTNotificationsCache()->FindNotification(ID);
        if (TZOLTNotificationClientHandler *Handler =
                N ? FHandlerCache.GetHandler(N->PlugInID()) : nullptr) {
            const TZOLTNotificationClientActionClassList &Classes = Handler->ActionClassList();
            for (int I = 0; I < Classes.Count(); ++I) {
                QAction *Action = pmActions->addAction(Classes.Items(I).ActionDesc());
                connect(Action, &QAction::triggered, this,
                        [this, ID, I] { Guarded([&] { ExecuteAction(ID, I); }); });
            }
        }
    }
    PlaceActionPanel();
}

void TfrmZOLTNotificationsViewer::PlaceActionPanel() {
    TTreeListNode *Node = tlNotifications->FocusedNode();
    const QRect Cell = Node ? tlNotifications->CellRect(Node, colMessage->Index()) : QRect();
    // Without a focused row the default rectangle is invalid and the panel is hidden. It is also
    // hidden when the menu is empty or the row is scrolled out of view.
    const bool Show = !pmActions->actions().isEmpty() && Cell.isValid() &&
                      tlNotifications->viewport()->rect().intersects(Cell);
    if (Show) {
        // The panel takes its final width before it is centred with it: for a cell centre at 150
        // and a width of 60 it goes to x 120.
        pnlActions->adjustSize();
        // Below the row, whose time stands under the message.
        pnlActions->move(Cell.center().x() - pnlActions->width() / 2,
                         tlNotifications->NodeRect(Node).bottom() + 1);
        pnlActions->raise();
    }
    pnlActions->setVisible(Show);
}

void TfrmZOLTNotificationsViewer::Dismiss(const QString &NotificationID) {
    // Drawn as viewed only when the server's event comes back.
    ZOLTNotificationsCache()->MarkViewedByID(NotificationID);
}

void TfrmZOLTNotificationsViewer::ExecuteAction(const QString &NotificationID, int Index) {
    // Looked up afresh, because the notification may have left the cache since the menu was built;
    // then nothing happens.
    const TZOLTNotification *N = ZOLTNotificationsCache()->FindNotification(NotificationID);
    if (!N)
        return;
    TZOLTNotificationClientHandler *Handler = FHandlerCache.GetHandler(N->PlugInID());
    if (!Handler)
        return;
    // Null when the handler has no payload class. It is owned here and outlives the action's run.
    const std::unique_ptr<TZOLTNotificationsData> Data = Handler->CreateData(N->Data());
    bool DismissIt = false;
    Handler->ActionClassList().Execute(Index, Data.get(), DismissIt);
    // From here on only the ID is used and not N, since the action may have changed the cache and
    // freed the entry.
    if (DismissIt)
        Dismiss(NotificationID);
}

void TfrmZOLTNotificationsViewer::SeeAll() {
    // The new window gets this viewer's owner and not the viewer itself, so it does not depend on
    // the popup that is closed next. Closing a ntInfo popup this way also marks its type viewed
    // through FormClose.
    TfrmZOLTNotificationsViewer *Full = NeedDescendentClass()(Owner(), FType);
    if (Full)
        Full->ClassFormShow();
    if (FPopup)
        Close();
}

void TfrmZOLTNotificationsViewer::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTForm::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(QString(TZOLTNotificationsMessagesConsts::CacheChanged)))
        return;
    // The cast relies on the type test above. A change to the other type's list leaves these rows
    // alone.
    if (static_cast<TZOLTNotificationCacheChangedMessage *>(Msg)->NotificationType == FType)
        LoadNotifications();
}

void TfrmZOLTNotificationsViewer::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    // Covers every ntInfo notification in the cache not yet viewed, whether or not its row was
    // scrolled into view.
    if (FType == TZOLTNotificationType::ntInfo)
        ZOLTNotificationsCache()->MarkViewedByType(TZOLTNotificationType::ntInfo);
}

// The close waits for the next turn of the event loop, so the form is not closed from inside its
// own deactivation. With this as the timer's context, the call is dropped if the form is destroyed
// first.
void TfrmZOLTNotificationsViewer::FormDeactivate(TObject *Sender) {
    TfrmZOLTForm::FormDeactivate(Sender);
    // A popup that lost the focus has done its work.
    if (FPopup && isVisible())
        QTimer::singleShot(0, this, [this] { Guarded([&] { Close(); }); });
}

bool TfrmZOLTNotificationsViewer::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == lblSeeAll) {
        QFont Font = lblSeeAll->font();
        switch (Event->type()) {
        case QEvent::HoverEnter:
            Font.setUnderline(true);
            lblSeeAll->setFont(Font);
            break;
        case QEvent::HoverLeave:
            Font.setUnderline(false);
            lblSeeAll->setFont(Font);
            break;
        // Returning true ends the event here, so neither the label nor the base filter handles the
        // click after SeeAll may have closed the window. The hover events go on to the base
        // filter.
        case QEvent::MouseButtonRelease:
            Guarded([&] { SeeAll(); });
            return true;
        default:
            break;
        }
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}
