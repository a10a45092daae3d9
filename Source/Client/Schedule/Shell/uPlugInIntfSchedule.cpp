#include "uPlugInIntfSchedule.h"

#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"

#include <dlfcn.h>

#include <memory>

namespace {

std::unique_ptr<TPlugIn> &SchedulePlugInSlot() {
    static std::unique_ptr<TPlugIn> Instance;
    return Instance;
}

QString ScheduleModuleFileName() {
    Dl_info Info{};
    return ::dladdr(reinterpret_cast<const void *>(&ScheduleModuleFileName), &Info) &&
                   Info.dli_fname
               ? QString::fromLocal8Bit(Info.dli_fname)
               : QString();
}

} // namespace

void TPlugIn::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                       const QString &CustomStrData) {
    TZOLTPlugInClientHelper::GetItems(ItemTypeID, GrpList, ItemList, PlugInFileName, CustomStrData);
    namespace T = ZOLTPlugInItemTypes;
    if (ItemTypeID == QLatin1String(T::MainNavigator)) {
        TZOLTPlugInGroup *Libraries = GrpList.FindOrAddGroup(
            QLatin1String(ZOLTPlugInGroups::Libraries), _kv_mmgrp_N_Libraries(), 2);
        // Asked twice with one list, the host would otherwise show "Scheduling" twice.
        Libraries->SubGroups.FindOrAddGroup(QLatin1String(ScheduleGroups::LibrariesScheduling),
                                            _kv_mmgrp_N_Libraries_Scheduling(), 1);
    } else if (ItemTypeID == QLatin1String(T::CentralTabs)) {
        GrpList.FindOrAddGroup(QLatin1String(ScheduleGroups::Appointments),
                               QStringLiteral("Appointments"), 1);
    }
}

TPlugIn *SchedulePlugIn() {
    return SchedulePlugInSlot().get();
}

void CreateSchedulePlugIn() {
    if (SchedulePlugInSlot())
        return;
    SchedulePlugInSlot() = std::make_unique<TPlugIn>();
    ZOLTClientAndServerPlugInCheckList().AddToList(QLatin1String(ScheduleCheckListID),
                                                   ScheduleModuleFileName(), QString());
}

void FreeSchedulePlugIn() {
    if (!SchedulePlugInSlot())
        return;
    ZOLTClientAndServerPlugInCheckList().Remove(QLatin1String(ScheduleCheckListID));
    SchedulePlugInSlot().reset();
}

// Nil outside the module's life, so the host skips it rather than reaching a freed object.
extern "C" Q_DECL_EXPORT void GetZOLTPlugInInterface(IZOLTPlugInIntf **Intf) {
    IZOLTPlugInIntf *Result = SchedulePlugIn();
    if (Result)
        Result->_AddRef();
    *Intf = Result;
}
