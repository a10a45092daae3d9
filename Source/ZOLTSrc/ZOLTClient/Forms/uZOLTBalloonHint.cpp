/*
 * Shows balloons with a caption, a message and optional further lines, placed beside a target
 * rectangle with an arrow pointing at it. ShowAtRect is the common way in: CalcBalloonRect
 * measures the texts, stores their rectangles and picks the arrow's corner, then Activate places,
 * masks and shows the window. Painting and mouse hits work from the stored rectangles, so a text
 * changed later needs another ShowAt call. A balloon ends through Release, which first takes it
 * off its owner; the manager owns and lists the balloons it makes and releases those left when it
 * goes.
 */
#include "uZOLTBalloonHint.h"

#include "UI/Guard.h"
#include "UI/Resources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

const TClassRegistrar BalloonClasses({&TZOLTBalloonHintWindow::StaticClassInfo(),
                                      &TZOLTBalloonHintManager::StaticClassInfo()});

// The strip of the window on the arrow's side that the body leaves to the arrow.
constexpr int ArrowStrip = 15;

bool ArrowAtTop(TZOLTBalloonArrowPos pos) {
    return pos == TZOLTBalloonArrowPos::apTopLeft || pos == TZOLTBalloonArrowPos::apTopRight;
}

// The tip lies 15 to 16 pixels in from a side edge, and the base widens to 17 pixels. The arrow is
// 16 high while the body leaves it a strip of 15, so the two overlap by one pixel and BalloonShape
// can unite them into one outline.
QPolygon ArrowPolygon(TZOLTBalloonArrowPos pos, int w, int h) {
    switch (pos) {
    case TZOLTBalloonArrowPos::apTopLeft:
        return QPolygon({QPoint(15, 16), QPoint(15, 0), QPoint(16, 0), QPoint(32, 16)});
    case TZOLTBalloonArrowPos::apTopRight:
        return QPolygon(
            {QPoint(w - 15, 16), QPoint(w - 15, 0), QPoint(w - 16, 0), QPoint(w - 32, 16)});
    case TZOLTBalloonArrowPos::apBottomLeft:
        return QPolygon({QPoint(15, h - 16), QPoint(15, h), QPoint(16, h), QPoint(32, h - 16)});
    case TZOLTBalloonArrowPos::apBottomRight:
        // The bottom right arrow is built after the switch, so that the function returns a polygon
        // on every path.
        break;
    }
    return QPolygon(
        {QPoint(w - 15, h - 16), QPoint(w - 15, h), QPoint(w - 16, h), QPoint(w - 32, h - 16)});
}

// The body and the arrow as one outline.
QPainterPath BalloonShape(TZOLTBalloonArrowPos pos, int w, int h) {
    QPainterPath body;
    const QRectF bodyRect = ArrowAtTop(pos) ? QRectF(0, ArrowStrip, w, h - ArrowStrip)
                                            : QRectF(0, 0, w, h - ArrowStrip);
    body.addRoundedRect(bodyRect, 5.5, 5.5);
    QPainterPath arrow;
    arrow.setFillRule(Qt::OddEvenFill);
    arrow.addPolygon(QPolygonF(ArrowPolygon(pos, w, h)));
    arrow.closeSubpath();
    return body.united(arrow);
}

struct THelpJumpSlot {
    QMutex Lock;
    TZOLTHelpJumpHandler Handler;
};

THelpJumpSlot &HelpJumpSlot() {
    static THelpJumpSlot slot;
    return slot;
}

void ShowHelpJump(const QString &jump) {
    // The handler is copied under the lock and called outside it: a handler that calls
    // SetZOLTHelpJumpHandler would otherwise wait for ever on the same non-recursive mutex.
    TZOLTHelpJumpHandler handler;
    {
        QMutexLocker lock(&HelpJumpSlot().Lock);
        handler = HelpJumpSlot().Handler;
    }
    if (handler)
        handler(jump);
}

} // namespace

const TEnumInfo &ZOLTBalloonHintTypeEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TZOLTBalloonHintType"),
                                {"bhtInfo", "bhtWarning", "bhtError"});
    return info;
}

const TEnumInfo &ZOLTBalloonHintPosEnumInfo() {
    static const TEnumInfo info(
        QStringLiteral("TZOLTBalloonHintPos"),
        {"hpAuto", "hpTopRight", "hpTopLeft", "hpBottomRight", "hpBottomLeft"});
    return info;
}

// Returns the previous handler, so a caller can put it back later. An empty one turns help jumps
// off.
TZOLTHelpJumpHandler SetZOLTHelpJumpHandler(TZOLTHelpJumpHandler Handler) {
    QMutexLocker lock(&HelpJumpSlot().Lock);
    std::swap(HelpJumpSlot().Handler, Handler);
    return Handler;
}

IZOLTBalloonCallback::~IZOLTBalloonCallback() = default;

// The entries bound straight to a field neither measure nor repaint; set them before the balloon
// is shown.
KV_BEGIN_CLASS(TZOLTBalloonHintWindow, TControl)
    .Property("PrimaryCaption", &TZOLTBalloonHintWindow::FPriCap)
    .Property("PrimaryMessage", &TZOLTBalloonHintWindow::FPriMsg)
    .Property("SecondaryCaption", &TZOLTBalloonHintWindow::FSecCap)
    .Property("SecondaryMessage", &TZOLTBalloonHintWindow::FSecMsg)
    .Property("HelpCaption", &TZOLTBalloonHintWindow::FHelpCaption)
    .Property("HelpJump", &TZOLTBalloonHintWindow::FHelpJump)
    .Property("LinkIndex", &TZOLTBalloonHintWindow::FLinkIndex)
    .Default(0)
    .Property("LinkCaption", &TZOLTBalloonHintWindow::FLinkCaption)
    .Property("CloseButton", &TZOLTBalloonHintWindow::FCloseButton)
    .Default(false)
    .Property("MaxWidth", &TZOLTBalloonHintWindow::FMaxWidth)
    .Default(300)
    .Enum("BalloonType", ZOLTBalloonHintTypeEnumInfo(), &TZOLTBalloonHintWindow::BalloonType,
          &TZOLTBalloonHintWindow::SetBalloonType)
    .Default(int(TZOLTBalloonHintType::bhtInfo))
    .Property("ClickToClose", &TZOLTBalloonHintWindow::FClickToClose)
    .Default(false)
    .Enum("BalloonPosition", ZOLTBalloonHintPosEnumInfo(), &TZOLTBalloonHintWindow::BalloonPosition,
          &TZOLTBalloonHintWindow::SetBalloonPosition)
    .Default(int(TZOLTBalloonHintPos::hpAuto));
KV_END_CLASS

TZOLTBalloonHintWindow::TZOLTBalloonHintWindow(TComponent *AOwner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus)
    , TControl(AOwner, this) {
    // The balloon must not take the keyboard focus from the control it speaks about.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hand cursor over
    // the help and link lines would not appear.
    setMouseTracking(true);
    setFont(QToolTip::font());
    // Yellow until placed; the hint colours when shown.
    SetColor(0x80FFFF);
    setAutoFillBackground(true);
}

TZOLTBalloonHintWindow::~TZOLTBalloonHintWindow() = default;

void TZOLTBalloonHintWindow::SetBalloonType(TZOLTBalloonHintType Value) {
    FType = Value;
    update();
}

// Gives the size of the wrapped text as a rectangle at the origin, which callers move into place.
// Bold has to match the way the text is painted, or the wrapping differs. The width is kept at 1
// or more for a very small MaxWidth; the height is in effect unlimited.
QRect TZOLTBalloonHintWindow::MeasureText(const QString &Text, int Width, bool Bold) const {
    QFont f = font();
    f.setBold(Bold);
    const QFontMetrics metrics(f);
    const QRect r =
        metrics.boundingRect(QRect(0, 0, std::max(Width, 1), INT_MAX / 2), Qt::TextWordWrap, Text);
    return QRect(0, 0, r.width(), r.height());
}

// Each block adds its height and a gap of 12. With a caption 16 high and a message of 200 by 32
// and nothing else, h is 16 + 32 + 12 = 60, and the balloon becomes 230 wide and 98 high. The
// optional rectangles are reset first, so a text removed since the last showing leaves nothing
// behind.
QRect TZOLTBalloonHintWindow::CalcBalloonRect(int AMaxWidth, const QRect &Target) {
    int h = MeasureText(FPriCap, AMaxWidth - 44, true).height();
    FPriRect = MeasureText(FPriMsg, AMaxWidth - 24, false);
    h += FPriRect.height() + 12;
    if (!FSecCap.isEmpty())
        h += MeasureText(FSecCap, AMaxWidth - 24, true).height() + 12;
    FSecRect = QRect();
    if (!FSecMsg.isEmpty()) {
        FSecRect = MeasureText(FSecMsg, AMaxWidth - 24, false);
        h += FSecRect.height() + 12;
    }
    const int w = std::max(FPriRect.width(), FSecRect.width());
    FHelpRect = QRect();
    if (!FHelpCaption.isEmpty()) {
        FHelpRect = MeasureText(FHelpCaption, AMaxWidth - 24, true);
        h += FHelpRect.height() + 12;
    }
    FLinkRect = QRect();
    if (!FLinkCaption.isEmpty()) {
        FLinkRect = MeasureText(FLinkCaption, AMaxWidth - 24, true);
        h += FLinkRect.height() + 12;
    }
    const int bw = w + 30;
    const int bh = h + 38;
    FCloseRect = QRect(QPoint(w + 3, 7), QPoint(w + 22, 24));

    // The offsets of 15 put the arrow's tip on the target's middle. For a target at 100, 500 of 80
    // by 20 and a balloon of 230 by 98, middle is 140, above 406, below 516, toLeft -75 and
    // toRight 125; opened to the right, the tip is at 125 + 15 = 140.
    const int middle = Target.left() + Target.width() / 2;
    const int above = Target.top() - bh + 4;
    const int below = Target.top() + Target.height() - 4;
    const int toLeft = middle - bw + 15;
    const int toRight = middle - 15;
    int left = toLeft;
    int top = above;
    // The arrow sits in the corner facing the target, opposite to the side the balloon opens on:
    // above and to the left gives bottom right.
    FBalloonPos = TZOLTBalloonArrowPos::apBottomRight;
    switch (FBalloonPosition) {
    case TZOLTBalloonHintPos::hpTopLeft:
        break;
    case TZOLTBalloonHintPos::hpTopRight:
        left = toRight;
        FBalloonPos = TZOLTBalloonArrowPos::apBottomLeft;
        break;
    case TZOLTBalloonHintPos::hpBottomLeft:
        top = below;
        FBalloonPos = TZOLTBalloonArrowPos::apTopRight;
        break;
    case TZOLTBalloonHintPos::hpBottomRight:
        left = toRight;
        top = below;
        FBalloonPos = TZOLTBalloonArrowPos::apTopLeft;
        break;
    case TZOLTBalloonHintPos::hpAuto: {
        // Off the top of the screen it opens below, off the left edge to the right.
        QScreen *screen = QGuiApplication::screenAt(QPoint(middle, Target.top()));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect();
        bool movedBelow = false;
        if (top < area.top()) {
            top = below;
            movedBelow = true;
            FBalloonPos = TZOLTBalloonArrowPos::apTopRight;
        }
        // In the example above, on a screen that starts at 0, toLeft is -75, so the balloon moves
        // to 125. The arrow changes side but stays at the top or bottom as the first test left it.
        if (left < area.left()) {
            left = toRight;
            FBalloonPos =
                movedBelow ? TZOLTBalloonArrowPos::apTopLeft : TZOLTBalloonArrowPos::apBottomLeft;
        }
        break;
    }
    }
    return QRect(left, top, bw, bh);
}

void TZOLTBalloonHintWindow::Activate(const QRect &Rect) {
    FActivating = true;
    SetColor(QColorToColor(QToolTip::palette().color(QPalette::ToolTipBase)));
    setGeometry(Rect);
    // The offscreen platform of the tests has no window shapes.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const QPainterPath shape = BalloonShape(FBalloonPos, Rect.width(), Rect.height());
        // The mask depends on FBalloonPos, so CalcBalloonRect must have run for this same
        // rectangle.
        setMask(QRegion(shape.toFillPolygon().toPolygon(), Qt::OddEvenFill));
    }
    // Four more pixels at the bottom, outside the shape.
    setGeometry(Rect.adjusted(0, 0, 0, 4));
    show();
    update();
    FActivating = false;
}

void TZOLTBalloonHintWindow::ShowAtPoint(int X, int Y) {
    // Both corners are inclusive, which makes a target of 2 by 2 pixels whose computed middle is
    // exactly X.
    ShowAtRect(QRect(QPoint(X - 1, Y - 1), QPoint(X, Y)));
}

void TZOLTBalloonHintWindow::ShowAtControl(QWidget *SomeControl) {
    if (!SomeControl)
        return;
    // Placement works in screen coordinates, hence the mapping.
    ShowAtRect(QRect(SomeControl->mapToGlobal(QPoint(0, 0)), SomeControl->size()));
}

void TZOLTBalloonHintWindow::ShowAtRect(const QRect &SomeRect) {
    Activate(CalcBalloonRect(FMaxWidth, SomeRect));
    update();
}

QImage TZOLTBalloonHintWindow::IconImage() const {
    // This table and the one of platform icons are both indexed by the balloon type, so their
    // order of information, warning, error must follow the enum.
    static const char *const names[] = {"ZOLTBalloonInfo", "ZOLTBalloonWarning",
                                        "ZOLTBalloonError"};
    QImage image;
    if (LoadResourceImage(ResourceModule(QStringLiteral("KVLib")), QLatin1String(names[int(FType)]),
                          QStringLiteral("BITMAP"), image))
        return image;
    // The platform's own icons where the library carries none.
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_MessageBoxInformation,
                                            QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical};
    return style()->standardIcon(kinds[int(FType)]).pixmap(16, 16).toImage();
}

int TZOLTBalloonHintWindow::TextTop() const {
    // The usual margin of 10, plus the 15 pixel strip when the arrow is on top.
    return ArrowAtTop(FBalloonPos) ? 25 : 10;
}

// Adds up the same steps as the running y in paintEvent; the two must change together, and
// CalcBalloonRect with them. With the arrow at the bottom, a font height of 16, a message 32 high
// and no second part the result is 10 + 16 + 32 + 12 = 70, and the help line starts at 82.
int TZOLTBalloonHintWindow::BelowTextTop() const {
    int y = TextTop() + QFontMetrics(font()).height() + FPriRect.height() + 12;
    if (!FSecCap.isEmpty())
        y += MeasureText(FSecCap, FMaxWidth - 24, true).height() + 12;
    if (!FSecMsg.isEmpty())
        y += FSecRect.height() + 12;
    return y;
}

QRect TZOLTBalloonHintWindow::HelpRect() const {
    if (FHelpCaption.isEmpty())
        return QRect();
    return FHelpRect.translated(12, BelowTextTop() + 12);
}

QRect TZOLTBalloonHintWindow::LinkRect() const {
    if (FLinkCaption.isEmpty())
        return QRect();
    int y = BelowTextTop();
    // Below the help line, not over it.
    if (!FHelpCaption.isEmpty())
        y += FHelpRect.height() + 12;
    return FLinkRect.translated(12, y + 12);
}

void TZOLTBalloonHintWindow::paintEvent(QPaintEvent *) {
    Guarded([&] {
        QPainter painter(this);
        const int w = width();
        // Takes off the four pixels Activate added, so that the outline matches the shape the mask
        // was cut from.
        const int h = height() - 4;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // One pixel less each way keeps the pen's line inside the right and bottom edges.
        painter.drawPath(BalloonShape(FBalloonPos, w - 1, h - 1));
        if (FCloseButton) {
            painter.drawRoundedRect(FCloseRect, 2.5, 2.5);
            painter.drawLine(FCloseRect.topLeft(), FCloseRect.bottomRight());
            painter.drawLine(FCloseRect.topRight(), FCloseRect.bottomLeft());
        }
        const int y0 = TextTop();
        const QImage icon = IconImage();
        painter.drawImage(10, y0, icon);

        QFont bold = font();
        bold.setBold(true);
        painter.setPen(QToolTip::palette().color(QPalette::ToolTipText));
        const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        painter.setFont(bold);
        painter.drawText(QRect(icon.width() + 20, y0, std::max(FMaxWidth - 44, 1), h), flags,
                         FPriCap);
        painter.setFont(font());
        const int t = QFontMetrics(font()).height();
        painter.drawText(FPriRect.translated(12, y0 + t + 12), flags, FPriMsg);
        // From here y is the end of what has been drawn; each optional block starts 12 below it
        // and moves it on by its height and 12.
        int y = y0 + t + FPriRect.height() + 12;
        if (!FSecCap.isEmpty()) {
            const QRect r = MeasureText(FSecCap, FMaxWidth - 24, true).translated(12, y + 12);
            painter.setFont(bold);
            painter.drawText(r, flags, FSecCap);
            painter.setFont(font());
            y += r.height() + 12;
        }
        if (!FSecMsg.isEmpty()) {
            painter.drawText(FSecRect.translated(12, y + 12), flags, FSecMsg);
            y += FSecRect.height() + 12;
        }
        painter.setFont(bold);
        if (!FHelpCaption.isEmpty())
            painter.drawText(HelpRect(), flags, FHelpCaption);
        if (!FLinkCaption.isEmpty())
            painter.drawText(LinkRect(), flags, FLinkCaption);
    });
}

void TZOLTBalloonHintWindow::mouseMoveEvent(QMouseEvent *event) {
    ++FInEvent;
    Guarded([&] { DoMouseMove(event->position().toPoint()); });
    --FInEvent;
}

void TZOLTBalloonHintWindow::DoMouseMove(const QPoint &At) {
    if (HelpRect().contains(At) || LinkRect().contains(At))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TZOLTBalloonHintWindow::mousePressEvent(QMouseEvent *event) {
    // Counts the handlers now running. A click can end in Release, which then only schedules the
    // deletion, since the count is still to be lowered on this object afterwards.
    ++FInEvent;
    Guarded([&] { DoMouseDown(event->position().toPoint()); });
    --FInEvent;
}

void TZOLTBalloonHintWindow::DoMouseDown(const QPoint &At) {
    // The close box comes first and returns, so a click on it triggers nothing else.
    if (FCloseButton && FCloseRect.contains(At)) {
        Release();
        return;
    }
    if (HelpRect().contains(At)) {
        // A help context wins over a help jump; with neither, the help line does nothing when
        // clicked.
        if (HelpContext() != 0)
            ShowHelpContext(HelpContext());
        else if (!FHelpJump.isEmpty())
            ShowHelpJump(FHelpJump);
    } else if (LinkRect().contains(At)) {
        // The local copy keeps the call independent of FCallback, which the callback may cause to
        // change.
        if (TInterfacePtr<IZOLTBalloonCallback> callback = FCallback)
            callback->LinkClicked(FLinkIndex);
    }
    // Applies after a help or link click too. If the callback has already released the balloon,
    // the second Release returns at once.
    if (FClickToClose)
        Release();
}

// The one way to end a balloon. Outside a mouse handler the object is gone when this returns, so a
// caller must not touch it again.
void TZOLTBalloonHintWindow::Release() {
    if (FReleased)
        return;
    FReleased = true;
    hide();
    // Done at once even when the deletion is put off, so that the owner does not delete the
    // balloon a second time.
    if (Owner())
        Owner()->RemoveComponent(this);
    // Freed under its own mouse handler, it goes once the handler has returned.
    if (FInEvent > 0)
        deleteLater();
    else
        delete this;
}

KV_BEGIN_CLASS(TZOLTBalloonHintManager, TComponent)
    .Property("TimeOut", &TZOLTBalloonHintManager::FTimeOut)
    .Default(0);
KV_END_CLASS

TZOLTBalloonHintManager::TZOLTBalloonHintManager(TComponent *AOwner)
    : TComponent(AOwner) {}

TZOLTBalloonHintManager::~TZOLTBalloonHintManager() {
    // From here Notification leaves BalloonList alone while the balloons and other components go.
    FDestroying = true;
    const QList<TZOLTBalloonHintWindow *> balloons = std::exchange(BalloonList, {});
    for (TZOLTBalloonHintWindow *balloon : balloons)
        balloon->Release();
}

// The balloon comes back unshown: the caller fills in its texts and calls one of the ShowAt
// methods. The manager stays its owner.
TZOLTBalloonHintWindow *TZOLTBalloonHintManager::NewBalloonHintWindow() {
    auto *balloon = new TZOLTBalloonHintWindow(this);
    BalloonList.append(balloon);
    return balloon;
}

void TZOLTBalloonHintManager::Clear() {
    // The list is emptied first and the loop runs over its own copy, because each Release can come
    // back through Notification and remove entries from BalloonList.
    const QList<TZOLTBalloonHintWindow *> balloons = std::exchange(BalloonList, {});
    for (TZOLTBalloonHintWindow *balloon : balloons)
        balloon->Release();
}

void TZOLTBalloonHintManager::Notification(TComponent *AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Drops a balloon that goes by itself, such as one the user closed, so that Clear and the
    // destructor do not release a dead pointer.
    if (Operation == TOperation::opRemove && !FDestroying)
        BalloonList.removeIf([AComponent](TZOLTBalloonHintWindow *balloon) {
            // Only addresses are compared. The cast is to the TComponent part, which does not lie
            // at the start of the balloon, where QWidget is.
            return static_cast<TComponent *>(balloon) == AComponent;
        });
}
