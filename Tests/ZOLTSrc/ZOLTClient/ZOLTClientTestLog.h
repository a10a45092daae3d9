#pragma once

#include "Log/CodeSite.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Sends every log entry of the process to a file of its own while it lives, and reads them
// back as "KIND text" lines ("MSG Free Login", "ENTER Finalize"), details left out.
class TLogCapture {
public:
    TLogCapture() {
        TCodeSiteLogFileOptions File;
        File.Active = true;
        File.FilePath = FDir.path();
        File.FileName = QStringLiteral("test.log");
        FDestination->SetLogFile(File);
        FPrevious = CodeSiteManager().DefaultDestination();
        CodeSiteManager().SetDefaultDestination(FDestination);
    }
    ~TLogCapture() { CodeSiteManager().SetDefaultDestination(FPrevious); }
    TLogCapture(const TLogCapture &) = delete;
    TLogCapture &operator=(const TLogCapture &) = delete;

    QStringList Entries() const {
        QFile File(FDestination->LogFileFullName());
        if (!File.open(QIODevice::ReadOnly))
            return {};
        QStringList Result;
        for (const QString &Line : QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'))) {
            if (Line.isEmpty() || Line.startsWith(QLatin1Char('\t')))
                continue;
            const QStringList Fields = Line.split(QLatin1Char('\t'));
            if (Fields.size() >= 5)
                Result << Fields[3] + QLatin1Char(' ') + Fields[4].trimmed();
        }
        return Result;
    }
    // The plain messages alone, in order.
    QStringList Messages() const {
        QStringList Result;
        for (const QString &Entry : Entries())
            if (Entry.startsWith(QLatin1String("MSG ")))
                Result << Entry.mid(4);
        return Result;
    }

private:
    QTemporaryDir FDir;
    std::shared_ptr<TCodeSiteDestination> FDestination = std::make_shared<TCodeSiteDestination>();
    std::shared_ptr<TCodeSiteDestination> FPrevious;
};

// Where each of several texts stands in a list, -1 for one that is missing.
inline QList<int> PositionsOf(const QStringList &List, const QStringList &Texts) {
    QList<int> Result;
    for (const QString &Text : Texts)
        Result << int(List.indexOf(Text));
    return Result;
}

// Whether the texts all occur in the list, in the order given.
inline bool InOrder(const QStringList &List, const QStringList &Texts) {
    qsizetype From = 0;
    for (const QString &Text : Texts) {
        From = List.indexOf(Text, From);
        if (From < 0)
            return false;
        ++From;
    }
    return true;
}
