/*
 * Answers questions about the types, routines and classes that a compiled script refers to. The
 * ordinal and integer tests first reduce a subrange to its base through Ordinal, so a subrange
 * passes wherever its base would. Class lookups start at the class itself and climb the Parent
 * chain, so the nearest declaration is met first. Name lookups ignore case, as Pascal does, and
 * report a miss with -1, null or an empty list.
 */
#include "Script/ScriptProgram.h"

namespace Script {

bool TScriptType::IsOrdinal() const {
    switch (Ordinal()->Kind) {
    case TScriptTypeKind::Integer:
    case TScriptTypeKind::Int64:
    case TScriptTypeKind::Byte:
    case TScriptTypeKind::Word:
    case TScriptTypeKind::Cardinal:
    case TScriptTypeKind::Char:
    case TScriptTypeKind::Boolean:
    case TScriptTypeKind::Enum:
        return true;
    default:
        return false;
    }
}

bool TScriptType::IsInteger() const {
    switch (Ordinal()->Kind) {
    case TScriptTypeKind::Integer:
    case TScriptTypeKind::Int64:
    case TScriptTypeKind::Byte:
    case TScriptTypeKind::Word:
    case TScriptTypeKind::Cardinal:
        return true;
    default:
        return false;
    }
}

// Steps down one level for a subrange. Other types, and a subrange without a BaseType, answer
// themselves, so the result is never null.
const TScriptType *TScriptType::Ordinal() const {
    return Kind == TScriptTypeKind::Subrange && BaseType ? BaseType : this;
}

int TScriptType::FieldIndex(const QString &name) const {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TScriptType::DisplayName() const {
    if (!Name.isEmpty())
        return Name;
    // An anonymous type is spelled out from its parts, recursively: a static array over 1..3 of a
    // type named Byte reads "array[1..3] of Byte".
    switch (Kind) {
    case TScriptTypeKind::DynArray:
    case TScriptTypeKind::OpenArray:
        return QStringLiteral("array of ") + (BaseType ? BaseType->DisplayName() : QString());
    case TScriptTypeKind::ArrayOfConst:
        return QStringLiteral("array of const");
    case TScriptTypeKind::StaticArray:
        return QStringLiteral("array[%1..%2] of %3")
            .arg(Low)
            .arg(High)
            .arg(BaseType ? BaseType->DisplayName() : QString());
    case TScriptTypeKind::Set:
        return QStringLiteral("set of ") + (BaseType ? BaseType->DisplayName() : QString());
    case TScriptTypeKind::Subrange:
        return QStringLiteral("%1..%2").arg(Low).arg(High);
    case TScriptTypeKind::Nil:
        return QStringLiteral("nil");
    default:
        return QStringLiteral("?");
    }
}

QString TScriptRoutine::QualifiedName() const {
    return Owner ? Owner->Name + '.' + Name : Name;
}

// A class counts as its own ancestor, so type tests accept an exact match as well as a descendant.
// A null ancestor gives false.
bool TScriptClass::InheritsFrom(const TScriptClass *ancestor) const {
    for (const TScriptClass *c = this; c; c = c->Parent)
        if (c == ancestor)
            return true;
    return false;
}

std::vector<const TScriptRoutine *> TScriptClass::FindMethods(const QString &name) const {
    // The nearest class declaring the name hides its ancestors' members of that name, unless
    // they are overloads.
    std::vector<const TScriptRoutine *> found;
    for (const TScriptClass *c = this; c; c = c->Parent) {
        bool here = false;
        bool overload = false;
        for (const auto &m : c->Methods)
            if (m->Name.compare(name, Qt::CaseInsensitive) == 0) {
                found.push_back(m.get());
                here = true;
                overload = overload || m->Overload;
            }
        // One method marked Overload among those found in this class is enough to keep the walk
        // going to the parent.
        if (here && !overload)
            break;
    }
    return found;
}

// A property redeclared in a descendant wins over the ancestor's, because the walk returns at the
// first match.
const TScriptProperty *TScriptClass::FindProperty(const QString &name) const {
    for (const TScriptClass *c = this; c; c = c->Parent)
        for (const auto &p : c->Properties)
            if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
                return p.get();
    return nullptr;
}

const TScriptProperty *TScriptClass::DefaultProperty() const {
    for (const TScriptClass *c = this; c; c = c->Parent)
        for (const auto &p : c->Properties)
            if (p->Default)
                return p.get();
    return nullptr;
}

TScriptExpr::~TScriptExpr() = default;
TScriptStmt::~TScriptStmt() = default;
TScriptProgram::TScriptProgram() = default;
TScriptProgram::~TScriptProgram() = default;

} // namespace Script
