/*
 * Stores a document as a binary stream and reads it back. SaveRVF writes a mark, a version and, in
 * dynamic style mode, the style sheet, then lets a TFrameWriter walk the frames and write
 * paragraphs and tables with their content nested. LoadRVF checks the head, maps stored style
 * numbers to the target sheet and runs a TFrameReader twice: on a scratch document, then on the
 * real one. Bytes go through TRvfWriter and TRvfReader. Fields carry no names or offsets, so
 * writer and reader must keep to the same order; damaged input raises ERichTextError.
 */
#include "RichText/RVNative.h"

#include "RichText/RVItem.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// MagicSize counts the characters without the literal's closing zero, which is not stored.
const char Magic[] = "KVRVF\x1a";
constexpr int MagicSize = 6;
// Version 2 adds line spacing and a background to paragraph styles, and horizontal lines and
// lists to paragraphs; version 3 a table's width, column widths, border colour and style and
// background, and each cell's own borders, padding and background. Older ones are still read.
constexpr quint16 Version = 3;
constexpr quint16 OldestVersion = 1;
// Readers' caps: a damaged or hostile stream must not nest the reader to death or ask for
// more than it could hold.
constexpr int MaxDepth = 16;
constexpr quint32 MaxStyles = 65536;
constexpr quint32 MaxCells = 100000;
constexpr quint32 MaxPicture = 64u << 20;

// The values of these enums are written to the stream: changing one would make stored documents be
// misread.
enum : quint8 { ElemParagraph = 'P', ElemTable = 'T' };
enum : quint8 { ParaPageBreak = 1, ParaHorizontalLine = 2, ParaInList = 4 };
enum : quint8 { ListBullet = 1, ListNumbered = 2 };
// The writer clamps levels to 1-9; the reader refuses others.
constexpr int MaxListLevel = 9;
enum : quint8 { ItemText = 0, ItemToken = 1, ItemPicture = 2 };
// What a table's or cell's look holds, by bit, in this order; a property the format does not
// set is not written, so Qt's fall-backs (a cell's padding from its table) stay as they were.
constexpr quint32 TableBorderStyle = 1, TableBorderColour = 2, TableBackground = 4, TableWidth = 8,
                  TableColumnWidths = 16, TableBorderCollapse = 32, TableLookAll = 63;
constexpr int CellSides = 4;
// Bits 0-3 border widths, 4-7 border styles, 8-11 border colours, 12-15 paddings (top, left,
// bottom, right), 16 the background.
constexpr quint32 CellBackground = 1u << 16;
// Bits 0 to 16 set, 131071: a cell mask with a higher bit is refused.
constexpr quint32 CellLookAll = (CellBackground << 1) - 1;
constexpr quint8 MaxBorderStyle = QTextFrameFormat::BorderStyle_Outset;
constexpr quint32 MaxColumnWidths = 65536;
// The four tables share the side order top, left, bottom, right. The mask bits are computed from
// the index, so stored documents depend on this order.
const int CellBorderProps[CellSides] = {
    QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
    QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
const int CellStyleProps[CellSides] = {
    QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
    QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
const int CellBrushProps[CellSides] = {
    QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
    QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
const int CellPaddingProps[CellSides] = {
    QTextFormat::TableCellTopPadding, QTextFormat::TableCellLeftPadding,
    QTextFormat::TableCellBottomPadding, QTextFormat::TableCellRightPadding};
enum : quint8 {
    FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrike = 8, FontOverline = 16,
    FontCaps = 32, FontJump = 64, FontBack = 128
};

// Appends values to Out with the low byte first, whatever the machine's own order: 0x01020304
// becomes 04 03 02 01.
class TRvfWriter {
public:
    QByteArray Out;
    void U8(quint8 V) { Out.append(char(V)); }
    void U32(quint32 V) {
        for (int I = 0; I < 4; ++I)
            Out.append(char((V >> (8 * I)) & 0xff));
    }
    void I32(qint32 V) { U32(quint32(V)); }
    // The double's bits are copied unchanged, low half first, so a size comes back exactly.
    void F64(double V) {
        quint64 Bits;
        std::memcpy(&Bits, &V, 8);
        U32(quint32(Bits));
        U32(quint32(Bits >> 32));
    }
    // The count is in UTF-16 units, not bytes: "ab" takes 4 bytes of count and 4 of text.
    void Str(const QString &S) {
        U32(quint32(S.size()));
        for (QChar C : S) {
            Out.append(char(C.unicode() & 0xff));
            Out.append(char(C.unicode() >> 8));
        }
    }
    void Bytes(const QByteArray &B) {
        U32(quint32(B.size()));
        Out.append(B);
    }
};

// Reads what TRvfWriter wrote, from FPos on. It keeps a reference, so the byte array must outlive
// it. Reads call Need before they touch the data, and a failed one throws, so callers need no
// check of their own.
class TRvfReader {
public:
    explicit TRvfReader(const QByteArray &Data) : FData(Data) {}
    [[noreturn]] void Fail(const QString &What) const {
        throw ERichTextError(QStringLiteral("Damaged document: %1 at byte %2.").arg(What).arg(FPos));
    }
    // Compares N with what is left instead of adding it to FPos, so a huge N cannot overflow the
    // sum.
    void Need(qsizetype N) const {
        if (N < 0 || FData.size() - FPos < N)
            Fail(QStringLiteral("the stream ends early"));
    }
    qsizetype Left() const { return FData.size() - FPos; }
    quint8 U8() {
        Need(1);
        return quint8(FData[FPos++]);
    }
    quint32 U32() {
        Need(4);
        quint32 V = 0;
        // The cast to quint8 matters: a signed char above 0x7f would spread its sign bit over the
        // higher bytes.
        for (int I = 0; I < 4; ++I)
            V |= quint32(quint8(FData[FPos + I])) << (8 * I);
        FPos += 4;
        return V;
    }
    qint32 I32() { return qint32(U32()); }
    double F64() {
        const quint64 Low = U32();
        const quint64 Bits = Low | (quint64(U32()) << 32);
        double V;
        std::memcpy(&V, &Bits, 8);
        return V;
    }
    // A count of things each at least MinSize bytes long.
    quint32 Count(quint32 Max, qsizetype MinSize, const char *What) {
        // Checked before a caller loops or allocates: 1000 spans of 16 bytes need 16000, so with
        // 500 left the count is refused at once.
        const quint32 N = U32();
        if (N > Max || qsizetype(N) * MinSize > Left())
            Fail(QStringLiteral("impossible %1 count %2").arg(QLatin1String(What)).arg(N));
        return N;
    }
    QString Str() {
        const quint32 N = U32();
        Need(qsizetype(N) * 2);
        QString S(qsizetype(N), Qt::Uninitialized);
        for (quint32 I = 0; I < N; ++I)
            S[qsizetype(I)] = QChar(char16_t(quint8(FData[FPos + 2 * I]) |
                                             (quint8(FData[FPos + 2 * I + 1]) << 8)));
        FPos += qsizetype(N) * 2;
        return S;
    }
    QByteArray Bytes(quint32 Max) {
        const quint32 N = U32();
        if (N > Max)
            Fail(QStringLiteral("a picture of %1 bytes").arg(N));
        Need(N);
        QByteArray B = FData.mid(FPos, N);
        FPos += N;
        return B;
    }
    const QByteArray &FData;
    qsizetype FPos = 0;
};

quint32 Argb(const QColor &C) {
    return C.rgba();
}

// Tables and cells keep a brush's colour: what a note or letter paints them with.
quint32 BrushArgb(const QTextFormat &F, int Property) {
    return Argb(F.brushProperty(Property).color());
}

// Nine bytes, one for the type and eight for the value; TableLook counts on that size for its
// column widths.
void WriteLength(TRvfWriter &W, const QTextLength &L) {
    W.U8(quint8(L.type()));
    W.F64(L.rawValue());
}

// The mask comes first, then just the properties that are set, in bit order. With a background and
// a width the mask is 4 + 8 = 12, followed by 4 bytes of colour and 9 of length.
void WriteTableLook(TRvfWriter &W, const QTextTableFormat &TF) {
    const quint32 Mask =
        (TF.hasProperty(QTextFormat::FrameBorderStyle) ? TableBorderStyle : 0) |
        (TF.hasProperty(QTextFormat::FrameBorderBrush) ? TableBorderColour : 0) |
        (TF.hasProperty(QTextFormat::BackgroundBrush) ? TableBackground : 0) |
        (TF.hasProperty(QTextFormat::FrameWidth) ? TableWidth : 0) |
        (TF.hasProperty(QTextFormat::TableColumnWidthConstraints) ? TableColumnWidths : 0) |
        (TF.hasProperty(QTextFormat::TableBorderCollapse) ? TableBorderCollapse : 0);
    W.U32(Mask);
    if (Mask & TableBorderStyle)
        W.U8(quint8(TF.borderStyle()));
    if (Mask & TableBorderColour)
        W.U32(BrushArgb(TF, QTextFormat::FrameBorderBrush));
    if (Mask & TableBackground)
        W.U32(BrushArgb(TF, QTextFormat::BackgroundBrush));
    if (Mask & TableWidth)
        WriteLength(W, TF.width());
    if (Mask & TableColumnWidths) {
        const QList<QTextLength> Widths = TF.columnWidthConstraints();
        W.U32(quint32(Widths.size()));
        for (const QTextLength &L : Widths)
            WriteLength(W, L);
    }
    if (Mask & TableBorderCollapse)
        W.U8(TF.borderCollapse() ? 1 : 0);
}

void WriteCellLook(TRvfWriter &W, const QTextTableCellFormat &CF) {
    quint32 Mask = CF.hasProperty(QTextFormat::BackgroundBrush) ? CellBackground : 0;
    for (int Side = 0; Side < CellSides; ++Side) {
        const int Props[] = {CellBorderProps[Side], CellStyleProps[Side], CellBrushProps[Side],
                             CellPaddingProps[Side]};
        // The groups are width, style, brush and padding. Left style is group 1, side 1: bit 5;
        // right padding is group 3, side 3: bit 15.
        for (int Group = 0; Group < 4; ++Group)
            if (CF.hasProperty(Props[Group]))
                Mask |= 1u << (Group * CellSides + Side);
    }
    W.U32(Mask);
    // One loop per group, not per side, so the values follow in the order of their bits, as
    // CellLook reads them.
    for (int Side = 0; Side < CellSides; ++Side)
        if (Mask & (1u << Side))
            W.F64(CF.doubleProperty(CellBorderProps[Side]));
    for (int Side = 0; Side < CellSides; ++Side)
        if (Mask & (1u << (CellSides + Side)))
            W.U8(quint8(CF.intProperty(CellStyleProps[Side])));
    for (int Side = 0; Side < CellSides; ++Side)
        if (Mask & (1u << (2 * CellSides + Side)))
            W.U32(BrushArgb(CF, CellBrushProps[Side]));
    for (int Side = 0; Side < CellSides; ++Side)
        if (Mask & (1u << (3 * CellSides + Side)))
            W.F64(CF.doubleProperty(CellPaddingProps[Side]));
    if (Mask & CellBackground)
        W.U32(BrushArgb(CF, QTextFormat::BackgroundBrush));
}

// Styles go out in sheet order: a style's position here is the number that paragraphs and text
// runs refer to.
void WriteSheet(TRvfWriter &W, const TRVStyle &Style) {
    W.U32(quint32(Style.TextStyles.size()));
    for (const TFontInfo &F : Style.TextStyles) {
        W.Str(F.StyleName);
        W.Str(F.FontName);
        W.F64(F.Size);
        W.U32(Argb(F.Color));
        W.U8((F.Bold ? FontBold : 0) | (F.Italic ? FontItalic : 0) |
             (F.Underline ? FontUnderline : 0) | (F.StrikeOut ? FontStrike : 0) |
             (F.Overline ? FontOverline : 0) | (F.AllCaps ? FontCaps : 0) |
             (F.Jump ? FontJump : 0) | (F.BackColor.isValid() ? FontBack : 0));
        if (F.BackColor.isValid())
            W.U32(Argb(F.BackColor));
        W.U8(F.Protection);
    }
    W.U32(quint32(Style.ParaStyles.size()));
    for (const TParaInfo &P : Style.ParaStyles) {
        W.Str(P.StyleName);
        W.U8(quint8(P.Alignment));
        for (double V : {P.LeftIndent, P.RightIndent, P.FirstIndent, P.SpaceBefore, P.SpaceAfter})
            W.F64(V);
        W.U32(quint32(P.Tabs.size()));
        for (double T : P.Tabs)
            W.F64(T);
        W.F64(P.LineSpacing);
        // 0 stands for no background; ReadSheet leaves BackColor alone then.
        W.U32(P.BackColor.isValid() ? Argb(P.BackColor) : 0);
    }
}

TRVStyle ReadSheet(TRvfReader &R, quint16 V) {
    TRVStyle S;
    // The sheet must hold the stored styles and no others, or their numbers would shift.
    S.TextStyles.clear();
    S.ParaStyles.clear();
    const quint32 TextCount = R.Count(MaxStyles, 23, "text style");
    if (TextCount == 0)
        R.Fail(QStringLiteral("no text style"));
    for (quint32 I = 0; I < TextCount; ++I) {
        TFontInfo F;
        F.StyleName = R.Str();
        F.FontName = R.Str();
        F.Size = R.F64();
        F.Color = QColor::fromRgba(R.U32());
        const quint8 Bits = R.U8();
        F.Bold = Bits & FontBold;
        F.Italic = Bits & FontItalic;
        F.Underline = Bits & FontUnderline;
        F.StrikeOut = Bits & FontStrike;
        F.Overline = Bits & FontOverline;
        F.AllCaps = Bits & FontCaps;
        F.Jump = Bits & FontJump;
        if (Bits & FontBack)
            F.BackColor = QColor::fromRgba(R.U32());
        F.Protection = R.U8();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(F.Size > 0 && F.Size <= 1638))
            R.Fail(QStringLiteral("a font size of %1").arg(F.Size));
        S.TextStyles.push_back(F);
    }
    // The smallest paragraph style: 4 bytes for an empty name, 1 for alignment, 40 for five
    // doubles and 4 for the tab count make 49; version 2 adds 8 for line spacing and 4 for the
    // background, 61.
    const quint32 ParaCount = R.Count(MaxStyles, V >= 2 ? 61 : 49, "paragraph style");
    if (ParaCount == 0)
        R.Fail(QStringLiteral("no paragraph style"));
    for (quint32 I = 0; I < ParaCount; ++I) {
        TParaInfo P;
        P.StyleName = R.Str();
        const quint8 Align = R.U8();
        if (Align > quint8(TRVAlignment::rvaJustify))
            R.Fail(QStringLiteral("alignment %1").arg(Align));
        P.Alignment = TRVAlignment(Align);
        // Inside this loop V is a pointer to a field and hides the version; after it V is the
        // version again.
        for (double *V : {&P.LeftIndent, &P.RightIndent, &P.FirstIndent, &P.SpaceBefore,
                          &P.SpaceAfter})
            *V = R.F64();
        const quint32 Tabs = R.Count(1000, 8, "tab");
        for (quint32 T = 0; T < Tabs; ++T)
            P.Tabs.append(R.F64());
        // A version 1 paragraph style ends at its tabs; spacing and background keep TParaInfo's
        // defaults.
        if (V >= 2) {
            P.LineSpacing = R.F64();
            if (!(P.LineSpacing >= 50 && P.LineSpacing <= 500))
                R.Fail(QStringLiteral("a line spacing of %1%").arg(P.LineSpacing));
            if (const quint32 Back = R.U32())
                P.BackColor = QColor::fromRgba(Back);
        }
        S.ParaStyles.push_back(P);
    }
    return S;
}

// Writes the paragraphs and tables VisitFrame meets. CountAt and Counts are stacks with an entry
// for the frame or cell being written and for those around it, so a table inside a cell has its
// elements counted apart.
struct TFrameWriter : TRVFrameVisitor {
    TRvfWriter &W;
    const QTextDocument &Doc;
    // Elements are counted after the fact: the count goes in front of them.
    std::vector<qsizetype> CountAt;
    std::vector<quint32> Counts;
    // Lists are numbered in the order they first appear.
    std::vector<const QTextList *> Lists;
    TFrameWriter(TRvfWriter &AW, const QTextDocument &ADoc) : W(AW), Doc(ADoc) {}

    // Gives a list the number of its first appearance, from 0; the reader brings its paragraphs
    // together again by it.
    quint32 ListNo(const QTextList *List) {
        for (size_t I = 0; I < Lists.size(); ++I)
            if (Lists[I] == List)
                return quint32(I);
        Lists.push_back(List);
        return quint32(Lists.size() - 1);
    }

    void Begin() {
        // An offset, not a pointer: Out may move while it grows. The zero written here holds the
        // place until End.
        CountAt.push_back(W.Out.size());
        Counts.push_back(0);
        W.U32(0);
    }
    void End() {
        // Patches the count over the zeros, low byte first like U32, and returns to the frame
        // around.
        const quint32 N = Counts.back();
        for (int I = 0; I < 4; ++I)
            W.Out[CountAt.back() + I] = char((N >> (8 * I)) & 0xff);
        CountAt.pop_back();
        Counts.pop_back();
    }
    void Paragraph(const QTextBlock &Block) override {
        ++Counts.back();
        W.U8(ElemParagraph);
        const QTextBlockFormat BF = Block.blockFormat();
        W.I32(ParaStyleNo(BF));
        const QTextList *List = Block.textList();
        W.U8((BF.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? ParaPageBreak : 0) |
             (IsHorizontalLine(BF) ? ParaHorizontalLine : 0) | (List ? ParaInList : 0));
        if (List) {
            const QTextListFormat LF = List->format();
            W.U8(IsBulletList(LF) ? ListBullet : ListNumbered);
            // An indent of 0 is stored as 1, one of 12 as 9, because the reader refuses levels
            // outside that range.
            W.U8(quint8(std::clamp(LF.indent(), 1, MaxListLevel)));
            W.U32(ListNo(List));
        }
        std::vector<QTextFragment> Frags;
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            Frags.push_back(It.fragment());
        // A fragment of objects holds one item per character.
        quint32 Items = 0;
        // This must match what the next loop writes: a run of text and a fragment of three equal
        // tokens make 1 + 3 = 4 items.
        for (const QTextFragment &F : Frags)
            Items += IsToken(F.charFormat()) || IsPicture(F.charFormat()) ? quint32(F.length())
                                                                            : 1;
        W.U32(Items);
        for (const QTextFragment &Frag : Frags) {
            const QTextCharFormat F = Frag.charFormat();
            if (IsToken(F)) {
                for (int I = 0; I < Frag.length(); ++I) {
                    W.U8(ItemToken);
                    W.I32(TextStyleNo(F));
                    W.I32(ItemTag(F));
                    W.Str(TokenText(F));
                }
            } else if (IsPicture(F)) {
                const QTextImageFormat IF = F.toImageFormat();
                for (int I = 0; I < Frag.length(); ++I) {
                    W.U8(ItemPicture);
                    W.I32(ItemTag(F));
                    W.F64(IF.width());
                    W.F64(IF.height());
                    W.Bytes(PictureData(Doc, F));
                }
            } else {
                // A control of an editable view (a note's button panel) lives only there: written
                // as text it would come back as a blank, the document silently changed.
                if (F.objectType() != QTextFormat::NoObject)
                    throw ERichTextError(QStringLiteral(
                        "The document holds controls of an editable view and cannot be stored; "
                        "store it as rendered read-only."));
                W.U8(ItemText);
                W.I32(TextStyleNo(F));
                W.I32(ItemTag(F));
                W.Str(F.anchorHref());
                W.Str(Frag.text());
            }
        }
    }
    // Size and look come first, then the spans, then the cells row by row. The reader needs this
    // order: it creates and merges the table before it fills the cells.
    void Table(QTextTable &T) override {
        ++Counts.back();
        W.U8(ElemTable);
        W.U32(quint32(T.rows()));
        W.U32(quint32(T.columns()));
        const QTextTableFormat TF = T.format();
        W.F64(TF.border());
        W.F64(TF.cellPadding());
        W.F64(TF.cellSpacing());
        WriteTableLook(W, TF);
        // The top-left positions of the cells, leaving out those a span covers. The reader finds
        // the same ones in the same order after merging, so cells carry no address.
        std::vector<QTextTableCell> Origins;
        for (int R = 0; R < T.rows(); ++R)
            for (int C = 0; C < T.columns(); ++C) {
                const QTextTableCell Cell = T.cellAt(R, C);
                if (Cell.row() == R && Cell.column() == C)
                    Origins.push_back(Cell);
            }
        quint32 Spans = 0;
        for (const auto &Cell : Origins)
            Spans += Cell.rowSpan() > 1 || Cell.columnSpan() > 1;
        W.U32(Spans);
        for (const auto &Cell : Origins)
            if (Cell.rowSpan() > 1 || Cell.columnSpan() > 1) {
                W.U32(quint32(Cell.row()));
                W.U32(quint32(Cell.column()));
                W.U32(quint32(Cell.rowSpan()));
                W.U32(quint32(Cell.columnSpan()));
            }
        for (const auto &Cell : Origins) {
            WriteCellLook(W, Cell.format().toTableCellFormat());
            Begin();
            VisitCell(T, Cell.row(), Cell.column(), *this);
            End();
        }
    }
};

// Rebuilds what TFrameWriter wrote. A reader serves one pass over one document: its lists belong
// to FDoc, so the trial and the real read each use their own.
class TFrameReader {
public:
    TFrameReader(TRvfReader &R, quint16 Version, QTextDocument &Doc, TRVStyle &Style,
                 const std::vector<int> &TextMap, const std::vector<int> &ParaMap)
        : FR(R), FVersion(Version), FDoc(Doc), FStyle(Style), FTextMap(TextMap),
          FParaMap(ParaMap) {}

    // Reads one frame's elements at Cursor, which stands in a fresh paragraph.
    void Frame(QTextCursor Cursor, int Depth) {
        // The body is depth 0 and a cell is one deeper than its table, so cells at depth 16 are
        // read, while a table inside one fails at its first cell.
        if (Depth > MaxDepth)
            FR.Fail(QStringLiteral("tables nested deeper than %1").arg(MaxDepth));
        const quint32 N = FR.Count(0xffffffffu, 1, "element");
        // True while Cursor stands in a paragraph that is there but unused: at the start, and
        // after a table. Paragraph, paragraph, table, paragraph thus inserts one block, before the
        // second.
        bool Fresh = true;
        for (quint32 I = 0; I < N; ++I) {
            const quint8 Kind = FR.U8();
            if (Kind == ElemParagraph) {
                if (!Fresh)
                    Cursor.insertBlock();
                Fresh = false;
                Paragraph(Cursor);
            } else if (Kind == ElemTable) {
                Cursor = Table(Cursor, Depth);
                Fresh = true;
            } else {
                FR.Fail(QStringLiteral("unknown element %1").arg(Kind));
            }
        }
    }

private:
    // Here and in Para, a stored number outside the map gives style 0 instead of failing.
    int Text(qint32 N) const { return N >= 0 && size_t(N) < FTextMap.size() ? FTextMap[N] : 0; }
    int Para(qint32 N) const { return N >= 0 && size_t(N) < FParaMap.size() ? FParaMap[N] : 0; }

    void Paragraph(QTextCursor &Cursor) {
        QTextBlockFormat BF = FStyle.BlockFormat(Para(FR.I32()));
        const quint8 Flags = FR.U8();
        // Version 1 wrote bit 0 only and read no other.
        if (FVersion >= 2 && (Flags & ~(ParaPageBreak | ParaHorizontalLine | ParaInList)))
            FR.Fail(QStringLiteral("unknown paragraph flags %1").arg(Flags));
        if (Flags & ParaPageBreak)
            BF.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (FVersion >= 2 && (Flags & ParaHorizontalLine))
            SetHorizontalLine(BF, true);
        Cursor.setBlockFormat(BF);
        // A new paragraph takes its predecessor's place in a list: it leaves it unless it
        // names the same list.
        QTextList *Current = Cursor.block().textList();
        QTextList *Wanted = nullptr;
        bool InList = false, Bullet = false;
        int Level = 1;
        quint32 No = 0;
        if (FVersion >= 2 && (Flags & ParaInList)) {
            InList = true;
            const quint8 Kind = FR.U8();
            Level = FR.U8();
            No = FR.U32();
            if (Kind != ListBullet && Kind != ListNumbered)
                FR.Fail(QStringLiteral("list kind %1").arg(Kind));
            if (Level < 1 || Level > MaxListLevel)
                FR.Fail(QStringLiteral("list level %1").arg(Level));
            Bullet = Kind == ListBullet;
            // The first paragraph naming a list number creates the list with its kind and level;
            // later ones join it, and their own kind and level are checked but not applied.
            auto Found = FLists.find(No);
            if (Found != FLists.end())
                Wanted = Found->second;
        }
        if (Current && Current != Wanted)
            Current->remove(Cursor.block());
        if (InList) {
            if (!Wanted)
                FLists[No] = Cursor.createList(ListFormat(Bullet, Level));
            else if (Cursor.block().textList() != Wanted)
                Wanted->add(Cursor.block());
        }
        // Nine is a floor under the real sizes: the smallest item, a token with empty text, takes
        // 1 + 4 + 4 + 4 = 13 bytes.
        const quint32 Items = FR.Count(0xffffffffu, 9, "item");
        for (quint32 I = 0; I < Items; ++I) {
            const quint8 Kind = FR.U8();
            if (Kind == ItemText) {
                const int StyleNo = Text(FR.I32());
                const int Tag = FR.I32();
                const QString Target = FR.Str();
                QString S = FR.Str();
                // InsertStyledText splits at "\n", and Qt starts a block at a paragraph separator.
                // A stored run must stay inside its paragraph, so both become line breaks.
                S.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
                S.replace(QChar::ObjectReplacementCharacter, u' ');
                InsertStyledText(Cursor, FStyle, StyleNo, S.replace(u'\n', QChar::LineSeparator),
                                 Tag, Target);
            } else if (Kind == ItemToken) {
                // Style and tag are read into variables first: the order in which call arguments
                // are evaluated is not fixed, that of the fields is.
                const int StyleNo = Text(FR.I32());
                const int Tag = FR.I32();
                InsertToken(Cursor, FStyle, StyleNo, Tag, FR.Str());
            } else if (Kind == ItemPicture) {
                const int Tag = FR.I32();
                // Declarators run left to right, so width is read before height. A stored size of
                // 0 by 0 makes InsertPicture ask the image itself.
                const double W = FR.F64(), H = FR.F64();
                InsertPicture(Cursor, FR.Bytes(MaxPicture), QSizeF(W, H), Tag);
            } else {
                FR.Fail(QStringLiteral("unknown item %1").arg(Kind));
            }
        }
    }

    QTextCursor Table(QTextCursor &Cursor, int Depth) {
        const quint32 Rows = FR.U32(), Cols = FR.U32();
        // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 and pass the cap.
        if (Rows == 0 || Cols == 0 || quint64(Rows) * Cols > MaxCells)
            FR.Fail(QStringLiteral("a table of %1 by %2").arg(Rows).arg(Cols));
        QTextTableFormat TF;
        TF.setBorder(FR.F64());
        TF.setCellPadding(FR.F64());
        TF.setCellSpacing(FR.F64());
        if (FVersion >= 3)
            TableLook(TF);
        const quint32 Spans = FR.Count(MaxCells, 16, "span");
        struct TSpan { quint32 R, C, RS, CS; };
        std::vector<TSpan> SpanList;
        for (quint32 I = 0; I < Spans; ++I) {
            // Braces evaluate their values left to right, so R, C, RS and CS are read in the order
            // written.
            TSpan S{FR.U32(), FR.U32(), FR.U32(), FR.U32()};
            // The starts are tested first, so the subtractions cannot go below zero: with 3 rows
            // and R = 2, RS may be 1 at most.
            if (S.R >= Rows || S.C >= Cols || S.RS == 0 || S.CS == 0 || S.RS > Rows - S.R ||
                S.CS > Cols - S.C)
                FR.Fail(QStringLiteral("a cell span outside its table"));
            SpanList.push_back(S);
        }
        QTextTable *T = Cursor.insertTable(int(Rows), int(Cols), TF);
        // Merged while still empty, so no cell's content has to move.
        for (const TSpan &S : SpanList)
            T->mergeCells(int(S.R), int(S.C), int(S.RS), int(S.CS));
        for (quint32 R = 0; R < Rows; ++R)
            for (quint32 C = 0; C < Cols; ++C) {
                const QTextTableCell Cell = T->cellAt(int(R), int(C));
                if (Cell.row() != int(R) || Cell.column() != int(C))
                    continue;
                // Version 2 cells kept their table's look: their formats stay untouched.
                if (FVersion >= 3) {
                    // Starts from the format the cell has, so properties the mask leaves out stay
                    // as they are.
                    QTextTableCellFormat CF = Cell.format().toTableCellFormat();
                    CellLook(CF);
                    T->cellAt(int(R), int(C)).setFormat(CF);
                }
                Frame(Cell.firstCursorPosition(), Depth + 1);
            }
        // lastPosition is the end of the last cell; one further lies the paragraph Qt keeps after
        // the table, where Frame goes on.
        QTextCursor After(&FDoc);
        After.setPosition(T->lastPosition() + 1);
        return After;
    }

    // A width or padding in points: finite and not negative.
    double Extent(const char *What) {
        const double V = FR.F64();
        // The negated test also refuses NaN, and the upper limit stops infinity.
        if (!(V >= 0 && V <= 1e6))
            FR.Fail(QStringLiteral("a %1 of %2").arg(QLatin1String(What)).arg(V));
        return V;
    }
    QTextFrameFormat::BorderStyle BorderStyle() {
        const quint8 Style = FR.U8();
        if (Style > MaxBorderStyle)
            FR.Fail(QStringLiteral("border style %1").arg(Style));
        return QTextFrameFormat::BorderStyle(Style);
    }
    QBrush Colour() { return QBrush(QColor::fromRgba(FR.U32())); }
    QTextLength Length() {
        const quint8 Kind = FR.U8();
        if (Kind > QTextLength::PercentageLength)
            FR.Fail(QStringLiteral("length kind %1").arg(Kind));
        return QTextLength(QTextLength::Type(Kind), Extent("length"));
    }
    quint32 LookMask(quint32 All, const char *What) {
        const quint32 Mask = FR.U32();
        // An unknown bit would mean bytes of unknown length, and what follows could not be placed.
        // For a table, 64 is the first bit outside the known 63.
        if (Mask & ~All)
            FR.Fail(QStringLiteral("unknown %1 look %2").arg(QLatin1String(What)).arg(Mask));
        return Mask;
    }

    // Reads in exactly the order of WriteTableLook; a property absent from the mask is left unset.
    void TableLook(QTextTableFormat &TF) {
        const quint32 Mask = LookMask(TableLookAll, "table");
        if (Mask & TableBorderStyle)
            TF.setBorderStyle(BorderStyle());
        if (Mask & TableBorderColour)
            TF.setBorderBrush(Colour());
        if (Mask & TableBackground)
            TF.setBackground(Colour());
        if (Mask & TableWidth)
            TF.setWidth(Length());
        if (Mask & TableColumnWidths) {
            const quint32 N = FR.Count(MaxColumnWidths, 9, "column width");
            QList<QTextLength> Widths;
            for (quint32 I = 0; I < N; ++I)
                Widths.append(Length());
            TF.setColumnWidthConstraints(Widths);
        }
        if (Mask & TableBorderCollapse)
            TF.setBorderCollapse(FR.U8() != 0);
    }

    void CellLook(QTextTableCellFormat &CF) {
        const quint32 Mask = LookMask(CellLookAll, "cell");
        for (int Side = 0; Side < CellSides; ++Side)
            if (Mask & (1u << Side))
                CF.setProperty(CellBorderProps[Side], Extent("border width"));
        for (int Side = 0; Side < CellSides; ++Side)
            if (Mask & (1u << (CellSides + Side)))
                CF.setProperty(CellStyleProps[Side], int(BorderStyle()));
        for (int Side = 0; Side < CellSides; ++Side)
            if (Mask & (1u << (2 * CellSides + Side)))
                CF.setProperty(CellBrushProps[Side], Colour());
        for (int Side = 0; Side < CellSides; ++Side)
            if (Mask & (1u << (3 * CellSides + Side)))
                CF.setProperty(CellPaddingProps[Side], Extent("padding"));
        if (Mask & CellBackground)
            CF.setBackground(Colour());
    }

    TRvfReader &FR;
    const quint16 FVersion;
    // From the stored list number to the list made for it in this document, which owns the list.
    std::map<quint32, QTextList *> FLists;
    QTextDocument &FDoc;
    TRVStyle &FStyle;
    const std::vector<int> &FTextMap;
    const std::vector<int> &FParaMap;
};

} // namespace

// Data shorter than the mark, or empty, gives false.
bool IsRVF(const QByteArray &Data) {
    return Data.startsWith(QByteArray(Magic, MagicSize));
}

QByteArray SaveRVF(const QTextDocument &Doc, const TRVStyle &Style) {
    TRvfWriter W;
    W.Out.append(Magic, MagicSize);
    W.U8(Version & 0xff);
    W.U8(Version >> 8);
    // Outside dynamic mode the stream holds bare style numbers, and the reader takes them as
    // indexes into its own sheet.
    const bool WithSheet = Style.StyleMode == TRVStyleMode::rvsmDynamic;
    W.U8(WithSheet ? 1 : 0);
    if (WithSheet)
        WriteSheet(W, Style);
    TFrameWriter Frames(W, Doc);
    Frames.Begin();
    VisitFrame(Doc.rootFrame(), Frames);
    Frames.End();
    return W.Out;
}

// Throws before Doc or Style is touched if the head, the sheet or the trial read fails.
void LoadRVF(QTextDocument &Doc, TRVStyle &Style, const QByteArray &Data) {
    if (!IsRVF(Data))
        throw ERichTextError(QStringLiteral("Not a stored document."));
    TRvfReader R(Data);
    R.FPos = MagicSize;
    const quint16 V = quint16(R.U8() | (R.U8() << 8));
    if (V < OldestVersion || V > Version)
        throw ERichTextError(QStringLiteral("Stored document version %1 is not supported.").arg(V));
    // Read into copies, so a damaged stream changes nothing.
    TRVStyle NewStyle = Style;
    std::vector<int> TextMap, ParaMap;
    if (R.U8() & 1) {
        const TRVStyle Sheet = ReadSheet(R, V);
        // The position is the stored number, the value the number in the target sheet: if the
        // stream's styles 0 and 1 are found or added as 7 and 4, the map is {7, 4} and a run of
        // style 1 gets 4.
        for (const TFontInfo &F : Sheet.TextStyles)
            TextMap.push_back(NewStyle.FindOrAddTextStyle(F));
        for (const TParaInfo &P : Sheet.ParaStyles)
            ParaMap.push_back(NewStyle.FindOrAddParaStyle(P));
    } else {
        // Without a sheet in the stream, numbers map to themselves, and those past the target's
        // styles fall back to 0.
        for (size_t I = 0; I < NewStyle.TextStyles.size(); ++I)
            TextMap.push_back(int(I));
        for (size_t I = 0; I < NewStyle.ParaStyles.size(); ++I)
            ParaMap.push_back(int(I));
    }
    // A trial read first, so a damaged stream changes nothing; then the real one, straight
    // into the document.
    const qsizetype BodyAt = R.FPos;
    {
        // The trial works on its own document and style copy and checks that the body ends where
        // the data does, so damage throws here while Doc still has its old content.
        TRVStyle TrialStyle = NewStyle;
        QTextDocument Work;
        Work.setUndoRedoEnabled(false);
        TFrameReader Frames(R, V, Work, TrialStyle, TextMap, ParaMap);
        Frames.Frame(QTextCursor(&Work), 0);
        if (R.Left() != 0)
            R.Fail(QStringLiteral("bytes after the document"));
    }
    // Back to the body; the sheet is not read again, as the maps serve both passes.
    R.FPos = BodyAt;
    // Switching undo off clears the history so far, so a load cannot be undone; the former setting
    // returns at the end.
    const bool Undo = Doc.isUndoRedoEnabled();
    Doc.setUndoRedoEnabled(false);
    Doc.clear();
    PrepareDocument(Doc);
    QTextCursor Cursor(&Doc);
    // One edit block lets the layout catch up once instead of after each insertion.
    Cursor.beginEditBlock();
    TFrameReader Frames(R, V, Doc, NewStyle, TextMap, ParaMap);
    Frames.Frame(Cursor, 0);
    Cursor.endEditBlock();
    Doc.setUndoRedoEnabled(Undo);
    // Needed by the document just read: it uses numbers of NewStyle, which the former sheet may
    // not hold.
    Style = NewStyle;
}
