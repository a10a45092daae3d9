#pragma once

// An in-process stand-in for the local client service: the KelvaSvc contract served on a local
// socket from a thread of its own, the lists kept in memory as the service keeps them in its
// file. A data list read answers the request's items with the stored values of those that are
// stored, the defaults of the others.

#include "KelvaSvcLib_Intf.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <future>
#include <memory>
#include <vector>

struct TKelvaSvcDoubleState {
    QMutex Lock;
    QStringList Modules;
    // List name (as given) -> item name -> value.
    QMap<QString, QMap<QString, QString>> DataLists;
    // What the last data-list write carried, item by item (name, encrypted flag).
    QMap<QString, bool> LastWriteEncrypted;
    std::vector<std::unique_ptr<TZOLTConnectionMW>> Connections;
    std::vector<std::unique_ptr<TZOLTScannerSettingMW>> ScannerSettings;
    int DataListWrites = 0;
    int Calls = 0;
};

class TKelvaSvcDouble : public QThread {
public:
    // Serves SocketPath (a socket file's full path) until destroyed.
    explicit TKelvaSvcDouble(const QString &SocketPath);
    ~TKelvaSvcDouble() override;

    TKelvaSvcDoubleState &State() { return *FState; }

protected:
    void run() override;

private:
    QString FSocketPath;
    std::shared_ptr<TKelvaSvcDoubleState> FState;
    std::promise<void> FReady;
};
