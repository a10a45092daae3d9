#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataFrame.h"

// The lookups of the EDI framework's records that the insurance company editor places, listed
// by the server's select-data service and narrowed there by the request lines below.

// The custom request lines the frames' lists are narrowed by (CustomRequestData, Name=Value).
struct TClaimProfileDataCustomDataIDs {
    // "T" paper-based claim profiles only, "F" electronic ones only.
    static constexpr char PaperBased[] = "PB";
};
struct TEDIProfileDataCustomDataIDs {
    // Profiles of one EDI data type (TEDIDataTypesConstsMain's IDs).
    static constexpr char EDIProfileTypeID[] = "TYPE";
};

// "Claim Profiles", integer keys.
class KVLIB_EXPORT TClaimProfileSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TClaimProfileSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TClaimProfileSelectDataFrame(TComponent *AOwner);
    ~TClaimProfileSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "EDIPROFILES", keys of 32 hexadecimal digits.
class KVLIB_EXPORT TEDIProfileSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TEDIProfileSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TEDIProfileSelectDataFrame(TComponent *AOwner);
    ~TEDIProfileSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};
