/*
 * Supplies the task status codes and captions, copies notifiers, and registers the "Task"
 * permission through a file-level registrar object that is given one function to add it and one to
 * remove it.
 */
#include "uTaskInclude.h"

#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>

#include <utility>

const TTaskConsts &TaskConsts() {
    // Filled by position: Open is "O", Complete is "C".
    static const TTaskConsts Consts{{QStringLiteral("O"), QStringLiteral("C")}};
    return Consts;
}

QString GetTaskTypeName(const QString &TaskType) {
    static const std::pair<const char *, const char *> Names[] = {
        {"CSN", "Sign open encounter"},
        {"CMD", "Process prescriptions"},
        {"CPE", "Print patient education"},
        {"CRB", "Transfer information to billing"},
        {"CGT", "Generate referral letter for referring physician"},
        {"CPR", "Print letter for referring physician"},
        {"BBE", "Bill encounter"},
        {"LOR", "Finalize lab order"},
        {"IRF", "Initiate referral"},
    };
    // The match is exact and case-sensitive: "LOR" gives "Finalize lab order", while "lor" gives
    // "Unknown".
    for (const auto &[Code, Name] : Names)
        if (TaskType == QLatin1String(Code))
            return QCoreApplication::translate("uTaskInclude", Name);
    return QCoreApplication::translate("uTaskInclude", "Unknown");
}

QString GetTaskFromName(int UserID) {
    return UserID == -1 ? QCoreApplication::translate("uTaskInclude", "System") : QString();
}

TNewTask::~TNewTask() = default;

TTaskNotifier::~TTaskNotifier() = default;

void TTaskNotifier::Assign(const TTaskNotifier *Source) {
    if (!Source)
        return;
    TaskID = Source->TaskID;
    TaskType = Source->TaskType;
    UserID = Source->UserID;
    PatientID = Source->PatientID;
    DoctorID = Source->DoctorID;
    DetailID = Source->DetailID;
}

namespace {

// Must stand above the registrar: objects in one file are built top down and destroyed in reverse,
// so the key exists for the registrar's whole life.
const QString TaskKey = QStringLiteral("Task");

// The data ID "Task" is among the framework's own; the permission is the shared library's.
const TZOLTPlugInRegistrar TaskRegistrations(
    [] {
        // A failed registration is logged and goes no further; exceptions not derived from
        // Exception still pass through.
        try {
            ZOLTPermissionsMasterList()->AddPermissionModify(TaskKey, TaskKey);
        } catch (const Exception &E) {
            qWarning("%s", qPrintable(E.Message()));
        }
    },
    [] { ZOLTPermissionsMasterList()->RemovePermission(TaskKey); });

} // namespace
