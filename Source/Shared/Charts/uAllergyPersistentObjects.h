#pragma once

#include "uCommonPersistentObjects.h"
#include "uZOLTCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// The EMR contract's severity of an allergy (KVSvrCharts_Intf.h).
enum class TAllergySeverity;

// A chart allergy as health-information exchange and reconciliation pass it on. Named after the
// unit: the EMR contract carries a TAllergy and a TAllergyType of its own.
namespace uAllergyPersistentObjects {

// The streams carry these by value name.
enum class TAllergyType {
    atUnknown,
    atProduct,
    atEnvironmentalAgent,
    atProblem,
    atProcedure,
    atResult
};
enum class TAllergyStatus { asUnknown, asCurrent, asHistorical };
const TEnumInfo &TypeInfo(TAllergyType);
const TEnumInfo &TypeInfo(TAllergyStatus);

// The SNOMED CT concepts of an allergy's kind: to a drug, to a food, to another substance.
inline constexpr char DrugAllergyCode[] = "416098002";
inline constexpr char FoodAllergyCode[] = "414285001";
inline constexpr char SubstanceAllergyCode[] = "419199007";
// The concept of the chart's type code ("D", "F", "C", "O"): drug, food, or another substance
// for anything else.
QString AllergyTypeCode(const QString &AllergyType);

class TAllergy : public TZOLTPersistent {
    KV_CLASS(TAllergy, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, AllergyDate)
    ZOLT_PERSISTENT_VALUE(QString, AllergyID)
    ZOLT_PERSISTENT_VALUE(QString, Description)
    ZOLT_PERSISTENT_VALUE(QString, DrugID)
    ZOLT_PERSISTENT_VALUE(int, Ext_Alr_Category_ID)
    ZOLT_PERSISTENT_VALUE(QString, Ext_Drug_ID)
    ZOLT_PERSISTENT_VALUE(QString, Reaction)
    ZOLT_PERSISTENT_VALUE(QString, RxNorm)
    ZOLT_PERSISTENT_VALUE(::TAllergySeverity, Severity)
    // The chart's type code ("D", "F", "C", "O"), which the exchange's type code follows.
    ZOLT_PERSISTENT_VALUE(QString, AllergyType)
};

class THIEAllergy : public TZOLTPersistent {
    KV_CLASS(THIEAllergy, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Description)
    ZOLT_PERSISTENT_VALUE(QString, Allergen)
    ZOLT_PERSISTENT_VALUE(QString, Reaction)
    ZOLT_PERSISTENT_VALUE(QString, Severity)
    ZOLT_PERSISTENT_VALUE(TAllergyType, AllergyType)
    ZOLT_PERSISTENT_VALUE(TAllergyStatus, Status)
    ZOLT_PERSISTENT_OBJECT(uCommonPersistentObjects::THIECodes, Codes)
    ZOLT_PERSISTENT_OBJECT(uCommonPersistentObjects::THIECodes, TypeCodes)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtended, StartDate)

public:
    // A current product allergy to the allergy's description, its type code by the allergy's
    // kind in SNOMED CT, its RxNorm code when it has one, dated exactly by its onset when it has
    // one.
    void LoadFromAllergy(const TAllergy &Allergy);
    // "[ <start> ] <description>", then "; Allergen: ", "; Reaction: ", "; Severity: " with each
    // that is not empty, then " (Active Status Unknown)", " (Current)" or " (Historical)".
    QString AsSingleLine() const;
};

class THIEAllergyList : public TZOLTPersistentList<THIEAllergy> {};

} // namespace uAllergyPersistentObjects
