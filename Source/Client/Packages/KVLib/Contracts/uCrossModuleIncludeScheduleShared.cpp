/*
 * Implements the weekday look-ups and the one shared instance of the scheduler's codes; the lists
 * are filled by their member initialisers in the header.
 */
#include "uCrossModuleIncludeScheduleShared.h"

TAppointmentConstsDayOfWeekConstItemStr::TAppointmentConstsDayOfWeekConstItemStr(
    TZOLTConstList *List, const QString &AID, const QString &AName, int ADayNumber)
    : TZOLTConstItemStr(List, AID, AName)
    , DayNumber(ADayNumber) {}

TAppointmentConstsDayOfWeekConstItemStr::~TAppointmentConstsDayOfWeekConstItemStr() = default;

TAppointmentConstsDayOfWeekConstItemStr *
TAppointmentConstsDaysOfWeek::GetItemByDayNumber(int DayNumber) const {
    // For 3 the loop stops at Wednesday; 7 matches no day and falls through to nullptr.
    for (int I = 0; I < Count(); ++I)
        if (auto *Day = static_cast<TItem *>(Item(I)); Day->DayNumber == DayNumber)
            return Day;
    return nullptr;
}

TAppointmentConstsDayOfWeekConstItemStr *
TAppointmentConstsDaysOfWeek::GetItemByID(const QString &ItemID) const {
    // The cast holds because this list adds its days as TItem; a null from the base stays null.
    return static_cast<TItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TAppointmentConstsDayOfWeekConstItemStr *
TAppointmentConstsDaysOfWeek::GetItemByName(const QString &ItemName) const {
    return static_cast<TItem *>(TZOLTConstListStr::GetItemByName(ItemName));
}

TAppointmentConsts::TAppointmentConsts() = default;
TAppointmentConsts::~TAppointmentConsts() = default;

const TAppointmentConsts &AppointmentConsts() {
    // A function-local static: made on first use, freed when the library unloads.
    static const TAppointmentConsts Consts;
    return Consts;
}
