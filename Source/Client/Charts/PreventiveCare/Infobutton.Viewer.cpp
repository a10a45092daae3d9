/*
 * Opens an infobutton answer in a sizeable MDI window and passes its XML on to the EDI viewer when
 * the raw data is asked for.
 */
#include "Infobutton.Viewer.h"

#include "uEDIFileManager.h"

#include "uZOLTForm.h"

#include "UI/Forms.h"

KV_DEFINE_CLASS(TfrmInfobuttonViewer, TfrmZOLTInfobuttonViewer)

TfrmInfobuttonViewer::TfrmInfobuttonViewer(TComponent *AOwner)
    : TfrmZOLTInfobuttonViewer(AOwner) {}

TfrmInfobuttonViewer::~TfrmInfobuttonViewer() = default;

TfrmInfobuttonViewer *TfrmInfobuttonViewer::CreateMDISizeableAndOpen(const QString &InfobuttonXML,
                                                                     QWidget *ParentForm) {
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmInfobuttonViewer>(&Application());
    try {
        Viewer->Open(InfobuttonXML, ParentForm);
    } catch (...) {
        // A failed Open would otherwise leave an empty window behind; the rethrow passes the same
        // exception to the caller.
        Viewer->Release();
        throw;
    }
    return Viewer;
}

void TfrmInfobuttonViewer::ViewRawData() {
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmEDIViewer>(&Application());
    Viewer->Open(XML(), this);
}
