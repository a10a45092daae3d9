#pragma once

#include "uZOLTForm.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QTreeWidget;
class TKelButton;
class TdatClaimData;
class TEDIRASManagement;
class TEDITransactionRun;

// "EDI Transaction": one run of an electronic claim profile (TEDITransactionRun), with its
// messages and progress. "Start" runs it once; "Close" closes with OK once a run has started.
class TfrmEDITransaction : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmEDITransaction, TfrmZOLTForm)

public:
    explicit TfrmEDITransaction(TComponent *AOwner);
    ~TfrmEDITransaction() override;

    // Takes datClaims (may be null); shows the dialog modally. True when it closed with OK.
    bool Open(int ClaimProfileID, TdatClaimData *datClaims, TEDIRASManagement *RASMgr,
              QWidget *AParentForm);
    // Shows it without waiting (the workshop's tests and the window sweep drive it so).
    void Prepare(int ClaimProfileID, TdatClaimData *datClaims, TEDIRASManagement *RASMgr);

    void btnStartClick();
    void btnCloseClick();
    bool Busy() const { return FBusy; }
    int SelectedProfileID() const;

    // Called on each run before it starts (tests set the clock, folders and host keys).
    std::function<void(TEDITransactionRun &Run)> OnPrepareRun;

    QComboBox *cboProfile = nullptr;
    QCheckBox *chkTransmit = nullptr;
    QTreeWidget *lvMessages = nullptr;
    QProgressBar *pbProgress = nullptr;
    TKelButton *btnStart = nullptr;
    TKelButton *btnClose = nullptr;

private:
    void AddRow(int Icon, const QString &Text);
    void LoadProfiles();

    std::unique_ptr<TdatClaimData> FClaims;
    TEDIRASManagement *FRASMgr = nullptr;
    bool FBusy = false;
    bool FStarted = false;
};
