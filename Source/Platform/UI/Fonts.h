#pragma once

#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"

#include <QFont>

#include <cstdint>
#include <functional>

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// "TFontStyle": fsBold, fsItalic, fsUnderline, fsStrikeOut.
KVRTLUI_EXPORT const TEnumInfo &FontStyleEnumInfo();

// A font as stored forms name it (face, size in points, colour, style), over the QFont that
// paints with it. Every change tells OnChange.
class KVRTLUI_EXPORT TFont : public TPersistent {
    KV_CLASS(TFont, TPersistent)

public:
    TFont();
    explicit TFont(const QFont &font, TColor color = clWindowText);
    ~TFont() override;

    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &value);
    QString Name() const { return FFont.family(); }
    void SetName(const QString &value);
    int Size() const { return FFont.pointSize(); }
    void SetSize(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Bit n for the style of ordinal n.
    std::uint64_t Style() const;
    void SetStyle(std::uint64_t value);

    void Assign(const TPersistent *source) override;

    std::function<void(TObject *sender)> OnChange;

private:
    void Changed();

    QFont FFont;
    TColor FColor = clWindowText;
};
