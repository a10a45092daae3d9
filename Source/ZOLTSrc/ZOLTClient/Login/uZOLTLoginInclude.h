#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QByteArray>
#include <QString>

// What the login shares with the permission list, the windows and the modules.

// The session's emergency access: while Enabled every permission check passes. The main program
// switches it; the login only keeps it.
struct TZOLTSessionEmergencyAccess {
    bool Allowed = false;
    bool Enabled = false;
};

// Asked of the session object (the login) by its permission list.
class KVLIB_EXPORT IZOLTSessionEmergencyAccess : public virtual IInterface {
public:
    KV_INTERFACE_ID("{273C8D9D-DB72-49AF-A30C-7B8505250A43}")
    virtual TZOLTSessionEmergencyAccess &EmergencyAccess() = 0;

protected:
    ~IZOLTSessionEmergencyAccess() override;
};

struct TZOLTLoginSharedConsts {
    // Every password box takes no more.
    static constexpr int MaxPasswordLength = 30;
};

// What one login or verification asks of the user. The texts travel as UTF-8: a password is
// never narrowed to a code page, so every character the user can type survives.
class KVLIB_EXPORT TZOLTLoginInformation {
public:
    TZOLTLoginInformation();
    TZOLTLoginInformation(const TZOLTLoginInformation &) = delete;
    TZOLTLoginInformation &operator=(const TZOLTLoginInformation &) = delete;
    virtual ~TZOLTLoginInformation();

    QByteArray UserName;
    QByteArray UserPassword;
    // Wipes the password once it has been used.
    void ClearPassword();
};

// The names of the action codes of the action log: 1 "Item Added" ... 7 "Other Event", else
// "Unknown".
KVLIB_EXPORT QString LookupActionName(int Action);
// The names of the permission levels: 1 "View", 2 "Add", 4 "Edit", 8 "Delete", else "Unknown".
KVLIB_EXPORT QString LookupPermissionName(int Level);
