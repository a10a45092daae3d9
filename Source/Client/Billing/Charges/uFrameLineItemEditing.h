#pragma once

#include "uLineItemDivision.h"

#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class TClientDataSet;
class TDataSource;
class TDBGridColumn;
class TField;
class TKelButton;
class TPatientVisitLister;
class TdatPatientData;
class TZOLTButtonEdit;
class TdxDBGrid;

enum class TLineItemColumn { lcPayment, lcWriteOff, lcInsReason };
using TLineItemColumns = std::set<TLineItemColumn>;

// A policy in force for the account on the charge date, primary first.
struct TLineItemPolicy {
    std::int32_t PatientInsuranceID = 0;
    std::int32_t PatientInsuranceLinkID = 0;
    std::int32_t InsuranceID = 0;
    QString InsuranceName;
    // The subscriber.
    std::int32_t PatientID = 0;
    bool IsPercent = false;
    Currency Copay;
    std::int32_t OrderID = 0;
};

// A transaction applied to the chosen charge (its LinkedTransactionID), claims left out.
struct TLineItemLinkedTransaction {
    std::int32_t TransactionID = 0;
    TDateTime TransactionDate;
    Currency TransactionAmount;
    QString TransactionType;
    QString Description;
    std::int32_t DetailID = 0;
    bool HasComments = false;
};

// The allocation grid that every editor applying money to a charge embeds: the account, the
// charge ("Apply To"), the policies at the charge date and the transactions already applied to
// it, and either the charge's lines, whose owed shares are divided again as the user types
// (uLineItemDivision), or one amount for a charge without lines and for an unapplied or
// pre-payment. It never writes: the host reads the charge and the lines (cdsLineItems) and
// saves them. Every key in its SQL is bound.
class TfraLineItemEditing : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfraLineItemEditing, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    explicit TfraLineItemEditing(TComponent *AOwner);
    ~TfraLineItemEditing() override;

    void AfterConstruction() override;

    // -- properties
    std::int32_t ApplyPatientID() const { return FApplyPatientID; }
    void SetApplyPatientID(std::int32_t Value);
    const TLineItemColumns &LineItemColumns() const { return FLineItemColumns; }
    void SetLineItemColumns(const TLineItemColumns &Value);
    bool Credit() const { return FCredit; }
    void SetCredit(bool Value);
    bool AllowUnapplied() const { return FAllowUnapplied; }
    void SetAllowUnapplied(bool Value) { FAllowUnapplied = Value; }
    std::function<void(TObject *Sender)> OnModify;

    std::int32_t TransactionID() const { return FTransactionID; }
    std::int32_t TransPatientID() const { return FTransPatientID; }
    std::int32_t TransDoctorID() const { return FTransDoctorID; }
    const QString &TransactionType() const { return FTransactionType; }
    bool ExistingCharge() const { return FExistingCharge; }
    // The location box's choice while it shows, else the charge's location.
    std::int32_t TransLocationID() const;
    QString PatientName() const;
    Currency PaymentTotal() const;
    // The single-amount box as a ledger amount (negated with Credit); raises EConvertError for
    // text that is no amount.
    Currency NonLineItemAmount() const;
    void SetNonLineItemAmount(Currency Value);
    Currency PatientPaidAmount() const { return FPatientPaidAmount; }
    Currency InsurancePaidAmount() const { return FInsurancePaidAmount; }
    Currency WriteOffAmount() const { return FWriteOffAmount; }
    bool EmployerVisit() const { return FDivision.EmployerVisit(); }

    // -- methods
    // The single way a charge is chosen (the drop-down's result): -1 empties everything.
    void ChargeSelectCallback(std::int32_t ATransactionID, std::int32_t ADetailID,
                              std::int32_t APatientID, std::int32_t ADoctorID,
                              std::int32_t ALocationID, TDateTime ATransactionDate,
                              const QString &ATransactionType, const QString &APatientName);
    void SelectChargeByTransactionID(std::int32_t TransID);
    void EditExistingTransaction(std::int32_t ATransactionID, std::int32_t LinkedTransactionID,
                                 std::int32_t WriteOffID, std::int32_t APatientID,
                                 std::int32_t LocationID, Currency TransactionAmount,
                                 const QString &ATransactionType);
    void LoadExistingSubTransactions(std::int32_t ATransactionID, std::int32_t WriteOffID,
                                     const QString &ATransactionType);
    void ResetLineItemEditing(bool ResetPatientID);
    void SetColumnTitle(TLineItemColumn ALineItemColumn, const QString &Title);
    // A line's field set as a user's typing sets it (the line divided again) and shown; a
    // remittance's posting fills its lines so.
    void SetLineValue(int Row, TLineItemField Field, Currency Value, std::int32_t Key = 0);
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The charge box: a click, its button or Down opens the drop-down; a host may take them.
    void OpenChargeDropDown();
    std::function<void()> OnChargeBoxClick;
    // Down in the charge box opens the drop-down unless cleared.
    bool ChargeBoxKeyOpens = true;

    // -- what the grid shows, for hosts and tests
    const TLineItemDivision &Division() const { return FDivision; }
    const std::vector<TLineItemPolicy> &Policies() const { return FPolicies; }
    const std::vector<TLineItemLinkedTransaction> &LinkedTransactions() const {
        return FLinkedTransactions;
    }
    TPatientVisitLister &PatientVisitLister() { return *FPatientVisitLister; }
    // The editable columns, in the grid's order.
    std::vector<TDBGridColumn *> EditableColumns() const;

    // The rows of the chosen charge, one per line, fields as the hosts read them.
    TClientDataSet *cdsLineItems = nullptr;
    TDataSource *dsrLineItems = nullptr;

    QLabel *lblAccount = nullptr;
    TZOLTButtonEdit *bedPatientID = nullptr;
    QLabel *lblApplyTo = nullptr;
    TZOLTButtonEdit *febCharges = nullptr;
    QFrame *pnlHint = nullptr;
    QLabel *lblHint = nullptr;
    QFrame *pnlBands = nullptr;
    TdxDBGrid *grdLineItems = nullptr;
    QFrame *pnlNonLineItem = nullptr;
    QLabel *lblNonLineItem = nullptr;
    QLineEdit *edtNonLineItem = nullptr;
    TKelButton *bbnWriteOff = nullptr;
    QLabel *lblLocation = nullptr;
    QComboBox *cbxLocationID = nullptr;
    QFrame *pnlInformation = nullptr;
    QTreeWidget *grdPolicies = nullptr;
    QLabel *lblNoPolicies = nullptr;
    QTreeWidget *grdTransactions = nullptr;
    QLabel *lblNoTransactions = nullptr;
    QMenu *popPolicies = nullptr;
    QMenu *popTransactions = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    class TBandHeader;

    void CreateLineItems();
    void CreateGrid();
    void CreateInformation();
    void LoadLocations();
    void LoadReasons();
    void LoadPolicies(std::int32_t PatientID, TDateTime ChargeDate);
    void LoadLinkedTransactions(std::int32_t ChargeID);
    void LoadLineItems(std::int32_t ChargeID, std::int32_t VisitID);
    // The division's lines into the dataset, accepted as unchanged.
    void ShowLines();
    void ShowLine(int Row);
    void UpdateHint();
    void UpdateColumns();
    // A typed cell: checked, stored and the line divided again.
    void CellTyped(TField *Field, TLineItemField Which, const QString &Text);
    void FireModify();
    // Focus to the next (or previous) editable column from the focused one, wrapping rows;
    // Strict: never the focused column itself.
    void MoveToEditable(bool Forward, bool Strict);
    void FocusFirstEditable();
    void PaintCell(struct TDBGridCellDraw &Cell);
    void OpenTransaction(bool AddWriteOff);

    std::unique_ptr<TPatientVisitLister> FPatientVisitLister;
    // Made on the first charge: its queries serve every policy look-up after.
    std::unique_ptr<TdatPatientData> FPatientData;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
    TLineItemDivision FDivision;
    std::vector<TLineItemPolicy> FPolicies;
    std::vector<TLineItemLinkedTransaction> FLinkedTransactions;
    // Choices of the Policy and Reason columns: key and caption.
    std::vector<std::pair<std::int32_t, QString>> FPolicyChoices;
    std::vector<std::pair<std::int32_t, QString>> FReasonChoices;
    TBandHeader *FBands = nullptr;

    std::int32_t FApplyPatientID = 0;
    QString FPatientName;
    std::int32_t FTransactionID = -1;
    std::int32_t FTransPatientID = -1;
    std::int32_t FTransDoctorID = -1;
    std::int32_t FTransLocationID = 0;
    QString FTransactionType;
    bool FExistingCharge = false;
    std::int32_t FExistingTransID = -1;
    std::int32_t FExistingWriteOffID = -1;
    QString FExistingTransType;
    std::int32_t FExistingLinkedTransID = -1;
    bool FLoading = false;
    bool FAllowUnapplied = false;
    bool FCredit = true;
    bool FLockEvent = false;
    bool FWriting = false;
    TLineItemColumns FLineItemColumns{TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff};
    Currency FPatientPaidAmount;
    Currency FInsurancePaidAmount;
    Currency FWriteOffAmount;
};

namespace LineItemEditing {
// The transaction manager's add and edit, through the billing windows' openers (a write-off for
// the patient dated today; an existing row by its key, detail and type).
void AddWriteOff(std::int32_t PatientID);
void EditTransaction(std::int32_t TransactionID, std::int32_t DetailID, const QString &Type);
} // namespace LineItemEditing
