#pragma once

#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QImage;
class QPalette;

// An RGB value with red in the low byte, or a system color (high byte 0xFF, the low byte naming
// the system element).
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clWindow = TColor(0xFF000005u);
inline constexpr TColor clWindowFrame = TColor(0xFF000006u);
inline constexpr TColor clWindowText = TColor(0xFF000008u);
inline constexpr TColor clHighlight = TColor(0xFF00000Du);
inline constexpr TColor clHighlightText = TColor(0xFF00000Eu);
inline constexpr TColor clBtnFace = TColor(0xFF00000Fu);
inline constexpr TColor clBtnShadow = TColor(0xFF000010u);
inline constexpr TColor clGrayText = TColor(0xFF000011u);
inline constexpr TColor clBtnText = TColor(0xFF000012u);
inline constexpr TColor clBtnHighlight = TColor(0xFF000014u);
inline constexpr TColor clInfoText = TColor(0xFF000017u);
inline constexpr TColor clInfoBk = TColor(0xFF000018u);

// System colors come from the palette (the application's when none is given).
KVRTLUI_EXPORT QColor ColorToQColor(TColor color);
KVRTLUI_EXPORT QColor ColorToQColor(TColor color, const QPalette &palette);
KVRTLUI_EXPORT TColor QColorToColor(const QColor &color);
// "clWindow" for a named color, "$00C08040" otherwise; the reverse takes both forms and raises
// EConvertError for anything else.
KVRTLUI_EXPORT QString ColorToString(TColor color);

// A picture property's stored bytes: a null image as none, others as a PNG file. Reading takes
// any image file Qt reads and raises EConvertError "Unknown picture file format" for the rest.
KVRTLUI_EXPORT QByteArray ImageToStreamData(const QImage &image);
KVRTLUI_EXPORT QImage ImageFromStreamData(const QByteArray &data);
KVRTLUI_EXPORT TColor StringToColor(const QString &text);

// A published color property (type name "TColor", so streams may write the color's name).
template <class T, class C>
TPropInfo ColorPropInfo(const char *name, TColor (C::*get)() const, void (C::*set)(TColor),
                        TColor defaultColor) {
    TPropInfo p;
    p.Name = QString::fromUtf8(name);
    p.Kind = TTypeKind::tkInteger;
    p.TypeName = QStringLiteral("TColor");
    p.Default = Variant(int(defaultColor));
    p.Get = [get](TPersistent *o) { return Variant(int((static_cast<T *>(o)->*get)())); };
    p.Set = [set](TPersistent *o, const Variant &v) {
        (static_cast<T *>(o)->*set)(TColor(v.AsInteger()));
    };
    return p;
}
