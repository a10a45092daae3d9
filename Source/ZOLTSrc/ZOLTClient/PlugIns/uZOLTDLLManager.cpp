#include "uZOLTDLLManager.h"

#include "uZOLTLib.h"
#include "uZOLTSharedResourceStrings.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace {

QString HandleText(void *Handle) {
    return QString::number(reinterpret_cast<quintptr>(Handle));
}

bool IsRunningProgram(const QString &FileName) {
    struct stat File {
    }, Program{};
    return ::stat(QFile::encodeName(FileName).constData(), &File) == 0 &&
           ::stat("/proc/self/exe", &Program) == 0 && File.st_dev == Program.st_dev &&
           File.st_ino == Program.st_ino;
}

// Unloads that are waiting for their timer. They outlive the manager that started them, so
// they belong to no manager; the done callback frees them.
std::vector<std::unique_ptr<TFreeDLL>> &PendingFreeDLLs() {
    static std::vector<std::unique_ptr<TFreeDLL>> List;
    return List;
}

void FreeDLLDone(TFreeDLL *Done) {
    auto &List = PendingFreeDLLs();
    const auto It = std::find_if(List.begin(), List.end(),
                                 [Done](const auto &Pending) { return Pending.get() == Done; });
    if (It != List.end())
        List.erase(It);
}

} // namespace

TZOLTDLLItem::TZOLTDLLItem() = default;
TZOLTDLLItem::~TZOLTDLLItem() = default;

// TFreeDLL

TFreeDLL::TFreeDLL(TZOLTDLLManager *Manager)
    : tmrFreeDLL(std::make_unique<QTimer>()) {
    if (Manager)
        FManager = Manager->FAlive;
    tmrFreeDLL->setInterval(10);
    tmrFreeDLL->setSingleShot(true);
    // A coarse timer may fire up to 5% late, after the one message pass the shut-down gives it.
    tmrFreeDLL->setTimerType(Qt::PreciseTimer);
    QObject::connect(tmrFreeDLL.get(), &QTimer::timeout, [this] { tmrFreeDLLTimer(); });
}

TFreeDLL::~TFreeDLL() = default;

void TFreeDLL::FreeDLL(void *ADLLInstance, TFreeDLLDone AFreeDLLDone, bool Package) {
    DLLInstance = ADLLInstance;
    FreeDLLDone = std::move(AFreeDLLDone);
    IsPackage = Package;
    tmrFreeDLL->start();
    QThread::msleep(10);
}

void TFreeDLL::tmrFreeDLLTimer() {
    tmrFreeDLL->stop();
    bool Unload = true;
    if (const auto Manager = FManager.lock(); Manager && *Manager) {
        const TZOLTDLLItem *Item = (*Manager)->FindDLLByHandle(DLLInstance);
        // None: an earlier deferred unload of the same file has already run. A count raised
        // again since the unload was started: someone uses the file once more, so it stays.
        Unload = Item && Item->DLLFormCount <= 0;
        if (Unload) {
            CodeSite().Send(QStringLiteral("FreeDLL: ") + HandleText(DLLInstance) +
                            QLatin1Char(' ') + Item->DLLName);
            (*Manager)->DeleteEntry(DLLInstance);
        }
    }
    // A package's registrars unregister in their destructors when it is unloaded, as a
    // module's do: both are a real unload here.
    if (Unload)
        ZOLTLib::FreeDLL(DLLInstance);
    DLLInstance = nullptr;
    if (FreeDLLDone) {
        // Frees this object and its timer: nothing may touch either afterwards.
        const TFreeDLLDone Done = FreeDLLDone;
        Done(this);
    }
}

// TZOLTDLLManager

TZOLTDLLManager::TZOLTDLLManager()
    : FAlive(std::make_shared<TZOLTDLLManager *>(this)) {}

TZOLTDLLManager::~TZOLTDLLManager() {
    for (const auto &Item : FDLLList)
        CodeSite().SendWarning(QStringLiteral("WARNING! DLL not unloaded: ") + Item->DLLName);
    UnloadAll();
    // The unloads just started run after the manager is gone and then only unload.
    *FAlive = nullptr;
    FDLLList.clear();
}

bool TZOLTDLLManager::Add(const QString &DLLName, bool FailIfNotExist, TZOLTDLLType ADLLType) {
    if (FindDLLByName(DLLName))
        return true;
    ZOLTLib::HMODULE Handle = nullptr;
    if (!DLLName.isEmpty() && IsRunningProgram(DLLName)) {
        // A position-independent program cannot be opened by its name; it is asked as itself.
        Handle = ::dlopen(nullptr, RTLD_NOW);
    } else {
        ZOLTLib::LoadDLL(Handle, DLLName, FailIfNotExist, ADLLType == TZOLTDLLType::dtPackage);
    }
    if (!Handle)
        return false;
    auto Item = std::make_unique<TZOLTDLLItem>();
    Item->DLLHandle = Handle;
    Item->DLLName = DLLName;
    Item->DLLType = ADLLType;
    FDLLList.push_back(std::move(Item));
    return true;
}

bool TZOLTDLLManager::AddPackage(const QString &PackName, bool FailIfNotExist) {
    return Add(PackName, FailIfNotExist, TZOLTDLLType::dtPackage);
}

bool TZOLTDLLManager::AddDLL(const QString &DLLName) {
    return Add(DLLName, true, TZOLTDLLType::dtDLL);
}

void TZOLTDLLManager::IncDLLFormCount(void *DLLHandle) {
    if (TZOLTDLLItem *Item = FindDLLByHandle(DLLHandle))
        Item->IncDLLFormCount();
}

void TZOLTDLLManager::DecDLLFormCount(void *DLLHandle) {
    TZOLTDLLItem *Item = FindDLLByHandle(DLLHandle);
    if (!Item)
        return;
    Item->DecDLLFormCount();
    if (Item->DLLFormCount <= 0)
        RemoveDLL(DLLHandle);
}

void TZOLTDLLManager::RemoveDLL(void *DLLHandle) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("TZOLTDLLManager.RemoveDLL"));
    const TZOLTDLLItem *Item = FindDLLByHandle(DLLHandle);
    if (!Item)
        return;
    CodeSite().Send(QStringLiteral("TZOLTDLLManager.RemoveDLL: ") + Item->DLLName +
                    QStringLiteral(" Handle: ") + HandleText(DLLHandle));
    auto &Pending = PendingFreeDLLs();
    // One unload waiting for each entry of the handle is enough: it asks the count again when
    // it runs. One more would close the handle once too often after the manager is gone (and
    // then, maybe, another library that has got the same handle since).
    const auto Waiting = std::count_if(Pending.begin(), Pending.end(), [&](const auto &Free) {
        return Free->DLLInstance == DLLHandle;
    });
    const auto Entries = std::count_if(FDLLList.begin(), FDLLList.end(), [&](const auto &Entry) {
        return Entry->DLLHandle == DLLHandle;
    });
    if (Waiting >= Entries)
        return;
    Pending.push_back(std::make_unique<TFreeDLL>(this));
    Pending.back()->FreeDLL(DLLHandle, &FreeDLLDone, Item->DLLType == TZOLTDLLType::dtPackage);
}

void TZOLTDLLManager::RemoveDLLByName(const QString &DLLName) {
    if (const TZOLTDLLItem *Item = FindDLLByName(DLLName))
        RemoveDLL(Item->DLLHandle);
}

void TZOLTDLLManager::UnloadAll() {
    for (int I = Count() - 1; I >= 0; --I)
        RemoveDLL(FDLLList[std::size_t(I)]->DLLHandle);
}

void *TZOLTDLLManager::GetHandle(const QString &DLLName) const {
    const TZOLTDLLItem *Item = FindDLLByName(DLLName);
    return Item ? Item->DLLHandle : nullptr;
}

QString TZOLTDLLManager::GetDLLNameByHandle(void *DLLHandle) const {
    const TZOLTDLLItem *Item = FindDLLByHandle(DLLHandle);
    return Item ? Item->DLLName : QString();
}

TZOLTDLLItem *TZOLTDLLManager::FindDLLByName(const QString &DLLName) const {
    const int I = GetIndexByName(DLLName);
    return I < 0 ? nullptr : FDLLList[std::size_t(I)].get();
}

TZOLTDLLItem *TZOLTDLLManager::FindDLLByHandle(void *DLLHandle) const {
    const int I = GetIndexByHandle(DLLHandle);
    return I < 0 ? nullptr : FDLLList[std::size_t(I)].get();
}

int TZOLTDLLManager::GetIndexByName(const QString &DLLName) const {
    for (std::size_t I = 0; I < FDLLList.size(); ++I)
        if (FDLLList[I]->DLLName == DLLName)
            return int(I);
    return -1;
}

int TZOLTDLLManager::GetIndexByHandle(void *DLLHandle) const {
    if (!DLLHandle)
        return -1;
    for (std::size_t I = 0; I < FDLLList.size(); ++I)
        if (FDLLList[I]->DLLHandle == DLLHandle)
            return int(I);
    return -1;
}

bool TZOLTDLLManager::DeleteEntry(void *DLLHandle) {
    const int I = GetIndexByHandle(DLLHandle);
    if (I < 0)
        return false;
    FDLLList.erase(FDLLList.begin() + I);
    return true;
}

void *TZOLTDLLManager::GetOwnProcAddress(void *DLLHandle, const QString &ProcName) {
    void *Address = ZOLTLib::GetProcAddr(DLLHandle, ProcName, false);
    if (!Address)
        return nullptr;
    struct link_map *Own = nullptr;
    if (::dlinfo(DLLHandle, RTLD_DI_LINKMAP, &Own) != 0 || !Own)
        return nullptr;
    Dl_info Info{};
    struct link_map *Found = nullptr;
    if (::dladdr1(Address, &Info, reinterpret_cast<void **>(&Found), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return Found == Own ? Address : nullptr;
}
