#pragma once

#include <QtCore/qglobal.h>

// Every class that crosses a library boundary carries this, or catching it by type fails.
#if defined(KVRTLUI_LIBRARY)
#define KVRTLUI_EXPORT Q_DECL_EXPORT
#else
#define KVRTLUI_EXPORT Q_DECL_IMPORT
#endif
