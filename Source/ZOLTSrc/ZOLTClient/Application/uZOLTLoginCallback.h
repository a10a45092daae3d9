#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

// Told of every login and logout, in the order the login lists its callbacks: the globals
// (which hand it on to their plug-ins) and the main window.
class KVLIB_EXPORT IZOLTLoginCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{ACE29FA3-9F40-4825-9EAF-7DE7297C48D0}")

    virtual void BeforeLogin() = 0;
    virtual void AfterLogin() = 0;
    virtual void BeforeLogout() = 0;
    virtual void AfterLogout() = 0;

protected:
    ~IZOLTLoginCallback() override;
};
