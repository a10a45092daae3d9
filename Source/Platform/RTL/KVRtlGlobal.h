#pragma once

#include <QtCore/qglobal.h>

// Every class that crosses a library boundary carries this, or catching it by type fails.
#if defined(KVRTL_LIBRARY)
#define KVRTL_EXPORT Q_DECL_EXPORT
#else
#define KVRTL_EXPORT Q_DECL_IMPORT
#endif
