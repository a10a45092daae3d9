/*
 * Registers the X12 5010 claim, remittance and claim status sets with the EDI viewer through one
 * static registrar. Each entry is a factory that pairs a flat-file class with its caption, version
 * and set number, and makes a new format object when called.
 */
#include "uANSIX12v5010_276.h"
#include "uANSIX12v5010_277.h"
#include "uANSIX12v5010_835.h"
#include "uANSIX12v5010_837.h"

#include "uANSIEDIViewerInclude.h"

namespace {

// The claim side's sets in the EDI viewer, while the module is loaded.
const TZOLTEDIViewerFormatRegistrar BillingX12Registrar(
    TZOLTEDIViewerFormatRegistrar::ModuleOrder,
    {
        [] {
            // The version and set number are passed apart from the caption, so changing the
            // caption alone leaves them as they are.
            return std::make_unique<TANSIEDIViewerFormat>(
                ZOLTFlatFileClass<TANSIX12v5010_837>(), QStringLiteral("ANSI X12 5010 837"),
                QStringLiteral("5010"), QStringLiteral("837"),
                ZOLTFlatFileScrubberClass<TANSIX12v5010_837Scrubber>());
        },
        [] {
            return std::make_unique<TANSIEDIViewerFormat>(
                ZOLTFlatFileClass<TANSIX12v5010_835>(), QStringLiteral("ANSI X12 5010 835"),
                QStringLiteral("5010"), QStringLiteral("835"),
                ZOLTFlatFileScrubberClass<TANSIX12v5010_835Scrubber>());
        },
        [] {
            // The 276 is given no scrubber class; the other three sets name their own.
            return std::make_unique<TANSIEDIViewerFormat>(
                ZOLTFlatFileClass<TANSIX12v5010_276>(), QStringLiteral("ANSI X12 5010 276"),
                QStringLiteral("5010"), QStringLiteral("276"));
        },
        [] {
            return std::make_unique<TANSIEDIViewerFormat>(
                ZOLTFlatFileClass<TANSIX12v5010_277>(), QStringLiteral("ANSI X12 5010 277"),
                QStringLiteral("5010"), QStringLiteral("277"),
                ZOLTFlatFileScrubberClass<TANSIX12v5010_277Scrubber>());
        },
    });

} // namespace
