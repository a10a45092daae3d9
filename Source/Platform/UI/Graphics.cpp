/*
 * Converts between TColor values, Qt colors and text, and between images and PNG bytes. A system
 * color stays symbolic inside a TColor and gets a concrete shade when ColorToQColor looks it up in
 * a palette. One name table serves both text directions, so a name written by ColorToString is
 * read back by StringToColor to the same value.
 */
#include "UI/Graphics.h"

#include "RTL/SysUtils.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <utility>

namespace {

constexpr std::pair<TColor, const char *> ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clBtnHighlight, "clBtnHighlight"},
};

// System colors are negative as a signed TColor, so the high byte is tested on the unsigned value.
// clNone (0x1FFFFFFF) and clDefault (0x20000000) fail this test and are treated separately.
bool IsSystemColor(TColor color) {
    return (std::uint32_t(color) & 0xFF000000u) == 0xFF000000u;
}

} // namespace

QColor ColorToQColor(TColor color) {
    return ColorToQColor(color, QGuiApplication::palette());
}

QColor ColorToQColor(TColor color, const QPalette &palette) {
    if (IsSystemColor(color)) {
        switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clWindowFrame:
            return palette.color(QPalette::Shadow);
        case clWindowText:
            return palette.color(QPalette::Text);
        case clHighlight:
            return palette.color(QPalette::Highlight);
        case clHighlightText:
            return palette.color(QPalette::HighlightedText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clBtnShadow:
            return palette.color(QPalette::Dark);
        case clGrayText:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case clBtnText:
            return palette.color(QPalette::ButtonText);
        case clBtnHighlight:
            return palette.color(QPalette::Light);
        case clInfoText:
            return palette.color(QPalette::ToolTipText);
        case clInfoBk:
            return palette.color(QPalette::ToolTipBase);
        // A system code without a case of its own falls back to the window background.
        default:
            return palette.color(QPalette::Window);
        }
    }
    if (color == clNone || color == clDefault)
        return QColor(Qt::transparent);
    // Red sits in the low byte: clNavy, 0x800000, gives red 0, green 0 and blue 128.
    const auto v = std::uint32_t(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TColor QColorToColor(const QColor &color) {
    // Full transparency is the one alpha value a TColor can express, as clNone; a partial alpha is
    // dropped below.
    if (color.alpha() == 0)
        return clNone;
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QString ColorToString(TColor color) {
    for (const auto &[value, name] : ColorNames)
        if (value == color)
            return QString::fromLatin1(name);
    return QStringLiteral("$%1").arg(std::uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString &text) {
    const QString t = text.trimmed();
    for (const auto &[value, name] : ColorNames)
        if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // The range takes both the signed and the unsigned spelling of 32 bits: "-16777211" and
    // "$FF000005" both become clWindow.
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
        throw EConvertError(QStringLiteral("'%1' is not a valid color value").arg(text));
    return TColor(std::uint32_t(v));
}

QByteArray ImageToStreamData(const QImage &image) {
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QImage ImageFromStreamData(const QByteArray &data) {
    QImage image;
    // Empty data is how a null image is stored, so it reads back as a null image and raises
    // nothing.
    if (!data.isEmpty() && !image.loadFromData(data))
        throw EConvertError(QStringLiteral("Unknown picture file format"));
    return image;
}
