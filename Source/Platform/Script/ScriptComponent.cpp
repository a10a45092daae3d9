/*
 * Turns the script text into a program ready to run, or into messages that say why not. Compile()
 * drops the previous program, builds a new host, lets the two events add declarations to it,
 * compiles, then tests the host declarations the program uses. Uses that are neither the
 * language's own nor accepted by IsBound make it refuse the whole program, while Compiled() stays
 * true.
 */
#include "Script/ScriptComponent.h"

#include <QLoggingCategory>

namespace Script {
namespace {
Q_LOGGING_CATEGORY(lcScriptComponent, "kelva.script")

bool IsLanguageClass(const TScriptHost &Host, const TScriptClass *Class) {
    if (!Class)
        return false;
    const TScriptSymbolEntry *s = Host.System().Find(Class->Name);
    return s && s->Type && s->Type->Class == Class;
}
} // namespace

TScriptComponent::TScriptComponent() = default;

TScriptComponent::~TScriptComponent() = default;

bool TScriptComponent::Compile() {
    // The old program goes before FHost is replaced below, because its HostUses carry raw
    // declaration pointers.
    FProgram.reset();
    FMessages.clear();
    FCompiled = false;
    FHost = std::make_unique<TScriptHost>(FUnits);
    if (OnCompImport)
        OnCompImport(*FHost);
    if (OnCompile)
        OnCompile(*this);
    TScriptCompileResult result = CompileScript(FScript, *FHost);
    FMessages = std::move(result.Messages);
    if (!result.Program)
        return false;
    FCompiled = true;
    for (const TScriptHostUse &use : result.Program->HostUses) {
        if (IsLanguageDeclaration(use) || (IsBound && IsBound(use)))
            continue;
        qCInfo(lcScriptComponent) << "not loaded, no binding for" << use.Name;
        return false;
    }
    FProgram = std::move(result.Program);
    return true;
}

bool TScriptComponent::AddRegisteredVariable(const QString &Name, const QString &ClassName) {
    return FHost && FHost->AddRegisteredVariable(Name, ClassName);
}

bool TScriptComponent::IsLanguageDeclaration(const TScriptHostUse &Use) const {
    switch (Use.Kind) {
    case TScriptHostUse::TKind::Class:
        return IsLanguageClass(*FHost, static_cast<const TScriptClass *>(Use.Declaration));
    case TScriptHostUse::TKind::Property:
        return IsLanguageClass(*FHost,
                               static_cast<const TScriptProperty *>(Use.Declaration)->Owner);
    case TScriptHostUse::TKind::Routine: {
        const auto *routine = static_cast<const TScriptRoutine *>(Use.Declaration);
        if (routine->Owner)
            return IsLanguageClass(*FHost, routine->Owner);
        // Overloads share one entry, so the routine is looked for by address among them.
        const TScriptSymbolEntry *s = FHost->System().Find(routine->Name);
        return s && std::find(s->Routines.begin(), s->Routines.end(), routine) != s->Routines.end();
    }
    // A variable is never the language's own; only IsBound can accept it.
    case TScriptHostUse::TKind::Variable:
        break;
    }
    return false;
}

} // namespace Script
