/*
 * Fills the lists of audit-log types, pairing a stored code with a caption that is translated
 * while the list is being constructed. Each list's constructor adds its items through the member
 * initialisers and keeps the returned pointers; the user list then copies its items into the
 * master list too. ZOLTDataLogTypesCommon() makes the master list, then the object holding all six
 * lists, and later calls return that same object.
 */
#include "uZOLTDataLogTypesCommon.h"

#include "uZOLTDataLogTypes.h"

#include <QCoreApplication>

namespace {

// The lookup happens at the moment of the call, so a list made before a translator is installed
// gets the English source text. The context string is part of the lookup key and must match the
// one in the translation files.
QString Caption(const char *Text) {
    return QCoreApplication::translate("uZOLTDataLogTypesCommon", Text);
}

} // namespace

// AddItem can be called here because the base list is constructed before the members. Initialisers
// run in the order the members are declared, not the order written here, so the declarations
// decide the order of the items.
TZOLTDataLogTypesCommonUser::TZOLTDataLogTypesCommonUser()
    : Login(AddItem(QStringLiteral("LOGIN"), Caption("Login")))
    , Logout(AddItem(QStringLiteral("LOGOUT"), Caption("Logout")))
    , InvalidUser(AddItem(QStringLiteral("INVALIDUSER"), Caption("Invalid User")))
    , WrongPassword(AddItem(QStringLiteral("WRONGPASSWORD"), Caption("Wrong Password")))
    , VerifiedPassword(AddItem(QStringLiteral("VERIFIEDPASSWORD"), Caption("Verified Password")))
    , ChangedPassword(AddItem(QStringLiteral("CHANGEDPASSWORD"), Caption("Changed Password")))
    , EmergencyAccessEnabled(
          AddItem(QStringLiteral("EMERGENCYACCESSENABLED"), Caption("Emergency Access Enabled")))
    , EmergencyAccessDisabled(AddItem(QStringLiteral("EMERGENCYACCESSDISABLED"),
                                      Caption("Emergency Access Disabled"))) {
    TZOLTConstListStr &Master = ZOLTDataLogTypesMasterList();
    // By the time the body runs all eight items are in the list, so the loop copies indexes 0 to
    // 7.
    for (int I = 0; I < Count(); ++I)
        Master.CopyItem(*Item(I));
}

TZOLTDataLogTypesCommonUser::~TZOLTDataLogTypesCommonUser() = default;

TZOLTDataLogTypesCommonData::TZOLTDataLogTypesCommonData()
    : Added(AddItem(QStringLiteral("ADDED"), Caption("Added")))
    , Edited(AddItem(QStringLiteral("EDITED"), Caption("Edited")))
    , Viewed(AddItem(QStringLiteral("VIEWED"), Caption("Viewed")))
    , Deleted(AddItem(QStringLiteral("DELETED"), Caption("Deleted"))) {}

TZOLTDataLogTypesCommonData::~TZOLTDataLogTypesCommonData() = default;

TZOLTDataLogTypesCommonReport::TZOLTDataLogTypesCommonReport()
    : Generated(AddItem(QStringLiteral("REPORTGEN"), Caption("Report Generated"))) {}

TZOLTDataLogTypesCommonReport::~TZOLTDataLogTypesCommonReport() = default;

TZOLTDataLogTypesCommonServer::TZOLTDataLogTypesCommonServer()
    : Started(AddItem(QStringLiteral("SERVERSTARTED"), Caption("Server Started")))
    , UpdateCheck(AddItem(QStringLiteral("UPDATECHECK"), Caption("Update Check")))
    , UpdateStarted(AddItem(QStringLiteral("UPDATESTARTED"), Caption("Update Started"))) {}

TZOLTDataLogTypesCommonServer::~TZOLTDataLogTypesCommonServer() = default;

TZOLTDataLogTypesCommonAdmin::TZOLTDataLogTypesCommonAdmin()
    : ImportedData(AddItem(QStringLiteral("IMPORTED"), Caption("Imported Data"))) {}

TZOLTDataLogTypesCommonAdmin::~TZOLTDataLogTypesCommonAdmin() = default;

TZOLTDataLogTypesCommonLegacy::TZOLTDataLogTypesCommonLegacy()
    : Other(AddItem(QStringLiteral("LEGACYOTHER"), Caption("Old Log Format - Other"))) {}

TZOLTDataLogTypesCommonLegacy::~TZOLTDataLogTypesCommonLegacy() = default;

TZOLTDataLogTypesCommon::TZOLTDataLogTypesCommon() {
    // The order the lists have always been made in; only User touches the master list.
    User = std::make_unique<TZOLTDataLogTypesCommonUser>();
    Data = std::make_unique<TZOLTDataLogTypesCommonData>();
    Server = std::make_unique<TZOLTDataLogTypesCommonServer>();
    Administrative = std::make_unique<TZOLTDataLogTypesCommonAdmin>();
    Report = std::make_unique<TZOLTDataLogTypesCommonReport>();
    Legacy = std::make_unique<TZOLTDataLogTypesCommonLegacy>();
}

TZOLTDataLogTypesCommon::~TZOLTDataLogTypesCommon() = default;

TZOLTDataLogTypesCommon &ZOLTDataLogTypesCommon() {
    // The master list is made first, so it outlives the types copied into it.
    static TZOLTDataLogTypesCommon &Instance = []() -> TZOLTDataLogTypesCommon & {
        // Called only for its effect. Function-local statics are destroyed in the reverse order of
        // their completion, so a list finished before Made is destroyed after it.
        ZOLTDataLogTypesMasterList();
        static TZOLTDataLogTypesCommon Made;
        return Made;
    }();
    return Instance;
}
