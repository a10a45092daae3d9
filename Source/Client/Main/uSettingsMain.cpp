/*
 * Adds the program's settings, with their defaults, to the login's "Application" and "Users"
 * configuration lists. A static registrar sets up the plug-in item and gives it a factory, and the
 * TSettingsMain object that does the adding comes from that factory.
 */
#include "uSettingsMain.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "uZOLTDataList.h"

#include "RTL/SysUtils.h"

#include <cstdint>

void TSettingsMain::Execute(const QString &) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Raises instead of returning, since without a login there is no configuration list to add the
    // items to.
    if (!Globals || !Globals->Login)
        throw Exception(QStringLiteral("TSettingsMain: there is no login"));
    TZOLTLogin &Login = *Globals->Login;
    Login.LookUpConfig(QStringLiteral("Application"))
        ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    TZOLTDataList *Users = Login.LookUpConfig(QStringLiteral("Users"));
    // The casts fix the type of the default at 32 bits, whatever int is on the platform.
    Users->AddConfigItem(QStringLiteral("CentralPosition"), std::int32_t(-1));
    Users->AddConfigItem(QStringLiteral("CentralSize"), std::int32_t(-1));
    Users->AddConfigItem(QStringLiteral("CentralTabAccountSettings"), std::int32_t(0));
    Users->AddConfigItem(QStringLiteral("MainMenuSideBarSettings"), std::int32_t(0));
    Users->AddConfigItem(QStringLiteral("CentralFirstTab"), std::int32_t(0));
}

namespace {

const TZOLTPlugInRegistrar SettingsMainItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems);
    Item->Index = QString::fromLatin1(SettingsMainItemID);
    AddMainPlugInItem(*MainPlugIn(), std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TSettingsMain>());
    });
});

} // namespace
