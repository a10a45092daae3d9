/*
 * Maps a ledger row's type letter to the functions that add, edit and delete such a row, so
 * callers need not know which editor stands behind it. Adjustments, write-offs and miscellaneous
 * charges go straight to their own editor by transaction number. Payments take a longer path: the
 * payment number is settled first, then the database decides between the full and the simple
 * payment editor. That test can also fill in a missing transaction number, so it has to run before
 * the simple editor is opened on the row.
 */
#include "uLedgerEditors.h"

#include "uAdjustmentEditor.h"
#include "uBillingNeighbourWindows.h"
#include "uMiscChargeEditor.h"
#include "uPaymentEditor.h"
#include "uSimplePaymentEditor.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Forms.h"

#include "DB/DB.h"
#include "RTL/Currency.h"

#include "RTL/SysUtils.h"

#include <QDate>
#include <QHash>

namespace {

// The payment of a P transaction when the caller did not name it.
std::int32_t LePaymentOf(std::int32_t Transaction, std::int32_t Payment) {
    if (Payment > 0)
        return Payment;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT DetailID FROM Trans WHERE TransactionID = :ID"));
    Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(Transaction);
    Query.Open();
    // Zero stands for a transaction number with no Trans row; a payment number passed in above
    // zero is returned without a query.
    return Query.Eof() ? 0 : Query.Fields()[0]->AsInteger();
}

// True sends the caller to the full payment editor. Transaction is read and written: when it comes
// in as 0 and the answer is false, it leaves holding the number of the payment's P row. On a true
// answer it is left as it came, so it may still be 0.
bool LeNeedsPaymentEditor(std::int32_t Payment, std::int32_t &Transaction, bool Deleting) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT Count(DetailID) AS DETCOUNT FROM Trans WHERE "
                                        "TransactionType = 'P' AND DetailID = :PaymentID"));
    Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(Payment);
    Query.Open();
    // A Count without grouping yields one row even when nothing matches, so the field is read
    // without an Eof test. Two P rows sharing the payment are enough.
    if (Query.Fields()[0]->AsInteger() >= 2)
        return true;
    Query.Close();
    Query.SQL()->SetText(QStringLiteral(
        "SELECT PaymentType, UnappliedAmount FROM Payments WHERE PaymentID = :PaymentID"));
    Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(Payment);
    Query.Open();
    if (!Query.Eof() && (Query.Fields()[0]->AsString() == QLatin1String("I") ||
                         (!Deleting && Query.Fields()[1]->AsCurrency() > Currency())))
        return true;
    Query.Close();
    if (Transaction == 0) {
        Query.SQL()->SetText(QStringLiteral("SELECT TransactionID FROM Trans WHERE "
                                            "TransactionType = 'P' AND DetailID = :PaymentID"));
        Query.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(Payment);
        Query.Open();
        // With no transaction given and no P row to be found, the simple editor would have no row
        // to open.
        if (Query.Eof())
            return true;
        Transaction = Query.Fields()[0]->AsInteger();
    }
    return false;
}

const QHash<QString, LedgerEditors::TEntry> &LedgerEditorEntries() {
    using E = LedgerEditors::TEntry;
    // Built on the first call and constant afterwards, which keeps the entry pointers handed out
    // by Find valid between calls.
    static const QHash<QString, E> Table{
        {QStringLiteral("A"), E{[](std::int32_t Patient, TDateTime Date) {
                                    uAdjustmentEditor::AddAdjustmentMDI(Patient, Date);
                                },
                                [](std::int32_t Transaction, std::int32_t) {
                                    uAdjustmentEditor::EditAdjustmentMDI(Transaction);
                                },
                                [](std::int32_t Transaction, std::int32_t, bool Verify) {
                                    return TfrmAdjustmentEditor::Delete(Transaction, Verify,
                                                                        nullptr);
                                }}},
        {QStringLiteral("W"), E{[](std::int32_t Patient, TDateTime Date) {
                                    uWriteOffEditor::AddWriteOffMDI(Patient, Date);
                                },
                                [](std::int32_t Transaction, std::int32_t) {
                                    uWriteOffEditor::EditWriteOffMDI(Transaction);
                                },
                                [](std::int32_t Transaction, std::int32_t, bool Verify) {
                                    return TfrmWriteOffEditor::Delete(Transaction, Verify, nullptr);
                                }}},
        {QStringLiteral("B"), E{[](std::int32_t Patient, TDateTime Date) {
                                    uMiscChargeEditor::AddMiscChargeMDI(Patient, Date);
                                },
                                [](std::int32_t Transaction, std::int32_t) {
                                    uMiscChargeEditor::EditMiscChargeMDI(Transaction);
                                },
                                [](std::int32_t Transaction, std::int32_t, bool Verify) {
                                    return uMiscChargeEditor::DeleteMiscCharge(Transaction, Verify,
                                                                               nullptr);
                                }}},
        // A payment spread over several transactions, an insurance payment, or (to edit) one
        // with money left unapplied needs the full payment editor; the rest the simple one.
        {QStringLiteral("P"),
         E{[](std::int32_t Patient, TDateTime Date) {
               auto *Editor =
                   TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
               Editor->Add(Patient, 0, Date, nullptr);
           },
           [](std::int32_t Transaction, std::int32_t Payment) {
               Payment = LePaymentOf(Transaction, Payment);
               // Payment must be settled before this call, and the call may set Transaction, which
               // the lines below rely on.
               if (LeNeedsPaymentEditor(Payment, Transaction, false)) {
                   uPaymentEditor::EditPaymentMDI(Payment, Transaction, nullptr);
                   return;
               }
               // An editor already showing this transaction is raised instead of opening a second
               // one on the same row.
               if (LedgerApply::BringToFront(QStringLiteral("TfrmSimplePaymentEditor"),
                                             Transaction))
                   return;
               auto *Editor =
                   TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
               Editor->Edit(Transaction, nullptr);
           },
           [](std::int32_t Transaction, std::int32_t Payment, bool Verify) {
               Payment = LePaymentOf(Transaction, Payment);
               if (LeNeedsPaymentEditor(Payment, Transaction, true))
                   return uPaymentEditor::DeletePaymentMDI(Payment, Transaction, nullptr);
               // The simple delete is keyed by the payment number, while the simple edit takes the
               // transaction number.
               return TfrmSimplePaymentEditor::Delete(Payment, Verify, nullptr);
           }}},
    };
    return Table;
}

} // namespace

// The letter's case does not matter, so "p" finds the entry for "P". An unknown letter gives
// nullptr, which callers must test before using the entry.
const LedgerEditors::TEntry *LedgerEditors::Find(const QString &Type) {
    const auto Found = LedgerEditorEntries().find(Type.toUpper());
    return Found == LedgerEditorEntries().end() ? nullptr : &*Found;
}
