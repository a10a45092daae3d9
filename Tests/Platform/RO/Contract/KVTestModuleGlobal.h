#pragma once

#include <QtCore/qglobal.h>

// The module's contract classes are exported, as a contract in a shared library has them.
#define KVTESTMODULE_EXPORT Q_DECL_EXPORT
