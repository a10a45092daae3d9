#pragma once

#include "uDrugInclude.h"

#include "uZOLTCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the EMR contract carries a structure TMedication of its own.
namespace uMedicationPersistentObjects {

// A medication as the chart's exchanges pass it.
class TMedication : public TZOLTPersistent {
    KV_CLASS(TMedication, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, MedicationID)
    ZOLT_PERSISTENT_VALUE(QString, DrugID)
    ZOLT_PERSISTENT_VALUE(QString, Ext_Drug_ID)
    ZOLT_PERSISTENT_VALUE(QString, MedicationName)
    ZOLT_PERSISTENT_VALUE(QString, Strength)
    ZOLT_PERSISTENT_VALUE(QString, RxNorm)
    ZOLT_PERSISTENT_VALUE(QString, Frequency)
    ZOLT_PERSISTENT_VALUE(double, Quantity)
    ZOLT_PERSISTENT_VALUE(int, Refills)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, StartDate)
};

// How a medication of an exchanged document is taken.
class THIEMedicationDirection : public TZOLTPersistent {
    KV_CLASS(THIEMedicationDirection, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Dose)
    ZOLT_PERSISTENT_VALUE(QString, Route)
    ZOLT_PERSISTENT_VALUE(QString, Frequency)
    ZOLT_PERSISTENT_VALUE(QString, Duration)
    ZOLT_PERSISTENT_VALUE(QString, Description)

public:
    // The description when there is one; else "Dose: ", "Frequency: ", "Route: ", "Duration: "
    // with the parts given, in that order, joined by "; ".
    QString AsSingleLine() const;
};

// A medication of an exchanged document (a clinical summary).
class THIEMedication : public TZOLTPersistent {
    KV_CLASS(THIEMedication, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, MedicationID)
    ZOLT_PERSISTENT_OBJECT(TDrug, Drug)
    ZOLT_PERSISTENT_VALUE(QString, Quantity)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtended, StartDate)
    ZOLT_PERSISTENT_OBJECT(THIEMedicationDirection, Direction)
    ZOLT_PERSISTENT_VALUE(QString, Status)

public:
    // The chart's medication as a document names it: its name, strength, RxNorm code,
    // frequency, start date (when set), "Active".
    void LoadFromMedication(const TMedication &Medication);
    // "[ <start> ] Description: <product (brand) strength form concentration size>", then
    // "; " and the direction and "; " and the status where they are not blank.
    QString AsSingleLine() const;
};

class THIEMedicationList : public TZOLTPersistentList<THIEMedication> {};

} // namespace uMedicationPersistentObjects
