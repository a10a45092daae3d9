#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QString>

// Names of new temporary files and new temporary folders. A file is created empty, 0600, with
// an exclusive create, so its name stays the caller's until the caller deletes it; a folder is
// created 0700, so the files of one run are the user's alone.
class KVCORE_EXPORT TZOLTTempFileLib : public TObject {
public:
    TZOLTTempFileLib();
    ~TZOLTTempFileLib() override;

    // Always ends with "/"; the temporary folder (ZOLTLib::TempDirectory) until set.
    const QString &DefaultTempPath() const { return FDefaultTempPath; }
    void SetDefaultTempPath(const QString &Value);

    // A new empty file "tmpXXXXXX.tmp" in DefaultTempPath; its full path.
    QString MakeTempFile();
    QString MakeTempFileInSpecificDir(const QString &Dir);
    // A new folder named by a GUID under the temporary folder (never under DefaultTempPath),
    // ending with "/".
    QString MakeTempDir();

private:
    QString FDefaultTempPath;
};

// The process's instance.
KVCORE_EXPORT TZOLTTempFileLib &ZOLTTempFileLib();
