#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// Read-only lookups of insurance companies and their rows, over the database layer. A window
// makes its own module, calls a lookup and reads the fields of the query it positioned. Each
// lookup answers true when a row was found (the query then stays open on it), and closes the
// query when none was; a second lookup of the same key reads nothing again.
class KVLIB_EXPORT TdatInsuranceData : public TComponent {
    KV_CLASS(TdatInsuranceData, TComponent)

public:
    explicit TdatInsuranceData(TComponent *AOwner = nullptr);
    ~TdatInsuranceData() override;

    bool LookupInsurance(int InsuranceID);
    bool LookupInsuranceAddress(int InsuranceAddressID);
    bool LookupInsurancePhoneNumber(int InsurancePhoneNumberID);
    bool LookupClaimProfile(int ClaimProfileID);
    bool LookupInsuranceGroup(int InsuranceGroupID);
    bool LookupInsuranceReason(int InsReasonID);
    // The payor ID the company uses within the payor ID group; empty when it has none. Asks
    // the database every time.
    QString GetPayorID(int InsuranceID, const QString &InsurancePayorID);

    // Owned by the module.
    TZOLTAbstractQuery *qryInsComp = nullptr;
    TZOLTAbstractQuery *qryInsAddr = nullptr;
    TZOLTAbstractQuery *qryInsFone = nullptr;
    TZOLTAbstractQuery *qryClmProfl = nullptr;
    TZOLTAbstractQuery *qryInsGroup = nullptr;
    TZOLTAbstractQuery *qryIReasons = nullptr;
    TZOLTAbstractQuery *qryGetPayorID = nullptr;
};
