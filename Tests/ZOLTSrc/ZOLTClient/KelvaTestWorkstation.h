#pragma once

#include "KelvaSvcTestDouble.h"

#include "uClientConsts.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The workstation the product's globals start on in a test: a runtime folder of its own (0700,
// where the client looks for the local client service's socket), a program folder, and the
// service's in-process stand-in serving there.
class TKelvaTestWorkstation {
public:
    TKelvaTestWorkstation()
        : FRuntime("XDG_RUNTIME_DIR", QFile::encodeName(FDir.filePath(QStringLiteral("run")))) {
        QDir().mkpath(FDir.filePath(QStringLiteral("run")));
        QFile::setPermissions(FDir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
        QDir().mkpath(ProgramFolder());
        SetClientProgramFolder(ProgramFolder());
        FService = std::make_unique<TKelvaSvcDouble>(
            LocalServiceSocketPath(QStringLiteral("KelvaroService")));
    }
    ~TKelvaTestWorkstation() {
        FService.reset();
        SetClientProgramFolder(QString());
    }
    TKelvaTestWorkstation(const TKelvaTestWorkstation &) = delete;
    TKelvaTestWorkstation &operator=(const TKelvaTestWorkstation &) = delete;

    QString ProgramFolder() const { return FDir.filePath(QStringLiteral("program")); }
    TKelvaSvcDoubleState &Service() { return FService->State(); }

private:
    QTemporaryDir FDir;
    ScopedEnv FRuntime;
    std::unique_ptr<TKelvaSvcDouble> FService;
};
