/*
 * Adapts the base graph preview with its own caption, print and help actions. Printing hands the
 * live chart and a copy of the event object to a new TfrmPrintGraph.
 */
#include "uGraphPreview.h"

#include "uPrintGraph.h"
#include "uZOLTBalloonHint.h"

#include "UI/DBChart.h"

#include <QCoreApplication>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmGraphPreview, TfrmZOLTGraphPreview)

TfrmGraphPreview::TfrmGraphPreview(TComponent *AOwner, bool ALandscape)
    : TfrmZOLTGraphPreview(AOwner, ALandscape) {}

TfrmGraphPreview::~TfrmGraphPreview() = default;

void TfrmGraphPreview::FormCreate(TObject *Sender) {
    TfrmZOLTGraphPreview::FormCreate(Sender);
    // Set after the inherited FormCreate, so this caption is the one that stays.
    SetCaption(ProductNameForGraphs() + QCoreApplication::translate("uGraphPreview", " Graph Viewer"));
}

void TfrmGraphPreview::actPrintExecute() {
    std::unique_ptr<TZOLTGraphPreviewEventObj> Copy;
    if (EventObj()) {
        // The print window takes ownership of the copy; without an event object it receives null.
        Copy = EventObj()->Clone();
        Copy->Assign(*EventObj());
    }
    auto *Print = TfrmZOLTForm::Create<TfrmPrintGraph>(&Application());
    Print->PrintGraph(chtPreview, true, Landscape(), std::move(Copy));
}

void TfrmGraphPreview::actHelpExecute() {
    // The help viewer's handler, put back at once.
    TZOLTHelpJumpHandler Handler = SetZOLTHelpJumpHandler(nullptr);
    // Restored before the call below, so the handler is in place while it runs.
    SetZOLTHelpJumpHandler(Handler);
    if (Handler)
        Handler(QLatin1String(GraphPreviewHelpKeyword));
}
