#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

enum class TSex;

// The age and ID-and-name texts of a patient. Stateless; reached through PatientLib().
class KVLIB_EXPORT TPatientLib {
public:
    // Ages count calendar years and months (a second birthday is "2 years", and a 29 February
    // birthday comes on 1 March of other years); two years and more in years, a year and more
    // in months ("18 months"), below a month in days. Empty without a birth date (0). The
    // order of the two dates does not matter.

    // "5 yrs", "7 mos", "1 dy", "12 dys".
    QString CalcAgeStrShort(TDateTime BirthDate, TDateTime ReferenceDate) const;
    // "5 years old", "7 months old", "1 day old", "12 days old".
    QString CalcAgeStrLong(TDateTime BirthDate, TDateTime ReferenceDate) const;
    // Before a noun: "5 year old", "7 month old", "1 day old", "12 day old".
    QString CalcAgeStrSentence(TDateTime BirthDate, TDateTime ReferenceDate) const;
    // The sentence form, a blank, and the sex's caption of the common sex table in lower case.
    QString AgeAndSexStr(TDateTime BirthDate, TDateTime ReferenceDate, TSex Sex) const;
    QString AgeAndSexStr(TDateTime BirthDate, TDateTime ReferenceDate, const QString &Sex) const;
    // "12 - Alvarez, Marco".
    QString IDAndName(std::int32_t PatientID, const QString &PatientName) const;
    QString IDAndName(std::int32_t PatientID, const QString &FirstName, const QString &MiddleName,
                      const QString &LastName, const QString &GoByName) const;

private:
    QString InternalCalcAgeStr(TDateTime BirthDate, TDateTime ReferenceDate, bool Short,
                               bool Sentence) const;
};

// Made on first use, freed with the library.
KVLIB_EXPORT TPatientLib *PatientLib();
