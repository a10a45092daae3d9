#pragma once

#include "RTL/SysUtils.h"

#include <QString>

#include <functional>
#include <string>

// What a call raised, as "Class: message"; "no exception" where it raised nothing.
template <class F> QString MessageOf(F Call) {
    try {
        Call();
    } catch (const Exception &E) {
        return E.ClassName() + QStringLiteral(": ") + E.Message();
    }
    return QStringLiteral("no exception");
}

// The message of the E a call raised; "<no exception>" where it raised nothing.
template <class E> QString MessageOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// The message of the E a call raised; "(nothing raised)" where it raised nothing.
template <class E = Exception> QString RaisedMessage(const std::function<void()> &Action) {
    try {
        Action();
    } catch (const E &Error) {
        return Error.Message();
    }
    return QStringLiteral("(nothing raised)");
}

// The same as a standard string, for expectations written against string literals.
inline std::string Raised(const std::function<void()> &Action) {
    try {
        Action();
    } catch (const Exception &E) {
        return E.Message().toStdString();
    }
    return "(nothing raised)";
}

// What a call raised, as "Class: message"; "no error" where it raised nothing.
inline QString ErrorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("no error");
}
