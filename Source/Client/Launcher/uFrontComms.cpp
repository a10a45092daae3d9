/*
 * Chooses the program to start and starts it. KVFrontMain asks TFrontComms whether the updater
 * answers, KVFrontProgramToStart turns that answer into a path, and the program then runs with the
 * launcher's arguments. Exit code 0 means it was started, 1 that it was not.
 */
#include "uFrontComms.h"

#include "KelvaUpdLib_Intf.h"
#include "uClientConsts.h"
#include "ZOLT.Processes.Lib.h"

#include "Log/CodeSite.h"
#include "RO/LocalSocketChannel.h"
#include "RO/Message.h"

#include <QCoreApplication>

TFrontComms::TFrontComms()
    : FServerName(LocalServiceSocketPath(
          AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.NamedPipe)))) {}

TFrontComms::~TFrontComms() = default;

bool TFrontComms::IsUpdating() const {
    auto *channel = NewInterfaced<TROLocalSocketChannel>();
    // The raw pointer is used to set the options; the interface pointer holds the object until the
    // call is over. The message below is held the same way.
    TInterfacePtr<IROTransportChannel> holdChannel(channel);
    channel->SetServerName(FServerName);
    // The two limits bound how long an updater that does not answer can delay the start.
    channel->SetConnectTimeOut(1000);
    channel->SetTimeOut(5000);
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdMessage(message);
    message->SetUseCompression(false);
    try {
        // The probe is a real StartUpdateProcess call, not a mere status query. Returning normally
        // counts as updating, raising as not.
        CoUpdateSvc::Create(holdMessage, holdChannel)->StartUpdateProcess();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

QString KVFrontProgramToStart(bool Updating) {
    return ClientProgramFolder() +
           (Updating ? QStringLiteral("KelvaUpdStatus") : QStringLiteral("Kelva"));
}

int KVFrontMain(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bool updating = false;
    {
        const TFrontComms comms;
        updating = comms.IsUpdating();
    }
    const QString program = KVFrontProgramToStart(updating);
    CodeSite().Send(QStringLiteral("Starting ") + program);
    // Everything on the launcher's command line is the started program's.
    const bool started = ZOLTProcessesLib::RunExecutable(
        nullptr, program, QCoreApplication::arguments().mid(1), ClientProgramFolder(), 1);
    return started ? 0 : 1;
}
