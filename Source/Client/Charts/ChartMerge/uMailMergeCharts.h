#pragma once

#include "uMailMergeKVLib.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMailMergeInclude.h"

#include <QString>

#include <memory>

// The chart's merge fields: seven value collections (encounter, vaccinations, vitals,
// allergies, active medications, active problems, histories), the option names their inserted
// items carry and the ID of the encounter parameter. Item and option IDs are stored in
// templates, so none of them may change.

class TMailMergeChartsValCollEncounterValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollEncounterValues();
    TMailMergeField *const Encounter;
    TMailMergeField *const EncounterDate;
};

class TMailMergeChartsValCollVaccinationValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollVaccinationValues();
    TMailMergeField *const VaccineName;
    TMailMergeField *const AdministrationDate;
};

class TMailMergeChartsValCollVitalsValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollVitalsValues();
    TMailMergeField *const VitalName;
    TMailMergeField *const VitalValue;
};

class TMailMergeChartsValCollAllergiesValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollAllergiesValues();
    TMailMergeField *const AllergyList;
};

class TMailMergeChartsValCollActiveMedsValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollActiveMedsValues();
    TMailMergeField *const ActiveMedications;
};

class TMailMergeChartsValCollActiveProblemsValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollActiveProblemsValues();
    TMailMergeField *const ActiveProblemsList;
};

class TMailMergeChartsValCollHistoriesValues : public TZOLTMailMergeConstList {
public:
    TMailMergeChartsValCollHistoriesValues();
    TMailMergeField *const FamilyHistory;
    TMailMergeField *const SocialHistory;
    TMailMergeField *const MedicalHistory;
};

// Option names of an inserted item's Name=Value list, and the editor that writes them.
struct TMailMergeChartsItemOptionsVaccinationOptions {
    QString EditorUIID;
    QString CustomVaccineList;
    QString VaccineIDList;
    QString Offset;
};

struct TMailMergeChartsItemOptionsVitalsOptions {
    QString EditorUIID;
    QString IsCustomReadDef;
    QString VitalOrderID;
    QString ReadDefID;
};

// The three list collections: one display format and one show flag each.
struct TMailMergeChartsItemOptionsListOptions {
    QString EditorUIID;
    QString DisplayFormat;
    QString ShowFlag;
};

// A chart collection: its constant, its fields and the merge types ("1", "1,2") it serves.
template <class TValues> class TMailMergeChartsValColl : public TMailMergeSharedValCollOf<TValues> {
public:
    TMailMergeChartsValColl(TZOLTConstList *List, const QString &AID, const QString &AName,
                            QString ASupports)
        : TMailMergeSharedValCollOf<TValues>(List, AID, AName)
        , Supports(std::move(ASupports)) {}
    const QString Supports;
};

template <class TValues, class TOptions>
class TMailMergeChartsValCollWithOptions : public TMailMergeChartsValColl<TValues> {
public:
    TMailMergeChartsValCollWithOptions(TZOLTConstList *List, const QString &AID,
                                       const QString &AName, QString ASupports, TOptions AOptions)
        : TMailMergeChartsValColl<TValues>(List, AID, AName, std::move(ASupports))
        , Options(std::move(AOptions)) {}
    const TOptions Options;
};

using TMailMergeChartsValCollEncounter =
    TMailMergeChartsValColl<TMailMergeChartsValCollEncounterValues>;
using TMailMergeChartsValCollVaccinations =
    TMailMergeChartsValCollWithOptions<TMailMergeChartsValCollVaccinationValues,
                                       TMailMergeChartsItemOptionsVaccinationOptions>;
using TMailMergeChartsValCollVitals =
    TMailMergeChartsValCollWithOptions<TMailMergeChartsValCollVitalsValues,
                                       TMailMergeChartsItemOptionsVitalsOptions>;
using TMailMergeChartsValCollAllergies =
    TMailMergeChartsValCollWithOptions<TMailMergeChartsValCollAllergiesValues,
                                       TMailMergeChartsItemOptionsListOptions>;
using TMailMergeChartsValCollActiveMeds =
    TMailMergeChartsValCollWithOptions<TMailMergeChartsValCollActiveMedsValues,
                                       TMailMergeChartsItemOptionsListOptions>;
using TMailMergeChartsValCollActiveProblems =
    TMailMergeChartsValCollWithOptions<TMailMergeChartsValCollActiveProblemsValues,
                                       TMailMergeChartsItemOptionsListOptions>;
using TMailMergeChartsValCollHistories =
    TMailMergeChartsValColl<TMailMergeChartsValCollHistoriesValues>;

class TMailMergeChartsValColls : public TZOLTConstListStr {
public:
    TMailMergeChartsValColls();
    ~TMailMergeChartsValColls() override;

    TMailMergeChartsValCollEncounter *const Encounter;
    TMailMergeChartsValCollVaccinations *const Vaccinations;
    TMailMergeChartsValCollVitals *const Vitals;
    TMailMergeChartsValCollAllergies *const Allergies;
    TMailMergeChartsValCollActiveMeds *const ActiveMeds;
    TMailMergeChartsValCollActiveProblems *const ActiveProblems;
    TMailMergeChartsValCollHistories *const Histories;
};

struct TMailMergeChartsParams {
    QString EncounterID;
};

class TMailMergeChartsConsts : public TObject {
public:
    TMailMergeChartsConsts();
    ~TMailMergeChartsConsts() override;

    const std::unique_ptr<TMailMergeChartsValColls> ValColls;
    const TMailMergeChartsParams Params;
};

// Made on first use, freed by the module's unload.
TMailMergeChartsConsts &MailMergeChartsConsts();
void FreeMailMergeChartsConsts();

// -- the value collections, one per merge, holding nothing between calls

class TMailMergeChartsValCollBase : public TMailMergeValCollBase {
public:
    using TMailMergeValCollBase::TMailMergeValCollBase;

protected:
    // The patient the chart is read for; raises "Could not find patient param".
    static std::int32_t PatientIDOf(TZOLTMailMergeParamList &Params);
};

class TMailMergeEncounterValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeEncounterValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeVaccinationValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeVaccinationValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeVitalValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeVitalValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeAllergyValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeAllergyValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeActiveMedsValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeActiveMedsValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeActiveProblemsValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeActiveProblemsValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class TMailMergeHistoriesValColl final : public TMailMergeChartsValCollBase {
public:
    TMailMergeHistoriesValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

// Options read as the merge reads them: an offset as its absolute value (0 when unreadable), a
// display format "1" as one entry a line and anything else as comma-separated.
int MailMergeChartsOffset(const TStrings &Options, const QString &Name);
QString MailMergeChartsListSeparator(const TStrings &Options, const QString &Name);

class TMailMergeParamEncounter;

// The parameter of a merge around one encounter, its note sections those the section selection
// frame offers ticked for it.
TMailMergeParamEncounter *NewMailMergeParamEncounter(const QString &EncounterID,
                                                     std::int32_t PatientID);

namespace MailMergeChartsRegistrations {
void Register();
void Unregister();
} // namespace MailMergeChartsRegistrations
