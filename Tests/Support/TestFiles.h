#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

// Sets an environment variable for a scope and puts back what was there (or nothing).
class ScopedEnv {
public:
    ScopedEnv(const char *Name, const QByteArray &Value)
        : FName(Name) {
        if (qEnvironmentVariableIsSet(Name))
            FOld = qgetenv(Name);
        qputenv(Name, Value);
    }
    ~ScopedEnv() {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *FName;
    std::optional<QByteArray> FOld;
};

// A file's permission bits, -1 where it cannot be read.
inline int ModeOf(const QString &Path) {
    struct stat Info {};
    if (::stat(QFile::encodeName(Path).constData(), &Info) != 0)
        return -1;
    return int(Info.st_mode & 0777);
}

// Makes the file's folder; a file that cannot be written fails the test.
inline void WriteFile(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
    File.write(Bytes);
}

inline QByteArray ReadFile(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}
