/*
 * Shows a stored prepared report inside a host window and writes it back to a stream. Setup embeds
 * the form and records who is to be told of changes; LoadFromStreams and SaveToStreams then move
 * the pages between the stream and FReport, which the preview displays. The plug-in toolbar group
 * is hidden rather than removed, so FaxThroughToolbar can still run an item from it.
 */
#include "uZOLTFastReportPlugIn.h"

#include "uZOLTPlugInManager.h"

#include "Report/frxClass.h"
#include "RTL/Streams.h"
#include "UI/frxPreview.h"

#include <QAction>
#include <QBuffer>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTFastReportPlugIn, TfrmZOLTPreviewFastReport)

void EmbedObjectViewer(TfrmZOLTForm *Form, TComponent *AOwner) {
    // Skipped when AOwner already owns the form, so it is not inserted twice.
    if (AOwner && AOwner != Form->Owner())
        AOwner->InsertComponent(Form);
    if (QWidget *Host = Form->EmbeddedParent()) {
        // A widget can have only one layout, so an existing one is reused.
        QLayout *Layout = Host->layout() ? Host->layout() : new QVBoxLayout(Host);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(Form);
    }
}

void HideToolbarGroup(QToolBar *Toolbar, QToolBar *Group) {
    // The document window offers its own items; the module's ones stay reachable by index.
    if (!Toolbar || !Group)
        return;
    for (QAction *Item : Group->actions())
        Item->setVisible(false);
    // Hiding the group's items is not enough: the main toolbar holds the group widget through an
    // action of its own, and that one is found and hidden too.
    for (QAction *Entry : Toolbar->actions())
        if (Toolbar->widgetForAction(Entry) == Group)
            Entry->setVisible(false);
}

TfrmZOLTFastReportPlugIn::TfrmZOLTFastReportPlugIn(TComponent *AOwner)
    : TfrmZOLTPreviewFastReport(AOwner)
    , FReport(std::make_unique<TfrxReport>()) {
    // While the base constructor runs, virtual calls do not reach this class's override, so the
    // group is hidden by this call.
    UpdateFormActions();
}

TfrmZOLTFastReportPlugIn::~TfrmZOLTFastReportPlugIn() = default;

void TfrmZOLTFastReportPlugIn::Setup(TComponent *AOwner, std::function<void()> ModifyEvent,
                                     IZOLTObjectEditorCallback *Callback, bool ReadOnly) {
    EmbedObjectViewer(this, AOwner);
    FCallback = Callback;
    FModifyEvent = std::move(ModifyEvent);
    SetReadOnly(ReadOnly);
    show();
}

void TfrmZOLTFastReportPlugIn::UpdateFormActions() {
    TfrmZOLTPreviewFastReport::UpdateFormActions();
    // Runs after the inherited update on every refresh, so the group is hidden again if that
    // update showed it.
    HideToolbarGroup(tbrMain, grpPlugIns);
}

void TfrmZOLTFastReportPlugIn::SetReadOnly(bool Value) {
    FReadOnly = Value;
    UpdateFormActions();
}

void TfrmZOLTFastReportPlugIn::SetMinimalUI(bool Value) {
    FMinimalUI = Value;
    UpdateFormActions();
}

void TfrmZOLTFastReportPlugIn::SetModified(bool Value) {
    // The flag is set before the listeners run, so they already see Modified() as true. Each call
    // with true notifies them, even if the flag was set before; false notifies nobody.
    FModified = Value;
    if (Value && FModifyEvent)
        FModifyEvent();
    if (Value && FCallback)
        FCallback->OnModified(this);
    UpdateFormActions();
}

void TfrmZOLTFastReportPlugIn::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *) {
    QByteArray Bytes = Stream1 ? Stream1->Bytes() : QByteArray();
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    // Read into a local object first, so an exception from a bad stream comes before FReport or
    // the preview is touched.
    TfrxPreviewPages Pages;
    Pages.LoadFromStream(Buffer);
    FReport->PreparedPages() = Pages;
    // Refers to the report's own pages, not to the local copy, which is gone when this method
    // returns.
    const TRptDocument &Document = FReport->PreparedPages().Document();
    FReport->Title = Document.Title;
    FRPreview->SetPages(Document);
    SetPreviewCaption(Document.Title);
    FRPreview->SetZoomMode(TfrxZoomMode::zmPageWidth);
    UpdateFormActions();
}

void TfrmZOLTFastReportPlugIn::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *,
                                             bool ResetModified) {
    if (!Stream1)
        throw Exception(QStringLiteral("Stream1 not defined"));
    // The pages are written to a buffer first, so Stream1 keeps its old contents if saving them
    // throws.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    FReport->PreparedPages().SaveToStream(Buffer);
    Stream1->Clear();
    Stream1->WriteBytes(Bytes);
    Stream1->SetPosition(0);
    if (ResetModified)
        FModified = false;
}

void TfrmZOLTFastReportPlugIn::FaxThroughToolbar() {
    TZOLTPreviewFastReportToolbarPlugInHelper *Helper = ToolbarHelper();
    // Without a helper or a matching item, nothing happens and no error is raised.
    if (!Helper)
        return;
    if (TZOLTPlugInItem *Item =
            Helper->FindItemByPlugInIndex(QString::fromLatin1(ZOLTDocumentFaxPreviewItem)))
        Helper->Execute(Item);
}
