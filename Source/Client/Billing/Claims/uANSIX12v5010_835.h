#pragma once

#include "EDI/uANSIX12v5010File.h"
#include "uZOLTFlatFileScrubber.h"

// The payer's remittance advice (005010X221A1) as a file type of the X12 framework, and its
// scrubber. Segments of other IDs (NTE, QTY, RDM ...) are dropped when a file is read.
class TANSIX12v5010_835 : public TANSIX12v5010File {
public:
    QByteArray NeedIndustryIdentifierVersion() const override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};

// Replaces what identifies a person in a parsed 835: the payee's, the patient's, the corrected
// patient's and the insured's names, the patient's and the insured's identifiers, the patient
// REF02s of a claim, every street, city and postal code.
class TANSIX12v5010_835Scrubber : public TZOLTFlatFileScrubber {
public:
    // EInvalidCast when the file is not a TANSIX12v5010_835.
    explicit TANSIX12v5010_835Scrubber(TZOLTFlatFile *aFlatFile);

protected:
    void DefineParams() override;
    void DoScrub() override;

private:
    TANSIX12v5010_835 *FFile;
};
