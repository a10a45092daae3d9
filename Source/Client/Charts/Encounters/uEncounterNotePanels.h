#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPointF;
class QTextDocument;
class QTextEdit;
class TRVDocumentBuilder;

// The button panels of an editable note: one object character each, painted by a handler the
// document owns, whose clicks go to the handler the engine gave. They live in the shown
// document only; a note that is stored is rendered read-only, without them.
struct TNotePanelButton {
    int Left = 0;
    int Width = 13;
    int Height = 17;
    int Tag = 0;
    QString Hint;
    // A picture's name in the module's store (ResImagesMasterCharts), or Caption drawn in
    // CaptionColor.
    QString Glyph;
    QString Caption;
    QColor CaptionColor;
};

using TNotePanelClick = std::function<void(int ButtonTag, int PanelTag)>;

// Adds a panel in a new paragraph; the item carries ItemTag, the panel PanelTag.
void AddNotePanel(TRVDocumentBuilder &View, const QString &Name, int ItemTag, int PanelTag,
                  int Width, int Height, const QList<TNotePanelButton> &Buttons,
                  const TNotePanelClick &OnClick);

// The button at a point of the document (in its layout's coordinates) and its panel's tag;
// false off every button.
bool NotePanelButtonAt(const QTextDocument &Doc, const QPointF &Point, TNotePanelButton &Button,
                       int &PanelTag);
// Where the panels are drawn, in document order, each with its buttons.
struct TNotePanelPlace {
    QRectF Rect;
    int PanelTag;
    QList<TNotePanelButton> Buttons;
    // As drawn: from the module's store, null where it has none.
    QList<QImage> Glyphs;
};
QList<TNotePanelPlace> NotePanels(const QTextDocument &Doc);

// Clicks on the view's panels reach their handlers; the view's document may change later.
void HandleNotePanelClicks(QTextEdit &View);

// The width of a label button: the text's width plus 4.
int NotePanelTextWidth(const QString &Text);
