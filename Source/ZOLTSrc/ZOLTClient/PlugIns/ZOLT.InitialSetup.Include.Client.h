#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QString>

#include <map>
#include <memory>

// One step of the initial set-up window, run by Execute.
class KVLIB_EXPORT TZOLTInitialSetupPlugIn : public TObject {
public:
    TZOLTInitialSetupPlugIn();
    ~TZOLTInitialSetupPlugIn() override;

    void Execute();

protected:
    virtual void DoExecute() = 0;
};

// A step class: its ID (a class function of the class, 32 hexadecimal digits) and its plain
// constructor. ZOLTInitialSetupPlugInClassOf<T>() gives the one of T, which declares
// `static QString PlugInID();`.
struct KVLIB_EXPORT TZOLTInitialSetupPlugInClass {
    QString (*PlugInID)() = nullptr;
    std::unique_ptr<TZOLTInitialSetupPlugIn> (*Create)() = nullptr;

    bool operator==(const TZOLTInitialSetupPlugInClass &) const = default;
};

template <class T> TZOLTInitialSetupPlugInClass ZOLTInitialSetupPlugInClassOf() {
    return {&T::PlugInID,
            []() -> std::unique_ptr<TZOLTInitialSetupPlugIn> { return std::make_unique<T>(); }};
}

// The step classes by step ID. The main program adds its classes when its units load and
// removes them when they unload.
class KVLIB_EXPORT TZOLTInitialSetupPlugInList : public TObject {
public:
    TZOLTInitialSetupPlugInList();
    ~TZOLTInitialSetupPlugInList() override;

    // A second class with the same ID raises EListError "Duplicates not allowed".
    void Add(const TZOLTInitialSetupPlugInClass &PlugInClass);
    // Removes the entry of the class's ID; nothing when there is none.
    void Remove(const TZOLTInitialSetupPlugInClass &PlugInClass);
    bool TryGetValue(const QString &PlugInID, TZOLTInitialSetupPlugInClass &PlugInClass) const;
    int Count() const { return int(FItems.size()); }
    // Creates the step of that ID, runs it and frees it; false when no class has the ID.
    bool RunPlugIn(const QString &PlugInID) const;

private:
    std::map<QString, TZOLTInitialSetupPlugInClass> FItems;
};

// Made on first use (this library's initialisation makes it).
KVLIB_EXPORT TZOLTInitialSetupPlugInList &ZOLTInitialSetupPlugInList();
