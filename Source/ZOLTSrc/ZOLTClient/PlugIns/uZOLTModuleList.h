#pragma once

#include "KVLibGlobal.h"

#include "RTL/Strings.h"

#include <QStringList>

// The module files a workstation runs: one file name a line, without folder. Its storage is a
// descendant's.
class KVLIB_EXPORT TZOLTModuleList : public TStringList {
public:
    TZOLTModuleList();
    ~TZOLTModuleList() override;

    // Fills the list from its storage.
    virtual void ReadModuleList() = 0;
    // Stores the list.
    virtual void WriteModuleList() = 0;

    // Clears this list and copies the other's lines.
    void CopyValuesFrom(const TZOLTModuleList &ModuleList);
};

// A module list stored in memory: what the workstation configuration hands out until its own
// storage exists, and what tests use. Stored is what was last written.
class KVLIB_EXPORT TZOLTModuleListMemory : public TZOLTModuleList {
public:
    TZOLTModuleListMemory();
    explicit TZOLTModuleListMemory(const QStringList &AStored);
    ~TZOLTModuleListMemory() override;

    void ReadModuleList() override;
    void WriteModuleList() override;

    QStringList Stored;
    int WriteCount = 0;
};
