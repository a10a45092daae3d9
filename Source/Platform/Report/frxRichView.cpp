/*
 * Turns a stored rich-text document into positioned text items for a report page. The view holds a
 * QTextDocument and its style sheet; LoadFromBytes fills both, and LayOutItems hands them to
 * RichTextToReportItems with a width. That function has a TRVReportHelper lay the text out, then
 * walks blocks, lines and fragments, starting a new item where the line, the fragment or a
 * breaking character ends a run. Load first: an unloaded view has an empty document and gives no
 * items.
 */
#include "Report/frxRichView.h"

#include "RichText/RVNative.h"
#include "RichText/RVReport.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrxRichViewView, TfrxCustomItemsView)

TfrxRichViewView::TfrxRichViewView(TComponent *owner)
    : TfrxCustomItemsView(owner)
    , FDocument(std::make_unique<QTextDocument>()) {
    AutoStretch = true;
}

// Defined here, where QTextDocument is a complete type: the header just declares its name, and the
// unique_ptr must delete it.
TfrxRichViewView::~TfrxRichViewView() = default;

void TfrxRichViewView::LoadFromBytes(const QByteArray &native) {
    LoadRVF(*FDocument, FStyle, native);
}

QList<TRptItem> TfrxRichViewView::LayOutItems(TRptUnit Width) {
    return RichTextToReportItems(*FDocument, FStyle, Width);
}

namespace {

// Size is in hundredths of a point: 10.5 pt gives 1050. A font set in pixels has a pointSizeF() of
// -1 and is taken as 10 pt, 1000.
TRptFont PageFontOf(const QFont &Font) {
    TRptFont Result;
    Result.Name = Font.family();
    Result.Size = std::int32_t(std::lround((Font.pointSizeF() > 0 ? Font.pointSizeF() : 10) * 100));
    Result.Style =
        std::uint8_t((Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) |
                     (Font.underline() ? fsUnderline : 0) | (Font.strikeOut() ? fsStrikeOut : 0));
    return Result;
}

// Tabs, line breaks and embedded objects end a text run.
bool BreaksRun(QChar C) {
    return C == QLatin1Char('\t') || C == QChar::LineSeparator ||
           C == QChar::ObjectReplacementCharacter || C == QChar::ParagraphSeparator;
}

} // namespace

QList<TRptItem> RichTextToReportItems(const QTextDocument &Doc, const TRVStyle &Style,
                                      TRptUnit Width) {
    // Laid out where page breaks never move a line: the report helper's fixed resolution.
    TRVReportHelper Helper;
    Helper.SetDocument(Doc, Style);
    Helper.FormattedHeight(std::max<TRptUnit>(1, Width), RptPerInch);
    QTextDocument &Laid = Helper.Document();
    // Layout units per thousandth of an inch: a page 600 units wide for Width 6000 gives 0.1, so x
    // = 50 becomes 500. Width is raised to 1 here as above, which rules out a division by zero.
    const double Scale = Laid.pageSize().width() / std::max<TRptUnit>(1, Width);
    const auto Rpt = [Scale](double V) { return TRptUnit(std::lround(V / Scale)); };
    QAbstractTextDocumentLayout *Layout = Laid.documentLayout();

    QList<TRptItem> Items;
    for (QTextBlock Block = Laid.begin(); Block.isValid(); Block = Block.next()) {
        const QTextLayout *Lines = Block.layout();
        if (!Lines)
            continue;
        const QRectF Box = Layout->blockBoundingRect(Block);
        const QString Text = Block.text();
        for (int L = 0; L < Lines->lineCount(); ++L) {
            const QTextLine Line = Lines->lineAt(L);
            const int LineStart = Line.textStart();
            const int LineEnd = LineStart + Line.textLength();
            for (auto It = Block.begin(); !It.atEnd(); ++It) {
                const QTextFragment Fragment = It.fragment();
                const int FragStart = Fragment.position() - Block.position();
                int Start = std::max(FragStart, LineStart);
                const int End = std::min(FragStart + Fragment.length(), LineEnd);
                while (Start < End) {
                    int Stop = Start;
                    while (Stop < End && !BreaksRun(Text.at(Stop)))
                        ++Stop;
                    const QString Run = Text.mid(Start, Stop - Start);
                    if (!Run.trimmed().isEmpty()) {
                        const QTextCharFormat Format = Fragment.charFormat();
                        TRptItem Item;
                        Item.Kind = TRptItemKind::Text;
                        const double X1 = Line.cursorToX(Start);
                        const double X2 = Line.cursorToX(Stop);
                        Item.Left = Rpt(Box.left() + X1);
                        Item.Width = std::max<TRptUnit>(1, Rpt(X2 - X1));
                        Item.Top = Rpt(Box.top() + Line.y());
                        Item.Height = std::max<TRptUnit>(1, Rpt(Line.height()));
                        Item.Text = Run;
                        Item.Font = PageFontOf(Format.font());
                        Item.Color = Format.foreground().style() == Qt::NoBrush
                                         ? 0xFF000000
                                         : Format.foreground().color().rgba();
                        Items.append(std::move(Item));
                    }
                    // Steps over the breaking character: "ab\tcd" gives the runs 0-2 and 3-5.
                    Start = Stop + 1;
                }
            }
        }
    }
    return Items;
}
