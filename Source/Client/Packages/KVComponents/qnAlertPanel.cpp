/*
 * Lays out short alert lines in two columns and fits the panel's height to them. Each TqnAlert
 * owns three sibling widgets parented to the panel, and UpdateAlerts positions and shows them.
 * Adding, clearing, captions, the border and width changes all lead to UpdateAlerts, which does
 * nothing inside BeginUpdate and EndUpdate or while a layout is already running. The image list is
 * borrowed and tracked by free notification.
 */
#include "qnAlertPanel.h"

#include "KelGauge.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace {

const TClassRegistrar AlertPanelClasses({&TqnAlertPanel::StaticClassInfo()});

// A row is 2 pixels taller than its box, which leaves the gap between rows.
constexpr int RowHeight = 22;
constexpr int AlertHeight = 20;

// The rounded box behind an alert line.
class TAlertShape : public QWidget {
public:
    using QWidget::QWidget;
    QColor Brush;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Brush);
        p.setPen(KelColorToQColor(clBtnShadow, palette()));
        // The half-pixel inset centres the one-pixel outline on whole pixels, so it is neither
        // blurred nor cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

} // namespace

TqnAlert::TqnAlert(TqnAlertPanel *master)
    : FColor(clInfoBk)
    , FMaster(master) {
    auto *shape = new TAlertShape(master);
    shape->Brush = KelColorToQColor(clInfoBk, master->palette());
    FShape = shape;
    FImage = new QLabel(master);
    FLabel = new QLabel(master);
    FLabel->setFont(master->font());
    // The widgets stay hidden until UpdateAlerts has placed them, so an alert added within
    // BeginUpdate does not appear in the panel's corner.
    for (QWidget *w : {FShape, static_cast<QWidget *>(FImage), static_cast<QWidget *>(FLabel)})
        w->hide();
}

// Deleting a child widget takes it off the panel's child list, so the panel does not delete it a
// second time.
TqnAlert::~TqnAlert() {
    delete FLabel;
    delete FImage;
    delete FShape;
}

void TqnAlert::SetImageIndex(int value) {
    FImageIndex = value;
    TCustomImageList *images = FMaster->Images();
    if (images && value >= 0 && value < images->Count())
        FImage->setPixmap(QPixmap::fromImage(images->GetImage(value)));
}

QString TqnAlert::Caption() const {
    return FLabel->text();
}

void TqnAlert::SetCaption(const QString &value) {
    FLabel->setText(value);
    // The hint depends on the text's width.
    FMaster->UpdateAlerts();
}

void TqnAlert::SetColor(TColor value) {
    FColor = value;
    // The cast holds because the constructor makes FShape a TAlertShape and nothing reassigns it.
    static_cast<TAlertShape *>(FShape)->Brush = KelColorToQColor(value, FMaster->palette());
    FShape->update();
}

QFont TqnAlert::Font() const {
    return FLabel->font();
}

void TqnAlert::SetFont(const QFont &value) {
    FLabel->setFont(value);
}

KV_BEGIN_CLASS(TqnAlertPanel, TControl)
    .Property("BorderWidth", &TqnAlertPanel::BorderWidth, &TqnAlertPanel::SetBorderWidth)
    .Default(0)
    .Add(ColorPropInfo<TqnAlertPanel>("DefaultAlertColor", &TqnAlertPanel::DefaultAlertColor,
                                      &TqnAlertPanel::SetDefaultAlertColor, clInfoBk))
    .Property("Images", &TqnAlertPanel::Images, &TqnAlertPanel::SetImages);
KV_END_CLASS

TqnAlertPanel::TqnAlertPanel(TComponent *owner)
    : QFrame(nullptr)
    , TControl(owner, this)
    , FDefaultAlertColor(clInfoBk) {
    resize(185, 41);
}

TqnAlertPanel::~TqnAlertPanel() {
    FUpdDepth = 1; // no layout while the alerts go
    FAlerts.clear();
    // Withdraws the free notification, so an image list that outlives the panel does not notify a
    // destroyed one.
    SetImages(nullptr);
}

// The panel owns the alert, and the pointer is valid until Clear or the panel's end. Adding three
// alerts with captions lays out six times, once per AddAlert and once per SetCaption; inside
// BeginUpdate and EndUpdate it is once.
TqnAlert *TqnAlertPanel::AddAlert() {
    FAlerts.push_back(std::make_unique<TqnAlert>(this));
    TqnAlert *alert = FAlerts.back().get();
    alert->SetColor(FDefaultAlertColor);
    UpdateAlerts();
    return alert;
}

void TqnAlertPanel::Clear() {
    FAlerts.clear();
    UpdateAlerts();
}

void TqnAlertPanel::BeginUpdate() {
    ++FUpdDepth;
}

void TqnAlertPanel::EndUpdate() {
    // Calls nest, and only the outermost EndUpdate lays out. A surplus call is ignored, so the
    // depth never goes negative.
    if (FUpdDepth > 0 && --FUpdDepth == 0)
        UpdateAlerts();
}

void TqnAlertPanel::SetImages(TCustomImageList *value) {
    if (FImages == value)
        return;
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages)
        FImages->FreeNotification(this);
}

void TqnAlertPanel::Notification(TComponent *component, TOperation operation) {
    TControl::Notification(component, operation);
    // Runs when the image list is being destroyed; the pointer is just dropped, since there is
    // nothing left to unregister from.
    if (operation == TOperation::opRemove && component == FImages)
        FImages = nullptr;
}

void TqnAlertPanel::SetBorderWidth(int value) {
    FBorderWidth = value;
    UpdateAlerts();
}

void TqnAlertPanel::UpdateAlerts() {
    if (FUpdDepth > 0 || FUpdating)
        return;
    // Resizing and OnExpand below can lead back here through resizeEvent or a handler; the flag
    // stops that recursion.
    FUpdating = true;
    ++FLayoutCount;
    const int b = FBorderWidth;
    const int n = AlertCount();
    const int frame = frameWidth();
    // Rows round up: three alerts need (3 + 1) / 2 = 2 rows, so 44 pixels plus the borders.
    const int clientHeight = (n + 1) / 2 * RowHeight + 2 * b;
    resize(width(), clientHeight + 2 * frame);
    if (OnExpand)
        OnExpand(this, height());
    // Read after OnExpand, so a width changed by the handler is already used by this layout.
    const QRect client = contentsRect();
    const int w = client.width() - 2 * b;
    int top = client.top() + b;
    for (int i = 0; i < n; ++i) {
        TqnAlert *alert = Alerts(i);
        int left, width;
        if (i % 2 == 0) {
            left = client.left() + b;
            // A last alert without a neighbour takes the whole width. Otherwise, with w = 185, the
            // left box covers 0 to 91 and the right one starts at 94 with a width of 92 + 1 - 2 =
            // 91, ending flush at 185.
            width = i + 1 < n ? w / 2 : w;
        } else {
            left = client.left() + w / 2 + 2;
            width = w / 2 + w % 2 - 2;
        }
        alert->Shape()->setGeometry(left, top, width, AlertHeight);
        alert->Image()->setGeometry(left + 4, top + 2, 16, 16);
        QLabel *label = alert->Label();
        // The 24 pixels are a margin of 4, the 16-pixel image and a gap of 4; the 28 adds a right
        // margin of 4. In a 92-pixel box the text gets 64 pixels, and longer text is given as a
        // hint.
        label->setGeometry(left + 24, top + 3, width - 28, 14);
        const bool clipped = label->fontMetrics().horizontalAdvance(label->text()) > label->width();
        label->setToolTip(clipped ? label->text() : QString());
        alert->Shape()->show();
        alert->Image()->show();
        label->show();
        alert->Shape()->lower();
        // Moves down after the right-hand alert, or after the last one.
        if (i % 2 == 1 || i + 1 == n)
            top += RowHeight;
    }
    FUpdating = false;
}

void TqnAlertPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // Only a new width changes the columns; the height is set by UpdateAlerts itself, so reacting
    // to it would only repeat the layout.
    if (!InState(TComponentStateItem::csDesigning) && event->oldSize().width() != width())
        Guarded([&] { UpdateAlerts(); });
}

void qnAlertPanel::Register() {
    RegisterComponents(QStringLiteral("QUORLAN"), {&TqnAlertPanel::StaticClassInfo()});
}
