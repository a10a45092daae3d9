#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

enum class TZOLTDLLType { dtDLL, dtPackage };

// One loaded file. DLLName is kept exactly as it was passed to Add.
class KVLIB_EXPORT TZOLTDLLItem : public TObject {
public:
    TZOLTDLLItem();
    ~TZOLTDLLItem() override;

    void IncDLLFormCount() { ++DLLFormCount; }
    void DecDLLFormCount() { --DLLFormCount; }

    void *DLLHandle = nullptr;
    QString DLLName;
    std::int32_t DLLFormCount = 0;
    TZOLTDLLType DLLType = TZOLTDLLType::dtDLL;
};

class TZOLTDLLManager;

// One deferred unload. The caller that dropped the last reference may still be running code of
// that very library or hold its interfaces, so the library goes only once the message loop runs
// again.
class KVLIB_EXPORT TFreeDLL : public TObject {
public:
    using TFreeDLLDone = std::function<void(TFreeDLL *)>;

    // Manager: whose entry is removed when the unload runs; the unload only unloads once the
    // manager is gone.
    explicit TFreeDLL(TZOLTDLLManager *Manager);
    ~TFreeDLL() override;

    // Starts the 10 ms timer and sleeps that long, so the unload is due at the next message
    // processing.
    void FreeDLL(void *ADLLInstance, TFreeDLLDone AFreeDLLDone, bool Package);

    void *DLLInstance = nullptr;
    bool IsPackage = false;
    TFreeDLLDone FreeDLLDone;

private:
    void tmrFreeDLLTimer();

    std::weak_ptr<TZOLTDLLManager *> FManager;
    std::unique_ptr<QTimer> tmrFreeDLL;
};

// Loads the plug-in files (the program itself, the shared library, the modules) for the plug-in
// manager, counts their users and unloads a file when its count drops to zero. Names are
// compared exactly.
class KVLIB_EXPORT TZOLTDLLManager : public TObject {
public:
    TZOLTDLLManager();
    TZOLTDLLManager(const TZOLTDLLManager &) = delete;
    TZOLTDLLManager &operator=(const TZOLTDLLManager &) = delete;
    // Files still loaded are warned about and unloaded.
    ~TZOLTDLLManager() override;

    // True when the file is loaded, now or before. The running program's own file is opened as
    // the program itself. A package that cannot be loaded raises the loader's error; a plain
    // library raises "Could not load %s" only with FailIfNotExist.
    bool Add(const QString &DLLName, bool FailIfNotExist, TZOLTDLLType ADLLType);
    bool AddPackage(const QString &PackName, bool FailIfNotExist);
    bool AddDLL(const QString &DLLName);

    // Unknown handles and names are ignored. Raising a count to above zero before a scheduled
    // unload has run keeps the file loaded.
    void IncDLLFormCount(void *DLLHandle);
    void DecDLLFormCount(void *DLLHandle);
    void RemoveDLL(void *DLLHandle);
    void RemoveDLLByName(const QString &DLLName);
    void UnloadAll();

    void *GetHandle(const QString &DLLName) const;
    QString GetDLLNameByHandle(void *DLLHandle) const;
    TZOLTDLLItem *FindDLLByName(const QString &DLLName) const;
    TZOLTDLLItem *FindDLLByHandle(void *DLLHandle) const;
    int GetIndexByName(const QString &DLLName) const;
    int GetIndexByHandle(void *DLLHandle) const;

    int Count() const { return int(FDLLList.size()); }
    TZOLTDLLItem *Items(int Index) const { return FDLLList.at(std::size_t(Index)).get(); }

    // The address of an export of that very file, or nullptr. A plain symbol look-up would
    // also search the libraries the file depends on and hand back their export of that name
    // (every module links the shared library, which exports the plug-in entry itself).
    static void *GetOwnProcAddress(void *DLLHandle, const QString &ProcName);

private:
    friend class TFreeDLL;
    // The unload ran: the entry of that handle goes; false when there was none.
    bool DeleteEntry(void *DLLHandle);

    std::vector<std::unique_ptr<TZOLTDLLItem>> FDLLList;
    // Pending unloads hold it weakly, to learn whether the manager still exists.
    std::shared_ptr<TZOLTDLLManager *> FAlive;
};
