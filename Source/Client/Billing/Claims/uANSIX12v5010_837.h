#pragma once

#include "EDI/uANSIX12v5010File.h"
#include "uZOLTFlatFileScrubber.h"

#include <QString>

// The 837 claim interchange as a file type of the X12 framework, and its scrubber.

// Professional claims (005010X222A1) or, in dental mode, dental claims (005010X224A2). A file
// that has been read is of the guide its GS08 names.
class TANSIX12v5010_837 : public TANSIX12v5010File {
public:
    // Dental starts as the application's dental mode.
    TANSIX12v5010_837();

    bool Dental = false;

    QByteArray NeedIndustryIdentifierVersion() const override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};

struct TANSIX12v5010_837Consts {
    // NM101, the entity identifier codes.
    struct TNM1Qualifiers {
        static constexpr char Submitter[] = "41";
        static constexpr char Receiver[] = "40";
        static constexpr char BillingProvider[] = "85";
        static constexpr char PayToProvider[] = "87";
        static constexpr char Subscriber[] = "IL";
        static constexpr char Payer[] = "PR";
        static constexpr char RenderingProvider[] = "82";
        static constexpr char ServiceFacility[] = "77";
    };
    struct TNM1 {
        static constexpr TNM1Qualifiers Qualifiers{};
    };
    static constexpr TNM1 NM1{};
    static constexpr char ProfessionalVersion[] = "005010X222A1";
    static constexpr char DentalVersion[] = "005010X224A2";
};
inline constexpr TANSIX12v5010_837Consts ANSIX12v5010_837Consts{};

struct TANSIX12v5010_837ScrubberParams {
    struct TItem {
        const char *ID;
        const char *Name;
    };
    static constexpr TItem ScrubProviderNames{"ScrubProviderNames", "Scrub Provider Names"};
};

// Replaces what identifies the patient and the subscriber in a parsed 837: their names and
// identifiers, the REF02 and PER numbers of their loops, every street, city and postal code, and
// every birth date (the fixed 19800102). With "Scrub Provider Names" (on by default) the
// providers' names go too.
class TANSIX12v5010_837Scrubber : public TZOLTFlatFileScrubber {
public:
    // EInvalidCast when the file is not a TANSIX12v5010_837.
    explicit TANSIX12v5010_837Scrubber(TZOLTFlatFile *aFlatFile);

    TANSIX12v5010_837 *File() const { return FFile; }

protected:
    void DefineParams() override;
    void DoScrub() override;

private:
    TANSIX12v5010_837 *FFile;
};

// A scrubber's value, only where the file gave one.
void SetIfPresent(TClaimField *Field, const QString &Value);
// The addresses (N3, N4) and birth dates (DMG) every scrubber leaves the same; false for any
// other record.
bool ScrubAddressOrBirthDate(TClaimRecord *Record);

// Text with every character other than 0-9, A-Z and a-z left out (tax numbers, diagnosis codes).
QString KeepAlphaNumerics(const QString &Value);
