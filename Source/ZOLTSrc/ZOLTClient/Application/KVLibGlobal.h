#pragma once

#include <QtCore/qglobal.h>

// The client framework lives in KVLib; programs and modules import it.
#if defined(KVLIB_LIBRARY)
#define KVLIB_EXPORT Q_DECL_EXPORT
#else
#define KVLIB_EXPORT Q_DECL_IMPORT
#endif
