#pragma once

#include "KVLibGlobal.h"

#include <memory>
#include <vector>

namespace Script {
class TScriptComponent;
class TScriptHost;
// The run side's execution and class binding, handed to ExecuteImport.
class TScriptExec;
class TScriptClassImporter;
} // namespace Script

// A source of declarations for a script engine: variables in Compile, classes, methods,
// functions and constants in CompileImport, their run-time side in ExecuteImport. The base
// only traces.
class KVLIB_EXPORT TZOLTScriptEnginePlugInWrapper {
public:
    TZOLTScriptEnginePlugInWrapper();
    TZOLTScriptEnginePlugInWrapper(const TZOLTScriptEnginePlugInWrapper &) = delete;
    TZOLTScriptEnginePlugInWrapper &operator=(const TZOLTScriptEnginePlugInWrapper &) = delete;
    virtual ~TZOLTScriptEnginePlugInWrapper();

    virtual void Compile(Script::TScriptComponent &Script);
    virtual void CompileImport(Script::TScriptHost &Compiler);
    virtual void ExecuteImport(Script::TScriptExec &Exec,
                               Script::TScriptClassImporter &ClassImporter);
};

// Owns its wrappers; each operation goes to every wrapper in list order.
class KVLIB_EXPORT TZOLTScriptEnginePlugInWrapperList {
public:
    TZOLTScriptEnginePlugInWrapperList();
    TZOLTScriptEnginePlugInWrapperList(const TZOLTScriptEnginePlugInWrapperList &) = delete;
    TZOLTScriptEnginePlugInWrapperList &
    operator=(const TZOLTScriptEnginePlugInWrapperList &) = delete;
    virtual ~TZOLTScriptEnginePlugInWrapperList();

    int Count() const { return int(FItems.size()); }
    TZOLTScriptEnginePlugInWrapper *Items(int Index) const;
    int IndexOf(const TZOLTScriptEnginePlugInWrapper *Wrapper) const;
    TZOLTScriptEnginePlugInWrapper *Add(std::unique_ptr<TZOLTScriptEnginePlugInWrapper> Wrapper);
    // Frees the wrapper; false when it is not in the list.
    bool Remove(TZOLTScriptEnginePlugInWrapper *Wrapper);

    void Compile(Script::TScriptComponent &Script);
    void CompileImport(Script::TScriptHost &Compiler);
    void ExecuteImport(Script::TScriptExec &Exec, Script::TScriptClassImporter &ClassImporter);

private:
    std::vector<std::unique_ptr<TZOLTScriptEnginePlugInWrapper>> FItems;
};

// A run-time object of an engine; BeforeExecute comes before every run.
class KVLIB_EXPORT TZOLTScriptEnginePlugIn {
public:
    TZOLTScriptEnginePlugIn();
    TZOLTScriptEnginePlugIn(const TZOLTScriptEnginePlugIn &) = delete;
    TZOLTScriptEnginePlugIn &operator=(const TZOLTScriptEnginePlugIn &) = delete;
    virtual ~TZOLTScriptEnginePlugIn();

    virtual void BeforeExecute(Script::TScriptComponent &Script);
};

// The class reference: makes a plug-in of its class.
using TZOLTScriptEnginePlugInClass = std::unique_ptr<TZOLTScriptEnginePlugIn> (*)();

class KVLIB_EXPORT TZOLTScriptEnginePlugInList {
public:
    TZOLTScriptEnginePlugInList();
    TZOLTScriptEnginePlugInList(const TZOLTScriptEnginePlugInList &) = delete;
    TZOLTScriptEnginePlugInList &operator=(const TZOLTScriptEnginePlugInList &) = delete;
    ~TZOLTScriptEnginePlugInList();

    int Count() const { return int(FItems.size()); }
    TZOLTScriptEnginePlugIn *Items(int Index) const;
    TZOLTScriptEnginePlugIn *Add(std::unique_ptr<TZOLTScriptEnginePlugIn> PlugIn);
    void BeforeExecute(Script::TScriptComponent &Script);

private:
    std::vector<std::unique_ptr<TZOLTScriptEnginePlugIn>> FItems;
};
