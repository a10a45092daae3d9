#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLoginCallback.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QImage;
class IZOLTEncryption;
class IZOLTObjMan;
class TqnResImageMaster;
class TqnResImageRootPath;
class TZOLTApp;
class TZOLTClientPersistedConfig;
class TZOLTCompression;
class TZOLTDLLManager;
class TZOLTFormatSettings;
class TZOLTGlobals;
class TZOLTLogin;
class TZOLTMDIWindowList;
class TZOLTMessageReceiverList;
class TZOLTObjectManagerClient;
class TZOLTPlugInManager;
class TZOLTTimerPool;

// The status display of connection changes; the main window has it.
class KVLIB_EXPORT IZOLTGlobalsStatus : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6F0F5640-6E8F-47AF-B2D5-B216B2A331C0}")
    virtual void BeginStatus() = 0;
    virtual void Status(const QString &SomeStatus) = 0;
    virtual void EndStatus() = 0;

protected:
    ~IZOLTGlobalsStatus() override;
};

// A small extension of the globals that follows the login life cycle and may answer interface
// requests made to the globals. The globals own their plug-ins; interface references do not.
class KVLIB_EXPORT TZOLTGlobalsPlugIn : public TZOLTInterfacedObjectNoRef {
public:
    TZOLTGlobalsPlugIn();
    ~TZOLTGlobalsPlugIn() override;

    void Initialize();
    void BeforeLogin();
    void AfterLogin();
    void BeforeLogout();
    void AfterLogout();
    void Finalize();

protected:
    // The hook names are the framework's own (the first one so spelled).
    virtual void DoIntialize();
    virtual void DoBeforeLogin();
    virtual void DoAfterLogin();
    virtual void DoBeforeLogout();
    virtual void DoAfterLogout();
    virtual void DoFinalize();
};

// A globals plug-in class: its virtual constructor.
using TZOLTGlobalsPlugInClass = std::unique_ptr<TZOLTGlobalsPlugIn> (*)();

template <class T> std::unique_ptr<TZOLTGlobalsPlugIn> ZOLTGlobalsPlugInClassOf() {
    return std::make_unique<T>();
}

// The classes to create, in the order they are created and asked.
class KVLIB_EXPORT TZOLTGlobalsPlugInClassList {
public:
    void Add(TZOLTGlobalsPlugInClass AClass);
    int Count() const { return int(FItems.size()); }
    TZOLTGlobalsPlugInClass Items(int Index) const { return FItems.at(Index); }

private:
    QList<TZOLTGlobalsPlugInClass> FItems;
};

// The created plug-ins, owned, in creation order.
class KVLIB_EXPORT TZOLTGlobalsPlugInList {
public:
    TZOLTGlobalsPlugInList();
    ~TZOLTGlobalsPlugInList();
    TZOLTGlobalsPlugInList(const TZOLTGlobalsPlugInList &) = delete;
    TZOLTGlobalsPlugInList &operator=(const TZOLTGlobalsPlugInList &) = delete;

    void Add(std::unique_ptr<TZOLTGlobalsPlugIn> PlugIn);
    int Count() const { return int(FItems.size()); }
    TZOLTGlobalsPlugIn *Items(int Index) const { return FItems.at(std::size_t(Index)).get(); }
    void Clear();

private:
    std::vector<std::unique_ptr<TZOLTGlobalsPlugIn>> FItems;
};

// The application globals of the framework: one per process, reached through ZOLTGlobals().
// It creates and owns the framework's core objects in a fixed order, mostly through "need"
// hooks that a descendant overrides with the product's classes, and hosts the globals
// plug-ins. Interface queries it cannot answer itself go to its plug-ins, first created first.
class KVLIB_EXPORT TZOLTGlobals : public TComponent, public IZOLTLoginCallback {
    KV_CLASS(TZOLTGlobals, TComponent)

public:
    // AOwner may be nil; AAppVar is the application object that creates the globals, or nil.
    // Made with CreateZOLTGlobals, which runs Create next.
    TZOLTGlobals(TComponent *AOwner, TZOLTApp *AAppVar);
    ~TZOLTGlobals() override;

    // The body of the framework's virtual constructor: C++ runs no override from a
    // constructor, and the first step is a hook. A descendant overriding it calls the
    // inherited Create first. Runs once; CreateZOLTGlobals calls it.
    virtual void Create();
    bool Created() const { return FCreated; }

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;

    virtual void Initialize();
    virtual void Finalize();
    // The next value of an auto-number field.
    virtual int NextAutonumberID(const QString &FieldName, const QString &TableName) = 0;

    TZOLTClientPersistedConfig *PersistedConfig() const { return PPersistedConfig.get(); }
    void NeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &Intf) { OnNeedLegacyObjManIntf(Intf); }
    // A new client; the caller frees it.
    TZOLTObjectManagerClient *NeedObjMan() { return OnNeedObjMan(); }

    // Used by Initialize.
    void InitPlugInClassList();
    void InitPlugIns();
    int PlugInCount() const;
    TZOLTGlobalsPlugIn *PlugIns(int Index) const;

    // IZOLTLoginCallback: handed on to every globals plug-in, in list order.
    void BeforeLogin() override;
    void AfterLogin() override;
    void BeforeLogout() override;
    void AfterLogout() override;

    // Created in Create.
    std::unique_ptr<TZOLTMessageReceiverList> MessageReceiverList;
    std::unique_ptr<TZOLTFormatSettings> FormatSettings;
    TqnResImageRootPath *ResImageRootPath = nullptr; // owned as a component
    TqnResImageMaster *ResImageMasterZOLT = nullptr; // owned as a component
    // The file version of the running program; empty when it has none.
    QString Version;
    TZOLTApp *AppVar = nullptr;

    // Created in Initialize, in this order, and freed by Finalize.
    TInterfacePtr<IZOLTEncryption> Encryption;
    std::unique_ptr<TZOLTClientPersistedConfig> PPersistedConfig;
    std::unique_ptr<TZOLTDLLManager> DLLManager;
    std::unique_ptr<TZOLTPlugInManager> PlugInManager;
    std::unique_ptr<TZOLTLogin> Login;
    std::unique_ptr<TZOLTCompression> Compression;
    std::unique_ptr<TZOLTTimerPool> TimerPool;
    bool TabletMode = false;
    // The resource module of this library.
    std::uint32_t AppInst = 0;

    // Not created here: the main program sets it when it keeps a Window menu; not owned.
    TZOLTMDIWindowList *MDIWindowList = nullptr;

protected:
    // The login object; the globals own it.
    virtual TZOLTLogin *OnNeedLogin() = 0;
    // A plug-in manager over DLLManager, or nil for the default one.
    virtual TZOLTPlugInManager *OnNeedPlugInManager();
    virtual TZOLTClientPersistedConfig *OnNeedPersistedConfig();
    virtual void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &Encryption) = 0;
    virtual void OnInitDatabaseLayer();
    virtual void OnFreeDatabaseLayer();
    // Runs first in Create, before anything is logged, so that a descendant can set the
    // logging client up.
    virtual void OnInitCodeSite();
    virtual void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &Intf) = 0;
    virtual TZOLTObjectManagerClient *OnNeedObjMan() = 0;
    // Adds the globals plug-in classes to create.
    virtual void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &PlugInClassList) = 0;

    // Advances the splash of the application object, when there is one.
    void IncSplash();

private:
    std::unique_ptr<TZOLTGlobalsPlugInClassList> FPlugInClassList;
    std::unique_ptr<TZOLTGlobalsPlugInList> FPlugInList;
    bool FCreated = false;
};

// The one globals object of the process: set by the application object's Run and cleared when
// it frees them; nil before and after.
KVLIB_EXPORT TZOLTGlobals *ZOLTGlobals();
// An image of the globals' resource master by its name; a null image when there is no master or
// no such image. Without globals, the framework's own images still come from its resources.
KVLIB_EXPORT QImage ZOLTResImage(const QString &Name);
KVLIB_EXPORT void SetZOLTGlobals(TZOLTGlobals *Value);
// A phone number's stored digits the user's way, in the phone mask of the globals' format
// settings ("(800) 555-0101"), for lists and labels; as stored without globals or digits.
KVLIB_EXPORT QString ZOLTPhoneNumberText(const QString &Stored);

// Creates a globals descendant as the framework's virtual constructor does: constructs it and
// runs its Create; when Create raises, the object is freed and the exception goes on.
template <class T, class... Args> T *CreateZOLTGlobals(Args &&...args) {
    std::unique_ptr<T> globals(new T(std::forward<Args>(args)...));
    globals->Create();
    return globals.release();
}
