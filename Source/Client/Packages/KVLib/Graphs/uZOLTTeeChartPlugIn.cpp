/*
 * Embeds the chart preview in a host window and moves its chart to and from the host's first
 * stream. The read-only and minimal-UI setters store their flag and then call UpdateFormActions,
 * which is where the toolbar is brought into line.
 */
#include "uZOLTTeeChartPlugIn.h"

#include "uZOLTFastReportPlugIn.h"

#include "UI/DBChart.h"

#include "RTL/Streams.h"

#include <QAction>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmZOLTTeeChartPlugIn, TfrmZOLTPreviewTeeChart)

TfrmZOLTTeeChartPlugIn::~TfrmZOLTTeeChartPlugIn() = default;

void TfrmZOLTTeeChartPlugIn::Setup(TComponent *AOwner, std::function<void()> ModifyEvent,
                                   IZOLTObjectEditorCallback *Callback, bool ReadOnly) {
    EmbedObjectViewer(this, AOwner);
    FPrintCallback = Callback;
    FModifyEvent = std::move(ModifyEvent);
    // Also refreshes the toolbar, so its items are settled before the window shows.
    SetReadOnly(ReadOnly);
    show();
}

void TfrmZOLTTeeChartPlugIn::UpdateFormActions() {
    // The inherited update runs first, so that the visibility set here has the last word.
    TfrmZOLTPreviewTeeChart::UpdateFormActions();
    if (itmEditGraph)
        itmEditGraph->setVisible(!FReadOnly);
    HideToolbarGroup(tbrMain, grpPlugIns);
}

void TfrmZOLTTeeChartPlugIn::SetReadOnly(bool Value) {
    FReadOnly = Value;
    UpdateFormActions();
}

void TfrmZOLTTeeChartPlugIn::SetMinimalUI(bool Value) {
    FMinimalUI = Value;
    UpdateFormActions();
}

void TfrmZOLTTeeChartPlugIn::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *) {
    // A null stream is treated like one that holds no bytes.
    chtPreview->Chart().LoadFromBytes(Stream1 ? Stream1->Bytes() : QByteArray());
    chtPreview->Changed();
    UpdateFormActions();
}

void TfrmZOLTTeeChartPlugIn::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *,
                                           bool ResetModified) {
    if (!Stream1)
        throw Exception(QStringLiteral("Stream1 not defined"));
    Stream1->Clear();
    Stream1->WriteBytes(chtPreview->Chart().SaveToBytes());
    Stream1->SetPosition(0);
    if (ResetModified)
        FModified = false;
}
