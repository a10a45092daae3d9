#include "uLedgerEditors.h"

#include "uAdjustmentEditor.h"
#include "uBillingNeighbourWindows.h"
#include "uMiscChargeEditor.h"
#include "uSimplePaymentEditor.h"

#include "UI/Forms.h"

#include "RTL/SysUtils.h"

#include <QDate>
#include <QHash>

namespace {

const QHash<QString, LedgerEditors::TEntry> &LedgerEditorEntries() {
    using E = LedgerEditors::TEntry;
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
        // A payment is edited here until the full payment editor takes the ones it needs.
        {QStringLiteral("P"),
         E{[](std::int32_t Patient, TDateTime Date) {
               auto *Editor =
                   TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
               Editor->Add(Patient, 0, Date, nullptr);
           },
           [](std::int32_t Transaction, std::int32_t) {
               if (LedgerApply::BringToFront(QStringLiteral("TfrmSimplePaymentEditor"),
                                             Transaction))
                   return;
               auto *Editor =
                   TfrmZOLTForm::CreateMDISizeable<TfrmSimplePaymentEditor>(&Application());
               Editor->Edit(Transaction, nullptr);
           },
           [](std::int32_t, std::int32_t Payment, bool Verify) {
               return TfrmSimplePaymentEditor::Delete(Payment, Verify, nullptr);
           }}},
    };
    return Table;
}

} // namespace

const LedgerEditors::TEntry *LedgerEditors::Find(const QString &Type) {
    const auto Found = LedgerEditorEntries().find(Type.toUpper());
    return Found == LedgerEditorEntries().end() ? nullptr : &*Found;
}
