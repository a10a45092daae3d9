#include "uTemplateInclude.h"

TEncounterModified::~TEncounterModified() = default;

bool IsDropInBrokerType(const QString &BrokerType) {
    for (const char *Type : {"AGY", "VIT", "MED", "PRO", "CHS"})
        if (BrokerType == QLatin1String(Type))
            return true;
    return false;
}
