#include "uServiceDataModule.h"

#include "uClientSvcPersistedConfig.h"
#include "uClientSvcSettingsFile.h"

#include "uKelvaEncryption.h"
#include "uZOLTCodeSiteManager.h"
#include "uZOLTCodeSitePersistedConfig.h"

#include "Log/CodeSite.h"
#include "OS/DaemonProgram.h"
#include "RTL/SysUtils.h"

void KelvaSvcLog(const QString &Line) {
    CodeSite().Send(Line);
    PrintLogLine(Line);
}

void KelvaSvcWarn(const QString &Line) {
    CodeSite().SendWarning(Line);
    PrintLogLine(QStringLiteral("warning: ") + Line);
}

TServiceDataModule::TServiceDataModule(const QString &PipeName, const QString &SocketPath) {
    // The product's category colours: light green, black text.
    if (!CodeSiteManager().DefaultDestination())
        CodeSiteManager().SetDefaultDestination(std::make_shared<TCodeSiteDestination>());
    ZOLTCodeSiteManager().SetCategoryColor(0xC1FFC5);
    ZOLTCodeSiteManager().SetCategoryFontColor(0);

    FContext.Encryption = TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
    FContext.OnLog = [](const QString &Line) { CodeSite().Send(Line); };
    FContext.OnWarning = KelvaSvcWarn;

    // A settings file that cannot be read whole must not keep the service from starting: it
    // then logs with the defaults, and each operation reports what it cannot read.
    try {
        TClientSvcSettingsLock lock;
        KelvaSvcCheckSettingsFile(FContext);
        FPersistedConfig =
            CreatePersistedConfig<TClientSvcPersistedConfig>(false, FContext.Encryption);
        FPersistedConfig->ReadAll();
    } catch (const Exception &e) {
        KelvaSvcWarn(QStringLiteral("The settings could not be read: ") + e.Message());
    }
    if (FPersistedConfig)
        if (TZOLTDataList *logging = FPersistedConfig->ConfigList().FindByConfigName(
                QString(ZOLTCodeSitePersistedConfig::Consts().ConfigName))) {
            try {
                ZOLTCodeSitePersistedConfig::ApplyConfig(*logging);
            } catch (const Exception &e) {
                KelvaSvcWarn(QStringLiteral("The logging settings were not applied: ") +
                             e.Message());
            }
        }

    FDispatcher.SetUseCompression(false);
    FDispatcher.OnLog = [](const TRODispatchLogEntry &Entry) {
        if (Entry.ErrorMessage.isEmpty())
            CodeSite().Send(Entry.ToString());
        else
            KelvaSvcWarn(Entry.ToString());
    };
    const TKelvaSvcContext *context = &FContext;
    FDispatcher.RegisterInvokers(KelvaSvcLib_Invokers());
    FDispatcher.RegisterService(QStringLiteral("KelvaSvc"), [context](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TKelvaSvc>(*context));
    });

    FServer = std::make_unique<TKelvaSvcSocketServer>(FDispatcher);
    FServer->OnLog = KelvaSvcWarn;
    KelvaSvcLog(QStringLiteral("Starting pipe server with name ") + PipeName);
    FServer->Listen(SocketPath);
    KelvaSvcLog(QStringLiteral("Pipe listening on ") + FServer->SocketPath());
}

TServiceDataModule::~TServiceDataModule() {
    FServer.reset();
}
