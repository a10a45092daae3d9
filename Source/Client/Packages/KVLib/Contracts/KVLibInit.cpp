#include "ZOLTTimeEdit.h"
#include "uZOLTLib.h"

namespace {

// The time edits sit below KVLib and cannot call the framework's time reader themselves;
// KVLib hands it to them when it loads.
const struct TKVLibControlHooks {
    TKVLibControlHooks() { SetZOLTTypedTimeParser(&ZOLTLib::ConvertStringToTime); }
} kvLibControlHooks;

} // namespace
