#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class TProcesses;
class TROEventReceiver;
class TUpdateEvtHandler;
class IROMessage;
class IROTransportChannel;
template <class T> class TInterfacePtr;

// The update status window: connects to the updater's socket, shows its progress events, and
// when the update has ended starts the client again with the window's own command line, the
// new version after a finished update, the installed one after a failed one.
class TfrmMain : public QWidget {
public:
    // Params: this program's command line without the program, passed on to the client.
    explicit TfrmMain(const QStringList &Params, QWidget *Parent = nullptr);
    ~TfrmMain() override;

    QLabel *lblStatusMsg() const { return FStatusMsg; }
    QProgressBar *prgProgress() const { return FProgress; }
    QTimer *tmrStartup() const { return FStartup; }
    QTimer *tmrShutdown() const { return FShutdown; }
    TROEventReceiver &EventReceiver() const { return *FEventReceiver; }
    // The socket the window reaches the updater on.
    QString PipeName() const { return FPipeName; }

    // The connection: attempts and the pause between them (10 and 1000 ms).
    int ConnectAttempts = 10;
    int ConnectPause = 1000;
    // Programs are started through this (the process library's RunExecutable by default).
    std::function<bool(const QString &Program, const QStringList &Params, const QString &Folder)>
        OnRunProgram;
    // The updater could not be reached: the message box, then the end of the program.
    std::function<void()> OnNotRunning;
    // tmrShutdown ends the program through this (QApplication::quit by default).
    std::function<void()> OnShutdown;

    // The events of the updater.
    void UpdateProgress(int Progress, const QString &StatusMsg);
    void UpdateFinished(TProcesses *ProcessesToRestart);
    void UpdateFailed(const QString &ErrorMsg);

    // What tmrStartup runs: connects and registers for the events.
    void StartUp();
    bool Connected() const { return FConnected; }

private:
    bool TryConnect();
    void RunClient();

    QStringList FParams;
    QString FPipeName;
    QString FProgramFolder;
    QLabel *FStatusMsg = nullptr;
    QProgressBar *FProgress = nullptr;
    QTimer *FStartup = nullptr;
    QTimer *FShutdown = nullptr;
    std::unique_ptr<TInterfacePtr<IROTransportChannel>> FChannel;
    std::unique_ptr<TInterfacePtr<IROMessage>> FMessage;
    std::unique_ptr<TROEventReceiver> FEventReceiver;
    TUpdateEvtHandler *FHandler = nullptr;
    bool FConnected = false;
};

// The client program of the program folder.
inline constexpr const char *KelvaClientProgram = "Kelva";
