#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;

// One service the frame works on.
struct TZOLTServiceManagementService {
    // The row whose state decides which buttons are enabled (the first such row counts).
    bool Primary = false;
    QString ServiceName;
    // When set, the service is ServiceName + "_" + ServiceNameDist, and installs pass it on.
    QString ServiceNameDist;
    // The program file, in the base folder.
    QString FileNameNoPath;
    // Start and Stop act on it.
    bool IncludeInStart = false;

    QString EffectiveName() const;
};
using TZOLTServiceManagementServices = QList<TZOLTServiceManagementService>;

// What the frame asks of the system; the service and process libraries unless replaced.
struct TZOLTServiceManagementSystem {
    std::function<bool(const QString &ServiceName)> IsInstalled;
    std::function<bool(const QString &ServiceName)> IsRunning;
    std::function<bool(const QString &ServiceName)> Start;
    std::function<bool(const QString &ServiceName)> Stop;
    // Runs a command line and waits for it; false when it could not start.
    std::function<bool(const QString &CmdLine, std::uint32_t &ExitCode)> RunAndWait;
};

// Install, start, stop and uninstall buttons over a table of services.
class TfraZOLTServiceManagement : public QWidget {
public:
    explicit TfraZOLTServiceManagement(QWidget *Parent = nullptr);
    ~TfraZOLTServiceManagement() override;

    // Raises "Services array has no elements" for an empty table and
    // "Service EXE does not exist: " + the service name for a program missing from BaseFolder.
    void Init(const TZOLTServiceManagementServices &Services, const QString &BaseFolder);
    void RefreshServicesStatus();

    void bbnInstallSvcClick();
    void bbnStartSvcClick();
    void bbnStopSvcClick();
    void bbnUninstallSvcClick();

    QPushButton *bbnInstallSvc() const { return FInstall; }
    QPushButton *bbnStartSvc() const { return FStart; }
    QPushButton *bbnStopSvc() const { return FStop; }
    QPushButton *bbnUninstallSvc() const { return FUninstall; }

    TZOLTServiceManagementSystem System;

private:
    void RunSwitch(const QString &Switches, bool WhenInstalled);
    template <class F> void Busy(F &&Work);

    TZOLTServiceManagementServices FServices;
    QString FBaseFolder;
    QPushButton *FInstall = nullptr;
    QPushButton *FStart = nullptr;
    QPushButton *FStop = nullptr;
    QPushButton *FUninstall = nullptr;
};
