#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// A stored page file that is not one, or is damaged, or is newer than this reader.
KV_DECLARE_EXCEPTION(EReportPagesError, Exception, KVRTL_EXPORT)

// Finished pages: what preview, print, PDF and the server's reports all share. Every length is
// in thousandths of an inch (TRptUnit), so a page looks alike on any device and the stored
// form is exact.
using TRptUnit = std::int32_t;
constexpr TRptUnit RptPerInch = 1000;
inline TRptUnit RptFromInches(double inches) {
    return TRptUnit(inches * RptPerInch + (inches < 0 ? -0.5 : 0.5));
}
inline double RptToInches(TRptUnit value) {
    return double(value) / RptPerInch;
}

enum TRptFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TRptFont {
    // The layout's own family name ("Arial"); rendering maps it to an installed face.
    QString Name = QStringLiteral("Arial");
    // Hundredths of a point.
    std::int32_t Size = 1000;
    std::uint8_t Style = 0;
    bool operator==(const TRptFont &) const = default;
};

enum class TRptItemKind : std::uint8_t { Text = 1, Line = 2, Shape = 3, Image = 4 };
enum class TRptHAlign : std::uint8_t { Left, Right, Center };
enum class TRptShapeKind : std::uint8_t { Rectangle, Ellipse, RoundRectangle };
enum class TRptImageFormat : std::uint8_t { Png = 1, Jpeg = 2 };

// One positioned thing on a page. Which members count depends on Kind:
// - Text: Left/Top/Width/Height box, Text on one line, Font, Color, HAlign, Rotation (0, 90,
//   270: the text runs upward or downward inside the box);
// - Line: from (Left, Top) to (Left + Width, Top + Height), Color, PenWidth;
// - Shape: the box, ShapeKind, Color and PenWidth of the outline (0 = none), BrushColor when
//   Filled;
// - Image: the box, ImageFormat, Data (the PNG or JPEG file's bytes).
struct TRptItem {
    TRptItemKind Kind = TRptItemKind::Text;
    TRptUnit Left = 0;
    TRptUnit Top = 0;
    TRptUnit Width = 0;
    TRptUnit Height = 0;
    std::uint32_t Color = 0xFF000000; // ARGB
    QString Text;
    TRptFont Font;
    TRptHAlign HAlign = TRptHAlign::Left;
    std::uint16_t Rotation = 0;
    TRptUnit PenWidth = 10;
    TRptShapeKind ShapeKind = TRptShapeKind::Rectangle;
    bool Filled = false;
    std::uint32_t BrushColor = 0xFFFFFFFF;
    TRptImageFormat ImageFormat = TRptImageFormat::Png;
    QByteArray Data;
    bool operator==(const TRptItem &) const = default;
};

struct TRptPage {
    TRptUnit Width = 8500;
    TRptUnit Height = 11000;
    QList<TRptItem> Items;
    bool operator==(const TRptPage &) const = default;
};

struct KVRTL_EXPORT TRptDocument {
    QString Title;
    QList<TRptPage> Pages;
    bool operator==(const TRptDocument &) const = default;

    // The texts of every page in item order, one per line (tests and plain-text export).
    QString PlainText() const;
};

// The stored form (".rpt" files and what the server sends); see README.md in this folder.
KVRTL_EXPORT QByteArray SaveReportPages(const TRptDocument &document);
// Raises EReportPagesError for anything that is not a whole, valid page file.
KVRTL_EXPORT TRptDocument LoadReportPages(const QByteArray &bytes);
KVRTL_EXPORT void SaveReportPagesToFile(const TRptDocument &document, const QString &fileName);
KVRTL_EXPORT TRptDocument LoadReportPagesFromFile(const QString &fileName);
