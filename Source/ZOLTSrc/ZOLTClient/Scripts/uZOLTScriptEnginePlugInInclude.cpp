/*
 * Supplies the do-nothing defaults of a script engine's extension points and the lists that pass a
 * call on to them. The base versions of the wrapper's three steps and of the plug-in's
 * BeforeExecute only open a CodeSite trace, so a descendant overrides just the steps it needs. The
 * lists add nothing but a walk over FItems, which TZOLTOwnedList keeps in the order the items were
 * added.
 */
#include "uZOLTScriptEnginePlugInInclude.h"

#include "Log/CodeSite.h"

TZOLTScriptEnginePlugInWrapper::TZOLTScriptEnginePlugInWrapper() = default;

TZOLTScriptEnginePlugInWrapper::~TZOLTScriptEnginePlugInWrapper() = default;

void TZOLTScriptEnginePlugInWrapper::Compile(Script::TScriptComponent &) {
    const auto Trace =
        CodeSite().TraceMethod(QStringLiteral("TZOLTScriptEnginePlugInWrapper.Compile"));
}

void TZOLTScriptEnginePlugInWrapper::CompileImport(Script::TScriptHost &) {
    const auto Trace =
        CodeSite().TraceMethod(QStringLiteral("TZOLTScriptEnginePlugInWrapper.CompileImport"));
}

void TZOLTScriptEnginePlugInWrapper::ExecuteImport(Script::TScriptExec &,
                                                   Script::TScriptClassImporter &) {
    const auto Trace =
        CodeSite().TraceMethod(QStringLiteral("TZOLTScriptEnginePlugInWrapper.ExecuteImport"));
}

TZOLTScriptEnginePlugInWrapperList::TZOLTScriptEnginePlugInWrapperList() = default;

TZOLTScriptEnginePlugInWrapperList::~TZOLTScriptEnginePlugInWrapperList() = default;

// An exception from one wrapper leaves the loop at once, so the wrappers after it are not called.
void TZOLTScriptEnginePlugInWrapperList::Compile(Script::TScriptComponent &Script) {
    for (const auto &Item : FItems)
        Item->Compile(Script);
}

void TZOLTScriptEnginePlugInWrapperList::CompileImport(Script::TScriptHost &Compiler) {
    for (const auto &Item : FItems)
        Item->CompileImport(Compiler);
}

void TZOLTScriptEnginePlugInWrapperList::ExecuteImport(
    Script::TScriptExec &Exec, Script::TScriptClassImporter &ClassImporter) {
    for (const auto &Item : FItems)
        Item->ExecuteImport(Exec, ClassImporter);
}

TZOLTScriptEnginePlugIn::TZOLTScriptEnginePlugIn() = default;

TZOLTScriptEnginePlugIn::~TZOLTScriptEnginePlugIn() = default;

void TZOLTScriptEnginePlugIn::BeforeExecute(Script::TScriptComponent &) {
    const auto Trace =
        CodeSite().TraceMethod(QStringLiteral("TZOLTScriptEnginePlugIn.BeforeExecute"));
}

TZOLTScriptEnginePlugInList::TZOLTScriptEnginePlugInList() = default;

TZOLTScriptEnginePlugInList::~TZOLTScriptEnginePlugInList() = default;

// BeforeExecute must not add or remove plug-ins: the loop runs over FItems itself, and a change to
// the vector would invalidate its iterators.
void TZOLTScriptEnginePlugInList::BeforeExecute(Script::TScriptComponent &Script) {
    for (const auto &Item : FItems)
        Item->BeforeExecute(Script);
}
