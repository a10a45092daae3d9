#pragma once

#include "KVLibGlobal.h"

#include <QColor>
#include <QGraphicsView>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsScene;
class TZOLTFlowDiagram;

// A live flow-chart diagram on a graphics view: blocks (start, end, decision, action) joined by
// wires from a link point of one block to a link point of another. Blocks can be inserted by a
// click, wires by dragging from one block to another; "running" walks the chart from the start
// block along the wires, asking each decision block which exit to take.

enum class TZOLTDiagramBlockKind { bkAction, bkDecision, bkStart, bkEnd };
// Where a decision's exits are: the first side is the true exit, the second the false one.
enum class TZOLTDecisionShape {
    dsBottomRight,
    dsRightBottom,
    dsLeftRight,
    dsRightLeft,
    dsBottomLeft,
    dsLeftBottom
};
enum class TZOLTDiagramSide { sdTop, sdBottom, sdLeft, sdRight };
// What a click on the surface does.
enum class TZOLTDiagramInsertMode { imNone, imBlock, imLine };

class KVLIB_EXPORT TZOLTDiagramControl {
public:
    explicit TZOLTDiagramControl(TZOLTFlowDiagram *Diagram);
    TZOLTDiagramControl(const TZOLTDiagramControl &) = delete;
    TZOLTDiagramControl &operator=(const TZOLTDiagramControl &) = delete;
    virtual ~TZOLTDiagramControl();

    TZOLTFlowDiagram *Diagram() const { return FDiagram; }
    bool Selected() const { return FSelected; }
    // Whatever the owner of the diagram hangs on the control (not owned).
    void *Data = nullptr;

protected:
    friend class TZOLTFlowDiagram;
    // Redraws the control's item.
    virtual void Changed() = 0;

    TZOLTFlowDiagram *FDiagram;
    bool FSelected = false;
    int FID = 0;
};

class TZOLTDiagramLine;

class KVLIB_EXPORT TZOLTDiagramBlock : public TZOLTDiagramControl {
public:
    TZOLTDiagramBlock(TZOLTFlowDiagram *Diagram, TZOLTDiagramBlockKind Kind, const QRectF &Rect);
    ~TZOLTDiagramBlock() override;

    TZOLTDiagramBlockKind Kind() const { return FKind; }
    QRectF BoundsRect() const { return FRect; }
    void SetBoundsRect(const QRectF &Rect);

    // The lines of text, the first drawn bold when FirstLineBold.
    QStringList TextLines() const { return FTextLines; }
    void SetTextLines(const QStringList &Lines);
    bool FirstLineBold() const { return FFirstLineBold; }
    void SetFirstLineBold(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    QColor SelColor() const { return FSelColor; }
    void SetSelColor(const QColor &Value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value);
    QColor BorderColor() const { return FBorderColor; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorder(const QColor &Color, int Width);
    // Restricted: the user may move the block but not resize it.
    bool Resizable() const { return FResizable; }
    void SetResizable(bool Value) { FResizable = Value; }

    // Start: one (bottom, out); end: one (top, in); others: top, bottom, left, right.
    int LinkPointCount() const;
    TZOLTDiagramSide LinkPointSide(int Index) const;
    QPointF LinkPoint(int Index) const;
    // The link point nearest to a point of the surface.
    int NearestLinkPoint(const QPointF &Point) const;

    // -- decisions
    TZOLTDecisionShape Shape() const { return FShape; }
    void SetShape(TZOLTDecisionShape Value) { FShape = Value; }
    int TrueExit() const;
    int FalseExit() const;
    // Asked while the chart runs: true takes the true exit. None: false.
    std::function<bool(TZOLTDiagramBlock *Block)> OnExecute;

    // The wires leaving the block at the link point (-1: any), in the order they were made.
    QList<TZOLTDiagramLine *> OutgoingLines(int LinkPoint = -1) const;

private:
    friend class TZOLTFlowDiagram;
    class TItem;
    void Changed() override;
    // Text, colours, border, shadow, resizing and shape of Source.
    void AssignLooks(const TZOLTDiagramBlock &Source);

    TZOLTDiagramBlockKind FKind;
    QRectF FRect;
    QStringList FTextLines;
    bool FFirstLineBold = false;
    QColor FColor = Qt::white;
    QColor FSelColor = QColor(0, 120, 215);
    bool FShadow = false;
    QColor FBorderColor = Qt::black;
    int FBorderWidth = 1;
    bool FResizable = true;
    TZOLTDecisionShape FShape = TZOLTDecisionShape::dsBottomRight;
    TItem *FItem = nullptr;
};

class KVLIB_EXPORT TZOLTDiagramLine : public TZOLTDiagramControl {
public:
    TZOLTDiagramLine(TZOLTFlowDiagram *Diagram, TZOLTDiagramBlock *Source, int SourcePoint,
                     TZOLTDiagramBlock *Target, int TargetPoint);
    ~TZOLTDiagramLine() override;

    TZOLTDiagramBlock *Source() const { return FSource; }
    int SourcePoint() const { return FSourcePoint; }
    TZOLTDiagramBlock *Target() const { return FTarget; }
    int TargetPoint() const { return FTargetPoint; }
    // The class of line the diagram was told to insert ("TDFDDataFlowLine" ...).
    QString LineClass;
    QColor Color = Qt::black;

private:
    friend class TZOLTFlowDiagram;
    friend class TZOLTDiagramBlock;
    class TItem;
    void Changed() override;

    TZOLTDiagramBlock *FSource;
    int FSourcePoint;
    TZOLTDiagramBlock *FTarget;
    int FTargetPoint;
    TItem *FItem = nullptr;
};

class KVLIB_EXPORT TZOLTFlowDiagram : public QGraphicsView {
    Q_OBJECT

public:
    // A run that goes round without reaching an end is stopped after so many blocks.
    static constexpr int MaxRunSteps = 10000;

    explicit TZOLTFlowDiagram(QWidget *Parent = nullptr);
    ~TZOLTFlowDiagram() override;

    // -- the controls, in the order they were added
    const std::vector<std::unique_ptr<TZOLTDiagramBlock>> &Blocks() const { return FBlocks; }
    const std::vector<std::unique_ptr<TZOLTDiagramLine>> &Lines() const { return FLines; }
    int ControlCount() const { return int(FBlocks.size() + FLines.size()); }

    TZOLTDiagramBlock *AddBlock(TZOLTDiagramBlockKind Kind, const QRectF &Rect);
    // A wire; nullptr when OnLinkAccept refuses it. Both ends must be blocks of this diagram.
    TZOLTDiagramLine *AddLine(TZOLTDiagramBlock *Source, int SourcePoint, TZOLTDiagramBlock *Target,
                              int TargetPoint, const QString &LineClass = QString());
    // A block goes with its wires (each removed first, OnRemoved for each).
    void RemoveControl(TZOLTDiagramControl *Control);
    void DeleteSelected();
    // Everything, without undo and without OnRemoved.
    void Clear();

    // -- selection
    QList<TZOLTDiagramControl *> Selection() const;
    QList<TZOLTDiagramBlock *> SelectedBlocks() const;
    void Select(TZOLTDiagramControl *Control, bool AddToSelection = false);
    void ClearSelection();
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }

    // -- insertion by the user
    TZOLTDiagramInsertMode InsertMode() const { return FInsertMode; }
    void StartInsertBlock(TZOLTDiagramBlockKind Kind);
    // With KeepInserting the mode stays after each line until CancelInsert.
    void StartInsertLine(const QString &LineClass, bool KeepInserting = false);
    void CancelInsert();

    // -- undo of insertions and removals
    bool CanUndo() const { return !FUndo.empty(); }
    void Undo();
    // Forgets what could be undone: after a chart was set up by code.
    void ClearUndo() { FUndo.clear(); }

    // -- looks
    bool ShowLinkPoints() const { return FShowLinkPoints; }
    void SetShowLinkPoints(bool Value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool ShowRulers() const { return FShowRulers; }
    void SetShowRulers(bool Value);
    QColor Background() const { return FBackground; }
    void SetBackground(const QColor &Value);
    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool Value) { FDesignMode = Value; }

    // -- running
    // From the start block along the wires: an action block leaves by its first wire, a
    // decision by its true or false exit as OnExecute answers, an end block (or a block with no
    // way on) ends the run. OnStart and OnTerminate come around it, also when it fails.
    void Run();
    bool Running() const { return FRunning; }
    // The blocks the last run went through, in order.
    const QList<TZOLTDiagramBlock *> &RunPath() const { return FRunPath; }

    // -- events
    std::function<void(TZOLTDiagramControl *Control)> OnInserted;
    std::function<void(TZOLTDiagramControl *Control)> OnRemoved;
    std::function<void(TZOLTDiagramBlock *Source, TZOLTDiagramBlock *Target, bool &Accept)>
        OnLinkAccept;
    std::function<void()> OnSelectionChange;
    std::function<void()> OnDblClick;
    std::function<void()> OnStart;
    std::function<void()> OnTerminate;
    // After the user inserted a control (the insert mode is over unless it keeps inserting).
    std::function<void()> OnInsertDone;
    // The Delete key in design mode; none: the selection is deleted at once.
    std::function<void()> OnDeleteKey;

    // For the items: a control's item moved or was clicked.
    void BlockMoved(TZOLTDiagramBlock *Block);

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void drawBackground(QPainter *Painter, const QRectF &Rect) override;

private:
    using TUndoStep = std::function<void()>;

    TZOLTDiagramBlock *FindBlock(int ID) const;
    TZOLTDiagramLine *FindLine(int ID) const;
    // The same for blocks and wires: List is FBlocks or FLines.
    template <class T> static T *FindByID(const std::vector<std::unique_ptr<T>> &List, int ID);
    template <class T>
    static bool Owns(const std::vector<std::unique_ptr<T>> &List, const T *Control);
    // Into the scene and List, undone by removing it again; OnInserted.
    template <class T> T *Adopt(std::vector<std::unique_ptr<T>> &List, std::unique_ptr<T> Control);
    // Out of List once its removal is recorded; a selected one changes the selection.
    template <class T> void Discard(std::vector<std::unique_ptr<T>> &List, T *Control);
    // Looks: the appearance of a block brought back by undo.
    TZOLTDiagramBlock *InsertBlock(TZOLTDiagramBlockKind Kind, const QRectF &Rect, int ID,
                                   const TZOLTDiagramBlock *Looks);
    TZOLTDiagramLine *InsertLine(TZOLTDiagramBlock *Source, int SourcePoint,
                                 TZOLTDiagramBlock *Target, int TargetPoint,
                                 const QString &LineClass, int ID);

    TZOLTDiagramBlock *BlockAt(const QPointF &ScenePos) const;
    TZOLTDiagramControl *ControlAt(const QPointF &ScenePos) const;
    void RemoveLine(TZOLTDiagramLine *Line, std::vector<TUndoStep> &Undo);
    void RemoveBlock(TZOLTDiagramBlock *Block, std::vector<TUndoStep> &Undo);
    void PushUndo(std::vector<TUndoStep> Steps);
    void SelectionChanged();

    QGraphicsScene *FScene;
    std::vector<std::unique_ptr<TZOLTDiagramBlock>> FBlocks;
    std::vector<std::unique_ptr<TZOLTDiagramLine>> FLines;
    // Each entry undoes one user action, its steps in order.
    std::vector<std::vector<TUndoStep>> FUndo;
    bool FRecordUndo = true;
    int FNextID = 0;
    bool FMultiSelect = true;
    TZOLTDiagramInsertMode FInsertMode = TZOLTDiagramInsertMode::imNone;
    TZOLTDiagramBlockKind FInsertKind = TZOLTDiagramBlockKind::bkAction;
    QString FInsertLineClass;
    bool FKeepInserting = false;
    TZOLTDiagramBlock *FLineStart = nullptr;
    int FLineStartPoint = 0;
    bool FShowLinkPoints = true;
    bool FShowGrid = false;
    bool FShowRulers = false;
    QColor FBackground = Qt::white;
    bool FDesignMode = true;
    bool FRunning = false;
    QList<TZOLTDiagramBlock *> FRunPath;
};
