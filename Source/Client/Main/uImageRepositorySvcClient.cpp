/*
 * Gives callers the image repository service and turns events arriving from the server into bus
 * messages for the client's windows. The service interface is asked for anew at each call and not
 * kept here. On the event side, Init creates the mutex that the sending handlers lock, and Uninit
 * takes it away again.
 */
#include "uImageRepositorySvcClient.h"

#include "uImageRepositoryIncludeClient.h"
#include "uZOLTChatInclude.h"

#include "Log/CodeSite.h"

KV_DEFINE_CLASS(TImageRepositorySvcClient, TZOLTROSvcClientDataModule)

TImageRepositorySvcClient::TImageRepositorySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ImageRepositorySvc")) {}

TImageRepositorySvcClient::~TImageRepositorySvcClient() = default;

TInterfacePtr<IImageRepositorySvc> TImageRepositorySvcClient::ImageRepositorySvc() const {
    return Svc<IImageRepositorySvc>();
}

namespace {

// On the globals' bus, as the chat's events go.
void SendImgRepMessage(TZOLTMessage *Msg) {
    ZOLTChat::SendOnBus(nullptr, Msg);
}

} // namespace

TImageRepositoryEventHandler::~TImageRepositoryEventHandler() = default;

void TImageRepositoryEventHandler::Init() {
    TZOLTEventHandler::Init();
    FLock = std::make_unique<QMutex>();
}

// The mutex goes only after the base has finished, so a handler running during the base's part
// still finds it.
void TImageRepositoryEventHandler::Uninit() {
    TZOLTEventHandler::Uninit();
    FLock.reset();
}

void TImageRepositoryEventHandler::NeedEventIDs(QStringList &List) {
    List << QLatin1String(EventID);
}

// Sends the same message type as DeleteImageRepositoryFolder, so a window treats a deletion
// reported by the server like one made in this client. The mutex is held during the send and is
// not recursive: nothing run by the send may enter a sending handler again on the same thread.
void TImageRepositoryEventHandler::FolderDeleted(const QString &FolderID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("FolderDeleted"));
    const QMutexLocker Locked(FLock.get());
    SendImgRepMessage(
        new TZOLTMessageStringID(QString(ImageRepositoryConstsClient.Messages.FolderDeleted),
                                 TZOLTDataChangeMessageChangeType::ctDeleted, FolderID));
}

void TImageRepositoryEventHandler::FolderModified(TImageRepositoryFolder *Folder) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("FolderModified"));
    const QMutexLocker Locked(FLock.get());
    SendImgRepMessage(new TImageRepositoryFolderModified(Folder));
}

void TImageRepositoryEventHandler::ImageDeleted(const QString &ImageID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("ImageDeleted"));
    const QMutexLocker Locked(FLock.get());
    SendImgRepMessage(
        new TZOLTMessageStringID(QString(ImageRepositoryConstsClient.Messages.ImageModified),
                                 TZOLTDataChangeMessageChangeType::ctDeleted, ImageID));
}

void TImageRepositoryEventHandler::ImageModified(const QString &) {}
