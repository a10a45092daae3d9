#pragma once

#include "uZOLTEDIViewerInclude.h"

// An X12 5010 transaction set: a file that starts with an ISA and holds a header of its type.
class KVLIB_EXPORT TANSIEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TANSIEDIViewerFormat(TZOLTFlatFileClass AFlatFileClass, const QString &AFormatName,
                         const QString &AVersion, const QString &AFileType,
                         TZOLTFlatFileScrubberClass AFlatFileScrubberClass = nullptr);

    // The ST of the type only where a segment starts (the text's start, after the ISA's
    // terminator or a line break), so an element ending in "ST" is not taken for it.
    bool IsDataThisClaimFile(TStrings &Lines) const override;
    // By the HL hierarchy: each HL under its parent HL, the segments after an HL under it, the
    // envelope and the records from SE on at the top level.
    void GetDisplayRecords(TZOLTFlatFile &File,
                           IZOLTEDIViewerFrameCallback &Callback) const override;
    void ArrangeDisplayRecords(const TZOLTFlatFile &File,
                               TZOLTEDIViewerRecordArrangement &Arrangement) const override;
    // The name; an NM1's with its last or organization name.
    QString DisplayRecordText(const TZOLTFlatFile &File, int RecordIndex) const override;

private:
    QString FFileType;
    QString FVersion;
};
