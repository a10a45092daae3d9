/*
 * Holds the module's single plug-in object and fills it with the configuration and permissions
 * items offered to the host. CreateBillingPlugIn has to run before items are added, since
 * AddOwnItem dereferences the slot, and FreeBillingPlugIn undoes it. An item carries a factory, so
 * the object behind it is made when that factory is called.
 */
#include "uPlugInIntfBilling.h"

#include "uModuleShell.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include <memory>

namespace {

// The static is built on the first call, so static initialisers may ask for it in any order. It
// stays empty until CreateBillingPlugIn fills it.
std::unique_ptr<TPlugIn> &BillingPlugInSlot() {
    static std::unique_ptr<TPlugIn> Instance;
    return Instance;
}

template <class TObject> TZOLTPlugInFactoryProc ObjectOf() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TObject>()); };
}

void AddOwnItem(const char *TypeID, const char *ID, TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(TypeID);
    Item->Index = QLatin1String(ID);
    BillingPlugInSlot()->AddPlugInItem(std::move(Item), std::move(Factory));
}

} // namespace

void TPermissionsBilling::Execute(const QString &) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return;
    const QString Key = QStringLiteral("Transactions");
    Globals->Login->Permissions()->AddConfigItem(Key, Key, std::int32_t(15));
}

TPlugIn *BillingPlugIn() {
    return BillingPlugInSlot().get();
}

void CreateBillingPlugIn() {
    // A second call ends here, so the items and the check list entry are not added twice.
    if (BillingPlugInSlot())
        return;
    BillingPlugInSlot() = std::make_unique<TPlugIn>();
    AddOwnItem(ZOLTPlugInItemTypes::ConfigItems, BillingItems::Settings,
               ObjectOf<TSettingsBilling>());
    AddOwnItem(ZOLTPlugInItemTypes::Permissions, BillingItems::Permissions,
               ObjectOf<TPermissionsBilling>());
    // No friendly name: the host names the file when the server lacks the library.
    AddModuleCheckListEntry(BillingCheckListID, reinterpret_cast<const void *>(&BillingPlugIn));
}

void FreeBillingPlugIn() {
    if (!BillingPlugInSlot())
        return;
    RemoveModuleCheckListEntry(BillingCheckListID);
    BillingPlugInSlot().reset();
}

extern "C" Q_DECL_EXPORT void GetZOLTPlugInInterface(IZOLTPlugInIntf **Intf) {
    HandOutModulePlugIn(BillingPlugIn(), Intf);
}
