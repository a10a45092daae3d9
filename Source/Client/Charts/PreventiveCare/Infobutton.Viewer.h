#pragma once

#include "ZOLT.Infobutton.Viewer.h"

// The infobutton viewer the chart opens; its raw data shows in the practice's EDI viewer.
class TfrmInfobuttonViewer final : public TfrmZOLTInfobuttonViewer {
    Q_OBJECT
    KV_CLASS(TfrmInfobuttonViewer, TfrmZOLTInfobuttonViewer)

public:
    explicit TfrmInfobuttonViewer(TComponent *AOwner);
    ~TfrmInfobuttonViewer() override;

    // A new sizeable MDI child of the application showing the answer (Open raises as it does;
    // the window goes again then).
    static TfrmInfobuttonViewer *CreateMDISizeableAndOpen(const QString &InfobuttonXML,
                                                          QWidget *ParentForm);

protected:
    void ViewRawData() override;
};
