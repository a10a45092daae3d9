/*
 * Draws and edits a day planner, with positions as columns, time cells running down, a sidebar of
 * hours and a header that also holds entire-day items. Setters store a value and go through
 * Changed, which marks the layout dirty when geometry is affected and then refreshes at once or
 * leaves that to EndUpdate. Layout turns item times into content rectangles on demand, and
 * painting and hit testing read them through ViewRect, which adds the scroll offset. Mouse and
 * keyboard edits both build a change with ChangeOf and pass it to Offer, where a handler may
 * refuse before the item is altered. The drag state and the current item are raw pointers into
 * FItems, so they must be cleared before an item goes.
 */
#include "UI/Planner.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TPlanner, TControl)

namespace {

constexpr qint64 PlannerMSecsPerDay = 86400000;
// Pixel height of the caption row, and also of each entire-day row stacked beneath it.
constexpr int PlannerHeaderRow = 20;
// Width of an item's track bar.
constexpr int PlannerTrackWidth = 5;

// Milliseconds into the day of a time of day.
qint64 PlannerDayMSecs(TDateTime time) {
    // The floor drops the date. The modulo catches a fraction so close to 1 that rounding gives
    // 86400000, which becomes 0 instead of a time outside the day. 08:30 gives 30600000.
    const double value = time.Value();
    return std::llround((value - std::floor(value)) * double(PlannerMSecsPerDay)) %
           PlannerMSecsPerDay;
}

// An item's end in milliseconds: at or before the start it is midnight.
qint64 PlannerEndMSecs(TDateTime start, TDateTime end) {
    // Dates play no part here: 09:00 to 17:00 gives 61200000, while 22:00 to 06:00 gives 86400000.
    // An end stored as 1.0 reads as 0 and so comes back as the full day, which CellStartTime
    // relies on.
    const qint64 s = PlannerDayMSecs(start), e = PlannerDayMSecs(end);
    return e <= s ? PlannerMSecsPerDay : e;
}

// System colours come from the application's palette.
QColor PlannerColor(TColor color) {
    return ColorToQColor(color);
}

} // namespace

// -- items -------------------------------------------------------------------------------------

TPlannerItem::TPlannerItem(TPlanner *owner)
    : FOwner(owner) {}

TPlannerItem::~TPlannerItem() = default;

// Pass true when the rectangle, the sort order or the header height may change, and false when a
// repaint is enough.
void TPlannerItem::Changed(bool layout) {
    if (FOwner)
        FOwner->ItemChanged(layout);
}

// Both times are stored before the single notification, so no layout runs with the new start and
// the old end.
void TPlannerItem::SetTimes(TDateTime start, TDateTime end) {
    FStartTime = start;
    FEndTime = end;
    Changed(true);
}

// The value is not range checked. An item whose position does not exist keeps a null rectangle in
// Layout and is neither painted nor hit until SetPositions adds that position.
void TPlannerItem::SetPosition(int value) {
    FPosition = value;
    Changed(true);
}

// Rounds the start down to a cell: with 30 minute units 09:10 is 33000000 / 1800000, cell 18. The
// owner must be set, because the unit and the cell count come from it.
int TPlannerItem::BeginCell() const {
    const qint64 unit = qint64(FOwner->Unit()) * 60000;
    return std::clamp(int(PlannerDayMSecs(FStartTime) / unit), 0, FOwner->CellCount() - 1);
}

// Rounds the end up and returns the cell after the last one covered. With 30 minute units 09:10 to
// 10:05 ends at 21, so the item covers cells 18 to 20. The lower clamp gives even the shortest
// item one cell.
int TPlannerItem::EndCell() const {
    const qint64 unit = qint64(FOwner->Unit()) * 60000;
    const int end = int((PlannerEndMSecs(FStartTime, FEndTime) + unit - 1) / unit);
    return std::clamp(end, BeginCell() + 1, FOwner->CellCount());
}

void TPlannerItem::SetCaptionText(const QString &value) {
    FCaptionText = value;
    Changed(false);
}

void TPlannerItem::SetCaptionColor(TColor value) {
    FCaptionColor = value;
    Changed(false);
}

void TPlannerItem::SetText(const QString &value) {
    FText = value;
    Changed(false);
}

void TPlannerItem::SetColor(TColor value) {
    FColor = value;
    Changed(false);
}

void TPlannerItem::SetTrackColor(TColor value) {
    FTrackColor = value;
    Changed(false);
}

void TPlannerItem::SetImageIndexes(const QList<int> &value) {
    FImages = value;
    Changed(false);
}

// Moves the item between the grid and the header, which can change the header height and with it
// the scroll range.
void TPlannerItem::SetEntireDay(bool value) {
    FEntireDay = value;
    Changed(true);
}

// Sets the flag alone; unlike SelectItem it neither unselects other items nor makes this one
// current.
void TPlannerItem::SetSelected(bool value) {
    FSelected = value;
    Changed(false);
}

// The key breaks ties between equal start times, so a new one can swap lanes and needs a fresh
// layout.
void TPlannerItem::SetKey(std::int64_t value) {
    FKey = value;
    Changed(true);
}

// True while at least one direction is free. DragTo and KeyMove then test FFixedPosition and
// FFixedPlacement separately, so an item may move along one axis only.
bool TPlannerItem::Movable() const {
    return !FReadOnly && !FEntireDay && !(FFixedPosition && FFixedPlacement);
}

bool TPlannerItem::Sizable() const {
    return !FReadOnly && !FEntireDay && !FFixedSize;
}

// -- the planner -------------------------------------------------------------------------------

// A press on an item that may become a move or a resize once the mouse travels.
struct TPlanner::TDrag {
    // Move shifts both ends and may change the position; Top and Bottom shift one edge and leave
    // the other where it is.
    enum class TMode { Move, Top, Bottom } Mode = TMode::Move;
    // Points into FItems; DeleteItem and ClearItems drop the drag so that this never outlives its
    // item.
    TPlannerItem *Item = nullptr;
    QPoint Press;
    // Stays false until the mouse has travelled the system's drag distance; a press released
    // before that changes no times.
    bool Started = false;
    // The item's begin cell less the cell pressed.
    int Grab = 0;
    // Where the item would land, with End one past the last cell. The item itself keeps its old
    // values until Offer accepts the change.
    int Position = 0, Begin = 0, End = 0;
};

// Times are fractions of a day, so the active hours start out as 08:00 to 20:00.
TPlanner::TPlanner(TComponent *owner)
    : QAbstractScrollArea(nullptr)
    , TControl(owner, this)
    , FActiveStartTime(8.0 / 24)
    , FActiveEndTime(20.0 / 24)
    , FClock([] { return Now(); })
    , FItemFont(QStringLiteral("Arial"), 8) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Delivers mouse moves with no button held, which mouseMoveEvent needs to show the sizing
    // cursor over an item's edge.
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Caption 0 belongs to the corner above the sidebar, and position p uses caption p + 1.
    FHeaderCaptions << QString();
    FNowTimer = new QTimer(this);
    // One repaint a minute is enough to move the current time line. SetShowCurrentTime starts and
    // stops this timer.
    FNowTimer->setInterval(60000);
    connect(FNowTimer, &QTimer::timeout, this, [this] { viewport()->update(); });
}

// The drag and the current item refer to items in FItems, so both are let go before the items are
// destroyed.
TPlanner::~TPlanner() {
    FDrag.reset();
    FCurrent = nullptr;
    FItems.clear();
}

void TPlanner::ItemChanged(bool layout) {
    Changed(layout);
}

void TPlanner::Changed(bool layout) {
    // The flag is set before the early return below, so a Layout call made inside an update block
    // still computes fresh rectangles.
    if (layout)
        FLayoutDirty = true;
    if (FUpdateCount > 0) {
        // Set for repaint-only changes too, since EndUpdate uses it to decide whether there is
        // anything to refresh.
        FPendingLayout = true;
        return;
    }
    if (layout)
        UpdateScrollBars();
    viewport()->update();
}

// Blocks may nest; the refresh waits for the outermost EndUpdate.
void TPlanner::BeginUpdate() {
    ++FUpdateCount;
}

void TPlanner::EndUpdate() {
    // The count is tested before it is lowered, so a surplus EndUpdate has no effect and cannot
    // make the count negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPendingLayout) {
        FPendingLayout = false;
        UpdateScrollBars();
        viewport()->update();
    }
}

// Growing adds positions with default properties and shrinking drops the last ones. Items are not
// deleted with their position: they stay in FItems without a rectangle.
void TPlanner::SetPositions(int value) {
    FPositions.resize(size_t(std::max(0, value)));
    // The selected cell goes together with its position, because a cell is drawn as selected only
    // where both match.
    if (FSelPosition >= Positions()) {
        FSelPosition = -1;
        FSelCell = -1;
    }
    Changed(true);
}

// An index out of range yields a shared default record, so callers need no check of their own. Do
// not hold the reference across SetPositions, which may move the records.
const TPlannerPosition &TPlanner::PositionProps(int index) const {
    static const TPlannerPosition none;
    return index >= 0 && index < Positions() ? FPositions[size_t(index)] : none;
}

void TPlanner::SetPositionProps(int index, const TPlannerPosition &value) {
    if (index < 0 || index >= Positions())
        return;
    FPositions[size_t(index)] = value;
    // A repaint is enough, because Layout depends on the number of positions and not on their
    // properties.
    Changed(false);
}

void TPlanner::SetHeaderCaptions(const QStringList &value) {
    FHeaderCaptions = value;
    Changed(false);
}

// Items keep their times; their cells are worked out again from the new unit at the next layout.
void TPlanner::SetUnit(int minutes) {
    FUnit = std::clamp(minutes, 5, 60);
    // A coarser unit has fewer cells. Going from 15 to 60 minutes leaves 24, so a selected cell 90
    // becomes 23, while a selected cell 10 keeps its number and now stands for 10:00 instead of
    // 02:30.
    if (FSelCell >= CellCount())
        FSelCell = CellCount() - 1;
    Changed(true);
}

int TPlanner::CellCount() const {
    // Rounded up, so a unit that does not divide the day gets a shorter last cell: 50 minutes
    // gives 29 cells, the last covering 40 minutes.
    return (1440 + FUnit - 1) / FUnit;
}

void TPlanner::SetCellHeight(int value) {
    // The lower limit also keeps the many divisions by FCellHeight away from zero.
    FCellHeight = std::max(4, value);
    Changed(true);
}

// A fixed width wins. Otherwise the positions share the room beside the sidebar, so 600 pixels and
// 4 positions give 150 each, until the minimum width takes over and the horizontal scroll bar
// comes into use.
int TPlanner::PositionWidth() const {
    if (FPositionWidth > 0)
        return FPositionWidth;
    const int room = viewport()->width() - FSidebarWidth;
    return std::max(FMinPositionWidth, room / std::max(1, Positions()));
}

// Zero or less goes back to sharing the viewport's width.
void TPlanner::SetPositionWidth(int value) {
    FPositionWidth = std::max(0, value);
    Changed(true);
}

void TPlanner::SetMinPositionWidth(int value) {
    FMinPositionWidth = std::max(10, value);
    Changed(true);
}

// The gap is a strip at the right of each position that items leave free, so a click there reaches
// the cell even when items fill the rest.
void TPlanner::SetPositionGap(int value) {
    FPositionGap = std::max(0, value);
    Changed(true);
}

int TPlanner::HeaderHeight() const {
    // FHeaderRows is counted by Layout, so the layout must be current before it is read. No
    // entire-day items gives 20 pixels, two rows of them give 20 * 2 + 24 = 64.
    Layout();
    return FHeaderRows == 0 ? PlannerHeaderRow : PlannerHeaderRow * FHeaderRows + 24;
}

TDateTime TPlanner::CellStartTime(int cell) const {
    // The end of the last cell is 1.0, the closing midnight. Without this, 50 minute units would
    // turn cell 29 into 1450 minutes, past the end of the day.
    if (cell >= CellCount())
        return TDateTime(1.0);
    return TDateTime(double(std::max(0, cell) * FUnit) / 1440.0);
}

int TPlanner::TimeToCell(TDateTime time) const {
    return std::clamp(int(PlannerDayMSecs(time) / (qint64(FUnit) * 60000)), 0, CellCount() - 1);
}

void TPlanner::SetActiveTimes(TDateTime start, TDateTime end) {
    FActiveStartTime = start;
    FActiveEndTime = end;
    Changed(false);
}

// The first rule that applies decides: the position's own cell range, then an inactive weekday,
// then the common active hours.
bool TPlanner::CellActive(int position, int cell) const {
    const TPlannerPosition &props = PositionProps(position);
    // This range is given in cells, not times, so it covers other hours after SetUnit.
    if (props.ActiveStart >= 0 && props.ActiveEnd >= 0)
        return cell >= props.ActiveStart && cell < props.ActiveEnd;
    // Bit n stands for weekday n, so 0x41 makes days 0 and 6 inactive. A position with a weekday
    // outside 0 to 6 skips the test.
    if (props.Weekday >= 0 && props.Weekday < 7 && (FInactiveDays >> props.Weekday) & 1)
        return false;
    const qint64 unit = qint64(FUnit) * 60000;
    // Rounded up like an item's end: with 30 minute units, active hours ending at 17:10 still
    // include cell 34, which starts at 17:00.
    const int end = int((PlannerEndMSecs(FActiveStartTime, FActiveEndTime) + unit - 1) / unit);
    return cell >= TimeToCell(FActiveStartTime) && cell < end;
}

void TPlanner::SetInactiveDays(std::uint8_t days) {
    // Keeps the seven weekday bits and drops the eighth.
    FInactiveDays = days & 0x7F;
    Changed(false);
}

void TPlanner::SetShowCurrentTime(bool value) {
    FShowCurrentTime = value;
    if (value)
        FNowTimer->start();
    else
        FNowTimer->stop();
    Changed(false);
}

void TPlanner::SetClock(std::function<TDateTime()> clock) {
    // A null function brings back Now, so FClock stays callable.
    FClock = clock ? std::move(clock) : [] { return Now(); };
    Changed(false);
}

void TPlanner::SetActiveColor(TColor value) {
    FActiveColor = value;
    Changed(false);
}

void TPlanner::SetInactiveColor(TColor value) {
    FInactiveColor = value;
    Changed(false);
}

void TPlanner::SetSelectColors(TColor color, TColor fontColor) {
    FSelectColor = color;
    FSelectFontColor = fontColor;
    Changed(false);
}

void TPlanner::SetLineColor(TColor value) {
    FLineColor = value;
    Changed(false);
}

void TPlanner::SetHeaderColors(TColor color, TColor lineColor) {
    FHeaderColor = color;
    FHeaderLineColor = lineColor;
    Changed(false);
}

void TPlanner::SetNowColor(TColor value) {
    FNowColor = value;
    Changed(false);
}

void TPlanner::SetItemFont(const QFont &value) {
    FItemFont = value;
    Changed(false);
}

void TPlanner::SetImages(TCustomImageList *value) {
    FImages = value;
    // No layout is needed: rectangles come from times, and PaintItem measures the images while
    // drawing.
    Changed(false);
}

TPlannerItem *TPlanner::Item(int index) const {
    return index >= 0 && index < ItemCount() ? FItems[size_t(index)].get() : nullptr;
}

// The planner owns the item, and the returned pointer holds until DeleteItem or ClearItems. The
// rising sequence number settles the layout order of items with equal start and key.
TPlannerItem *TPlanner::AddItem() {
    auto item = std::make_unique<TPlannerItem>(this);
    item->FSequence = FSequence++;
    FItems.push_back(std::move(item));
    Changed(true);
    return FItems.back().get();
}

// The pointer is compared and not dereferenced before it is found, so null or an item of another
// planner does nothing.
void TPlanner::DeleteItem(TPlannerItem *item) {
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [item](const auto &owned) { return owned.get() == item; });
    if (it == FItems.end())
        return;
    // FCurrent and the drag are cleared before the erase, which destroys the item they point to.
    if (FCurrent == item)
        FCurrent = nullptr;
    if (FDrag && FDrag->Item == item)
        FDrag.reset();
    FItems.erase(it);
    Changed(true);
}

void TPlanner::ClearItems() {
    FCurrent = nullptr;
    FDrag.reset();
    FItems.clear();
    Changed(true);
}

// -- layout ------------------------------------------------------------------------------------

void TPlanner::Layout() const {
    // Runs on demand from painting, hit testing and measuring, and costs nothing while the layout
    // is clean. Rectangles are in content coordinates: x counts from position 0 and, for grid
    // items, y counts from midnight, both without scrolling.
    if (!FLayoutDirty)
        return;
    FLayoutDirty = false;
    const int width = PositionWidth();
    const int room = std::max(1, width - FPositionGap);
    std::vector<std::vector<TPlannerItem *>> grid(FPositions.size()), header(FPositions.size());
    for (const auto &owned : FItems) {
        TPlannerItem *item = owned.get();
        // A null rectangle marks an item as not laid out, and ViewRect tests for it. Items with an
        // invalid position keep it.
        item->FRect = QRect();
        if (item->FPosition < 0 || item->FPosition >= Positions())
            continue;
        (item->FEntireDay ? header : grid)[size_t(item->FPosition)].push_back(item);
    }
    // Start time, then key, then creation order. The last step leaves no ties, so overlapping
    // items do not change lanes from one layout to the next.
    const auto byStart = [](const TPlannerItem *a, const TPlannerItem *b) {
        const qint64 sa = PlannerDayMSecs(a->FStartTime), sb = PlannerDayMSecs(b->FStartTime);
        if (sa != sb)
            return sa < sb;
        if (a->FKey != b->FKey)
            return a->FKey < b->FKey;
        return a->FSequence < b->FSequence;
    };
    FHeaderRows = 0;
    for (size_t p = 0; p < FPositions.size(); ++p) {
        const int left = int(p) * width;
        std::vector<TPlannerItem *> &items = grid[p];
        std::stable_sort(items.begin(), items.end(), byStart);
        // Items sharing cells form a cluster whose lanes split the position's width.
        size_t clusterFirst = 0;
        // Below any cell, so the first item opens a cluster; closing the empty one before it does
        // nothing.
        int clusterEnd = -1;
        // laneEnds holds, for each lane of the open cluster, the cell at which its latest item
        // ends; lanes holds the lane given to each item.
        std::vector<int> laneEnds, lanes(items.size());
        // Rectangles wait until the cluster is complete, because the width of its first item
        // depends on how many lanes the later ones add.
        const auto closeCluster = [&](size_t last) {
            const int count = std::max<int>(1, int(laneEnds.size()));
            for (size_t i = clusterFirst; i < last; ++i) {
                TPlannerItem *item = items[i];
                // Both edges come from the same formula, so neighbours meet without gaps whatever
                // the rounding: a room of 100 with 3 lanes has edges at 0, 33, 66 and 100.
                const int x = left + lanes[i] * room / count;
                const int right = left + (lanes[i] + 1) * room / count;
                const int begin = item->BeginCell(), end = item->EndCell();
                item->FRect = QRect(x, begin * FCellHeight, right - x, (end - begin) * FCellHeight);
            }
            laneEnds.clear();
            clusterFirst = last;
        };
        for (size_t i = 0; i < items.size(); ++i) {
            // Overlap is judged in cells, not minutes. With 30 minute units 09:00 to 09:10 and
            // 09:20 to 09:30 both take cell 18 and are put side by side.
            const int begin = items[i]->BeginCell(), end = items[i]->EndCell();
            // An item that begins at or after the furthest end so far shares no cell with the
            // cluster, so it starts a new one at full width.
            if (begin >= clusterEnd) {
                closeCluster(i);
                clusterEnd = end;
            }
            clusterEnd = std::max(clusterEnd, end);
            // Takes the leftmost lane that is free again. With hourly cells, 9 to 11, 10 to 12 and
            // 11 to 13 form one cluster: the third item reuses lane 0, so two lanes of half width
            // suffice.
            auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                     [begin](int laneEnd) { return laneEnd <= begin; });
            if (free == laneEnds.end()) {
                lanes[i] = int(laneEnds.size());
                laneEnds.push_back(end);
            } else {
                lanes[i] = int(free - laneEnds.begin());
                *free = end;
            }
        }
        // No later item closes the last cluster, so it is closed here.
        closeCluster(items.size());

        // Entire-day items get a row each at the position's full width, in the same order as the
        // grid. The position with the most of them sets the header's height.
        std::vector<TPlannerItem *> &top = header[p];
        std::stable_sort(top.begin(), top.end(), byStart);
        for (size_t r = 0; r < top.size(); ++r)
            top[r]->FRect = QRect(left + 2, PlannerHeaderRow + 2 + int(r) * PlannerHeaderRow,
                                  std::max(1, width - 4), PlannerHeaderRow - 2);
        FHeaderRows = std::max(FHeaderRows, int(top.size()));
    }
}

// Viewport x of position 0; it falls left of the sidebar's edge, and may go negative, once
// scrolled.
int TPlanner::ContentLeft() const {
    return FSidebarWidth - horizontalScrollBar()->value();
}

// Viewport y of cell 0, which lies above the header's lower edge once the grid is scrolled.
int TPlanner::GridTop() const {
    return HeaderHeight() - verticalScrollBar()->value();
}

int TPlanner::GridHeight() const {
    return std::max(0, viewport()->height() - HeaderHeight());
}

int TPlanner::PositionLeft(int position) const {
    return ContentLeft() + position * PositionWidth();
}

// Entire-day items follow the horizontal scroll bar but not the vertical one, because the header
// stays in place. An item that is not laid out gives an empty rectangle.
QRect TPlanner::ViewRect(const TPlannerItem &item) const {
    Layout();
    if (item.FRect.isNull())
        return QRect();
    return item.FRect.translated(ContentLeft(), item.FEntireDay ? 0 : GridTop());
}

QRect TPlanner::ItemRect(const TPlannerItem *item) const {
    return item ? ViewRect(*item) : QRect();
}

// Ranges are in pixels, so 24 cells of 20 in a grid 300 high scroll from 0 to 180. The layout
// comes first because the header's height reduces the grid's.
void TPlanner::UpdateScrollBars() {
    Layout();
    QScrollBar *v = verticalScrollBar();
    v->setSingleStep(FCellHeight);
    v->setPageStep(std::max(FCellHeight, GridHeight()));
    v->setRange(0, std::max(0, CellCount() * FCellHeight - GridHeight()));
    QScrollBar *h = horizontalScrollBar();
    const int room = std::max(0, viewport()->width() - FSidebarWidth);
    h->setPageStep(std::max(1, room));
    h->setSingleStep(std::max(1, PositionWidth() / 4));
    h->setRange(0, std::max(0, Positions() * PositionWidth() - room));
}

int TPlanner::CellAt(int y) const {
    const int offset = y - GridTop();
    // The header test is needed besides the offset: in a scrolled grid, points over the header
    // would otherwise map to the cells hidden behind it.
    if (y < HeaderHeight() || offset < 0)
        return -1;
    const int cell = offset / FCellHeight;
    return cell < CellCount() ? cell : -1;
}

int TPlanner::PositionAt(int x) const {
    const int offset = x - ContentLeft();
    // The same guard as in CellAt, for positions scrolled behind the sidebar.
    if (x < FSidebarWidth || offset < 0)
        return -1;
    const int position = offset / PositionWidth();
    return position < Positions() ? position : -1;
}

// Decides the area first, header before sidebar before cells, and looks for items last. Points
// outside every area return the default hit.
TPlannerHit TPlanner::HitTest(const QPoint &point) const {
    Layout();
    TPlannerHit hit;
    if (point.x() < 0 || point.y() < 0)
        return hit;
    if (point.y() < HeaderHeight()) {
        if (point.x() < FSidebarWidth) {
            hit.Kind = TPlannerHitKind::phCorner;
            return hit;
        }
        hit.Position = PositionAt(point.x());
        if (hit.Position < 0)
            return hit;
        hit.Kind = TPlannerHitKind::phHeader;
        // The loop does not stop at a match: the last item in FItems that contains the point wins,
        // which is also the one painted last and so on top.
        for (const auto &owned : FItems)
            if (owned->FEntireDay && owned->FPosition == hit.Position &&
                ViewRect(*owned).contains(point)) {
                hit.Kind = TPlannerHitKind::phHeaderItem;
                hit.Item = owned.get();
            }
        return hit;
    }
    hit.Cell = CellAt(point.y());
    if (hit.Cell < 0)
        return hit;
    if (point.x() < FSidebarWidth) {
        hit.Kind = TPlannerHitKind::phSidebar;
        return hit;
    }
    hit.Position = PositionAt(point.x());
    if (hit.Position < 0) {
        // Right of the last position the cell is cleared as well, so that nobody acts on a cell
        // without a position.
        hit.Cell = -1;
        return hit;
    }
    hit.Kind = TPlannerHitKind::phCell;
    for (const auto &owned : FItems) {
        if (owned->FEntireDay || owned->FPosition != hit.Position)
            continue;
        const QRect rect = ViewRect(*owned);
        if (!rect.contains(point))
            continue;
        hit.Item = owned.get();
        // The sizing edges take at most a quarter of the height each, so a low item keeps a middle
        // to move it by: 20 pixels high gives edges of 4, 8 pixels gives 2.
        const int edge = std::min(4, rect.height() / 4);
        if (point.y() < rect.top() + edge)
            hit.Kind = TPlannerHitKind::phItemTop;
        else if (point.y() > rect.bottom() - edge)
            hit.Kind = TPlannerHitKind::phItemBottom;
        else
            hit.Kind = TPlannerHitKind::phItem;
    }
    return hit;
}

// -- selection ---------------------------------------------------------------------------------

QList<TPlannerItem *> TPlanner::SelectedItems() const {
    QList<TPlannerItem *> result;
    for (const auto &owned : FItems)
        if (owned->FSelected)
            result << owned.get();
    return result;
}

TPlannerItem *TPlanner::CurrentItem() const {
    // FCurrent may point to an item that was unselected since, for example by a click with Ctrl;
    // such an item does not count as current.
    return FCurrent && FCurrent->FSelected ? FCurrent : nullptr;
}

void TPlanner::SetCurrent(TPlannerItem *item) {
    FCurrent = item;
}

// Does not call OnSelectionChanged; the mouse and key handlers do that through SelectionChanged. A
// null item with alone set simply clears the selection.
void TPlanner::SelectItem(TPlannerItem *item, bool alone) {
    if (alone)
        for (const auto &owned : FItems)
            owned->FSelected = false;
    if (item) {
        item->FSelected = true;
        FCurrent = item;
    }
    viewport()->update();
}

void TPlanner::UnselectAll() {
    for (const auto &owned : FItems)
        owned->FSelected = false;
    viewport()->update();
}

void TPlanner::SelectCell(int position, int cell) {
    // An invalid position or cell leaves the previous selection as it was.
    if (position < 0 || position >= Positions() || cell < 0 || cell >= CellCount())
        return;
    FSelPosition = position;
    FSelCell = cell;
    viewport()->update();
}

int TPlanner::TopCell() const {
    // Rounded down, so the top cell may be partly hidden under the header.
    return verticalScrollBar()->value() / FCellHeight;
}

void TPlanner::SetTopCell(int cell) {
    // The scroll bar limits the value to its range, so the range must be current first, or a jump
    // made during an update block would be cut short.
    UpdateScrollBars();
    verticalScrollBar()->setValue(std::max(0, cell) * FCellHeight);
}

void TPlanner::GotoCell(int position, int cell) {
    SelectCell(position, cell);
    // Leaves two cells of context above the target; near midnight SetTopCell stops at 0.
    SetTopCell(cell - 2);
    if (position >= 0 && position < Positions()) {
        QScrollBar *h = horizontalScrollBar();
        const int left = position * PositionWidth();
        // Scrolls sideways only when the position is not wholly in view.
        if (left < h->value() || left + PositionWidth() > h->value() + h->pageStep())
            h->setValue(left);
    }
}

void TPlanner::SelectionChanged() {
    viewport()->update();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

// -- painting ----------------------------------------------------------------------------------

void TPlanner::PaintTo(QPainter &painter) const {
    // Paints grid, sidebar and header in turn, each clipped to its own area, so items scrolled
    // under the header or the sidebar do not show through.
    Layout();
    const QRect all(QPoint(0, 0), viewport()->size());
    painter.fillRect(all, palette().color(QPalette::Window));
    painter.save();
    painter.setClipRect(QRect(FSidebarWidth, HeaderHeight(), all.width() - FSidebarWidth,
                              all.height() - HeaderHeight()));
    PaintGrid(painter);
    PaintNowLine(painter);
    painter.restore();
    painter.save();
    painter.setClipRect(QRect(0, HeaderHeight(), FSidebarWidth, all.height() - HeaderHeight()));
    PaintSidebar(painter);
    painter.restore();
    painter.save();
    painter.setClipRect(QRect(0, 0, all.width(), HeaderHeight()));
    PaintHeader(painter);
    painter.restore();
}

// Takes the same path as paintEvent, at the viewport's size and scroll position. The background
// fill at the start of PaintTo is what gives the new image defined pixels.
QImage TPlanner::ToImage() const {
    QImage image(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintTo(painter);
    return image;
}

void TPlanner::PaintGrid(QPainter &painter) const {
    const int width = PositionWidth();
    const int first = TopCell();
    // One row more than fits, since scrolling can leave part of a cell at both ends.
    const int last = std::min(CellCount() - 1, first + GridHeight() / FCellHeight + 1);
    const int top = GridTop();
    const QColor active = PlannerColor(FActiveColor), inactive = PlannerColor(FInactiveColor);
    const QColor select = PlannerColor(FSelectColor), line = PlannerColor(FLineColor);
    const QColor hourLine = line.darker(125);
    // With 15 minute units every fourth line, after cells 3, 7 and so on, is the darker hour line.
    const int cellsPerHour = std::max(1, 60 / FUnit);
    for (int p = 0; p < Positions(); ++p) {
        const int left = PositionLeft(p);
        if (left + width < FSidebarWidth || left > viewport()->width())
            continue;
        for (int c = first; c <= last; ++c) {
            TPlannerCellDraw cell;
            cell.Position = p;
            cell.Cell = c;
            cell.Rect = QRect(left, top + c * FCellHeight, width, FCellHeight);
            cell.Active = CellActive(p, c);
            cell.Selected = p == FSelPosition && c == FSelCell;
            painter.fillRect(cell.Rect, cell.Selected ? select : cell.Active ? active : inactive);
            // Called after the cell is filled and before lines and items are drawn, so those stay
            // on top of what the handler paints.
            if (OnBackgroundDraw)
                OnBackgroundDraw(painter, cell);
            painter.setPen((c + 1) % cellsPerHour == 0 ? hourLine : line);
            painter.drawLine(cell.Rect.left(), cell.Rect.bottom(), cell.Rect.right(),
                             cell.Rect.bottom());
        }
        painter.setPen(hourLine);
        painter.drawLine(left + width - 1, top + first * FCellHeight, left + width - 1,
                         top + (last + 1) * FCellHeight);
    }
    const QRect visible(0, HeaderHeight(), viewport()->width(), GridHeight());
    for (const auto &owned : FItems) {
        const TPlannerItem &item = *owned;
        // An item being dragged is left out at its old place and drawn below at its target.
        // Entire-day items belong to PaintHeader.
        if (item.FEntireDay || (FDrag && FDrag->Started && FDrag->Item == &item))
            continue;
        const QRect rect = ViewRect(item);
        if (rect.isValid() && rect.intersects(visible))
            PaintItem(painter, item, rect, false);
    }
    if (FDrag && FDrag->Started) {
        // The item where it would go, over the whole position's width.
        const QRect rect(PositionLeft(FDrag->Position), top + FDrag->Begin * FCellHeight,
                         width - FPositionGap, (FDrag->End - FDrag->Begin) * FCellHeight);
        painter.setOpacity(0.8);
        PaintItem(painter, *FDrag->Item, rect, false);
        painter.setOpacity(1.0);
    }
}

void TPlanner::PaintItem(QPainter &painter, const TPlannerItem &item, const QRect &rect,
                         bool header) const {
    // An outline drawn with a one pixel pen reaches one pixel past the box's size, so the box is
    // made smaller to keep the outline inside the item.
    const QRect box = rect.adjusted(0, 0, -1, -1);
    painter.fillRect(box, PlannerColor(item.FColor));
    int x = box.left() + 3;
    if (!header && item.FTrackColor != clNone) {
        painter.fillRect(QRect(box.left(), box.top(), PlannerTrackWidth, box.height() + 1),
                         PlannerColor(item.FTrackColor));
        x = box.left() + PlannerTrackWidth + 2;
    }
    painter.setFont(FItemFont);
    const QFontMetrics metrics(FItemFont);
    // One line height serves both the caption and the images, so the text below clears whichever
    // is taller.
    const int lineHeight = std::max(metrics.height(), FImages ? FImages->Height() : 0) + 2;
    if (FImages)
        for (int index : item.FImages) {
            // Stops at the first image that would not fit; the caption then starts after those
            // already drawn.
            if (x + FImages->Width() > box.right())
                break;
            FImages->Draw(painter, x, box.top() + 1, index);
            x += FImages->Width() + 1;
        }
    painter.setPen(PlannerColor(item.FCaptionColor));
    const QRect caption(x, box.top() + 1, std::max(0, box.right() - x - 1),
                        header ? box.height() - 1 : lineHeight);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(item.FCaptionText, Qt::ElideRight, caption.width()));
    // The text is left out unless more than 4 pixels remain under the caption line.
    if (!header && !item.FText.isEmpty() && box.height() > lineHeight + 4) {
        const int left = box.left() + (item.FTrackColor != clNone ? PlannerTrackWidth + 2 : 3);
        const QRect text(left, box.top() + lineHeight + 1, std::max(0, box.right() - left - 1),
                         box.height() - lineHeight - 2);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.FText);
    }
    if (item.FSelected) {
        painter.setPen(QPen(PlannerColor(FSelectColor), 2));
        // Shifted in at the top left so that the two pixel frame stays within the item's
        // rectangle.
        painter.drawRect(box.adjusted(1, 1, 0, 0));
    } else {
        painter.setPen(PlannerColor(item.FColor).darker(160));
        painter.drawRect(box);
    }
}

void TPlanner::PaintNowLine(QPainter &painter) const {
    if (!FShowCurrentTime || !FClock)
        return;
    const TDateTime now = FClock();
    // Proportional within a cell: 10:15 with 30 minute cells 20 pixels high is 20.5 cells, 410
    // pixels below midnight.
    const int y = GridTop() + int(PlannerDayMSecs(now) * FCellHeight / (qint64(FUnit) * 60000));
    const double today = std::floor(now.Value());
    painter.setPen(QPen(PlannerColor(FNowColor), 2));
    for (int p = 0; p < Positions(); ++p) {
        const double date = PositionProps(p).Date.Value();
        // A position with no date gets the line every day, a dated one only on its own day.
        if (date != 0 && std::floor(date) != today)
            continue;
        const int left = PositionLeft(p);
        painter.drawLine(left, y, left + PositionWidth() - 1, y);
    }
}

void TPlanner::PaintSidebar(QPainter &painter) const {
    const QRect side(0, HeaderHeight(), FSidebarWidth, GridHeight());
    painter.fillRect(side, PlannerColor(FHeaderColor));
    const int first = TopCell();
    const int last = std::min(CellCount() - 1, first + GridHeight() / FCellHeight + 1);
    const int top = GridTop();
    QFont hourFont = FItemFont;
    // With cells under an hour the hour number is larger, since it is given the height of two
    // rows.
    hourFont.setPointSizeF(FItemFont.pointSizeF() * (FUnit < 60 ? 1.6 : 1.0));
    QFont small = FItemFont;
    small.setPointSizeF(std::max(6.0, FItemFont.pointSizeF() * 0.85));
    const QColor text = palette().color(QPalette::ButtonText);
    const QColor line = PlannerColor(FHeaderLineColor);
    // Each half of the day names itself once, at its first hour in view.
    bool amShown = false, pmShown = false;
    for (int c = first; c <= last; ++c) {
        const int minute = c * FUnit;
        const int hour = minute / 60, minutes = minute % 60;
        const QRect row(0, top + c * FCellHeight, FSidebarWidth - 1, FCellHeight);
        // The line after an hour's last cell runs almost the full width, the others start halfway.
        const bool hourEnds = (c + 1) * FUnit % 60 == 0;
        painter.setPen(line);
        painter.drawLine(hourEnds ? 2 : FSidebarWidth / 2, row.bottom(), row.right(), row.bottom());
        painter.setPen(text);
        if (minutes == 0) {
            const bool pm = hour >= 12;
            // Refers to the flag of the current half, so setting it at the end of the branch marks
            // the right one.
            bool &shown = pm ? pmShown : amShown;
            const QString half = pm ? QStringLiteral("pm") : QStringLiteral("am");
            // Twelve hour numbering: 0 and 12 both show 12, and 13 shows 1.
            const QString hourText = QString::number(hour % 12 == 0 ? 12 : hour % 12);
            // Short cells write the hour with "am", "pm" or "00" as small print beside it. Hourly
            // or very low cells have no room for that and put everything on one line.
            if (FUnit < 60 && FCellHeight >= 12) {
                painter.setFont(hourFont);
                painter.drawText(QRect(0, row.top(), FSidebarWidth - 17, FCellHeight * 2),
                                 Qt::AlignRight | Qt::AlignTop, hourText);
                painter.setFont(small);
                painter.drawText(QRect(FSidebarWidth - 16, row.top() + 1, 15, FCellHeight),
                                 Qt::AlignLeft | Qt::AlignTop, shown ? QStringLiteral("00") : half);
            } else {
                painter.setFont(FItemFont);
                painter.drawText(row.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                                 shown ? hourText : hourText + u' ' + half);
            }
            shown = true;
        } else if (FCellHeight >= 12 && FUnit < 60) {
            painter.setFont(small);
            painter.drawText(QRect(FSidebarWidth - 16, row.top() + 1, 15, FCellHeight),
                             Qt::AlignLeft | Qt::AlignTop,
                             QString::number(minutes).rightJustified(2, u'0'));
        }
    }
    if (FShowCurrentTime && FClock) {
        // The same formula as PaintNowLine, so the mark meets the line, but it is drawn whatever
        // dates the positions have.
        const int y = top + int(PlannerDayMSecs(FClock()) * FCellHeight / (qint64(FUnit) * 60000));
        painter.setPen(QPen(PlannerColor(FNowColor), 2));
        painter.drawLine(FSidebarWidth / 2, y, FSidebarWidth - 1, y);
    }
}

void TPlanner::PaintHeader(QPainter &painter) const {
    const int height = HeaderHeight();
    const int width = PositionWidth();
    painter.fillRect(QRect(0, 0, viewport()->width(), height), PlannerColor(FHeaderColor));
    painter.setFont(FItemFont);
    const QColor line = PlannerColor(FHeaderLineColor);
    const QColor text = palette().color(QPalette::ButtonText);
    painter.setPen(text);
    // A missing caption reads as an empty string, so the list may be shorter than the number of
    // positions.
    painter.drawText(QRect(0, 0, FSidebarWidth, PlannerHeaderRow), Qt::AlignCenter,
                     FHeaderCaptions.value(0));
    painter.save();
    // Replaces the clip set by PaintTo so that scrolled captions and items stay off the corner;
    // the restore below brings the wider clip back for the closing lines.
    painter.setClipRect(QRect(FSidebarWidth, 0, viewport()->width() - FSidebarWidth, height));
    const QFontMetrics metrics(FItemFont);
    for (int p = 0; p < Positions(); ++p) {
        const int left = PositionLeft(p);
        if (left + width < FSidebarWidth || left > viewport()->width())
            continue;
        painter.setPen(text);
        const QRect caption(left + 2, 0, width - 4, PlannerHeaderRow);
        painter.drawText(
            caption, Qt::AlignCenter,
            metrics.elidedText(FHeaderCaptions.value(p + 1), Qt::ElideRight, caption.width()));
        painter.setPen(line);
        painter.drawLine(left + width - 1, 0, left + width - 1, height - 1);
    }
    for (const auto &owned : FItems)
        if (owned->FEntireDay) {
            const QRect rect = ViewRect(*owned);
            if (rect.isValid())
                PaintItem(painter, *owned, rect, true);
        }
    painter.restore();
    painter.setPen(line);
    painter.drawLine(0, height - 1, viewport()->width(), height - 1);
    painter.drawLine(FSidebarWidth - 1, 0, FSidebarWidth - 1, height - 1);
}

// -- events ------------------------------------------------------------------------------------

void TPlanner::paintEvent(QPaintEvent *) {
    Guarded([&] {
        QPainter painter(viewport());
        PaintTo(painter);
    });
}

void TPlanner::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    Guarded([&] {
        // Shared position widths follow the viewport. The flag is set directly and not through
        // Changed, so the scroll bars adapt even inside an update block.
        FLayoutDirty = true;
        UpdateScrollBars();
    });
}

// The distances are ignored and everything is repainted, because the header and sidebar stay in
// place on at least one axis and moving the pixels would carry them along.
void TPlanner::scrollContentsBy(int, int) {
    viewport()->update();
}

bool TPlanner::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        bool shown = false;
        // The result leaves the lambda through a captured variable and stays false if the body
        // does not get that far.
        Guarded([&] { shown = ShowHint(help->pos(), help->globalPos()); });
        if (!shown) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool TPlanner::ShowHint(const QPoint &point, const QPoint &globalPos) {
    const TPlannerHit hit = HitTest(point);
    if (!hit.Item)
        return false;
    // The handler receives escaped HTML that it may replace with its own markup. Leaving it empty
    // suppresses the tip.
    QString html = hit.Item->FCaptionText.toHtmlEscaped();
    if (OnItemHint)
        OnItemHint(*hit.Item, html);
    if (html.isEmpty())
        return false;
    // "<qt>" makes the tip rich text even when nothing in it looks like a tag.
    QToolTip::showText(globalPos, QStringLiteral("<qt>") + html + QStringLiteral("</qt>"),
                       viewport(), ViewRect(*hit.Item));
    return true;
}

void TPlanner::mousePressEvent(QMouseEvent *event) {
    Guarded([&] {
        setFocus(Qt::MouseFocusReason);
        // A new press abandons any drag left over, whichever button it was.
        FDrag.reset();
        const QPoint point = event->position().toPoint();
        const TPlannerHit hit = HitTest(point);
        const bool right = event->button() == Qt::RightButton;
        if (event->button() != Qt::LeftButton && !right)
            return;
        const bool ctrl = !right && (event->modifiers() & Qt::ControlModifier);
        // Away from the cells only the selected position follows the press, and the selected cell
        // stays.
        if (hit.OnCell())
            SelectCell(hit.Position, hit.Cell);
        else if (hit.Position >= 0)
            FSelPosition = hit.Position;
        if (hit.OnItem()) {
            TPlannerItem *item = hit.Item;
            // Ctrl toggles this item and leaves the others as they are.
            if (ctrl) {
                item->FSelected = !item->FSelected;
            } else if (right || !item->FSelected || SelectedItems().size() > 1) {
                // A right click always leaves the item alone selected; a left click does so
                // unless it starts a drag of what is selected already.
                SelectItem(item, true);
            }
            SetCurrent(item);
            if (!right && !ctrl && !item->FEntireDay) {
                auto drag = std::make_unique<TDrag>();
                drag->Item = item;
                drag->Press = point;
                drag->Position = item->FPosition;
                drag->Begin = item->BeginCell();
                drag->End = item->EndCell();
                // Keeps the item under the hand: one beginning at cell 18 and pressed at cell 20
                // gives -2, so with the pointer on cell 25 it begins at 23.
                drag->Grab = drag->Begin - std::max(0, hit.Cell);
                // A press on an edge of an item that cannot be resized falls through to a move,
                // and an item that cannot move either gets no drag at all.
                if (hit.Kind == TPlannerHitKind::phItemTop && item->Sizable())
                    drag->Mode = TDrag::TMode::Top;
                else if (hit.Kind == TPlannerHitKind::phItemBottom && item->Sizable())
                    drag->Mode = TDrag::TMode::Bottom;
                else if (!item->Movable())
                    drag.reset();
                FDrag = std::move(drag);
            }
        } else if (!ctrl) {
            // A press on empty space clears the selection, unless Ctrl is held to keep it.
            UnselectAll();
            FCurrent = nullptr;
        }
        // Reported for each left or right press, even when the selection ends up the same.
        SelectionChanged();
    });
}

void TPlanner::mouseMoveEvent(QMouseEvent *event) {
    Guarded([&] {
        const QPoint point = event->position().toPoint();
        // Without a drag and a held left button the move only updates the cursor.
        if (!FDrag || !(event->buttons() & Qt::LeftButton)) {
            const TPlannerHit hit = HitTest(point);
            const bool edge = (hit.Kind == TPlannerHitKind::phItemTop ||
                               hit.Kind == TPlannerHitKind::phItemBottom) &&
                              hit.Item->Sizable();
            viewport()->setCursor(edge ? Qt::SizeVerCursor : Qt::ArrowCursor);
            return;
        }
        // Keeps a slightly shaky click from moving an item. Once started, the drag follows the
        // mouse even back to where it began.
        if (!FDrag->Started &&
            (point - FDrag->Press).manhattanLength() < QApplication::startDragDistance())
            return;
        FDrag->Started = true;
        DragTo(point);
    });
}

// Updates the outline held in the drag and leaves the item alone; FinishDrag offers the result.
// There must be a drag in progress.
void TPlanner::DragTo(const QPoint &point) {
    TDrag &drag = *FDrag;
    TPlannerItem &item = *drag.Item;
    const int length = item.EndCell() - item.BeginCell();
    const int cells = CellCount();
    const int offset = point.y() - GridTop();
    if (drag.Mode == TDrag::TMode::Move) {
        if (!item.FFixedPosition) {
            const int x = point.x() - ContentLeft();
            drag.Position = std::clamp(x < 0 ? 0 : x / PositionWidth(), 0, Positions() - 1);
        }
        if (!item.FFixedPlacement) {
            const int cell = std::clamp(offset < 0 ? 0 : offset / FCellHeight, 0, cells - 1);
            // Clamped by the item's length so that it keeps its size at the day's end: 2 cells out
            // of 24 can begin at 22 at the latest.
            drag.Begin = std::clamp(cell + drag.Grab, 0, cells - length);
            drag.End = drag.Begin + length;
        }
    } else {
        // The edge goes to the nearer cell line.
        const int line = std::clamp((offset + FCellHeight / 2) / FCellHeight, 0, cells);
        if (drag.Mode == TDrag::TMode::Bottom)
            drag.End = std::clamp(line, item.BeginCell() + 1, cells);
        else
            drag.Begin = std::clamp(line, 0, item.EndCell() - 1);
    }
    viewport()->update();
}

void TPlanner::mouseReleaseEvent(QMouseEvent *event) {
    Guarded([&] {
        // The context click is reported on release, when the press has already selected the item
        // under it.
        if (event->button() == Qt::RightButton) {
            const TPlannerHit hit = HitTest(event->position().toPoint());
            if (OnRightClick)
                OnRightClick(hit, event->globalPosition().toPoint());
            return;
        }
        if (event->button() == Qt::LeftButton)
            FinishDrag();
    });
}

void TPlanner::FinishDrag() {
    if (!FDrag)
        return;
    // Taken out of FDrag first, so handlers called from Offer find no drag in progress and the
    // repaint shows no outline.
    const std::unique_ptr<TDrag> drag = std::move(FDrag);
    viewport()->update();
    TPlannerItem &item = *drag->Item;
    // Compared in cells, so an item dropped back where it was keeps its exact times and no handler
    // is asked.
    if (!drag->Started || (drag->Position == item.FPosition && drag->Begin == item.BeginCell() &&
                           drag->End == item.EndCell()))
        return;
    TPlannerItemChange change = ChangeOf(item, drag->Position, drag->Begin, drag->End, false);
    Offer(change, drag->Mode != TDrag::TMode::Move);
}

TPlannerItemChange TPlanner::ChangeOf(TPlannerItem &item, int position, int begin, int end,
                                      bool byKeyboard) const {
    TPlannerItemChange change;
    change.Item = &item;
    change.OldPosition = item.FPosition;
    change.OldBegin = item.BeginCell();
    change.OldEnd = item.EndCell();
    change.NewPosition = position;
    change.NewBegin = begin;
    change.NewEnd = end;
    // New times lie on cell lines and carry no date. With 30 minute units, 09:10 to 10:05 moved to
    // another position at the same cells becomes 09:00 to 10:30.
    change.NewStartTime = CellStartTime(begin);
    change.NewEndTime = CellStartTime(end);
    change.ByKeyboard = byKeyboard;
    return change;
}

// Returns false, with the item untouched, when the asking handler refuses; without a handler the
// change goes through. The item takes the position and times of the change, not its cell numbers.
bool TPlanner::Offer(TPlannerItemChange &change, bool resize) {
    const auto &asking = resize ? OnItemSizing : OnItemMoving;
    if (asking && !asking(change))
        return false;
    TPlannerItem &item = *change.Item;
    item.FPosition = change.NewPosition;
    item.FStartTime = change.NewStartTime;
    item.FEndTime = change.NewEndTime;
    // Comes before the telling handler, so that it sees the item at its new place.
    Changed(true);
    const auto &told = resize ? OnItemSized : OnItemMoved;
    if (told)
        told(change);
    return true;
}

void TPlanner::mouseDoubleClickEvent(QMouseEvent *event) {
    Guarded([&] {
        if (event->button() != Qt::LeftButton)
            return;
        // Qt sends a double click in place of the second press, and the release that follows must
        // not finish a drag.
        FDrag.reset();
        const TPlannerHit hit = HitTest(event->position().toPoint());
        if (hit.OnItem()) {
            if (OnItemDblClick)
                OnItemDblClick(*hit.Item);
        } else if (hit.Kind == TPlannerHitKind::phCell) {
            if (OnDblClick)
                OnDblClick(hit.Position, hit.Cell);
        }
    });
}

void TPlanner::KeyMove(TPlannerItem &item, int dPosition, int dCell, bool resize) {
    const int begin = item.BeginCell(), end = item.EndCell();
    int position = item.FPosition, newBegin = begin, newEnd = end;
    if (resize) {
        // Resizing by key moves the end alone and keeps at least one cell.
        newEnd = std::clamp(end + dCell, begin + 1, CellCount());
    } else {
        if (!item.FFixedPosition)
            position = std::clamp(position + dPosition, 0, Positions() - 1);
        if (!item.FFixedPlacement) {
            newBegin = std::clamp(begin + dCell, 0, CellCount() - (end - begin));
            newEnd = newBegin + (end - begin);
        }
    }
    // At the edge of the day or the last position nothing changes, so no handler is called.
    if (position == item.FPosition && newBegin == begin && newEnd == end)
        return;
    TPlannerItemChange change = ChangeOf(item, position, newBegin, newEnd, true);
    Offer(change, resize);
}

void TPlanner::keyPressEvent(QKeyEvent *event) {
    bool handled = true;
    Guarded([&] {
        // Arrow keys on the numeric keypad carry an extra modifier, which would make the exact
        // comparisons below fail.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        TPlannerItem *current = CurrentItem();
        int dPosition = 0, dCell = 0;
        switch (event->key()) {
        case Qt::Key_Up:
            dCell = -1;
            break;
        case Qt::Key_Down:
            dCell = 1;
            break;
        case Qt::Key_Left:
            dPosition = -1;
            break;
        case Qt::Key_Right:
            dPosition = 1;
            break;
        case Qt::Key_Delete:
            // Deleting is left to the handler; the planner removes nothing here by itself. The key
            // counts as handled even without a current item.
            if (current && !current->FReadOnly && OnItemDelete)
                OnItemDelete(*current);
            return;
        default:
            handled = false;
            return;
        }
        // Ctrl with an arrow moves the current item, Ctrl and Shift with up or down resizes it,
        // and a plain arrow moves the selected cell.
        if (current && mods == Qt::ControlModifier && current->Movable()) {
            KeyMove(*current, dPosition, dCell, false);
        } else if (current && mods == (Qt::ControlModifier | Qt::ShiftModifier) && dCell != 0 &&
                   current->Sizable()) {
            KeyMove(*current, 0, dCell, true);
        } else if (mods == Qt::NoModifier) {
            // No selection counts as position 0 and cell 0, so the first press of Down selects
            // cell 1.
            const int position =
                std::clamp(std::max(0, FSelPosition) + dPosition, 0, std::max(0, Positions() - 1));
            const int cell = std::clamp(std::max(0, FSelCell) + dCell, 0, CellCount() - 1);
            SelectCell(position, cell);
            // Scrolls just far enough: a cell above the view becomes the first row, one below
            // becomes the last full row. With 10 rows in view from cell 0, going to cell 10 makes
            // cell 1 the top.
            if (cell < TopCell())
                SetTopCell(cell);
            else if (cell >= TopCell() + GridHeight() / FCellHeight)
                SetTopCell(cell - GridHeight() / FCellHeight + 1);
            SelectionChanged();
        }
    });
    if (!handled)
        QAbstractScrollArea::keyPressEvent(event);
}

bool TPlanner::AcceptDrag(QDropEvent &event) {
    const TPlannerHit hit = HitTest(event.position().toPoint());
    const bool over = hit.OnCell() && hit.Kind != TPlannerHitKind::phSidebar;
    // The event is accepted only over a cell or an item in the grid, and only if OnDragOver
    // agrees; without that handler every drag is refused.
    if (over && OnDragOver && OnDragOver(event, hit)) {
        event.acceptProposedAction();
        return true;
    }
    event.ignore();
    return false;
}

void TPlanner::dragEnterEvent(QDragEnterEvent *event) {
    // Refused in advance, so the drag stays refused unless AcceptDrag decides otherwise.
    event->ignore();
    Guarded([&] { AcceptDrag(*event); });
}

void TPlanner::dragMoveEvent(QDragMoveEvent *event) {
    event->ignore();
    Guarded([&] { AcceptDrag(*event); });
}

void TPlanner::dropEvent(QDropEvent *event) {
    event->ignore();
    Guarded([&] {
        // OnDragOver is asked once more for the exact drop point, so OnDragDrop runs only where
        // the drag was agreed to.
        if (!AcceptDrag(*event))
            return;
        const TPlannerHit hit = HitTest(event->position().toPoint());
        if (OnDragDrop)
            OnDragDrop(*event, hit);
    });
}
