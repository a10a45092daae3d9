#include "uServiceDataModule.h"

#include "UpdateSvc_Impl.h"
#include "../Service/uKelvaSvcSocketServer.h"

#include "KelvaUpdLib_Intf.h"
#include "uClientConsts.h"
#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"
#include "OS/DaemonProgram.h"
#include "RO/Message.h"
#include "RTL/SysUtils.h"

#include <QObject>
#include <QTimer>

namespace {

const QString SServiceName = QStringLiteral("UpdateSvc");

} // namespace

void KelvaUpdLog(const QString &Line) {
    CodeSite().Send(Line);
    PrintLogLine(Line);
}

TServiceDataModule::TServiceDataModule(const QString &PipeName, const QString &SocketPath)
    : FRepository(NewInterfaced<TROMemoryEventRepository>())
    , FContext(std::make_unique<QObject>()) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("DataModuleCreate"));
    {
        auto init = CodeSite().TraceMethod(QStringLiteral("InitCodeSite"));
        if (!CodeSiteManager().DefaultDestination())
            CodeSiteManager().SetDefaultDestination(std::make_shared<TCodeSiteDestination>());
        ZOLTCodeSiteManager().SetCategoryColor(0xC1FFC5);
        ZOLTCodeSiteManager().SetCategoryFontColor(0);
    }
    FEventWriter = TInterfacePtr<IUpdateEvt_Writer>(
        NewInterfaced<TUpdateEvt_Writer>(TInterfacePtr<IROEventRepository>(FRepository.get())));

    FDispatcher.SetUseCompression(false);
    FDispatcher.OnLog = [](const TRODispatchLogEntry &Entry) {
        if (!Entry.ErrorMessage.isEmpty())
            CodeSite().SendWarning(Entry.ToString());
    };
    TROMemoryEventRepository *repository = FRepository.get();
    FDispatcher.RegisterInvokers(KelvaUpdLib_Invokers());
    FDispatcher.RegisterService(SServiceName, [repository](TROServerSession &) {
        return TInterfacePtr<IInterface>(
            NewInterfaced<TUpdateSvc>(TInterfacePtr<TROMemoryEventRepository>(repository)));
    });
    // A status window is one of the sessions the events reach from its first poll on.
    FDispatcher.RegisterOperation(
        SServiceName, QString::fromLatin1(ROEventPoll::OperationName),
        [repository](TROInvokeContext &Context) {
            const TGUID client = Context.Session().ClientID;
            repository->AddSession(client);
            bool more = false;
            const QList<QByteArray> events = repository->TakeEvents(client, 1024 * 1024, &more);
            ROWriteEventPollAnswer(Context.Response().Serializer(), events, more);
        });

    FServer = std::make_unique<TKelvaSvcSocketServer>(FDispatcher);
    FServer->OnLog = KelvaUpdLog;
    FServer->Listen(SocketPath);
    KelvaUpdLog(QStringLiteral("Named pipe listening ") + PipeName + QStringLiteral(" on ") +
                FServer->SocketPath());

    FTimer = new QTimer(FContext.get());
    FTimer->setSingleShot(true);
    FTimer->setInterval(5000);
    QObject::connect(FTimer, &QTimer::timeout, FContext.get(), [this] {
        try {
            TimerTimer();
        } catch (const Exception &e) {
            KelvaUpdLog(e.Message());
        }
    });
}

TServiceDataModule::~TServiceDataModule() {
    if (FWorker.joinable())
        FWorker.join();
    FServer.reset();
}

void TServiceDataModule::Start(int StartDelay) {
    FTimer->start(StartDelay);
}

void TServiceDataModule::UpdateStatus(int Progress, const QString &Msg) {
    std::lock_guard<std::mutex> lock(FWriterLock);
    FEventWriter->UpdateProgress(TGUID(), Progress, Msg);
}

void TServiceDataModule::SendUpdateFinished() {
    std::lock_guard<std::mutex> lock(FWriterLock);
    TProcesses none;
    FEventWriter->UpdateFinished(TGUID(), &none);
}

void TServiceDataModule::SendUpdateFailed(const QString &ErrorMsg) {
    std::lock_guard<std::mutex> lock(FWriterLock);
    FEventWriter->UpdateFailed(TGUID(), ErrorMsg);
}

void TServiceDataModule::TimerTimer() {
    auto trace = CodeSite().TraceMethod(QStringLiteral("TimerTimer"));
    FTimer->stop();
    const QString instanceID = ClientInstanceID();
    QObject *context = FContext.get();
    FWorker = std::thread([this, instanceID, context] {
        bool succeeded = false;
        QString error;
        try {
            TZOLTAppUpdateService engine;
            if (OnPrepareEngine)
                OnPrepareEngine(engine);
            engine.BeginUpdate(instanceID, this);
            succeeded = true;
        } catch (const Exception &e) {
            error = e.Message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(
            context, [this, succeeded, error] { UpdateDone(succeeded, error); },
            Qt::QueuedConnection);
    });
}

void TServiceDataModule::UpdateDone(bool Succeeded, const QString &Error) {
    if (FWorker.joinable())
        FWorker.join();
    if (Succeeded) {
        KelvaUpdLog(QStringLiteral("Update finished"));
        SendUpdateFinished();
    } else {
        KelvaUpdLog(QStringLiteral("Update failed: ") + Error);
        SendUpdateFailed(Error);
    }
    // Time for the status window's next polls to fetch the last events.
    QTimer::singleShot(FinishDelay, FContext.get(), [this, Succeeded] {
        if (OnStop)
            OnStop(Succeeded ? 0 : 1);
    });
}
