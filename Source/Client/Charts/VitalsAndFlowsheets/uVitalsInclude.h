#pragma once

#include "uZOLTForm.h"

#include <QString>

#include <cstdint>

// What the windows of a patient's sets of vitals share with the windows that show them (the
// flowsheets, the encounter's vitals section): the data ID and permission key, and the
// messages that say a set was saved or deleted.

namespace VitalsDataIDs {
// The data ID of the sets (CHREADGP, CHREADVL) and the key of their rights.
inline constexpr char VitalReadings[] = "VITALREADING";
// The area of the editor's log entries.
inline constexpr char LogArea[] = "Vitals";
} // namespace VitalsDataIDs

// To every open window: the first parameter a TGUIDNotifier with the set's READGROUPID, the
// second the patient's ID.
namespace VitalsMessages {
inline constexpr int Saved = 76;
inline constexpr int Deleted = 158;
void Send(int Msg, const QString &ReadGroupID, std::int32_t PatientID);
// The set a message of the two names (empty for another message's parameter).
QString ReadGroupIDOf(TZOLTMessageParam Param1);
inline std::int32_t PatientIDOf(TZOLTMessageParam Param2) {
    return std::int32_t(Param2);
}
} // namespace VitalsMessages
