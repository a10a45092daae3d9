#pragma once

#include "RichText/RVStyle.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class QPainter;
class QTextDocument;

// The report helper: a copy of a document laid out page by page. Layout happens at one fixed
// resolution whatever the target's, so a document breaks into the same pages on the screen,
// in a preview and on a printer; drawing scales to the painter's device.
class KVRTL_EXPORT TRVReportHelper {
public:
    TRVReportHelper();
    ~TRVReportHelper();

    // Copies the document and its style sheet (through the native form).
    void SetDocument(const QTextDocument &Doc, const TRVStyle &Style);
    QTextDocument &Document() { return *FDoc; }
    const TRVStyle &Style() const { return FStyle; }

    // Lays the document out in pages of Width by Height pixels at Dpi; returns the page count
    // (at least 1).
    int Format(int Width, int Height, int Dpi);
    int PageCount() const { return FPageCount; }
    // The height in pixels at Dpi of the whole document laid out Width pixels wide.
    int FormattedHeight(int Width, int Dpi);
    // Draws page PageNo (from 1) of the last Format with its top-left corner at At; Dpi is
    // that of the painter's device.
    void DrawPage(int PageNo, QPainter &Painter, QPoint At, int Dpi);
    // The page (from 1) on which each paragraph of the document's main text starts.
    QList<int> ParagraphPages() const;

private:
    double Scale(int Dpi) const;

    std::unique_ptr<QTextDocument> FDoc;
    TRVStyle FStyle;
    QImage FDevice;
    double FPageHeight = 0;
    double FPageWidth = 0;
    int FPageCount = 0;
};

// The print component: a page size and margins in millimetres around a report helper.
class KVRTL_EXPORT TRVPrint {
public:
    double LeftMarginMM = 20;
    double TopMarginMM = 20;
    double RightMarginMM = 20;
    double BottomMarginMM = 20;

    // The print area of a page of PagePx pixels at Dpi.
    QRect PrintArea(QSize PagePx, int Dpi) const;
    // Lays Doc out in the print area; returns the page count.
    int FormatPages(const QTextDocument &Doc, const TRVStyle &Style, QSize PagePx, int Dpi);
    int PageCount() const { return FHelper.PageCount(); }
    // Draws page PageNo (from 1) in the print area of a page painted from its corner.
    void DrawPage(int PageNo, QPainter &Painter);
    TRVReportHelper &Helper() { return FHelper; }

private:
    TRVReportHelper FHelper;
    QSize FPagePx;
    int FDpi = 96;
};
