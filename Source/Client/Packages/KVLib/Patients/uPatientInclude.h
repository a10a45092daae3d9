#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class TKelDBIDComboBox;
class TStrings;

// The client's pick lists and captions of the codes the patient tables store. The shared tables
// of uPatientIncludeShared say the same with a few differences; each serves its own callers.

// Clears both and adds M "Male", F "Female", and A "Any" when IncludeAny: parallel lists.
KVLIB_EXPORT void FillSexValues(TStrings &Codes, TStrings &Captions, bool IncludeAny);
// The box's items receive the codes, its shown list the captions.
KVLIB_EXPORT void FillRelationshipComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillEmploymentStatusComboBox(TKelDBIDComboBox &ComboBox);

// The first character of the code alone decides, in any case; "Unknown" for an empty or
// unlisted code. A sex code A gives "A".
KVLIB_EXPORT QString GetSexName(const QString &Code);
// L (separated) is not listed here: "Unknown".
KVLIB_EXPORT QString GetMaritalStatusName(const QString &Code);
KVLIB_EXPORT QString GetRelationshipName(const QString &Code);
KVLIB_EXPORT QString GetEmploymentStatusName(const QString &Code);

// What a new patient starts with; the caller of the patient editor owns it.
class KVLIB_EXPORT TNewPatient {
public:
    QString ChartNumber;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString PhoneNumber;
    TDateTime BirthDate;
    QString SocialSecurity;
    QString Sex;
    // The appointment the patient editor gives the new patient when it saves; 0 for none.
    std::int32_t ExistingApptID = 0;
};

struct PatientPassRec {
    std::int32_t PatientID = 0;
    // The responsible patient.
    std::int32_t RespPatientID = 0;
    QString PatientName;
    TDateTime BirthDate;
    QString Sex;
};
