#pragma once

#include <QtCore/qglobal.h>

// KVCore is compiled into KVLib, the services and the local server alike, so its classes are
// always exported from whichever binary holds them.
#if defined(KVCORE_LIBRARY)
#define KVCORE_EXPORT Q_DECL_EXPORT
#else
#define KVCORE_EXPORT Q_DECL_IMPORT
#endif
