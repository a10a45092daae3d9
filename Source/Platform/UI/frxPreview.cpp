/*
 * Shows a report's finished pages one at a time in a scrollable, zoomable widget, and wraps that
 * widget in a window with a button bar. A static registrar hooks PreviewWithClass into the report
 * engine, which passes the pages to a registered previewer or, without one, to the library's own
 * window. In the widget, a change of page, zoom or size goes through UpdateLayout, which refits
 * the zoom and resets the scroll ranges before the repaint. PageChanged then lets the window
 * refresh its buttons and label.
 */
#include "UI/frxPreview.h"

#include "UI/Guard.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The grey around a page, in screen pixels.
constexpr int PreviewGap = 10;
constexpr double PreviewScreenDpi = 96;
// One Ctrl+wheel notch.
constexpr double PreviewZoomStep = 1.1;

// A function-local static is built on first use, so a previewer can be registered from another
// static initializer whatever the order.
TReportPreviewClass &PreviewClassSlot() {
    static TReportPreviewClass previewClass;
    return previewClass;
}

// The slot is read at each call, so a previewer registered later takes effect without setting the
// hook again.
void PreviewWithClass(const TRptDocument &pages) {
    if (PreviewClassSlot())
        PreviewClassSlot()(pages);
    else
        ShowLibraryPreview(pages);
}

// Loading the widget library gives the banded engine its preview.
const struct TPreviewRegistrar {
    TPreviewRegistrar() { SetReportPreviewHook(PreviewWithClass); }
    // Unhooks on unload, so the engine is not left with a pointer to a function that is gone.
    ~TPreviewRegistrar() { SetReportPreviewHook(nullptr); }
} PreviewRegistrar;

} // namespace

TfrxPreview::TfrxPreview(QWidget *parent)
    : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TfrxPreview::~TfrxPreview() = default;

// FPageNo is 0 exactly when there are no pages; the methods that index Pages with FPageNo - 1 rely
// on this. PageChanged is emitted even if the number stays the same, since the page count may
// differ.
void TfrxPreview::SetPages(const TRptDocument &pages) {
    FPages = pages;
    FPageNo = FPages.Pages.isEmpty() ? 0 : 1;
    UpdateLayout();
    emit PageChanged(FPageNo);
}

void TfrxPreview::SetPageNo(int value) {
    // With no pages the clamp below would get an upper bound of 0 under a lower bound of 1, which
    // std::clamp does not allow.
    if (FPages.Pages.isEmpty())
        return;
    // Prior on page 1 asks for 0 and Next on the last page asks for one too many; both clamp back
    // to the current page and return without a signal.
    value = std::clamp(value, 1, PageCount());
    if (value == FPageNo)
        return;
    FPageNo = value;
    UpdateLayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit PageChanged(FPageNo);
}

void TfrxPreview::First() {
    SetPageNo(1);
}

void TfrxPreview::Prior() {
    SetPageNo(FPageNo - 1);
}

void TfrxPreview::Next() {
    SetPageNo(FPageNo + 1);
}

void TfrxPreview::Last() {
    SetPageNo(PageCount());
}

void TfrxPreview::SetZoom(double value) {
    // Leaves the fit mode before anything else, even when the zoom is unchanged; otherwise
    // UpdateLayout would replace the new zoom with the fitted one.
    FZoomMode = TfrxZoomMode::zmDefault;
    value = std::clamp(value, MinZoom, MaxZoom);
    if (value == FZoom)
        return;
    FZoom = value;
    UpdateLayout();
    emit ZoomChanged(FZoom);
}

// UpdateLayout computes the fitted zoom, so the old value is kept to tell whether to signal. Going
// back to zmDefault keeps the zoom last fitted.
void TfrxPreview::SetZoomMode(TfrxZoomMode value) {
    FZoomMode = value;
    const double before = FZoom;
    UpdateLayout();
    if (before != FZoom)
        emit ZoomChanged(FZoom);
}

void TfrxPreview::Print() {
    TRptPrinter *printer = ReportPrinter();
    if (!printer)
        throw EReportPagesError(QStringLiteral("There is no printer to print to"));
    TRptPrintJob job;
    job.Title = FPages.Title;
    printer->Print(FPages, job);
}

// Size in screen pixels at the current zoom, without the gap. A page 8.5 inches wide is 8.5 * 96 =
// 816 pixels at zoom 1 and 408 at zoom 0.5.
QSize TfrxPreview::PageSize() const {
    if (FPageNo == 0)
        return {};
    const TRptPage &page = FPages.Pages[FPageNo - 1];
    const double scale = FZoom * PreviewScreenDpi / RptPerInch;
    return {int(std::lround(page.Width * scale)), int(std::lround(page.Height * scale))};
}

// Must run after any change to the page, zoom, mode or viewport size, as painting relies on the
// zoom and scroll ranges set here.
void TfrxPreview::UpdateLayout() {
    if (FPageNo > 0 && FZoomMode != TfrxZoomMode::zmDefault) {
        const TRptPage &page = FPages.Pages[FPageNo - 1];
        const QSize room = viewport()->size() - QSize(2 * PreviewGap, 2 * PreviewGap);
        const double perUnit = PreviewScreenDpi / RptPerInch;
        const double toWidth = room.width() / (page.Width * perUnit);
        const double toHeight = room.height() / (page.Height * perUnit);
        const double fit =
            FZoomMode == TfrxZoomMode::zmPageWidth ? toWidth : std::min(toWidth, toHeight);
        // A viewport smaller than the two gaps gives a negative fit, which the clamp turns into
        // MinZoom.
        FZoom = std::clamp(fit, MinZoom, MaxZoom);
    }
    const QSize size = PageSize() + QSize(2 * PreviewGap, 2 * PreviewGap);
    const QSize view = viewport()->size();
    // The range is only what does not fit: an 816 pixel page with its gaps takes 836, so a 600
    // pixel view scrolls from 0 to 236.
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

void TfrxPreview::paintEvent(QPaintEvent *) {
    if (FPageNo == 0)
        return;
    QPainter painter(viewport());
    const QSize size = PageSize();
    // Centres a narrow page: 816 pixels in a 1000 pixel view start at 92. A page too wide for the
    // view starts at the gap, and the scroll value moves it left.
    const int x = std::max(PreviewGap, (viewport()->width() - size.width()) / 2) -
                  horizontalScrollBar()->value();
    const int y = PreviewGap - verticalScrollBar()->value();
    painter.fillRect(QRect(QPoint(x, y), size), Qt::white);
    painter.translate(x, y);
    // Zoom is passed on as resolution: at zoom 2 the page is rendered at 192 dots per inch,
    // matching the rectangle from PageSize.
    RenderReportPage(painter, FPages.Pages[FPageNo - 1], FZoom * PreviewScreenDpi);
}

void TfrxPreview::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
}

void TfrxPreview::wheelEvent(QWheelEvent *event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Qt reports 120 for one notch of a common wheel. Two notches up give 1.1 * 1.1 = 1.21
        // times the zoom, and notches down divide by the same step.
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            SetZoom(FZoom * std::pow(PreviewZoomStep, notches));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TfrxPreview::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        Next();
        break;
    case Qt::Key_PageUp:
        Prior();
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            First();
            break;
        }
        // Home without Ctrl is left to the base class, like the other keys not handled here.
        [[fallthrough]];
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- the library's preview window

KV_DEFINE_CLASS(TfrmRptPreview, TForm)

TfrmRptPreview::TfrmRptPreview(TComponent *AOwner, const TRptDocument &pages)
    : TForm(AOwner) {
    SetCaption(pages.Title.isEmpty() ? QStringLiteral("Preview") : pages.Title);
    resize(800, 900);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    // The click handler keeps its own copy of action because the connection outlives this
    // constructor. Actions run inside Guarded, as Print can throw.
    const auto button = [&](const char *name, const QString &text, auto action) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        QObject::connect(b, &QToolButton::clicked, this, [action] { Guarded(action); });
        bar->addWidget(b);
        return b;
    };
    Preview = new TfrxPreview(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    btnFirst = button("btnFirst", QStringLiteral("First"), [this] { Preview->First(); });
    btnPrior = button("btnPrior", QStringLiteral("Previous"), [this] { Preview->Prior(); });
    btnNext = button("btnNext", QStringLiteral("Next"), [this] { Preview->Next(); });
    btnLast = button("btnLast", QStringLiteral("Last"), [this] { Preview->Last(); });
    btn1to1 = button("btn1to1", QStringLiteral("1:1"), [this] { Preview->SetZoom(1); });
    btnPageWidth = button("btnPageWidth", QStringLiteral("Page Width"),
                          [this] { Preview->SetZoomMode(TfrxZoomMode::zmPageWidth); });
    btnWholePage = button("btnWholePage", QStringLiteral("Whole Page"),
                          [this] { Preview->SetZoomMode(TfrxZoomMode::zmWholePage); });
    btnPrint = button("btnPrint", QStringLiteral("Print"), [this] { Preview->Print(); });
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(lblPage);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(Preview);
    // SetPages emits PageChanged at once, so the buttons and label that UpdateButtons touches must
    // exist before it is called.
    QObject::connect(Preview, &TfrxPreview::PageChanged, this, [this] { UpdateButtons(); });
    // ShowLibraryPreview creates the form without an owner and keeps no pointer, so closing has to
    // free it.
    OnClose = [](TObject *, TCloseAction &Action) { Action = TCloseAction::caFree; };
    Preview->SetPages(pages);
    UpdateButtons();
}

TfrmRptPreview::~TfrmRptPreview() = default;

// Without pages both numbers are 0: the page buttons and Print are disabled and the label reads
// "Page 0 of 0".
void TfrmRptPreview::UpdateButtons() {
    const int page = Preview->PageNo();
    const int count = Preview->PageCount();
    btnFirst->setEnabled(page > 1);
    btnPrior->setEnabled(page > 1);
    btnNext->setEnabled(page < count);
    btnLast->setEnabled(page < count);
    btnPrint->setEnabled(count > 0);
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(page).arg(count));
}

void RegisterPreviewClass(TReportPreviewClass previewClass) {
    PreviewClassSlot() = std::move(previewClass);
}

void ShowLibraryPreview(const TRptDocument &pages) {
    auto *form = TForm::CreateForm<TfrmRptPreview>(nullptr, pages);
    form->Show();
}
