#pragma once

#include "KVLibGlobal.h"

#include <functional>

class TMemoryStream;
class TQuickRep;
struct TRptDocument;

// Turns finished pages into fax pages (black and white, Group 4) added to the TIFF the stream
// already holds. The rich-text renderer brings its own; until one is set, each page is drawn
// at 204 x 196 dots per inch and made ready for faxing.
using TZOLTReportTIFFConverter =
    std::function<void(const TRptDocument &Pages, TMemoryStream &Stream)>;
KVLIB_EXPORT void SetZOLTReportTIFFConverter(TZOLTReportTIFFConverter Converter);

// Generates the report's pages and converts them.
KVLIB_EXPORT void RenderReportToTIFFStream(TMemoryStream *Stream, TQuickRep *Report);
// "ConvertReportToTIFFStream: Stream not defined!" without a stream.
KVLIB_EXPORT void ConvertReportToTIFFStream(TMemoryStream *Stream, const TRptDocument &QRPrinter);
