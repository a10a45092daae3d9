/*
 * Shows the logged-in user's chat status in a small borderless strip and turns a left click on it
 * into a menu. LoggedIn takes the event handler and then the service client; from then on a set
 * FSvc means that chat is on, and the menu items and incoming messages are tested against it. A
 * status picked in the menu goes to the server through FSvc and comes back to the label as a bus
 * message in HandMessageEx. Release undoes LoggedIn and may be called repeatedly.
 */
#include "uZOLTChatMini.h"

#include "uZOLTChatInclude.h"
#include "uZOLTChatSvcClient.h"
#include "uZOLTGlobals.h"

#include "Log/CodeSite.h"
#include "UI/Guard.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace {

QPixmap Picture(const char *Name) {
    return QPixmap::fromImage(ZOLTResImage(QLatin1String(Name)));
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTChatMini, TfrmZOLTForm)

TfrmZOLTChatMini::TfrmZOLTChatMini(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetClientWidth(163);
    SetClientHeight(20);
    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto *Row = new QHBoxLayout(pnlClient);
    Row->setContentsMargins(2, 0, 2, 0);
    Row->setSpacing(3);
    imgChatMini = new QLabel(pnlClient);
    imgChatMini->setObjectName(QStringLiteral("imgChatMini"));
    imgStatus = new QLabel(pnlClient);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    lblStatus = new QLabel(pnlClient);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    imgDropDown = new QLabel(pnlClient);
    imgDropDown->setObjectName(QStringLiteral("imgDropDown"));
    Row->addWidget(imgChatMini);
    Row->addWidget(imgStatus);
    // The stretch factor of 1 gives the label the spare width, which keeps the drop-down picture
    // at the right edge.
    Row->addWidget(lblStatus, 1);
    Row->addWidget(imgDropDown);
    Layout->addWidget(pnlClient);
    for (QWidget *W :
         {pnlClient, static_cast<QWidget *>(imgChatMini), static_cast<QWidget *>(imgStatus),
          static_cast<QWidget *>(lblStatus), static_cast<QWidget *>(imgDropDown)})
        W->installEventFilter(this);

    popChatMini = new QMenu(this);
    popChatMini->setObjectName(QStringLiteral("popChatMini"));
    itmOpenChat =
        popChatMini->addAction(QIcon(Picture("ZOLTChatSmall")), QStringLiteral("Open Chat"));
    QFont Bold = itmOpenChat->font();
    Bold.setBold(true);
    itmOpenChat->setFont(Bold);
    popChatMini->addSeparator();
    itmAvailable =
        popChatMini->addAction(QIcon(Picture("ZOLTChatAvailable")), QStringLiteral("Available"));
    itmUnavailable = popChatMini->addAction(QIcon(Picture("ZOLTChatUnavailable")),
                                            QStringLiteral("Unavailable"));
    connect(itmOpenChat, &QAction::triggered, this, [this] { Guarded([&] { OpenChat(); }); });
    // The label is not touched here: StatusChange announces the new status and HandMessageEx shows
    // it, so a server call that raises leaves the old status on display.
    connect(itmAvailable, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (FSvc)
                FSvc->StatusChange(TZOLTChatUserStatus::cusAvailable);
        });
    });
    connect(itmUnavailable, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (FSvc)
                FSvc->StatusChange(TZOLTChatUserStatus::cusUnavailable);
        });
    });
}

TfrmZOLTChatMini::~TfrmZOLTChatMini() {
    Release();
}

void TfrmZOLTChatMini::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    imgChatMini->setPixmap(Picture("ZOLTChatSmall"));
    imgDropDown->setPixmap(Picture("ZOLTDropDownButton"));
    ShowStatus(TZOLTChatUserStatus::cusOffline);
    UpdateMenu();
}

void TfrmZOLTChatMini::FormDestroy(TObject *Sender) {
    Release();
    TfrmZOLTForm::FormDestroy(Sender);
}

// The exchange clears FEvt before Free, so a second call, as from the destructor after
// FormDestroy, finds nothing to give back. The handler is shared and its destructor is protected,
// hence Free and not delete.
void TfrmZOLTChatMini::Release() {
    FSvc.reset();
    if (TZOLTChatEventHandler *Handler = std::exchange(FEvt, nullptr))
        Handler->Free();
}

void TfrmZOLTChatMini::LoggedIn() {
    // A repeated login first gives back what the last one took; otherwise FEvt would be
    // overwritten and its reference lost.
    Release();
    if (ZOLTChat::MayChat(true)) {
        FEvt = TZOLTSingletonObject::Create<TZOLTChatEventHandler>();
        try {
            FSvc.reset(NeedSvcClient());
        } catch (const Exception &E) {
            CodeSite().SendException(QStringLiteral("TfrmZOLTChatMini.LoggedIn"), E);
            // The handler was taken before the failure, so it is given back too; FSvc stays null
            // and the lines below show offline.
            Release();
        }
    }
    // Set directly, because the client sends no status message when the server answers
    // cusAvailable, the value CurrStatus starts with.
    ShowStatus(FSvc ? FSvc->CurrStatus : TZOLTChatUserStatus::cusOffline);
    UpdateMenu();
}

void TfrmZOLTChatMini::LoggedOut() {
    ShowStatus(TZOLTChatUserStatus::cusOffline);
    Release();
    UpdateMenu();
}

// The pictures are indexed by the numeric value of the status, so their order must follow the
// enum. A value outside 0 to 2, say 3, changes the text but keeps the previous picture.
void TfrmZOLTChatMini::ShowStatus(TZOLTChatUserStatus Status) {
    static const char *const Pictures[] = {"ZOLTChatAvailable", "ZOLTChatUnavailable",
                                           "ZOLTChatOffline"};
    lblStatus->setText(ZOLTChatConsts()->GetStatusName(Status));
    const int I = int(Status);
    if (I >= 0 && I < 3)
        imgStatus->setPixmap(Picture(Pictures[I]));
}

void TfrmZOLTChatMini::UpdateMenu() {
    const bool On = FSvc != nullptr;
    itmOpenChat->setEnabled(On);
    itmAvailable->setEnabled(On);
    itmUnavailable->setEnabled(On);
}

void TfrmZOLTChatMini::PopupMenu() {
    popChatMini->popup(pnlClient->mapToGlobal(pnlClient->contentsRect().topLeft()));
}

bool TfrmZOLTChatMini::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton &&
        (Watched == pnlClient || Watched == imgChatMini || Watched == imgStatus ||
         Watched == lblStatus || Watched == imgDropDown)) {
        Guarded([&] { PopupMenu(); });
        return true;
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}

void TfrmZOLTChatMini::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTForm::HandMessageEx(Sender, Msg);
    const TZOLTChatConstsMessages Messages = ZOLTChatConsts()->Messages();
    if (Msg->IsType(Messages.UserStatusChange)) {
        const auto *M = static_cast<TZOLTChatMessageUserStatusChange *>(Msg);
        // Changes of other users' statuses are skipped here, and without FSvc the strip stays
        // offline even if a message about the user still arrives.
        if (FSvc && M->UserID == ZOLTChat::LoggedInUserID())
            ShowStatus(M->Status);
    } else if (Msg->IsType(Messages.ReceiveMsg)) {
        const auto *M = static_cast<TZOLTChatMessageReceiveMsg *>(Msg);
        // Nothing is opened when the sender already has a conversation. The message and its sender
        // are tested first because the sender's ID is read next.
        if (FSvc && M->Msg && M->Msg->FromUser() && !ConversationOpen(M->Msg->FromUser()->UserID()))
            OpenConversation(NeedConversationClass(), M->Msg);
    }
}
