#pragma once

#include "KelvaTestWorkstation.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTConnection.h"
#include "uZOLTConnectionDiscoveryClient.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCore_Intf.h"
#include "uKelvaEncryption.h"
#include "QStringPrinting.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One message the session showed the user.
struct TShownMessage {
    QString Caption;
    QString Title;
    QString Message;
    QString SolutionTitle;
    QString Solution;
    TZOLTMessageBoxKind Kind;
};

// The status display of the main window, as the session drives it.
class TRecordingStatus : public IZOLTGlobalsStatus {
public:
    HRESULT QueryInterface(const TGUID &, void **) override { return E_NOINTERFACE; }
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    void BeginStatus() override { Steps << QStringLiteral("Begin"); }
    void Status(const QString &SomeStatus) override { Steps << SomeStatus; }
    void EndStatus() override { Steps << QStringLiteral("End"); }

    QStringList Steps;
};

// The event director as the session re-points it: the channels it was given, in order.
class TRecordingEventDirector : public IZOLTSessionEventDirector {
public:
    explicit TRecordingEventDirector(QList<IROTransportChannel *> &Channels)
        : FChannels(Channels) {}
    void SetConnection(const TInterfacePtr<IROTransportChannel> &Channel,
                       const TInterfacePtr<IROMessage> &Message) override {
        if (Message)
            FChannels << Channel.get();
    }

private:
    QList<IROTransportChannel *> &FChannels;
};

// The product globals with the framework's remaining hooks filled for a test and every seam of
// the session recorded or answered by the test.
class TTestSessionGlobals : public TKelvaAppGlobals {
public:
    using TKelvaAppGlobals::TKelvaAppGlobals;

    // The workstation they start on, made with them: Create connects to its local client
    // service.
    std::unique_ptr<TKelvaTestWorkstation> Workstation = std::make_unique<TKelvaTestWorkstation>();

    QList<TShownMessage> Shown;
    TRecordingStatus StatusDisplay;
    // Off: the main form is asked, as in the program.
    bool UseTestStatus = true;
    std::function<QList<TZOLTConnectionDiscoveryItem>(int Port, const QString &ServiceName)>
        Discover;
    bool PasswordConfirmed = false;
    bool UpdateWaiting = false;
    QStringList UpdateSteps;
    QMap<QString, QVariant> WorkstationSettings;
    // What the event director was given, with a message, at each connection change.
    QList<IROTransportChannel *> DirectorChannels;

    QStringList MessageTexts() const {
        QStringList Texts;
        for (const TShownMessage &M : Shown)
            Texts << M.Message;
        return Texts;
    }

    int NextAutonumberID(const QString &FieldName, const QString &TableName) override {
        return TKelvaAppGlobals::NextAutonumberID(FieldName, TableName);
    }

protected:
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &) override {}
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &Encryption) override {
        Encryption = NewInterfaced<TKelvaEncryption>(QStringLiteral("test key"));
    }
    TZOLTLogin *OnNeedLogin() override { return new TZOLTLogin; }
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &) override {}
    TZOLTObjectManagerClient *OnNeedObjMan() override { return nullptr; }

    std::unique_ptr<IZOLTSessionEventDirector> OnNeedEventDirector() override {
        return std::make_unique<TRecordingEventDirector>(DirectorChannels);
    }
    IZOLTGlobalsStatus *NeedGlobalsStatus() override {
        return UseTestStatus ? &StatusDisplay : TKelvaAppGlobals::NeedGlobalsStatus();
    }
    QList<TZOLTConnectionDiscoveryItem> DiscoverConnections(int Port,
                                                            const QString &ServiceName) override {
        return Discover ? Discover(Port, ServiceName)
                        : TKelvaAppGlobals::DiscoverConnections(Port, ServiceName);
    }
    bool VerifyCurrentLogin() override { return PasswordConfirmed; }
    TZOLTMessageBoxResult SessionMessageBox(const QString &Caption, const QString &Title,
                                            const QString &Message, const QString &SolutionTitle,
                                            const QString &Solution, TZOLTMessageBoxKind Kind,
                                            TZOLTMessageBoxButtons, bool) override {
        Shown.append({Caption, Title, Message, SolutionTitle, Solution, Kind});
        return TZOLTMessageBoxResult::frOk;
    }
    bool UpdateHandedOver() override { return UpdateWaiting; }
    bool StartUpdateStatus() override {
        UpdateSteps << QStringLiteral("StartUpdateStatus");
        return true;
    }
    void TerminateApplication() override { UpdateSteps << QStringLiteral("Terminate"); }
    QVariant ReadWorkstationSetting(const QString &ListName, const QString &ItemName) override {
        return WorkstationSettings.value(ListName + u'/' + ItemName);
    }
};

// The test's globals, made and initialised as the application object would, and taken down
// with the test. They are the process's globals meanwhile.
class TSessionGlobalsHolder {
public:
    TSessionGlobalsHolder();
    TSessionGlobalsHolder(const TSessionGlobalsHolder &) = delete;
    TSessionGlobalsHolder &operator=(const TSessionGlobalsHolder &) = delete;
    ~TSessionGlobalsHolder();

    TTestSessionGlobals *operator->() const { return FGlobals.get(); }
    TTestSessionGlobals &operator*() const { return *FGlobals; }
    // Finalises and frees them now.
    void Reset();

private:
    std::unique_ptr<TTestSessionGlobals> FGlobals;
};

// A TCP connection record to a loopback port.
std::unique_ptr<TZOLTConnection> LoopbackConnection(quint16 Port, bool Encrypted = false,
                                                    const QString &PassPhrase = QString());

// A login service of the test's own on a free loopback port, on a thread with its own event
// loop: what it answers is set by the test, what it was asked is noted.
class TFakeLoginServer {
public:
    struct TOptions {
        // Empty: the server opens no envelope.
        QString PassPhrase;
        bool EnvelopeRequired = false;
    };
    struct TState {
        TLoginServerStatusState State = TLoginServerStatusState::lssAvailable;
        QString StatusMsg;
        // Raised by ServerStatus when not empty.
        QString StatusError;
        bool VersionMatches = true;
        bool PlugInsPass = true;
        QString FailedMessage;
        // Noted by the server.
        QStringList Calls;
        QStringList Versions;
        QStringList PlugIns;
    };

    explicit TFakeLoginServer(const TOptions &Options);
    TFakeLoginServer()
        : TFakeLoginServer(TOptions()) {}
    TFakeLoginServer(const TFakeLoginServer &) = delete;
    TFakeLoginServer &operator=(const TFakeLoginServer &) = delete;
    ~TFakeLoginServer();

    quint16 Port() const;
    // The state, under the server's lock.
    void With(const std::function<void(TState &)> &Change);
    TState State();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
