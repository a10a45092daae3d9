#pragma once

#include "uZOLTPlugInClientHelper.h"

// The module's plug-in object: what the module's units register; the base's behaviour over it.
class TPlugIn : public TZOLTPlugInClientHelper {};

// The instance while the module is loaded; nil before its load and after its unload.
TPlugIn *BillingPlugIn();
// Made first of all, with the module's entry on the client and server check list; freed last,
// the entry removed before it.
void CreateBillingPlugIn();
void FreeBillingPlugIn();

// The module's ID on the check list: the server must offer the billing library.
inline constexpr char BillingCheckListID[] = "794590D88E854E2ABC3353C2689FBE7D";

// The objects behind the module's own configuration and permissions items.
class TSettingsBilling : public TZOLTInterfacedObject,
                         public IZOLTPlugInItemIntf,
                         public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override {}
};

// Gives the logged-in user "Transactions" with the modify bits, whatever the module's list says.
class TPermissionsBilling : public TZOLTInterfacedObject,
                            public IZOLTPlugInItemIntf,
                            public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace BillingItems {
inline constexpr char Settings[] = "6731B64BC8EA43639CC0E4B397B3CFAC";
inline constexpr char Permissions[] = "D6CF3CF590A34B4F9B4AE2D788A6A4AF";
} // namespace BillingItems
