/*
 * Declares the widget side of a patient's ledger: a table model for the rows, the form that holds
 * the data and the commands, and the wrapper object through which a host window drives the form.
 * The form owns a TCentralAccountLedger, and the rows a grid shows live in that ledger's lists,
 * not in the model. A load therefore changes the data first, and the model has to be told
 * afterwards through Reset(). The host reaches the form through the wrapper, whose pointer to it
 * can become null at any time.
 */
#pragma once

// "Transactions" of the Central window's "Billing" group: the patient's account information,
// the payments applied to no charge, the ledger, and the billing history and authorizations
// below it, with the transaction commands on a toolbar and a pop-up menu.

#include "uCentralTabAccountData.h"

#include "uCentralInclude.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class QToolBar;
class TClaimSvcClient;
class TfraPatientAccountInformation;

// The rows of one grid; the ledger has the "Provider" column.
class TCentralAccountModel : public QAbstractTableModel {
public:
    // Rows is kept by reference, so pass a list that outlives the model and stays the same object;
    // a temporary would leave the model reading freed memory.
    TCentralAccountModel(const TTransactionList &Rows, bool Ledger, QObject *Parent);

    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    const TTransaction *Row(int Index) const;
    bool Ledger() const { return FLedger; }
    // The rows changed under the model.
    void Reset();

private:
    // The model neither owns nor copies the rows. Loading the ledger clears, erases and sorts the
    // list without any signal to the views, so their row numbers are stale until Reset() runs.
    const TTransactionList &FRows;
    // A flag for the kind of grid, not to be confused with the form's FLedger, which is the data
    // itself.
    bool FLedger;
};

class TfrmCentralTabAccount : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmCentralTabAccount, TfrmZOLTDBForm)

public:
    explicit TfrmCentralTabAccount(TComponent *AOwner);
    ~TfrmCentralTabAccount() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    // A constant: the form reports this view whatever is selected or shown.
    TCentralAccountView CurrentView() const { return TCentralAccountView::cavAllTransactions; }
    std::int32_t PatientID() const { return FPatient.PatientID; }
    // Changes the ID alone. The other fields of FPatient keep their values and nothing is read, so
    // the rows shown stay as they were until a load follows.
    void SetPatientID(std::int32_t ID) { FPatient.PatientID = ID; }

    // Stores a bare pointer without taking ownership; it is nullptr until this call.
    void Init(ICentral *Central) { FCentral = Central; }
    void SetPatient(const PatientPassRec &Patient);
    void CentralKeyDown(TObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    bool IsBusy() const { return FBusy; }
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void RefreshAccount();
    // -1: everything.
    void LoadTransactions(std::int32_t ID);
    void LoadPrepayments(std::int32_t ID);
    // Read-only access. A pointer to one of its rows lasts no longer than the next load that
    // replaces that row.
    const TCentralAccountLedger &Ledger() const { return FLedger; }
    // The selected row of the focused grid, the ledger's when neither has the focus.
    const TTransaction *SelectedRow() const;

    QToolBar *barMain = nullptr;
    TfraPatientAccountInformation *fraAccountInfo = nullptr;
    QSplitter *splMain = nullptr;
    QWidget *pnlPrepay = nullptr;
    QTableView *drwPrepay = nullptr;
    QWidget *pnlDetails = nullptr;
    QTableView *drwLinked = nullptr;
    QFrame *pnlNoTransactions = nullptr;
    QWidget *pnlOptions = nullptr;
    QSplitter *splVert = nullptr;
    QMenu *popMain = nullptr;

    QAction *actViewBillingHistory = nullptr;
    QAction *actViewAuthorizations = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actAddVisit = nullptr;
    QAction *actAddSimplePayment = nullptr;
    QAction *actAddDistributedPayment = nullptr;
    QAction *actAddAdjustment = nullptr;
    QAction *actAddWriteOff = nullptr;
    QAction *actAddMiscCharge = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actReceipt = nullptr;
    QAction *actStatement = nullptr;
    QAction *actPrintPaperClaim = nullptr;
    QAction *actAssignResponsibility = nullptr;
    QAction *actCorrectedClaim = nullptr;
    QAction *actVoidedClaim = nullptr;
    QAction *actEditInsurance = nullptr;
    QAction *actReadyToSend = nullptr;
    QAction *actHold = nullptr;
    QAction *actSent = nullptr;

    // The subforms placed in the options panel; nullptr while hidden.
    IZOLTPlugInItemPanelIntf *BillingHistory() const { return FBillH.get(); }
    IZOLTPlugInItemPanelIntf *Authorizations() const { return FAuth.get(); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QTableView *NewGrid(TCentralAccountModel *Model, QWidget *Parent);
    void BuildCommands();
    void ShowLedger();
    void RowClicked();
    QTableView *FocusedGrid() const;
    const TTransaction *LedgerRow() const;
    const TTransaction *SelectedClaim() const;
    void AddTransaction(const char *Type);
    void AddSimplePayment();
    void AddDistributedPayment();
    void EditTransaction();
    void DeleteTransaction();
    void AssignResponsibility();
    void PrintReceipt();
    void PrintPaperClaim();
    void EditInsurance();
    void SetClaimFlag(bool Voided, bool Checked);
    void SetClaimStatus(const QString &Status);
    void ClaimChanged(const TTransaction &Row);
    void ViewBillingHistory();
    void ViewAuthorizations();
    void LayoutOptions();
    void ReadSettings();
    void WriteSettings();

    PatientPassRec FPatient;
    ICentral *FCentral = nullptr;
    // Owns every row object through unique_ptr, including the one SelectedRow() points to. Take
    // the values needed from a row before starting a load, not after it.
    TCentralAccountLedger FLedger;
    TCentralAccountModel *FLinkedModel = nullptr;
    TCentralAccountModel *FPrepayModel = nullptr;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> FBillH;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> FAuth;
    // TClaimSvcClient is merely declared in this header, and unique_ptr needs the complete type to
    // delete it. That is why the destructor is declared here and has to be defined where the type
    // is known.
    std::unique_ptr<TClaimSvcClient> FClaimSvcClient;
    bool FBusy = false;
    bool FSyncing = false;
};

// The object of the "Transactions" item: the tab in the Central window's page.
class TCentralTabAccountWrapper : public TZOLTInterfacedObject,
                                  public ICentralPlugInIntf,
                                  public IZOLTPlugInItemPanelIntf,
                                  public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralPlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    TCentralTabAccountWrapper();
    ~TCentralTabAccountWrapper() override;

    void Prepare(QWidget *Parent) override;
    // Gives nullptr once the form has been destroyed, so the caller has to allow for that.
    QWidget *GetWinControl() override { return FForm; }
    void FreePanel() override;
    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    bool IsBusy() override;

    TfrmCentralTabAccount *Form() const { return FForm; }

private:
    // QPointer turns null by itself when the form is deleted, for example together with the parent
    // widget it was placed in. A plain pointer would dangle there, and a later FreePanel() would
    // delete the form twice.
    QPointer<TfrmCentralTabAccount> FForm;
};
