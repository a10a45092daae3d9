#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

class QPlainTextEdit;
class TKelButton;

// The licence text of the program, read only, with one Close button.
class KVLIB_EXPORT TfrmEULAViewer : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmEULAViewer, TfrmZOLTForm)

public:
    explicit TfrmEULAViewer(TComponent *AOwner);
    ~TfrmEULAViewer() override;

    // The program's licence text; empty when the program carries none.
    static QString LicenceText();
    // Shows the viewer modally and frees it.
    static void Execute();

    QPlainTextEdit *memEULA = nullptr;
    TKelButton *bbnClose = nullptr;
};
