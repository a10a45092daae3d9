#pragma once

#include <QtCore/qglobal.h>

// Every class that crosses a library boundary carries this, or catching it by type fails.
// Exporting and importing are the same attribute on this platform, so the macro does not
// depend on which library is being built, and headers using it precompile once for all.
#define KVRTL_EXPORT Q_DECL_EXPORT
