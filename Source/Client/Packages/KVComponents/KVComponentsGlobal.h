#pragma once

#include <QtCore/qglobal.h>

#include <cstdint>

// Every class that crosses a library boundary carries this, or catching it by type fails.
#if defined(KVCOMPONENTS_LIBRARY)
#define KVCOMPONENTS_EXPORT Q_DECL_EXPORT
#else
#define KVCOMPONENTS_EXPORT Q_DECL_IMPORT
#endif

// The resource module of the control library: its own glyphs are under ":/KVComponents".
KVCOMPONENTS_EXPORT std::uint32_t KVComponentsResourceHandle();
