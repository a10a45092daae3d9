#pragma once

#include "RTL/Components.h"

#include <cstdint>

class TClientDataSet;
class TDataSetProvider;
class TZOLTAbstractQuery;

// A patient's stored readings for the chart mail merge, newest first: ReadGroupDate and
// ReadGroupTime (shown with the framework's date and time formats), ReadDefinitionID, ReadName,
// MAPVALUE, UNITID, FORMATSCRIPT (the unit's, empty without a unit) and ReadValue. The caller
// filters the rows by MAPVALUE or ReadDefinitionID and formats values with the unit's script.
class TdatVitalsData : public TComponent {
    KV_CLASS(TdatVitalsData, TComponent)

public:
    explicit TdatVitalsData(TComponent *AOwner = nullptr);
    ~TdatVitalsData() override;

    // Reads the patient's readings unless they are read already (one patient per data module:
    // another patient's call answers the first one's), then clears the caller's filter; false,
    // and the data closed, when there are none.
    bool LoadVitals(std::int32_t PatientID);

    // On the connection "DBMain", with the parameter "patid".
    TZOLTAbstractQuery *qryVitals = nullptr;
    TDataSetProvider *prvVitals = nullptr;
    TClientDataSet *cdsVitals = nullptr;
};
