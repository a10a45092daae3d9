#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"
#include "RichText/RVReport.h"

class IZOLTRichViewEditFaxCallback;
class TMemoryStream;
class TRichViewEdit;
class TRVStyle;

// Renders a document as fax pages of 8.5 by 11 inches with 10 mm margins; the callback draws
// each page's headers before its content.
class KVLIB_EXPORT TZOLTRichViewEditFax : public TObject {
public:
    explicit TZOLTRichViewEditFax(IZOLTRichViewEditFaxCallback *Callback);
    ~TZOLTRichViewEditFax() override;

    // Raises "Outstream must be defined!" without a stream; the stream is rewound.
    void SaveTiffToStream(const TRichViewEdit &RichViewEdit, const TRVStyle &Style,
                          TMemoryStream *OutStream);
    // Raises the globals' own message when the application cannot fax.
    void Fax(const TRichViewEdit &RichViewEdit, const TRVStyle &Style);

    // The resolution pages are laid out at, the screen's standard one.
    int PixelsPerInch = 96;
    TRVPrint rprMain;

private:
    IZOLTRichViewEditFaxCallback *FCallback;
};
