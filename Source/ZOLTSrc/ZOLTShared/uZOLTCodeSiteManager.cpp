/*
 * Keeps a mutex-guarded list of logger pointers and passes colours and the viewer's address on to
 * the loggers in it. Colours are remembered and given to loggers added later; the address is not,
 * so ConnectUsingTcp reaches only the loggers registered at the time of the call.
 */
#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <algorithm>

TZOLTCodeSiteManager::TZOLTCodeSiteManager() {
    // The default logger goes in first and so starts at index 0.
    Add(&CodeSite());
}

TZOLTCodeSiteManager::~TZOLTCodeSiteManager() = default;

int TZOLTCodeSiteManager::Add(TCodeSiteLogger *CS) {
    std::lock_guard Lock(FMutex);
    CS->SetCategoryColor(FCategoryColor);
    CS->SetCategoryFontColor(FCategoryFontColor);
    // Duplicates are not filtered out: a logger added twice is listed twice, and one Remove takes
    // away one entry.
    FItems.push_back(CS);
    return int(FItems.size()) - 1;
}

void TZOLTCodeSiteManager::Remove(TCodeSiteLogger *CS) {
    std::lock_guard Lock(FMutex);
    const auto Found = std::find(FItems.begin(), FItems.end(), CS);
    // An unknown logger is ignored. Removing one moves the later ones down, so an index returned
    // by Add can go stale.
    if (Found != FItems.end())
        FItems.erase(Found);
}

int TZOLTCodeSiteManager::Count() const {
    std::lock_guard Lock(FMutex);
    return int(FItems.size());
}

TCodeSiteLogger *TZOLTCodeSiteManager::Items(int Index) const {
    std::lock_guard Lock(FMutex);
    if (Index < 0 || Index >= int(FItems.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

int TZOLTCodeSiteManager::IndexOf(const TCodeSiteLogger *CS) const {
    std::lock_guard Lock(FMutex);
    const auto Found = std::find(FItems.begin(), FItems.end(), CS);
    return Found == FItems.end() ? -1 : int(Found - FItems.begin());
}

std::vector<TCodeSiteLogger *> TZOLTCodeSiteManager::Loggers() const {
    std::lock_guard Lock(FMutex);
    return FItems;
}

void TZOLTCodeSiteManager::ConnectUsingTcp() {
    ConnectUsingTcp(CodeSiteDefaultTcpHost(), CodeSiteDefaultTcpPort);
}

void TZOLTCodeSiteManager::ConnectUsingTcp(const QString &TCPHost, quint16 TCPPort) {
    // Loops over a copy, so the mutex is free while the connections are made.
    for (TCodeSiteLogger *Each : Loggers())
        Each->ConnectUsingTcp(TCPHost, TCPPort);
}

TColor TZOLTCodeSiteManager::CategoryColor() const {
    std::lock_guard Lock(FMutex);
    return FCategoryColor;
}

void TZOLTCodeSiteManager::SetCategoryColor(TColor Value) {
    std::lock_guard Lock(FMutex);
    FCategoryColor = Value;
    // Runs under the mutex, which is not recursive, so a logger's setter must not call back into
    // the manager.
    for (TCodeSiteLogger *Each : FItems)
        Each->SetCategoryColor(Value);
}

TColor TZOLTCodeSiteManager::CategoryFontColor() const {
    std::lock_guard Lock(FMutex);
    return FCategoryFontColor;
}

void TZOLTCodeSiteManager::SetCategoryFontColor(TColor Value) {
    std::lock_guard Lock(FMutex);
    FCategoryFontColor = Value;
    for (TCodeSiteLogger *Each : FItems)
        Each->SetCategoryFontColor(Value);
}

TZOLTCodeSiteManager &ZOLTCodeSiteManager() {
    static TZOLTCodeSiteManager Manager;
    return Manager;
}
