/*
 * Wipes a password after its use and turns action codes and permission levels into display names.
 */
#include "uZOLTLoginInclude.h"

IZOLTSessionEmergencyAccess::~IZOLTSessionEmergencyAccess() = default;

TZOLTLoginInformation::TZOLTLoginInformation() = default;

TZOLTLoginInformation::~TZOLTLoginInformation() {
    ClearPassword();
}

void TZOLTLoginInformation::ClearPassword() {
    // The bytes are overwritten before the buffer is released; clear alone would leave the
    // password in freed memory.
    UserPassword.fill('\0');
    UserPassword.clear();
}

QString LookupActionName(int Action) {
    switch (Action) {
    case 1:
        return QStringLiteral("Item Added");
    case 2:
        return QStringLiteral("Item Edited");
    case 3:
        return QStringLiteral("Item Deleted");
    case 4:
        return QStringLiteral("Report Printed");
    case 5:
        return QStringLiteral("User Logged In");
    case 6:
        return QStringLiteral("User Logged Out");
    case 7:
        return QStringLiteral("Other Event");
    default:
        return QStringLiteral("Unknown");
    }
}

// Takes a single level, not a set of them: 3, which is view and add together, gives "Unknown".
QString LookupPermissionName(int Level) {
    switch (Level) {
    case 1:
        return QStringLiteral("View");
    case 2:
        return QStringLiteral("Add");
    case 4:
        return QStringLiteral("Edit");
    case 8:
        return QStringLiteral("Delete");
    default:
        return QStringLiteral("Unknown");
    }
}
