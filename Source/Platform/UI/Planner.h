#pragma once

#include "UI/Controls.h"
#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/DateTime.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDropEvent;
class QImage;
class QPainter;
class TCustomImageList;
class TPlanner;

// A day planner: columns ("positions") side by side, each cut into cells of Unit minutes from
// 00:00 to 24:00, with items laid over the cells. It paints and hit-tests everything itself.
//
// Geometry, in viewport pixels: the header runs along the top (HeaderHeight()), the time sidebar
// down the left (SidebarWidth(), 43). Position p starts at SidebarWidth() + p * PositionWidth()
// less the horizontal scroll; cell c at HeaderHeight() + c * CellHeight() less the vertical one.
// An item covers its cells from the one its start falls in to the one its end reaches into (one
// cell at least). Items of a position that share cells stand side by side in lanes over the
// position's width less PositionGap(): lane k of n from k * w / n to (k + 1) * w / n. Lanes are
// given in order of start, then Key(), then the order the items were added, each item the first
// lane free at its start, so the same items always give the same picture.
// Entire-day items stand in the header of their position, 20 pixels a row under the 20 of the
// captions; the header is 20 high without any, else 20 x (most in a position) + 24.

// What a point of the viewport is over.
enum class TPlannerHitKind {
    phNone,       // past the last position or the last cell
    phCorner,     // the header over the sidebar
    phSidebar,    // the time sidebar (Cell says which row)
    phHeader,     // a position's caption or the free header below it
    phHeaderItem, // an entire-day item in the header
    phCell,       // a free cell
    phItem,       // an item's body
    phItemTop,    // within a few pixels of an item's top edge
    phItemBottom, // within a few pixels of its bottom edge
};

class TPlannerItem;

struct TPlannerHit {
    TPlannerHitKind Kind = TPlannerHitKind::phNone;
    int Position = -1;
    // The cell row under the point (grid and sidebar only), else -1.
    int Cell = -1;
    TPlannerItem *Item = nullptr;

    bool OnItem() const {
        return Kind == TPlannerHitKind::phItem || Kind == TPlannerHitKind::phItemTop ||
               Kind == TPlannerHitKind::phItemBottom || Kind == TPlannerHitKind::phHeaderItem;
    }
    bool OnCell() const { return Position >= 0 && Cell >= 0; }
};

// One appointment, event or block over the cells of a position. Times are times of day
// (fractions of a day); an end at or before the start ends at midnight.
class KVRTLUI_EXPORT TPlannerItem {
public:
    explicit TPlannerItem(TPlanner *owner);
    ~TPlannerItem();
    TPlannerItem(const TPlannerItem &) = delete;
    TPlannerItem &operator=(const TPlannerItem &) = delete;

    TPlanner *Planner() const { return FOwner; }

    TDateTime StartTime() const { return FStartTime; }
    TDateTime EndTime() const { return FEndTime; }
    void SetTimes(TDateTime start, TDateTime end);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    // The cells it covers: BeginCell() up to, not including, EndCell().
    int BeginCell() const;
    int EndCell() const;

    const QString &CaptionText() const { return FCaptionText; }
    void SetCaptionText(const QString &value);
    // The caption's font colour.
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor value);
    // Below the caption, wrapped.
    const QString &Text() const { return FText; }
    void SetText(const QString &value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The bar down the left edge; clNone for none.
    TColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TColor value);
    // Indexes into the planner's Images(), drawn before the caption.
    const QList<int> &ImageIndexes() const { return FImages; }
    void SetImageIndexes(const QList<int> &value);

    // It keeps its position when dragged.
    bool FixedPosition() const { return FFixedPosition; }
    void SetFixedPosition(bool value) { FFixedPosition = value; }
    // It cannot be resized.
    bool FixedSize() const { return FFixedSize; }
    void SetFixedSize(bool value) { FFixedSize = value; }
    // It keeps its times when dragged.
    bool FixedPlacement() const { return FFixedPlacement; }
    void SetFixedPlacement(bool value) { FFixedPlacement = value; }
    // Neither moved, resized nor deleted, but it can be selected.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // Shown in the header of its position instead of over its cells.
    bool EntireDay() const { return FEntireDay; }
    void SetEntireDay(bool value);

    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    // The order among items that start together.
    std::int64_t Key() const { return FKey; }
    void SetKey(std::int64_t value);
    // What the host keeps with it; not owned.
    TObject *Object() const { return FObject; }
    void SetObject(TObject *value) { FObject = value; }

    // Neither moved nor resized with the mouse or the keys.
    bool Movable() const;
    bool Sizable() const;

private:
    friend class TPlanner;
    void Changed(bool layout);

    TPlanner *FOwner;
    TDateTime FStartTime;
    TDateTime FEndTime;
    int FPosition = 0;
    QString FCaptionText;
    TColor FCaptionColor = clWindowText;
    QString FText;
    TColor FColor = clWhite;
    TColor FTrackColor = clBlue;
    QList<int> FImages;
    bool FFixedPosition = false;
    bool FFixedSize = false;
    bool FFixedPlacement = false;
    bool FReadOnly = false;
    bool FEntireDay = false;
    bool FSelected = false;
    std::int64_t FKey = 0;
    TObject *FObject = nullptr;
    // Filled by the layout: the rectangle in content coordinates (grid items: x from the first
    // position's left, y from the first cell's top; header items: y from the header's top).
    QRect FRect;
    int FSequence = 0;
};

// What one position shows beyond its items. The active cells run from ActiveStart up to, not
// including, ActiveEnd; -1 takes the planner's active hours unless the weekday is inactive.
struct TPlannerPosition {
    int ActiveStart = -1;
    int ActiveEnd = -1;
    // 0 (Sunday) to 6, or -1.
    int Weekday = -1;
    // The day shown; the now-line marks only a position of today or without a date (0).
    TDateTime Date;
};

// A move or a resize that the user asks for, offered to the host before it is done.
struct TPlannerItemChange {
    TPlannerItem *Item = nullptr;
    int OldPosition = 0;
    int NewPosition = 0;
    int OldBegin = 0, OldEnd = 0;
    int NewBegin = 0, NewEnd = 0;
    // The new cells' times: the start of NewBegin and the end of NewEnd - 1 (1.0 at midnight).
    TDateTime NewStartTime;
    TDateTime NewEndTime;
    bool ByKeyboard = false;
};

// One cell as the background callback gets it, after the planner's own fill and before the
// lines and items.
struct TPlannerCellDraw {
    int Position = 0;
    int Cell = 0;
    QRect Rect;
    bool Selected = false;
    bool Active = false;
};

class KVRTLUI_EXPORT TPlanner : public QAbstractScrollArea, public TControl {
    KV_CLASS(TPlanner, TControl)

public:
    explicit TPlanner(TComponent *owner = nullptr);
    ~TPlanner() override;

    // -- positions and cells
    int Positions() const { return int(FPositions.size()); }
    // Drops the selection when it falls outside; items keep their positions.
    void SetPositions(int value);
    const TPlannerPosition &PositionProps(int index) const;
    void SetPositionProps(int index, const TPlannerPosition &value);
    // Index 0 stands over the sidebar, index p + 1 over position p.
    const QStringList &HeaderCaptions() const { return FHeaderCaptions; }
    void SetHeaderCaptions(const QStringList &value);

    // Minutes a cell, 5 to 60 (others are taken to the nearer end).
    int Unit() const { return FUnit; }
    void SetUnit(int minutes);
    int CellCount() const;
    int CellHeight() const { return FCellHeight; }
    void SetCellHeight(int value);
    // 0 shares the width out (no position narrower than MinPositionWidth).
    int PositionWidth() const;
    void SetPositionWidth(int value);
    int MinPositionWidth() const { return FMinPositionWidth; }
    void SetMinPositionWidth(int value);
    int PositionGap() const { return FPositionGap; }
    void SetPositionGap(int value);
    int SidebarWidth() const { return FSidebarWidth; }
    int HeaderHeight() const;
    // Cell c covers [CellStartTime(c), CellStartTime(c + 1)); CellCount() starts at 1.0.
    TDateTime CellStartTime(int cell) const;
    // The cell a time of day falls in.
    int TimeToCell(TDateTime time) const;

    // The active hours of a position that sets none.
    TDateTime ActiveStartTime() const { return FActiveStartTime; }
    TDateTime ActiveEndTime() const { return FActiveEndTime; }
    void SetActiveTimes(TDateTime start, TDateTime end);
    bool CellActive(int position, int cell) const;
    // Bit 0 Sunday .. bit 6 Saturday.
    std::uint8_t InactiveDays() const { return FInactiveDays; }
    void SetInactiveDays(std::uint8_t days);

    // The now-line, from Clock() (the system's time unless set).
    bool ShowCurrentTime() const { return FShowCurrentTime; }
    void SetShowCurrentTime(bool value);
    void SetClock(std::function<TDateTime()> clock);

    // -- colours and fonts
    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor value);
    TColor InactiveColor() const { return FInactiveColor; }
    void SetInactiveColor(TColor value);
    TColor SelectColor() const { return FSelectColor; }
    TColor SelectFontColor() const { return FSelectFontColor; }
    void SetSelectColors(TColor color, TColor fontColor);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor value);
    TColor HeaderColor() const { return FHeaderColor; }
    TColor HeaderLineColor() const { return FHeaderLineColor; }
    void SetHeaderColors(TColor color, TColor lineColor);
    TColor NowColor() const { return FNowColor; }
    void SetNowColor(TColor value);
    const QFont &ItemFont() const { return FItemFont; }
    void SetItemFont(const QFont &value);
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);

    // -- items, in the order added
    int ItemCount() const { return int(FItems.size()); }
    TPlannerItem *Item(int index) const;
    TPlannerItem *AddItem();
    void DeleteItem(TPlannerItem *item);
    void ClearItems();
    // Changes between them are laid out and painted once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // Where the item shows in the viewport now; empty when it does not.
    QRect ItemRect(const TPlannerItem *item) const;

    // -- selection
    QList<TPlannerItem *> SelectedItems() const;
    // The item clicked or selected last, while it is selected.
    TPlannerItem *CurrentItem() const;
    void SelectItem(TPlannerItem *item, bool alone);
    void UnselectAll();
    int SelectedPosition() const { return FSelPosition; }
    int SelectedCell() const { return FSelCell; }
    void SelectCell(int position, int cell);
    // Selects the cell and scrolls it to the third visible row (the top rows stay for the
    // first three).
    void GotoCell(int position, int cell);
    int TopCell() const;
    void SetTopCell(int cell);

    TPlannerHit HitTest(const QPoint &viewportPoint) const;
    // The current view as the viewport shows it, at the viewport's size.
    void PaintTo(QPainter &painter) const;
    QImage ToImage() const;

    // -- events. A move or resize the user asks for is offered first (false refuses it and
    // leaves the item), then done, then told.
    std::function<bool(const TPlannerItemChange &)> OnItemMoving;
    std::function<void(const TPlannerItemChange &)> OnItemMoved;
    std::function<bool(const TPlannerItemChange &)> OnItemSizing;
    std::function<void(const TPlannerItemChange &)> OnItemSized;
    // Any change of the items selected or of the selected cell.
    std::function<void()> OnSelectionChanged;
    std::function<void(TPlannerItem &)> OnItemDblClick;
    std::function<void(int position, int cell)> OnDblClick;
    // After the right click has selected what it is on; global screen point.
    std::function<void(const TPlannerHit &, const QPoint &globalPos)> OnRightClick;
    // The Delete key over the current item (not a read-only one); the host removes it.
    std::function<void(TPlannerItem &)> OnItemDelete;
    // The hint of an item as rich text; it starts as the caption, escaped.
    std::function<void(TPlannerItem &, QString &html)> OnItemHint;
    std::function<void(QPainter &, const TPlannerCellDraw &)> OnBackgroundDraw;
    // A drag of another widget over a cell; without the callback every drag is refused, and
    // one outside the cells always is.
    std::function<bool(const QDropEvent &, const TPlannerHit &)> OnDragOver;
    std::function<void(const QDropEvent &, const TPlannerHit &)> OnDragDrop;

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TPlannerItem;
    struct TDrag;

    void ItemChanged(bool layout);
    void Changed(bool layout);
    void Layout() const;
    void UpdateScrollBars();
    int ContentLeft() const;
    int GridTop() const;
    int GridHeight() const;
    int PositionLeft(int position) const;
    QRect ViewRect(const TPlannerItem &item) const;
    int CellAt(int y) const;
    int PositionAt(int x) const;
    void SelectionChanged();
    void SetCurrent(TPlannerItem *item);
    void PaintHeader(QPainter &painter) const;
    void PaintSidebar(QPainter &painter) const;
    void PaintGrid(QPainter &painter) const;
    void PaintItem(QPainter &painter, const TPlannerItem &item, const QRect &rect,
                   bool header) const;
    void PaintNowLine(QPainter &painter) const;
    bool Offer(TPlannerItemChange &change, bool resize);
    TPlannerItemChange ChangeOf(TPlannerItem &item, int position, int begin, int end,
                                bool byKeyboard) const;
    void DragTo(const QPoint &point);
    void FinishDrag();
    bool ShowHint(const QPoint &point, const QPoint &globalPos);
    bool AcceptDrag(QDropEvent &event);
    void KeyMove(TPlannerItem &item, int dPosition, int dCell, bool resize);

    std::vector<TPlannerPosition> FPositions;
    QStringList FHeaderCaptions;
    int FUnit = 30;
    int FCellHeight = 20;
    int FPositionWidth = 0;
    int FMinPositionWidth = 60;
    int FPositionGap = 5;
    int FSidebarWidth = 43;
    TDateTime FActiveStartTime;
    TDateTime FActiveEndTime;
    std::uint8_t FInactiveDays = 0;
    bool FShowCurrentTime = false;
    std::function<TDateTime()> FClock;
    TColor FActiveColor = clWhite;
    TColor FInactiveColor = TColor(0xE0E0E0);
    TColor FSelectColor = clHighlight;
    TColor FSelectFontColor = clHighlightText;
    TColor FLineColor = TColor(0xD0D0D0);
    TColor FHeaderColor = clBtnFace;
    TColor FHeaderLineColor = clBtnShadow;
    TColor FNowColor = clRed;
    QFont FItemFont;
    TCustomImageList *FImages = nullptr;

    std::vector<std::unique_ptr<TPlannerItem>> FItems;
    int FSequence = 0;
    int FUpdateCount = 0;
    bool FPendingLayout = false;
    mutable bool FLayoutDirty = true;
    mutable int FHeaderRows = 0;

    TPlannerItem *FCurrent = nullptr;
    int FSelPosition = -1;
    int FSelCell = -1;
    std::unique_ptr<TDrag> FDrag;
    class QTimer *FNowTimer = nullptr;
};
