#pragma once

#include "KVLibGlobal.h"
#include "uZOLTTextFileViewer.h"

// The text file viewer on the practice's rich-text editor.
class KVLIB_EXPORT TfrmTextFileViewer : public TfrmZOLTTextFileViewer {
    Q_OBJECT
    KV_CLASS(TfrmTextFileViewer, TfrmZOLTTextFileViewer)

public:
    explicit TfrmTextFileViewer(TComponent *AOwner);
    ~TfrmTextFileViewer() override;

protected:
    TZOLTRichViewEditSubformClass NeedRichEditSubformClass() override;
};
