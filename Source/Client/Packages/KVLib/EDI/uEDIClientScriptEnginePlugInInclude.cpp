#include "uEDIClientScriptEnginePlugInInclude.h"

#include "Script/ScriptComponent.h"

#include "Log/CodeSite.h"

TEDIClientScriptEnginePlugIn::TEDIClientScriptEnginePlugIn(
    IEDIClientScriptEngineCallback *aCallback)
    : Callback(aCallback) {}

TEDIClientScriptEnginePlugIn::~TEDIClientScriptEnginePlugIn() = default;

TEDIClientScriptEnginePlugInWrapper::TEDIClientScriptEnginePlugInWrapper() = default;

TEDIClientScriptEnginePlugInWrapper::~TEDIClientScriptEnginePlugInWrapper() = default;

TEDIClientScriptEnginePlugInClass TEDIClientScriptEnginePlugInWrapper::PlugInClass() const {
    return nullptr;
}

TEDIClientScriptPlugInWrapperList::TEDIClientScriptPlugInWrapperList() = default;

TEDIClientScriptPlugInWrapperList::~TEDIClientScriptPlugInWrapperList() = default;

void TEDIClientScriptPlugInWrapperList::CreateInstances(
    TZOLTScriptEnginePlugInList &OwnerList, IEDIClientScriptEngineCallback *Callback) const {
    for (int i = 0; i < Count(); ++i) {
        const auto *Wrapper = dynamic_cast<const TEDIClientScriptEnginePlugInWrapper *>(Items(i));
        if (const TEDIClientScriptEnginePlugInClass Class =
                Wrapper ? Wrapper->PlugInClass() : nullptr)
            OwnerList.Add(Class(Callback));
    }
}

TEDIClientScriptDeclarationsCompileWrapper::TEDIClientScriptDeclarationsCompileWrapper(
    TEDIClientScriptDeclarations Declarations)
    : FDeclarations(std::move(Declarations)) {}

TEDIClientScriptDeclarationsCompileWrapper::~TEDIClientScriptDeclarationsCompileWrapper() = default;

void TEDIClientScriptDeclarationsCompileWrapper::Compile(Script::TScriptComponent &Script) {
    TEDIClientScriptEnginePlugInWrapper::Compile(Script);
    if (!FDeclarations.VariableName.isEmpty())
        Script.AddRegisteredVariable(FDeclarations.VariableName, FDeclarations.ClassName);
}

void TEDIClientScriptDeclarationsCompileWrapper::CompileImport(Script::TScriptHost &Compiler) {
    TEDIClientScriptEnginePlugInWrapper::CompileImport(Compiler);
    for (const QString &Type : FDeclarations.Types)
        Compiler.AddType(Type);
    if (!FDeclarations.ClassName.isEmpty() &&
        Compiler.AddClass(FDeclarations.ClassName, QStringLiteral("TObject")))
        for (const QString &Method : FDeclarations.Methods)
            Compiler.AddMethod(FDeclarations.ClassName, Method);
    for (const auto &[Name, Value] : FDeclarations.Constants)
        Compiler.AddConstant(QStringLiteral("%1 = '%2'")
                                 .arg(Name, QString(Value).replace('\'', QLatin1String("''"))));
    for (const QString &Function : FDeclarations.Functions)
        Compiler.AddFunction(Function);
}
