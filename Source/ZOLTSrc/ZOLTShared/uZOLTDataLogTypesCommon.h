/*
 * Groups the log types by area into one list class each and gathers an instance of every list in
 * TZOLTDataLogTypesCommon. Callers reach a type through a named pointer, as in
 * ZOLTDataLogTypesCommon().User->Login, instead of looking it up by its code. The pointers are set
 * once, while their list is constructed.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTConstHelper.h"

#include <memory>

// The audit-log entry types that client and server share: the code is what a log row stores.

class KVCORE_EXPORT TZOLTDataLogTypesCommonUser : public TZOLTConstListStr {
public:
    // Copies its types into the master list, so a second list raises the duplicate message.
    TZOLTDataLogTypesCommonUser();
    ~TZOLTDataLogTypesCommonUser() override;

    // The const fixes the pointer, not the item, and makes the class unassignable. Reordering
    // these declarations reorders the items in the list.
    TZOLTConstItemStr *const Login;
    TZOLTConstItemStr *const Logout;
    TZOLTConstItemStr *const InvalidUser;
    TZOLTConstItemStr *const WrongPassword;
    TZOLTConstItemStr *const VerifiedPassword;
    TZOLTConstItemStr *const ChangedPassword;
    TZOLTConstItemStr *const EmergencyAccessEnabled;
    TZOLTConstItemStr *const EmergencyAccessDisabled;
};

// Unlike the user list, this one leaves the master list alone, so making a second instance
// registers nothing twice.
class KVCORE_EXPORT TZOLTDataLogTypesCommonData : public TZOLTConstListStr {
public:
    TZOLTDataLogTypesCommonData();
    ~TZOLTDataLogTypesCommonData() override;

    TZOLTConstItemStr *const Added;
    TZOLTConstItemStr *const Edited;
    TZOLTConstItemStr *const Viewed;
    TZOLTConstItemStr *const Deleted;
};

class KVCORE_EXPORT TZOLTDataLogTypesCommonReport : public TZOLTConstListStr {
public:
    TZOLTDataLogTypesCommonReport();
    ~TZOLTDataLogTypesCommonReport() override;

    // The stored code is REPORTGEN, so it cannot be derived from the member name.
    TZOLTConstItemStr *const Generated;
};

class KVCORE_EXPORT TZOLTDataLogTypesCommonServer : public TZOLTConstListStr {
public:
    TZOLTDataLogTypesCommonServer();
    ~TZOLTDataLogTypesCommonServer() override;

    TZOLTConstItemStr *const Started;
    TZOLTConstItemStr *const UpdateCheck;
    TZOLTConstItemStr *const UpdateStarted;
};

class KVCORE_EXPORT TZOLTDataLogTypesCommonAdmin : public TZOLTConstListStr {
public:
    TZOLTDataLogTypesCommonAdmin();
    ~TZOLTDataLogTypesCommonAdmin() override;

    TZOLTConstItemStr *const ImportedData;
};

class KVCORE_EXPORT TZOLTDataLogTypesCommonLegacy : public TZOLTConstListStr {
public:
    TZOLTDataLogTypesCommonLegacy();
    ~TZOLTDataLogTypesCommonLegacy() override;

    TZOLTConstItemStr *const Other;
};

class KVCORE_EXPORT TZOLTDataLogTypesCommon : public TZOLTConst {
public:
    TZOLTDataLogTypesCommon();
    ~TZOLTDataLogTypesCommon() override;

    // These start empty and are filled in the constructor body, so the order here does not decide
    // the order of creation. It does decide destruction, which runs from Legacy back to User.
    std::unique_ptr<TZOLTDataLogTypesCommonUser> User;
    std::unique_ptr<TZOLTDataLogTypesCommonData> Data;
    std::unique_ptr<TZOLTDataLogTypesCommonReport> Report;
    std::unique_ptr<TZOLTDataLogTypesCommonServer> Server;
    std::unique_ptr<TZOLTDataLogTypesCommonAdmin> Administrative;
    std::unique_ptr<TZOLTDataLogTypesCommonLegacy> Legacy;
};

// The process's instance, made on first use.
KVCORE_EXPORT TZOLTDataLogTypesCommon &ZOLTDataLogTypesCommon();
