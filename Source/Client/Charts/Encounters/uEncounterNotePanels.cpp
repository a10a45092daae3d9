/*
 * Puts rows of small clickable buttons into a rich text note, each row held by one object
 * character. AddNotePanel stores the row's data under a new key in a handler owned by the document
 * and writes that key into the character's format; Qt's layout then asks the handler for size and
 * painting. Clicks and tool tips come through an event filter on the view, which turns the mouse
 * point into document coordinates and looks for a button there. Drawing and hit testing each work
 * out a button's box from the panel's corner, so the two calculations have to stay equal.
 */
#include "uEncounterNotePanels.h"

#include "uChartsGlobals.h"

#include "RichText/RVBuilder.h"
#include "RichText/RVStyle.h"

#include "UI/Guard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QToolTip>

#include <map>

namespace {

constexpr int NotePanelObjectType = QTextFormat::UserObject + 0x4C;
// The number a panel character carries in its format; TNotePanelHandler::Panel turns it back into
// the panel's data.
constexpr int NotePanelKey = QTextFormat::UserProperty + 0x4C0;

struct TNotePanel {
    QString Name;
    int PanelTag = 0;
    QSizeF Size;
    QList<TNotePanelButton> Buttons;
    // Each button's glyph, taken once from the module's picture store.
    QList<QImage> Glyphs;
    // May be empty: a click on the button is then swallowed without calling anything.
    TNotePanelClick OnClick;
};

// The module's store answers by name and asks the application's for what it lacks.
QImage NotePanelGlyph(const QString &Name) {
    const TChartsGlobals *Globals = ChartsGlobals();
    // Without a name or the module's globals the image is null; drawObject then paints nothing,
    // but the button's area still takes clicks.
    return Name.isEmpty() || !Globals ? QImage() : Globals->Image(Name);
}

// One per document: the panels by key, and their painting.
class TNotePanelHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit TNotePanelHandler(QTextDocument *Doc)
        : QObject(Doc) {
        setObjectName(QStringLiteral("NotePanelHandler"));
        // The layout calls intrinsicSize and drawObject for characters of this object type, so
        // this must come before the first panel character is inserted.
        Doc->documentLayout()->registerHandler(NotePanelObjectType, this);
    }
    static TNotePanelHandler *Of(const QTextDocument &Doc) {
        // The name has to match the one set in the constructor. Null means that the document has
        // no panels yet.
        return Doc.findChild<TNotePanelHandler *>(QStringLiteral("NotePanelHandler"),
                                                  Qt::FindDirectChildrenOnly);
    }
    const TNotePanel *Panel(const QTextFormat &Format) const {
        // A format without the key reads as 0, and keys start at 1, so ordinary text finds no
        // panel.
        const auto It = Panels.find(Format.intProperty(NotePanelKey));
        return It == Panels.end() ? nullptr : &It->second;
    }
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &Format) override {
        const TNotePanel *P = Panel(Format);
        return P ? P->Size : QSizeF();
    }
    void drawObject(QPainter *Painter, const QRectF &Rect, QTextDocument *, int,
                    const QTextFormat &Format) override {
        const TNotePanel *P = Panel(Format);
        if (!P)
            return;
        for (int I = 0; I < P->Buttons.size(); ++I) {
            const TNotePanelButton &B = P->Buttons[I];
            // Left counts from the panel's left edge: a panel drawn at x 100 with a button at Left
            // 13 and Width 13 gives a box from 113 to 126.
            const QRectF Box(Rect.left() + B.Left, Rect.top(), B.Width, B.Height);
            if (!B.Glyph.isEmpty()) {
                if (!P->Glyphs[I].isNull())
                    Painter->drawImage(Box, P->Glyphs[I]);
            } else {
                Painter->setPen(B.CaptionColor.isValid() ? B.CaptionColor : QColor(Qt::black));
                Painter->drawText(Box, Qt::AlignCenter, B.Caption);
            }
        }
    }
    std::map<int, TNotePanel> Panels;
    // Counts up and is not reused, so a character brought back by undo can't pick up a later
    // panel's data.
    int NextKey = 1;
};

// Where the panel character at Position is drawn, in the layout's coordinates.
QRectF NotePanelRect(const QTextDocument &Doc, int Position, const QSizeF &Size) {
    const QTextBlock Block = Doc.findBlock(Position);
    const QTextLayout *Layout = Block.layout();
    const int InBlock = Position - Block.position();
    const QTextLine Line = Layout->lineForTextPosition(InBlock);
    if (!Line.isValid())
        return QRectF();
    const QRectF BlockRect = Doc.documentLayout()->blockBoundingRect(Block);
    const qreal X = BlockRect.left() + Line.cursorToX(InBlock);
    // The panel stands on the text baseline: block top 100, line at 0, ascent 20 and height 17 put
    // its top at 103.
    const qreal Y = BlockRect.top() + Line.y() + Line.ascent() - Size.height();
    return QRectF(QPointF(X, Y), Size);
}

// Walks the fragments until a button contains the point. The result and Hit point into the
// handler's map, so they hold only as long as that panel's entry; Hit is left alone when nothing
// is found.
const TNotePanelButton *NotePanelHit(const QTextDocument &Doc, const QPointF &Point,
                                     const TNotePanel *&Hit) {
    const TNotePanelHandler *Handler = TNotePanelHandler::Of(Doc);
    if (!Handler)
        return nullptr;
    for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const TNotePanel *P = Handler->Panel(It.fragment().charFormat());
            if (It.fragment().charFormat().objectType() != NotePanelObjectType || !P)
                continue;
            const QRectF Rect = NotePanelRect(Doc, It.fragment().position(), P->Size);
            for (const TNotePanelButton &B : P->Buttons)
                if (QRectF(Rect.left() + B.Left, Rect.top(), B.Width, B.Height).contains(Point)) {
                    Hit = P;
                    return &B;
                }
        }
    return nullptr;
}

class TNotePanelClicks : public QObject {
public:
    TNotePanelClicks(QTextEdit &View)
        : QObject(&View)
        , FView(View) {
        View.viewport()->installEventFilter(this);
        View.viewport()->setMouseTracking(true);
    }
    bool eventFilter(QObject *, QEvent *Event) override {
        bool Eaten = false;
        Guarded([&] {
            if (Event->type() != QEvent::MouseButtonRelease && Event->type() != QEvent::ToolTip)
                return;
            const QPointF At = Event->type() == QEvent::ToolTip
                                   ? QPointF(static_cast<QHelpEvent *>(Event)->pos())
                                   : static_cast<QMouseEvent *>(Event)->position();
            // The event's point is relative to the viewport, so the scroll position is added: y 30
            // in a view scrolled down by 200 is 230 in the document.
            const QPointF InDoc(At.x() + FView.horizontalScrollBar()->value(),
                                At.y() + FView.verticalScrollBar()->value());
            const TNotePanel *Panel = nullptr;
            const TNotePanelButton *Button = NotePanelHit(*FView.document(), InDoc, Panel);
            if (!Button)
                return;
            if (Event->type() == QEvent::ToolTip) {
                QToolTip::showText(static_cast<QHelpEvent *>(Event)->globalPos(), Button->Hint,
                                   FView.viewport());
            } else if (Panel->OnClick) {
                // Copied first, since the handler may rebuild the note and destroy the panel that
                // holds it; neither Panel nor Button is touched after the call.
                const TNotePanelClick OnClick = Panel->OnClick;
                OnClick(Button->Tag, Panel->PanelTag);
            }
            Eaten = true;
        });
        return Eaten;
    }

private:
    QTextEdit &FView;
};

} // namespace

void AddNotePanel(TRVDocumentBuilder &View, const QString &Name, int ItemTag, int PanelTag,
                  int Width, int Height, const QList<TNotePanelButton> &Buttons,
                  const TNotePanelClick &OnClick) {
    QTextDocument &Doc = View.Document();
    TNotePanelHandler *Handler = TNotePanelHandler::Of(Doc);
    if (!Handler)
        Handler = new TNotePanelHandler(&Doc);
    const int Key = Handler->NextKey++;
    QList<QImage> Glyphs;
    // One entry per button, null images included, because drawObject uses the same index for both
    // lists.
    for (const TNotePanelButton &B : Buttons)
        Glyphs << NotePanelGlyph(B.Glyph);
    // The entry must exist before the character is inserted: the layout may ask for the size at
    // once, and an unknown key gets an empty one.
    Handler->Panels[Key] =
        TNotePanel{Name, PanelTag, QSizeF(Width, Height), Buttons, Glyphs, OnClick};
    View.AddEmptyPara(0, 0, 0);
    QTextCharFormat Format = View.Style().CharFormat(0);
    Format.setObjectType(NotePanelObjectType);
    Format.setProperty(NotePanelKey, Key);
    // A tag of 0 counts as none and leaves the property unset.
    if (ItemTag)
        Format.setProperty(RVProp::Tag, ItemTag);
    Format.setToolTip(Name);
    QTextCursor End(&Doc);
    End.movePosition(QTextCursor::End);
    End.insertText(QString(QChar::ObjectReplacementCharacter), Format);
}

bool NotePanelButtonAt(const QTextDocument &Doc, const QPointF &Point, TNotePanelButton &Button,
                       int &PanelTag) {
    const TNotePanel *Panel = nullptr;
    const TNotePanelButton *Hit = NotePanelHit(Doc, Point, Panel);
    if (!Hit)
        return false;
    // Copied out, so the caller's button does not depend on the handler's map.
    Button = *Hit;
    PanelTag = Panel->PanelTag;
    return true;
}

QList<TNotePanelPlace> NotePanels(const QTextDocument &Doc) {
    QList<TNotePanelPlace> Places;
    const TNotePanelHandler *Handler = TNotePanelHandler::Of(Doc);
    if (!Handler)
        return Places;
    for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            if (const TNotePanel *P = Handler->Panel(It.fragment().charFormat());
                P && It.fragment().charFormat().objectType() == NotePanelObjectType)
                Places.append({NotePanelRect(Doc, It.fragment().position(), P->Size), P->PanelTag,
                               P->Buttons, P->Glyphs});
    return Places;
}

void HandleNotePanelClicks(QTextEdit &View) {
    // The view is the filter's parent and deletes it.
    new TNotePanelClicks(View);
}

int NotePanelTextWidth(const QString &Text) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(Text) + 4;
}

#include "uEncounterNotePanels.moc"
