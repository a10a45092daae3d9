#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreview.h"

#include "RTL/Objects.h"
#include "RichText/RVReport.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class TfrmZOLTPreviewRichView;
class TRichViewEdit;

// Header, footer and body of a printed document, made when first asked for, and the margins
// in millimetres (-1: not set) with their inch views.
class KVLIB_EXPORT TZOLTPreviewRichViewAdvancedSettings : public TObject {
public:
    TZOLTPreviewRichViewAdvancedSettings();
    ~TZOLTPreviewRichViewAdvancedSettings() override;
    TZOLTPreviewRichViewAdvancedSettings(const TZOLTPreviewRichViewAdvancedSettings &) = delete;
    TZOLTPreviewRichViewAdvancedSettings &
    operator=(const TZOLTPreviewRichViewAdvancedSettings &) = delete;

    // The margins, and the styles and content of each part Src has.
    void Assign(const TZOLTPreviewRichViewAdvancedSettings &Src);
    static int ConvertINToMM(float Inches);
    // Rounded to two decimals.
    static float ConvertMMToIN(int Millimetres);

    TRichViewEdit *Header();
    TRichViewEdit *Footer();
    TRichViewEdit *Body();

    float BottomMarginIN() const { return ConvertMMToIN(BottomMarginMM); }
    void SetBottomMarginIN(float Value) { BottomMarginMM = ConvertINToMM(Value); }
    float LeftMarginIN() const { return ConvertMMToIN(LeftMarginMM); }
    void SetLeftMarginIN(float Value) { LeftMarginMM = ConvertINToMM(Value); }
    float RightMarginIN() const { return ConvertMMToIN(RightMarginMM); }
    void SetRightMarginIN(float Value) { RightMarginMM = ConvertINToMM(Value); }

    int BottomMarginMM = -1;
    int LeftMarginMM = -1;
    int RightMarginMM = -1;

private:
    std::unique_ptr<TRichViewEdit> FHeader;
    std::unique_ptr<TRichViewEdit> FFooter;
    std::unique_ptr<TRichViewEdit> FBody;
};

// Draws on every page after its header and body; the base draws nothing.
class KVLIB_EXPORT TZOLTPreviewRichViewEventHandler : public TObject {
public:
    TZOLTPreviewRichViewEventHandler();
    ~TZOLTPreviewRichViewEventHandler() override;
    virtual void Prepaint(TRVPrint *Sender, int PageNo, int PageCount, QPainter &Canvas,
                          bool Preview, QRect PageRect, QRect PrintAreaRect);
};
using TZOLTPreviewRichViewEventHandlerClass =
    std::unique_ptr<TZOLTPreviewRichViewEventHandler> (*)();

// What the page size is taken from: a printer's device, in its pixels.
struct KVLIB_EXPORT TZOLTPrinterPageMetrics {
    int PrintableWidth = 0;
    int PrintableHeight = 0;
    int DpiX = 96;
    int DpiY = 96;
    int OffsetX = 0;
    int OffsetY = 0;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    static TZOLTPrinterPageMetrics Of(const QPagedPaintDevice &Device);
};

// Lays the settings' document out against the printer's page, the header above the body on
// every page, and prints it or fills a preview window. Made with new for one Print, it frees
// itself: after printing, or with its preview window.
class KVLIB_EXPORT TZOLTPreviewRichViewFactory : public TObject {
public:
    TZOLTPreviewRichViewFactory();
    // Freeing a factory from outside is a programming error: said, then it goes all the same.
    ~TZOLTPreviewRichViewFactory() override;
    TZOLTPreviewRichViewFactory(const TZOLTPreviewRichViewFactory &) = delete;
    TZOLTPreviewRichViewFactory &operator=(const TZOLTPreviewRichViewFactory &) = delete;

    void Print(bool Preview, const QString &Title, const TRichViewEdit &RichView,
               TZOLTPreviewRichViewEventHandlerClass EventHandlerClass = nullptr);
    void Print(bool Preview, const QString &Title,
               TZOLTPreviewRichViewEventHandlerClass EventHandlerClass = nullptr);

    TZOLTPreviewRichViewAdvancedSettings &Settings() { return *FSettings; }
    // The usable size in the device's pixels: the printable area less the margins beyond the
    // unprintable edges.
    QSize GetPageSize(const TZOLTPrinterPageMetrics &Metrics) const;
    // Lays the body out for pages of the device; the page count.
    int FormatDoc(const TZOLTPrinterPageMetrics &Metrics);
    // Page FPageNo in the device pixels of the last FormatDoc.
    void DrawPage(QPainter &Canvas, bool Preview);
    // Lays out and prints every page on the device, each after the first on a new sheet.
    void PrintTo(QPagedPaintDevice &Device);
    int PageCount() const { return rvhMain.PageCount(); }
    int PageNo() const { return FPageNo; }
    void SetPageNo(int Value) { FPageNo = Value; }
    const QString &Title() const { return FTitle; }
    TZOLTPreviewRichViewEventHandlerClass EventHandlerClass() const { return FEventHandlerClass; }
    // The device's page and print area of the last FormatDoc, and its resolution.
    QRect PageRect() const { return FPageRect; }
    QRect PrintAreaRect() const { return FPrintArea; }
    int Dpi() const { return FDpi; }

    TRVReportHelper rvhMain;
    TRVReportHelper rvhHeader;
    TRVPrint RVPrint;

protected:
    virtual TfrmZOLTPreviewRichView *NeedPreviewForm() { return nullptr; }

private:
    friend class TfrmZOLTPreviewRichView;
    void InternalPrint(bool Preview, const QString &Title,
                       TZOLTPreviewRichViewEventHandlerClass EventHandlerClass);
    int HeaderHeight(int Width);
    void FreeSelf();

    QString FTitle;
    std::unique_ptr<TZOLTPreviewRichViewAdvancedSettings> FSettings;
    std::unique_ptr<TZOLTPreviewRichViewEventHandler> FEventHandler;
    TZOLTPreviewRichViewEventHandlerClass FEventHandlerClass = nullptr;
    QPointer<TfrmZOLTPreviewRichView> FPreview;
    int FPageNo = 1;
    bool FReadyToFree = false;
    QRect FPageRect;
    QRect FPrintArea;
    int FDpi = 96;
};

// The preview of a laid-out document: the base's navigation and print, and "Fax" when the
// application can fax. Owns the factory whose pages it shows.
class KVLIB_EXPORT TfrmZOLTPreviewRichView : public TfrmZOLTPreview {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPreviewRichView, TfrmZOLTPreview)

public:
    explicit TfrmZOLTPreviewRichView(TComponent *AOwner);
    ~TfrmZOLTPreviewRichView() override;

    int CurrentPage() override;
    void First() override;
    void Last() override;
    void Next() override;
    int PageCount() override;
    void Previous() override;
    void PrevPrint() override;
    // Page 1, the view repainted, the toolbar updated.
    void ResetPreview();
    // Every page as one fax to the globals' fax interface.
    void Fax();

    QWidget *RVPrintPreview = nullptr;
    QAction *itmFax = nullptr;
    TZOLTPreviewRichViewFactory *FactoryToFree = nullptr;

private:
    void Repaint();
};
