/*
 * Builds the texts for a patient's age, sex and ID. The three public age functions differ only in
 * the two flags they pass to one private function, which chooses years, months or days and leaves
 * the wording to a helper. The age-and-sex texts start from the sentence form, and the longer
 * ID-and-name form first builds the name and then uses the shorter one.
 */
#include "uPatientLib.h"

#include "Common.Consts.Shared.h"
#include "uZOLTLib.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uPatientLib", Text);
}

// IsShort is tested first and so wins if both flags are set; Long is what remains when neither is.
// Only the chosen caption is translated, and the number goes in front of it.
QString Phrase(int Count, const char *Short, const char *Sentence, const char *Long, bool IsShort,
               bool IsSentence) {
    return QString::number(Count) + QLatin1Char(' ') +
           Tr(IsShort      ? Short
              : IsSentence ? Sentence
                           : Long);
}

} // namespace

QString TPatientLib::InternalCalcAgeStr(TDateTime BirthDate, TDateTime ReferenceDate, bool Short,
                                        bool Sentence) const {
    if (double(BirthDate) == 0.0)
        return QString();
    // Calendar months, one less while the day of the month is not reached yet; whole years
    // are twelve of them. Days /365.25 would make a second birthday "24 months".
    const int Months = ZOLTLib::MonthsBetween(BirthDate, ReferenceDate);
    // Whole division: 23 months give 1 year and stay in months, 24 give 2 and become years.
    const int Years = Months / 12;
    if (Years >= 2)
        return Phrase(Years, "yrs", "year old", "years old", Short, Sentence);
    if (Months >= 1)
        return Phrase(Months, "mos", "month old", "months old", Short, Sentence);
    // Whole dates are compared, so the time of day does not count: day values 45000.9 and 45001.1
    // are 1 day apart. The same date gives 0 days.
    const int Days =
        int(std::fabs(std::floor(double(ReferenceDate)) - std::floor(double(BirthDate))));
    if (Days == 1)
        return Phrase(1, "dy", "day old", "day old", Short, Sentence);
    return Phrase(Days, "dys", "day old", "days old", Short, Sentence);
}

QString TPatientLib::CalcAgeStrShort(TDateTime BirthDate, TDateTime ReferenceDate) const {
    return InternalCalcAgeStr(BirthDate, ReferenceDate, true, false);
}

QString TPatientLib::CalcAgeStrLong(TDateTime BirthDate, TDateTime ReferenceDate) const {
    return InternalCalcAgeStr(BirthDate, ReferenceDate, false, false);
}

QString TPatientLib::CalcAgeStrSentence(TDateTime BirthDate, TDateTime ReferenceDate) const {
    return InternalCalcAgeStr(BirthDate, ReferenceDate, false, true);
}

QString TPatientLib::AgeAndSexStr(TDateTime BirthDate, TDateTime ReferenceDate, TSex Sex) const {
    const TSexConsts *Table = TZOLTConstsFactory<TCommonConsts>::Instance()->Sex;
    return CalcAgeStrSentence(BirthDate, ReferenceDate) + QLatin1Char(' ') +
           Table->GetItemName(Sex).toLower();
}

QString TPatientLib::AgeAndSexStr(TDateTime BirthDate, TDateTime ReferenceDate,
                                  const QString &Sex) const {
    const TSexConsts *Table = TZOLTConstsFactory<TCommonConsts>::Instance()->Sex;
    return CalcAgeStrSentence(BirthDate, ReferenceDate) + QLatin1Char(' ') +
           Table->GetItemName(Sex).toLower();
}

QString TPatientLib::IDAndName(std::int32_t PatientID, const QString &PatientName) const {
    return QString::number(PatientID) + QStringLiteral(" - ") + PatientName;
}

QString TPatientLib::IDAndName(std::int32_t PatientID, const QString &FirstName,
                               const QString &MiddleName, const QString &LastName,
                               const QString &GoByName) const {
    return IDAndName(PatientID, ZOLTLib::BuildName(FirstName, MiddleName, LastName, GoByName));
}

TPatientLib *PatientLib() {
    // Callers borrow the pointer and must not delete it, because the static unique_ptr keeps
    // ownership.
    static const auto Instance = std::make_unique<TPatientLib>();
    return Instance.get();
}
