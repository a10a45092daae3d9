#pragma once

#include "uFrameLineItemEditing.h"
#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"

#include "uAccountingConsts.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QWidget;
class TfrmPaymentEditor;
class TfrmRichViewEditSubform;
class TKelButton;
class TKelDBDatePicker;
class TZOLTAbstractQuery;

// One distribution of the payment: a Trans row of type P applying part of it to one charge, or
// leaving it unapplied. Amounts are whole cents, negated so that a payment reads positive.
struct TPaymentDistribution {
    int OrderID = 0;
    bool HasComments = false;
    std::int32_t PatientID = 0;
    QString PatientName;
    std::int32_t TransactionID = 0;
    std::int64_t TransactionAmount = 0;
    std::int32_t LinkedTransactionID = 0;
    TDateTime LinkedDate;
    QString LinkedType;
    std::int32_t DetailID = 0;
    std::int32_t WriteOffID = 0;
    std::int64_t WriteOffAmount = 0;
    // The charge's type name + " on " + its date as "mm/dd/yyyy".
    QString AppliedTo() const;
};

// One line of the selected distribution.
struct TPaymentDistributionDetail {
    std::int32_t SubTransactionID = 0;
    std::int32_t TransactionID = 0;
    std::int32_t LinkedSubTransactionID = 0;
    std::int32_t WriteOffID = 0;
    std::int64_t SubTransactionAmount = 0;
    std::int64_t WriteOffAmount = 0;
    std::int32_t DetailID = 0;
    QString ItemDesc;
    std::int32_t InsReasonID = 0;
    QString InsReasonName;
};

// One claim of the linked remittance, amounts in whole cents as RemitsCL keeps them.
struct TPaymentRemitClaim {
    QString RemitClaimID;
    std::int32_t PatientID = 0;
    QString PatientName;
    std::int64_t ClaimAmount = 0;
    std::int64_t WriteOffAmount = 0;
    std::int64_t PaymentAmount = 0;
    std::int32_t DoctorID = 0;
    TDateTime ClaimDate;
    QString RemitClaimStatus;
};

// What the payment distribution editor is opened with: a new distribution (for the person, 0 for
// an insurance payment, or for a remitted claim) or an existing one.
struct TPaymentDistributionRequest {
    TfrmPaymentEditor *PaymentEditor = nullptr;
    TLineItemColumns Columns;
    bool Adding = true;
    std::int32_t PersonID = 0;
    QString RemitClaimID;
    std::int32_t TransactionID = 0;
    std::int32_t LinkedTransactionID = 0;
    std::int32_t WriteOffID = 0;
};
// The distribution editor's way in: it opens as a child of the payment editor and answers its
// window (nullptr when it did not open). After each save it calls UpdateUnappliedAmount and
// LoadPaymentList with the saved transaction, and it clears frmPaymentDistributionEditor when
// it closes. Until one is set, the commands say the editor is not available yet.
using TPaymentDistributionOpener = std::function<TForm *(const TPaymentDistributionRequest &)>;
TPaymentDistributionOpener &PaymentDistributionOpener();

// "Payment Editor": one Payments row, the money received, and the list of its distributions
// (the P transactions whose DetailID is the payment), each added or edited in the distribution
// editor. Every payment type, insurance included; a new insurance payment may post an
// electronic remittance.
class TfrmPaymentEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPaymentEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmPaymentEditor(TComponent *AOwner);
    ~TfrmPaymentEditor() override;

    static bool IsMDISizable() { return true; }

    bool Add(const TNewPayment *NewPay, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    bool Edit(std::int32_t APaymentID, std::int32_t ATransactionID, QWidget *AParentForm);
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void SetReadOnly(bool Value) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PaymentID() const;
    TDateTime PaymentDate() const;
    Currency PaymentAmount() const;
    QString PaymentType() const;
    // The paying person.
    std::int32_t PatientID() const { return FPatientID; }
    void SetPatientID(std::int32_t Value);
    // The amount received less what is distributed.
    Currency LeftOver() const;
    // The distributed total.
    Currency Applied;

    // -1: the whole list again; a transaction: that row refreshed (gone when deleted).
    void LoadPaymentList(std::int32_t SingleTransactionID = -1);
    // The list, its totals and its commands shown again.
    void UpdatePaymentList();
    // The claims of the payment's remittance (RemitClaimID is not used).
    void LoadRemitItems(const QString &RemitClaimID = QString());
    const std::vector<TPaymentDistribution> &Distributions() const { return FDistributions; }
    const std::vector<TPaymentDistributionDetail> &Details() const { return FDetails; }
    std::vector<TPaymentRemitClaim> &RemitClaims() { return FRemitClaims; }
    // The focused claim of the remittance page; nullptr for none.
    TPaymentRemitClaim *CurrentRemitClaim();
    // The focused claim's status changed (the distribution editor posted it).
    void SetRemitClaimStatus(const QString &RemitClaimID, const QString &Status);
    // The focused distribution; nullptr for none.
    const TPaymentDistribution *CurrentDistribution() const;
    void FocusDistribution(std::int32_t TransactionID);
    // The details of the focused distribution, now (the timer's call).
    void LoadDetails();

    // The type's own controls; Chosen when the user picked the type.
    void ShowPaymentType(bool Chosen);
    void AddClick();
    void EditClick();
    void DeleteClick();
    void PostClick();
    void NextPageClick();
    void ExpiresExit();

    // The open distribution editor, cleared by that editor when it closes.
    QPointer<TForm> frmPaymentDistributionEditor;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabPaymentInformation = nullptr;
    QWidget *tabRemit = nullptr;
    QWidget *tabComments = nullptr;
    QTabWidget *pgcDistributions = nullptr;
    QWidget *tabDistributions = nullptr;
    QWidget *tabPostByRemit = nullptr;
    QComboBox *cbxPaymentType = nullptr;
    QLineEdit *edtAmount = nullptr;
    TKelDBDatePicker *dtpPaymentDate = nullptr;
    QLabel *lblNumber = nullptr;
    QLineEdit *edtNumber = nullptr;
    QLabel *lblBank = nullptr;
    QLineEdit *edtBank = nullptr;
    QLabel *lblCheckDate = nullptr;
    TKelDBDatePicker *dtpCheckDate = nullptr;
    QLabel *lblCardType = nullptr;
    QComboBox *cbxCardType = nullptr;
    QLabel *lblExpires = nullptr;
    QLineEdit *edtExpires = nullptr;
    QLabel *lblAuth = nullptr;
    QLineEdit *edtAuth = nullptr;
    QLabel *lblInsurancePaymentType = nullptr;
    QComboBox *cbxInsurancePaymentType = nullptr;
    QLabel *lblPerson = nullptr;
    QLineEdit *bedPatientID = nullptr;
    QWidget *pnlInsurance = nullptr;
    QRadioButton *rdoInsuranceCompany = nullptr;
    QRadioButton *rdoInsuranceGroup = nullptr;
    QComboBox *cbxInsuranceCompany = nullptr;
    QComboBox *cbxInsuranceGroup = nullptr;
    QWidget *tlbDistributions = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actViewCharge = nullptr;
    QAction *actViewPatient = nullptr;
    QAction *actOpenInCentral = nullptr;
    QAction *actNextPage = nullptr;
    QAction *actPost = nullptr;
    QStackedWidget *stkDistributions = nullptr;
    QTableWidget *grdDistributions = nullptr;
    QLabel *lblNoDistributions = nullptr;
    QLabel *lblPaymentTotal = nullptr;
    QLabel *lblWriteOffTotal = nullptr;
    QLabel *lblLeftOver = nullptr;
    QTableWidget *grdDetails = nullptr;
    QTableWidget *grdRemitClaims = nullptr;
    QLabel *lblRemitClaimTotals = nullptr;
    TKelButton *bbnPost = nullptr;
    TKelButton *bbnEditRemarkLinks = nullptr;
    QComboBox *cbxRemitType = nullptr;
    TfrmRichViewEditSubform *FComments = nullptr;

    // How the expiry shows ("mm/yyyy", empty for none) and is stored (the month's last day as
    // "mm/dd/yyyy"); Stored raises "Not a valid month".
    static QString ExpiryShown(const QString &Stored);
    static QString ExpiryStored(const QString &Typed);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetField(const char *Name, const Variant &Value);
    void ShowRecord();
    void ShowPerson();
    void ShowTotals();
    void ShowRemitClaims();
    void ShowPostEnabled();
    void ShowCommentsPage();
    void AmountExit();
    // The amount rule and the save-first rule of Add and Post; false stops.
    bool ReadyToDistribute();
    void OpenDistributionEditor(const TPaymentDistributionRequest &Request);
    std::vector<TPaymentDistribution> ReadDistributions(std::int32_t SingleTransactionID);
    void ShowDistributionRow(int Row);

    std::int32_t FPatientID = 0;
    bool FLoading = false;
    std::vector<TPaymentDistribution> FDistributions;
    std::vector<TPaymentDistributionDetail> FDetails;
    std::vector<TPaymentRemitClaim> FRemitClaims;
    std::vector<std::pair<std::int32_t, QString>> FInsReasons;
    TZOLTPendingTimerCall FDetailsTimer;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uPaymentEditor {
TfrmPaymentEditor *AddPaymentMDI(const TNewPayment *NewPay, QWidget *ParentForm);
// The open editor of the payment to the front, else a new one.
TfrmPaymentEditor *EditPaymentMDI(std::int32_t PaymentID, std::int32_t TransactionID,
                                  QWidget *ParentForm);
// One distribution deleted through the editor; refused while an editor of the payment is open.
bool DeletePaymentMDI(std::int32_t PaymentID, std::int32_t TransactionID, QWidget *ParentForm);
// The distribution deleted with everything that hangs off it, the payment's unapplied amount,
// the charge and the balance recalculated, all in one transaction; then message 48.
bool DeletePaymentDistribution(std::int32_t TransactionID, std::int32_t PaymentID, bool Verify,
                               QWidget *ParentForm);
// UnappliedAmount = PaymentAmount + the distributions' (negative) amounts; inside a batch it
// reads what the batch would leave.
void UpdateUnappliedAmount(std::int32_t PaymentID);
// The same with one distribution left out (one the batch is about to delete).
void UpdateUnappliedAmountWithout(std::int32_t PaymentID, std::int32_t LeavingOut);
// The open editor of the payment, or nullptr.
TfrmPaymentEditor *FindPaymentEditor(std::int32_t PaymentID);
} // namespace uPaymentEditor
