/*
 * Shows a chart in a window with page navigation, output colouring, saving, copying and editing.
 * The navigation buttons and the page box lead to GoToPage, which limits the page, moves the chart
 * and then lets UpdateNavActions bring the controls into line. The chart is filled from outside
 * before Open reads its page count. An event object may draw over each paint; the window owns it
 * and frees it after the chart, whose hook uses it.
 */
#include "uZOLTGraphPreview.h"

#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "UI/DBChart.h"
#include "UI/Guard.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmZOLTGraphPreview, TfrmZOLTForm)

namespace {

// Looks a text up under one fixed translation context; Qt returns the source text when there is no
// translation.
QString GpText(const char *Source) {
    return QCoreApplication::translate("uZOLTGraphPreview", Source);
}

// The page box: digits only, at most five of them; the arrows stay within the pages.
class TPageSpinEdit : public QSpinBox {
public:
    // The range starts at 0 and ignores the page count, so a typed number may lie outside the
    // pages; GoToPage corrects it.
    explicit TPageSpinEdit(QWidget *Parent)
        : QSpinBox(Parent) {
        setRange(0, 99999);
        // Digits only, at most five (the range says so); a page is gone to when the typing ends.
        setKeyboardTracking(false);
    }
    // The last page the arrows can reach; UpdateNavActions keeps it equal to the chart's page
    // count.
    int Pages = 1;
    // Limits steps of any size: on page 3 of 5, a step of 10 gives 13 and ends at 5.
    void stepBy(int Steps) override { setValue(std::clamp(value() + Steps, 1, Pages)); }

protected:
    // Replaces Qt's own test, which would go by the range of 0 to 99999 and leave the up arrow
    // enabled on the last page.
    StepEnabled stepEnabled() const override {
        StepEnabled Result = StepNone;
        if (value() > 1)
            Result |= StepDownEnabled;
        if (value() < Pages)
            Result |= StepUpEnabled;
        return Result;
    }
};

// Marks on white for paper without colour, light yellow otherwise.
constexpr std::uint32_t MarksPrinterColor = 0xFFFFFFFF;
constexpr std::uint32_t MarksScreenColor = 0xFFFFFF80;

} // namespace

TZOLTGraphPreviewEventObj::TZOLTGraphPreviewEventObj() = default;
TZOLTGraphPreviewEventObj::~TZOLTGraphPreviewEventObj() = default;
void TZOLTGraphPreviewEventObj::Assign(const TZOLTGraphPreviewEventObj &) {}

TfrmZOLTGraphPreview::TfrmZOLTGraphPreview(TComponent *AOwner, bool ALandscape)
    : TfrmZOLTForm(AOwner)
    , FLandscape(ALandscape) {
    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    // Without the globals object the list simply gets no master.
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Images;
    for (const char *Name : {"ZOLTPreviewPageFirst", "ZOLTPreviewPagePrevious", "ZOLTPreviewPageLast",
                             "ZOLTPreviewPageNext", "ZOLTPrintSmall", "ZOLTCloseSmall",
                             "ZOLTHelpSmall", "ZOLTSaveSmall", "ZOLTEditsCopy", "ZOLTGraphSmall"})
        Images.Add(QLatin1String(Name));
    // The names must be in the list before the first AddAction, which finds its icon by position
    // here.
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto *Bars = new QHBoxLayout;
    barMain = new QToolBar(GpText("Main"), this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barOutput = new QToolBar(GpText("Output"), this);
    barOutput->setObjectName(QStringLiteral("barOutput"));
    Bars->addWidget(barMain);
    Bars->addWidget(barOutput);
    Bars->addStretch();
    Layout->addLayout(Bars);
    chtPreview = new TDBChart(this);
    chtPreview->setObjectName(QStringLiteral("chtPreview"));
    Layout->addWidget(chtPreview, 1);
    // The graph preview's look: a white see-through wall without border over the gradient.
    TChartProperties &Look = chtPreview->Chart().Props;
    Look.BackWall.Color = 0xFFFFFFFF;
    Look.BackWall.Transparent = true;
    Look.BackWall.Border = false;
    Look.BackWall.Gradient.Visible = true;

    actFirstPage = AddAction(barMain, "actFirstPage", GpText("&First Page"), QString(),
                             QStringLiteral("ZOLTPreviewPageFirst"), nullptr);
    actPreviousPage = AddAction(barMain, "actPreviousPage", GpText("Pre&vious Page"), QString(),
                                QStringLiteral("ZOLTPreviewPagePrevious"), nullptr);
    spnPages = new TPageSpinEdit(barMain);
    spnPages->setObjectName(QStringLiteral("spnPages"));
    spnPages->setToolTip(GpText("Page"));
    barMain->addWidget(spnPages);
    stcPages = new QLabel(barMain);
    stcPages->setObjectName(QStringLiteral("stcPages"));
    barMain->addWidget(stcPages);
    actNextPage = AddAction(barMain, "actNextPage", GpText("Ne&xt Page"), QString(),
                            QStringLiteral("ZOLTPreviewPageNext"), nullptr);
    actLastPage = AddAction(barMain, "actLastPage", GpText("&Last Page"), QString(),
                            QStringLiteral("ZOLTPreviewPageLast"), nullptr);
    barMain->addSeparator();
    actPrint = AddAction(barMain, "actPrint", GpText("&Print"), GpText("Print this graph"),
                         QStringLiteral("ZOLTPrintSmall"), &TfrmZOLTGraphPreview::actPrintExecute);
    actSaveToFile = AddAction(barMain, "actSaveToFile", GpText("&Save To File"),
                              GpText("Save this graph to a bitmap (BMP) file"),
                              QStringLiteral("ZOLTSaveSmall"),
                              &TfrmZOLTGraphPreview::actSaveToFileExecute);
    actCopy = AddAction(barMain, "actCopy", GpText("Copy to Clipboard"),
                        GpText("Copy this graph to the clipboard"), QStringLiteral("ZOLTEditsCopy"),
                        nullptr);
    actEdit = AddAction(barMain, "actEdit", GpText("Properties"),
                        GpText("Edit the properties of this graph"),
                        QStringLiteral("ZOLTGraphSmall"), &TfrmZOLTGraphPreview::actEditExecute);
    actHelp = AddAction(barMain, "actHelp", GpText("&Help"),
                        GpText("Brings up help for the screen that you are currently on"),
                        QStringLiteral("ZOLTHelpSmall"), &TfrmZOLTGraphPreview::actHelpExecute);
    actClose = AddAction(barMain, "actClose", GpText("&Close"), GpText("Close the current form"),
                         QStringLiteral("ZOLTCloseSmall"), nullptr);
    barOutput->addWidget(new QLabel(GpText("Output"), barOutput));
    cbxOutput = new QComboBox(barOutput);
    cbxOutput->setObjectName(QStringLiteral("cbxOutput"));
    cbxOutput->addItems(
        {GpText("Screen"), GpText("Color Printer"), GpText("Black and White Printer")});
    cbxOutput->setCurrentIndex(0);
    barOutput->addWidget(cbxOutput);
    btnStatus = new QLabel(barOutput);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    barOutput->addWidget(btnStatus);

    dlgSavePicture = new QFileDialog(this, GpText("Save Graph to File"));
    dlgSavePicture->setObjectName(QStringLiteral("dlgSavePicture"));
    dlgSavePicture->setOption(QFileDialog::DontUseNativeDialog);
    dlgSavePicture->setAcceptMode(QFileDialog::AcceptSave);
    dlgSavePicture->setFileMode(QFileDialog::AnyFile);
    dlgSavePicture->setNameFilter(GpText("Bitmaps (*.bmp)"));
    dlgSavePicture->setDefaultSuffix(QStringLiteral("bmp"));
    // Emitted only when a file is accepted, so cancelling the dialog writes nothing.
    connect(dlgSavePicture, &QFileDialog::fileSelected, this, [this](const QString &File) {
        Guarded([this, &File] { chtPreview->SaveToBitmapFile(File); });
    });

    // Wraps a page calculation in a click handler. The page is worked out at the click and not
    // here, because FCurPage and FMaxPage change while the window is open. Results such as 0 need
    // no test, as GoToPage limits them.
    const auto Go = [this](auto Page) {
        return [this, Page] { Guarded([this, Page] { GoToPage(Page(this)); }); };
    };
    connect(actFirstPage, &QAction::triggered, this, Go([](auto *) { return 1; }));
    connect(actPreviousPage, &QAction::triggered, this,
            Go([](TfrmZOLTGraphPreview *F) { return F->FCurPage - 1; }));
    connect(actNextPage, &QAction::triggered, this,
            Go([](TfrmZOLTGraphPreview *F) { return F->FCurPage + 1; }));
    connect(actLastPage, &QAction::triggered, this,
            Go([](TfrmZOLTGraphPreview *F) { return F->FMaxPage; }));
    // Connected here and not through AddAction because that takes only member functions of this
    // class without arguments.
    connect(actCopy, &QAction::triggered, this,
            [this] { Guarded([this] { chtPreview->CopyToClipboardBitmap(); }); });
    connect(actClose, &QAction::triggered, this, [this] { Guarded([this] { Close(); }); });
    connect(spnPages, &QSpinBox::valueChanged, this,
            [this](int Value) { Guarded([this, Value] { GoToPage(Value); }); });
    // Also fires when the number has not changed, so confirming the same page still reads the page
    // count again.
    connect(spnPages, &QSpinBox::editingFinished, this,
            [this] { Guarded([this] { GoToPage(spnPages->value()); }); });
    connect(cbxOutput, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { cbxOutputChange(); }); });
    // Reads FEventObj at each paint, so an object registered later takes effect without setting
    // the hook again, and null draws nothing.
    chtPreview->Chart().OnAfterDraw = [this](TCustomChart &, QPainter &Painter, const QRectF &) {
        if (FEventObj)
            FEventObj->AfterDraw(chtPreview, Painter);
    };
    // Both page fields are still 1, so all four navigation buttons start disabled and the label
    // shows 1 page.
    UpdateNavActions();
}

TfrmZOLTGraphPreview::~TfrmZOLTGraphPreview() {
    // The chart goes first: its hook points into the objects handed over.
    delete chtPreview;
    // GoToPage and cbxOutputChange test this pointer, since the page box and the output list
    // outlive the chart and can still emit signals.
    chtPreview = nullptr;
    FEventObj = nullptr;
    FObjList.clear();
}

TfrmZOLTGraphPreview *TfrmZOLTGraphPreview::CreateMDI(TComponent *AOwner, bool ALandscape) {
    return CreateMDIOf<TfrmZOLTGraphPreview>(AOwner, ALandscape);
}

// Puts an action on the bar and on the window. Run may be null, in which case the caller connects
// the action itself.
QAction *TfrmZOLTGraphPreview::AddAction(QToolBar *Bar, const char *Name, const QString &Caption,
                                         const QString &Hint, const QString &Image,
                                         void (TfrmZOLTGraphPreview::*Run)()) {
    QAction *Action = Bar->addAction(Caption);
    Action->setObjectName(QLatin1String(Name));
    // Limits a shortcut to the time this window or one of its children has the focus, so that
    // several open previews do not compete for the same keys. The action must also be added to the
    // window for this to cover more than the toolbar.
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (!Hint.isEmpty())
        Action->setToolTip(Hint);
    addAction(Action);
    // An unknown name gives a negative index, and the action then stays without an icon.
    const int Index = iltMain->Items()->IndexOf(Image);
    if (Index >= 0 && Index < iltMain->Count())
        Action->setIcon(iltMain->GetIcon(Index));
    // Calling through a member pointer still follows virtual dispatch, so a derived window's
    // actPrintExecute runs although the base version is bound in the constructor.
    if (Run)
        connect(Action, &QAction::triggered, this, [this, Run] { Guarded([this, Run] { (this->*Run)(); }); });
    return Action;
}

// Works out the window's place within R. Landscape fills R; portrait takes the full height and
// derives the width from it.
void TfrmZOLTGraphPreview::GetFormSizeAndPos(const QRect &R, int &AWidth, int &AHeight,
                                             int &ALeft, int &ATop) {
    ATop = R.top();
    AHeight = R.height();
    if (FLandscape) {
        ALeft = R.left();
        AWidth = R.width();
        return;
    }
    // A sheet of 8.5 by 11 inches.
    AWidth = int(std::trunc(AHeight * 0.77272727));
    // With R 1600 wide and 1000 high, the width is 772 and the left edge lies 414 from that of R.
    // If R is narrower than the sheet, the difference is negative and the window starts left of R.
    ALeft = R.left() + (R.width() - AWidth) / 2;
}

int TfrmZOLTGraphPreview::Open(QWidget *ParentForm) {
    Center(ParentForm);
    // Read here because the chart is filled after the constructor; the controls are updated before
    // the window appears.
    FMaxPage = chtPreview->Chart().NumPages();
    FCurPage = chtPreview->Chart().Page();
    UpdateNavActions();
    ClassFormShow();
    show();
    return FMaxPage;
}

void TfrmZOLTGraphPreview::RegisterEventObj(std::unique_ptr<TZOLTGraphPreviewEventObj> AEventObj) {
    // The raw pointer is taken before the move empties the argument. Passing null stops the extra
    // drawing. An object registered earlier is no longer used but stays in the list until the
    // window is destroyed.
    FEventObj = AEventObj.get();
    if (AEventObj)
        FObjList.push_back(std::move(AEventObj));
    chtPreview->update();
}

// Keeps Obj alive until the chart is gone, so the chart may refer to it; null is ignored.
void TfrmZOLTGraphPreview::AddObjectToFree(std::unique_ptr<TObject> Obj) {
    if (Obj)
        FObjList.push_back(std::move(Obj));
}

void TfrmZOLTGraphPreview::GoToPage(int Page) {
    // The page box says its last word as the window goes.
    if (!chtPreview)
        return;
    // Counted afresh on each call because editing can change the number of pages. With 5 pages, a
    // request for 12 shows page 5 and a request for 0 shows page 1.
    FMaxPage = chtPreview->Chart().NumPages();
    FCurPage = std::clamp(Page, 1, FMaxPage);
    chtPreview->Chart().SetPage(FCurPage);
    chtPreview->Changed();
    // Comes last so that the box shows the corrected page and not the number typed.
    UpdateNavActions();
}

void TfrmZOLTGraphPreview::UpdateNavActions() {
    actFirstPage->setEnabled(FCurPage > 1);
    actPreviousPage->setEnabled(FCurPage > 1);
    actNextPage->setEnabled(FCurPage < FMaxPage);
    actLastPage->setEnabled(FCurPage < FMaxPage);
    // The cast holds because the constructor creates spnPages as a TPageSpinEdit; a plain QSpinBox
    // put there would break it.
    auto *Spin = static_cast<TPageSpinEdit *>(spnPages);
    Spin->Pages = FMaxPage;
    // Without the blocker, setValue would emit valueChanged and lead back into GoToPage.
    const QSignalBlocker Quiet(Spin);
    Spin->setValue(FCurPage);
    stcPages->setText(GpText("of ") + QString::number(FMaxPage));
}

// Goes by the order of the list entries: 0 is the screen, 1 the colour printer and 2 the black and
// white printer. The gradient is for the screen only, so entry 1 drops it but keeps colours and
// yellow marks, while entry 2 also turns on monochrome and white marks.
void TfrmZOLTGraphPreview::cbxOutputChange() {
    if (!chtPreview)
        return;
    TCustomChart &Chart = chtPreview->Chart();
    const int Output = cbxOutput->currentIndex();
    const bool BlackAndWhite = Output == 2;
    Chart.Props.BackWall.Gradient.Visible = Output == 0;
    Chart.Props.Monochrome = BlackAndWhite;
    for (TChartSeries &Series : Chart.Series) {
        Series.Marks.BackColor = BlackAndWhite ? MarksPrinterColor : MarksScreenColor;
        // Pie slices are told apart by patterns when colour is gone, and choosing another output
        // turns the patterns off again. Other kinds of series keep their own setting.
        if (Series.Kind == TChartSeriesKind::Pie)
            Series.UsePatterns = BlackAndWhite;
    }
    chtPreview->update();
}

void TfrmZOLTGraphPreview::actSaveToFileExecute() {
    // Window-modal; the chosen file is written when the dialog says which.
    dlgSavePicture->open();
}

void TfrmZOLTGraphPreview::actEditExecute() {
    // Going to the current page again picks up a changed page count: if editing leaves 3 pages
    // while page 5 is shown, the window moves to page 3. A cancelled edit changes nothing here.
    if (TChartEditor::Execute(chtPreview->Chart(), this, GpText("Edit Graph")))
        GoToPage(FCurPage);
}
