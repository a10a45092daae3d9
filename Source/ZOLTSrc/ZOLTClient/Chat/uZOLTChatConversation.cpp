/*
 * Runs a chat window with one partner: it sends typed text to the chat service, shows both sides
 * as coloured lines and reports when the user types. Outgoing text goes from the editor through
 * SendText to the service and then into the view, while incoming lines and typing notices arrive
 * in HandMessageEx, which filters them by the partner's ID. FormCreate has to run before Open,
 * since Open writes to the user object made there. Windows enter a shared list in FormCreate and
 * leave it when destroyed; ConversationOpen searches that list.
 */
#include "uZOLTChatConversation.h"

#include "uZOLTChatInclude.h"
#include "uZOLTChatSvcClient.h"

#include "RTL/CodePage.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The values are indexes into the text styles pushed by ConversationStyle, so its two entries must
// keep this order: 0 red, 1 blue.
enum TLineStyle { lsToYou = 0, lsFromYou = 1 };

TRVStyle ConversationStyle() {
    TRVStyle Style;
    // A new style already holds a text style, as NormalStyle relies on. It is dropped here so that
    // the first one pushed gets index 0.
    Style.TextStyles.clear();
    for (const auto &[Name, Color] : {std::pair{"Msgs To You", QColor(Qt::red)},
                                      std::pair{"Msgs From You", QColor(Qt::blue)}}) {
        TFontInfo Info;
        Info.StyleName = QLatin1String(Name);
        Info.Size = 8;
        Info.Bold = true;
        Info.Color = Color;
        Style.TextStyles.push_back(Info);
    }
    return Style;
}

TRVStyle NormalStyle() {
    TRVStyle Style;
    Style.TextStyles.front().Size = 8;
    return Style;
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTChatConversation, TfrmZOLTForm)

QList<TfrmZOLTChatConversation *> &ConversationList() {
    static QList<TfrmZOLTChatConversation *> List;
    return List;
}

bool ConversationOpen(std::int32_t UserID) {
    for (const TfrmZOLTChatConversation *Form : ConversationList())
        if (Form->ConversationUserID() == UserID)
            return true;
    return false;
}

TfrmZOLTChatConversation *OpenConversation(TZOLTChatConversationClass Class,
                                           const TZOLTChatUser *User) {
    // Class is a factory function: the form itself is abstract through NeedSvcClient, so the
    // caller picks the concrete window.
    TfrmZOLTChatConversation *Form = Class(&Application());
    Form->Open(User);
    return Form;
}

TfrmZOLTChatConversation *OpenConversation(TZOLTChatConversationClass Class,
                                           const TZOLTChatMsgReceive *Msg) {
    TfrmZOLTChatConversation *Form = Class(&Application());
    Form->Open(Msg);
    return Form;
}

TfrmZOLTChatConversation::TfrmZOLTChatConversation(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(QStringLiteral("Chat"));
    SetClientWidth(400);
    SetClientHeight(320);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    splConversation = new QSplitter(Qt::Vertical, this);
    splConversation->setObjectName(QStringLiteral("splConversation"));
    rvwConversation = new TRichViewEdit(splConversation);
    rvwConversation->setObjectName(QStringLiteral("rvwConversation"));
    rvwConversation->SetStyle(ConversationStyle());
    rvwConversation->setReadOnly(true);
    auto *Bottom = new QWidget(splConversation);
    auto *BottomLayout = new QHBoxLayout(Bottom);
    BottomLayout->setContentsMargins(0, 0, 0, 0);
    rveToSend = new TRichViewEdit(Bottom);
    rveToSend->setObjectName(QStringLiteral("rveToSend"));
    rveToSend->SetStyle(NormalStyle());
    // Pasted markup would be shown as markup to nobody: the editor takes the text only.
    rveToSend->setAcceptRichText(false);
    // Lets eventFilter see key presses before the editor handles them.
    rveToSend->installEventFilter(this);
    BottomLayout->addWidget(rveToSend, 1);
    bbnSend = new QPushButton(QStringLiteral("Send"), Bottom);
    bbnSend->setObjectName(QStringLiteral("bbnSend"));
    BottomLayout->addWidget(bbnSend, 0, Qt::AlignTop);
    splConversation->addWidget(rvwConversation);
    splConversation->addWidget(Bottom);
    splConversation->setStretchFactor(0, 3);
    splConversation->setStretchFactor(1, 1);
    Layout->addWidget(splConversation, 1);
    stbStatus = new QLabel(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    Layout->addWidget(stbStatus);

    connect(bbnSend, &QPushButton::clicked, this, [this] { Guarded([&] { bbnSendClick(); }); });
    connect(rveToSend, &QTextEdit::textChanged, this,
            [this] { Guarded([&] { rveToSendChange(); }); });
}

// Repeats two steps of FormDestroy. If that has run, both do nothing: FEvt is null and the list no
// longer holds this window.
TfrmZOLTChatConversation::~TfrmZOLTChatConversation() {
    ReleaseHandler();
    ConversationList().removeAll(this);
}

// The window is listed only after its user, service client and handler are set, so code that walks
// the list finds them in place. FSvc owns what NeedSvcClient returns.
void TfrmZOLTChatConversation::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    FConversationUser = std::make_unique<TZOLTChatUser>();
    FSvc.reset(NeedSvcClient());
    FEvt = TZOLTSingletonObject::Create<TZOLTChatEventHandler>();
    FLastAction = TZOLTChatUserAction::cuaIdle;
    ConversationList().append(this);
    FListed = true;
}

void TfrmZOLTChatConversation::FormDestroy(TObject *Sender) {
    FConversationUser.reset();
    ReleaseHandler();
    FSvc.reset();
    ConversationList().removeAll(this);
    TfrmZOLTForm::FormDestroy(Sender);
}

void TfrmZOLTChatConversation::ReleaseHandler() {
    // The field is emptied before Free, so the one Create of FormCreate is matched by one Free,
    // however often this is called.
    if (TZOLTChatEventHandler *Handler = std::exchange(FEvt, nullptr))
        Handler->Free();
}

// -1 before FormCreate and once FormDestroy has dropped the user object.
std::int32_t TfrmZOLTChatConversation::ConversationUserID() const {
    return FConversationUser ? FConversationUser->UserID() : -1;
}

// A null User keeps the user held so far, which is a blank one in a new window; the window is
// shown either way.
void TfrmZOLTChatConversation::Open(const TZOLTChatUser *User) {
    if (User)
        FConversationUser->Assign(User);
    SetCaptionFromUser();
    ClassFormShow();
}

// The sender is assigned before AddLine, because the line takes its name from FConversationUser.
void TfrmZOLTChatConversation::Open(const TZOLTChatMsgReceive *Msg) {
    if (Msg && Msg->FromUser())
        FConversationUser->Assign(Msg->FromUser());
    if (Msg)
        AddLine(ZOLTChat::PrettyName(*FConversationUser), Utf8OrWindows1252(Msg->Msg()), lsToYou);
    SetCaptionFromUser();
    ClassFormShow();
}

void TfrmZOLTChatConversation::SetCaptionFromUser() {
    SetCaption(ZOLTChat::PrettyName(*FConversationUser));
}

void TfrmZOLTChatConversation::AddLine(const QString &Name, const QString &Text, int StyleNo) {
    // At 14:05 the text "Hi" from Ann Lee becomes "[02:05 pm] Ann Lee: Hi".
    const QString Line = u'[' + QTime::currentTime().toString(QStringLiteral("hh:mm ap")) +
                         QStringLiteral("] ") + Name + QStringLiteral(": ") + Text;
    // What a partner sends is never read as markup.
    ZOLTChat::AppendLine(rvwConversation, Line, StyleNo);
}

// Text that is empty after trimming is not sent, but the editor is still cleared and the action
// set to idle. The line is added after SendMsg has returned, so when the service throws, the text
// stays in the editor and no line claims it was sent.
void TfrmZOLTChatConversation::SendText() {
    const QString Text = rveToSend->PlainText().trimmed();
    if (!Text.isEmpty()) {
        TZOLTChatMsgSend Msg;
        Msg.SetToUserID(ConversationUserID());
        Msg.SetMsg(Utf8InWindows1252(Text));
        FSvc->ChatSvc()->SendMsg(&Msg);
        AddLine(ZOLTChat::LoggedInUserName(), Text, lsFromYou);
    }
    SetAction(TZOLTChatUserAction::cuaIdle);
    // Keeps the clearing from running rveToSendChange; the idle action has already been set above.
    const QSignalBlocker Quiet(rveToSend);
    rveToSend->Clear();
    // Without this, undo could bring the sent text back.
    rveToSend->ClearUndo();
}

// Typing "abc" comes here three times with cuaTyping, but only the first call reaches the service.
// FLastAction is set after ChangeAction, so when that throws, the next change of the text tries
// again.
void TfrmZOLTChatConversation::SetAction(TZOLTChatUserAction Action) {
    if (Action == FLastAction)
        return;
    FSvc->ChatSvc()->ChangeAction(ConversationUserID(), Action);
    FLastAction = Action;
}

void TfrmZOLTChatConversation::bbnSendClick() {
    SendText();
    rveToSend->setFocus();
}

// Key_Return is the main key and Key_Enter the one on the keypad. Modifiers are not looked at, so
// Shift with either sends as well.
bool TfrmZOLTChatConversation::rveToSendKeyDown(int Key) {
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    SendText();
    return true;
}

void TfrmZOLTChatConversation::rveToSendChange() {
    // Blanks alone count as typing here, although SendText would trim them away.
    SetAction(rveToSend->document()->isEmpty() ? TZOLTChatUserAction::cuaIdle
                                               : TZOLTChatUserAction::cuaTyping);
}

bool TfrmZOLTChatConversation::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == rveToSend && Event->type() == QEvent::KeyPress) {
        bool Swallowed = false;
        // Swallowed stays false when sending throws, which is why the key itself is tested again
        // below.
        Guarded([&] { Swallowed = rveToSendKeyDown(static_cast<QKeyEvent *>(Event)->key()); });
        // The Enter that sent (or failed to) never reaches the editor as a line break.
        if (Swallowed || static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Return ||
            static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Enter)
            return true;
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}

void TfrmZOLTChatConversation::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTForm::HandMessageEx(Sender, Msg);
    const TZOLTChatConstsMessages Messages = ZOLTChatConsts()->Messages();
    // The type ID decides the static_cast, which holds because each message class passes its own
    // ID to TZOLTMessage.
    if (Msg->IsType(Messages.ReceiveMsg)) {
        const auto *M = static_cast<TZOLTChatMessageReceiveMsg *>(Msg);
        // Other partners may have windows of their own, so lines from other senders are skipped
        // here.
        if (M->Msg && M->Msg->FromUser() && M->Msg->FromUser()->UserID() == ConversationUserID())
            AddLine(ZOLTChat::PrettyName(*M->Msg->FromUser()), Utf8OrWindows1252(M->Msg->Msg()),
                    lsToYou);
    } else if (Msg->IsType(Messages.UserActionChange)) {
        const auto *M = static_cast<TZOLTChatMessageUserActionChange *>(Msg);
        if (M->UserID != ConversationUserID())
            return;
        // Any action other than typing empties the status line.
        stbStatus->setText(M->Action == TZOLTChatUserAction::cuaTyping
                               ? ZOLTChat::PrettyName(*FConversationUser) +
                                     QStringLiteral(" is typing a message...")
                               : QString());
    }
}
