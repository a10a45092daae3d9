#pragma once

#include "uZOLTEventDirector.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KVSvrCore_Intf.h"

#include "RTL/Interfaces.h"

#include <QMutex>

#include <memory>

// The client of the server's "ImageRepositorySvc": DeleteImages and FolderDelete.
class TImageRepositorySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TImageRepositorySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TImageRepositorySvcClient(TComponent *AOwner = nullptr);
    ~TImageRepositorySvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IImageRepositorySvc> ImageRepositorySvc() const;
};

// The server's image-repository events, each sent on the globals' bus with no sender. Every
// repository window holds one reference; the first registers the sink, the last unregisters.
class TImageRepositoryEventHandler : public TZOLTEventHandler, public IImageRepositoryEvt {
    KV_INTERFACES(TZOLTEventHandler, IImageRepositoryEvt)

public:
    static constexpr const char *EventID = "ImageRepositoryEvt";

    void FolderDeleted(const QString &FolderID) override;
    void FolderModified(TImageRepositoryFolder *Folder) override;
    void ImageDeleted(const QString &ImageID) override;
    void ImageModified(const QString &ImageID) override;

protected:
    ~TImageRepositoryEventHandler() override;
    void Init() override;
    void Uninit() override;
    void NeedEventIDs(QStringList &List) override;

private:
    // The three sending events, one at a time.
    std::unique_ptr<QMutex> FLock;
};
