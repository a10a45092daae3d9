#include "uRemitInclude.h"

#include <QCoreApplication>

namespace {
QString RmText(const char *Source) {
    return QCoreApplication::translate("uRemitInclude", Source);
}
} // namespace

TRemitStatusConsts::TRemitStatusConsts()
    : Unposted(Add("U", RmText("Unposted"), TRemitStatus::rsUnposted))
    , Posted(Add("P", RmText("Posted"), TRemitStatus::rsPosted))
    , PartiallyPosted(Add("A", RmText("Partially Posted"), TRemitStatus::rsPartiallyPosted))
    , ManuallyPosted(Add("M", RmText("Manually Posted"), TRemitStatus::rsManuallyPosted)) {}

TRemitLineItemStatusConsts::TRemitLineItemStatusConsts()
    : Unposted(Add("U", RmText("Unposted"), TRemitLineItemStatus::lisUnposted))
    , PostedNoChanges(
          Add("P", RmText("Posted No Changes"), TRemitLineItemStatus::lisPostedNoChanges))
    , PostedWithChanges(
          Add("C", RmText("Posted With Changes"), TRemitLineItemStatus::lisPostedWithChanges)) {}

TAdjustmentDetailTypeConsts::TAdjustmentDetailTypeConsts()
    : ClaimLevel(Add("C", RmText("Claim Level"), TAdjustmentDetailType::adtClaimLevel))
    , LineLevel(Add("L", RmText("Line Level"), TAdjustmentDetailType::adtLineLevel)) {}

TRemitConsts::TRemitConsts()
    : RemitStatus(std::make_unique<TRemitStatusConsts>())
    , RemitLineItemStatus(std::make_unique<TRemitLineItemStatusConsts>())
    , AdjustmentDetailType(std::make_unique<TAdjustmentDetailTypeConsts>()) {}

TRemitConsts::~TRemitConsts() = default;

TRemitConsts &uRemitInclude::RemitConsts() {
    static TRemitConsts Consts;
    return Consts;
}

Currency RemitCentsToCurrency(std::int64_t Cents) {
    return Currency::FromRaw(Cents * (Currency::Scale / 100));
}

std::int64_t RemitCurrencyToCents(Currency Amount) {
    // Integer division truncates toward zero, as the tables' amounts are made.
    return Amount.Raw() / (Currency::Scale / 100);
}
