/*
 * Formats a document for letter-sized sheets, records each page as a picture and adds the pages
 * one after another to the TIFF in the stream.
 */
#include "uRichViewProcedures.h"

#include "uZOLTGraphicConverter.h"

#include "UI/RichViewEdit.h"

#include "RichText/RVReport.h"

#include <QPainter>
#include <QPicture>
#include <QWidget>

void RichViewToTiff(const TRichViewEdit &RichView, const QWidget *Form, TMemoryStream *Stream,
                    const QString &Text) {
    const int R = Form ? Form->logicalDpiY() : 96;
    // At 96 dots per inch the page is 816 by 1056 with margins of 48 and 67, which leaves 720 by
    // 922 for the text.
    const QSize PageSize(int(8.5 * R), 11 * R);
    const int LeftMargin = int(0.5 * R);
    const int TopMargin = int(0.7 * R);
    TRVReportHelper Helper;
    Helper.SetDocument(*RichView.document(), RichView.Style());
    const int Count =
        Helper.Format(PageSize.width() - 2 * LeftMargin, PageSize.height() - 2 * TopMargin, R);
    TZOLTGraphicConverter Converter;
    // Each call reads the stream's TIFF back and writes it again with one page more, so the loop
    // order is the page order.
    for (int PageNo = 1; PageNo <= Count; ++PageNo)
        Converter.ConvertMetafileToTIFFStream(
            Stream, ZOLTPagePicture(PageSize, [&](QPainter &Canvas) {
                Helper.DrawPage(PageNo, Canvas, QPoint(LeftMargin, TopMargin), R);
                if (PageNo < 2 || Text.isEmpty())
                    return;
                QFont Font(QStringLiteral("Arial"));
                Font.setPointSize(10);
                Canvas.setFont(QFont(Font, Canvas.device()));
                Canvas.setPen(Qt::black);
                const int At = int(0.5 * R);
                // drawText places the baseline, so the ascent is added to put the top of the text
                // half an inch down.
                Canvas.drawText(At, At + QFontMetrics(Canvas.font()).ascent(), Text);
            }));
}
