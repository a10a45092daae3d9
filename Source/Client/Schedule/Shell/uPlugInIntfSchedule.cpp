/*
 * Owns the module's single plug-in object and gives it to the host through an exported function.
 * Creation stores the object and then adds the check list entry; freeing removes the entry first
 * and the object after it. While loaded, the object answers GetItems with the inherited items plus
 * the module's own groups.
 */
#include "uPlugInIntfSchedule.h"

#include "uModuleShell.h"

#include <memory>

namespace {

std::unique_ptr<TPlugIn> &SchedulePlugInSlot() {
    static std::unique_ptr<TPlugIn> Instance;
    return Instance;
}

} // namespace

void TPlugIn::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                       const QString &CustomStrData) {
    // The inherited call comes first so that groups it puts in the list are found below instead of
    // being added again.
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
    // A repeated call keeps the present object and adds no second entry.
    if (SchedulePlugInSlot())
        return;
    SchedulePlugInSlot() = std::make_unique<TPlugIn>();
    AddModuleCheckListEntry(ScheduleCheckListID, reinterpret_cast<const void *>(&SchedulePlugIn));
}

void FreeSchedulePlugIn() {
    // Without an object there is no entry to remove, so a second call does nothing.
    if (!SchedulePlugInSlot())
        return;
    RemoveModuleCheckListEntry(ScheduleCheckListID);
    SchedulePlugInSlot().reset();
}

// C linkage keeps the exported name unmangled, so it can be looked up by name. Outside the
// object's lifetime, nullptr is passed on.
extern "C" Q_DECL_EXPORT void GetZOLTPlugInInterface(IZOLTPlugInIntf **Intf) {
    HandOutModulePlugIn(SchedulePlugIn(), Intf);
}
