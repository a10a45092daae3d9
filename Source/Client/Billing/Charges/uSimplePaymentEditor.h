#pragma once

#include "uLedgerApplyEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TKelButton;
class TKelDBDatePicker;

// "Simple Payment Editor": a patient's cash, check or credit card payment applied to one
// charge, or left unapplied as a pre-payment: one Payments row, its Trans row of type P and,
// on a visit, one SubTrans row per line. A card keeps its last four digits only.
class TfrmSimplePaymentEditor : public TfrmLedgerApplyEditor {
    Q_OBJECT
    KV_CLASS(TfrmSimplePaymentEditor, TfrmLedgerApplyEditor)

public:
    explicit TfrmSimplePaymentEditor(TComponent *AOwner);
    ~TfrmSimplePaymentEditor() override;

    bool Add(std::int32_t APatientID, std::int32_t ChargeTransID, TDateTime ATransactionDate,
             QWidget *AParentForm);
    // Deletes the payment with every P transaction of it, their lines and links.
    static bool Delete(std::int32_t PaymentID, bool Verify, QWidget *AParentForm);

    void OpenDatasets() override;
    void SetReadOnly(bool Value) override;
    void FormNeedString(int Kind, QString &Text) override;

    // The type's own boxes: C, H or S.
    void ShowPaymentType(bool Chosen);
    // "Convert" and "Receipt": saved, the next window opened and this one closed.
    void ConvertClick();
    void ReceiptClick();

    // What a card number keeps: its last four digits.
    static QString CardDigitsKept(const QString &Typed);
    // How a kept card number shows.
    static QString MaskedCard(const QString &Kept);

    QComboBox *cbxPaymentType = nullptr;
    TKelDBDatePicker *dtpPaymentDate = nullptr;
    QLabel *lblNumber = nullptr;
    QLineEdit *edtNumber = nullptr;
    QLabel *lblBank = nullptr;
    QLineEdit *edtBank = nullptr;
    QLabel *lblCheckDate = nullptr;
    TKelDBDatePicker *dtpCheckDate = nullptr;
    QLabel *lblExpires = nullptr;
    QLineEdit *edtExpires = nullptr;
    QLabel *lblCardType = nullptr;
    QComboBox *cbxCardType = nullptr;
    QLabel *lblAuth = nullptr;
    QLineEdit *edtAuth = nullptr;
    TKelButton *bbnConvert = nullptr;
    TKelButton *bbnReceipt = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    bool AmountAllowed(Currency Ledger) const override { return Ledger < Currency(); }
    bool LineTotalDiffers() override;
    bool DetailValid() override;
    void NewDetail(std::int32_t Key) override;
    void BeforeWrite() override;
    void AfterLines() override;
    QString MessageType() const override { return QStringLiteral("P"); }

private:
    void ShowDetail();
    void DetailText(const char *Field, const QString &Value);
    bool FLoadingDetail = false;
};

// A new simple payment for the account, on the charge when ChargeTransID > 0.
TfrmSimplePaymentEditor *AddSimplePaymentMDI(std::int32_t PatientID, std::int32_t ChargeTransID,
                                             TDateTime Date);
