/*
 * Turns one tooth into six report items: two ellipses, then four short lines that join them.
 */
#include "uTeeth.h"

QList<TRptItem> TTooth::Paint(TRptUnit Left, TRptUnit Top, TRptUnit Side, TRptUnit PenWidth) {
    QList<TRptItem> Items;
    TRptItem Ring;
    Ring.Kind = TRptItemKind::Shape;
    Ring.ShapeKind = TRptShapeKind::Ellipse;
    Ring.Color = 0xFF000000;
    Ring.PenWidth = PenWidth;
    Ring.Filled = false;
    Ring.Left = Left;
    Ring.Top = Top;
    Ring.Width = Side;
    Ring.Height = Side;
    Items.append(Ring);
    const TRptUnit Quarter = Side / 4;
    TRptItem Inner = Ring;
    Inner.Left = Left + Quarter;
    Inner.Top = Top + Quarter;
    // Taking both insets off the side keeps the ring centred: a Side of 100 gives a Quarter of 25,
    // and the inner ring runs from 25 to 75.
    Inner.Width = Side - 2 * Quarter;
    Inner.Height = Side - 2 * Quarter;
    Items.append(Inner);
    const TRptUnit Middle = Side / 2;
    const auto Stroke = [&](TRptUnit X, TRptUnit Y, TRptUnit W, TRptUnit H) {
        TRptItem Line;
        Line.Kind = TRptItemKind::Line;
        Line.Color = 0xFF000000;
        Line.PenWidth = PenWidth;
        Line.Left = X;
        Line.Top = Y;
        Line.Width = W;
        Line.Height = H;
        Items.append(Line);
    };
    // Zero width makes a vertical stroke and zero height a level one, a Quarter long to span the
    // gap.
    Stroke(Left + Middle, Top, 0, Quarter);
    Stroke(Left + Middle, Top + Side - Quarter, 0, Quarter);
    Stroke(Left, Top + Middle, Quarter, 0);
    Stroke(Left + Side - Quarter, Top + Middle, Quarter, 0);
    return Items;
}
