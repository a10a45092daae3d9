#pragma once

#include "UI/KVRtlUiGlobal.h"

#include <QImage>
#include <QString>

#include <cstdint>

class QByteArray;

// A module's resources are Qt resources under ":/<Module>/<TYPE>/<Name>", one folder per
// resource type ("BITMAP", "JPEG", "PNG", ...). A module handle names the module those images
// come from, as a holder's ResourceHandle does.

// The handle of the module with that name, the same one on every call (names ignore case).
// Handles start at 1; 0 names no module.
KVRTLUI_EXPORT std::uint32_t ResourceModule(const QString &moduleName);
// Empty for a handle no module has.
KVRTLUI_EXPORT QString ResourceModuleName(std::uint32_t handle);

// The resource path of a resource, its name compared without regard to case as resource names
// are; empty when the module has none.
KVRTLUI_EXPORT QString FindResource(std::uint32_t module, const QString &name, const QString &type);
KVRTLUI_EXPORT bool LoadResourceData(std::uint32_t module, const QString &name, const QString &type,
                                     QByteArray &data);

// Decodes an image resource: "JPEG" and "PNG" as those formats, "BITMAP" (and any other type)
// by its contents. False, leaving `image` as it was, when there is no such resource or it does
// not decode.
KVRTLUI_EXPORT bool LoadResourceImage(std::uint32_t module, const QString &name,
                                      const QString &type, QImage &image);
