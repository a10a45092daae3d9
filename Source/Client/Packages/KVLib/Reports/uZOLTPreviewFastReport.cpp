/*
 * Shows or prints finished report pages. A factory's Print overloads load the pages into its own
 * report and meet in InternalPrint, which either prints and frees the factory, or fills a preview
 * window and hands the factory over to it. Until that hand-over each failure path frees the
 * factory before the exception goes on; afterwards the window's destructor does it, or a later
 * factory that is given the same window. The window adds zoom, saving and plug-in items to the
 * base toolbar, and the toolbar helper passes the preview control to the plug-in object that was
 * chosen.
 */
#include "uZOLTPreviewFastReport.h"

#include "uZOLTMessageBox.h"
#include "uZOLTPreviewFastReportExport.h"
#include "uZOLTPreviewFastReportIncludeClient.h"
#include "uZOLTPreviewInclude.h"

#include "qnResImageList.h"

#include "UI/Guard.h"
#include "UI/frxPreview.h"

#include "Report/frxClass.h"
#include "RTL/Streams.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
Q_LOGGING_CATEGORY(lcPreview, "kelva.preview")

QString PfText(const char *Source) {
    return QCoreApplication::translate("uZOLTPreviewFastReport", Source);
}
} // namespace

// ---- toolbar helper

TZOLTPreviewToolbarPlugInHelper::TZOLTPreviewToolbarPlugInHelper(const QString &PlugInTypeID)
    : TZOLTPlugInConsumerHelperTBX(PlugInTypeID, QString()) {}

TZOLTPreviewToolbarPlugInHelper::~TZOLTPreviewToolbarPlugInHelper() = default;

void TZOLTPreviewToolbarPlugInHelper::DoExecute(TZOLTPlugInItem *PlugInItem) {
    if (!PlugInItem)
        return;
    // An item's plug-in index is not its position in this helper's list, so it is translated
    // first. A negative result means the item is not in the list, and the click does nothing.
    const int Index = FindListIndexByPlugInIndex(PlugInItem->Index);
    if (Index >= 0)
        ExecuteObject(GetInterfaceByListIndex(Index));
}

TZOLTPreviewFastReportToolbarPlugInHelper::TZOLTPreviewFastReportToolbarPlugInHelper(
    const QString &PlugInTypeID, TfrxPreview *Preview)
    : TZOLTPreviewToolbarPlugInHelper(PlugInTypeID)
    , FPreview(Preview) {}

TZOLTPreviewFastReportToolbarPlugInHelper::~TZOLTPreviewFastReportToolbarPlugInHelper() = default;

void TZOLTPreviewFastReportToolbarPlugInHelper::ExecuteObject(
    const TInterfacePtr<IZOLTPlugInItemIntf> &Object) {
    // Query gives null for an object without this interface. TZOLTFaxFastReport is one that has
    // it, and it then faxes the pages of FPreview.
    if (const auto Item = TInterfacePtr<IZOLTPreviewFastReportItem>::Query(Object))
        Item->Execute(FPreview);
}

// ---- preview window

KV_DEFINE_CLASS(TfrmZOLTPreviewFastReport, TfrmZOLTPreview)

TfrmZOLTPreviewFastReport::TfrmZOLTPreviewFastReport(TComponent *AOwner)
    : TfrmZOLTPreview(AOwner) {
    FRPreview = new TfrxPreview(pnlClient);
    FRPreview->setObjectName(QStringLiteral("FRPreview"));
    auto *Layout = new QVBoxLayout(pnlClient);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FRPreview);
    // Page changes made inside the control, not just those from the toolbar, must also refresh the
    // navigation buttons.
    QObject::connect(FRPreview, &TfrxPreview::PageChanged, this,
                     [this] { Guarded([this] { UpdateFormActions(); }); });

    tbrMain->addSeparator();
    itmZoom1to1 =
        AddToolbarItem("itmZoom1to1", PfText("Zoom &1 to 1"), QStringLiteral("ZOLTPreviewZoom1to1"),
                       [this] { itmZoom1to1Click(); });
    itmZoomToWidth =
        AddToolbarItem("itmZoomToWidth", PfText("Zoom to Width"),
                       QStringLiteral("ZOLTPreviewZoomToWidth"), [this] { itmZoomToWidthClick(); });
    itmZoomToFit =
        AddToolbarItem("itmZoomToFit", PfText("Zoom to Fit"),
                       QStringLiteral("ZOLTPreviewZoomToFit"), [this] { itmZoomToFitClick(); });
    // A toolbar nested in the main one keeps a fixed place for the plug-in items, between the zoom
    // entries and Save, however many there turn out to be.
    grpPlugIns = new QToolBar(tbrMain);
    grpPlugIns->setObjectName(QStringLiteral("grpPlugIns"));
    grpPlugIns->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->addWidget(grpPlugIns);
    itmExport = AddToolbarItem("itmExport", PfText("&Save"), QStringLiteral("ZOLTSaveSmall"),
                               [this] { itmExportClick(); });
    itmExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    // Needs both FRPreview and grpPlugIns, so it comes after them: the helper keeps the preview
    // pointer and renders its items into the group.
    FToolbarHelper = std::make_unique<TZOLTPreviewFastReportToolbarPlugInHelper>(
        ZOLTPreviewFastReportPlugInType(), FRPreview);
    FToolbarHelper->RenderItems(grpPlugIns, iltMain);
    UpdateFormActions();
}

TfrmZOLTPreviewFastReport::~TfrmZOLTPreviewFastReport() {
    // The helper goes first, while the toolbar it rendered into and the preview it points to still
    // exist; both are child widgets that the base destructors delete later.
    FToolbarHelper.reset();
    if (TZOLTPreviewFastReportFactory *Factory = std::exchange(FactoryToFree, nullptr))
        Factory->FreeSelf();
}

int TfrmZOLTPreviewFastReport::CurrentPage() {
    return FRPreview->PageNo();
}

void TfrmZOLTPreviewFastReport::First() {
    FRPreview->First();
}

void TfrmZOLTPreviewFastReport::Last() {
    FRPreview->Last();
}

void TfrmZOLTPreviewFastReport::Next() {
    FRPreview->Next();
}

int TfrmZOLTPreviewFastReport::PageCount() {
    return FRPreview->PageCount();
}

void TfrmZOLTPreviewFastReport::Previous() {
    FRPreview->Prior();
}

void TfrmZOLTPreviewFastReport::PrevPrint() {
    FRPreview->Print();
    if (FactoryToFree && FactoryToFree->OnPagesPrinted)
        FactoryToFree->OnPagesPrinted(FRPreview->PageCount());
}

void TfrmZOLTPreviewFastReport::itmZoom1to1Click() {
    FRPreview->SetZoomMode(TfrxZoomMode::zmDefault);
    FRPreview->SetZoom(1);
}

void TfrmZOLTPreviewFastReport::itmZoomToWidthClick() {
    FRPreview->SetZoomMode(TfrxZoomMode::zmPageWidth);
}

void TfrmZOLTPreviewFastReport::itmZoomToFitClick() {
    FRPreview->SetZoomMode(TfrxZoomMode::zmWholePage);
}

void TfrmZOLTPreviewFastReport::itmExportClick() {
    // The QPointer turns null if the dialog is destroyed while Open runs, so Free can tell a
    // dialog that is gone from one that still has to be released.
    QPointer<TfrmZOLTPreviewFastReportExport> Dialog = NeedExportForm();
    // A base form frees itself when it closes; one that never showed is freed here.
    const auto Free = [&Dialog] {
        if (Dialog && !Dialog->Releasing())
            Dialog->Release();
    };
    try {
        Dialog->Open(FRPreview, this);
    } catch (...) {
        Free();
        throw;
    }
    Free();
}

void TfrmZOLTPreviewFastReport::wheelEvent(QWheelEvent *event) {
    // A wheel the pages could not use comes back up here: it is not sent to them again.
    if (FForwardingWheel) {
        event->ignore();
        return;
    }
    // sendEvent is synchronous, so the flag covers the event's whole trip through the viewport and
    // back up the parents. Without it an unused wheel event would recurse between the window and
    // the viewport.
    FForwardingWheel = true;
    QCoreApplication::sendEvent(FRPreview->viewport(), event);
    FForwardingWheel = false;
}

// ---- factory

TZOLTPreviewFastReportFactory::TZOLTPreviewFastReportFactory()
    : FReport(std::make_unique<TfrxReport>()) {}

// FreeSelf sets FReadyToFree before it deletes, so the flag is still false here only when someone
// else did the deleting.
TZOLTPreviewFastReportFactory::~TZOLTPreviewFastReportFactory() {
    if (!FReadyToFree) {
        qCWarning(lcPreview, "a factory was freed from outside");
        ZOLTShowMessage(QStringLiteral(
            "TZOLTPreviewFastReportFactory should NOT be freed as it handles freeing itself."));
    }
    // The report is dropped before the file is removed, so that nothing it may still hold on the
    // file gets in the way. A failed removal is only logged, since a destructor must not throw.
    FReport.reset();
    if (!FFileToDelete.isEmpty() && QFile::exists(FFileToDelete) && !QFile::remove(FFileToDelete))
        qCWarning(lcPreview) << "could not delete the report file" << FFileToDelete;
}

void TZOLTPreviewFastReportFactory::FreeSelf() {
    FReadyToFree = true;
    delete this;
}

// Copies the pages by saving them to a stream and loading them into the factory's own report, so
// the caller's report need not outlive a preview window.
void TZOLTPreviewFastReportFactory::Print(bool Preview, TfrxReport *Report) {
    if (!Report) {
        FreeSelf();
        throw EAssertionFailed(QStringLiteral("TZOLTPreviewFastReportFactory.Print: no report"));
    }
    TMemoryStream Stream;
    try {
        Stream.WriteBytes(SaveReportPages(Report->PreparedPages().Document()));
    } catch (...) {
        FreeSelf();
        throw;
    }
    // Outside the try block on purpose: the stream overload frees the factory itself when it
    // fails, and a second FreeSelf here would delete it twice. The InternalPrint calls below stand
    // outside for the same reason.
    Print(Preview, &Stream);
}

void TZOLTPreviewFastReportFactory::Print(bool Preview, TMemoryStream *Report) {
    try {
        if (!Report)
            throw EAssertionFailed(
                QStringLiteral("TZOLTPreviewFastReportFactory.Print: no stream"));
        FFileToDelete.clear();
        FReport->PreparedPages().Document() = LoadReportPages(Report->Bytes());
    } catch (...) {
        FreeSelf();
        throw;
    }
    InternalPrint(Preview);
}

void TZOLTPreviewFastReportFactory::Print(bool Preview, const QString &ReportFilename,
                                          bool DeleteFile) {
    try {
        // Noted before loading, so that a file that fails to load is deleted with the factory as
        // well.
        if (DeleteFile)
            FFileToDelete = ReportFilename;
        FReport->PreparedPages().Clear();
        FReport->PreparedPages().LoadFromFile(ReportFilename);
    } catch (...) {
        FreeSelf();
        throw;
    }
    InternalPrint(Preview);
}

void TZOLTPreviewFastReportFactory::InternalPrint(bool Preview) {
    if (!Preview) {
        // Copied to a local because FreeSelf deletes this object, OnPagesPrinted included, before
        // the callback runs. From FreeSelf on, only locals may be used.
        const std::function<void(int)> Printed = OnPagesPrinted;
        int Pages = 0;
        try {
            FReport->Print();
            Pages = int(FReport->PreparedPages().Document().Pages.size());
        } catch (...) {
            FreeSelf();
            throw;
        }
        FreeSelf();
        if (Printed)
            Printed(Pages);
        return;
    }
    TfrmZOLTPreviewFastReport *Form = nullptr;
    try {
        Form = NeedPreviewForm();
        if (!Form)
            throw EAssertionFailed(QStringLiteral("NeedPreviewForm gave no window"));
    } catch (...) {
        FreeSelf();
        throw;
    }
    // A window that already shows another factory's pages gives that factory up first; otherwise
    // it would lose its only owner. The pointer is cleared before the old factory is freed, so it
    // never points to a deleted object.
    if (TZOLTPreviewFastReportFactory *Old = std::exchange(Form->FactoryToFree, nullptr))
        Old->FreeSelf();
    // From here the window owns the factory.
    Form->FactoryToFree = this;
    FPreview = Form;
    const TRptDocument &Pages = FReport->PreparedPages().Document();
    Form->FRPreview->SetPages(Pages);
    Form->Show();
    // The title stored with the pages wins over the report's own. If both are empty, the window
    // keeps the caption it had.
    const QString Title = Pages.Title.isEmpty() ? FReport->Title : Pages.Title;
    if (!Title.isEmpty())
        Form->SetPreviewCaption(Title);
    Form->FRPreview->SetZoomMode(TfrxZoomMode::zmPageWidth);
    // The constructor's call ran before these pages were set, so the buttons are worked out again
    // for the new count.
    Form->UpdateFormActions();
}
