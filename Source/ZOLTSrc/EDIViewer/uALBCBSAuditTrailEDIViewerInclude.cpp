/*
 * Tells the two versions of the payer's audit trail apart by the length of their first line and
 * registers a format for each. Both tests use the same helper, so they agree on what a header is.
 */
#include "uALBCBSAuditTrailEDIViewerInclude.h"

#include "EDI/uALBCBSAuditTrail.h"
#include "EDI/uZOLTFlatFileLines.h"
#include "RTL/Strings.h"

namespace {
// The last length that still counts as version 1: 80 is version 1, 81 is version 2.
constexpr int AuditTrailV1Width = 80;

// The first line's length when it is an audit trail's header, else -1; a long line is not
// made into text to be measured.
qsizetype AuditTrailHeaderLength(TStrings &Lines) {
    QByteArray Own;
    const QByteArrayView First = TZOLTFlatFileLines::FirstLine(Lines, Own);
    // A header has at least the three characters matched here, so -1 cannot be mistaken for a
    // length.
    return First.startsWith("HHH") ? First.size() : -1;
}
} // namespace

TALBCBSATV1EDIViewerFormat::TALBCBSATV1EDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TALBCBSAuditTrail>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("BCBS Audit Trail Version 1")) {}

bool TALBCBSATV1EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    const qsizetype Length = AuditTrailHeaderLength(Lines);
    // The lower bound is needed because the helper's -1 would otherwise pass as a short header.
    return Length >= 0 && Length <= AuditTrailV1Width;
}

TALBCBSATV2EDIViewerFormat::TALBCBSATV2EDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TALBCBSAuditTrailV2>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("BCBS Audit Trail Version 2")) {}

bool TALBCBSATV2EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // Needs no test for -1, which is already below the width.
    return AuditTrailHeaderLength(Lines) > AuditTrailV1Width;
}

namespace {
// No first line satisfies both tests, so the order of these two does not decide which one claims a
// file.
const TZOLTEDIViewerFormatRegistrar
    AuditTrailRegistrar(1, {[] { return std::make_unique<TALBCBSATV1EDIViewerFormat>(); },
                            [] { return std::make_unique<TALBCBSATV2EDIViewerFormat>(); }});
} // namespace
