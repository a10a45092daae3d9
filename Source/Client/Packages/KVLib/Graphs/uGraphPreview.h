#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGraphPreview.h"

// The program's graph preview: its caption, help topic and print.
class KVLIB_EXPORT TfrmGraphPreview : public TfrmZOLTGraphPreview {
    Q_OBJECT
    KV_CLASS(TfrmGraphPreview, TfrmZOLTGraphPreview)

public:
    TfrmGraphPreview(TComponent *AOwner, bool ALandscape);
    ~TfrmGraphPreview() override;

    static TfrmGraphPreview *CreateMDI(TComponent *AOwner, bool ALandscape) {
        return CreateMDIOf<TfrmGraphPreview>(AOwner, ALandscape);
    }

    // A print window of its own, with a copy of the event object; the chart shown is untouched.
    void actPrintExecute() override;
    void actHelpExecute() override;
    void FormCreate(TObject *Sender) override;
};

// The help topic of the graph preview.
inline constexpr char GraphPreviewHelpKeyword[] = "frmGraphPreview";
