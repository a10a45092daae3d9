/*
 * Holds the module's picture store in one global object. Building it registers the compiled-in
 * resources, then fills the store from a table of names; destroying it unregisters them.
 * CreateBillingGlobals has to run before BillingGlobals returns anything but null, and
 * FreeBillingGlobals empties the slot again.
 */
#include "uBillingGlobals.h"

#include "uModuleShell.h"

#include "qnResImageList.h"

#include <iterator>
#include <memory>

// The units register before the resources' own initialiser may have run; the globals hold the
// registration while they live, so nothing points into the module once it is unloaded.
static void InitBillingResources() {
    // The Qt resource macros declare an external function, so they must be expanded outside any
    // namespace; that is why these two functions are static instead of sitting in the anonymous
    // namespace below.
    Q_INIT_RESOURCE(Billing);
}

static void CleanupBillingResources() {
    Q_CLEANUP_RESOURCE(Billing);
}

namespace {

// The first is a JPEG, the rest bitmaps.
const char *const BillingImages[] = {
    "StatementWizard",
    "FeeScheduleLarge",
    "ClaimProfilesLarge",
    "ClaimsWorkshopLarge",
    "PaymentManagerLarge",
    "InsuranceReasonsLarge",
    "InformationInvertedSmall",
    "WarningSmall",
    "ErrorSmall",
    "GreenDot",
    "CorrectedSmall",
    "FiledElectronicSmall",
    "FiledPaperSmall",
    "ClaimReadyToSendSmall",
    "ClaimSentSmall",
    "ClaimHoldSmall",
    "VisitSmall",
    "PaymentSmall",
    "AdjustmentSmall",
    "WriteOffSmall",
    "MiscBalanceSmall",
    "NotPostedSmall",
    "PostedWithChangesSmall",
    "MailingAddressSmall",
};

std::unique_ptr<TBillingGlobals> &BillingGlobalsSlot() {
    static std::unique_ptr<TBillingGlobals> Instance;
    return Instance;
}

} // namespace

KV_DEFINE_CLASS(TBillingGlobals, TComponent)

TBillingGlobals::TBillingGlobals() {
    // The resources are registered before DataModuleCreate fills the store that refers to them.
    InitBillingResources();
    SetName(QStringLiteral("BillingGlobals"));
    ResImagesMasterBilling = new TqnResImageMaster(this);
    ResImagesMasterBilling->SetName(QStringLiteral("ResImagesMasterBilling"));
    DataModuleCreate();
}

TBillingGlobals::~TBillingGlobals() {
    CleanupBillingResources();
}

void TBillingGlobals::DataModuleCreate() {
    TqnResImageMasterItem *Wizard = ResImagesMasterBilling->Items()->Add();
    // Entry 0 is added by hand for its JPEG type; the other 23 of the 24 names go to
    // FillModuleImageMaster. Another picture placed first in the table would be treated as the
    // JPEG.
    Wizard->SetResName(QLatin1String(BillingImages[0]));
    Wizard->SetFileType(TqnResImageMasterItemType::qnitJpeg);
    FillModuleImageMaster(*ResImagesMasterBilling, BillingImages + 1,
                          int(std::size(BillingImages)) - 1, QStringLiteral("KVBilling"));
}

QImage TBillingGlobals::Image(const QString &Name) const {
    return ModuleImage(*ResImagesMasterBilling, Name);
}

TBillingGlobals *BillingGlobals() {
    return BillingGlobalsSlot().get();
}

void CreateBillingGlobals() {
    // A second call keeps the existing instance. The slot is filled only once the constructor has
    // finished, so BillingGlobals is still null during construction.
    if (!BillingGlobalsSlot())
        BillingGlobalsSlot() = std::make_unique<TBillingGlobals>();
}

void FreeBillingGlobals() {
    BillingGlobalsSlot().reset();
}

int BillingImageCount() {
    return int(std::size(BillingImages));
}

const char *BillingImageName(int Index) {
    // Index must lie between 0 and BillingImageCount() - 1; it is not checked here.
    return BillingImages[Index];
}
