#pragma once

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>

// The editors of the ledger's rows other than the visit, by type letter: how the account tab's
// and the allocation grid's add, edit and delete reach them.
namespace LedgerEditors {
struct TEntry {
    std::function<void(std::int32_t PatientID, TDateTime Date)> Add;
    std::function<void(std::int32_t TransactionID, std::int32_t DetailID)> Edit;
    std::function<bool(std::int32_t TransactionID, std::int32_t DetailID, bool Verify)> Delete;
};
// nullptr for a type without an editor yet.
const TEntry *Find(const QString &Type);
} // namespace LedgerEditors
