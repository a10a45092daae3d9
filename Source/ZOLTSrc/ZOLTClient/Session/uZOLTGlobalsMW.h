#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGlobals.h"

#include "RO/Registry.h"
#include "RTL/Interfaces.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

class Exception;
class IROMessage;
class IROTransportChannel;
class TDABin2DataStreamer;
class TDARemoteDataAdapter;
class TROAESEncryptionEnvelope;
class TROBinMessage;
class TROHTTPChannel;
class TRORemoteService;
class TROSuperTCPChannel;
class TROTCPChannel;
class TROTransportChannel;
class TZOLTConnection;
struct TZOLTConnectionDiscoveryItem;
enum class TZOLTMessageBoxKind;
enum class TZOLTMessageBoxButtons;
enum class TZOLTMessageBoxResult;

// What the session needs of its event director (TZOLTEventDirector): to follow every
// connection change, which also deactivates it until the main program activates it for the new
// session. The globals own it.
class KVLIB_EXPORT IZOLTSessionEventDirector {
public:
    virtual ~IZOLTSessionEventDirector();
    virtual void SetConnection(const TInterfacePtr<IROTransportChannel> &Channel,
                               const TInterfacePtr<IROMessage> &Message) = 0;
};

// The display format and edit mask of one kind of date or time field.
class KVLIB_EXPORT TZOLTGlobalsMWDBFieldProperty : public TObject {
public:
    TZOLTGlobalsMWDBFieldProperty(const QString &ADisplayFormat, const QString &AEditMask);
    ~TZOLTGlobalsMWDBFieldProperty() override;

    QString DisplayFormat;
    QString EditMask;
};

// The formats of date, time and date-time fields: "mm/dd/yyyy", "hh:mm am/pm" and both with a
// blank between; no edit masks.
class KVLIB_EXPORT TZOLTGlobalsMWDBFieldProperties : public TObject {
public:
    TZOLTGlobalsMWDBFieldProperties();
    TZOLTGlobalsMWDBFieldProperties(const TZOLTGlobalsMWDBFieldProperties &) = delete;
    TZOLTGlobalsMWDBFieldProperties &operator=(const TZOLTGlobalsMWDBFieldProperties &) = delete;
    ~TZOLTGlobalsMWDBFieldProperties() override;

    TZOLTGlobalsMWDBFieldProperty *Date() const { return FItems[0].get(); }
    TZOLTGlobalsMWDBFieldProperty *Time() const { return FItems[1].get(); }
    TZOLTGlobalsMWDBFieldProperty *DateTime() const { return FItems[2].get(); }

private:
    std::vector<std::unique_ptr<TZOLTGlobalsMWDBFieldProperty>> FItems;
};

// The persisted list of the workstation's connections.
struct TZOLTConfigMWConnectionsConsts {
    QLatin1StringView ConfigName;
};
struct TZOLTConfigMWConsts {
    TZOLTConfigMWConnectionsConsts Connections;
};
inline constexpr TZOLTConfigMWConsts ZOLTConfigMWConsts{{QLatin1StringView("Connections")}};

// Message-bus type IDs of the session.
struct TZOLTMessagesMW {
    QLatin1StringView ReregisterEventReceivers;
};
inline constexpr TZOLTMessagesMW ZOLTMessagesMW{
    QLatin1StringView("3D0ABDA81D79482691158369959CBB89")};

// The connection-aware application globals: the three client channels, the binary message and
// its AES envelope, the Data Abstract streamer, the service list that follows the connection,
// the event director and the field formats. SetConnection moves the whole client to another
// server (or to none) and checks that the server can be used; a descendant supplies the
// envelope marker and default pass phrase, the discovery service name, what a connection
// change does and the checks after connecting.
class KVLIB_EXPORT TZOLTGlobalsMW : public TZOLTGlobals {
    KV_CLASS(TZOLTGlobalsMW, TZOLTGlobals)

public:
    TZOLTGlobalsMW(TComponent *AOwner, TZOLTApp *AAppVar);
    ~TZOLTGlobalsMW() override;

    // The data module's creation: the channels, message, envelope and streamer, and the default
    // connection.
    void Create() override;
    // The framework's Initialize, then the field properties and the event director; the
    // channels are set up for no connection.
    void Initialize() override;
    void Finalize() override;

    // Moves the client to Value (owned by the caller), or to no server for nil: discovery,
    // channel and envelope, services and event director re-pointed, OnConnectionChange, then
    // (with a connection) the communication test and the checks after connecting. A check that
    // fails has told the user and ends in a silent abort, which is swallowed here: the caller
    // finds no current connection. Any other exception is raised again after the connection is
    // cleared.
    void SetConnection(TZOLTConnection *Value);
    TZOLTConnection *Connection() const { return FConnection; }
    // "Auto Created Default": discovery on port 8090, poll every 10000 ms, high bandwidth.
    TZOLTConnection *DefaultConnection() const { return FDefaultConnection.get(); }

    // Channel and envelope from the current connection; with none, no channel (the SuperTCP
    // channel is deactivated).
    void SetupComms();
    // For a connection that asks for it: takes the first server that answers discovery into
    // the connection (type, address, port); none answering is reported and ends in a silent
    // abort.
    void AutoDiscovery(IZOLTGlobalsStatus *Status);

    // The session's service list: each registered component is pointed at the current channel
    // and message now and at every connection change.
    void RegisterServices(std::initializer_list<TRORemoteService *> Services);
    void UnregisterServices(std::initializer_list<TRORemoteService *> Services);
    void UpdateServices();
    void SetupService(TRORemoteService *Service);
    void SetupDataAdapters(std::initializer_list<TDARemoteDataAdapter *> Adapters);
    // A new proxy of that class on the binary message and the current channel (either may be
    // nil).
    TInterfacePtr<IInterface> SvcCreate(TROProxyFactory ProxyClass) const;
    template <class I> TInterfacePtr<I> SvcCreate(TROProxyFactory ProxyClass) const {
        return TInterfacePtr<I>::Query(SvcCreate(ProxyClass));
    }

    void TestComms();
    void TestAfterConnection();

    TROHTTPChannel *HTTPChannel() const { return FHTTPChannel; }
    TROTCPChannel *TCPChannel() const { return FTCPChannel; }
    TROSuperTCPChannel *SuperTCPChannel() const { return FSuperTCPChannel; }
    TROBinMessage *BinMessage() const { return FBinMessage; }
    TROAESEncryptionEnvelope *ROAESEncryptionEnvelope() const { return FEnvelope; }
    TDABin2DataStreamer *DABin2DataStreamer() const { return FDABin2DataStreamer; }
    // One of the three channels, or nil when not connected.
    TROTransportChannel *CurrentChannel() const { return FCurrentChannel; }
    TInterfacePtr<IROMessage> Message() const;
    // Made in Initialize, freed in Finalize; nil without one.
    IZOLTSessionEventDirector *EventDirector() const { return FEventDirector.get(); }
    TZOLTGlobalsMWDBFieldProperties *FieldProperties() const { return FFieldProperties.get(); }

    // The SuperTCP channel's session is gone: the logged-in user confirms the password and the
    // call is sent again.
    void SuperTCPChannelLoginNeeded(TROTransportChannel *Sender, const Exception &E, bool &Retry);

protected:
    virtual QString NeedEncryptionMarker() = 0;
    // The pass phrase of an encrypted connection that names none. Never logged.
    virtual QString NeedDefaultEncryptionPassphrase() = 0;
    // After every channel change, with the services and the event director re-pointed.
    virtual void OnConnectionChange() = 0;
    virtual void DoTestComms();
    virtual void DoTestAfterConnection();
    virtual QString NeedDiscoveryServiceName() = 0;

    // The event director the globals own, made in Initialize; none unless a descendant gives
    // one.
    virtual std::unique_ptr<IZOLTSessionEventDirector> OnNeedEventDirector();

    // Seams to parts of the client that a descendant or a test supplies.
    // The status display of connection changes: the main form's; a main form without it is a
    // programming error.
    virtual IZOLTGlobalsStatus *NeedGlobalsStatus();
    // The servers answering discovery on Port, in order of arrival.
    virtual QList<TZOLTConnectionDiscoveryItem> DiscoverConnections(int Port,
                                                                    const QString &ServiceName);
    // Asks the logged-in user for the password again; true when it was right. Without a login
    // that can ask, the answer is no.
    virtual bool VerifyCurrentLogin();
    // Every message of the session to the user goes through here: the framework message box.
    virtual TZOLTMessageBoxResult
    SessionMessageBox(const QString &Caption, const QString &Title, const QString &Message,
                      const QString &SolutionTitle, const QString &Solution,
                      TZOLTMessageBoxKind Kind, TZOLTMessageBoxButtons Buttons, bool PlaySound);

private:
    void CreateDefaultConnection();
    void DoConnectionChange();

    TZOLTConnection *FConnection = nullptr;
    std::unique_ptr<TZOLTConnection> FDefaultConnection;

    // Counted: proxies and the service list hold references too.
    TROHTTPChannel *FHTTPChannel = nullptr;
    TROTCPChannel *FTCPChannel = nullptr;
    TROSuperTCPChannel *FSuperTCPChannel = nullptr;
    TROBinMessage *FBinMessage = nullptr;
    TROAESEncryptionEnvelope *FEnvelope = nullptr;
    QList<TInterfacePtr<IInterface>> FHeld;
    TROTransportChannel *FCurrentChannel = nullptr;
    TDABin2DataStreamer *FDABin2DataStreamer = nullptr; // owned as a component

    std::unique_ptr<IZOLTSessionEventDirector> FEventDirector;
    std::unique_ptr<TZOLTGlobalsMWDBFieldProperties> FFieldProperties;
};

// The globals as the session's, or nil when there are none or they are not connection-aware.
KVLIB_EXPORT TZOLTGlobalsMW *ZOLTGlobalsMW();
