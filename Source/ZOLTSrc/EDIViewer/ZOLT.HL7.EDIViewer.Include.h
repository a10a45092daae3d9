/*
 * Splits HL7 viewing into a base that lays out and labels the rows and two small classes that tell
 * the versions apart. The base takes over its parent's constructors and leaves the file test to
 * the version classes.
 */
#pragma once

#include "uZOLTEDIViewerInclude.h"

// HL7 v2 messages; the rows show a PID with the patient's last name.
class KVLIB_EXPORT TZOLTHL7EDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    using TZOLTEDIViewerFormatWrapper::TZOLTEDIViewerFormatWrapper;
    void GetDisplayRecords(TZOLTFlatFile &File,
                           IZOLTEDIViewerFrameCallback &Callback) const override;
    void ArrangeDisplayRecords(const TZOLTFlatFile &File,
                               TZOLTEDIViewerRecordArrangement &Arrangement) const override;
    QString DisplayRecordText(const TZOLTFlatFile &File, int RecordIndex) const override;
};

// Bound to TZOLTHL7, the flat file class whose name carries no version.
class KVLIB_EXPORT TZOLTHL7v231EDIViewerFormat : public TZOLTHL7EDIViewerFormat {
public:
    TZOLTHL7v231EDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};

class KVLIB_EXPORT TZOLTHL7v251EDIViewerFormat : public TZOLTHL7EDIViewerFormat {
public:
    TZOLTHL7v251EDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};
