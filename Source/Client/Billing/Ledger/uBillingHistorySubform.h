#pragma once

#include "uBillingNeighbourWindows.h"

#include "uZOLTDBForm.h"

#include <cstdint>

class QAction;
class QFrame;
class QLabel;
class QToolBar;
class TCustomImageList;
class TDataSource;
class TMemDataSet;
class TdxDBTreeList;

// The "  Billing History" panel of the Account tab: every time the selected charge went out on
// a statement or a claim, newest first, with Print for the server's report of the same rows.
class TfrmBillingHistorySubform : public TfrmZOLTDBForm, public IBillingAccountSubform {
    Q_OBJECT
    KV_CLASS(TfrmBillingHistorySubform, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IBillingAccountSubform)

public:
    explicit TfrmBillingHistorySubform(TComponent *AOwner);
    ~TfrmBillingHistorySubform() override;

    // The panel owned by AOwner, placed in EmbedIn and shown.
    static TfrmBillingHistorySubform *Create(QWidget *EmbedIn, TComponent *AOwner);

    // The account tab hands -1 for no row.
    void LoadFor(std::int32_t ID) override { LoadBillingHistory(ID > 0 ? ID : 0); }
    // Fills the panel for one charge; 0 clears it.
    void LoadBillingHistory(std::int32_t TransID);

    void FormCreate(TObject *Sender) override;
    void FormResize();
    void lblNoBillingHistoryClick();
    void itmPrintClick();

    std::int32_t TransID() const { return FTransID; }

    QLabel *lblTitle = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmPrint = nullptr;
    QFrame *pnlNoBillingHistory = nullptr;
    QLabel *imgNoBillingHistory = nullptr;
    QLabel *lblNoBillingHistory = nullptr;
    TdxDBTreeList *tlsBillHist = nullptr;
    TMemDataSet *memBillHist = nullptr;
    TDataSource *dsrBillHist = nullptr;
    TCustomImageList *imlBillHist = nullptr;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void RefreshVisibility();

    std::int32_t FTransID = 0;
};
