#include "RichText/RVStyle.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <map>

KV_DEFINE_EXCEPTION(ERichTextError)

bool TFontInfo::SameLook(const TFontInfo &O) const {
    return FontName == O.FontName && Size == O.Size && Color == O.Color &&
           BackColor == O.BackColor && Bold == O.Bold && Italic == O.Italic &&
           Underline == O.Underline && StrikeOut == O.StrikeOut && Overline == O.Overline &&
           AllCaps == O.AllCaps && Jump == O.Jump && Protection == O.Protection;
}

bool TFontInfo::operator==(const TFontInfo &O) const {
    return StyleName == O.StyleName && SameLook(O);
}

bool TParaInfo::SameLook(const TParaInfo &O) const {
    return Alignment == O.Alignment && LeftIndent == O.LeftIndent &&
           RightIndent == O.RightIndent && FirstIndent == O.FirstIndent &&
           SpaceBefore == O.SpaceBefore && SpaceAfter == O.SpaceAfter && Tabs == O.Tabs &&
           LineSpacing == O.LineSpacing && BackColor == O.BackColor;
}

bool TParaInfo::operator==(const TParaInfo &O) const {
    return StyleName == O.StyleName && SameLook(O);
}

TRVStyle::TRVStyle() {
    TFontInfo Normal;
    Normal.StyleName = QStringLiteral("Normal text");
    TextStyles.push_back(Normal);
    TParaInfo Para;
    Para.StyleName = QStringLiteral("Paragraph Style");
    ParaStyles.push_back(Para);
}

int TRVStyle::FindTextStyle(const QString &Name) const {
    for (size_t I = 0; I < TextStyles.size(); ++I)
        if (TextStyles[I].StyleName == Name)
            return int(I);
    return -1;
}

int TRVStyle::FindParaStyle(const QString &Name) const {
    for (size_t I = 0; I < ParaStyles.size(); ++I)
        if (ParaStyles[I].StyleName == Name)
            return int(I);
    return -1;
}

namespace {

// How far apart two looks are, for the predefined mode's closest match.
int Distance(const TFontInfo &A, const TFontInfo &B) {
    int D = 0;
    D += A.FontName.compare(B.FontName, Qt::CaseInsensitive) ? 4 : 0;
    D += int(std::lround(std::fabs(A.Size - B.Size)));
    D += (A.Color != B.Color) * 2 + (A.BackColor != B.BackColor);
    D += (A.Bold != B.Bold) * 3 + (A.Italic != B.Italic) * 3 + (A.Underline != B.Underline) * 2;
    D += (A.StrikeOut != B.StrikeOut) + (A.Overline != B.Overline) + (A.AllCaps != B.AllCaps);
    D += (A.Jump != B.Jump) * 8 + (A.Protection != B.Protection) * 16;
    return D;
}

int Distance(const TParaInfo &A, const TParaInfo &B) {
    int D = (A.Alignment != B.Alignment) * 8;
    D += int(std::lround(std::fabs(A.LeftIndent - B.LeftIndent) +
                         std::fabs(A.RightIndent - B.RightIndent) +
                         std::fabs(A.FirstIndent - B.FirstIndent) +
                         std::fabs(A.SpaceBefore - B.SpaceBefore) +
                         std::fabs(A.SpaceAfter - B.SpaceAfter)));
    D += int(std::lround(std::fabs(A.LineSpacing - B.LineSpacing) / 10));
    return D + (A.Tabs != B.Tabs) + (A.BackColor != B.BackColor) * 2;
}

template <typename T> int FindOrAdd(std::vector<T> &List, const T &Info, TRVStyleMode Mode) {
    int Best = 0, BestDistance = -1;
    for (size_t I = 0; I < List.size(); ++I) {
        if (List[I].SameLook(Info) && (Info.StyleName.isEmpty() ||
                                       List[I].StyleName == Info.StyleName))
            return int(I);
        const int D = Distance(List[I], Info);
        if (BestDistance < 0 || D < BestDistance)
            Best = int(I), BestDistance = D;
    }
    if (Mode == TRVStyleMode::rvsmPredefined && !List.empty())
        return Best;
    List.push_back(Info);
    if (List.back().StyleName.isEmpty())
        List.back().StyleName = List.front().StyleName;
    return int(List.size() - 1);
}

} // namespace

int TRVStyle::FindOrAddTextStyle(const TFontInfo &Info) {
    return FindOrAdd(TextStyles, Info, StyleMode);
}

int TRVStyle::FindOrAddParaStyle(const TParaInfo &Info) {
    return FindOrAdd(ParaStyles, Info, StyleMode);
}

const TFontInfo &TRVStyle::TextStyle(int StyleNo) const {
    return StyleNo >= 0 && size_t(StyleNo) < TextStyles.size() ? TextStyles[size_t(StyleNo)]
                                                                : TextStyles.front();
}

const TParaInfo &TRVStyle::ParaStyle(int ParaNo) const {
    return ParaNo >= 0 && size_t(ParaNo) < ParaStyles.size() ? ParaStyles[size_t(ParaNo)]
                                                              : ParaStyles.front();
}

QTextCharFormat TRVStyle::CharFormat(int StyleNo) const {
    const TFontInfo &S = TextStyle(StyleNo);
    QTextCharFormat F;
    F.setFontFamilies({S.FontName});
    F.setFontPointSize(S.Size);
    F.setForeground(S.Color);
    if (S.BackColor.isValid())
        F.setBackground(S.BackColor);
    F.setFontWeight(S.Bold ? QFont::Bold : QFont::Normal);
    F.setFontItalic(S.Italic);
    F.setFontUnderline(S.Underline);
    F.setFontStrikeOut(S.StrikeOut);
    F.setFontOverline(S.Overline);
    if (S.AllCaps)
        F.setFontCapitalization(QFont::AllUppercase);
    if (S.Jump)
        F.setAnchor(true);
    F.setProperty(RVProp::StyleNo, StyleNo >= 0 && size_t(StyleNo) < TextStyles.size() ? StyleNo
                                                                                        : 0);
    return F;
}

QTextBlockFormat TRVStyle::BlockFormat(int ParaNo) const {
    const TParaInfo &S = ParaStyle(ParaNo);
    QTextBlockFormat F;
    static const Qt::Alignment Aligns[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                           Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter,
                                           Qt::AlignJustify};
    F.setAlignment(Aligns[int(S.Alignment) & 3]);
    // The layout measures lengths in pixels of 96 to the inch; the styles keep points.
    constexpr double Px = 96.0 / 72.0;
    F.setLeftMargin(S.LeftIndent * Px);
    F.setRightMargin(S.RightIndent * Px);
    F.setTextIndent(S.FirstIndent * Px);
    F.setTopMargin(S.SpaceBefore * Px);
    F.setBottomMargin(S.SpaceAfter * Px);
    QList<QTextOption::Tab> Tabs;
    for (double T : S.Tabs)
        Tabs.append(QTextOption::Tab(T * Px, QTextOption::LeftTab));
    F.setTabPositions(Tabs);
    if (S.LineSpacing != 100)
        F.setLineHeight(S.LineSpacing, QTextBlockFormat::ProportionalHeight);
    if (S.BackColor.isValid())
        F.setBackground(S.BackColor);
    F.setProperty(RVProp::ParaNo, ParaNo >= 0 && size_t(ParaNo) < ParaStyles.size() ? ParaNo : 0);
    return F;
}

QTextBlockFormat TRVStyle::BlockFormat(int ParaNo, const QTextBlockFormat &Own) const {
    QTextBlockFormat F = BlockFormat(ParaNo);
    F.setPageBreakPolicy(Own.pageBreakPolicy());
    SetHorizontalLine(F, IsHorizontalLine(Own));
    // A list keeps its paragraphs through the object index the cursor preserves.
    return F;
}

bool IsHorizontalLine(const QTextBlockFormat &Format) {
    return Format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

void SetHorizontalLine(QTextBlockFormat &Format, bool On) {
    if (On)
        Format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
    else
        Format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

int TextStyleNo(const QTextCharFormat &Format) {
    return Format.intProperty(RVProp::StyleNo);
}

int ParaStyleNo(const QTextBlockFormat &Format) {
    return Format.intProperty(RVProp::ParaNo);
}

namespace {

struct TRVRange {
    bool IsBlock;
    int Position;
    int Length;
    QTextFormat Format;
};

// Every paragraph and run of the document, cells included, gathered before any is changed:
// changing a run's format can merge fragments under a live iterator.
std::vector<TRVRange> Ranges(QTextDocument &Doc) {
    std::vector<TRVRange> Result;
    for (QTextBlock B = Doc.begin(); B.isValid(); B = B.next()) {
        Result.push_back({true, B.position(), 0, B.blockFormat()});
        for (auto It = B.begin(); !It.atEnd(); ++It) {
            const QTextFragment Frag = It.fragment();
            Result.push_back({false, Frag.position(), Frag.length(), Frag.charFormat()});
        }
    }
    return Result;
}

void Apply(QTextDocument &Doc, const TRVRange &R, const QTextFormat &Format) {
    QTextCursor C(&Doc);
    C.setPosition(R.Position);
    if (R.IsBlock) {
        C.setBlockFormat(Format.toBlockFormat());
        return;
    }
    C.setPosition(R.Position + R.Length, QTextCursor::KeepAnchor);
    C.setCharFormat(Format.toCharFormat());
}

} // namespace

void TRVStyle::ApplyTo(QTextDocument &Doc) const {
    QTextCursor C(&Doc);
    C.beginEditBlock();
    for (const TRVRange &R : Ranges(Doc)) {
        if (R.IsBlock) {
            const QTextBlockFormat Old = R.Format.toBlockFormat();
            Apply(Doc, R, BlockFormat(ParaStyleNo(Old), Old));
            continue;
        }
        const QTextCharFormat Old = R.Format.toCharFormat();
        QTextCharFormat F = CharFormat(TextStyleNo(Old));
        // Item properties (tags, tokens, links, pictures) stay; the look is the style's.
        for (int Key : {int(RVProp::Tag), int(RVProp::TokenText), int(RVProp::PictureName),
                        int(QTextFormat::ObjectType), int(QTextFormat::AnchorHref),
                        int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                        int(QTextFormat::ImageHeight)})
            if (Old.hasProperty(Key))
                F.setProperty(Key, Old.property(Key));
        Apply(Doc, R, F);
    }
    C.endEditBlock();
}

void TRVStyle::DeleteUnusedStyles(QTextDocument &Doc) {
    const std::vector<TRVRange> All = Ranges(Doc);
    std::vector<bool> UsedText(TextStyles.size()), UsedPara(ParaStyles.size());
    UsedText[0] = UsedPara[0] = true;
    for (const TRVRange &R : All) {
        const int N = R.IsBlock ? R.Format.intProperty(RVProp::ParaNo)
                                : R.Format.intProperty(RVProp::StyleNo);
        auto &Used = R.IsBlock ? UsedPara : UsedText;
        if (N >= 0 && size_t(N) < Used.size())
            Used[size_t(N)] = true;
    }
    auto Renumber = [](auto &List, const std::vector<bool> &Used) {
        std::map<int, int> Map;
        std::remove_reference_t<decltype(List)> Kept;
        for (size_t I = 0; I < List.size(); ++I)
            if (Used[I]) {
                Map[int(I)] = int(Kept.size());
                Kept.push_back(List[I]);
            }
        List = std::move(Kept);
        return Map;
    };
    const auto TextMap = Renumber(TextStyles, UsedText);
    const auto ParaMap = Renumber(ParaStyles, UsedPara);
    for (const TRVRange &R : All) {
        const int Key = R.IsBlock ? RVProp::ParaNo : RVProp::StyleNo;
        const auto &Map = R.IsBlock ? ParaMap : TextMap;
        auto Found = Map.find(R.Format.intProperty(Key));
        QTextFormat F = R.Format;
        F.setProperty(Key, Found == Map.end() ? 0 : Found->second);
        Apply(Doc, R, F);
    }
}

bool TRVStyle::operator==(const TRVStyle &O) const {
    return TextStyles == O.TextStyles && ParaStyles == O.ParaStyles && StyleMode == O.StyleMode;
}
