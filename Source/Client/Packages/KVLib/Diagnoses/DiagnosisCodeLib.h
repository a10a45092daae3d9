#pragma once

#include "KVLibGlobal.h"

#include <QString>

// The claim's pointer letter of a 1-based diagnosis position: "A" to "L". Outside 1..12
// EAssertionFailed.
KVLIB_EXPORT QString MapCountToLetter(int Count);
