/*
 * Fills the lists of remittance status and adjustment level codes and converts amounts between
 * whole cents and Currency. Each list entry ties a stored letter to a caption and an enumeration
 * value, and RemitConsts hands out the shared set.
 */
#include "uRemitInclude.h"

#include <QCoreApplication>

namespace {
QString RmiText(const char *Source) {
    return QCoreApplication::translate("uRemitInclude", Source);
}
} // namespace

// Members are initialised in declaration order, which is therefore also the order of the list's
// items.
TRemitStatusConsts::TRemitStatusConsts()
    : Unposted(Add("U", RmiText("Unposted"), TRemitStatus::rsUnposted))
    , Posted(Add("P", RmiText("Posted"), TRemitStatus::rsPosted))
    , PartiallyPosted(Add("A", RmiText("Partially Posted"), TRemitStatus::rsPartiallyPosted))
    , ManuallyPosted(Add("M", RmiText("Manually Posted"), TRemitStatus::rsManuallyPosted)) {}

TRemitLineItemStatusConsts::TRemitLineItemStatusConsts()
    : Unposted(Add("U", RmiText("Unposted"), TRemitLineItemStatus::lisUnposted))
    , PostedNoChanges(
          Add("P", RmiText("Posted No Changes"), TRemitLineItemStatus::lisPostedNoChanges))
    , PostedWithChanges(
          Add("C", RmiText("Posted With Changes"), TRemitLineItemStatus::lisPostedWithChanges)) {}

TAdjustmentDetailTypeConsts::TAdjustmentDetailTypeConsts()
    : ClaimLevel(Add("C", RmiText("Claim Level"), TAdjustmentDetailType::adtClaimLevel))
    , LineLevel(Add("L", RmiText("Line Level"), TAdjustmentDetailType::adtLineLevel)) {}

TRemitConsts::TRemitConsts()
    : RemitStatus(std::make_unique<TRemitStatusConsts>())
    , RemitLineItemStatus(std::make_unique<TRemitLineItemStatusConsts>())
    , AdjustmentDetailType(std::make_unique<TAdjustmentDetailTypeConsts>()) {}

TRemitConsts::~TRemitConsts() = default;

TRemitConsts &uRemitInclude::RemitConsts() {
    // Captions are translated when the set is made, so a translator installed after the first call
    // does not change them.
    static TRemitConsts Consts;
    return Consts;
}

Currency RemitCentsToCurrency(std::int64_t Cents) {
    // Scale / 100 is the number of raw units in one cent; multiplying by it needs no rounding.
    return Currency::FromRaw(Cents * (Currency::Scale / 100));
}

// With a Scale of 10000, 12.3456 is raw 123456 and gives 1234 cents; -12.3456 gives -1234, not
// -1235.
std::int64_t RemitCurrencyToCents(Currency Amount) {
    // Integer division truncates toward zero, as the tables' amounts are made.
    return Amount.Raw() / (Currency::Scale / 100);
}
