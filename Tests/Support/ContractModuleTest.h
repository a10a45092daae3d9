#pragma once

// A module's contract as the tests see it: held by a module of its own (as the module that
// ships it holds it), found through the remote-object registries only while it is loaded.

#include "RO/RO.h"

#include <QLibrary>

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
