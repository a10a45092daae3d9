/*
 * Registers the X12 5010 eligibility request, eligibility response and acknowledgment with the
 * viewer, all through one format class told apart by its arguments. The version and type strings
 * are what that class searches for in a file.
 */
#include "uANSIEDIViewerInclude.h"

#include "EDI/ANSI.X12.v5010.t271.Scrubber.h"
#include "EDI/uANSIX12v5010_270.h"
#include "EDI/uANSIX12v5010_271.h"
#include "EDI/uANSIX12v5010_999.h"

namespace {

// 271 before 270: a file holding both is a 271.
const TZOLTEDIViewerFormatRegistrar X12Registrar(
    3, {
           [] {
               // With these arguments and the separator *, the file must hold "*005010X" and a
               // segment starting "ST*271".
               return std::make_unique<TANSIEDIViewerFormat>(
                   ZOLTFlatFileClass<TANSIX12v5010_271>(), QStringLiteral("ANSI X12 5010 271"),
                   QStringLiteral("5010"), QStringLiteral("271"),
                   ZOLTFlatFileScrubberClass<TANSIX12v5010t271Scrubber>());
           },
           [] {
               // Leaves the scrubber at its default, nullptr; only the 271 passes one.
               return std::make_unique<TANSIEDIViewerFormat>(
                   ZOLTFlatFileClass<TANSIX12v5010_270>(), QStringLiteral("ANSI X12 5010 270"),
                   QStringLiteral("5010"), QStringLiteral("270"));
           },
           [] {
               return std::make_unique<TANSIEDIViewerFormat>(
                   ZOLTFlatFileClass<TANSIX12v5010_999>(), QStringLiteral("ANSI X12 5010 999"),
                   QStringLiteral("5010"), QStringLiteral("999"));
           },
       });

} // namespace
