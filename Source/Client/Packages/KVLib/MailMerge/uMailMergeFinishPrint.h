#pragma once

#include "KVLibGlobal.h"
#include "uZOLTMailMergeFinishPanel.h"

class QCheckBox;

// "Print": the merged document on the printer; a multi-record merge asks for the printer once,
// for its first record (again for the next one when that print was cancelled).
class KVLIB_EXPORT TfrmMailMergeFinishPrint : public TfrmZOLTMailMergeFinishPanel {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeFinishPrint, TfrmZOLTMailMergeFinishPanel)

public:
    explicit TfrmMailMergeFinishPrint(TComponent *AOwner);
    ~TfrmMailMergeFinishPrint() override;

    void SetSelected(bool Value) override;
    bool Execute() override;
    void BeforeExecute() override;
    bool CheckValidity() override { return true; }

    QCheckBox *chkPrint = nullptr;

private:
    bool FPrintFlag = false;
};
