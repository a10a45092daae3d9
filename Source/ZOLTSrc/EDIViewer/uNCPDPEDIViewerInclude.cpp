#include "uNCPDPEDIViewerInclude.h"

#include "EDI/uNCPDP.h"
#include "RTL/Strings.h"

TNCPDPEDIViewerFormat::TNCPDPEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TNCPDPScript>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("NCPDP Script")) {}

bool TNCPDPEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return Lines.Count() > 0 && Lines.Get(0).startsWith(QLatin1String("UNA"));
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    NCPDPRegistrar(6, {[] { return std::make_unique<TNCPDPEDIViewerFormat>(); }});
} // namespace
