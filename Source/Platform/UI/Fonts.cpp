/*
 * Publishes TFont's colour, name, size and style as named properties and keeps them on a QFont
 * plus a separate colour. Each setter ends in Changed, so OnChange is called after each write,
 * even one that leaves the value as it was.
 */
#include "UI/Fonts.h"

#include "RTL/Variants.h"

const TEnumInfo &FontStyleEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TFontStyle"),
                                {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return Info;
}

namespace {
// A control's font starts from the control's own choices, so its values are always written.
TPropInfo FontColorPropInfo() {
    TPropInfo Info = ColorPropInfo<TFont>("Color", &TFont::Color, &TFont::SetColor, clWindowText);
    Info.Default = Variant();
    return Info;
}
} // namespace

KV_BEGIN_CLASS(TFont, TPersistent)
    .Add(FontColorPropInfo())
    .Property("Name", &TFont::Name, &TFont::SetName)
    .Property("Size", &TFont::Size, &TFont::SetSize)
    .Set(
        "Style", QStringLiteral("TFontStyles"), FontStyleEnumInfo(),
        [](const TFont &F) { return F.Style(); }, [](TFont &F, std::uint64_t V) { F.SetStyle(V); });
KV_END_CLASS

TFont::TFont() = default;

TFont::TFont(const QFont &font, TColor color)
    : FFont(font)
    , FColor(color) {}

TFont::~TFont() = default;

void TFont::Changed() {
    if (OnChange)
        OnChange(this);
}

void TFont::SetFont(const QFont &value) {
    FFont = value;
    Changed();
}

void TFont::SetName(const QString &value) {
    FFont.setFamily(value);
    Changed();
}

// QFont takes only point sizes above zero, so zero or less leaves the old size. That covers a font
// sized in pixels, whose Size reads -1: writing -1 back changes nothing, though OnChange still
// fires.
void TFont::SetSize(int value) {
    if (value > 0)
        FFont.setPointSize(value);
    Changed();
}

void TFont::SetColor(TColor value) {
    FColor = value;
    Changed();
}

// Bold and underlined gives 1 + 4 = 5; SetStyle(5) sets those two and clears the others.
std::uint64_t TFont::Style() const {
    return (FFont.bold() ? 1u : 0u) | (FFont.italic() ? 2u : 0u) | (FFont.underline() ? 4u : 0u) |
           (FFont.strikeOut() ? 8u : 0u);
}

void TFont::SetStyle(std::uint64_t value) {
    FFont.setBold(value & 1u);
    FFont.setItalic(value & 2u);
    FFont.setUnderline(value & 4u);
    FFont.setStrikeOut(value & 8u);
    Changed();
}

// OnChange stays with its own font, and the copy is announced once.
void TFont::Assign(const TPersistent *source) {
    if (const auto *font = dynamic_cast<const TFont *>(source)) {
        FFont = font->FFont;
        FColor = font->FColor;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}
