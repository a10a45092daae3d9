/*
 * Keeps a process-wide registry of set-up step classes, keyed by plug-in ID, and runs a step on
 * request. A class must be added before RunPlugIn can find it; each successful lookup then creates
 * a new step, whose Execute leads to the subclass's DoExecute.
 */
#include "ZOLT.InitialSetup.Include.Client.h"

#include "RTL/SysUtils.h"

TZOLTInitialSetupPlugIn::TZOLTInitialSetupPlugIn() = default;
TZOLTInitialSetupPlugIn::~TZOLTInitialSetupPlugIn() = default;

void TZOLTInitialSetupPlugIn::Execute() {
    DoExecute();
}

TZOLTInitialSetupPlugInList::TZOLTInitialSetupPlugInList() = default;
TZOLTInitialSetupPlugInList::~TZOLTInitialSetupPlugInList() = default;

void TZOLTInitialSetupPlugInList::Add(const TZOLTInitialSetupPlugInClass &PlugInClass) {
    if (!PlugInClass.PlugInID || !PlugInClass.Create)
        throw EArgumentException(QStringLiteral("TZOLTInitialSetupPlugInList.Add: no class"));
    // emplace leaves an existing entry untouched and reports false, so a duplicate ID raises
    // without replacing the first class.
    if (!FItems.emplace(PlugInClass.PlugInID(), PlugInClass).second)
        throw EListError(QStringLiteral("Duplicates not allowed"));
}

void TZOLTInitialSetupPlugInList::Remove(const TZOLTInitialSetupPlugInClass &PlugInClass) {
    if (PlugInClass.PlugInID)
        FItems.erase(PlugInClass.PlugInID());
}

bool TZOLTInitialSetupPlugInList::TryGetValue(const QString &PlugInID,
                                              TZOLTInitialSetupPlugInClass &PlugInClass) const {
    const auto It = FItems.find(PlugInID);
    if (It == FItems.end())
        return false;
    PlugInClass = It->second;
    return true;
}

bool TZOLTInitialSetupPlugInList::RunPlugIn(const QString &PlugInID) const {
    TZOLTInitialSetupPlugInClass PlugInClass;
    if (!TryGetValue(PlugInID, PlugInClass))
        return false;
    // The unique_ptr frees the step even when Execute throws, and the exception reaches the
    // caller; a false result means only that the ID is unknown.
    const auto Step = PlugInClass.Create();
    Step->Execute();
    return true;
}

TZOLTInitialSetupPlugInList &ZOLTInitialSetupPlugInList() {
    static TZOLTInitialSetupPlugInList List;
    return List;
}

namespace {

const struct TInitialSetupInitialization {
    TInitialSetupInitialization() { ZOLTInitialSetupPlugInList(); }
} InitialSetupInitialization;

} // namespace
