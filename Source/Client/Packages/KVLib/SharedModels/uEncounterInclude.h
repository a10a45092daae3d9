#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

// What the server freezes: the note and plan of a signed ("S") or discarded ("D") encounter
// take no writes. A partially signed one is still being completed.
inline bool EncounterIsFrozen(const QString &Status) {
    return Status == QLatin1String("S") || Status == QLatin1String("D");
}

// What an encounter's plan offers the order editors it opens; they hold it while they are open.
class KVLIB_EXPORT IEncounterPlanCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{ADEAF040-43D5-43DA-8C78-3F7FBD70A3DF}")
    // Opens the orders editor on a new order of the procedure for the plan's encounter, numbered
    // after the plan's last procedure.
    virtual void AddOrder(std::int32_t ProcedureCodeID) = 0;
};
