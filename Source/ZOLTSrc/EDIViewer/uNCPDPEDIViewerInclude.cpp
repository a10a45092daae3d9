/*
 * Supplies the viewer's NCPDP Script format: ties the flat file class to a plain-text raw view,
 * recognises data by its first line and registers a factory for it.
 */
#include "uNCPDPEDIViewerInclude.h"

#include "EDI/uNCPDP.h"
#include "EDI/uZOLTFlatFileLines.h"
#include "RTL/Strings.h"

TNCPDPEDIViewerFormat::TNCPDPEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TNCPDPScript>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("NCPDP Script")) {}

bool TNCPDPEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    QByteArray Own;
    // The match is case-sensitive, so a first line beginning with "una" is not taken.
    return TZOLTFlatFileLines::FirstLine(Lines, Own).startsWith("UNA");
}

void TNCPDPEDIViewerFormat::ArrangeDisplayRecords(
    const TZOLTFlatFile &File, TZOLTEDIViewerRecordArrangement &Arrangement) const {
    ArrangeDisplayRecordsFlat(File, Arrangement);
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    NCPDPRegistrar(6, {[] { return std::make_unique<TNCPDPEDIViewerFormat>(); }});
} // namespace
