/*
 * Recognises the payer's eligibility messages by the ID in their first line and registers a viewer
 * format for each of four messages. The registrar is a constant at namespace scope, so
 * registration happens during static initialisation, without a call from elsewhere. It receives
 * factories, and a format object is made when its factory is called.
 */
#include "BCBSAL.EDIViewer.Include.h"

#include "EDI/BCBSAL.Eligibility.Format.h"
#include "EDI/uZOLTFlatFileLines.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

namespace {
// Long enough for the slice at 6 to 9, which needs ten characters; a line of 11 is refused even if
// the ID is there.
constexpr int EligibilityMinLineLength = 12;
} // namespace

// Only the function's address is stored, so the ID is not asked for while formats are being built.
TBCBSALEligibilityEDIViewerFormat::TBCBSALEligibilityEDIViewerFormat(
    TZOLTFlatFileClass AFlatFileClass, const QString &AFormatName, QByteArray (*AClassMessageID)())
    : TZOLTEDIViewerFormatWrapper(AFlatFileClass, TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  AFormatName)
    , FClassMessageID(AClassMessageID) {}

bool TBCBSALEligibilityEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // Own must outlive First, which may be a view of bytes placed in it.
    QByteArray Own;
    const QByteArrayView First = TZOLTFlatFileLines::FirstLine(Lines, Own);
    // The length is tested first because sliced needs its range to exist. In "ABCDEFAB5A01", 12
    // characters long, the slice is "AB5A".
    return First.size() >= EligibilityMinLineLength && First.sliced(6, 4) == FClassMessageID();
}

namespace {
const TZOLTEDIViewerFormatRegistrar EligibilityRegistrar(
    7, {[] {
            return std::make_unique<TAB50EDIViewerFormat>(QStringLiteral(
                "AL BCBS Eligibility File (AB50): Summary Plan Description Request (SPD)"));
        },
        [] {
            return std::make_unique<TAB51EDIViewerFormat>(QStringLiteral(
                "AL BCBS Eligibility File (AB51): Summary Plan Description Options Request"));
        },
        [] {
            return std::make_unique<TAB5AEDIViewerFormat>(QStringLiteral(
                "AL BCBS Eligibility File (AB5A): Summary Plan Description Response"));
        },
        [] {
            return std::make_unique<TAB5BEDIViewerFormat>(QStringLiteral(
                "AL BCBS Eligibility File (AB5B): Summary Plan Description Options Response"));
        }});
} // namespace
