/*
 * Shows a chart in the general preview window and adds chart editing and toolbar plug-ins. A chart
 * arrives as an object, a stream or a file; each way loads it into chtPreview and ends in the Open
 * without arguments, which sets the caption and shows the window. Navigation, printing and
 * plug-ins all work on that one loaded chart, so edits appear in what is printed.
 */
#include "uZOLTPreviewTeeChart.h"

#include "uZOLTPreviewTeeChartIncludeClient.h"
#include "uZOLTTeeChartFastReport.h"
#include "uZOLTTeeChartLib.h"

#include "qnResImageList.h"

#include "UI/DBChart.h"
#include "UI/Guard.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QString PtText(const char *Source) {
    return QCoreApplication::translate("uZOLTPreviewTeeChart", Source);
}
} // namespace

// Keeps a plain pointer to the chart without owning it, so the chart must outlive the use of this
// helper.
TZOLTPreviewTeeChartToolbarPlugInHelper::TZOLTPreviewTeeChartToolbarPlugInHelper(
    const QString &PlugInTypeID, TDBChart *Preview)
    : TZOLTPreviewToolbarPlugInHelper(PlugInTypeID)
    , FPreview(Preview) {}

TZOLTPreviewTeeChartToolbarPlugInHelper::~TZOLTPreviewTeeChartToolbarPlugInHelper() = default;

void TZOLTPreviewTeeChartToolbarPlugInHelper::ExecuteObject(
    const TInterfacePtr<IZOLTPlugInItemIntf> &Object) {
    // The query gives null for a plug-in that lacks the chart toolbar interface, and such an item
    // is passed over.
    if (const auto Item = TInterfacePtr<IZOLTPreviewTeeChartToolbar>::Query(Object))
        Item->Execute(FPreview);
}

KV_DEFINE_CLASS(TfrmZOLTPreviewTeeChart, TfrmZOLTPreview)

TfrmZOLTPreviewTeeChart::TfrmZOLTPreviewTeeChart(TComponent *AOwner)
    : TfrmZOLTPreview(AOwner) {
    setMinimumSize(638, 478);
    TStringList Images;
    // Starts from the inherited names because SetItems replaces the list; the base toolbar's
    // images keep their positions and the new one follows.
    Images.Assign(*iltMain->Items());
    Images.Add(QStringLiteral("ZOLTGraphSmall"));
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();
    chtPreview = new TDBChart(pnlClient);
    chtPreview->setObjectName(QStringLiteral("chtPreview"));
    auto *Layout = new QVBoxLayout(pnlClient);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(chtPreview);

    tbrMain->addSeparator();
    itmEditGraph = AddToolbarItem("itmEditGraph", PtText("Edit Graph"),
                                  QStringLiteral("ZOLTGraphSmall"), [this] { itmEditGraphClick(); });
    tbrMain->addSeparator();
    grpPlugIns = new QToolBar(tbrMain);
    grpPlugIns->setObjectName(QStringLiteral("grpPlugIns"));
    grpPlugIns->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->addWidget(grpPlugIns);
    tbrMain->addSeparator();
    // Needs the finished chart, toolbar and image list, so it comes after all three.
    FToolbarHelper = std::make_unique<TZOLTPreviewTeeChartToolbarPlugInHelper>(
        ZOLTPreviewTeeChartPlugInType(), chtPreview);
    FToolbarHelper->RenderItems(grpPlugIns, iltMain);
    UpdateFormActions();
}

TfrmZOLTPreviewTeeChart::~TfrmZOLTPreviewTeeChart() {
    // Frees the helper while the toolbar and the chart it was given still exist; the base class
    // destroys those later.
    FToolbarHelper.reset();
}

void TfrmZOLTPreviewTeeChart::Open(const TCustomChart &Chart) {
    // Copies into the preview's own chart, so editing here leaves the caller's Chart alone.
    ZOLTTeeChartLib().CopyChartByExport(Chart, chtPreview->Chart());
    Open();
}

void TfrmZOLTPreviewTeeChart::Open(TMemoryStream *ChartStream) {
    if (!ChartStream)
        throw EAssertionFailed(QStringLiteral("TfrmZOLTPreviewTeeChart.Open: no stream"));
    chtPreview->Chart().LoadFromBytes(ChartStream->Bytes());
    Open();
}

void TfrmZOLTPreviewTeeChart::Open(const QString &ChartFilename, bool DeleteFileWhenDone) {
    // Removes the file on leaving the function, even when loading throws. An empty path means the
    // file is kept.
    struct TDeleteAfter {
        QString Path;
        ~TDeleteAfter() {
            if (!Path.isEmpty())
                QFile::remove(Path);
        }
    } DeleteAfter{DeleteFileWhenDone ? ChartFilename : QString()};
    chtPreview->Chart().LoadFromFile(ChartFilename);
    Open();
}

// Shows a file that is used up by the call. On failure the file has already been removed by Open,
// the window releases itself unless it is doing so already, and the caller still gets the
// exception.
void TfrmZOLTPreviewTeeChart::ShowChartFile(const QString &FileName) {
    try {
        Open(FileName, true);
    } catch (...) {
        if (!Releasing())
            Release();
        throw;
    }
}

void TfrmZOLTPreviewTeeChart::Open() {
    // The chart must be loaded by now, as its title becomes the caption.
    SetPreviewCaption(chtPreview->Chart().TitleText());
    chtPreview->Changed();
    UpdateFormActions();
    Show();
}

int TfrmZOLTPreviewTeeChart::CurrentPage() {
    return chtPreview->Chart().Page();
}

void TfrmZOLTPreviewTeeChart::First() {
    // Pages count from 1, so the last page equals the page count.
    chtPreview->Chart().SetPage(1);
    chtPreview->Changed();
}

void TfrmZOLTPreviewTeeChart::Last() {
    chtPreview->Chart().SetPage(PageCount());
    chtPreview->Changed();
}

void TfrmZOLTPreviewTeeChart::Next() {
    chtPreview->Chart().NextPage();
    chtPreview->Changed();
}

int TfrmZOLTPreviewTeeChart::PageCount() {
    return chtPreview->Chart().NumPages();
}

void TfrmZOLTPreviewTeeChart::Previous() {
    chtPreview->Chart().PreviousPage();
    chtPreview->Changed();
}

void TfrmZOLTPreviewTeeChart::PrevPrint() {
    // The function hands over a new object, which is freed here once printing returns or throws.
    const std::unique_ptr<TZOLTTeeChartFastReport> Print(NeedTeeChartFastReport());
    Print->PrintPortrait(chtPreview->Chart(), true);
}

void TfrmZOLTPreviewTeeChart::itmEditGraphClick() {
    // Only an accepted edit needs a redraw and a fresh look at which actions are enabled, as the
    // page count may differ.
    if (TChartEditor::Execute(chtPreview->Chart(), this, PtText("Edit Graph"))) {
        chtPreview->Changed();
        UpdateFormActions();
    }
}
