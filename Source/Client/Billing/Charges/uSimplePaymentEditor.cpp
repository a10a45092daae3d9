/*
 * Enters and edits a patient's payment on top of TfrmLedgerApplyEditor, which supplies the
 * datasets, the line items and the save sequence. ShowDetail copies the payment row into the
 * controls, and user input flows back through DetailText, which also marks the form modified. On
 * saving, DetailValid checks the row, BeforeWrite and AfterLines complete it, and LineTotalDiffers
 * settles a mismatch with the line items. Card numbers are cut to their last four digits before
 * they enter the row. A static registrar offers the editor to other billing windows by name.
 */
#include "uSimplePaymentEditor.h"

#include "uBillingNeighbourWindows.h"
#include "uFrameLineItemEditing.h"
#include "uTransactionLockRule.h"

#include "uAccountingConsts.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPlugInClientHelper.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

KV_DEFINE_CLASS(TfrmSimplePaymentEditor, TfrmLedgerApplyEditor)

namespace {

QString SpText(const char *Source) {
    return LedgerApply::Text(Source);
}

// Both the form's constructor and Delete take their table, key and texts from here, so that they
// work on the same detail rows.
TLedgerApplyKind SpPaymentKind() {
    TLedgerApplyKind K;
    K.TypeLetter = QStringLiteral("P");
    K.Caption = SpText("Simple Payment Editor");
    K.DetailTable = QStringLiteral("Payments");
    K.DetailKey = QStringLiteral("PaymentID");
    K.InformationTitle = SpText("Payment Information");
    K.ColumnTitle = SpText("Payment");
    K.LogText = SpText("Payment");
    K.CommentsHeader = SpText("Payment Comments: ");
    K.AmountRule =
        SpText("The payment amount cannot be less than zero.  Please enter a value above zero.");
    K.DeleteQuestion = SpText("Are you sure you want to delete this payment?");
    return K;
}

// Fill returns two parallel lists. The caption is what the user sees; the code travels as item
// data, which SpCode and SpChoose work with.
void SpFillCodes(QComboBox *Box, void (*Fill)(TStrings &, TStrings &)) {
    TStringList Codes, Captions;
    Fill(Codes, Captions);
    for (int I = 0; I < Codes.Count(); ++I)
        Box->addItem(Captions[I], Codes[I]);
}

QString SpCode(const QComboBox *Box) {
    return Box->currentIndex() < 0 ? QString() : Box->currentData().toString();
}

// An unknown code gives index -1 and so clears the selection, which SpCode reads back as an empty
// string.
void SpChoose(QComboBox *Box, const QString &Code) {
    Box->setCurrentIndex(Box->findData(Code));
}

} // namespace

TfrmSimplePaymentEditor::TfrmSimplePaymentEditor(TComponent *AOwner)
    : TfrmLedgerApplyEditor(AOwner, SpPaymentKind()) {
    fraLineItemEditing->SetAllowUnapplied(true);
    AddField(SpText("&Amount"), edtAmount, 0, 0);
    dtpPaymentDate = new TKelDBDatePicker(this);
    dtpPaymentDate->SetName(QStringLiteral("dtpPaymentDate"));
    dtpPaymentDate->setParent(grpInformation);
    dtpPaymentDate->SetDataSource(dsrDetail);
    dtpPaymentDate->SetDataField(QStringLiteral("PaymentDate"));
    AddField(SpText("Payment &Date"), dtpPaymentDate, 0, 2);
    cbxPaymentType = new QComboBox(grpInformation);
    cbxPaymentType->setObjectName(QStringLiteral("cbxPaymentType"));
    // This editor takes the three kinds a patient pays with.
    for (const char *C : {"S", "H", "C"})
        cbxPaymentType->addItem(GetPaymentTypeName(QLatin1String(C)), QLatin1String(C));
    AddField(SpText("Payment &Type"), cbxPaymentType, 0, 4);

    edtNumber = new QLineEdit(grpInformation);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    // The number box has no textEdited connection. Its value is written when the focus leaves it,
    // which eventFilter watches for.
    edtNumber->installEventFilter(this);
    lblNumber = AddField(SpText("Check &Number"), edtNumber, 1, 0);
    edtBank = new QLineEdit(grpInformation);
    edtBank->setObjectName(QStringLiteral("edtBank"));
    lblBank = AddField(SpText("Check &Bank"), edtBank, 1, 2);
    dtpCheckDate = new TKelDBDatePicker(this);
    dtpCheckDate->SetName(QStringLiteral("dtpCheckDate"));
    dtpCheckDate->setParent(grpInformation);
    dtpCheckDate->SetDataSource(dsrDetail);
    dtpCheckDate->SetDataField(QStringLiteral("PaymentCheckDate"));
    lblCheckDate = AddField(SpText("&Check Date"), dtpCheckDate, 1, 4);
    edtExpires = new QLineEdit(grpInformation);
    edtExpires->setObjectName(QStringLiteral("edtExpires"));
    // Two digits, a slash and four digits, with "_" marking an open place. Since text() keeps the
    // slash, an untouched box is not an empty string, and eventFilter has to allow for that.
    edtExpires->setInputMask(QStringLiteral("99/9999;_"));
    edtExpires->installEventFilter(this);
    lblExpires = AddField(SpText("E&xpires"), edtExpires, 2, 0);
    cbxCardType = new QComboBox(grpInformation);
    cbxCardType->setObjectName(QStringLiteral("cbxCardType"));
    SpFillCodes(cbxCardType, &FillCreditCardTypeComboBox);
    // Filling a combo box selects its first entry. Clearing that keeps a card type from showing
    // that the row does not hold.
    cbxCardType->setCurrentIndex(-1);
    lblCardType = AddField(SpText("Card &Type"), cbxCardType, 2, 2);
    edtAuth = new QLineEdit(grpInformation);
    edtAuth->setObjectName(QStringLiteral("edtAuth"));
    lblAuth = AddField(SpText("&Auth"), edtAuth, 2, 4);
    // Column 6 lies to the right of the columns given to AddField and takes up the spare width.
    grdInformation->setColumnStretch(6, 1);

    // The signal comes from a user's pick only. The new code goes into the row first, then the
    // fields that belong to it are shown with true for "chosen", which also resets the number.
    connect(cbxPaymentType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            DetailText("PaymentType", SpCode(cbxPaymentType));
            ShowPaymentType(true);
        });
    });
    connect(cbxCardType, &QComboBox::activated, this,
            [this] { Guarded([&] { DetailText("CreditCardType", SpCode(cbxCardType)); }); });
    connect(edtBank, &QLineEdit::textEdited, this,
            [this](const QString &Value) { Guarded([&] { DetailText("PaymentBank", Value); }); });
    connect(edtAuth, &QLineEdit::textEdited, this, [this](const QString &Value) {
        Guarded([&] { DetailText("PaymentAuthorization", Value); });
    });

    bbnConvert = new TKelButton(this);
    bbnConvert->SetName(QStringLiteral("bbnConvert"));
    bbnConvert->SetParent(pnlZOLTEditorSideBar);
    bbnConvert->SetBounds(4, 241, 85, 25);
    bbnConvert->SetCaption(SpText("Convert"));
    bbnConvert->OnClick = [this](TObject *) { ConvertClick(); };
    bbnReceipt = new TKelButton(this);
    bbnReceipt->SetName(QStringLiteral("bbnReceipt"));
    bbnReceipt->SetParent(pnlZOLTEditorSideBar);
    bbnReceipt->SetBounds(4, 272, 85, 25);
    bbnReceipt->SetCaption(SpText("Receipt"));
    bbnReceipt->OnClick = [this](TObject *) { ReceiptClick(); };
}

TfrmSimplePaymentEditor::~TfrmSimplePaymentEditor() = default;

bool TfrmSimplePaymentEditor::Add(std::int32_t APatientID, std::int32_t ChargeTransID,
                                  TDateTime ATransactionDate, QWidget *AParentForm) {
    AddFor(APatientID, ChargeTransID, ATransactionDate, AParentForm);
    return true;
}

// A new payment starts today, with type "S" and zero amounts. The type has to be one of the codes
// in cbxPaymentType, or ShowDetail would show no selection.
void TfrmSimplePaymentEditor::NewDetail(std::int32_t Key) {
    Q_UNUSED(Key);
    const auto Field = [this](const char *Name) {
        return cdsDetail->FieldByName(QLatin1String(Name));
    };
    Field("PaymentDate")->SetAsDateTime(Date());
    Field("PaymentType")->SetAsString(QStringLiteral("S"));
    Field("PaymentAmount")->SetAsCurrency(Currency());
    Field("UnappliedAmount")->SetAsCurrency(Currency());
}

void TfrmSimplePaymentEditor::OpenDatasets() {
    // The base class has to open the datasets first, because ShowDetail reads the fields of
    // cdsDetail.
    TfrmLedgerApplyEditor::OpenDatasets();
    ShowDetail();
}

void TfrmSimplePaymentEditor::ShowDetail() {
    // While this is set, DetailText writes nothing, so showing a row can't modify it. The rollback
    // restores the old value on an exception too.
    const QScopedValueRollback<bool> Loading(FLoadingDetail, true);
    const auto Field = [this](const char *Name) {
        return cdsDetail->FieldByName(QLatin1String(Name));
    };
    SpChoose(cbxPaymentType, Field("PaymentType")->AsString());
    SpChoose(cbxCardType, Field("CreditCardType")->AsString());
    edtBank->setText(Field("PaymentBank")->AsString());
    edtAuth->setText(Field("PaymentAuthorization")->AsString());
    edtExpires->setText(Field("PaymentExpiration")->AsString());
    // A card's row holds only the last digits, so they are shown behind stars: "1234" appears as
    // "**** **** **** 1234". Other numbers are shown as stored.
    const QString Number = Field("PaymentNumber")->AsString();
    edtNumber->setText(Field("PaymentType")->AsString() == QLatin1String("C") ? MaskedCard(Number)
                                                                              : Number);
    // Comes after the type has been selected, because it reads the combo box. With false it only
    // arranges the fields and leaves the row as it is.
    ShowPaymentType(false);
}

// The way user input gets into the payment row. It does nothing while a row is being shown or when
// the dataset is closed; otherwise it enters edit mode, stores the text and marks the form
// modified.
void TfrmSimplePaymentEditor::DetailText(const char *Field, const QString &Value) {
    if (FLoadingDetail || !cdsDetail->Active())
        return;
    ZOLTDBLib::EditMode(cdsDetail);
    cdsDetail->FieldByName(QLatin1String(Field))->SetAsString(Value);
    SetModified(true);
}

// Hides the fields that depend on the type and then shows those of the current one: number,
// expiry, card type and authorization for "C"; number, bank and check date for "H"; none for "S".
// Chosen tells a user's pick from the display of a stored row, and only a pick changes data.
void TfrmSimplePaymentEditor::ShowPaymentType(bool Chosen) {
    const QString Type = SpCode(cbxPaymentType);
    for (QWidget *W : std::initializer_list<QWidget *>{
             lblNumber, edtNumber, lblBank, edtBank, lblCheckDate, dtpCheckDate, lblExpires,
             edtExpires, lblCardType, cbxCardType, lblAuth, edtAuth})
        W->hide();
    if (Type == QLatin1String("C")) {
        lblNumber->setText(SpText("Credit Card &Number"));
        edtNumber->setFixedWidth(150);
        for (QWidget *W :
             std::initializer_list<QWidget *>{lblNumber, edtNumber, lblExpires, edtExpires,
                                              lblCardType, cbxCardType, lblAuth, edtAuth})
            W->show();
    } else if (Type == QLatin1String("H")) {
        lblNumber->setText(SpText("Check &Number"));
        edtNumber->setFixedWidth(110);
        // Undoes the password echo that the number box gets while a card number is typed.
        edtNumber->setEchoMode(QLineEdit::Normal);
        for (QWidget *W : std::initializer_list<QWidget *>{lblNumber, edtNumber, lblBank, edtBank,
                                                           lblCheckDate, dtpCheckDate})
            W->show();
        // Only a fresh pick sets the check date to today; a stored check keeps its own date.
        if (Chosen) {
            ZOLTDBLib::EditMode(cdsDetail);
            cdsDetail->FieldByName(QStringLiteral("PaymentCheckDate"))->SetAsDateTime(Date());
        }
    }
    if (Chosen && !FLoadingDetail) {
        // A number typed for another kind means nothing for this one.
        edtNumber->clear();
        // Clearing the box does not reach the row, since the box is written on focus loss only, so
        // the field is emptied separately.
        DetailText("PaymentNumber", QString());
    }
}

// Drops everything but digits and keeps the last four: "12 34-56" gives "3456", and "12" stays
// "12". Applying it to its own result changes nothing, so BeforeWrite can run it again on a number
// already cut.
QString TfrmSimplePaymentEditor::CardDigitsKept(const QString &Typed) {
    QString Digits;
    for (const QChar C : Typed)
        if (C.isDigit())
            Digits += C;
    return Digits.right(4);
}

QString TfrmSimplePaymentEditor::MaskedCard(const QString &Kept) {
    // No stored digits give an empty box rather than bare stars, which would look like a number on
    // file.
    return Kept.isEmpty() ? QString() : QStringLiteral("**** **** **** ") + Kept;
}

// Writes the number and the expiry when the focus leaves their boxes, and hides a card number
// while it is typed. Both are skipped when the form is read-only. The event still goes on to the
// base class, so normal focus handling takes place.
bool TfrmSimplePaymentEditor::eventFilter(QObject *Watched, QEvent *Event) {
    const bool Card = SpCode(cbxPaymentType) == QLatin1String("C");
    if (Watched == edtNumber && !ReadOnly()) {
        if (Event->type() == QEvent::FocusIn && Card) {
            // The whole number is never on screen: typed masked, kept as its last digits.
            edtNumber->clear();
            edtNumber->setEchoMode(QLineEdit::Password);
        } else if (Event->type() == QEvent::FocusOut) {
            Guarded([&] {
                if (Card) {
                    const QString Typed = edtNumber->text();
                    edtNumber->setEchoMode(QLineEdit::Normal);
                    // The box was emptied on entry, so empty text here means that nothing was
                    // typed. The stored digits are shown again, and moving through the box does
                    // not lose the number.
                    if (Typed.isEmpty()) {
                        edtNumber->setText(MaskedCard(
                            cdsDetail->FieldByName(QStringLiteral("PaymentNumber"))->AsString()));
                        return;
                    }
                    // Only the kept digits go into the row and back on screen; the full number is
                    // replaced in the box at once.
                    const QString Kept = CardDigitsKept(Typed);
                    DetailText("PaymentNumber", Kept);
                    edtNumber->setText(MaskedCard(Kept));
                } else {
                    DetailText("PaymentNumber", edtNumber->text());
                }
            });
        }
    } else if (Watched == edtExpires && Event->type() == QEvent::FocusOut && !ReadOnly()) {
        Guarded([&] {
            QString Value = edtExpires->text();
            // Has to be read before the next statement, because remove() changes Value in place.
            // For "05/2027" the month is 5. With one month digit the text is "1/2027", whose first
            // two characters "1/" convert to 0, so it is refused below.
            const int Month = Value.left(2).toInt();
            // An untouched mask leaves just the slash. Once that is removed nothing remains, and
            // the stored expiry is cleared without a message.
            if (Value.remove(u'/').remove(u'_').trimmed().isEmpty()) {
                DetailText("PaymentExpiration", QString());
                return;
            }
            // A refused month returns before the write, so the row keeps the expiry it had.
            if (Month < 1 || Month > 12) {
                AppMsgBox(SpText("Problem"), SpText("Problem"), SpText("Not a valid month"),
                          QString(), QString(), TZOLTMessageBoxKind::fkError,
                          TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
                return;
            }
            DetailText("PaymentExpiration", edtExpires->text());
        });
    }
    return TfrmLedgerApplyEditor::eventFilter(Watched, Event);
}

void TfrmSimplePaymentEditor::SetReadOnly(bool Value) {
    TfrmLedgerApplyEditor::SetReadOnly(Value);
    // Combo boxes, date pickers and line items are disabled as a whole, whereas the line edits
    // below become read-only, so that their text can still be selected and copied.
    for (QWidget *W : std::initializer_list<QWidget *>{
             cbxPaymentType, cbxCardType, fraLineItemEditing, dtpPaymentDate, dtpCheckDate})
        W->setEnabled(!Value);
    for (QLineEdit *E : {edtAmount, edtNumber, edtBank, edtExpires, edtAuth})
        E->setReadOnly(Value);
    bbnConvert->setEnabled(!Value);
}

void TfrmSimplePaymentEditor::FormNeedString(int Kind, QString &Text) {
    TfrmLedgerApplyEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = SpText("Payment");
    else if (Kind == 4)
        Text = SpText("payment");
}

bool TfrmSimplePaymentEditor::DetailValid() {
    // Judges the row and not the combo boxes, so it relies on DetailText having stored the picks.
    // The types other than "C" need no card type.
    if (cdsDetail->FieldByName(QStringLiteral("PaymentType"))->AsString() == QLatin1String("C") &&
        cdsDetail->FieldByName(QStringLiteral("CreditCardType"))->AsString().trimmed().isEmpty()) {
        // The tab is brought forward first, so that the control the message points at is visible.
        pgcMain->setCurrentWidget(tabInformation);
        IssueAtControl(cbxCardType, SpText("Problem"),
                       SpText("Card type is required when payment type is credit card.  Please "
                              "select a card type, or choose a different payment type."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Returns true when the amount was adjusted to the line items. After any other answer it returns
// false and puts the focus on the amount for the user to correct.
bool TfrmSimplePaymentEditor::LineTotalDiffers() {
    if (AppMsgBox(SpText("Problem"), SpText("Problem"),
                  SpText("The total payment amount in the line items does not match the amount of "
                         "the payment specified.  Should the total amount be adjusted?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) == TZOLTMessageBoxResult::frYes) {
        // The ledger holds payments as negative amounts: line items totalling 80 set it to -80.
        // AfterLines turns the sign back for the payment row.
        SetLedgerAmount(-fraLineItemEditing->PaymentTotal());
        ShowAmount();
        return true;
    }
    pgcMain->setCurrentWidget(tabInformation);
    edtAmount->setFocus();
    return false;
}

void TfrmSimplePaymentEditor::BeforeWrite() {
    ZOLTDBLib::EditMode(cdsDetail);
    const auto Field = [this](const char *Name) {
        return cdsDetail->FieldByName(QLatin1String(Name));
    };
    // Cuts the number once more on the way out, so that a card row is written with at most four
    // digits however the field was filled.
    if (Field("PaymentType")->AsString() == QLatin1String("C"))
        Field("PaymentNumber")->SetAsString(CardDigitsKept(Field("PaymentNumber")->AsString()));
    // The ledger entry takes its date from the payment, so the user enters it only once.
    cdsMain->FieldByName(QStringLiteral("TransactionDate"))
        ->SetAsDateTime(Field("PaymentDate")->AsDateTime());
}

void TfrmSimplePaymentEditor::AfterLines() {
    ZOLTDBLib::EditMode(cdsDetail);
    // The payment row holds the positive amount: a transaction amount of -80 is stored as 80.
    cdsDetail->FieldByName(QStringLiteral("PaymentAmount"))->SetAsCurrency(-TransactionAmount());
    cdsDetail->FieldByName(QStringLiteral("UnappliedAmount"))->SetAsCurrency(Currency());
}

void TfrmSimplePaymentEditor::ConvertClick() {
    // Both keys are read up front, so that the arguments for the next window do not depend on the
    // state of the datasets after Save.
    const std::int32_t Payment = cdsDetail->FieldByName(QStringLiteral("PaymentID"))->AsInteger();
    const std::int32_t Transaction = TransactionID();
    // If saving fails, this editor stays open and the other window is not opened; closing comes
    // last for that reason.
    if (!Save(false, false, true))
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::EditPayment),
        BillingWindowArgs({{"PaymentID", QString::number(Payment)},
                           {"TransactionID", QString::number(Transaction)}}));
    Close();
}

void TfrmSimplePaymentEditor::ReceiptClick() {
    const std::int32_t Patient = fraLineItemEditing->ApplyPatientID();
    const QDate Day =
        DateTimeToQDate(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    if (!Save(false, false, true))
        return;
    // The date travels as MM/dd/yyyy text, the same form that TSimplePaymentWrapper expects for
    // its own "Date" argument.
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::Receipt),
        BillingWindowArgs({{"PatientID", QString::number(Patient)},
                           {"Date", Day.toString(QStringLiteral("MM/dd/yyyy"))}}));
    Close();
}

bool TfrmSimplePaymentEditor::Delete(std::int32_t PaymentID, bool Verify, QWidget *) {
    // The query finds the ledger rows that belong to the payment, and the callback removes the
    // rows of the payment itself. The kind supplies the confirmation question, and Verify is
    // passed on with it.
    return DeleteLedgerRows(
        SpPaymentKind(),
        QStringLiteral("SELECT TransactionID, LinkedTransactionID, PatientID FROM Trans WHERE "
                       "TransactionType = 'P' AND DetailID = :ID"),
        PaymentID, Verify, [PaymentID] {
            // The payment's row and its links to the charges it was spread over.
            for (const char *Sql : {"DELETE FROM Payments WHERE PaymentID = :PaymentID",
                                    "DELETE FROM PayDTail WHERE PaymentID = :PaymentID"}) {
                // Each statement gets its own query object, with the key bound as a parameter.
                TZOLTAbstractQuery Query;
                Query.SQL()->SetText(QLatin1String(Sql));
                Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
                Query.ExecSQL();
            }
        });
}

TfrmSimplePaymentEditor *AddSimplePaymentMDI(std::int32_t PatientID, std::int32_t ChargeTransID,
                                             TDateTime Date) {
    // A QPointer, because Add could end with the window destroyed. The caller then gets null
    // instead of a dangling pointer, and should test for it.
    QPointer<TfrmSimplePaymentEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
    Editor->Add(PatientID, ChargeTransID, Date, nullptr);
    return Editor;
}

namespace {

// The account tab's and the visit editor's way in: "PatientID", "TransactionID" (the charge, 0
// for none) and "Date" lines.
class TSimplePaymentWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override {
        // Each line is split at its first "=", so a value may contain that sign:
        // "TransactionID=57" splits at 13 into the name and "57". Lines with no "=" or with
        // nothing before it are ignored, and a repeated name keeps its last value.
        QHash<QString, QString> Args;
        for (const QString &Line : CustomStrData.split(u'\n', Qt::SkipEmptyParts))
            if (const qsizetype At = Line.indexOf(u'='); At > 0)
                Args.insert(Line.left(At), Line.mid(At + 1));
        const QDate Day =
            QDate::fromString(Args.value(QStringLiteral("Date")), QStringLiteral("MM/dd/yyyy"));
        // A missing or non-numeric ID converts to 0, and a missing or unreadable date becomes
        // today.
        AddSimplePaymentMDI(Args.value(QStringLiteral("PatientID")).toInt(),
                            Args.value(QStringLiteral("TransactionID")).toInt(),
                            Day.isValid() ? QDateToDateTime(Day) : Date());
    }
};

// The static object registers the opener during static initialization, so no other code has to
// call this unit first. Its destructor puts an empty opener in place again, so that none is left
// pointing here.
const struct TSimplePaymentRegistrar {
    TSimplePaymentRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::SimplePayment),
                                            BillingOpener<TSimplePaymentWrapper>());
    }
    ~TSimplePaymentRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::SimplePayment), {});
    }
} SimplePaymentRegistrar;

} // namespace
