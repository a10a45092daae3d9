/*
 * Lays out a rich-text body under a repeated header for a printer's page, then previews, prints or
 * faxes it. A factory holds the settings, the layout and the current page number; after a print it
 * frees itself, while a previewed one passes to the window, which frees it when another takes its
 * place or the window goes. Screen, printer and fax all draw through DrawPage, which relies on the
 * resolution and rectangles left by the last FormatDoc. Printing from the preview uses a second
 * factory, so the layout on screen stays as it was.
 */
#include "uZOLTPreviewRichView.h"

#include "uZOLTFaxInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTGraphicConverter.h"
#include "uZOLTMessageBox.h"
#include "uZOLTRichViewLib.h"

#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QLoggingCategory>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcRichPreview, "kelva.preview.richtext")

QString PrText(const char *Source) {
    return QCoreApplication::translate("uZOLTPreviewRichView", Source);
}

// A part's style sheet, then its content.
void CopySettingsPart(const TRichViewEdit &Src, TRichViewEdit &Dest) {
    Dest.SetStyle(Src.Style());
    ZOLTRichViewLib::CopyRichViewViaStreams(Src, Dest);
}

std::unique_ptr<TRichViewEdit> NewSettingsPart(TRVStyleMode Mode) {
    auto Part = std::make_unique<TRichViewEdit>();
    // Style is a local copy, so the mode takes effect only through SetStyle.
    TRVStyle Style = Part->Style();
    Style.StyleMode = Mode;
    Part->SetStyle(Style);
    return Part;
}

// The current page drawn to fit the control.
class TRVPrintPreview : public QWidget {
public:
    explicit TRVPrintPreview(TfrmZOLTPreviewRichView *Owner)
        : QWidget(Owner->pnlClient)
        , FOwner(Owner) {
        setObjectName(QStringLiteral("RVPrintPreview"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Dark);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        Guarded([this] {
            TZOLTPreviewRichViewFactory *F = FOwner->FactoryToFree;
            // The window has no factory until a preview is handed to it, and the page rectangle is
            // empty until FormatDoc has run.
            if (!F || F->PageRect().isEmpty())
                return;
            QPainter P(this);
            const QRect Page = F->PageRect();
            // Leaves at least 10 pixels on each side. A page of 5000 by 7000 in a control of 645
            // by 720 gives min(0.125, 0.1) = 0.1, so it shows as 500 by 700.
            const double Scale =
                std::min((width() - 20.0) / Page.width(), (height() - 20.0) / Page.height());
            // A control 20 pixels wide or high, or smaller, has no room for a page.
            if (Scale <= 0)
                return;
            // The shift comes before the scaling because it is counted in the control's pixels,
            // not the page's.
            P.translate((width() - Page.width() * Scale) / 2,
                        (height() - Page.height() * Scale) / 2);
            P.scale(Scale, Scale);
            P.fillRect(Page, Qt::white);
            F->DrawPage(P, true);
        });
    }
    // The wheel pages through the document, 20 steps of the wheel a page.
    void wheelEvent(QWheelEvent *Event) override {
        Guarded([&] {
            // Turns of less than a page add up across events: three deltas of 50 make 150, which
            // turns one page and leaves 30.
            FWheel += Event->angleDelta().y();
            while (FWheel >= 20 * 6) {
                FWheel -= 20 * 6;
                // The amount is used up even on the first page, so turning on against the end does
                // not have to be undone before the other direction works.
                if (FOwner->CurrentPage() > 1)
                    FOwner->Previous();
            }
            while (FWheel <= -20 * 6) {
                FWheel += 20 * 6;
                if (FOwner->CurrentPage() < FOwner->PageCount())
                    FOwner->Next();
            }
            // Next and Previous only repaint, so the actions are brought up to date here.
            FOwner->UpdateFormActions();
        });
    }

private:
    TfrmZOLTPreviewRichView *FOwner;
    int FWheel = 0;
};
} // namespace

// ---- settings

TZOLTPreviewRichViewAdvancedSettings::TZOLTPreviewRichViewAdvancedSettings() = default;
TZOLTPreviewRichViewAdvancedSettings::~TZOLTPreviewRichViewAdvancedSettings() = default;

// Made on first use. The field stays null until then, which is how Assign tells a part that was
// never asked for.
TRichViewEdit *TZOLTPreviewRichViewAdvancedSettings::Header() {
    if (!FHeader)
        FHeader = NewSettingsPart(TRVStyleMode::rvsmDynamic);
    return FHeader.get();
}

TRichViewEdit *TZOLTPreviewRichViewAdvancedSettings::Footer() {
    if (!FFooter)
        FFooter = NewSettingsPart(TRVStyleMode::rvsmDynamic);
    return FFooter.get();
}

TRichViewEdit *TZOLTPreviewRichViewAdvancedSettings::Body() {
    if (!FBody)
        FBody = NewSettingsPart(TRVStyleMode::rvsmDynamic);
    return FBody.get();
}

void TZOLTPreviewRichViewAdvancedSettings::Assign(const TZOLTPreviewRichViewAdvancedSettings &Src) {
    BottomMarginMM = Src.BottomMarginMM;
    LeftMarginMM = Src.LeftMarginMM;
    RightMarginMM = Src.RightMarginMM;
    // Tests the field instead of calling Header(), which would create the part. A part the source
    // lacks leaves this object's own part unchanged.
    if (Src.FHeader)
        CopySettingsPart(*Src.FHeader, *Header());
    if (Src.FFooter)
        CopySettingsPart(*Src.FFooter, *Footer());
    if (Src.FBody)
        CopySettingsPart(*Src.FBody, *Body());
}

// Whole millimetres, so the way back is not exact: 0.5 inch gives 12.7, rounded to 13, and
// ConvertMMToIN turns 13 into 0.51.
int TZOLTPreviewRichViewAdvancedSettings::ConvertINToMM(float Inches) {
    return int(std::lround(double(Inches) * 25.4));
}

float TZOLTPreviewRichViewAdvancedSettings::ConvertMMToIN(int Millimetres) {
    return float(std::round(Millimetres / 25.4 * 100) / 100);
}

// ---- event handler

TZOLTPreviewRichViewEventHandler::TZOLTPreviewRichViewEventHandler() = default;
TZOLTPreviewRichViewEventHandler::~TZOLTPreviewRichViewEventHandler() = default;

// Draws nothing here. DrawPage calls it after the header and the body, so what a handler paints
// lies on top of them.
void TZOLTPreviewRichViewEventHandler::Prepaint(TRVPrint *, int, int, QPainter &, bool, QRect,
                                                QRect) {}

// ---- page metrics

TZOLTPrinterPageMetrics TZOLTPrinterPageMetrics::Of(const QPagedPaintDevice &Device) {
    TZOLTPrinterPageMetrics M;
    M.DpiX = Device.logicalDpiX();
    M.DpiY = Device.logicalDpiY();
    const QPageLayout Layout = Device.pageLayout();
    const QRect Full = Layout.fullRectPixels(M.DpiX);
    const QRect Paint = Layout.paintRectPixels(M.DpiX);
    M.PhysicalWidth = Full.width();
    M.PhysicalHeight = Full.height();
    // The offsets are the strip between the sheet's corner and the device's own origin; margins
    // measured from the sheet's edge are reduced by them later.
    M.OffsetX = Paint.left();
    M.OffsetY = Paint.top();
    M.PrintableWidth = Device.width();
    M.PrintableHeight = Device.height();
    return M;
}

// ---- factory

TZOLTPreviewRichViewFactory::TZOLTPreviewRichViewFactory()
    : FSettings(std::make_unique<TZOLTPreviewRichViewAdvancedSettings>()) {}

TZOLTPreviewRichViewFactory::~TZOLTPreviewRichViewFactory() {
    if (!FReadyToFree) {
        qCWarning(lcRichPreview, "a factory was freed from outside");
        ZOLTShowMessage(QStringLiteral(
            "TZOLTPreviewRichViewFactory should NOT be freed as it handles freeing itself."));
    }
}

// Needs an object made with new, and must be the last use of it. The flag is what keeps the
// destructor from complaining.
void TZOLTPreviewRichViewFactory::FreeSelf() {
    FReadyToFree = true;
    delete this;
}

// The room for header and body in device pixels. A margin costs only what the unprintable edge
// does not already cover: 20 mm at 600 dots per inch is 472 pixels, and with an offset of 100 it
// takes 372, while 3 mm is 70 pixels and takes nothing.
QSize TZOLTPreviewRichViewFactory::GetPageSize(const TZOLTPrinterPageMetrics &M) const {
    const auto Px = [](double MM, int Dpi) { return int(MM * Dpi * 5 / 127); };
    const int Left = Px(RVPrint.LeftMarginMM, M.DpiX);
    const int Right = Px(RVPrint.RightMarginMM, M.DpiX);
    const int Top = Px(RVPrint.TopMarginMM, M.DpiY);
    const int Bottom = Px(RVPrint.BottomMarginMM, M.DpiY);
    // The unprintable strip on the far side is what remains of the sheet: 5100 wide with 4900
    // printable and an offset of 100 leaves 100.
    const int RightEdge = M.PhysicalWidth - M.PrintableWidth - M.OffsetX;
    const int BottomEdge = M.PhysicalHeight - M.PrintableHeight - M.OffsetY;
    return QSize(M.PrintableWidth - std::max(0, Left - M.OffsetX) - std::max(0, Right - RightEdge),
                 M.PrintableHeight - std::max(0, Top - M.OffsetY) -
                     std::max(0, Bottom - BottomEdge));
}

int TZOLTPreviewRichViewFactory::HeaderHeight(int Width) {
    // An empty header takes no room.
    if (rvhHeader.Document().isEmpty())
        return 0;
    return rvhHeader.FormattedHeight(Width, FDpi);
}

int TZOLTPreviewRichViewFactory::FormatDoc(const TZOLTPrinterPageMetrics &Metrics) {
    // Set first, because Px and HeaderHeight below both read it.
    FDpi = Metrics.DpiY;
    const QSize Usable = GetPageSize(Metrics);
    const auto Px = [this](double MM) { return int(MM * FDpi * 5 / 127); };
    FPageRect = QRect(0, 0, Metrics.PrintableWidth, Metrics.PrintableHeight);
    // Coordinates start at the printable area's corner, not the sheet's, hence the subtracted
    // offsets.
    FPrintArea = QRect(QPoint(std::max(0, Px(RVPrint.LeftMarginMM) - Metrics.OffsetX),
                              std::max(0, Px(RVPrint.TopMarginMM) - Metrics.OffsetY)),
                       Usable);
    rvhMain.SetDocument(*FSettings->Body()->document(), FSettings->Body()->Style());
    const int Header = HeaderHeight(Usable.width());
    // Every page gives up the header's height, as DrawPage repeats the header on each. A header as
    // high as the page still leaves the body a height of 1 rather than zero or less.
    return rvhMain.Format(Usable.width(), std::max(1, Usable.height() - Header), FDpi);
}

// Draws the current page in the pixels of the last FormatDoc; a caller with another target size
// scales the painter first.
void TZOLTPreviewRichViewFactory::DrawPage(QPainter &Canvas, bool Preview) {
    const int Header = HeaderHeight(FPrintArea.width());
    if (Header > 0) {
        // The header is laid out as a document of its own, on a page one pixel higher than its
        // measured text, and its first page is drawn.
        rvhHeader.Format(FPrintArea.width(), Header + 1, FDpi);
        rvhHeader.DrawPage(1, Canvas, FPrintArea.topLeft(), FDpi);
    }
    rvhMain.DrawPage(FPageNo, Canvas, QPoint(FPrintArea.left(), FPrintArea.top() + Header), FDpi);
    if (FEventHandler)
        FEventHandler->Prepaint(&RVPrint, FPageNo, rvhMain.PageCount(), Canvas, Preview, FPageRect,
                                FPrintArea);
}

void TZOLTPreviewRichViewFactory::PrintTo(QPagedPaintDevice &Device) {
    // Lays the document out again for this device and leaves it so; only the page number is put
    // back at the end.
    const int Count = FormatDoc(TZOLTPrinterPageMetrics::Of(Device));
    const int Kept = FPageNo;
    const auto Restore = qScopeGuard([&] { FPageNo = Kept; });
    QPainter Canvas(&Device);
    // The member itself counts, because DrawPage takes the page to draw from it.
    for (FPageNo = 1; FPageNo <= Count; ++FPageNo) {
        // The device starts on its first page, so a new one is asked for only between pages.
        if (FPageNo > 1)
            Device.newPage();
        DrawPage(Canvas, false);
    }
}

void TZOLTPreviewRichViewFactory::Print(bool Preview, const QString &Title,
                                        const TRichViewEdit &RichView,
                                        TZOLTPreviewRichViewEventHandlerClass EventHandlerClass) {
    // InternalPrint frees the factory on its own failures, but a failed copy happens before it is
    // reached.
    try {
        CopySettingsPart(RichView, *FSettings->Body());
    } catch (...) {
        FreeSelf();
        throw;
    }
    InternalPrint(Preview, Title, EventHandlerClass);
}

void TZOLTPreviewRichViewFactory::Print(bool Preview, const QString &Title,
                                        TZOLTPreviewRichViewEventHandlerClass EventHandlerClass) {
    InternalPrint(Preview, Title, EventHandlerClass);
}

// Settles who frees the factory. A failure during preparation and a finished or cancelled print
// free it here, so a caller must not touch it after the call; a preview leaves it to the window.
void TZOLTPreviewRichViewFactory::InternalPrint(
    bool Preview, const QString &Title, TZOLTPreviewRichViewEventHandlerClass EventHandlerClass) {
    TfrmZOLTPreviewRichView *Form = nullptr;
    try {
        FTitle = Title;
        FEventHandlerClass = EventHandlerClass;
        FEventHandler = EventHandlerClass ? EventHandlerClass() : nullptr;
        TRichViewEdit &Header = *FSettings->Header();
        // Header() makes an empty part when none was filled in, and HeaderHeight then gives it no
        // room.
        rvhHeader.SetDocument(*Header.document(), Header.Style());
        if (Preview) {
            Form = NeedPreviewForm();
            if (!Form)
                throw EAssertionFailed(QStringLiteral("NeedPreviewForm gave no window"));
        }
    } catch (...) {
        FreeSelf();
        throw;
    }
    if (!Preview) {
        // Declared before the printer and the dialog, so it runs after both are gone, and also
        // when the dialog is cancelled or printing raises.
        const auto Free = qScopeGuard([this] { FreeSelf(); });
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setDocName(Title);
        Printer.setFromTo(1, 0);
        QPrintDialog Dialog(&Printer);
        Dialog.setMinMax(1, 9999);
        if (Dialog.exec() == QDialog::Accepted)
            PrintTo(Printer);
        return;
    }
    // The window may still show an earlier preview. Its pointer is emptied before the old factory
    // is deleted, so it never refers to a freed one.
    if (TZOLTPreviewRichViewFactory *Old = std::exchange(Form->FactoryToFree, nullptr))
        Old->FreeSelf();
    // From here the window owns the factory.
    Form->FactoryToFree = this;
    FPreview = Form;
    QPrinter Printer(QPrinter::HighResolution);
    // Measured against a high-resolution printer, not the screen, so lines and pages break as they
    // would on paper of that layout.
    FormatDoc(TZOLTPrinterPageMetrics::Of(Printer));
    Form->SetPreviewCaption(Title);
    Form->ResetPreview();
    Form->Show();
}

// ---- preview window

KV_DEFINE_CLASS(TfrmZOLTPreviewRichView, TfrmZOLTPreview)

TfrmZOLTPreviewRichView::TfrmZOLTPreviewRichView(TComponent *AOwner)
    : TfrmZOLTPreview(AOwner) {
    RVPrintPreview = new TRVPrintPreview(this);
    auto *Layout = new QVBoxLayout(pnlClient);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(RVPrintPreview);
    tbrMain->addSeparator();
    itmFax = AddToolbarItem("itmFax", PrText("Fax"), QString(), [this] { Fax(); });
    TInterfacePtr<IZOLTGlobalsFax> FaxIntf;
    // Hidden where the globals object does not offer the fax interface.
    itmFax->setVisible(Supports(ZOLTGlobals(), FaxIntf));
    UpdateFormActions();
}

TfrmZOLTPreviewRichView::~TfrmZOLTPreviewRichView() {
    if (TZOLTPreviewRichViewFactory *Factory = std::exchange(FactoryToFree, nullptr))
        Factory->FreeSelf();
}

// Pages count from 1, so 0 means that no factory is attached.
int TfrmZOLTPreviewRichView::CurrentPage() {
    return FactoryToFree ? FactoryToFree->PageNo() : 0;
}

int TfrmZOLTPreviewRichView::PageCount() {
    return FactoryToFree ? FactoryToFree->PageCount() : 0;
}

void TfrmZOLTPreviewRichView::Repaint() {
    RVPrintPreview->update();
}

void TfrmZOLTPreviewRichView::First() {
    if (FactoryToFree)
        FactoryToFree->SetPageNo(1);
    Repaint();
}

void TfrmZOLTPreviewRichView::Last() {
    if (FactoryToFree)
        FactoryToFree->SetPageNo(std::max(1, PageCount()));
    Repaint();
}

void TfrmZOLTPreviewRichView::Next() {
    if (FactoryToFree && CurrentPage() < PageCount())
        FactoryToFree->SetPageNo(CurrentPage() + 1);
    Repaint();
}

void TfrmZOLTPreviewRichView::Previous() {
    if (FactoryToFree && CurrentPage() > 1)
        FactoryToFree->SetPageNo(CurrentPage() - 1);
    Repaint();
}

void TfrmZOLTPreviewRichView::ResetPreview() {
    if (FactoryToFree)
        FactoryToFree->SetPageNo(1);
    Repaint();
    UpdateFormActions();
}

void TfrmZOLTPreviewRichView::PrevPrint() {
    if (!FactoryToFree)
        return;
    // A separate factory, because printing lays the document out for the chosen printer and then
    // frees the factory it ran on.
    auto *Printing = new TZOLTPreviewRichViewFactory;
    try {
        Printing->Settings().Assign(FactoryToFree->Settings());
    } catch (...) {
        Printing->FreeSelf();
        throw;
    }
    // Stands outside the try block: Print frees the factory itself when it fails, and a second
    // FreeSelf would delete it twice.
    Printing->Print(false, FactoryToFree->Title(), FactoryToFree->EventHandlerClass());
}

void TfrmZOLTPreviewRichView::Fax() {
    // Set up before anything else, so the preview returns to its first page on every way out,
    // failures included.
    const auto Reset = qScopeGuard([this] { ResetPreview(); });
    TZOLTPreviewRichViewFactory *F = FactoryToFree;
    if (!F)
        return;
    const TInterfacePtr<IZOLTGlobalsFax> FaxIntf = CheckZOLTGlobalsForFaxIntf();
    TZOLTNewFaxTIFStream NewFax;
    const int R = logicalDpiY();
    const QSize Sheet(int(8.5 * R), 11 * R);
    const int Kept = F->PageNo();
    QList<QPicture> Pages;
    {
        // DrawPage draws the current page, so the loop has to move it; the old number is back
        // before the conversion starts, even after an exception.
        const auto Restore = qScopeGuard([&] { F->SetPageNo(Kept); });
        for (int PageNo = 1; PageNo <= F->PageCount(); ++PageNo) {
            F->SetPageNo(PageNo);
            // The printable area is stretched over the whole sheet, each axis by itself: at 96
            // dots per inch a page of 4800 by 6400 scales by 816/4800 = 0.17 and 1056/6400 =
            // 0.165.
            Pages << ZOLTPagePicture(Sheet, [&](QPainter &Canvas) {
                // The printer's page on the sheet.
                Canvas.scale(double(Sheet.width()) / F->PageRect().width(),
                             double(Sheet.height()) / F->PageRect().height());
                F->DrawPage(Canvas, false);
            });
        }
    }
    TZOLTGraphicConverter Converter;
    // All pages go in one call, so the TIFF is written once. An empty list raises here, before
    // anything is sent.
    Converter.ConvertMetafileToTIFFStream(NewFax.Stream(), Pages);
    // The conversion leaves the stream at its end, and reading has to start at the beginning.
    NewFax.Stream()->SetPosition(0);
    FaxIntf->SendFax(&NewFax);
}
