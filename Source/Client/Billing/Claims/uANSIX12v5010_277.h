#pragma once

#include "EDI/uANSIX12v5010File.h"
#include "uZOLTFlatFileScrubber.h"

#include <QHash>
#include <QString>

// The X12 5010 277 claim status set (and the 277CA acknowledgement): its file class, the
// scrubber that removes what identifies a patient or provider before a file is shown or passed
// on, and the dictionary of claim status codes.

// The record classes of the claim status request (276) and its answer (277).
void AddX12v5010ClaimStatusClasses(TZOLTFlatFileRecordWithIDClassList &List);

class TANSIX12v5010_277 : public TANSIX12v5010File {
public:
    QByteArray NeedIndustryIdentifierVersion() const override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};

// "ScrubProviderNames" (default "T") scrubs the submitter's and billing provider's names too.
// Patient and subscriber names and identifiers, the patient loops' REF02, every N3, N4 city and
// postal code, and DMG02 (the fixed D8 date 19800102) are always replaced.
class TANSIX12v5010_277Scrubber : public TZOLTFlatFileScrubber {
public:
    using TZOLTFlatFileScrubber::TZOLTFlatFileScrubber;

protected:
    void DefineParams() override;
    // EInvalidCast when the file is not a TANSIX12v5010_277.
    void DoScrub() override;
};

// The health care claim status codes with their texts, read from the module's code list once
// per dictionary.
class TANSIX12v5010_277ClaimStatusCodes {
public:
    TANSIX12v5010_277ClaimStatusCodes();

    int Count() const { return int(FItems.size()); }
    bool Contains(int Code) const { return FItems.contains(Code); }
    // Raises "Item not found: <code>" for a code not on file.
    QString Items(int Code) const;
    // The text, or "Unknown status code <code>" for a code not on file.
    QString TextOf(int Code) const;

private:
    QHash<int, QString> FItems;
};
