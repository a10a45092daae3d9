/*
 * Draws a document into pictures, one per page, and packs them as TIFF into a stream.
 * SaveTiffToStream does this for any caller; Fax runs it on a new fax's stream and sends the
 * result. Layout and drawing share one resolution, so both must read PixelsPerInch.
 */
#include "uZOLTRichViewEditFax.h"

#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTGraphicConverter.h"
#include "uZOLTRichViewEditSubform.h"

#include "UI/RichViewEdit.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QPainter>
#include <QPicture>

TZOLTRichViewEditFax::TZOLTRichViewEditFax(IZOLTRichViewEditFaxCallback *Callback)
    : FCallback(Callback) {
    rprMain.LeftMarginMM = rprMain.TopMarginMM = rprMain.RightMarginMM = rprMain.BottomMarginMM =
        10;
}

TZOLTRichViewEditFax::~TZOLTRichViewEditFax() = default;

void TZOLTRichViewEditFax::SaveTiffToStream(const TRichViewEdit &RichViewEdit,
                                            const TRVStyle &Style, TMemoryStream *OutStream) {
    if (!OutStream)
        throw EAssertionFailed(QStringLiteral("Outstream must be defined! (uZOLTRichViewEditFax)"));
    const int R = PixelsPerInch;
    const QSize PageSize(int(8.5 * R), 11 * R);
    // Millimetres to pixels, cut to a whole number: at 96 dpi 10 mm is 37.8, so 37. The page is
    // then 816 by 1056 and the print area 742 by 982.
    const auto Px = [R](double MM) { return int(R / 25.4 * MM); };
    const QRect PrintArea(QPoint(Px(rprMain.LeftMarginMM), Px(rprMain.TopMarginMM)),
                          QPoint(PageSize.width() - Px(rprMain.RightMarginMM) - 1,
                                 PageSize.height() - Px(rprMain.BottomMarginMM) - 1));
    TRVReportHelper Helper;
    Helper.SetDocument(*RichViewEdit.document(), Style);
    const int Count = Helper.Format(PrintArea.width(), PrintArea.height(), R);
    QList<QPicture> Pages;
    Pages.reserve(Count);
    for (int PageNo = 1; PageNo <= Count; ++PageNo)
        Pages << ZOLTPagePicture(PageSize, [&](QPainter &Canvas) {
            if (FCallback)
                FCallback->PrintPagePrepaint(Count, PageNo, Canvas, QRect(QPoint(0, 0), PageSize),
                                             PrintArea);
            Helper.DrawPage(PageNo, Canvas, PrintArea.topLeft(), R);
        });
    TZOLTGraphicConverter Converter;
    Converter.ConvertMetafileToTIFFStream(OutStream, Pages);
    OutStream->SetPosition(0);
}

void TZOLTRichViewEditFax::Fax(const TRichViewEdit &RichViewEdit, const TRVStyle &Style) {
    // Asked for first, so nothing is rendered when there is no interface to send to.
    const TInterfacePtr<IZOLTGlobalsFax> FaxIntf = CheckZOLTGlobalsForFaxIntf();
    if (!FaxIntf)
        return;
    TZOLTNewFaxTIFStream NewFax;
    SaveTiffToStream(RichViewEdit, Style, NewFax.Stream());
    FaxIntf->SendFax(&NewFax);
}
