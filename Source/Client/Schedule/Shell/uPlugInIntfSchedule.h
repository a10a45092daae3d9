#pragma once

#include "uZOLTPlugInClientHelper.h"

// The module's plug-in object: what the module's units register, and the groups it adds for
// the navigator and Central's tabs.
class TPlugIn : public TZOLTPlugInClientHelper {
public:
    // The inherited copy, then: for the navigator the "Libraries" group when the list holds
    // none, and under it "Scheduling" (once); for Central's tabs "Appointments" when the list
    // holds none. Other types get nothing more.
    void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                  TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                  const QString &CustomStrData) override;
};

// The instance while the module is loaded; nil before its load and after its unload.
TPlugIn *SchedulePlugIn();
// The first step of the load: the object with the module's entry on the client and server
// check list; freed, with the entry, last at unload.
void CreateSchedulePlugIn();
void FreeSchedulePlugIn();

// The module's ID on the check list: the server must offer the scheduling library.
inline constexpr char ScheduleCheckListID[] = "EB3F6D522DDD44DCAD4B29A9C3148DCB";

namespace ScheduleGroups {
// Under the navigator's "Libraries".
inline constexpr char LibrariesScheduling[] = "2F9C3142650B437082A8AD06794214D1";
// Central's tab group.
inline constexpr char Appointments[] = "6BB45E1F2CFE48CDA1194A9B13A171B5";
} // namespace ScheduleGroups
