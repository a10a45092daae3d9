#pragma once

#include "uAllergyPersistentObjects.h"
#include "uDiagnosticTestResultPersistentObjects.h"
#include "uMedicationPersistentObjects.h"
#include "uPatientPersistentObjects.h"
#include "uProblemPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

class TStream;

// One exchanged clinical document in client form. The server writes it as a binary persistent
// stream (and compiles this unit in for that), so the property order is the wire order.
namespace uHealthInfoExchangePersistentObjects {

class TAuthor : public TZOLTPersistent {
    KV_CLASS(TAuthor, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, LastName)
    ZOLT_PERSISTENT_VALUE(QString, MiddleName)
    ZOLT_PERSISTENT_VALUE(QString, FirstName)
    ZOLT_PERSISTENT_VALUE(QString, Suffix)
};

class THealthInfoExchange : public TZOLTPersistent {
    KV_CLASS(THealthInfoExchange, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(uPatientPersistentObjects::TPatient, Patient)
    ZOLT_PERSISTENT_OBJECT(uAllergyPersistentObjects::THIEAllergyList, AllergyList)
    ZOLT_PERSISTENT_OBJECT(uDiagnosticTestResultPersistentObjects::TDiagnosticTestResultList,
                           DiagnosticTestResultList)
    ZOLT_PERSISTENT_OBJECT(uMedicationPersistentObjects::THIEMedicationList, MedicationList)
    ZOLT_PERSISTENT_OBJECT(uProblemPersistentObjects::THIEProblemList, ProblemList)
    ZOLT_PERSISTENT_OBJECT(TAuthor, Author)
    ZOLT_PERSISTENT_VALUE(QString, InformationSource)

public:
    // A new document read from the stream's position.
    static std::unique_ptr<THealthInfoExchange> FromStream(TStream &Stream);
    void WriteToStream(TStream &Stream);
};

} // namespace uHealthInfoExchangePersistentObjects
