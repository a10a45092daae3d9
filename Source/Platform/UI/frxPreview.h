#pragma once

#include "UI/Forms.h"
#include "UI/KVRtlUiGlobal.h"

#include "Report/ReportPages.h"

#include <QAbstractScrollArea>

#include <functional>

class QToolButton;
class QLabel;

enum class TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth };

// Finished pages shown one at a time, scaled: the wheel scrolls, Ctrl with the wheel zooms,
// PageUp and PageDown turn pages. Keeps its own copy of the pages.
class KVRTLUI_EXPORT TfrxPreview : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TfrxPreview(QWidget *parent = nullptr);
    ~TfrxPreview() override;

    const TRptDocument &Pages() const { return FPages; }
    void SetPages(const TRptDocument &pages);
    int PageCount() const { return int(FPages.Pages.size()); }
    // 1-based; 0 without pages.
    int PageNo() const { return FPageNo; }
    void SetPageNo(int value);
    void First();
    void Prior();
    void Next();
    void Last();

    // 1 is the page at its own size on a 96 dpi screen.
    double Zoom() const { return FZoom; }
    void SetZoom(double value);
    TfrxZoomMode ZoomMode() const { return FZoomMode; }
    // Whole page and page width follow the control's size.
    void SetZoomMode(TfrxZoomMode value);

    // All pages on the report printer's default printer; raises when there is none.
    void Print();

    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 8;

signals:
    void PageChanged(int pageNo);
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateLayout();
    QSize PageSize() const;

    TRptDocument FPages;
    int FPageNo = 0;
    double FZoom = 1;
    TfrxZoomMode FZoomMode = TfrxZoomMode::zmDefault;
};

// The library's preview window: the pages with first, previous, next, last, 1:1, page width,
// whole page and print. Frees itself when closed.
class KVRTLUI_EXPORT TfrmRptPreview : public TForm {
    Q_OBJECT
    KV_CLASS(TfrmRptPreview, TForm)

public:
    explicit TfrmRptPreview(TComponent *AOwner, const TRptDocument &pages);
    ~TfrmRptPreview() override;

    TfrxPreview *Preview = nullptr;
    QToolButton *btnFirst = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnLast = nullptr;
    QToolButton *btn1to1 = nullptr;
    QToolButton *btnPageWidth = nullptr;
    QToolButton *btnWholePage = nullptr;
    QToolButton *btnPrint = nullptr;
    QLabel *lblPage = nullptr;

private:
    void UpdateButtons();
};

// What previews a report's finished pages (the banded engine's Preview and a report file's
// ShowPreparedReport come here). Shows its window and returns; nullptr brings back the
// library's own preview.
using TReportPreviewClass = std::function<void(const TRptDocument &pages)>;
KVRTLUI_EXPORT void RegisterPreviewClass(TReportPreviewClass previewClass);
// The library's own: a TfrmRptPreview shown as a window of its own.
KVRTLUI_EXPORT void ShowLibraryPreview(const TRptDocument &pages);
