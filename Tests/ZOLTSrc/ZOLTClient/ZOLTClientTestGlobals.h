#pragma once

#include "uZOLTApp.h"
#include "uZOLTClientPersistedConfig.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSplash.h"

#include "uKelvaEncryption.h"

#include "RTL/Interfaces.h"

#include <QStringList>

#include <functional>

// Steps of a start-up as the test globals, login and globals plug-ins see them, in order.
// While the application object shows a splash, each step also names the highlighted start-up
// step: "OnInitDatabaseLayer [Preparing Workspace]".
inline QStringList &Steps() {
    static QStringList List;
    return List;
}

inline void NoteStep(const QString &Step, TZOLTApp *App = nullptr) {
    if (!App && ZOLTGlobals())
        App = ZOLTGlobals()->AppVar;
    TfrmZOLTSplash *Splash = App ? App->Splash() : nullptr;
    Steps() << (Splash ? Step + QStringLiteral(" [") + Splash->SelectedCaption() + QLatin1Char(']')
                       : Step);
}

// A login that notes when the globals initialise it.
class TNotingLogin : public TZOLTLogin {
protected:
    void InitConfig() override {
        NoteStep(QStringLiteral("Login.InitConfig"));
        TZOLTLogin::InitConfig();
        // The list the test modules add their configuration items to.
        AddConfig(QStringLiteral("Application"));
    }
};

// Globals whose hooks note themselves; what they hand out can be changed per test.
class TNotingGlobals : public TZOLTGlobals {
public:
    using TZOLTGlobals::TZOLTGlobals;

    int NextAutonumberID(const QString &, const QString &) override { return 1; }

    // The classes DoInitPlugInClassList adds.
    QList<TZOLTGlobalsPlugInClass> PlugInClasses;
    bool GiveEncryption = true;
    bool GivePersistedConfig = true;
    // A manager of the test's own over DLLManager, when set.
    std::function<TZOLTPlugInManager *(TZOLTDLLManager *)> PlugInManagerFactory;
    std::function<void()> OnInitDatabase;

protected:
    void OnInitCodeSite() override { NoteStep(QStringLiteral("OnInitCodeSite"), AppVar); }
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &List) override {
        NoteStep(QStringLiteral("DoInitPlugInClassList"), AppVar);
        for (TZOLTGlobalsPlugInClass Class : PlugInClasses)
            List.Add(Class);
    }
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &Encryption) override {
        NoteStep(QStringLiteral("OnNeedEncryption"), AppVar);
        if (GiveEncryption)
            Encryption = NewInterfaced<TKelvaEncryption>(QStringLiteral("test key"));
    }
    TZOLTClientPersistedConfig *OnNeedPersistedConfig() override {
        NoteStep(QStringLiteral("OnNeedPersistedConfig"), AppVar);
        return GivePersistedConfig ? new TZOLTClientPersistedConfig : nullptr;
    }
    TZOLTPlugInManager *OnNeedPlugInManager() override {
        NoteStep(DLLManager ? QStringLiteral("OnNeedPlugInManager")
                            : QStringLiteral("OnNeedPlugInManager without DLLManager"),
                 AppVar);
        return PlugInManagerFactory ? PlugInManagerFactory(DLLManager.get()) : nullptr;
    }
    TZOLTLogin *OnNeedLogin() override {
        NoteStep(QStringLiteral("OnNeedLogin"), AppVar);
        return new TNotingLogin;
    }
    void OnInitDatabaseLayer() override {
        NoteStep(QStringLiteral("OnInitDatabaseLayer"), AppVar);
        if (OnInitDatabase)
            OnInitDatabase();
    }
    void OnFreeDatabaseLayer() override { NoteStep(QStringLiteral("OnFreeDatabaseLayer"), AppVar); }
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &) override {}
    TZOLTObjectManagerClient *OnNeedObjMan() override { return nullptr; }
};

// A globals plug-in that notes its hooks under its name.
template <int N> class TNotingPlugIn : public TZOLTGlobalsPlugIn {
public:
    TNotingPlugIn() { Note(QStringLiteral("Create")); }

protected:
    void DoIntialize() override { Note(QStringLiteral("Initialize")); }
    void DoBeforeLogin() override { Note(QStringLiteral("BeforeLogin")); }
    void DoAfterLogin() override { Note(QStringLiteral("AfterLogin")); }
    void DoBeforeLogout() override { Note(QStringLiteral("BeforeLogout")); }
    void DoAfterLogout() override { Note(QStringLiteral("AfterLogout")); }
    void DoFinalize() override { Note(QStringLiteral("Finalize")); }

private:
    static void Note(const QString &Hook) {
        NoteStep(QStringLiteral("PlugIn%1.%2").arg(N).arg(Hook));
    }
};
