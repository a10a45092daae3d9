#pragma once

#include "uPaymentEditor.h"

#include "uZOLTEditor.h"

#include "RTL/Currency.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QTabWidget;
class QWidget;
class TClientDataSet;
class TfraLineItemEditing;
class TfrmRichViewEditSubform;
class TKelButton;

// One candidate visit while a remitted claim is matched to a charge.
struct THitInfo {
    std::int32_t TransID = 0;
    std::int32_t VisID = 0;
    int Score = 0;
};

// "Payment Distribution Editor": part of the payment editor's payment applied to one charge (or
// left unapplied), child of that editor. A save writes the P transaction, one line row per charge
// line with the lines' owed shares, the lines' adjustment codes, the linked insurance write-off
// and, when posting a remittance, the claim's posted status; the payment's unapplied amount, the
// charges' owed amounts and the balances are recalculated in the same server transaction. All of
// it is stored, or nothing, and the editor stays open. Posting a remittance it finds the charge
// each remitted claim pays and fills the lines from the remitted ones.
class TfrmPaymentDistributionEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPaymentDistributionEditor, TfrmZOLTEditor)

public:
    explicit TfrmPaymentDistributionEditor(TComponent *AOwner);
    ~TfrmPaymentDistributionEditor() override;

    static bool IsMDISizable() { return true; }
    // The payment editor's opener (PaymentDistributionOpener): the editor shown, or nullptr.
    static TForm *Open(const TPaymentDistributionRequest &Request);

    bool Add(std::int32_t APatientID, const QString &ARemitClaimID, TfrmPaymentEditor *AParentForm);
    using TfrmZOLTEditor::Add;
    bool Edit(std::int32_t TransactionID, std::int32_t LinkedTransactionID, std::int32_t PatientID,
              std::int32_t LinkedWriteOffID, TfrmPaymentEditor *AParentForm);
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    bool CheckValidity() override { return true; }
    void SaveChanges() override;
    void OpenDatasets() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The remitted claim's charge found and its lines filled; false (and nothing chosen) when
    // the claim or its lines are missing, or no charge matches (the "Problem" box says why).
    bool MatchRemitClaim(const QString &RemitClaimID);
    // The diagnostic text of the last match.
    const QString &Diagnostic() const { return FDiagnostic; }
    void SaveAndAddClick();
    void EditAdjCodesClick();

    const QString &RemitClaimID() const { return FRemitClaimID; }
    std::int32_t LinkedWriteOffID() const { return FLinkedWriteOffID; }
    std::int32_t TransactionID() const;

    // A test's way to make the save fail at a step ("PayInsAdj", "Recalculate").
    static std::function<void(const char *Step)> &SaveStepHook();

    // The parent; gone when it closed first (the editor then closes too).
    QPointer<TfrmPaymentEditor> PaymentEditor;
    QTabWidget *pgePaymentEditor = nullptr;
    QWidget *tabDistribution = nullptr;
    QWidget *tabComments = nullptr;
    QLabel *lblTotalAmount = nullptr;
    QLabel *lblPaymentDate = nullptr;
    QLabel *lblPaymentType = nullptr;
    QLabel *lblAmountDistributed = nullptr;
    QLabel *lblAmountLeft = nullptr;
    TfraLineItemEditing *fraLineItemEditing = nullptr;
    TKelButton *bbnEditAdjCodes = nullptr;
    TfrmRichViewEditSubform *FComments = nullptr;
    // The lines' claim adjustment codes (PayInsAdj's columns), keyed to the charge lines.
    TClientDataSet *cdsPayInsAdj = nullptr;

private:
    void SetPaymentEditor(TfrmPaymentEditor *Parent);
    void ShowTotals();
    void ShowComments();
    void LoadPayInsAdj(std::int32_t Transaction);
    void PrefillPayInsAdj(const QString &RemitClaimID);
    void WriteLines(std::int32_t Distribution, Currency &Total);
    void WriteWriteOff(std::int32_t Distribution, bool Editing);
    void WritePayInsAdj(std::int32_t Distribution);
    void Broadcast(std::int32_t Distribution, std::int32_t Linked, std::int32_t Patient);

    QString FRemitClaimID;
    QString FDiagnostic;
    bool FEditing = false;
    std::int32_t FOldLinkedTransID = 0;
    std::int32_t FOldPatientID = 0;
    std::int32_t FTransactionID = 0;
    std::int32_t FLinkedWriteOffID = 0;
    std::int32_t FPayInsAdjRows = 0;
};
