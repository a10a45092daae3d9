#pragma once

// Puts the library's windows in place of their stand-ins (uScheduleNeighbourWindows): the
// navigator items of appointment types, exam rooms and resources, the editor and manager of
// "Appointment Types" and the editor of "Exam Rooms". Called once the module's tables are
// registered; the module's unload takes them back with the stand-ins.
void RegisterScheduleLibraryWindows();
