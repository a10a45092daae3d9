/*
 * Draws a flow chart of blocks and wires, lets the user edit it with the mouse, takes edits back
 * and runs the chart. FBlocks and FLines own the controls, a control owns the graphics item that
 * draws it, and wires hold bare pointers to their blocks. Insertions go through Adopt and removals
 * through RemoveLine or RemoveBlock, which record undo steps that name controls by ID. A drag in
 * the scene comes back through itemChange into FRect, and BlockMoved then refreshes the wires. Run
 * walks from a start block along the wires and lets OnExecute pick a decision's exit.
 */
#include "uZOLTFlowDiagram.h"

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <type_traits>

namespace {
constexpr qreal LinkPointRadius = 3;
constexpr qreal ShadowOffset = 4;
constexpr qreal GridStep = 10;

QPolygonF Diamond(const QRectF &R) {
    return QPolygonF({QPointF(R.center().x(), R.top()), QPointF(R.right(), R.center().y()),
                      QPointF(R.center().x(), R.bottom()), QPointF(R.left(), R.center().y())});
}

QPainterPath Outline(TZOLTDiagramBlockKind Kind, const QRectF &R) {
    QPainterPath Path;
    switch (Kind) {
    case TZOLTDiagramBlockKind::bkDecision:
        Path.addPolygon(Diamond(R));
        Path.closeSubpath();
        break;
    case TZOLTDiagramBlockKind::bkStart:
    case TZOLTDiagramBlockKind::bkEnd:
        // A radius of half the height turns the ends of a block wider than high into half circles.
        Path.addRoundedRect(R, R.height() / 2, R.height() / 2);
        break;
    case TZOLTDiagramBlockKind::bkAction:
        Path.addRect(R);
        break;
    }
    return Path;
}
} // namespace

// -- controls -------------------------------------------------------------------------------------

TZOLTDiagramControl::TZOLTDiagramControl(TZOLTFlowDiagram *Diagram)
    : FDiagram(Diagram) {}

TZOLTDiagramControl::~TZOLTDiagramControl() = default;

// The block as the scene draws it; its position is the block's top left corner.
class TZOLTDiagramBlock::TItem : public QGraphicsItem {
public:
    explicit TItem(TZOLTDiagramBlock &Block)
        : FBlock(Block) {
        setFlag(ItemIsMovable);
        // Without this flag the scene would not report moves to itemChange, and FRect would stay
        // behind while the block is dragged.
        setFlag(ItemSendsGeometryChanges);
        setPos(Block.FRect.topLeft());
    }
    void Reshape() {
        prepareGeometryChange();
        update();
    }
    // In local coordinates, with the block's corner at 0, 0. The margin has to hold what paint
    // draws outside the rectangle: the border, the link points and, to the right and below, the
    // shadow. Otherwise traces would stay behind when the block moves.
    QRectF boundingRect() const override {
        const QSizeF Size = FBlock.FRect.size();
        return QRectF(QPointF(0, 0), Size)
            .adjusted(-LinkPointRadius - FBlock.FBorderWidth,
                      -LinkPointRadius - FBlock.FBorderWidth,
                      ShadowOffset + LinkPointRadius + FBlock.FBorderWidth,
                      ShadowOffset + LinkPointRadius + FBlock.FBorderWidth);
    }
    void paint(QPainter *P, const QStyleOptionGraphicsItem *, QWidget *) override {
        const QRectF R(QPointF(0, 0), FBlock.FRect.size());
        P->setRenderHint(QPainter::Antialiasing);
        if (FBlock.FShadow) {
            P->setPen(Qt::NoPen);
            P->setBrush(QColor(0, 0, 0, 70));
            P->drawPath(Outline(FBlock.FKind, R.translated(ShadowOffset, ShadowOffset)));
        }
        P->setBrush(FBlock.FColor);
        // The border of a selected block is at least 2 wide, so a thin one still stands out.
        P->setPen(QPen(FBlock.FSelected ? FBlock.FSelColor : FBlock.FBorderColor,
                       FBlock.FSelected ? std::max(2, FBlock.FBorderWidth) : FBlock.FBorderWidth));
        P->drawPath(Outline(FBlock.FKind, R));
        P->setPen(Qt::black);
        QFont Font = P->font();
        const qreal Total = [&] {
            qreal H = 0;
            for (int I = 0; I < FBlock.FTextLines.size(); ++I) {
                QFont F = Font;
                F.setBold(I == 0 && FBlock.FFirstLineBold);
                H += QFontMetricsF(F).height();
            }
            return H;
        }();
        qreal Y = R.center().y() - Total / 2;
        for (int I = 0; I < FBlock.FTextLines.size(); ++I) {
            QFont F = Font;
            F.setBold(I == 0 && FBlock.FFirstLineBold);
            P->setFont(F);
            const qreal H = QFontMetricsF(F).height();
            P->drawText(QRectF(R.left() + 4, Y, R.width() - 8, H), Qt::AlignCenter,
                        FBlock.FTextLines.at(I));
            Y += H;
        }
        P->setFont(Font);
        if (FBlock.FDiagram->ShowLinkPoints()) {
            P->setPen(QPen(Qt::darkBlue, 1));
            P->setBrush(Qt::white);
            // LinkPoint gives scene coordinates; taking off the corner makes them local to the
            // item.
            for (int I = 0; I < FBlock.LinkPointCount(); ++I)
                P->drawEllipse(FBlock.LinkPoint(I) - FBlock.FRect.topLeft(), LinkPointRadius,
                               LinkPointRadius);
        }
    }

protected:
    QVariant itemChange(GraphicsItemChange Change, const QVariant &Value) override {
        // Sent after the move, so pos() is the new corner. This is how a drag reaches the block's
        // data; the size stays as it was.
        if (Change == ItemPositionHasChanged) {
            Guarded([&] {
                FBlock.FRect.moveTopLeft(pos());
                FBlock.FDiagram->BlockMoved(&FBlock);
            });
        }
        return QGraphicsItem::itemChange(Change, Value);
    }

private:
    TZOLTDiagramBlock &FBlock;
};

TZOLTDiagramBlock::TZOLTDiagramBlock(TZOLTFlowDiagram *Diagram, TZOLTDiagramBlockKind Kind,
                                     const QRectF &Rect)
    : TZOLTDiagramControl(Diagram)
    , FKind(Kind)
    , FRect(Rect) {}

TZOLTDiagramBlock::~TZOLTDiagramBlock() {
    // Deleting an item takes it out of the scene, so the scene keeps no pointer to a dead block.
    delete FItem;
}

// A block has no item before Adopt, nor has the copy that RemoveBlock keeps for undo, so the item
// must be tested.
void TZOLTDiagramBlock::Changed() {
    if (FItem)
        FItem->Reshape();
}

// Leaves out kind, rectangle and ID, which InsertBlock gets as arguments.
void TZOLTDiagramBlock::AssignLooks(const TZOLTDiagramBlock &Source) {
    FTextLines = Source.FTextLines;
    FFirstLineBold = Source.FFirstLineBold;
    FColor = Source.FColor;
    FSelColor = Source.FSelColor;
    FShadow = Source.FShadow;
    FBorderColor = Source.FBorderColor;
    FBorderWidth = Source.FBorderWidth;
    FResizable = Source.FResizable;
    FShape = Source.FShape;
}

void TZOLTDiagramBlock::SetBoundsRect(const QRectF &Rect) {
    FRect = Rect;
    if (FItem) {
        FItem->Reshape();
        FItem->setPos(Rect.topLeft());
    }
    // setPos reports to itemChange only when the corner changes. Without this call the wires would
    // keep their old ends when just the size changes.
    FDiagram->BlockMoved(this);
}

void TZOLTDiagramBlock::SetTextLines(const QStringList &Lines) {
    FTextLines = Lines;
    Changed();
}

void TZOLTDiagramBlock::SetFirstLineBold(bool Value) {
    FFirstLineBold = Value;
    Changed();
}

void TZOLTDiagramBlock::SetColor(const QColor &Value) {
    FColor = Value;
    Changed();
}

void TZOLTDiagramBlock::SetSelColor(const QColor &Value) {
    FSelColor = Value;
    Changed();
}

void TZOLTDiagramBlock::SetShadow(bool Value) {
    FShadow = Value;
    Changed();
}

void TZOLTDiagramBlock::SetBorder(const QColor &Color, int Width) {
    FBorderColor = Color;
    // A width of 0 becomes 1, so the border cannot be switched off this way.
    FBorderWidth = std::max(1, Width);
    Changed();
}

int TZOLTDiagramBlock::LinkPointCount() const {
    return FKind == TZOLTDiagramBlockKind::bkStart || FKind == TZOLTDiagramBlockKind::bkEnd ? 1 : 4;
}

// Point numbers run top 0, bottom 1, left 2, right 3 on decisions and actions; start and end
// blocks have the single point 0. Numbers outside the range are clamped, so 7 means right.
TZOLTDiagramSide TZOLTDiagramBlock::LinkPointSide(int Index) const {
    if (FKind == TZOLTDiagramBlockKind::bkStart)
        return TZOLTDiagramSide::sdBottom;
    if (FKind == TZOLTDiagramBlockKind::bkEnd)
        return TZOLTDiagramSide::sdTop;
    static constexpr TZOLTDiagramSide Sides[] = {
        TZOLTDiagramSide::sdTop, TZOLTDiagramSide::sdBottom, TZOLTDiagramSide::sdLeft,
        TZOLTDiagramSide::sdRight};
    return Sides[std::clamp(Index, 0, 3)];
}

// In scene coordinates. A block at 100, 50 of size 120 by 70 has its bottom point at 160, 120 and
// its left point at 100, 85.
QPointF TZOLTDiagramBlock::LinkPoint(int Index) const {
    switch (LinkPointSide(Index)) {
    case TZOLTDiagramSide::sdTop:
        return QPointF(FRect.center().x(), FRect.top());
    case TZOLTDiagramSide::sdBottom:
        return QPointF(FRect.center().x(), FRect.bottom());
    case TZOLTDiagramSide::sdLeft:
        return QPointF(FRect.left(), FRect.center().y());
    case TZOLTDiagramSide::sdRight:
        return QPointF(FRect.right(), FRect.center().y());
    }
    return FRect.center();
}

// Compares squared distances, which rank the points just as the distances would. On a tie the
// lower number stays. Start and end blocks give 0.
int TZOLTDiagramBlock::NearestLinkPoint(const QPointF &Point) const {
    int Best = 0;
    qreal BestDistance = -1;
    for (int I = 0; I < LinkPointCount(); ++I) {
        const QPointF D = LinkPoint(I) - Point;
        const qreal Distance = D.x() * D.x() + D.y() * D.y();
        if (BestDistance < 0 || Distance < BestDistance) {
            Best = I;
            BestDistance = Distance;
        }
    }
    return Best;
}

namespace {
// Holds as long as the enumerators of TZOLTDiagramSide stand in the order of Sides in
// LinkPointSide. If one order changes the other must follow, or TrueExit and FalseExit would name
// the wrong points.
int PointOfSide(TZOLTDiagramSide Side) {
    // top, bottom, left, right
    return int(Side);
}

// The first side is the exit for true, the second the one for false: dsLeftBottom sends true out
// on the left and false at the bottom. The last return serves values the switch does not name.
std::pair<TZOLTDiagramSide, TZOLTDiagramSide> ExitSides(TZOLTDecisionShape Shape) {
    using S = TZOLTDiagramSide;
    switch (Shape) {
    case TZOLTDecisionShape::dsBottomRight:
        return {S::sdBottom, S::sdRight};
    case TZOLTDecisionShape::dsRightBottom:
        return {S::sdRight, S::sdBottom};
    case TZOLTDecisionShape::dsLeftRight:
        return {S::sdLeft, S::sdRight};
    case TZOLTDecisionShape::dsRightLeft:
        return {S::sdRight, S::sdLeft};
    case TZOLTDecisionShape::dsBottomLeft:
        return {S::sdBottom, S::sdLeft};
    case TZOLTDecisionShape::dsLeftBottom:
        return {S::sdLeft, S::sdBottom};
    }
    return {S::sdBottom, S::sdRight};
}
} // namespace

int TZOLTDiagramBlock::TrueExit() const {
    return PointOfSide(ExitSides(FShape).first);
}

int TZOLTDiagramBlock::FalseExit() const {
    return PointOfSide(ExitSides(FShape).second);
}

// A negative LinkPoint stands for all points. The result keeps the order of FLines, which matters
// because Run follows the first entry.
QList<TZOLTDiagramLine *> TZOLTDiagramBlock::OutgoingLines(int LinkPoint) const {
    QList<TZOLTDiagramLine *> Result;
    for (const auto &Line : FDiagram->Lines())
        if (Line->Source() == this && (LinkPoint < 0 || Line->SourcePoint() == LinkPoint))
            Result.append(Line.get());
    return Result;
}

// The item stays at 0, 0, so its own coordinates are those of the scene. ControlAt relies on this
// when it tests shape against a scene point.
class TZOLTDiagramLine::TItem : public QGraphicsItem {
public:
    explicit TItem(TZOLTDiagramLine &Line)
        : FLine(Line) {
        // Below the blocks, whose z value stays 0, so a block covers the wires that pass under it.
        setZValue(-1);
    }
    QRectF boundingRect() const override {
        // A target left of or above the source gives a negative width or height, which normalized
        // turns round. The 8 units around it make room for the arrow head and give a level or
        // upright wire some area.
        return QRectF(From(), To()).normalized().adjusted(-8, -8, 8, 8);
    }
    // A strip 8 wide along the wire, so a click up to 4 units beside the thin line still hits it.
    QPainterPath shape() const override {
        QPainterPath Path(From());
        Path.lineTo(To());
        QPainterPathStroker Stroker;
        Stroker.setWidth(8);
        return Stroker.createStroke(Path);
    }
    void paint(QPainter *P, const QStyleOptionGraphicsItem *, QWidget *) override {
        P->setRenderHint(QPainter::Antialiasing);
        const QPointF A = From();
        const QPointF B = To();
        P->setPen(
            QPen(FLine.FSelected ? QColor(0, 120, 215) : FLine.Color, FLine.FSelected ? 2 : 1));
        P->drawLine(A, B);
        // The arrow head at the target.
        const qreal Angle = std::atan2(B.y() - A.y(), B.x() - A.x());
        // The two back corners lie 9 units from the tip, 0.4 radians to either side of the wire. A
        // wire running right into 100, 50 gets them at about 91.7, 53.5 and 91.7, 46.5.
        const QPointF P1 = B - QPointF(std::cos(Angle - 0.4) * 9, std::sin(Angle - 0.4) * 9);
        const QPointF P2 = B - QPointF(std::cos(Angle + 0.4) * 9, std::sin(Angle + 0.4) * 9);
        P->setBrush(P->pen().color());
        P->drawPolygon(QPolygonF({B, P1, P2}));
    }
    void Moved() { prepareGeometryChange(); }

private:
    // The ends are worked out from the blocks at each call, so a moved block leaves no stale
    // coordinates here. In return, the blocks must outlive the wire's item.
    QPointF From() const { return FLine.FSource->LinkPoint(FLine.FSourcePoint); }
    QPointF To() const { return FLine.FTarget->LinkPoint(FLine.FTargetPoint); }
    TZOLTDiagramLine &FLine;
};

TZOLTDiagramLine::TZOLTDiagramLine(TZOLTFlowDiagram *Diagram, TZOLTDiagramBlock *Source,
                                   int SourcePoint, TZOLTDiagramBlock *Target, int TargetPoint)
    : TZOLTDiagramControl(Diagram)
    , FSource(Source)
    , FSourcePoint(SourcePoint)
    , FTarget(Target)
    , FTargetPoint(TargetPoint) {}

TZOLTDiagramLine::~TZOLTDiagramLine() {
    delete FItem;
}

void TZOLTDiagramLine::Changed() {
    if (FItem) {
        FItem->Moved();
        FItem->update();
    }
}

// -- the diagram ----------------------------------------------------------------------------------

TZOLTFlowDiagram::TZOLTFlowDiagram(QWidget *Parent)
    : QGraphicsView(Parent)
    , FScene(new QGraphicsScene(this)) {
    // With a fixed rectangle the scroll range stays put; otherwise the scene would grow to hold
    // its items, and the range with it.
    FScene->setSceneRect(0, 0, 2000, 2000);
    setScene(FScene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
}

TZOLTFlowDiagram::~TZOLTFlowDiagram() {
    // Items first: the scene would otherwise free them behind the controls' backs.
    FLines.clear();
    FBlocks.clear();
}

template <class T>
T *TZOLTFlowDiagram::FindByID(const std::vector<std::unique_ptr<T>> &List, int ID) {
    for (const auto &Control : List)
        if (Control->FID == ID)
            return Control.get();
    return nullptr;
}

// Compares addresses without reading Control, and gives false for null.
template <class T>
bool TZOLTFlowDiagram::Owns(const std::vector<std::unique_ptr<T>> &List, const T *Control) {
    return Control && std::any_of(List.begin(), List.end(),
                                  [Control](const auto &Own) { return Own.get() == Control; });
}

// The way into the lists, both for new controls and for those Undo restores. Takes ownership,
// makes the item, records how to take the insertion back, and calls OnInserted last, when the
// control can already be found by ID.
template <class T>
T *TZOLTFlowDiagram::Adopt(std::vector<std::unique_ptr<T>> &List, std::unique_ptr<T> Control) {
    Control->FItem = new typename T::TItem(*Control);
    FScene->addItem(Control->FItem);
    T *Result = Control.get();
    List.push_back(std::move(Control));
    // The step keeps the ID and not the pointer: by the time it runs, the control may have been
    // removed and restored as another object with the same ID. The steps gathered in Ignored are
    // dropped, so there is no redo.
    PushUndo({[this, &List, ID = Result->FID] {
        if (T *Gone = FindByID(List, ID)) {
            std::vector<TUndoStep> Ignored;
            if constexpr (std::is_same_v<T, TZOLTDiagramBlock>)
                RemoveBlock(Gone, Ignored);
            else
                RemoveLine(Gone, Ignored);
        }
    }});
    if (OnInserted)
        OnInserted(Result);
    return Result;
}

template <class T>
void TZOLTFlowDiagram::Discard(std::vector<std::unique_ptr<T>> &List, T *Control) {
    const auto It = std::find_if(List.begin(), List.end(),
                                 [Control](const auto &Own) { return Own.get() == Control; });
    if (It == List.end())
        return;
    // Read before the control is freed. The event comes at the end, when the list no longer holds
    // the control and a handler that asks for Selection gets the new state.
    const bool WasSelected = Control->FSelected;
    std::unique_ptr<T> Gone = std::move(*It);
    List.erase(It);
    Gone.reset();
    if (WasSelected)
        SelectionChanged();
}

TZOLTDiagramBlock *TZOLTFlowDiagram::FindBlock(int ID) const {
    return FindByID(FBlocks, ID);
}

TZOLTDiagramLine *TZOLTFlowDiagram::FindLine(int ID) const {
    return FindByID(FLines, ID);
}

// Draws a fresh ID, whereas an undo step calls InsertBlock with the old one, so that other steps
// still find the block.
TZOLTDiagramBlock *TZOLTFlowDiagram::AddBlock(TZOLTDiagramBlockKind Kind, const QRectF &Rect) {
    return InsertBlock(Kind, Rect, ++FNextID, nullptr);
}

TZOLTDiagramBlock *TZOLTFlowDiagram::InsertBlock(TZOLTDiagramBlockKind Kind, const QRectF &Rect,
                                                 int ID, const TZOLTDiagramBlock *Looks) {
    auto Block = std::make_unique<TZOLTDiagramBlock>(this, Kind, Rect);
    Block->FID = ID;
    if (Looks)
        Block->AssignLooks(*Looks);
    return Adopt(FBlocks, std::move(Block));
}

TZOLTDiagramLine *TZOLTFlowDiagram::AddLine(TZOLTDiagramBlock *Source, int SourcePoint,
                                            TZOLTDiagramBlock *Target, int TargetPoint,
                                            const QString &LineClass) {
    return InsertLine(Source, SourcePoint, Target, TargetPoint, LineClass, ++FNextID);
}

// Throws for an end that is null or not in this diagram, and returns null when OnLinkAccept
// refuses, so callers must test the result. The handler is asked again when Undo restores a wire.
TZOLTDiagramLine *TZOLTFlowDiagram::InsertLine(TZOLTDiagramBlock *Source, int SourcePoint,
                                               TZOLTDiagramBlock *Target, int TargetPoint,
                                               const QString &LineClass, int ID) {
    if (!Owns(FBlocks, Source) || !Owns(FBlocks, Target))
        throw Exception(QStringLiteral("A wire needs a block of the diagram at both ends"));
    bool Accept = true;
    if (OnLinkAccept)
        OnLinkAccept(Source, Target, Accept);
    if (!Accept)
        return nullptr;
    // Point numbers are clamped to what the block has: point 3 on a start block becomes 0.
    auto Line = std::make_unique<TZOLTDiagramLine>(
        this, Source, std::clamp(SourcePoint, 0, Source->LinkPointCount() - 1), Target,
        std::clamp(TargetPoint, 0, Target->LinkPointCount() - 1));
    Line->FID = ID;
    Line->LineClass = LineClass;
    return Adopt(FLines, std::move(Line));
}

// OnRemoved is called while the wire is still whole and in the list. The undo step copies what it
// needs, as Discard frees the wire; when run, it does nothing if one of the two blocks cannot be
// found.
void TZOLTFlowDiagram::RemoveLine(TZOLTDiagramLine *Line, std::vector<TUndoStep> &Undo) {
    if (!Owns(FLines, Line))
        return;
    if (OnRemoved)
        OnRemoved(Line);
    // Blocks are named by ID: a block removed with the wire is a new object once restored.
    Undo.push_back([this, ID = Line->FID, Source = Line->FSource->FID,
                    SourcePoint = Line->FSourcePoint, Target = Line->FTarget->FID,
                    TargetPoint = Line->FTargetPoint, LineClass = Line->LineClass] {
        TZOLTDiagramBlock *S = FindBlock(Source);
        TZOLTDiagramBlock *T = FindBlock(Target);
        if (S && T)
            InsertLine(S, SourcePoint, T, TargetPoint, LineClass, ID);
    });
    Discard(FLines, Line);
}

void TZOLTFlowDiagram::RemoveBlock(TZOLTDiagramBlock *Block, std::vector<TUndoStep> &Undo) {
    if (!Owns(FBlocks, Block))
        return;
    // The block's step comes after its wires': undone in reverse, the block is back first.
    std::vector<TUndoStep> LineSteps;
    // Goes backwards, because RemoveLine erases from FLines and shifts what comes after. The
    // counter is unsigned, so it is tested before it is lowered.
    for (size_t I = FLines.size(); I-- > 0;)
        if (FLines[I]->FSource == Block || FLines[I]->FTarget == Block)
            RemoveLine(FLines[I].get(), LineSteps);
    // A block with wires 4 and 5 gives the steps wire 5, wire 4, block. Run from the end, they
    // restore the block, wire 4 and wire 5, which also keeps the order of the two wires.
    for (auto &Step : LineSteps)
        Undo.push_back(std::move(Step));
    if (OnRemoved)
        OnRemoved(Block);
    // A second block that is in neither FBlocks nor the scene. It carries the looks for as long as
    // the undo step lives, after Discard has freed the block itself.
    auto Looks = std::make_shared<TZOLTDiagramBlock>(this, Block->FKind, Block->FRect);
    Looks->AssignLooks(*Block);
    Undo.push_back([this, Looks, ID = Block->FID] {
        InsertBlock(Looks->FKind, Looks->FRect, ID, Looks.get());
    });
    Discard(FBlocks, Block);
}

// One entry in FUndo is one action, however many steps it holds. Nothing is recorded while Undo
// runs, or the insertions it makes would become new entries.
void TZOLTFlowDiagram::PushUndo(std::vector<TUndoStep> Steps) {
    if (FRecordUndo)
        FUndo.push_back(std::move(Steps));
}

void TZOLTFlowDiagram::RemoveControl(TZOLTDiagramControl *Control) {
    std::vector<TUndoStep> Steps;
    if (auto *Line = dynamic_cast<TZOLTDiagramLine *>(Control))
        RemoveLine(Line, Steps);
    else if (auto *Block = dynamic_cast<TZOLTDiagramBlock *>(Control))
        RemoveBlock(Block, Steps);
    // A null control, or one that is not in this diagram, gives no steps and so no empty undo
    // entry.
    if (!Steps.empty())
        PushUndo(std::move(Steps));
}

void TZOLTFlowDiagram::DeleteSelected() {
    std::vector<TUndoStep> Steps;
    // Wires go first. RemoveBlock also frees the wires at its block, so in the other order this
    // list could still hold pointers to freed wires. The blocks, removed last, are restored first,
    // in time for their wires.
    for (TZOLTDiagramControl *Control : Selection()) {
        if (auto *Line = dynamic_cast<TZOLTDiagramLine *>(Control))
            RemoveLine(Line, Steps);
    }
    for (TZOLTDiagramBlock *Block : SelectedBlocks())
        RemoveBlock(Block, Steps);
    // One entry for the whole selection, so a single Undo brings it back.
    if (!Steps.empty())
        PushUndo(std::move(Steps));
}

void TZOLTFlowDiagram::Clear() {
    const bool HadSelection = !Selection().isEmpty();
    FLines.clear();
    FBlocks.clear();
    // The undo steps, the run path and the pending wire start belong to the old controls and go
    // with them. OnRemoved is not called here, and the ID counter runs on.
    FUndo.clear();
    FRunPath.clear();
    FLineStart = nullptr;
    if (HadSelection)
        SelectionChanged();
}

void TZOLTFlowDiagram::Undo() {
    if (FUndo.empty())
        return;
    // The entry leaves the list before its steps run. They run last to first, because what was
    // removed last must be back first. Recording is switched on again even when a step throws, and
    // the exception goes on to the caller.
    std::vector<TUndoStep> Steps = std::move(FUndo.back());
    FUndo.pop_back();
    FRecordUndo = false;
    try {
        for (auto It = Steps.rbegin(); It != Steps.rend(); ++It)
            (*It)();
    } catch (...) {
        FRecordUndo = true;
        throw;
    }
    FRecordUndo = true;
}

// -- selection ------------------------------------------------------------------------------------

QList<TZOLTDiagramControl *> TZOLTFlowDiagram::Selection() const {
    QList<TZOLTDiagramControl *> Result;
    for (TZOLTDiagramBlock *Block : SelectedBlocks())
        Result.append(Block);
    for (const auto &Line : FLines)
        if (Line->FSelected)
            Result.append(Line.get());
    return Result;
}

QList<TZOLTDiagramBlock *> TZOLTFlowDiagram::SelectedBlocks() const {
    QList<TZOLTDiagramBlock *> Result;
    for (const auto &Block : FBlocks)
        if (Block->FSelected)
            Result.append(Block.get());
    return Result;
}

// Without AddToSelection, or with FMultiSelect off, the others are deselected first, so a null
// Control clears the selection. The event is raised even if nothing changed, which is why
// ClearSelection tests first.
void TZOLTFlowDiagram::Select(TZOLTDiagramControl *Control, bool AddToSelection) {
    if (!AddToSelection || !FMultiSelect)
        for (TZOLTDiagramControl *Other : Selection())
            if (Other != Control) {
                Other->FSelected = false;
                Other->Changed();
            }
    if (Control) {
        Control->FSelected = true;
        Control->Changed();
    }
    SelectionChanged();
}

void TZOLTFlowDiagram::ClearSelection() {
    if (Selection().isEmpty())
        return;
    Select(nullptr);
}

void TZOLTFlowDiagram::SelectionChanged() {
    if (OnSelectionChange)
        OnSelectionChange();
}

// -- insertion ------------------------------------------------------------------------------------

void TZOLTFlowDiagram::StartInsertBlock(TZOLTDiagramBlockKind Kind) {
    FInsertMode = TZOLTDiagramInsertMode::imBlock;
    FInsertKind = Kind;
    // A block insertion ends after one click; the next block needs a new call.
    FKeepInserting = false;
    viewport()->setCursor(Qt::CrossCursor);
}

void TZOLTFlowDiagram::StartInsertLine(const QString &LineClass, bool KeepInserting) {
    FInsertMode = TZOLTDiagramInsertMode::imLine;
    FInsertLineClass = LineClass;
    FKeepInserting = KeepInserting;
    FLineStart = nullptr;
    viewport()->setCursor(Qt::CrossCursor);
}

void TZOLTFlowDiagram::CancelInsert() {
    FInsertMode = TZOLTDiagramInsertMode::imNone;
    FLineStart = nullptr;
    viewport()->unsetCursor();
}

// Tests the rectangle and not the outline, so a click in the empty corner beside a diamond still
// hits the decision. The rectangle is widened by 3 so that the outer half of a link point counts
// too.
TZOLTDiagramBlock *TZOLTFlowDiagram::BlockAt(const QPointF &ScenePos) const {
    // The topmost: the last added.
    for (auto It = FBlocks.rbegin(); It != FBlocks.rend(); ++It)
        if ((*It)
                ->FRect
                .adjusted(-LinkPointRadius, -LinkPointRadius, LinkPointRadius, LinkPointRadius)
                .contains(ScenePos))
            return It->get();
    return nullptr;
}

TZOLTDiagramControl *TZOLTFlowDiagram::ControlAt(const QPointF &ScenePos) const {
    // Blocks are asked first because they are drawn over the wires.
    if (TZOLTDiagramBlock *Block = BlockAt(ScenePos))
        return Block;
    for (auto It = FLines.rbegin(); It != FLines.rend(); ++It)
        if ((*It)->FItem && (*It)->FItem->shape().contains(ScenePos))
            return It->get();
    return nullptr;
}

void TZOLTFlowDiagram::mousePressEvent(QMouseEvent *Event) {
    bool Handled = false;
    Guarded([&] {
        const QPointF Pos = mapToScene(Event->position().toPoint());
        switch (FInsertMode) {
        case TZOLTDiagramInsertMode::imBlock: {
            const QSizeF Size = FInsertKind == TZOLTDiagramBlockKind::bkDecision ? QSizeF(120, 70)
                                                                                 : QSizeF(120, 50);
            // The click gives the top left corner of the new block, not its middle.
            TZOLTDiagramBlock *Block = AddBlock(FInsertKind, QRectF(Pos, Size));
            // Insertion mode ends before OnInsertDone, so the handler may start the next insertion
            // without having it cancelled here.
            CancelInsert();
            Select(Block);
            if (OnInsertDone)
                OnInsertDone();
            Handled = true;
            break;
        }
        case TZOLTDiagramInsertMode::imLine:
            // The press fixes the source and the release the target. A press beside the blocks
            // leaves FLineStart null, and the release then makes no wire.
            FLineStart = BlockAt(Pos);
            if (FLineStart)
                FLineStartPoint = FLineStart->NearestLinkPoint(Pos);
            Handled = true;
            break;
        case TZOLTDiagramInsertMode::imNone: {
            // A plain press on a control already selected leaves the selection as it is. Handled
            // stays false in this mode, so the view gets the event too and can start dragging the
            // block.
            TZOLTDiagramControl *Control = ControlAt(Pos);
            const bool Add = Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
            if (!Control)
                ClearSelection();
            else if (Add && Control->FSelected) {
                Control->FSelected = false;
                Select(nullptr, true);
            } else if (!Control->FSelected || Add)
                Select(Control, Add);
            break;
        }
        }
    });
    if (!Handled)
        QGraphicsView::mousePressEvent(Event);
}

void TZOLTFlowDiagram::mouseReleaseEvent(QMouseEvent *Event) {
    if (FInsertMode != TZOLTDiagramInsertMode::imLine) {
        QGraphicsView::mouseReleaseEvent(Event);
        return;
    }
    Guarded([&] {
        const QPointF Pos = mapToScene(Event->position().toPoint());
        // Emptied whatever follows. A release on empty space leaves insertion mode on, so the user
        // can try again. A release on the source block itself goes on to AddLine, where
        // OnLinkAccept may refuse it.
        TZOLTDiagramBlock *Source = std::exchange(FLineStart, nullptr);
        TZOLTDiagramBlock *Target = BlockAt(Pos);
        if (!Source || !Target)
            return;
        TZOLTDiagramLine *Line = AddLine(Source, FLineStartPoint, Target,
                                         Target->NearestLinkPoint(Pos), FInsertLineClass);
        // Reached also when AddLine returned null for a refused wire, so OnInsertDone says that
        // the attempt is over, not that a wire exists.
        if (!FKeepInserting)
            CancelInsert();
        if (Line)
            Select(Line);
        if (OnInsertDone)
            OnInsertDone();
    });
}

void TZOLTFlowDiagram::mouseDoubleClickEvent(QMouseEvent *Event) {
    Guarded([&] {
        if (OnDblClick)
            OnDblClick();
    });
    QGraphicsView::mouseDoubleClickEvent(Event);
}

void TZOLTFlowDiagram::keyPressEvent(QKeyEvent *Event) {
    if (Event->key() == Qt::Key_Delete && FDesignMode) {
        // A handler in OnDeleteKey replaces the deletion, and has to call DeleteSelected itself if
        // it wants it.
        Guarded([&] {
            if (OnDeleteKey)
                OnDeleteKey();
            else
                DeleteSelected();
        });
        return;
    }
    if (Event->key() == Qt::Key_Escape && FInsertMode != TZOLTDiagramInsertMode::imNone) {
        CancelInsert();
        return;
    }
    QGraphicsView::keyPressEvent(Event);
}

// Reached from a drag through itemChange and from SetBoundsRect. The wires store no coordinates,
// so it is enough to have them redrawn.
void TZOLTFlowDiagram::BlockMoved(TZOLTDiagramBlock *Block) {
    for (const auto &Line : FLines)
        if (Line->FSource == Block || Line->FTarget == Block)
            Line->Changed();
}

// -- looks ----------------------------------------------------------------------------------------

void TZOLTFlowDiagram::SetShowLinkPoints(bool Value) {
    FShowLinkPoints = Value;
    FScene->update();
}

void TZOLTFlowDiagram::SetShowGrid(bool Value) {
    FShowGrid = Value;
    FScene->update();
}

void TZOLTFlowDiagram::SetShowRulers(bool Value) {
    FShowRulers = Value;
    // The rulers are the top and left margins of the surface.
    setViewportMargins(Value ? 16 : 0, Value ? 16 : 0, 0, 0);
}

void TZOLTFlowDiagram::SetBackground(const QColor &Value) {
    FBackground = Value;
    FScene->update();
}

void TZOLTFlowDiagram::drawBackground(QPainter *Painter, const QRectF &Rect) {
    Painter->fillRect(Rect, FBackground);
    if (!FShowGrid)
        return;
    Painter->setPen(QPen(QColor(220, 220, 220), 0));
    // Rounded down to a multiple of GridStep, so the dots fall on the same places whichever part
    // is repainted: an area from 37 to 62 draws the columns 30, 40, 50 and 60.
    const qreal Left = std::floor(Rect.left() / GridStep) * GridStep;
    const qreal Top = std::floor(Rect.top() / GridStep) * GridStep;
    for (qreal X = Left; X < Rect.right(); X += GridStep)
        for (qreal Y = Top; Y < Rect.bottom(); Y += GridStep)
            Painter->drawPoint(QPointF(X, Y));
}

// -- running --------------------------------------------------------------------------------------

void TZOLTFlowDiagram::Run() {
    // A handler may call Run during a run; that inner call returns at once.
    if (FRunning)
        return;
    FRunPath.clear();
    TZOLTDiagramBlock *Block = nullptr;
    // The run begins at the first start block in the list. Without one the throw comes before
    // OnStart, and OnTerminate is not called either.
    for (const auto &B : FBlocks)
        if (B->FKind == TZOLTDiagramBlockKind::bkStart) {
            Block = B.get();
            break;
        }
    if (!Block)
        throw Exception(QStringLiteral("The chart has no start block."));
    FRunning = true;
    // FRunning is reset before OnTerminate, so that handler may start a new run. Finish serves
    // both ways out, the normal end and an exception.
    const auto Finish = [this] {
        FRunning = false;
        if (OnTerminate)
            OnTerminate();
    };
    try {
        if (OnStart)
            OnStart();
        int Steps = 0;
        while (Block) {
            // Wires may form a loop, which could keep the walk going for good; the limit turns
            // that into an exception. FRunPath then holds MaxRunSteps blocks.
            if (++Steps > MaxRunSteps)
                throw Exception(QStringLiteral("The chart did not reach an end after %1 blocks.")
                                    .arg(MaxRunSteps));
            FRunPath.append(Block);
            if (Block->FKind == TZOLTDiagramBlockKind::bkEnd)
                break;
            int Exit = -1;
            if (Block->FKind == TZOLTDiagramBlockKind::bkDecision) {
                // A decision without a handler answers false; with dsBottomRight that takes the
                // exit on the right.
                const bool Answer = Block->OnExecute && Block->OnExecute(Block);
                Exit = Answer ? Block->TrueExit() : Block->FalseExit();
            }
            // Start and action blocks pass -1 and follow their first wire, whatever point it
            // leaves from. If no wire fits, the run ends there without an error.
            const QList<TZOLTDiagramLine *> Out = Block->OutgoingLines(Exit);
            Block = Out.isEmpty() ? nullptr : Out.first()->FTarget;
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}
