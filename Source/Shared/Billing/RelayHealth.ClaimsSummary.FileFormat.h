#pragma once

#include "EDI/uZOLTFlatFile.h"

#include <QString>

class TStrings;

// The clearinghouse's claims-summary file (its "CF file"): one "|"-delimited line of 91 fields
// per claim it processed, with up to twenty reject triples (code, message, data). The values are
// the clearinghouse's and are only read as text.

// The three fields of one reject triple.
struct RejectError {
    TClaimField *Code = nullptr;
    TClaimField *Msg = nullptr;
    TClaimField *Data = nullptr;
};

// Name, property, maximum length of fields 1 to 31.
#define KV_RELAYHEALTH_CLAIM_SUMMARY_FIELDS(X)                                                     \
    X("Billing ID", BillingID, 6)                                                                  \
    X("Submitter ID", SubmitterID, 6)                                                              \
    X("Submitter Name", SubmitterName, 30)                                                         \
    X("Billing Date", BillingDate, 8)                                                              \
    X("Processing Date", ProcessingDate, 8)                                                        \
    X("Processing Time", ProcessingTime, 6)                                                        \
    X("RelayHealth Assigned Input File ID", RelayHealthAssignedInputFileID, 12)                    \
    X("Testing Indicator", TestingIndicator, 1)                                                    \
    X("CPID", CPID, 4)                                                                             \
    X("CPID State Code", CPIDStateCode, 2)                                                         \
    X("Carrier Name", CarrierName, 30)                                                             \
    X("Client Form ID", ClientFormID, 5)                                                           \
    X("Submitter Assigned Claim ID", SubmitterAssignedClaimID, 30)                                 \
    X("RelayHealth Assigned Claim ID", RelayHealthAssignedClaimID, 20)                             \
    X("Transaction Count", TransactionCount, 3)                                                    \
    X("Supplemental Claims Count", SupplementalClaimsCount, 2)                                     \
    X("Distribution Code", DistributionCode, 1)                                                    \
    X("Patient ID", PatientID, 20)                                                                 \
    X("Patient First Name", PatientFirstName, 10)                                                  \
    X("Patient Middle Initial", PatientMiddleInitial, 1)                                           \
    X("Patient Last Name", PatientLastName, 20)                                                    \
    X("Claim From Date", ClaimFromDate, 8)                                                         \
    X("Claim To Date", ClaimToDate, 8)                                                             \
    X("Claim Amount", ClaimAmount, 15)                                                             \
    X("Institutional Type of Bill", InstitutionalTypeofBill, 3)                                    \
    X("Federal Tax ID", FederalTaxID, 9)                                                           \
    X("Site ID", SiteID, 4)                                                                        \
    X("Filler 1", Filler1, 8)                                                                      \
    X("Filler 2", Filler2, 100)                                                                    \
    X("Filler 3", Filler3, 100)                                                                    \
    X("Error Flag", ErrorFlag, 1)

class TRelayHealthClaimSummaryRecord : public TClaimRecord {
public:
    explicit TRelayHealthClaimSummaryRecord(TZOLTFlatFile *AOwner);

    static constexpr int FieldCount = 91;
    static constexpr int RejectErrorCount = 20;

    // Reject triple Index + 1: fields 3k + 29 to 3k + 31 for k = Index + 1. An index outside 0
    // to 19 fails the assertion.
    struct RejectError RejectError(int Index) const;

#define KV_RH_ACCESSOR(Name, Property, Max) TClaimField *Property() const;
    KV_RELAYHEALTH_CLAIM_SUMMARY_FIELDS(KV_RH_ACCESSOR)
#undef KV_RH_ACCESSOR
};

class TRelayHealthClaimSummaryFileFormat : public TZOLTFlatFile {
public:
    TRelayHealthClaimSummaryFileFormat();
    ~TRelayHealthClaimSummaryFileFormat() override;

    // False for no line or a first line shorter than 115 characters; else whether the first
    // line starts its fields as the file does (two six-digit IDs, a name, two dates, a time).
    static bool IsDataThisFormat(const TStrings &Lines);

    TRelayHealthClaimSummaryRecord *Record(int Index) const;

protected:
    // One record a line, in order.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};
