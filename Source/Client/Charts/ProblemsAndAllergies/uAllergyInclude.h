#pragma once

#include <QString>

#include <cstdint>

class TDataSet;
class TStrings;

// The texts of an allergy's codes as every allergy window shows them.
namespace uAllergyInclude {
// "D" Drug, "F" Food, "C" Chemical, "O" Other by the first character; anything else "Unknown".
QString AllergyTypeText(const QString &Code);
// "L" Mild, "M" Moderate, "S" Severe; anything else, an empty code too, "Unknown".
QString AllergySeverityText(const QString &Code);
// Clears both and fills them with "L", "M", "S" and "Mild", "Moderate", "Severe".
void FillAllergySeverityList(TStrings &Codes, TStrings &Texts);
// Clears both and fills them with "D", "F", "C", "O" and "Drug", "Food", "Chemical", "Other".
void FillAllergyTypeList(TStrings &Codes, TStrings &Texts);

// The rows of the allergy lists: the columns they read of CHALRG with its drug's trade name
// and its category's description (with Removal also REMOVEDATE and ALLERGYINACTIVE), and the
// description ALLERGYDESC a list shows.
void AddAllergyListFields(TDataSet &List, bool Removal, int DescriptionSize);
// The drug's trade name, else the category's description, else the allergy's name.
QString AllergyDescription(const TDataSet &Row);
// Appends the query's current row to the list, ALLERGYDESC made; the list is left in insert for
// the caller's own columns and the post.
void AppendAllergyListRow(const TDataSet &Query, TDataSet &List, bool Removal);
} // namespace uAllergyInclude

// What the allergy windows tell every open window: Param1 a TGUIDNotifier with the allergy's
// ID (empty when the change is the patient's drug-allergy state), Param2 the patient.
namespace AllergyMessages {
// An allergy saved, or the patient's NKDA flag set or cleared.
inline constexpr int Saved = 65;
// An allergy removed.
inline constexpr int Removed = 66;
void Send(int Msg, const QString &AllergyID, std::int32_t PatientID);
} // namespace AllergyMessages
