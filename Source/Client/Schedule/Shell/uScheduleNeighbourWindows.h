#pragma once

#include "uModuleNeighbourWindows.h"

// The module's windows still to come, by item ID (uModuleNeighbourWindows): every item of the
// module is registered with a factory that asks here, and the editors and managers of its
// data IDs are stand-in classes made here. A later window plugs in without moving a
// registration:
//     ScheduleNeighbourWindows().SetOpener(ItemID, Factory);
//     ScheduleNeighbourWindows().SetEditorClass(DataID, &EditorClassOf<TfrmFoo>());
//     ScheduleNeighbourWindows().SetManagerClass(DataID, &SearchExClassOf<TfrmFooManager>());
// Windows that other windows open rather than an item (the appointment editor, the cancellation
// editor, the free-slot finder, the calendar synchronisation) are entries of their own under
// the keys of ScheduleWindows, opened with Open(key). Until an opener is set each says "<Title>
// is not available yet.". Emptied when the module unloads.
TModuleNeighbourWindows &ScheduleNeighbourWindows();

// The keys of the windows no item opens.
namespace ScheduleWindows {
inline constexpr char AppointmentEditor[] = "TfrmAppointmentEditor";
inline constexpr char AppointmentRemovalEditor[] = "TfrmAppointmentRemovalEditor";
inline constexpr char AppointmentFinder[] = "TfrmAppointmentFinder";
inline constexpr char SchedulerSync[] = "TfrmSchedulerSync";
} // namespace ScheduleWindows
