#pragma once

#include "Log/CodeSite.h"
#include "Log/CodeSiteDestination.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Sends the process's log to a file in a folder of its own while it lives, for tests that read
// what was logged; the destination it replaced comes back after.
class TTestLogFile {
public:
    TTestLogFile() {
        TCodeSiteLogFileOptions Options;
        Options.Active = true;
        Options.FilePath = FDir.path();
        Options.FileName = QStringLiteral("test.log");
        FDestination->SetLogFile(Options);
        FPrevious = CodeSiteManager().DefaultDestination();
        CodeSiteManager().SetDefaultDestination(FDestination);
    }
    ~TTestLogFile() { CodeSiteManager().SetDefaultDestination(FPrevious); }
    TTestLogFile(const TTestLogFile &) = delete;
    TTestLogFile &operator=(const TTestLogFile &) = delete;

    // The file as written so far; empty before the first entry.
    QByteArray ReadAll() const {
        QFile File(FDestination->LogFileFullName());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

private:
    QTemporaryDir FDir;
    std::shared_ptr<TCodeSiteDestination> FDestination = std::make_shared<TCodeSiteDestination>();
    std::shared_ptr<TCodeSiteDestination> FPrevious;
};
