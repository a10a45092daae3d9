#pragma once

// Test modules, a login and globals for tests of the plug-in system. The modules are built
// into a folder of their own; a test copies them into its temporary plug-in folder. A test
// target gets the module paths by linking KVTestPlugIns.

#include "PlugIns/TestPlugInShared.h"

#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"

#include "TestLogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <dlfcn.h>

namespace KVTestPlugIns {

inline QString PlugInAFile() {
    return QStringLiteral(KV_TEST_PLUGIN_A);
}
inline QString PlugInBFile() {
    return QStringLiteral(KV_TEST_PLUGIN_B);
}
inline QString NoEntryFile() {
    return QStringLiteral(KV_TEST_PLUGIN_NOENTRY);
}

// Copies a built module into Folder under Name; returns the new path.
inline QString CopyPlugIn(const QString &Source, const QString &Folder, const QString &Name) {
    const QString Target = QDir(Folder).filePath(Name);
    QFile::remove(Target);
    EXPECT_TRUE(QFile::copy(Source, Target)) << Source.toStdString();
    return Target;
}

// A file with the module extension that is no shared object.
inline QString WriteTextPlugIn(const QString &Folder, const QString &Name) {
    const QString Target = QDir(Folder).filePath(Name);
    QFile File(Target);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("This is not a module.\n");
    return Target;
}

// Whether the file is loaded in the process now (without loading it).
inline bool IsLoaded(const QString &FileName) {
    void *Handle = ::dlopen(QFile::encodeName(FileName).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!Handle)
        return false;
    ::dlclose(Handle);
    return true;
}

// One pass of the message loop, as the shut-down gives the deferred unloads.
inline void ProcessMessages() {
    QCoreApplication::processEvents();
}

// The login of the tests: the configuration list the test modules register into.
class TTestLogin : public TZOLTLogin {
protected:
    void InitConfig() override { AddConfig(QStringLiteral("Application")); }
};

// Globals with what the plug-in system reaches through them: the library manager, the plug-in
// manager and the login. Installed as the process's globals while they live.
class TTestGlobals : public TZOLTGlobals {
public:
    TTestGlobals()
        : TZOLTGlobals(nullptr, nullptr) {
        DLLManager = std::make_unique<TZOLTDLLManager>();
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
        Login.reset(OnNeedLogin());
        SetZOLTGlobals(this);
    }
    ~TTestGlobals() override {
        SetZOLTGlobals(nullptr);
        Login.reset();
        PlugInManager.reset();
        DLLManager.reset();
        // The unloads the library manager started when it went.
        ProcessMessages();
    }
    int NextAutonumberID(const QString &, const QString &) override { return 0; }

protected:
    TZOLTLogin *OnNeedLogin() override { return new TTestLogin; }
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &) override {}
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &) override {}
    TZOLTObjectManagerClient *OnNeedObjMan() override { return nullptr; }
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &) override {}
};

// The log of a test, in a file of its own folder.
class TTestLog : public TTestLogFile {
public:
    // The texts of the entries so far, without time, thread, category and kind.
    QStringList Texts() const {
        QStringList Result;
        for (const QByteArray &Line : ReadAll().split('\n')) {
            const QList<QByteArray> Fields = Line.split('\t');
            if (Fields.size() >= 5)
                Result.append(QString::fromUtf8(Fields.mid(4).join('\t')).trimmed());
        }
        return Result;
    }
};

} // namespace KVTestPlugIns
