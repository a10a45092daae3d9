/*
 * Defines the record kinds for the change log and keeps them in one shared list that is built on
 * demand. Its construction and destruction are both reported through ScheduleNoteLife. A call
 * after FreeLogConstsSchedule builds a new list, so a list pointer obtained before the free must
 * not be used again.
 */
#include "uLogConstsSchedule.h"
#include "uScheduleGlobals.h"

#include <memory>

// Each Add returns the item that its field keeps. Fields are initialised in the order the class
// declares them, so that order also decides the order of the Add calls.
TLogConstsSchedule::TLogConstsSchedule()
    : Appointment(
          Add(QStringLiteral("B461185D745044D7A2B32638DAF388D6"), QStringLiteral("Appointment")))
    , AppointmentEvent(Add(QStringLiteral("357017769DC642A1A5494E53C74AA258"),
                           QStringLiteral("Appointment Event")))
    , AppointmentResource(Add(QStringLiteral("37CB911462B54999A55B978BBD5047A6"),
                              QStringLiteral("Appointment Resource")))
    , AppointmentSlot(Add(QStringLiteral("C2A24D1DCDF147D1AE165228B4655873"),
                          QStringLiteral("Appointment Slot")))
    , AppointmentType(Add(QStringLiteral("69A8038FAA044DEAA18C0EF9971B67D3"),
                          QStringLiteral("Appointment Type")))
    , ExamRoom(Add(QStringLiteral("7E5798CB53FE4F378BBAE62B7C85EFFD"), QStringLiteral("Exam Room")))
    , Recall(Add(QStringLiteral("7DB2007219E24E04AB527833763FFA1B"), QStringLiteral("Recall"))) {
    ScheduleNoteLife("TLogConstsSchedule", true);
}

TLogConstsSchedule::~TLogConstsSchedule() {
    ScheduleNoteLife("TLogConstsSchedule", false);
}

namespace {

std::unique_ptr<TLogConstsSchedule> &LogConstsSlot() {
    static std::unique_ptr<TLogConstsSchedule> Instance;
    return Instance;
}

} // namespace

TLogConstsSchedule *LogConstsSchedule() {
    if (!LogConstsSlot())
        LogConstsSlot() = std::make_unique<TLogConstsSchedule>();
    return LogConstsSlot().get();
}

void FreeLogConstsSchedule() {
    // Resetting an empty slot does nothing, so this may run even if the list was never built.
    LogConstsSlot().reset();
}
