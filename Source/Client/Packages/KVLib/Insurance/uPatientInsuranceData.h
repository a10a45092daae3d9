#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

class TZOLTAbstractQuery;

// The insurance company that covered a patient in one billing order on one date (the billing
// module's expected insurance amounts).
class KVLIB_EXPORT TdatPatientInsuranceData : public TComponent {
    KV_CLASS(TdatPatientInsuranceData, TComponent)

public:
    explicit TdatPatientInsuranceData(TComponent *AOwner = nullptr);
    ~TdatPatientInsuranceData() override;

    // Whole days: a period holds its first and last day whatever the time of ADate, and one
    // without an end is open. The caller reads InsuranceID and InsuranceName of the first row;
    // the query stays open until the next call.
    bool LookupPatientInsurance(int PatientID, TDateTime ADate, int InsOrder);

    TZOLTAbstractQuery *qryPatIns = nullptr;
};
