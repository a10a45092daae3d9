/*
 * Builds the adjustment and write-off editors on one shared form, which adds a date picker and a
 * description list to the ledger editor beneath it. The form's main row holds the date, while the
 * description and the write-off type go to the detail row. In the adjustment editor the ledger
 * amount is signed and the two radio buttons stand for that sign, so the amount box shows a plain
 * figure. Code that changes either side has to bring the other into line. The routines at the end
 * open the editors as MDI windows.
 */
#include "uAdjustmentEditor.h"

#include "uFrameLineItemEditing.h"

#include "uAccountingConsts.h"
#include "ZOLT.DB.Lib.h"

#include "KelDBDatePicker.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>

KV_DEFINE_CLASS(TfrmAdjustmentWriteOffEditor, TfrmLedgerApplyEditor)
KV_DEFINE_CLASS(TfrmAdjustmentEditor, TfrmAdjustmentWriteOffEditor)
KV_DEFINE_CLASS(TfrmWriteOffEditor, TfrmAdjustmentWriteOffEditor)

namespace {

// Shares the ledger editor's text lookup, so captions here and there come from the same source.
QString AwText(const char *Source) {
    return LedgerApply::Text(Source);
}

// Each key names one description list. The same key fills the combo and recognises the message
// that its list has changed, so the two uses must stay on one constant.
const QString AdjustmentDescriptionType = QStringLiteral("67AE534C95BE45E78D7DAA090C6DD098");
const QString WriteOffDescriptionType = QStringLiteral("057A6E9DD5AB4211B35E721C0649A68B");

// Built afresh on each call, because both the constructor and the static Delete need it, and
// Delete runs without an editor. A change to the table, key or wording here therefore reaches
// editing and deleting together.
TLedgerApplyKind AdjustmentKind() {
    TLedgerApplyKind K;
    K.TypeLetter = QStringLiteral("A");
    K.Caption = AwText("Adjustment Editor");
    K.DetailTable = QStringLiteral("Adjstmnt");
    K.DetailKey = QStringLiteral("AdjustmentID");
    K.InformationTitle = AwText("Adjustment Information");
    K.ColumnTitle = AwText("Adjust");
    K.LogText = AwText("Adjustment");
    K.CommentsHeader = AwText("Adjustment Comments: ");
    K.AmountRule = AwText("An adjustment cannot be zero.  Please enter a value greater than zero.");
    K.DeleteQuestion = AwText("Are you sure you want to delete this adjustment?");
    return K;
}

TLedgerApplyKind WriteOffKind() {
    TLedgerApplyKind K;
    K.TypeLetter = QStringLiteral("W");
    K.Caption = AwText("Write Off Editor");
    K.DetailTable = QStringLiteral("WriteOff");
    K.DetailKey = QStringLiteral("WriteOffID");
    K.InformationTitle = AwText("Write Off Information");
    K.ColumnTitle = AwText("Write Off");
    K.LogText = AwText("Write Off");
    K.CommentsHeader = AwText("Write Off Comments: ");
    K.AmountRule =
        AwText("The write off amount cannot be less than zero.  Please enter a value above zero.");
    K.DeleteQuestion = AwText("Are you sure you want to delete this write off?");
    return K;
}

const QString AwRowSql = QStringLiteral(
    "SELECT TransactionID, LinkedTransactionID, PatientID FROM Trans WHERE TransactionID = :ID");

// Returns true when an editor already open on this row was brought forward, and false when a new
// one was created. Looking first keeps two windows from editing the same row; the class name is
// part of the search, so the adjustment and write-off editors are looked up separately.
template <class T> bool AwEditMDI(std::int32_t TransactionID) {
    if (LedgerApply::BringToFront(KVClassDetail::ClassNameOf(typeid(T)), TransactionID))
        return true;
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<T>(&Application());
    Editor->Edit(TransactionID, Editor->ParentForm());
    return false;
}

template <class T> T *AwAddMDI(std::int32_t PatientID, TDateTime Date) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<T>(&Application());
    Editor->Add(PatientID, Date, nullptr);
    return Editor;
}

} // namespace

// -- the shared shape

TfrmAdjustmentWriteOffEditor::TfrmAdjustmentWriteOffEditor(TComponent *AOwner,
                                                           TLedgerApplyKind AKind,
                                                           QString DescriptionType,
                                                           QString DescriptionField,
                                                           int DescriptionSize)
    : TfrmLedgerApplyEditor(AOwner, std::move(AKind))
    , FDescriptionType(std::move(DescriptionType))
    , FDescriptionField(std::move(DescriptionField)) {
    // The date is bound to the main row through the data source, so it needs no code to load or
    // store it. The description below has no such binding and is copied by hand in both
    // directions.
    dtpDate = new TKelDBDatePicker(this);
    dtpDate->SetName(QStringLiteral("dtpDate"));
    dtpDate->setParent(grpInformation);
    dtpDate->SetDataSource(dsrMain);
    dtpDate->SetDataField(QStringLiteral("TransactionDate"));
    // This call also supplies btnOptions, which is still null before it. The callback gets the new
    // text and stores it in the detail row.
    cbxDescription =
        NewLedgerDescription(grpInformation, btnOptions, FDescriptionType, DescriptionSize,
                             [this](const QString &Value) {
                                 // Filling the list or setting its text from code can land here
                                 // too. Without the flag, merely opening an editor would put the
                                 // detail row into edit mode and mark the form as modified. The
                                 // second test covers text arriving before the detail dataset is
                                 // open.
                                 if (FLoadingDescription || !cdsDetail->Active())
                                     return;
                                 ZOLTDBLib::EditMode(cdsDetail);
                                 cdsDetail->FieldByName(FDescriptionField)->SetAsString(Value);
                                 SetModified(true);
                             });
    cbxDescription->setObjectName(QStringLiteral("cbxDescription"));
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
}

// Moves the combo and its button, which were made as children of the group box, into one widget,
// so that the pair takes a single cell in a derived editor's grid. The combo takes the spare
// width. Each derived constructor calls this once.
QWidget *TfrmAdjustmentWriteOffEditor::DescriptionRow() {
    auto *Row = new QWidget(grpInformation);
    auto *Line = new QHBoxLayout(Row);
    Line->setContentsMargins(0, 0, 0, 0);
    cbxDescription->setParent(Row);
    btnOptions->setParent(Row);
    Line->addWidget(cbxDescription, 1);
    Line->addWidget(btnOptions);
    return Row;
}

// The base opens the datasets first, since the stored description is read from the detail row. The
// list is filled before the text is set, so filling it cannot overwrite the stored text.
void TfrmAdjustmentWriteOffEditor::OpenDatasets() {
    TfrmLedgerApplyEditor::OpenDatasets();
    LoadDescriptions();
    const QScopedValueRollback<bool> Loading(FLoadingDescription, true);
    cbxDescription->setEditText(cdsDetail->FieldByName(FDescriptionField)->AsString());
}

void TfrmAdjustmentWriteOffEditor::LoadDescriptions() {
    // The rollback restores the flag's previous value, not plain false, and does so on an
    // exception as well. A call made while loading is already under way thus leaves the flag set.
    const QScopedValueRollback<bool> Loading(FLoadingDescription, true);
    LoadLedgerDescriptions(cbxDescription, FDescriptionType);
}

void TfrmAdjustmentWriteOffEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmLedgerApplyEditor::HandMessageEx(Sender, Msg);
    if (IsDescriptionChange(Msg, FDescriptionType))
        LoadDescriptions();
}

// The amount is made read-only instead of disabled, so its figure can still be selected and
// copied; the other inputs are disabled outright.
void TfrmAdjustmentWriteOffEditor::SetReadOnly(bool Value) {
    TfrmLedgerApplyEditor::SetReadOnly(Value);
    for (QWidget *W :
         std::initializer_list<QWidget *>{fraLineItemEditing, cbxDescription, btnOptions, dtpDate})
        W->setEnabled(!Value);
    edtAmount->setReadOnly(Value);
}

// -- the adjustment

TfrmAdjustmentEditor::TfrmAdjustmentEditor(TComponent *AOwner)
    : TfrmAdjustmentWriteOffEditor(AOwner, AdjustmentKind(), AdjustmentDescriptionType,
                                   QStringLiteral("AdjustmentDescription"), 50) {
    AddField(AwText("Adjustment Da&te"), dtpDate, 0, 0);
    AddField(AwText("&Amount"), edtAmount, 0, 2);
    // The sign box spans both rows in column 4, beside the date and amount above and the
    // description below.
    auto *Sign = new QGroupBox(AwText("&Credit or Debit"), grpInformation);
    auto *SignLine = new QHBoxLayout(Sign);
    rdoCredit = new QRadioButton(AwText("&Credit"), Sign);
    rdoCredit->setObjectName(QStringLiteral("rdoCredit"));
    rdoDebit = new QRadioButton(AwText("&Debit"), Sign);
    rdoDebit->setObjectName(QStringLiteral("rdoDebit"));
    SignLine->addWidget(rdoCredit);
    SignLine->addWidget(rdoDebit);
    rdoCredit->setChecked(true);
    grdInformation->addWidget(Sign, 0, 4, 2, 1);
    // The field's widget is the wrapper row, so the label's buddy is pointed at the combo itself;
    // otherwise the Alt key shortcut would not lead to the text box.
    AddField(AwText("D&escription"), DescriptionRow(), 1, 0, 3)->setBuddy(cbxDescription);
    grdInformation->setColumnStretch(3, 1);
    // The clicked signal comes from the user and not from setChecked, so ShowAmount can move the
    // buttons without starting rdoCreditClick again.
    for (QRadioButton *Button : {rdoCredit, rdoDebit})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoCreditClick(); }); });
}

// Credits are stored as negative amounts: 25.00 typed with Credit chosen becomes -25.00 in the
// ledger, and with Debit it stays 25.00.
Currency TfrmAdjustmentEditor::TypedToLedger(Currency Typed) const {
    return rdoCredit->isChecked() ? -Typed : Typed;
}

Currency TfrmAdjustmentEditor::LedgerToShown(Currency Ledger) const {
    return Ledger < Currency() ? -Ledger : Ledger;
}

bool TfrmAdjustmentEditor::AmountAllowed(Currency Ledger) const {
    return (rdoCredit->isChecked() ? -Ledger : Ledger) > Currency();
}

void TfrmAdjustmentEditor::ShowAmount() {
    TfrmLedgerApplyEditor::ShowAmount();
    if (!cdsMain->Active())
        return;
    const QSignalBlocker QuietCredit(rdoCredit), QuietDebit(rdoDebit);
    // The stored sign decides the button. At zero there is no sign to go by, so the user's present
    // choice is left alone.
    if (TransactionAmount() > Currency())
        rdoDebit->setChecked(true);
    else if (TransactionAmount() < Currency())
        rdoCredit->setChecked(true);
}

// Unlike ShowAmount, a zero amount selects Credit here, so the line frame starts from a definite
// side. The frame is told after the button is set, because it takes its side from the button.
void TfrmAdjustmentEditor::BeforeEditLines() {
    const QSignalBlocker QuietCredit(rdoCredit), QuietDebit(rdoDebit);
    (TransactionAmount() > Currency() ? rdoDebit : rdoCredit)->setChecked(true);
    fraLineItemEditing->SetCredit(rdoCredit->isChecked());
}

void TfrmAdjustmentEditor::rdoCreditClick() {
    const Currency Amount = TransactionAmount();
    const bool Credit = rdoCredit->isChecked();
    // Flips the amount only when its sign disagrees with the button: 25.00 becomes -25.00 on a
    // click on Credit, and a second click changes nothing. This must come before ShowAmount, which
    // sets the button from the sign and would otherwise undo the click.
    if ((Credit && Amount > Currency()) || (!Credit && Amount < Currency()))
        SetLedgerAmount(-Amount);
    fraLineItemEditing->SetCredit(Credit);
    fraLineItemEditing->SetColumnTitle(TLineItemColumn::lcPayment,
                                       Credit ? AwText("Credit") : AwText("Debit"));
    ShowAmount();
}

void TfrmAdjustmentEditor::FormNeedString(int Kind, QString &Text) {
    TfrmAdjustmentWriteOffEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = LedgerApply::Text("Adjustment");
    else if (Kind == 4)
        Text = LedgerApply::Text("adjustment");
}

bool TfrmAdjustmentEditor::Delete(std::int32_t TransactionID, bool Verify, QWidget *) {
    return DeleteLedgerRows(AdjustmentKind(), AwRowSql, TransactionID, Verify);
}

// -- the write-off

TfrmWriteOffEditor::TfrmWriteOffEditor(TComponent *AOwner)
    : TfrmAdjustmentWriteOffEditor(AOwner, WriteOffKind(), WriteOffDescriptionType,
                                   QStringLiteral("WriteOffDescription"), 30) {
    AddField(AwText("&Amount"), edtAmount, 0, 0);
    AddField(AwText("Write Off &Date"), dtpDate, 0, 2);
    cbxWriteOffType = new QComboBox(grpInformation);
    cbxWriteOffType->setObjectName(QStringLiteral("cbxWriteOffType"));
    TStringList Codes, Captions;
    FillWriteOffTypeComboBox(Codes, Captions);
    // The two lists run in parallel. The code is kept as the item's data, and storing and
    // reloading go by that code, so captions can be reworded freely.
    for (int I = 0; I < Codes.Count(); ++I)
        cbxWriteOffType->addItem(Captions[I], Codes[I]);
    AddField(AwText("&Type of Write Off"), cbxWriteOffType, 1, 0);
    AddField(AwText("&Description"), DescriptionRow(), 1, 2)->setBuddy(cbxDescription);
    grdInformation->setColumnStretch(3, 1);
    // The activated signal is sent for a choice by the user, not for setCurrentIndex, so showing
    // the stored type in OpenDatasets does not mark the form as modified.
    connect(cbxWriteOffType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(cdsDetail);
            cdsDetail->FieldByName(QStringLiteral("WriteOffType"))
                ->SetAsString(cbxWriteOffType->currentData().toString());
            SetModified(true);
        });
    });
}

// Gives a new write-off a type from the start, so the row has one even if the user never touches
// the combo.
void TfrmWriteOffEditor::NewDetail(std::int32_t) {
    cdsDetail->FieldByName(QStringLiteral("WriteOffType"))->SetAsString(QStringLiteral("I"));
}

void TfrmWriteOffEditor::OpenDatasets() {
    TfrmAdjustmentWriteOffEditor::OpenDatasets();
    // A stored code that is not in the list makes findData return -1, which leaves the combo with
    // nothing selected and the stored value untouched.
    cbxWriteOffType->setCurrentIndex(cbxWriteOffType->findData(
        cdsDetail->FieldByName(QStringLiteral("WriteOffType"))->AsString()));
}

bool TfrmWriteOffEditor::Delete(std::int32_t TransactionID, bool Verify, QWidget *) {
    return DeleteLedgerRows(WriteOffKind(), AwRowSql, TransactionID, Verify);
}

// -- the routines

bool uAdjustmentEditor::EditAdjustmentMDI(std::int32_t TransactionID) {
    return AwEditMDI<TfrmAdjustmentEditor>(TransactionID);
}

TfrmAdjustmentEditor *uAdjustmentEditor::AddAdjustmentMDI(std::int32_t PatientID, TDateTime Date) {
    return AwAddMDI<TfrmAdjustmentEditor>(PatientID, Date);
}

bool uWriteOffEditor::EditWriteOffMDI(std::int32_t TransactionID) {
    return AwEditMDI<TfrmWriteOffEditor>(TransactionID);
}

TfrmWriteOffEditor *uWriteOffEditor::AddWriteOffMDI(std::int32_t PatientID, TDateTime Date) {
    return AwAddMDI<TfrmWriteOffEditor>(PatientID, Date);
}
