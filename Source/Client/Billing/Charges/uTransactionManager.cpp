/*
 * Sends a request to add, open or delete a ledger transaction to the editor that its type letter
 * stands for. Opening and deleting first settle the type and detail key, reading them from the
 * transaction's row when the caller left out what is needed. Payments take one more step,
 * NeedsFullPaymentEditor, which queries the payment to choose between the full and the simple
 * editor and may fill in the transaction id. A static registrar at the end offers the three
 * routines as openers that take their arguments as strings, so other windows can reach them by
 * key.
 */
#include "uTransactionManager.h"

#include "uAdjustmentEditor.h"
#include "uBillingNeighbourWindows.h"
#include "uLedgerApplyEditor.h"
#include "uMiscChargeEditor.h"
#include "uPaymentEditor.h"
#include "uSimplePaymentEditor.h"
#include "uVisitEditor.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Forms.h"

#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/SysUtils.h"
#include "RTL/Strings.h"

#include <QDate>
#include <QHash>

namespace {

// The letters an editor handles; a type naming none of them acts on nothing, whatever its row
// holds.
bool TmActs(const QString &Type) {
    // Just the first character counts, so "PX" acts like "P". The empty test has to come first,
    // because at(0) needs a character.
    return !Type.isEmpty() && QStringLiteral("ABPVW").contains(Type.at(0));
}

// The type and detail key from the row; false (nothing to open) when there is no row.
bool TmLookUp(std::int32_t TransactionID, QString &Type, std::int32_t &DetailID) {
    // The key goes through a local, so the caller's DetailID changes only when a row was found.
    int Detail = 0;
    if (!TAccounting::LookupTransactionType(TransactionID, Type, Detail))
        return false;
    DetailID = Detail;
    return true;
}

// An empty type gives the null character, which matches no case and so falls to the default branch
// of the switches below.
QChar TmLetter(const QString &Type) {
    return Type.isEmpty() ? QChar() : Type.at(0);
}

// Reads month/day/year text such as "03/09/2024". Missing text, another layout or an impossible
// day such as "02/30/2024" gives today.
TDateTime TmArgDate(const QString &Text) {
    const QDate Day = QDate::fromString(Text, QStringLiteral("MM/dd/yyyy"));
    return Day.isValid() ? QDateToDateTime(Day) : Date();
}

} // namespace

// Asks up to three questions, cheapest answer first: how many P transactions share the payment,
// what the payment itself says, and, if the caller passed no transaction, which one belongs to it.
// The early returns leave TransactionID as it was passed.
bool uTransactionManager::NeedsFullPaymentEditor(std::int32_t PaymentID,
                                                 std::int32_t &TransactionID, bool Deleting) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT Count(DetailID) AS DETCOUNT FROM Trans WHERE "
                                        "TransactionType = :TransactionType AND DetailID = "
                                        ":PaymentID"));
    Query.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("P"));
    Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
    Query.Open();
    // A Count query yields a row even when nothing matches, so no Eof test is needed here.
    if (Query.FieldByName(QStringLiteral("DETCOUNT"))->AsInteger() >= 2)
        return true;
    Query.Close();
    // The delete form of the query does not select UnappliedAmount. The test below must therefore
    // check Deleting before it asks for that field.
    Query.SQL()->SetText(Deleting ? QStringLiteral("SELECT PaymentType FROM Payments WHERE "
                                                   "PaymentID = :PaymentID")
                                  : QStringLiteral("SELECT PaymentType, UnappliedAmount FROM "
                                                   "Payments WHERE PaymentID = :PaymentID"));
    Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
    Query.Open();
    // A payment of type C with 25.00 unapplied needs the full editor to be edited, but passes this
    // test when it is deleted. A missing Payments row also passes on to the next step.
    if (!Query.Eof() &&
        (Query.FieldByName(QStringLiteral("PaymentType"))->AsString() == QLatin1String("I") ||
         (!Deleting &&
          Query.FieldByName(QStringLiteral("UnappliedAmount"))->AsCurrency() > Currency())))
        return true;
    Query.Close();
    // Two or more rows were ruled out above, so the first row found is the payment's sole
    // transaction.
    if (TransactionID == 0) {
        Query.SQL()->SetText(QStringLiteral("SELECT TransactionID FROM Trans WHERE "
                                            "TransactionType = :TransactionType AND DetailID = "
                                            ":PaymentID"));
        Query.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("P"));
        Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
        Query.Open();
        if (Query.Eof())
            return true;
        TransactionID = Query.Fields()[0]->AsInteger();
    }
    return false;
}

// The result is false just when the miscellaneous charge or payment opener hands back null. An
// empty or unknown type does nothing and gives true.
bool uTransactionManager::AddTransactionMDI(std::int32_t PatientID, const QString &TransactionType,
                                            QWidget *ParentForm, TDateTime TransactionDate) {
    switch (TmLetter(TransactionType).unicode()) {
    case u'A':
        uAdjustmentEditor::AddAdjustmentMDI(PatientID, TransactionDate);
        return true;
    case u'B':
        return uMiscChargeEditor::AddMiscChargeMDI(PatientID, TransactionDate) != nullptr;
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of NewPay, which does not compile.
    case u'P': {
        TNewPayment NewPay;
        NewPay.PatientID = PatientID;
        NewPay.PaymentDate = TransactionDate;
        return uPaymentEditor::AddPaymentMDI(&NewPay, ParentForm) != nullptr;
    }
    case u'V':
        AddVisitMDI(PatientID, false, ParentForm, TransactionDate);
        return true;
    case u'W':
        uWriteOffEditor::AddWriteOffMDI(PatientID, TransactionDate);
        return true;
    default:
        return true;
    }
}

bool uTransactionManager::EditTransactionMDI(std::int32_t TransactionID, std::int32_t DetailID,
                                             const QString &TransactionType, QWidget *ParentForm) {
    QString Type = TransactionType;
    // A type with an unknown letter is turned away before the database is read. An empty one goes
    // on to the lookup.
    if (!Type.isEmpty() && !TmActs(Type))
        return true;
    // Only a payment needs its detail key here, so "A" with key 0 goes straight on while "P" with
    // key 0 is looked up. The lookup replaces the type as well as the key.
    if ((Type.isEmpty() || (DetailID == 0 && TmLetter(Type) == u'P')) &&
        !TmLookUp(TransactionID, Type, DetailID))
        return true;
    switch (TmLetter(Type).unicode()) {
    case u'A':
        uAdjustmentEditor::EditAdjustmentMDI(TransactionID);
        break;
    case u'B':
        uMiscChargeEditor::EditMiscChargeMDI(TransactionID);
        break;
    case u'P':
        // This call must come before the other uses of TransactionID in this case, since it may
        // replace a 0 with the payment's transaction.
        if (NeedsFullPaymentEditor(DetailID, TransactionID, false)) {
            uPaymentEditor::EditPaymentMDI(DetailID, TransactionID, ParentForm);
        } else if (!LedgerApply::BringToFront(QStringLiteral("TfrmSimplePaymentEditor"),
                                              TransactionID)) {
            // A new window is made only after BringToFront has returned false for this
            // transaction.
            auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
            Editor->Edit(TransactionID, ParentForm);
        }
        break;
    case u'V':
        EditVisitMDI(TransactionID, ParentForm);
        break;
    case u'W':
        uWriteOffEditor::EditWriteOffMDI(TransactionID);
        break;
    default:
        break;
    }
    return true;
}

bool uTransactionManager::DeleteTransaction(std::int32_t TransactionID, std::int32_t DetailID,
                                            const QString &TransactionType, bool Verify,
                                            QWidget *ParentForm) {
    // A copy, because the lookup may overwrite the type while the caller's string is const.
    QString Type = TransactionType;
    if (!Type.isEmpty() && !TmActs(Type))
        return true;
    // A miscellaneous charge is deleted by its transaction; the others want their detail key.
    if ((Type.isEmpty() || (DetailID == 0 && TmLetter(Type) != u'B')) &&
        !TmLookUp(TransactionID, Type, DetailID))
        return true;
    switch (TmLetter(Type).unicode()) {
    case u'A':
        TfrmAdjustmentEditor::Delete(TransactionID, Verify, ParentForm);
        break;
    case u'B':
        uMiscChargeEditor::DeleteMiscCharge(TransactionID, Verify, ParentForm);
        break;
    case u'P':
        // Passing true leaves unapplied money out of the choice, so a payment opened in the full
        // editor for that reason alone is deleted through the simple one.
        if (NeedsFullPaymentEditor(DetailID, TransactionID, true))
            uPaymentEditor::DeletePaymentMDI(DetailID, TransactionID, ParentForm);
        else
            TfrmSimplePaymentEditor::Delete(DetailID, Verify, ParentForm);
        break;
    case u'V':
        TfrmVisitEditor::DeleteByTransactionID(TransactionID, Verify, ParentForm);
        break;
    case u'W':
        TfrmWriteOffEditor::Delete(TransactionID, Verify, ParentForm);
        break;
    default:
        break;
    }
    return true;
}

// -- the account's, the allocation grid's and the payment manager's ways in

namespace {

// The destructor below clears these keys. A key registered in the constructor has to be listed
// here too, or its opener stays set after this object is gone.
const char *const TmKeys[] = {BillingWindows::AddTransaction, BillingWindows::EditTransaction,
                              BillingWindows::DeleteTransaction};

// Its one static instance registers the openers when it is constructed during static
// initialisation, so nobody has to call anything in this unit first.
const struct TTransactionManagerRegistrar {
    TTransactionManagerRegistrar() {
        TModuleNeighbourWindows &Windows = BillingNeighbourWindows();
        Windows.SetOpener(QLatin1String(BillingWindows::AddTransaction),
                          BillingArgsOpener([](const QHash<QString, QString> &Args) {
                              // A missing or non-numeric PatientID becomes 0, since toInt gives 0
                              // for text it cannot read.
                              uTransactionManager::AddTransactionMDI(
                                  Args.value(QStringLiteral("PatientID")).toInt(),
                                  Args.value(QStringLiteral("TransactionType")), nullptr,
                                  TmArgDate(Args.value(QStringLiteral("Date"))));
                          }));
        Windows.SetOpener(QLatin1String(BillingWindows::EditTransaction),
                          BillingArgsOpener([](const QHash<QString, QString> &Args) {
                              // Callers may send the TransactionID alone: the absent type and key
                              // arrive as empty and 0, which makes EditTransactionMDI look both
                              // up.
                              uTransactionManager::EditTransactionMDI(
                                  Args.value(QStringLiteral("TransactionID")).toInt(),
                                  Args.value(QStringLiteral("DetailID")).toInt(),
                                  Args.value(QStringLiteral("TransactionType")), nullptr);
                          }));
        Windows.SetOpener(QLatin1String(BillingWindows::DeleteTransaction),
                          BillingArgsOpener([](const QHash<QString, QString> &Args) {
                              // Verify is off just for the exact text "F". A missing Confirm, or a
                              // lower-case "f", still leaves it on.
                              uTransactionManager::DeleteTransaction(
                                  Args.value(QStringLiteral("TransactionID")).toInt(),
                                  Args.value(QStringLiteral("DetailID")).toInt(),
                                  Args.value(QStringLiteral("TransactionType")),
                                  Args.value(QStringLiteral("Confirm")) != QLatin1String("F"),
                                  nullptr);
                          }));
    }
    // Puts an empty opener in place of each lambda when the static object is destroyed.
    ~TTransactionManagerRegistrar() {
        for (const char *Key : TmKeys)
            BillingNeighbourWindows().SetOpener(QLatin1String(Key), {});
    }
} TransactionManagerRegistrar;

} // namespace
