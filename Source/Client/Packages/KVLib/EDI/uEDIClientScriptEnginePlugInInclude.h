#pragma once

#include "KVLibGlobal.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include "RTL/Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// How the EDI client agent's run-time plug-ins reach back into its engine. The agent, which
// runs EDI client scripts, is outside this program and defines the operations; the client
// only names the interface.
class KVLIB_EXPORT IEDIClientScriptEngineCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E77265D8-B156-48A0-9C40-39569F422168}")
};

class KVLIB_EXPORT TEDIClientScriptEnginePlugIn : public TZOLTScriptEnginePlugIn {
public:
    explicit TEDIClientScriptEnginePlugIn(IEDIClientScriptEngineCallback *aCallback);
    ~TEDIClientScriptEnginePlugIn() override;

    TInterfacePtr<IEDIClientScriptEngineCallback> Callback;
};

// The class reference: makes a plug-in of its class with the callback.
using TEDIClientScriptEnginePlugInClass =
    std::unique_ptr<TEDIClientScriptEnginePlugIn> (*)(IEDIClientScriptEngineCallback *);

// A declaration source for EDI client scripts.
class KVLIB_EXPORT TEDIClientScriptEnginePlugInWrapper : public TZOLTScriptEnginePlugInWrapper {
public:
    TEDIClientScriptEnginePlugInWrapper();
    ~TEDIClientScriptEnginePlugInWrapper() override;

    // The run-time plug-in an executing engine makes for this wrapper; none in the client.
    virtual TEDIClientScriptEnginePlugInClass PlugInClass() const;
};

class KVLIB_EXPORT TEDIClientScriptPlugInWrapperList : public TZOLTScriptEnginePlugInWrapperList {
public:
    TEDIClientScriptPlugInWrapperList();
    ~TEDIClientScriptPlugInWrapperList() override;

    // For an executing engine: a plug-in, with the callback, for every wrapper that names a
    // class, in list order.
    void CreateInstances(TZOLTScriptEnginePlugInList &OwnerList,
                         IEDIClientScriptEngineCallback *Callback) const;
};

// What one compile-side wrapper declares: a registered variable of its class with the
// class's methods, the types they use, string constants and plain functions, each text as
// registered.
struct KVLIB_EXPORT TEDIClientScriptDeclarations {
    QString VariableName; // empty: no variable and no class
    QString ClassName;
    QStringList Methods;
    QList<std::pair<QString, QString>> Constants; // name, value
    QStringList Functions;
    QStringList Types; // "Name = record ... end;", declared before the class
};

// A compile-side wrapper made of its declarations: Compile registers the variable,
// CompileImport declares the types, the class under TObject with its methods in order, then the
// constants and functions. A text the compiler refuses is left out (and logged).
class KVLIB_EXPORT TEDIClientScriptDeclarationsCompileWrapper
    : public TEDIClientScriptEnginePlugInWrapper {
public:
    ~TEDIClientScriptDeclarationsCompileWrapper() override;

    const TEDIClientScriptDeclarations &Declarations() const { return FDeclarations; }
    void Compile(Script::TScriptComponent &Script) override;
    void CompileImport(Script::TScriptHost &Compiler) override;

protected:
    explicit TEDIClientScriptDeclarationsCompileWrapper(TEDIClientScriptDeclarations Declarations);

private:
    TEDIClientScriptDeclarations FDeclarations;
};

// A wrapper unit's own instance, made and registered when the library loads, unregistered
// and freed when it unloads.
template <class TWrapper> class TEDIClientScriptPlugInCompileRegistrar {
public:
    TEDIClientScriptPlugInCompileRegistrar();
    ~TEDIClientScriptPlugInCompileRegistrar();
    TEDIClientScriptPlugInCompileRegistrar(const TEDIClientScriptPlugInCompileRegistrar &) = delete;
    TEDIClientScriptPlugInCompileRegistrar &
    operator=(const TEDIClientScriptPlugInCompileRegistrar &) = delete;

private:
    TEDIClientScriptEnginePlugInWrapper *FWrapper = nullptr;
};
