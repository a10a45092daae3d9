/*
 * Small stateless helpers that copy rich text between editors, test for emptiness and handle
 * styles.
 */
#include "uZOLTRichViewLib.h"

#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"
#include "UI/RichViewEdit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

void ZOLTRichViewLib::CopyRichViewViaStreams(const TRichViewEdit &RVSrc, TRichViewEdit &RVDest) {
    RVDest.LoadRVF(RVSrc.SaveRVF());
}

bool ZOLTRichViewLib::IsEmpty(const QTextDocument &RichView) {
    // Qt counts the paragraph separator in a block's length, so an empty line has length 1 and "a"
    // has 2. Tables are child frames and count as content.
    return RichView.rootFrame()->childFrames().isEmpty() && RichView.blockCount() == 1 &&
           RichView.firstBlock().length() <= 1;
}

bool ZOLTRichViewLib::IsEmpty(const TRichViewEdit &RichViewEdit) {
    const QTextDocument &Doc = *RichViewEdit.document();
    return IsEmpty(Doc) && TextStyleNo(Doc.firstBlock().charFormat()) == 0;
}

int ZOLTRichViewLib::FindTextStyle(const TRVStyle &Style, const QString &Name) {
    return Style.FindTextStyle(Name);
}

void ZOLTRichViewLib::SetToDynamicStyles(TRichViewEdit &RV) {
    RV.Style().StyleMode = TRVStyleMode::rvsmDynamic;
}

void ZOLTRichViewLib::SetToPredefinedStyles(TRichViewEdit &RV) {
    RV.Style().StyleMode = TRVStyleMode::rvsmPredefined;
}

void ZOLTRichViewLib::StyleAssign(const TRVStyle &SrcStyle, TRVStyle &DestStyle) {
    // Both style lists are replaced as a whole, while the destination keeps its own StyleMode.
    DestStyle.TextStyles = SrcStyle.TextStyles;
    DestStyle.ParaStyles = SrcStyle.ParaStyles;
}
