#pragma once

#include "ZOLTSearchTestSupport.h"

#include "uZOLTPlugInManager.h"

#include <QCoreApplication>

// The program's settings items go into the users' list.
class TMainPlugInTestLogin : public TSearchTestLogin {
protected:
    void InitConfig() override {
        TSearchTestLogin::InitConfig();
        AddConfig(QStringLiteral("Users"));
    }
};

// Search-test globals with that login, whose plug-in manager offers the test program's items and
// the library's.
class TMainPlugInTestGlobals : public TSearchTestGlobals {
public:
    TMainPlugInTestGlobals(TComponent *AOwner, TZOLTApp *AAppVar)
        : TSearchTestGlobals(AOwner, AAppVar) {
        PlugInManagerFactory = [](TZOLTDLLManager *DLL) {
            auto *Manager = new TZOLTPlugInManager(DLL);
            ZOLTPlugInLib::OfferPlugInFile(*Manager, QCoreApplication::applicationFilePath());
            ZOLTPlugInLib::OfferPlugInFile(*Manager, ZOLTPlugInLib::SharedLibFileName());
            return Manager;
        };
    }

protected:
    TZOLTLogin *OnNeedLogin() override { return new TMainPlugInTestLogin; }
};
