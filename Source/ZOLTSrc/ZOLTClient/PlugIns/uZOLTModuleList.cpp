/*
 * Copies module lists entry by entry and offers a variant that reads from and writes to a string
 * list in memory.
 */
#include "uZOLTModuleList.h"

TZOLTModuleList::TZOLTModuleList() = default;
TZOLTModuleList::~TZOLTModuleList() = default;

void TZOLTModuleList::CopyValuesFrom(const TZOLTModuleList &ModuleList) {
    // Copying onto itself would clear the source before it is read.
    if (&ModuleList == this)
        return;
    BeginUpdate();
    Clear();
    for (int I = 0; I < ModuleList.Count(); ++I)
        Add(ModuleList.Strings(I));
    EndUpdate();
}

TZOLTModuleListMemory::TZOLTModuleListMemory() = default;

TZOLTModuleListMemory::TZOLTModuleListMemory(const QStringList &AStored)
    : Stored(AStored) {}

TZOLTModuleListMemory::~TZOLTModuleListMemory() = default;

void TZOLTModuleListMemory::ReadModuleList() {
    FromStringList(Stored);
}

// Replaces Stored entirely and counts the write.
void TZOLTModuleListMemory::WriteModuleList() {
    Stored = ToStringList();
    ++WriteCount;
}
