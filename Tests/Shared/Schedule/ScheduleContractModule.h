#pragma once

// The scheduling contract as the tests see it: held by a module of its own (as the scheduling
// module holds it), found through the remote-object registries only while that module is
// loaded.

#include "ContractModuleTest.h"

#include "RO/RO.h"

#include <QStringList>

// The structures, then the arrays, in the order the contract registers them.
inline const QStringList &ScheduleStructureNames() {
    static const QStringList names{
        "TAppointmentFinderItem",
        "TAppointmentFinderCriteria",
        "TAppointmentsPerHourOptions",
        "TAppointmentReminderOptions",
        "TAppointmentTimeBreakdownOptions",
        "TAppointmentTimeBreakdownTimePeriod",
        "TAppointmentTypeReportCriteria",
        "TAppointmentResourceReportCriteria",
        "TAppointmentManagerSearch",
        "TAppointmentEditorPatientInfo",
        "TGetInfoForNewPatient",
        "TNumberOfAppointmentsOptions",
        "TAppointmentInfo",
        "TAppointmentGroupRO",
        "TScheduledItemRO",
        "TAppointmentSlot",
    };
    return names;
}
inline const QStringList &ScheduleArrayNames() {
    static const QStringList names{
        "TAppointmentFinderItems",
        "TAppointmentsPerHourResourceIDs",
        "TAppointmentTimeBreakdownTimePeriods",
        "TAppointmentGroupROArray",
        "TScheduledItemROArray",
    };
    return names;
}
inline QStringList ScheduleClassNames() {
    return ScheduleStructureNames() + ScheduleArrayNames();
}
inline const QStringList &ScheduleEnumNames() {
    static const QStringList names{"TAppointmentReminderSortBy", "TAppointmentManagerSearchType",
                                   "TNumberOfAppointmentsGroupBy"};
    return names;
}

// The module with the contract, loaded for a suite's tests.
inline constexpr char ScheduleModulePath[] = KVSCHEDULEMODULE_PATH;
using ScheduleContractTest = TContractModuleTest<ScheduleModulePath>;
