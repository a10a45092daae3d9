#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

// Raised by the readers of the stored forms: the message says what was wrong and where.
KV_DECLARE_EXCEPTION(ERichTextError, EReadError, KVRTL_EXPORT)

// Protection flags of a text style.
enum TRVProtection : quint8 {
    rvprStyleProtect = 1,    // the user may not restyle it
    rvprModifyProtect = 2,   // its text may not be edited
    rvprConcateProtect = 4,  // text typed beside it never joins it
    rvprDoNotAutoSwitch = 8, // the caret beside it keeps the neighbouring style
};

enum class TRVAlignment : quint8 { rvaLeft, rvaRight, rvaCenter, rvaJustify };

// One numbered text style. Sizes are in points.
struct KVRTL_EXPORT TFontInfo {
    QString StyleName;
    QString FontName = QStringLiteral("Arial");
    double Size = 10;
    QColor Color = Qt::black;
    QColor BackColor; // invalid: no background
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Overline = false;
    bool AllCaps = false;
    bool Jump = false; // hypertext
    quint8 Protection = 0;

    // Everything but the name: what reading RTF matches a run against.
    bool SameLook(const TFontInfo &Other) const;
    bool operator==(const TFontInfo &Other) const;
};

// One numbered paragraph style. Lengths are in points.
struct KVRTL_EXPORT TParaInfo {
    QString StyleName;
    TRVAlignment Alignment = TRVAlignment::rvaLeft;
    double LeftIndent = 0;
    double RightIndent = 0;
    double FirstIndent = 0;
    double SpaceBefore = 0;
    double SpaceAfter = 0;
    QList<double> Tabs;
    double LineSpacing = 100; // per cent of single spacing
    QColor BackColor;         // invalid: no background

    bool SameLook(const TParaInfo &Other) const;
    bool operator==(const TParaInfo &Other) const;
};

// Dynamic: the styles travel with the document (readers add what they need, the native form
// writes the sheet). Predefined: the sheet is fixed, readers map onto the closest style and
// the native form writes no sheet.
enum class TRVStyleMode : quint8 { rvsmDynamic, rvsmPredefined };

// The style sheet a document's runs and paragraphs are numbered against.
class KVRTL_EXPORT TRVStyle {
public:
    // One "Normal text" and one "Paragraph Style".
    TRVStyle();

    std::vector<TFontInfo> TextStyles;
    std::vector<TParaInfo> ParaStyles;
    TRVStyleMode StyleMode = TRVStyleMode::rvsmDynamic;

    // The first style with exactly this name; -1 when none.
    int FindTextStyle(const QString &Name) const;
    int FindParaStyle(const QString &Name) const;
    // Dynamic mode adds a style when none looks alike; predefined mode takes the closest.
    int FindOrAddTextStyle(const TFontInfo &Info);
    int FindOrAddParaStyle(const TParaInfo &Info);
    // A number outside the sheet means style 0.
    const TFontInfo &TextStyle(int StyleNo) const;
    const TParaInfo &ParaStyle(int ParaNo) const;

    // The formats the document carries for a style; they hold the style's number.
    QTextCharFormat CharFormat(int StyleNo) const;
    QTextBlockFormat BlockFormat(int ParaNo) const;
    // The same, keeping what belongs to the paragraph itself rather than to its style (a
    // page break before it, a horizontal line, its place in a list).
    QTextBlockFormat BlockFormat(int ParaNo, const QTextBlockFormat &Own) const;
    // Re-applies every run's and paragraph's style look, after the sheet changed.
    void ApplyTo(QTextDocument &Doc) const;
    // Drops styles no run or paragraph uses and renumbers the document (style 0 stays).
    void DeleteUnusedStyles(QTextDocument &Doc);

    bool operator==(const TRVStyle &Other) const;
};

// Properties the document's formats carry for this layer.
namespace RVProp {
constexpr int StyleNo = QTextFormat::UserProperty + 0x4B0;
constexpr int Tag = StyleNo + 1;
constexpr int TokenText = StyleNo + 2;
constexpr int ParaNo = StyleNo + 3;
constexpr int PictureName = StyleNo + 4;
constexpr int TokenObject = QTextFormat::UserObject + 0x4B;
} // namespace RVProp

KVRTL_EXPORT int TextStyleNo(const QTextCharFormat &Format);
// A horizontal line: a paragraph drawn as a rule across the text width.
KVRTL_EXPORT bool IsHorizontalLine(const QTextBlockFormat &Format);
KVRTL_EXPORT void SetHorizontalLine(QTextBlockFormat &Format, bool On);
KVRTL_EXPORT int ParaStyleNo(const QTextBlockFormat &Format);
