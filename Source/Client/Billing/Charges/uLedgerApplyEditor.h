#pragma once

#include "uZOLTEditor.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class ITransactionLockChecks;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TfraLineItemEditing;
class TfrmRichViewEditSubform;

// The lock rule's questions as these editors and the miscellaneous charge editor ask them: the
// login's and the server's answers, or a test's double put in their place.
ITransactionLockChecks *&LedgerLockChecks();

// What an editor applying money to one charge's lines is: its ledger letter, its detail row
// and its words.
struct TLedgerApplyKind {
    QString TypeLetter;
    QString Caption;
    QString DetailTable;
    QString DetailKey;
    QString InformationTitle;
    QString ColumnTitle;
    QString LogText;
    QString CommentsHeader;
    QString AmountRule;
    QString DeleteQuestion;
};

// The shape of the simple payment, adjustment and write-off editors: a Trans row with its
// detail row, the allocation grid over the chosen charge, an amount box and a comments page.
// A save writes the row, its detail, one SubTrans row per charge line and the lines' owed
// shares, and recalculates the new and the old charge and both patients' balances, all in one
// server transaction: everything is stored, or nothing, and the editor stays open.
class TfrmLedgerApplyEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmLedgerApplyEditor, TfrmZOLTEditor)

public:
    TfrmLedgerApplyEditor(TComponent *AOwner, TLedgerApplyKind AKind);
    ~TfrmLedgerApplyEditor() override;

    static bool IsMDISizable() { return true; }

    // A new row for the account (0 none), its charge chosen when ChargeTransID > 0.
    bool AddFor(std::int32_t APatientID, std::int32_t ChargeTransID, TDateTime ATransactionDate,
                QWidget *AParentForm);
    bool Edit(int ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;

    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    std::int32_t TransactionID() const;
    // The ledger amount as stored (a payment or credit negative).
    Currency TransactionAmount() const;
    std::int32_t OldLinkedTransID() const { return FOldLinkedTransID; }
    std::int32_t OldPatientID() const { return FOldPatientID; }
    const TLedgerApplyKind &Kind() const { return FKind; }

    // The amount box: what it shows while it has the focus, and the text taken on leaving.
    void AmountEnter();
    void AmountExit();
    virtual void ShowAmount();

    // Deletes the rows of DeleteSql's statement (bound to :ID) with their detail and lines in
    // one transaction with the recalculation of their charges and patients, then says so
    // (message 48). False when declined, denied or failed (the failure shown, nothing stored).
    static bool DeleteLedgerRows(const TLedgerApplyKind &Kind, const QString &SelectSql,
                                 std::int32_t ID, bool Verify,
                                 const std::function<void()> &AlsoDelete = {});

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    QGroupBox *grpInformation = nullptr;
    QGroupBox *grpLines = nullptr;
    QLineEdit *edtAmount = nullptr;
    TfraLineItemEditing *fraLineItemEditing = nullptr;
    TfrmRichViewEditSubform *FComments = nullptr;
    TClientDataSet *cdsDetail = nullptr;
    TDataSource *dsrDetail = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // The amount typed (positive) as the ledger stores it, and back.
    virtual Currency TypedToLedger(Currency Typed) const { return -Typed; }
    virtual Currency LedgerToShown(Currency Ledger) const { return -Ledger; }
    virtual bool AmountAllowed(Currency Ledger) const { return Ledger < Currency(); }
    // The line total differs from the amount: false keeps the editor open.
    virtual bool LineTotalDiffers();
    // The member's own rules between the amount's and the lines' (first failure wins).
    virtual bool DetailValid() { return true; }
    virtual void NewDetail(std::int32_t Key) { Q_UNUSED(Key); }
    // An existing row is loaded; its lines come next.
    virtual void BeforeEditLines() {}
    // The row's last changes before it is written (inside the transaction).
    virtual void BeforeWrite() {}
    // After the lines gave the row its amount.
    virtual void AfterLines() {}
    virtual QString MessageType() const { return QString(); }
    virtual std::int32_t LogPatient() const;
    void Problem(QWidget *At, const QString &Message);
    void ShowComments();
    void SetLedgerAmount(Currency Value);
    // A captioned box on the Information group's grid, its caption's buddy.
    QLabel *AddField(const QString &Title, QWidget *Buddy, int Row, int Column, int Span = 1);
    QGridLayout *grdInformation = nullptr;

    bool FShowingAmount = false;

private:
    void WriteLines();

    TLedgerApplyKind FKind;
    std::int32_t FOldLinkedTransID = 0;
    std::int32_t FOldPatientID = 0;
};

// The hourglass while it lives.
struct TWaitCursor {
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

class QComboBox;
class QToolButton;

// A description kept by the user: a sorted pick list over Field of Source (Size characters at
// most) with "More &Options": "Add New Value" and "Manage Values" of the list type TypeID.
QComboBox *NewLedgerDescription(QWidget *Parent, QToolButton *&Options, const QString &TypeID,
                                int Size, const std::function<void(const QString &)> &Changed);
// The user's values of the list type, the current text kept.
void LoadLedgerDescriptions(QComboBox *Box, const QString &TypeID);
// A bus message that changes values of the list type.
bool IsDescriptionChange(TZOLTMessage *Msg, const QString &TypeID);

// The shared box texts of these editors.
namespace LedgerApply {
QString Text(const char *Source);
// "$#,##0.00;($#,##0.00)" and "0.00;(0.00)".
QString MoneyText(Currency Amount);
QString PlainText(Currency Amount);
// The text typed into an amount box: what follows a "$"; false for text that is no amount.
bool ParseTyped(const QString &Text, Currency &Amount);
bool ConfigOn(const char *Name, bool Default);
void LogEntry(int Action, std::int32_t PatientID, const QString &Text);
int LoggedInUser();
// One statement with its values bound.
void Exec(const QString &Sql, std::initializer_list<std::pair<const char *, Variant>> Params);
// The current grid line's owed shares and policy onto its charge line (SubTPaid).
void WriteOwedShares(TDataSet &Lines);
// The existing editor of that class on that row to the front, or false.
bool BringToFront(const QString &ClassName, std::int32_t TransactionID);
} // namespace LedgerApply
