#pragma once

#include "uZOLTForm.h"

#include <QString>

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class TClaimSvcClient;
class TClientDataSet;
class TDataSource;
class TdatClaimData;
class TdxDBGrid;
class TEDIRASManagement;

// "Submission / Status" of the Claims Workshop: the claims ready to send by claim profile (count
// and charges), and the actions on the focused profile's claims: print or preview them on its
// paper form, send them (the EDI transaction), validate them, mark them sent.
class TfrmSubmitClaims : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmSubmitClaims, TfrmZOLTForm)

public:
    explicit TfrmSubmitClaims(TComponent *AOwner);
    ~TfrmSubmitClaims() override;

    // Keeps the hang-up list, shows the list and fills it.
    bool Open(TEDIRASManagement *RASMgr, QWidget *ParentForm);
    void RefreshList();
    void UpdateActions();
    bool Busy() const { return FBusy; }

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void actPrintExecute(bool Preview);
    void actStartEDIExecute();
    void actValidateExecute();
    void actMarkSentExecute();
    void actEditProfileExecute();

    // The focused profile's row; 0 for none.
    int FocusedProfileID() const;
    // A new claim list of the focused profile's claims: the receiver owns it.
    TdatClaimData *ProfileClaims() const;
    TdatClaimData &Claims() const { return *FClaims; }

    QToolBar *tbrMain = nullptr;
    QAction *actPrint = nullptr;
    QAction *actPreview = nullptr;
    QAction *actStartEDI = nullptr;
    QAction *actValidate = nullptr;
    QAction *actMarkSent = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actEditProfile = nullptr;
    TdxDBGrid *grdProfiles = nullptr;
    TClientDataSet *cdsProfiles = nullptr;
    TDataSource *dsrProfiles = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *pbProgress = nullptr;

private:
    void Status(int Progress, const QString &Text);

    std::unique_ptr<TdatClaimData> FClaims;
    std::unique_ptr<TClaimSvcClient> FClaimSvc;
    TEDIRASManagement *FRASMgr = nullptr;
    bool FBusy = false;
};
