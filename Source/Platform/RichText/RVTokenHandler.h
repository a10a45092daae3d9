#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Lays out and draws merge tokens: the token's text in its own character format.
class TRVTokenHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *Doc, int Pos, const QTextFormat &Format) override;
    void drawObject(QPainter *Painter, const QRectF &Rect, QTextDocument *Doc, int Pos,
                    const QTextFormat &Format) override;
};
