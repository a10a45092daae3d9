#pragma once

// The scheduling contract as the tests see it: held by a module of its own (as the scheduling
// module holds it), found through the remote-object registries only while that module is
// loaded.

#include "RO/RO.h"

#include <QLibrary>
#include <QStringList>

#include <gtest/gtest.h>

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
class ScheduleContractTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Module() = new QLibrary(QStringLiteral(KVSCHEDULEMODULE_PATH));
        ASSERT_TRUE(Module()->load()) << Module()->errorString().toStdString();
    }
    static void TearDownTestSuite() {
        Module()->unload();
        delete Module();
        Module() = nullptr;
    }
    static QLibrary *&Module() {
        static QLibrary *module = nullptr;
        return module;
    }

    static const TClassInfo &Class(const QString &name) {
        const TClassInfo *cls = FindROClass(name);
        EXPECT_NE(cls, nullptr) << name.toStdString() << " is not registered";
        return cls ? *cls : TROComplexType::StaticClassInfo();
    }
    static std::unique_ptr<TROComplexType> Create(const QString &name) {
        return ROCreateInstance(Class(name));
    }
};
