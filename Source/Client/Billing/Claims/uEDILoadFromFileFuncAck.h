#pragma once

#include "uEDILoadFromFileLegacy.h"

class QComboBox;

// "Load Functional Acknowledgement from file": the file and the acknowledgement format (the
// profile may be left empty); the format's reader settles the batch the file answers.
class TfrmEDILoadFromFileFuncAck : public TfrmEDILoadFromFile {
    Q_OBJECT
    KV_CLASS(TfrmEDILoadFromFileFuncAck, TfrmEDILoadFromFile)

public:
    explicit TfrmEDILoadFromFileFuncAck(TComponent *AOwner);
    ~TfrmEDILoadFromFileFuncAck() override;

    // Reads the file with the chosen reader; an error keeps the window open.
    void GoodClick() override;

    QComboBox *cbxFuncAckFormat = nullptr;
};

// Opens the window as an MDI child, as the sent-claims manager's "Load FA from file" does.
TfrmEDILoadFromFileFuncAck *OpenEDILoadFromFileFuncAck();
