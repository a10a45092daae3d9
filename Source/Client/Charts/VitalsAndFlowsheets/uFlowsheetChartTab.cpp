/*
 * Shows a patient's vital readings in two forms: a chart tab with the flowsheet by date over a
 * graph, and a small panel with the latest value of each reading. In the tab, SetPatient picks a
 * display and every choice of display ends in LoadTableOf, which fetches FData, fills the grid and
 * lets RefreshGraph draw the current row. The grid's first column holds indexes into FData, so the
 * two must be replaced together. The panel does not use the tab's service client: Init has
 * LoadDisplays choose one display, then LoadRows queries the database and merges the results in
 * memory. Both forms reload when a message reports changed vitals of their patient or a changed
 * display.
 */
#include "uFlowsheetChartTab.h"

#include "uFlowsheetDisplayManager.h"
#include "uFlowsheetInclude.h"
#include "uFlowsheetReportOptions.h"
#include "uVitalGroupManager.h"
#include "uVitalsInclude.h"
#include "uVitalsManager.h"

#include "qnPanelContainer.h"
#include "uPreviewTeeChart.h"
#include "uPrintGraph.h"
#include "uZOLTGraphPreview.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSharedResourceStrings.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBChart.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

KV_DEFINE_CLASS(TfrmFlowsheetChartTab, TfrmZOLTForm)
KV_DEFINE_CLASS(TfrmFlowsheetSubform, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfraFlowsheet, TZOLTFrame)

namespace {

// Gives all captions one translation context, so a text used by both forms is translated once.
QString FsText(const char *Source) {
    return QCoreApplication::translate("uFlowsheetChartTab", Source);
}

// Where a cell keeps its value's abnormal flag.
constexpr int AbnormalRole = Qt::UserRole + 1;
// The moment a column stands for, as a day number with its time.
constexpr int MomentRole = Qt::UserRole + 2;

// The lab flag for a normal value; empty is normal too.
bool IsAbnormal(const QString &Flag) {
    // The comparison is exact: any text other than a plain capital "N" counts as abnormal, also
    // one with a space around it.
    return !Flag.isEmpty() && Flag != QLatin1String("N");
}

// The number a value's text reads as, in the way the readings store them.
bool ReadsAsNumber(const QString &Text, double &Number) {
    bool Ok = false;
    Number = Text.trimmed().toDouble(&Ok);
    return Ok && std::isfinite(Number);
}

// A moment to the minute, as the server lays the columns out.
qint64 MinuteOf(double Moment) {
    // A day has 1440 minutes, so 45000.5 (noon) becomes 64800720. Rounding rather than truncating
    // keeps two moments together when their day fractions differ only in the last bits; comparing
    // the doubles directly could miss such a match.
    return qint64(std::llround(Moment * 1440.0));
}

// Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
// keeps them matched when a load ends by an exception.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The flowsheet's table: its first column ("Item") stays in place while the dates scroll, as a
// view of the same model and selection lying over it.
class TFlowsheetGrid final : public QTableWidget {
public:
    // The fixed view is a child of the table and is destroyed with it. It holds no data of its
    // own: edits to the model and changes of the current row reach both views at once.
    explicit TFlowsheetGrid(QWidget *Parent)
        : QTableWidget(Parent)
        , FFixed(new QTableView(this)) {
        FFixed->setObjectName(QStringLiteral("grdFixedItems"));
        FFixed->setModel(model());
        // Must follow setModel, which gives the view a new selection model of its own and would
        // undo the sharing.
        FFixed->setSelectionModel(selectionModel());
        FFixed->setFocusPolicy(Qt::NoFocus);
        FFixed->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FFixed->setSelectionBehavior(QAbstractItemView::SelectRows);
        FFixed->verticalHeader()->hide();
        FFixed->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FFixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both views scroll by pixel, so a scroll bar value means the same offset in each; with
        // rows in one and pixels in the other the linked bars below would put the items beside the
        // wrong values.
        FFixed->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The viewport and the fixed view are siblings inside the table; without this the
        // scrolling cells could be painted over the fixed column.
        viewport()->stackUnder(FFixed);
        // The bars are linked in both directions, so the wheel works over either view. This does
        // not loop, because setValue emits valueChanged only when the value really changes.
        connect(FFixed->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFixed->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // The fixed view has its own header sizes, which the shared model does not carry. Widths
        // and row heights are therefore copied as they change, and a new width of the first column
        // also changes how much of the table the view covers.
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int Column, int, int Size) {
                    if (Column == 0) {
                        FFixed->setColumnWidth(0, Size);
                        Place();
                    }
                });
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int Row, int, int Size) { FFixed->setRowHeight(Row, Size); });
    }

    // After the columns were laid out again: only the first shows in the fixed view.
    void Laid() {
        // Hidden columns belong to the view and not to the model, so columns added by a new load
        // start out visible here and have to be hidden again each time.
        for (int C = 0; C < columnCount(); ++C)
            FFixed->setColumnHidden(C, C != 0);
        FFixed->setColumnWidth(0, columnWidth(0));
        FFixed->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
        FFixed->setVisible(columnCount() > 0 && rowCount() > 0);
        Place();
    }

protected:
    void resizeEvent(QResizeEvent *Event) override {
        // The base class goes first because it lays out the headers and the viewport, whose
        // heights Place reads.
        QTableWidget::resizeEvent(Event);
        Place();
    }

private:
    void Place() {
        // Starts inside the frame and covers the header as well as the rows: with a header of 24
        // and a viewport of 300 the view is 324 high, and its rows line up with the table's. The
        // viewport's height leaves out a horizontal scroll bar, which thus stays reachable. It
        // relies on the table's vertical header being hidden, since nothing is added for its
        // width.
        FFixed->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                            viewport()->height() + (horizontalHeader()->isVisible()
                                                        ? horizontalHeader()->height()
                                                        : 0));
    }

    QTableView *FFixed;
};

} // namespace

// -- the tab

TfrmFlowsheetChartTab::TfrmFlowsheetChartTab(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(FsText("Flowsheet"));
    FSvc = std::make_unique<TFlowsheetSvcClient>();
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    // Builds an action owned by the form whose work runs inside Guarded. Run is moved into the
    // connection, so what the caller's lambda captured by value lives as long as the connection.
    const auto NewAction = [this](const char *Name, const QString &Caption,
                                  std::function<void()> Run) {
        auto *Action = new QAction(Caption, this);
        Action->setObjectName(QLatin1String(Name));
        QObject::connect(Action, &QAction::triggered, this,
                         [Run = std::move(Run)] { Guarded(Run); });
        return Action;
    };

    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lblViewing = new QLabel(FsText("Viewing "), tbrMain);
    tbrMain->addWidget(lblViewing);
    // The menu starts with two fixed entries and a separator; RebuildDisplayMenu adds the displays
    // after them and later removes only those.
    mnuSelected = new QMenu(this);
    mnuSelected->setObjectName(QStringLiteral("mnuSelected"));
    actManageDisplays = NewAction("actManageDisplays", FsText("Manage Flowsheet Displays"), [this] {
        uFlowsheetDisplayManager::ManageFlowsheetDisplays(this);
    });
    actAllValues = NewAction("actAllValues", FsText("All Values"), [this] { ShowAllValues(); });
    mnuSelected->addAction(actManageDisplays);
    mnuSelected->addAction(actAllValues);
    mnuSelected->addSeparator();
    btnSelected = new QToolButton(tbrMain);
    btnSelected->setObjectName(QStringLiteral("btnSelected"));
    btnSelected->setMenu(mnuSelected);
    btnSelected->setPopupMode(QToolButton::InstantPopup);
    btnSelected->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnSelected->setText(FsText("All Values"));
    tbrMain->addWidget(btnSelected);
    tbrMain->addSeparator();
    actRefresh = NewAction("actRefresh", FsText("Refresh"), [this] { ShowCurrent(); });
    actPrint = NewAction("actPrint", FsText("Print"), [this] { PrintClick(); });
    actManageVitals =
        NewAction("actManageVitals", FsText("Manage Vitals"), [this] { ManageVitalsClick(); });
    // A checkable action changes its state before it emits triggered, so isChecked already gives
    // the new state here.
    actQuickGraph = NewAction("actQuickGraph", FsText("Quick Graph"), [this] {
        pnlGraph->setVisible(actQuickGraph->isChecked());
        RefreshGraph();
    });
    actQuickGraph->setCheckable(true);
    // Emits toggled but not triggered, so the handler above does not run yet. That matters, as
    // pnlGraph and the chart are only created further down.
    actQuickGraph->setChecked(true);
    tbrMain->addActions({actRefresh, actPrint, actManageVitals, actQuickGraph});
    Layout->addWidget(tbrMain);

    splMain = new QSplitter(Qt::Vertical, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    auto *TablePane = new QWidget(splMain);
    auto *TableLayout = new QVBoxLayout(TablePane);
    TableLayout->setContentsMargins(0, 0, 0, 0);
    grdFlowsheet = new TFlowsheetGrid(TablePane);
    grdFlowsheet->setObjectName(QStringLiteral("grdFlowsheet"));
    grdFlowsheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFlowsheet->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFlowsheet->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFlowsheet->verticalHeader()->hide();
    grdFlowsheet->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Moving between columns of one row keeps the same reading, so only a new row redraws the
    // graph.
    connect(grdFlowsheet, &QTableWidget::currentCellChanged, this,
            [this](int Row, int, int Previous, int) {
                if (Row != Previous)
                    Guarded([this] { RefreshGraph(); });
            });
    TableLayout->addWidget(grdFlowsheet);
    // A child of the viewport, so it appears inside the empty table area instead of taking a place
    // in the layout.
    lblNoReadings =
        new QLabel(FsText("There are no readings for the selected flowsheet display and patient."),
                   grdFlowsheet->viewport());
    lblNoReadings->setObjectName(QStringLiteral("lblNoReadings"));
    lblNoReadings->setGeometry(8, 8, 520, 20);
    lblNoReadings->hide();

    pnlGraph = new QWidget(splMain);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    auto *GraphLayout = new QVBoxLayout(pnlGraph);
    GraphLayout->setContentsMargins(0, 0, 0, 0);
    tbrGraph = new QToolBar(pnlGraph);
    tbrGraph->setObjectName(QStringLiteral("tbrGraph"));
    tbrGraph->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actGraphPreview = NewAction("actGraphPreview", FsText("Preview"), [this] { PrintGraph(true); });
    actGraphPrint = NewAction("actGraphPrint", FsText("Print"), [this] { PrintGraph(false); });
    actManipulateGraph =
        NewAction("actManipulateGraph", FsText("Manipulate Graph"), [this] { ManipulateGraph(); });
    tbrGraph->addActions({actGraphPreview, actGraphPrint, actManipulateGraph});
    GraphLayout->addWidget(tbrGraph);
    chtGraph = new TDBChart(pnlGraph);
    chtGraph->setObjectName(QStringLiteral("chtGraph"));
    chtGraph->setMinimumHeight(160);
    TChartProperties &Look = chtGraph->Chart().Props;
    Look.Legend.Visible = false;
    // The X values are day numbers with a time fraction; the axis has to be told to show them as
    // dates.
    Look.BottomAxis.DateTime = true;
    Look.View3D = false;
    GraphLayout->addWidget(chtGraph, 1);
    splMain->addWidget(TablePane);
    splMain->addWidget(pnlGraph);
    splMain->setStretchFactor(0, 3);
    splMain->setStretchFactor(1, 2);
    Layout->addWidget(splMain, 1);
    resize(900, 600);
    // Comes last because it uses the chart, the grid and all the graph actions. With no current
    // row it sets the "No item is selected" title and disables those actions.
    RefreshGraph();
}

TfrmFlowsheetChartTab::~TfrmFlowsheetChartTab() = default;

// The order matters: the default display must be known before the menu is rebuilt, since the
// rebuild makes the matching item current, and ShowCurrent then shows that item. A display chosen
// for the previous patient is therefore not carried over.
void TfrmFlowsheetChartTab::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    FDefaultDisplay = FSvc->Svc()->GetPatientFlowsheetID(Patient.PatientID);
    RebuildDisplayMenu();
    ShowCurrent();
}

// FCurrDisplayTBXItem points to one of the actions deleted below, so it is cleared first;
// otherwise ShowCurrent could read a deleted action.
void TfrmFlowsheetChartTab::RebuildDisplayMenu() {
    FCurrDisplayTBXItem = nullptr;
    for (QAction *Item : FDisplayItems) {
        mnuSelected->removeAction(Item);
        delete Item;
    }
    FDisplayItems.clear();
    FDisplays = FSvc->Svc()->GetFlowsheetDisplays();
    // A missing list is treated like an empty one, which leaves just the fixed entries. Each item
    // keeps its own copy of the ID, so a click does not look into FDisplays.
    for (int I = 0; FDisplays && I < FDisplays->Count(); ++I) {
        const TFlowsheetDisplay *Display = (*FDisplays)[I];
        auto *Item = new QAction(Display->FlowsheetDisplayName(), this);
        Item->setData(Display->FlowsheetDisplayID());
        const QString ID = Display->FlowsheetDisplayID();
        connect(Item, &QAction::triggered, this, [this, Item, ID] {
            Guarded([this, Item, ID] {
                FCurrDisplayTBXItem = Item;
                ShowDisplay(ID);
            });
        });
        // The patient's default is shown in bold and becomes current. If it is not in the list, no
        // item is current and ShowCurrent falls back to all values.
        if (ID == FDefaultDisplay) {
            QFont Bold = Item->font();
            Bold.setBold(true);
            Item->setFont(Bold);
            FCurrDisplayTBXItem = Item;
        }
        mnuSelected->addAction(Item);
        FDisplayItems.push_back(Item);
    }
}

// Fetches again even if nothing else was chosen, which is why Refresh can use it directly.
void TfrmFlowsheetChartTab::ShowCurrent() {
    if (FCurrDisplayTBXItem)
        ShowDisplay(FCurrDisplayTBXItem->data().toString());
    else
        ShowAllValues();
}

void TfrmFlowsheetChartTab::ShowDisplay(const QString &FlowsheetDisplayID) {
    for (QAction *Item : FDisplayItems)
        if (Item->data().toString() == FlowsheetDisplayID) {
            FCurrDisplayTBXItem = Item;
            SetViewing(Item->text());
        }
    LoadTableOf(FlowsheetDisplayID);
}

void TfrmFlowsheetChartTab::ShowAllValues() {
    // All values is expressed as no current item together with an empty display ID; LoadTableOf
    // turns the empty ID into the matching selection type.
    FCurrDisplayTBXItem = nullptr;
    SetViewing(FsText("All Values"));
    LoadTableOf(QString());
}

void TfrmFlowsheetChartTab::SetViewing(const QString &Text) {
    btnSelected->setText(Text);
    // The bar keeps a widget's first size: the name wider than the last takes its room.
    btnSelected->setMinimumWidth(btnSelected->sizeHint().width());
    btnSelected->adjustSize();
}

QString TfrmFlowsheetChartTab::ViewingText() const {
    return btnSelected->text();
}

// Repeats the last load with the same display, leaving the menu's choice and the button's text
// alone.
void TfrmFlowsheetChartTab::LoadTable() {
    LoadTableOf(FFlowsheetDisplayID);
}

// Empties the table, fetches the data, then lays out one column per moment and one row per
// reading. If the fetch throws, the table stays empty with FData null, so it does not show the
// previous patient's values.
void TfrmFlowsheetChartTab::LoadTableOf(const QString &FlowsheetDisplayID) {
    TWaitCursor Wait;
    // Clearing the grid and setting the current cell both emit currentCellChanged. While this flag
    // is set RefreshGraph returns at once, so it cannot read FData or rows that are only half
    // replaced.
    FLoading = true;
    grdFlowsheet->setUpdatesEnabled(false);
    // The table's state comes back however the call ends.
    struct TRestore {
        TfrmFlowsheetChartTab *Tab;
        ~TRestore() {
            Tab->grdFlowsheet->setUpdatesEnabled(true);
            Tab->FLoading = false;
        }
    } Restore{this};

    FData.reset();
    // LoadTable passes this very member by reference. Clearing it before the assignment or the
    // fetch would also empty the parameter and turn the reload into one of all values.
    FFlowsheetDisplayID = FlowsheetDisplayID;
    ++FLoads;
    grdFlowsheet->clear();
    grdFlowsheet->setRowCount(0);
    grdFlowsheet->setColumnCount(0);
    FData = FSvc->Svc()->GetPatientFlowsheetDataAllReadings(
        FPatient.PatientID,
        FlowsheetDisplayID.isEmpty() ? TFlowsheetSelectionType::fstAllValues
                                     : TFlowsheetSelectionType::fstSpecificFlowsheet,
        FlowsheetDisplayID);

    // Columns: the moments in the server's order; a day of several moments shows their times.
    const TFlowsheetDates *Dates = FData ? FData->UniqueResultDates() : nullptr;
    const int DateCount = Dates ? Dates->Count() : 0;
    // Counts moments by whole day, the integer part of the day number. With 45000.25, 45000.75 and
    // 45001.5, day 45000 counts 2 and its two columns get a time in their captions and more width,
    // while 45001 counts 1 and shows only its date.
    std::map<qint64, int> DayCount;
    for (int I = 0; I < DateCount; ++I)
        ++DayCount[qint64(std::floor((*Dates)[I].Value()))];
    grdFlowsheet->setColumnCount(DateCount + 1);
    auto *ItemHeader = new QTableWidgetItem(FsText("Item"));
    ItemHeader->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdFlowsheet->setHorizontalHeaderItem(0, ItemHeader);
    grdFlowsheet->setColumnWidth(0, 110);
    std::map<qint64, int> ColumnOfMinute;
    for (int I = 0; I < DateCount; ++I) {
        const TDateTime Moment = (*Dates)[I];
        QString Caption = DateToStr(Moment);
        if (DayCount[qint64(std::floor(Moment.Value()))] > 1)
            Caption += QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn"), Moment);
        auto *Header = new QTableWidgetItem(Caption);
        Header->setData(MomentRole, Moment.Value());
        Header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdFlowsheet->setHorizontalHeaderItem(I + 1, Header);
        grdFlowsheet->setColumnWidth(I + 1,
                                     DayCount[qint64(std::floor(Moment.Value()))] > 1 ? 110 : 80);
        ColumnOfMinute[MinuteOf(Moment.Value())] = I + 1;
    }

    // Rows: the readings in order; each value in its moment's column.
    const TFlowsheetItems *Items = FData ? FData->Items() : nullptr;
    const int ItemCount = Items ? Items->Count() : 0;
    grdFlowsheet->setRowCount(ItemCount);
    const QBrush Band = palette().brush(QPalette::Button);
    for (int Row = 0; Row < ItemCount; ++Row) {
        const TFlowsheetItem *Item = (*Items)[Row];
        auto *Name = new QTableWidgetItem(Item->ReadDefinitionName());
        Name->setBackground(Band);
        // Ties the row to its reading: RefreshGraph uses this number as an index into FData's
        // items.
        Name->setData(Qt::UserRole, Row);
        grdFlowsheet->setItem(Row, 0, Name);
        const TFlowsheetItemValues *Values = Item->Values();
        for (int V = 0; Values && V < Values->Count(); ++V) {
            const TFlowsheetItemValue *Value = (*Values)[V];
            // Matched by minute instead of by the exact double, so a value finds its column even
            // when the two moments differ by a rounding error. A value without a column is left
            // out of the table, though the graph still plots it if it is numeric.
            const auto Column = ColumnOfMinute.find(MinuteOf(Value->ReadValueDate().Value()));
            if (Column == ColumnOfMinute.end())
                continue;
            auto *Cell = new QTableWidgetItem(Value->Value());
            Cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The flag itself is kept as well as the colour, so CellAbnormal can answer from the
            // cell without searching FData.
            Cell->setData(AbnormalRole, Value->Abnormal());
            if (IsAbnormal(Value->Abnormal()))
                Cell->setForeground(Qt::red);
            // The table owns its cells and deletes one that is replaced. If a reading has two
            // values in the same minute, the last in the list is the one shown, while the graph
            // draws both.
            grdFlowsheet->setItem(Row, Column->second, Cell);
        }
    }

    // Decided by the rows, not the dates: without readings the header is hidden and the label
    // takes its place.
    const bool Empty = ItemCount == 0;
    lblNoReadings->setVisible(Empty);
    grdFlowsheet->horizontalHeader()->setVisible(!Empty);
    // Runs after the columns, rows and header are set, since it copies their state to the fixed
    // view. The cast holds because the constructor always creates grdFlowsheet as a
    // TFlowsheetGrid.
    static_cast<TFlowsheetGrid *>(grdFlowsheet)->Laid();
    // Selects the first reading so that the graph has something to draw. The signal this causes is
    // ignored while FLoading is set, and the call below draws once.
    if (!Empty)
        grdFlowsheet->setCurrentCell(0, 0);
    // Has to be cleared by hand here: Restore does so only when the method ends, and RefreshGraph
    // would return without drawing.
    FLoading = false;
    RefreshGraph();
}

// A position without a value has no cell and counts as normal. So does the name column, whose
// cells carry no flag.
bool TfrmFlowsheetChartTab::CellAbnormal(int Row, int Column) const {
    const QTableWidgetItem *Cell = grdFlowsheet->item(Row, Column);
    return Cell && IsAbnormal(Cell->data(AbnormalRole).toString());
}

// Rebuilds the graph from nothing for the current row. With Quick Graph off, the series are still
// removed and the graph actions disabled, so an old curve cannot be printed.
void TfrmFlowsheetChartTab::RefreshGraph() {
    if (FLoading)
        return;
    TCustomChart &Chart = chtGraph->Chart();
    Chart.FreeAllSeries();
    bool HasPoints = false;
    if (actQuickGraph->isChecked()) {
        TChartSeries &Series = Chart.AddSeries(TChartSeriesKind::Line);
        Series.Color = 0xFFFF0000;
        Series.LineWidth = 2;
        Series.PointerVisible = true;
        Series.Pointer = TPointerStyle::psCircle;
        Series.Marks.Visible = true;
        const int Row = grdFlowsheet->currentRow();
        const QTableWidgetItem *Name = Row >= 0 ? grdFlowsheet->item(Row, 0) : nullptr;
        QString Title;
        if (Name && FData && FData->Items()) {
            // The index is valid because every load replaces the rows and FData together, and none
            // of this runs during a load.
            const TFlowsheetItem *Item = (*FData->Items())[Name->data(Qt::UserRole).toInt()];
            // The name and the reading go into one arg call, which replaces %2 and %3 in a single
            // pass. In separate calls, a "%3" inside the name would be taken for a placeholder.
            Title = QStringLiteral("%1 - %2: %3")
                        .arg(FPatient.PatientID)
                        .arg(FPatient.PatientName, Item->ReadDefinitionName());
            const TFlowsheetItemValues *Values = Item->Values();
            for (int V = 0; Values && V < Values->Count(); ++V) {
                double Number = 0;
                // A value that is not a number is skipped instead of drawn as zero. For "98.6",
                // "refused", "99.1" the line has two points and joins them directly.
                if (ReadsAsNumber((*Values)[V]->Value(), Number))
                    Series.AddXY((*Values)[V]->ReadValueDate().Value(), Number);
            }
            // Only when not one value could be read does the title say so; a single number is
            // enough to keep the graph and its actions.
            HasPoints = Series.Count() > 0;
            if (!HasPoints)
                Title = FsText("This data is not numeric and cannot be graphed.");
        } else {
            Title = FsText("No item is selected to graph.");
        }
        Chart.Props.Title.Text = QStringList{Title};
    }
    chtGraph->Changed();
    // This state is also the test that PrintGraph and ManipulateGraph make before they start.
    for (QAction *Action : {actGraphPreview, actGraphPrint, actManipulateGraph})
        Action->setEnabled(HasPoints);
}

void TfrmFlowsheetChartTab::PrintGraph(bool Preview) {
    // Preview and Print are enabled together, so the Print action's state stands for both.
    if (!actGraphPrint->isEnabled())
        return;
    // Created under Application() and not under this tab, so it does not belong to the tab's own
    // components.
    auto *Report = new TfrmPrintGraph(&Application());
    Report->PrintGraph(chtGraph, Preview, true, nullptr);
}

void TfrmFlowsheetChartTab::ManipulateGraph() {
    if (!actManipulateGraph->isEnabled())
        return;
    auto *Preview = TfrmZOLTForm::CreateMDISizeable<TfrmPreviewTeeChart>(&Application());
    Preview->Open(chtGraph->Chart());
}

void TfrmFlowsheetChartTab::PrintClick() {
    // Passes the display last loaded, which is empty when all values are shown, so the options
    // open for what the table holds.
    TfrmFlowsheetReportOptions::Open(FPatient.PatientID, FFlowsheetDisplayID, this);
}

void TfrmFlowsheetChartTab::ManageVitalsClick() {
    uVitalsManager::MiniManageVitals(FPatient, this, TDateTime());
}

void TfrmFlowsheetChartTab::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    // The base class sees every message first, also when no patient has been set and this form has
    // nothing to reload.
    TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
    if (FPatient.PatientID <= 0)
        return;
    Guarded([&] {
        if ((Msg == VitalsMessages::Saved || Msg == VitalsMessages::Deleted) &&
            VitalsMessages::PatientIDOf(Param2) == FPatient.PatientID) {
            // Reloads in place, so the display the user chose stays. Messages about other
            // patients' vitals are ignored.
            LoadTable();
        } else if (Msg == FlowsheetMessages::DisplaySaved ||
                   Msg == FlowsheetMessages::DisplayDeleted) {
            // Back to the patient's display, whatever was chosen.
            RebuildDisplayMenu();
            // If the patient's display is no longer in the rebuilt menu, this shows all values.
            ShowCurrent();
        }
    });
}

// -- the Central tab item

TCentralFlowsheetWrapper::TCentralFlowsheetWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmFlowsheetChartTab>(nullptr)
                                      : nullptr) {}

// Null when the wrapper was created without ZOLTGlobals(), as no form is made then. Callers have
// to test it, as Init and SetPatient do.
TfrmFlowsheetChartTab *TCentralFlowsheetWrapper::Form() const {
    return static_cast<TfrmFlowsheetChartTab *>(FTabForm.data());
}

void TCentralFlowsheetWrapper::Init(ICentral *Central) {
    if (Form())
        Form()->Init(Central);
}

void TCentralFlowsheetWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->SetPatient(Patient);
}

TZOLTPlugInFactoryProc uFlowsheetChartTab::CreatePlugInItem() {
    // Returns a factory, not an item: every call of it makes a new wrapper, and with it a new
    // form.
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralFlowsheetWrapper>());
    };
}

// -- the Summary panel

TfrmFlowsheetSubform::TfrmFlowsheetSubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    // The grid shows this in-memory table and not a query, because each row joins a reading with a
    // value picked from a second result. DATEDISPLAY is text so that it can hold either a date or
    // the word for none; READGROUPDATE keeps the real date. All fields must be added before
    // CreateDataSet.
    memRows = new TMemDataSet(this);
    memRows->SetName(QStringLiteral("memRows"));
    memRows->AddField(QStringLiteral("READNAME"), TFieldType::ftString, 100);
    memRows->AddField(QStringLiteral("READVALUE"), TFieldType::ftString, 30);
    memRows->AddField(QStringLiteral("READGROUPDATE"), TFieldType::ftDateTime);
    memRows->AddField(QStringLiteral("DETAILID"), TFieldType::ftString, 32);
    memRows->AddField(QStringLiteral("DATEDISPLAY"), TFieldType::ftString, 30);
    memRows->CreateDataSet();
    dsrRows = new TDataSource(this);
    dsrRows->SetDataSet(memRows);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    lblHeader = new QLabel(FsText("  Flowsheet"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont Bold = lblHeader->font();
    Bold.setBold(true);
    lblHeader->setFont(Bold);
    lblHeader->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter watches for the mouse press.
    lblHeader->installEventFilter(this);
    Layout->addWidget(lblHeader);
    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actManageVitals = new QAction(FsText("Manage Vitals"), this);
    actManageVitals->setObjectName(QStringLiteral("actManageVitals"));
    connect(actManageVitals, &QAction::triggered, this,
            [this] { Guarded([this] { ManageVitalsClick(); }); });
    tbrMain->addAction(actManageVitals);
    Layout->addWidget(tbrMain);
    grdRows = new TdxDBGrid(this);
    grdRows->setObjectName(QStringLiteral("grdRows"));
    grdRows->SetOption(TDBGridOption::gopEditing, false);
    grdRows->SetOption(TDBGridOption::gopRowSelect, true);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
    } Columns[] = {
        {"READNAME", "Item", 160}, {"DATEDISPLAY", "Date", 90}, {"READVALUE", "Value", 90}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdRows->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(FsText(C.Caption));
        Column->SetWidth(C.Width);
    }
    grdRows->SetDataSource(dsrRows);
    Layout->addWidget(grdRows, 1);
}

TfrmFlowsheetSubform::~TfrmFlowsheetSubform() = default;

// Looks up the chain of parents for a panel container item and hides the form's own header when
// there is one. The form must therefore already sit under its final parent when this is called.
void TfrmFlowsheetSubform::Init(const PatientPassRec &Patient) {
    bool Docked = false;
    for (QWidget *Up = parentWidget(); Up && !Docked; Up = Up->parentWidget())
        Docked = dynamic_cast<TqnPanelContainerItem *>(Up) != nullptr;
    lblHeader->setVisible(!Docked);
    show();
    FPatient = Patient;
    LoadDisplays();
    LoadRows();
}

// Takes only the first active display by name, not the patient's default that the tab uses.
// FDisplayID stays empty if there is none. A NULL inactive flag also leaves a display out, since
// NULL <> 'T' is not true in SQL.
void TfrmFlowsheetSubform::LoadDisplays() {
    FDisplayID.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT FLOWSHEETDISPLAYID, FLOWSHEETDISPLAYNAME FROM CHFLWDIS WHERE "
                       "FLOWSHEETDISPLAYINACTIVE <> 'T' ORDER BY FLOWSHEETDISPLAYNAME"));
    Query.Open();
    if (!Query.Eof())
        FDisplayID = Query.FieldByName(QStringLiteral("FLOWSHEETDISPLAYID"))->AsString();
    Query.Close();
}

// One query gives the display's readings in order, a second gives all of the patient's values, and
// the latest of each is picked in memory. Every reading of the display gets a row, with or without
// a value.
void TfrmFlowsheetSubform::LoadRows() {
    memRows->DisableControls();
    // Controls are enabled again on every way out, including the early return below, which leaves
    // an empty grid when there is no display or patient.
    struct TEnable {
        TMemDataSet *Rows;
        ~TEnable() { Rows->EnableControls(); }
    } Enable{memRows};
    memRows->EmptyDataSet();
    if (FDisplayID.isEmpty() || FPatient.PatientID <= 0)
        return;
    TZOLTAbstractQuery Items;
    Items.SQL()->SetText(QStringLiteral(
        "SELECT CHFLWDDT.DETAILID, CHREADDF.READNAME FROM CHFLWDDT JOIN CHREADDF ON "
        "CHREADDF.READDEFINITIONID = CHFLWDDT.DETAILID WHERE CHFLWDDT.FLOWSHEETDISPLAYID = "
        ":FlowsheetDisplayID ORDER BY CHFLWDDT.ORDERID"));
    Items.ParamByName(QStringLiteral("FlowsheetDisplayID"))->SetAsString(FDisplayID);
    Items.Open();
    // The row of each reading (its first), and the latest moment each row took.
    std::map<QString, int> RowOf;
    struct TLatest {
        QString Value;
        double Moment = 0;
        double Day = 0;
        bool Set = false;
    };
    std::vector<std::pair<QString, QString>> Rows;
    for (; !Items.Eof(); Items.Next()) {
        const QString ID = Items.FieldByName(QStringLiteral("DETAILID"))->AsString();
        Rows.emplace_back(ID, Items.FieldByName(QStringLiteral("READNAME"))->AsString());
        // The index is that of the row just added. emplace keeps an existing entry, so a repeated
        // ID still leads to its first row.
        RowOf.emplace(ID, int(Rows.size()) - 1);
    }
    Items.Close();
    // Runs parallel to Rows, so it is sized only after the loop has found all of them; the indexes
    // in RowOf fit both.
    std::vector<TLatest> Latest(Rows.size());

    TZOLTAbstractQuery Values;
    Values.SQL()->SetText(QStringLiteral(
        "SELECT CHREADVL.READDEFINITIONID, CHREADVL.READVALUE, CHREADGP.READGROUPDATE, "
        "CHREADGP.READGROUPTIME FROM CHREADVL JOIN CHREADGP ON CHREADGP.READGROUPID = "
        "CHREADVL.READGROUPID WHERE CHREADGP.PATIENTID = :PatientID ORDER BY "
        "CHREADGP.READGROUPDATE"));
    Values.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatient.PatientID);
    Values.Open();
    for (; !Values.Eof(); Values.Next()) {
        const auto Row =
            RowOf.find(Values.FieldByName(QStringLiteral("READDEFINITIONID"))->AsString());
        const QString Text = Values.FieldByName(QStringLiteral("READVALUE"))->AsString();
        // Skips readings outside the display and blank values. A blank entry thus does not hide an
        // older real value.
        if (Row == RowOf.end() || Text.trimmed().isEmpty())
            continue;
        // The day with the time of day (stored as a whole date-time or as the day's fraction):
        // of two values of one day the later one is the latest.
        const double Day =
            std::floor(Values.FieldByName(QStringLiteral("READGROUPDATE"))->AsFloat());
        // Only the fraction of the time is used, so both ways of storing it agree: on day 45000, a
        // time of 0.75 and one of 45000.75 both give the moment 45000.75.
        const double Time = Values.FieldByName(QStringLiteral("READGROUPTIME"))->AsFloat();
        const double Moment = Day + (Time - std::floor(Time));
        TLatest &L = Latest[size_t(Row->second)];
        // The query sorts by date alone, so the moments of one day can come in any order and must
        // be compared. At equal moments the value read later wins.
        if (!L.Set || Moment >= L.Moment)
            L = {Text, Moment, Day, true};
    }
    Values.Close();

    for (size_t I = 0; I < Rows.size(); ++I) {
        memRows->Append();
        memRows->FieldByName(QStringLiteral("READNAME"))->SetAsString(Rows[I].second);
        memRows->FieldByName(QStringLiteral("DETAILID"))->SetAsString(Rows[I].first);
        // A reading without a value keeps its value and real date unset, and only the display text
        // says that there is none.
        if (Latest[I].Set) {
            memRows->FieldByName(QStringLiteral("READVALUE"))->SetAsString(Latest[I].Value);
            memRows->FieldByName(QStringLiteral("READGROUPDATE"))
                ->SetAsDateTime(TDateTime(Latest[I].Day));
            memRows->FieldByName(QStringLiteral("DATEDISPLAY"))
                ->SetAsString(DateToStr(TDateTime(Latest[I].Day)));
        } else {
            memRows->FieldByName(QStringLiteral("DATEDISPLAY"))->SetAsString(sZOLTNone());
        }
        memRows->Post();
    }
    // Appending leaves the cursor on the last row; this puts the grid back at the top.
    memRows->First();
}

void TfrmFlowsheetSubform::ManageVitalsClick() {
    // The button can be pressed before a patient is set; nothing opens then.
    if (FPatient.PatientID > 0)
        uVitalsManager::MiniManageVitals(FPatient, nullptr, TDateTime());
}

// Follows the same messages as the tab, and likewise reacts to vitals only for its own patient.
void TfrmFlowsheetSubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (FPatient.PatientID <= 0)
        return;
    Guarded([&] {
        if ((Msg == VitalsMessages::Saved || Msg == VitalsMessages::Deleted) &&
            VitalsMessages::PatientIDOf(Param2) == FPatient.PatientID) {
            LoadRows();
        } else if (Msg == FlowsheetMessages::DisplaySaved ||
                   Msg == FlowsheetMessages::DisplayDeleted) {
            // A saved or deleted display can change which one comes first by name, so the choice
            // is made again before the rows are read.
            LoadDisplays();
            LoadRows();
        }
    });
}

// Only a left press on the header is handled, and returning true stops it there. Everything else
// must go on to the base class, or its own filtering would be lost.
bool TfrmFlowsheetSubform::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == lblHeader && Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        Guarded([this] { uVitalGroupManager::ManageVitalGroups(this); });
        return true;
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

TfraFlowsheet::TfraFlowsheet(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FFlowsheet = TfrmZOLTForm::CreateEmbedded<TfrmFlowsheetSubform>(this);
    Layout->addWidget(FFlowsheet);
}

TfraFlowsheet::~TfraFlowsheet() {
    // Deleted here, before the base destructors run. A deleted widget leaves its parent's list of
    // children, so Qt does not delete it a second time.
    delete FFlowsheet;
}

void TfraFlowsheet::Init(const PatientPassRec &Patient) {
    FFlowsheet->Init(Patient);
}

std::int32_t TfraFlowsheet::PatientID() const {
    return FFlowsheet->PatientID();
}
