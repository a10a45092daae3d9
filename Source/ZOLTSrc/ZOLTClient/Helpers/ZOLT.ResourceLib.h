#pragma once

#include "KVLibGlobal.h"

#include "RTL/SysUtils.h"

#include <QString>

#include <cstdint>

class TStream;

// A resource the module does not have: "Resource %s not found".
KV_DECLARE_EXCEPTION(EResNotFound, Exception, KVLIB_EXPORT)

// Reads a module's resources. Instance is the module's resource handle (ResourceModule); the
// resources are those of UI/Resources.h, one folder per type.
class KVLIB_EXPORT ZOLTResourceLib {
public:
    ZOLTResourceLib() = delete;

    // Writes the resource's bytes into Stream at its position.
    static void GetStream(TStream *Stream, std::uint32_t Instance, const QString &ResourceType,
                          const QString &ResourceName);
    // The resource as text lines (a byte-order mark honoured, else Windows-1252) joined by
    // CR LF, without line breaks at the end.
    static QString GetText(std::uint32_t Instance, const QString &ResourceName,
                           const QString &ResourceType);
};
