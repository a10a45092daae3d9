/*
 * Pairs each stored billing history letter with a translated caption and offers the pairs through
 * one shared object.
 */
#include "uBillingHistoryInclude.h"

#include <QCoreApplication>

namespace {

QString Res(const char *Text) {
    return QCoreApplication::translate("uBillingHistoryInclude", Text);
}

} // namespace

// The captions are translated while the list is built, on the first BillingHistoryConsts() call,
// so a translator installed after that does not change them.
TBillingHistoryBillTypes::TBillingHistoryBillTypes()
    : PaperStatement(AddItem(QStringLiteral("S"), Res("Paper Statement")))
    , ElectronicStatement(AddItem(QStringLiteral("T"), Res("Electronic Statement")))
    , PaperFiled(AddItem(QStringLiteral("P"), Res("Insurance Paper Filed")))
    , ElectronicFiled(AddItem(QStringLiteral("E"), Res("Insurance Electronic Filed"))) {}
TBillingHistoryBillTypes::~TBillingHistoryBillTypes() = default;

TBillingHistoryConsts::TBillingHistoryConsts()
    : BillTypes(std::make_unique<TBillingHistoryBillTypes>()) {}
TBillingHistoryConsts::~TBillingHistoryConsts() = default;

TBillingHistoryConsts *BillingHistoryConsts() {
    static const std::unique_ptr<TBillingHistoryConsts> Instance =
        std::make_unique<TBillingHistoryConsts>();
    return Instance.get();
}
