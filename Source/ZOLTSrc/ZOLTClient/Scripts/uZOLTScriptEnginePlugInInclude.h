#pragma once

#include "KVLibGlobal.h"

#include "RTL/SysUtils.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace Script {
class TScriptComponent;
class TScriptHost;
// The run side's execution and class binding, handed to ExecuteImport.
class TScriptExec;
class TScriptClassImporter;
} // namespace Script

// A list that owns its items, in order.
template <class T> class TZOLTOwnedList {
public:
    TZOLTOwnedList() = default;
    TZOLTOwnedList(const TZOLTOwnedList &) = delete;
    TZOLTOwnedList &operator=(const TZOLTOwnedList &) = delete;
    virtual ~TZOLTOwnedList() = default;

    int Count() const { return int(FItems.size()); }
    T *Items(int Index) const {
        if (Index < 0 || Index >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
        return FItems[size_t(Index)].get();
    }
    int IndexOf(const T *Item) const {
        const auto It = std::find_if(FItems.begin(), FItems.end(),
                                     [Item](const auto &Own) { return Own.get() == Item; });
        return It == FItems.end() ? -1 : int(It - FItems.begin());
    }
    T *Add(std::unique_ptr<T> Item) {
        FItems.push_back(std::move(Item));
        return FItems.back().get();
    }
    // Frees the item; false when it is not in the list.
    bool Remove(T *Item) {
        const int Index = IndexOf(Item);
        if (Index < 0)
            return false;
        FItems.erase(FItems.begin() + Index);
        return true;
    }
    void Clear() { FItems.clear(); }

protected:
    std::vector<std::unique_ptr<T>> FItems;
};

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

// Each operation goes to every wrapper in list order.
class KVLIB_EXPORT TZOLTScriptEnginePlugInWrapperList
    : public TZOLTOwnedList<TZOLTScriptEnginePlugInWrapper> {
public:
    TZOLTScriptEnginePlugInWrapperList();
    ~TZOLTScriptEnginePlugInWrapperList() override;

    void Compile(Script::TScriptComponent &Script);
    void CompileImport(Script::TScriptHost &Compiler);
    void ExecuteImport(Script::TScriptExec &Exec, Script::TScriptClassImporter &ClassImporter);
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

class KVLIB_EXPORT TZOLTScriptEnginePlugInList : public TZOLTOwnedList<TZOLTScriptEnginePlugIn> {
public:
    TZOLTScriptEnginePlugInList();
    ~TZOLTScriptEnginePlugInList() override;

    void BeforeExecute(Script::TScriptComponent &Script);
};
