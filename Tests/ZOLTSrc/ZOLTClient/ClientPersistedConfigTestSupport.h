#pragma once

#include "uClientConsts.h"
#include "uClientPersistedConfig.h"
#include "uKelvaWorkstation.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A workstation of the test's own: a runtime folder (0700, as the user's XDG_RUNTIME_DIR, where
// the client looks for the local client service's socket) and the program folder.
class ClientWorkstationTest : public ::testing::Test {
protected:
    ClientWorkstationTest()
        : FRuntime("XDG_RUNTIME_DIR", QFile::encodeName(Folder("run"))) {
        QDir().mkpath(Folder("run"));
        QFile::setPermissions(Folder("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QDir().mkpath(ProgramFolder());
        SetClientProgramFolder(ProgramFolder());
    }
    ~ClientWorkstationTest() override { SetClientProgramFolder(QString()); }

    QString Folder(const char *Name) const { return FDir.filePath(QLatin1String(Name)); }
    QString ProgramFolder() const { return Folder("program"); }

    // A configuration linked to the service of this workstation, read whole.
    static std::unique_ptr<TClientPersistedConfig> NewConfig() {
        TKelvaClientServiceLink Link;
        Link.SetupNamedPipeToService();
        return Link.NewPersistedConfig(nullptr);
    }

    QTemporaryDir FDir;
    ScopedEnv FRuntime;
};
