#include "uZOLTScriptEnginePlugInInclude.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <algorithm>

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

TZOLTScriptEnginePlugInWrapper *TZOLTScriptEnginePlugInWrapperList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)].get();
}

int TZOLTScriptEnginePlugInWrapperList::IndexOf(
    const TZOLTScriptEnginePlugInWrapper *Wrapper) const {
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [Wrapper](const auto &Item) { return Item.get() == Wrapper; });
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TZOLTScriptEnginePlugInWrapper *
TZOLTScriptEnginePlugInWrapperList::Add(std::unique_ptr<TZOLTScriptEnginePlugInWrapper> Wrapper) {
    FItems.push_back(std::move(Wrapper));
    return FItems.back().get();
}

bool TZOLTScriptEnginePlugInWrapperList::Remove(TZOLTScriptEnginePlugInWrapper *Wrapper) {
    const int Index = IndexOf(Wrapper);
    if (Index < 0)
        return false;
    FItems.erase(FItems.begin() + Index);
    return true;
}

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

TZOLTScriptEnginePlugIn *TZOLTScriptEnginePlugInList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)].get();
}

TZOLTScriptEnginePlugIn *
TZOLTScriptEnginePlugInList::Add(std::unique_ptr<TZOLTScriptEnginePlugIn> PlugIn) {
    FItems.push_back(std::move(PlugIn));
    return FItems.back().get();
}

void TZOLTScriptEnginePlugInList::BeforeExecute(Script::TScriptComponent &Script) {
    for (const auto &Item : FItems)
        Item->BeforeExecute(Script);
}
