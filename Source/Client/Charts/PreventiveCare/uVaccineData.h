#pragma once

#include "RTL/Components.h"

#include <cstdint>

class TClientDataSet;
class TDataSetProvider;
class TZOLTAbstractQuery;

// A patient's vaccinations for the chart mail merge: vaccine, its group (map value) and the
// day given, newest first.
class TdatVaccineData : public TComponent {
    KV_CLASS(TdatVaccineData, TComponent)

public:
    explicit TdatVaccineData(TComponent *AOwner = nullptr);
    ~TdatVaccineData() override;

    // Reads the patient's vaccinations into cdsVaccinations; true when there is any.
    bool LookupVaccinations(std::int32_t PatientID);

    // On the connection "DBMain".
    TZOLTAbstractQuery *qryVaccinations = nullptr;
    TDataSetProvider *prvVaccinations = nullptr;
    // VACCINENAME, ADMINISTRATIONDATE ("mm/dd/yyyy"), VACCINEID, MAPVALUE; the index
    // "AdminDate" (administration date descending) is current. Callers may filter it.
    TClientDataSet *cdsVaccinations = nullptr;
};
