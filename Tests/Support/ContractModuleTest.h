#pragma once

// A module's contract as the tests see it: held by a module of its own (as the module that
// ships it holds it), found through the remote-object registries only while it is loaded. A
// server's answers are made by hand here too.

#include "RO/RO.h"

#include <QByteArray>
#include <QLibrary>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// The module at Path, loaded for a suite's tests:
//     inline constexpr char FooModulePath[] = KVFOOMODULE_PATH;
//     using FooContractTest = TContractModuleTest<FooModulePath>;
template <const char *Path> class TContractModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Module() = new QLibrary(QString::fromUtf8(Path));
        ASSERT_TRUE(Module()->load()) << Module()->errorString().toStdString();
    }
    static void TearDownTestSuite() {
        Module()->unload();
        delete Module();
        Module() = nullptr;
    }
    static QLibrary *&Module() {
        static QLibrary *module = nullptr;
        return module;
    }

    // The registered class of the name; a failed check when there is none.
    static const TClassInfo &Class(const QString &name) {
        const TClassInfo *cls = FindROClass(name);
        EXPECT_NE(cls, nullptr) << name.toStdString() << " is not registered";
        return cls ? *cls : TROComplexType::StaticClassInfo();
    }
    static std::unique_ptr<TROComplexType> Create(const QString &name) {
        return ROCreateInstance(Class(name));
    }
};

// The names of every class registered now.
inline QSet<QString> RegisteredROClassNames() {
    QSet<QString> names;
    for (const TClassInfo *cls : RegisteredROClasses())
        names.insert(cls->ClassName());
    return names;
}

// A server's answer to an operation with a fault of the registered exception class.
inline QByteArray ServerFaultAnswer(const QString &library, const QString &service,
                                    const QString &operation, const QString &className,
                                    const QString &message) {
    const TROExceptionFactory factory = FindExceptionClass(className);
    EXPECT_NE(factory, nullptr) << className.toStdString();
    if (!factory)
        return {};
    const std::unique_ptr<EROException> error = factory(message);
    const TInterfacePtr<IROMessage> server(NewInterfaced<TROBinMessage>());
    server->InitializeExceptionMessage(nullptr, library, service, operation, *error);
    server->Finalize();
    return server->ToBytes();
}

// What the client makes of an answer: "Class: message" of what reading it raises, "unregistered
// Class: message" for a class no contract of the process registers.
inline QString RaisedByAnswer(const QByteArray &answer) {
    const TInterfacePtr<IROMessage> client(NewInterfaced<TROBinMessage>());
    try {
        client->ReadFromBytes(answer);
    } catch (const EROUnregisteredServerException &e) {
        return QStringLiteral("unregistered %1: %2").arg(e.ServerClassName(), e.ServerMessage());
    } catch (const EROException &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("nothing raised");
}
