#pragma once

#include "uEDILoadFromFileLegacy.h"

class QComboBox;

// "Load Remit File": an active electronic profile, the file and the remittance format; the
// format's reader stores the file's remittances for the profile.
class TfrmEDILoadFromFileRemit : public TfrmEDILoadFromFile {
    Q_OBJECT
    KV_CLASS(TfrmEDILoadFromFileRemit, TfrmEDILoadFromFile)

public:
    explicit TfrmEDILoadFromFileRemit(TComponent *AOwner);
    ~TfrmEDILoadFromFileRemit() override;

    // The base checks, and a profile chosen.
    bool CheckValidity() override;
    // Reads the file with the chosen reader; an error keeps the window open. Balances that do
    // not hold are shown once the file is stored.
    void GoodClick() override;

    QComboBox *cbxRemitFormat = nullptr;
};

// Opens the window as an MDI child, as the remit manager's "Load from File" does.
TfrmEDILoadFromFileRemit *OpenEDILoadFromFileRemit();
