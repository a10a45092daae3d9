#pragma once

#include "KVComponentsGlobal.h"

// What the form designer calls when it installs the package: every unit's Register, which puts
// the unit's classes on their palette page. Nothing calls it at run time; the classes are
// registered for the streams when the library loads.
KVCOMPONENTS_EXPORT void RegisterKVComponents();
