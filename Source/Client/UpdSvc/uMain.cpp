#include "uMain.h"

#include "KelvaUpdLib_Intf.h"
#include "uClientConsts.h"
#include "uZOLTUpdateFiles.h"
#include "ZOLT.Processes.Lib.h"

#include "Log/CodeSite.h"
#include "RO/EventReceiver.h"
#include "RO/LocalSocketChannel.h"
#include "RO/Message.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// The window as the event receiver's handler of "UpdateEvt".
class TUpdateEvtHandler : public TInterfacedObject, public IUpdateEvt {
    KV_INTERFACES(TInterfacedObject, IUpdateEvt)
public:
    explicit TUpdateEvtHandler(TfrmMain *Window)
        : FWindow(Window) {}
    void UpdateProgress(qint32 Progress, const QString &StatusMsg) override {
        FWindow->UpdateProgress(Progress, StatusMsg);
    }
    void UpdateFinished(TProcesses *ProcessesToRestart) override {
        FWindow->UpdateFinished(ProcessesToRestart);
    }
    void UpdateFailed(const QString &ErrorMsg) override { FWindow->UpdateFailed(ErrorMsg); }

private:
    TfrmMain *FWindow;
};

namespace {

const QString SSinkName = QStringLiteral("UpdateEvt");

void ProcessMessagesFor(int Milliseconds) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    } while (timer.elapsed() < Milliseconds);
}

} // namespace

TfrmMain::TfrmMain(const QStringList &Params, QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , FParams(Params)
    , FProgramFolder(ClientProgramFolder()) {
    setWindowTitle(QStringLiteral("Kelvaro Update - Step 2 of 2"));
    setFixedSize(340, 143);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *top = new QLabel(QStringLiteral("Kelvaro Update"), this);
    top->setFixedHeight(80);
    top->setAlignment(Qt::AlignCenter);
    top->setAutoFillBackground(true);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    QFont big = top->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    top->setFont(big);
    layout->addWidget(top);

    FStatusMsg =
        new QLabel(QStringLiteral("Initializing communications with update service..."), this);
    FStatusMsg->setObjectName(QStringLiteral("lblStatusMsg"));
    FStatusMsg->setWordWrap(true);
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("prgProgress"));
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(8, 0, 8, 0);
    inner->addWidget(FStatusMsg);
    inner->addWidget(FProgress);
    layout->addLayout(inner);

    OnRunProgram = [](const QString &Program, const QStringList &Params, const QString &Folder) {
        return ZOLTProcessesLib::RunExecutable(nullptr, Program, Params, Folder, 1);
    };
    OnNotRunning = [] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Kelvaro Update Not Running"),
                        QStringLiteral("The Kelvaro Update does not appear to be running.  "
                                       "Please run Kelvaro as you normally would."));
        box.exec();
        QCoreApplication::quit();
    };
    OnShutdown = [] { QCoreApplication::quit(); };

    FPipeName = AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.NamedPipe));
    auto *channel = NewInterfaced<TROLocalSocketChannel>();
    channel->SetServerName(LocalServiceSocketPath(FPipeName));
    channel->SetConnectTimeOut(1000);
    channel->SetTimeOut(20000);
    FChannel = std::make_unique<TInterfacePtr<IROTransportChannel>>(channel);
    auto *message = NewInterfaced<TROBinMessage>();
    message->SetUseCompression(false);
    FMessage = std::make_unique<TInterfacePtr<IROMessage>>(message);
    FEventReceiver = std::make_unique<TROEventReceiver>();
    FEventReceiver->SetChannel(*FChannel);
    FEventReceiver->SetMessage(*FMessage);
    FEventReceiver->SetServiceName(QStringLiteral("UpdateSvc"));
    FEventReceiver->SetInterval(500);
    FEventReceiver->OnPollException = [](const Exception &e) {
        CodeSite().SendWarning(e.Message());
    };
    FHandler = NewInterfaced<TUpdateEvtHandler>(this);
    FHandler->_AddRef();
    CodeSite().Send(QStringLiteral("Using named pipe: ") + FPipeName);

    FStartup = new QTimer(this);
    FStartup->setSingleShot(true);
    FStartup->setInterval(1000);
    connect(FStartup, &QTimer::timeout, this, [this] { Guarded([this] { StartUp(); }); });
    FShutdown = new QTimer(this);
    FShutdown->setSingleShot(true);
    FShutdown->setInterval(300);
    connect(FShutdown, &QTimer::timeout, this, [this] {
        Guarded([this] {
            if (OnShutdown)
                OnShutdown();
        });
    });
    FStartup->start();
}

TfrmMain::~TfrmMain() {
    try {
        if (FEventReceiver->Active()) {
            FEventReceiver->SetActive(false);
            FEventReceiver->UnregisterEventHandler(SSinkName, FHandler);
        }
    } catch (...) {
    }
    FEventReceiver.reset();
    FHandler->_Release();
}

bool TfrmMain::TryConnect() {
    try {
        CoUpdateSvc::Create(*FMessage, *FChannel)->StartUpdateProcess();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void TfrmMain::StartUp() {
    FStartup->stop();
    CodeSite().Send(QStringLiteral("Checking for named pipe"));
    for (int attempt = 0; attempt < ConnectAttempts && !FConnected; ++attempt) {
        FConnected = TryConnect();
        if (!FConnected) {
            CodeSite().Send(QStringLiteral("Named pipe not found - pausing"));
            ProcessMessagesFor(ConnectPause);
        }
    }
    if (!FConnected) {
        if (OnNotRunning)
            OnNotRunning();
        return;
    }
    CodeSite().Send(QStringLiteral("Starting registering event handler"));
    FEventReceiver->RegisterEventHandler(SSinkName, FHandler);
    FEventReceiver->SetActive(true);
    CodeSite().Send(QStringLiteral("Finished registering event handler"));
    UpdateProgress(0, QStringLiteral("Communication established, please wait..."));
    // The updater counts this window among the receivers from its first poll on.
    try {
        FEventReceiver->Poll();
    } catch (const Exception &e) {
        CodeSite().SendWarning(e.Message());
    }
}

void TfrmMain::UpdateProgress(int Progress, const QString &StatusMsg) {
    CodeSite().Send(QStringLiteral("UpdateProgress: StatusMsg: ") + StatusMsg);
    CodeSite().Send(QStringLiteral("UpdateProgress: Progress: %1").arg(Progress));
    FStatusMsg->setText(StatusMsg);
    FProgress->setValue(qBound(0, Progress, 100));
    QCoreApplication::processEvents();
}

void TfrmMain::RunClient() {
    const QString client = FProgramFolder + QLatin1String(KelvaClientProgram);
    if (OnRunProgram)
        OnRunProgram(client, FParams, FProgramFolder);
}

void TfrmMain::UpdateFinished(TProcesses *ProcessesToRestart) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("UpdateFinished"));
    UpdateProgress(100, QStringLiteral("Update complete!"));
    if (ProcessesToRestart)
        for (int i = 0; i < ProcessesToRestart->Count(); ++i) {
            const QString name = ProcessesToRestart->GetItems(i)->Filename();
            // Only programs of the program folder: an event names nothing else to run.
            const QString relative =
                QFileInfo(name).isAbsolute() ? QDir(FProgramFolder).relativeFilePath(name) : name;
            if (!ZOLTUpdateFiles::InsideFolder(FProgramFolder, relative)) {
                CodeSite().SendWarning(QStringLiteral("Not started, outside the program folder: ") +
                                       name);
                continue;
            }
            const QString path = ZOLTUpdateFiles::PathInFolder(FProgramFolder, relative);
            if (QFileInfo(path).isFile() && OnRunProgram)
                OnRunProgram(path, {}, QString());
        }
    RunClient();
    FShutdown->start();
}

void TfrmMain::UpdateFailed(const QString &ErrorMsg) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("UpdateFailed"));
    UpdateProgress(0, QStringLiteral("The update failed and the installed version was kept: ") +
                          ErrorMsg);
    // The window stays open with the failure; the installed version runs meanwhile.
    RunClient();
}
