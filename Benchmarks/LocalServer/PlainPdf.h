#pragma once

// The reference the printed forms' and reports' PDF output is timed beside: the items of laid-out
// pages drawn straight onto a QPdfWriter with QPainter, nothing read or laid out.

#include "Report/ReportPages.h"
#include "Report/ReportRender.h"

#include <QColor>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRect>

// Draws Pages onto Writer (letter, 1000 dots an inch, no margins), only their texts where
// TextsOnly; the number of pages drawn.
inline int DrawPlainPdf(QPdfWriter &Writer, const TRptDocument &Pages, bool TextsOnly = false) {
    Writer.setResolution(1000);
    Writer.setPageSize(QPageSize(QPageSize::Letter));
    Writer.setPageMargins(QMarginsF());
    QPainter Painter(&Writer);
    int Drawn = 0;
    for (const TRptPage &Page : Pages.Pages) {
        if (Drawn++ > 0)
            Writer.newPage();
        for (const TRptItem &Item : Page.Items) {
            if (TextsOnly && Item.Kind != TRptItemKind::Text)
                continue;
            Painter.setPen(QPen(QColor::fromRgba(Item.Color), Item.PenWidth));
            if (Item.Kind == TRptItemKind::Text) {
                Painter.setFont(ReportQFont(Item.Font));
                Painter.drawText(
                    QRect(Item.Left, Item.Top, Item.Width, Item.Height),
                    (Item.HAlign == TRptHAlign::Right ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop,
                    Item.Text);
            } else if (Item.Kind == TRptItemKind::Line) {
                Painter.drawLine(Item.Left, Item.Top, Item.Left + Item.Width,
                                 Item.Top + Item.Height);
            } else if (Item.ShapeKind == TRptShapeKind::Ellipse) {
                Painter.drawEllipse(Item.Left, Item.Top, Item.Width, Item.Height);
            } else {
                Painter.drawRect(Item.Left, Item.Top, Item.Width, Item.Height);
            }
        }
    }
    Painter.end();
    return Drawn;
}
