#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTLib.h"

#include "RTL/Objects.h"

#include <QString>

#include <mutex>
#include <vector>

class TCodeSiteLogger;

// The loggers of the process (not owned), so that one call points them all at the same viewer
// and gives them the same category colours. Every logger already shares the connection of its
// host and port with the others.
class KVCORE_EXPORT TZOLTCodeSiteManager : public TObject {
public:
    // Registers the default logger.
    TZOLTCodeSiteManager();
    TZOLTCodeSiteManager(const TZOLTCodeSiteManager &) = delete;
    TZOLTCodeSiteManager &operator=(const TZOLTCodeSiteManager &) = delete;
    ~TZOLTCodeSiteManager() override;

    // Gives the logger the manager's category colours; returns its index.
    int Add(TCodeSiteLogger *CS);
    // For a unit's finalisation, before its logger is freed.
    void Remove(TCodeSiteLogger *CS);
    int Count() const;
    TCodeSiteLogger *Items(int Index) const;
    int IndexOf(const TCodeSiteLogger *CS) const;

    // Every registered logger connects to the viewer there; without arguments the local
    // computer's, localhost:3434.
    void ConnectUsingTcp();
    void ConnectUsingTcp(const QString &TCPHost, quint16 TCPPort);

    TColor CategoryColor() const;
    // Stores the colour and gives it to every registered logger.
    void SetCategoryColor(TColor Value);
    TColor CategoryFontColor() const;
    void SetCategoryFontColor(TColor Value);

private:
    std::vector<TCodeSiteLogger *> Loggers() const;

    mutable std::mutex FMutex;
    std::vector<TCodeSiteLogger *> FItems;
    TColor FCategoryColor = 0;
    TColor FCategoryFontColor = 0;
};

// The process's manager, made on first use.
KVCORE_EXPORT TZOLTCodeSiteManager &ZOLTCodeSiteManager();
