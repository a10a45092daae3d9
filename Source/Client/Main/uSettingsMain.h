#pragma once

#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

// The program's configuration items. The login executes the item at every login, before it
// reads the user's settings, so the items exist with their defaults.
class TSettingsMain : public TZOLTInterfacedObject,
                      public IZOLTPlugInItemIntf,
                      public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

// The item's ID (configuration-items type, no group, no title).
inline constexpr char SettingsMainItemID[] = "0AC62D7CEBA84EF79CC9E6790805CA9F";
