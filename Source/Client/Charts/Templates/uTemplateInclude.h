#pragma once

#include "RTL/Objects.h"

#include <QString>

// The application messages of note sections and encounters.
namespace EncounterMessages {
// A section of an encounter changed; a TEncounterModified as the first parameter.
inline constexpr int SectionModified = 90;
// An encounter saved or signed; a TGUIDNotifier with its ID, the patient ID second.
inline constexpr int Saved = 114;
// An encounter discarded; a TEncounterModified, the patient ID second.
inline constexpr int Discarded = 115;
} // namespace EncounterMessages

// What messages 90 and 115 carry: made, sent and freed by the sender.
class TEncounterModified : public TObject {
public:
    ~TEncounterModified() override;

    QString EncounterID;
    QString BridgeID;
    QString BridgeType;
};

// "AGY", "VIT", "MED", "PRO" and "CHS": sections filled from other chart data when added.
bool IsDropInBrokerType(const QString &BrokerType);
