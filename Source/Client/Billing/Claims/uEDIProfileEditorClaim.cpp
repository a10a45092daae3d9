/*
 * Sets up the profile editor for outgoing claims by telling its base class which table and fields
 * hold the claim format. A static registrar announces the editor's wrapper as the opener for the
 * Claim data type, so the window can be opened by that ID without a direct call to this class.
 */
#include "uEDIProfileEditorClaim.h"

#include "uBillingNeighbourWindows.h"
#include "uEDIDataTypesIncludeBilling.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmEDIProfileEditorClaim, TfrmEDIProfileEditorOutgoing)

namespace {

QString ClaimEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorClaim", Source);
}

// The "Claim" EDI data type, the profile type's item ID.
constexpr char ClaimDataTypeID[] = "58EFA555E64E47A180FF88157085BEE1";

// A free function, because the description is passed to the base constructor, before the editor
// itself is constructed.
TEDIProfileOutgoingFormat ClaimOutgoingFormat() {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = QStringLiteral("EDIPROFILESCLAIM");
    Format.FormatIDField = QStringLiteral("CLAIMFORMATID");
    Format.FormatOptionsField = QStringLiteral("CLAIMFORMATOPTIONS");
    // Every generator the server offers, as the profile type lists them.
    Format.DataTypeID = QString();
    return Format;
}

} // namespace

TfrmEDIProfileEditorClaim::TfrmEDIProfileEditorClaim(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, ClaimOutgoingFormat()) {
    SetCaption(ClaimEdTr("Claim EDI Profile Editor"));
}

TfrmEDIProfileEditorClaim::~TfrmEDIProfileEditorClaim() = default;

TEDIProfileClaimWrapper::TEDIProfileClaimWrapper()
    : TEDIProfileTypeEditorWrapper(EDIDataTypesBillingConsts()->Claim->ID) {}

namespace {

// Registers during static initialisation, hence the ID from a constant of this unit instead of the
// billing constants object that the wrapper asks.
const struct TEDIProfileClaimRegistrar {
    TEDIProfileClaimRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimDataTypeID),
                                            BillingOpener<TEDIProfileClaimWrapper>());
    }
    // An empty opener withdraws the registration when the static object is destroyed.
    ~TEDIProfileClaimRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimDataTypeID), {});
    }
} EDIProfileClaimRegistrar;

} // namespace
