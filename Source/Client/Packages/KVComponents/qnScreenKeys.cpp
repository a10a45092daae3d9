#include "qnScreenKeys.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const TClassRegistrar ScreenKeysClasses({&TqnScreenKeys::StaticClassInfo()});

// The virtual-key code as the key a Qt widget understands, and the text it types (a letter key
// without Shift types the small letter).
std::pair<int, QString> QtKey(QChar press) {
    switch (press.unicode()) {
    case 8:
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    case 32:
        return {Qt::Key_Space, QStringLiteral(" ")};
    default:
        return {int(press.unicode()), QString(press.toLower())};
    }
}

} // namespace

KV_BEGIN_CLASS(TqnScreenKeys, TControl)
    .Property("ButtonsPerRow", &TqnScreenKeys::ButtonsPerRow, &TqnScreenKeys::SetButtonsPerRow)
    .Property("SimulateKeyStroke", &TqnScreenKeys::SimulateKeyStroke,
              &TqnScreenKeys::SetSimulateKeyStroke)
    .Default(true);
KV_END_CLASS

TqnScreenKeys::TqnScreenKeys(TComponent *owner)
    : QFrame(nullptr)
    , TControl(owner, this) {
    // Clicking a key must leave the focus in the field it types into.
    setFocusPolicy(Qt::NoFocus);
    for (char c = 'A'; c <= 'Z'; ++c)
        FKeys.push_back({QString(QLatin1Char(c)), QLatin1Char(c)});
    for (char c = '1'; c <= '9'; ++c)
        FKeys.push_back({QString(QLatin1Char(c)), QLatin1Char(c)});
    FKeys.push_back({QStringLiteral("0"), QLatin1Char('0')});
    FKeys.push_back({QStringLiteral("Spc"), QChar(32)});
    FKeys.push_back({QStringLiteral("Bck"), QChar(8)});
    resize(185, 160);
    CalcCells();
}

TqnScreenKeys::~TqnScreenKeys() = default;

void TqnScreenKeys::SetButtonsPerRow(int value) {
    FButtonsPerRow = value;
    CalcCells();
    update();
}

void TqnScreenKeys::CalcCells() {
    // Zero or fewer buttons a row leaves the cells empty: no key can be hit.
    if (FKeys.empty() || FButtonsPerRow <= 0) {
        FButtonWidth = FButtonHeight = 0;
        return;
    }
    const int count = int(FKeys.size());
    FButtonWidth = contentsRect().width() / FButtonsPerRow;
    FRowCount = std::max(1, (count + FButtonsPerRow - 1) / FButtonsPerRow);
    FButtonHeight = contentsRect().height() / FRowCount;
}

int TqnScreenKeys::KeyAt(const QPoint &point) const {
    if (FButtonWidth <= 0 || FButtonHeight <= 0)
        return -1;
    const QPoint p = point - contentsRect().topLeft();
    if (p.x() < 0 || p.y() < 0 || p.x() / FButtonWidth >= FButtonsPerRow)
        return -1;
    const int key = p.x() / FButtonWidth + p.y() / FButtonHeight * FButtonsPerRow;
    return key < int(FKeys.size()) ? key : -1;
}

QRect TqnScreenKeys::CellRect(int key) const {
    if (FButtonsPerRow <= 0)
        return {};
    return QRect(contentsRect().left() + key % FButtonsPerRow * FButtonWidth,
                 contentsRect().top() + key / FButtonsPerRow * FButtonHeight, FButtonWidth,
                 FButtonHeight);
}

void TqnScreenKeys::PressKey(int key) {
    if (key < 0 || key >= int(FKeys.size()))
        return;
    const QChar press = FKeys[std::size_t(key)].PressValue;
    if (FSimulateKeyStroke) {
        if (QWidget *target = QApplication::focusWidget()) {
            const auto [code, text] = QtKey(press);
            QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
            QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, text);
            QApplication::sendEvent(target, &down);
            QApplication::sendEvent(target, &up);
        }
    }
    if (OnClickKey)
        OnClickKey(this, press);
}

void TqnScreenKeys::mousePressEvent(QMouseEvent *event) {
    QFrame::mousePressEvent(event);
    Guarded([&] { PressKey(KeyAt(event->position().toPoint())); });
}

void TqnScreenKeys::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    CalcCells();
}

void TqnScreenKeys::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (FButtonWidth <= 0 || FButtonHeight <= 0)
        return;
    QPainter p(this);
    p.setFont(font());
    for (int k = 0; k < int(FKeys.size()); ++k) {
        QRect r = CellRect(k).adjusted(2, 2, -2, -2);
        p.setPen(Qt::gray);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
        p.setPen(palette().color(QPalette::WindowText));
        p.save();
        p.setClipRect(r);
        const QString &caption = FKeys[std::size_t(k)].Caption;
        const QFontMetrics fm(font());
        p.drawText(r.left() + r.width() / 2 - fm.horizontalAdvance(caption) / 2,
                   r.top() + r.height() / 2 - fm.height() / 2 + fm.ascent(), caption);
        p.restore();
    }
}

void qnScreenKeys::Register() {
    RegisterComponents(QStringLiteral("QUORLAN"), {&TqnScreenKeys::StaticClassInfo()});
}
