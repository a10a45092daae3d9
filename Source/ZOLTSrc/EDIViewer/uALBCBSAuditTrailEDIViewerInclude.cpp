#include "uALBCBSAuditTrailEDIViewerInclude.h"

#include "EDI/uALBCBSAuditTrail.h"
#include "RTL/Strings.h"

namespace {
constexpr int AuditTrailV1Width = 80;

bool IsAuditTrailHeader(TStrings &Lines) {
    return Lines.Count() > 0 && Lines.Get(0).startsWith(QLatin1String("HHH"));
}
} // namespace

TALBCBSATV1EDIViewerFormat::TALBCBSATV1EDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TALBCBSAuditTrail>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("BCBS Audit Trail Version 1")) {}

bool TALBCBSATV1EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return IsAuditTrailHeader(Lines) && Lines.Get(0).size() <= AuditTrailV1Width;
}

TALBCBSATV2EDIViewerFormat::TALBCBSATV2EDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TALBCBSAuditTrailV2>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("BCBS Audit Trail Version 2")) {}

bool TALBCBSATV2EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return IsAuditTrailHeader(Lines) && Lines.Get(0).size() > AuditTrailV1Width;
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    AuditTrailRegistrar(1, {[] { return std::make_unique<TALBCBSATV1EDIViewerFormat>(); },
                            [] { return std::make_unique<TALBCBSATV2EDIViewerFormat>(); }});
} // namespace
