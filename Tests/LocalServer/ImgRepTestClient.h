// A user's session of its own on KVLocalServer listening to the image repository's events, each
// noted as one line. For tests of the server and of the client alike.

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/EventReceiver.h"

#include <QStringList>

#include <memory>

// Gives a test one logged-in user who can call the image repository and hear its events. The
// constructor of TImgRepClient opens the session, creates the service proxy, registers the sink
// with the receiver and then subscribes on the server, both under this one name. Poll fetches what
// has arrived, and the sink's methods turn each event into a line of text that tests compare.
inline const QString ImgRepSink = QStringLiteral("ImageRepositoryEvt");

class TImgRepEvents : public TInterfacedObject, public IImageRepositoryEvt {
    KV_INTERFACES(TInterfacedObject, IImageRepositoryEvt)
public:
    void FolderDeleted(const QString &FolderID) override { Lines << "folder deleted " + FolderID; }
    void FolderModified(TImageRepositoryFolder *Folder) override {
        Lines << QStringLiteral("folder %1 %2 %3")
                     .arg(Folder->FolderID(), Folder->FolderName())
                     .arg(Folder->Global() ? "shared" : "own");
    }
    void ImageDeleted(const QString &ImageID) override { Lines << "image deleted " + ImageID; }
    void ImageModified(const QString &ImageID) override { Lines << "image modified " + ImageID; }
    QStringList Lines;
};

// A user's session listening to the repository's events.
struct TImgRepClient {
    TImgRepClient(LocalServerFixture &server, const QString &userName, const QString &password)
        : Session(server, userName, password, LocalServerLogin::KelvaPlace())
        , Svc(CoImageRepositorySvc::Create(Session.Message, Session.Channel))
        , Noted(NewInterfaced<TImgRepEvents>()) {
        Receiver.SetMessage(Session.Message);
        Receiver.SetChannel(Session.Channel);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        Receiver.RegisterEventHandler(ImgRepSink, Noted.get());
        auto ids = std::make_unique<TZOLTStringArray>();
        ids->Add(ImgRepSink);
        CoZOLTEventSvc::Create(Session.Message, Session.Channel)->RegisterEventIDs(ids.get());
    }
    // Takes the sink out while both it and the receiver still exist, with the name and pointer it
    // was registered with.
    ~TImgRepClient() { Receiver.UnregisterEventHandler(ImgRepSink, Noted.get()); }
    QStringList Poll() {
        // Cleared first, so the result holds just the events delivered by this call.
        Noted->Lines.clear();
        Receiver.Poll();
        return Noted->Lines;
    }

    // Session comes first because Svc is built from its message and channel, and members are
    // initialised in the order they are declared.
    LocalServerLogin::TSession Session;
    TInterfacePtr<IImageRepositorySvc> Svc;
    TInterfacePtr<TImgRepEvents> Noted;
    TROEventReceiver Receiver;
};
