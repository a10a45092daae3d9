/*
 * Holds the session's channels, its one binary message and the encryption envelope, and points
 * services and event director at the channel the chosen connection needs. Create builds these
 * objects, Initialize adds the event director, and SetConnection takes a change through discovery,
 * set-up, service update, notification and tests. A failure on that path falls back to no
 * connection. FCurrentChannel is the state they share: SetupComms chooses it, and the service,
 * proxy and director methods hand it on, so they give the right channel only after SetupComms has
 * run.
 */
#include "uZOLTGlobalsMW.h"

#include "uZOLTConnection.h"
#include "uZOLTConnectionDiscoveryClient.h"
#include "uZOLTEventDirector.h"
#include "uZOLTMessageBox.h"
#include "uZOLTServiceList.h"

#include "UI/Controls.h"
#include "UI/Forms.h"

#include "DA/DADataStreamer.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Channel.h"
#include "RO/HTTPChannel.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// The hourglass while the connection changes, in a program that has a screen.
class TWaitCursor {
public:
    // The cast gives null for a console program and when there is no application object, and then
    // no cursor is touched.
    TWaitCursor()
        : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        if (FShown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt stacks override cursors, so a copy would restore one more than was set.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    bool FShown;
};

// Keeps a counted reference in Refs and returns the plain pointer. The channel and message members
// are such pointers, valid as long as the list holds its references.
template <class T> T *Held(QList<TInterfacePtr<IInterface>> &Refs, T *Object) {
    Refs.append(TInterfacePtr<IInterface>(Object));
    return Object;
}

} // namespace

IZOLTSessionEventDirector::~IZOLTSessionEventDirector() = default;

// TZOLTGlobalsMWDBFieldProperty / Properties

TZOLTGlobalsMWDBFieldProperty::TZOLTGlobalsMWDBFieldProperty(const QString &ADisplayFormat,
                                                             const QString &AEditMask)
    : DisplayFormat(ADisplayFormat)
    , EditMask(AEditMask) {}

TZOLTGlobalsMWDBFieldProperty::~TZOLTGlobalsMWDBFieldProperty() = default;

TZOLTGlobalsMWDBFieldProperties::TZOLTGlobalsMWDBFieldProperties() {
    const QString DateFormat = QStringLiteral("mm/dd/yyyy");
    const QString TimeFormat = QStringLiteral("hh:mm am/pm");
    // The order is date, time, then both joined by a space, "mm/dd/yyyy hh:mm am/pm"; the edit
    // masks stay empty.
    FItems.push_back(std::make_unique<TZOLTGlobalsMWDBFieldProperty>(DateFormat, QString()));
    FItems.push_back(std::make_unique<TZOLTGlobalsMWDBFieldProperty>(TimeFormat, QString()));
    FItems.push_back(std::make_unique<TZOLTGlobalsMWDBFieldProperty>(
        DateFormat + QLatin1Char(' ') + TimeFormat, QString()));
}

TZOLTGlobalsMWDBFieldProperties::~TZOLTGlobalsMWDBFieldProperties() = default;

// TZOLTGlobalsMW

KV_DEFINE_CLASS(TZOLTGlobalsMW, TZOLTGlobals)

TZOLTGlobalsMW::TZOLTGlobalsMW(TComponent *AOwner, TZOLTApp *AAppVar)
    : TZOLTGlobals(AOwner, AAppVar) {}

TZOLTGlobalsMW::~TZOLTGlobalsMW() {
    // Without Finalize: the director leaves the service list before the channels go.
    FEventDirector.reset();
    // Clears the list only while it still carries this object's message, so a connection set there
    // by other globals is left alone. FBinMessage is tested first because a null message in the
    // list would otherwise match a null member.
    if (TZOLTServiceList *Services = ZOLTServiceList())
        if (FBinMessage && Services->Message().get() == static_cast<IROMessage *>(FBinMessage))
            Services->SetCurrent(nullptr, nullptr);
}

void TZOLTGlobalsMW::Create() {
    TZOLTGlobals::Create();
    FHTTPChannel = Held(FHeld, NewInterfaced<TROHTTPChannel>());
    FTCPChannel = Held(FHeld, NewInterfaced<TROTCPChannel>());
    FTCPChannel->SetHost(QStringLiteral("127.0.0.1"));
    FTCPChannel->SetPort(8090);
    FSuperTCPChannel = Held(FHeld, NewInterfaced<TROSuperTCPChannel>());
    FSuperTCPChannel->SetHost(QStringLiteral("localhost"));
    FSuperTCPChannel->SetRequestTimeout(600000);
    // Lets the channel ask for a new login in the middle of a call; the answer comes from
    // VerifyCurrentLogin.
    FSuperTCPChannel->OnLoginNeeded = [this](TROTransportChannel *Sender, const Exception &E,
                                             bool &Retry) {
        SuperTCPChannelLoginNeeded(Sender, E, Retry);
    };
    FBinMessage = Held(FHeld, NewInterfaced<TROBinMessage>());
    FEnvelope = Held(FHeld, NewInterfaced<TROAESEncryptionEnvelope>());
    // Owned by this component, which frees it, unlike the counted objects in FHeld.
    FDABin2DataStreamer = new TDABin2DataStreamer(this);
    FDABin2DataStreamer->SetName(QStringLiteral("DABin2DataStreamer"));
    CreateDefaultConnection();
}

// Prepares a connection without a server address: with AutoDiscovery on, the address, port and
// type are filled in when it is passed to SetConnection. Nothing here makes it the current one.
void TZOLTGlobalsMW::CreateDefaultConnection() {
    FDefaultConnection = std::make_unique<TZOLTConnection>();
    FDefaultConnection->ConnectionName = QStringLiteral("Auto Created Default");
    FDefaultConnection->AutoDiscovery = true;
    FDefaultConnection->DiscoveryPort = 8090;
    FDefaultConnection->PollIntervalInMS = 10000;
    FDefaultConnection->BandwidthType = TZOLTConnectionBandwidthType::cbtHigh;
}

void TZOLTGlobalsMW::Initialize() {
    TZOLTGlobals::Initialize();
    FFieldProperties = std::make_unique<TZOLTGlobalsMWDBFieldProperties>();
    FEventDirector = OnNeedEventDirector();
    // While no connection is chosen, this leaves the message without an envelope and the current
    // channel null.
    SetupComms();
}

void TZOLTGlobalsMW::Finalize() {
    // Goes first because the director holds the channel and the message and may still be polling
    // on them.
    FEventDirector.reset();
    TZOLTGlobals::Finalize();
    FFieldProperties.reset();
    // The process's list outlives the globals: it keeps its services, but no channel of ours.
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->SetCurrent(nullptr, nullptr);
}

TInterfacePtr<IROMessage> TZOLTGlobalsMW::Message() const {
    return TInterfacePtr<IROMessage>(FBinMessage);
}

// Null disconnects: services and listeners are still told, with a null channel, but there is no
// status display and no test. The connection is kept as a plain pointer, so it must live as long
// as it is current.
void TZOLTGlobalsMW::SetConnection(TZOLTConnection *Value) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("SetConnection"));
    const TWaitCursor Cursor;
    if (Value)
        CodeSite().Send(QStringLiteral("Connection name"), Value->ConnectionName);
    else
        CodeSite().Send(QStringLiteral("Connection"), "nil");

    // Raises when the main form cannot show a status, also for a null Value. At this point nothing
    // has changed, so the former connection stays in place.
    IZOLTGlobalsStatus *Status = NeedGlobalsStatus();
    FConnection = Value;
    // With FConnection null, SetupComms removes the envelope, deactivates the super TCP channel
    // and clears the current channel.
    const auto Failed = [this] {
        FConnection = nullptr;
        SetupComms();
    };
    try {
        if (Value)
            Status->BeginStatus();
        // Made after BeginStatus has returned, so EndStatus runs only for a status that was begun.
        // As it lives inside the try block, the status is closed before either handler runs.
        const auto EndStatus = qScopeGuard([Status, Value] {
            if (Value)
                Status->EndStatus();
        });
        // The order counts: discovery writes the address, port and type that SetupComms reads, and
        // UpdateServices needs the channel that SetupComms picks. Listeners are told once the
        // services are re-pointed, and the tests come last because they need all of it.
        AutoDiscovery(Status);
        SetupComms();
        UpdateServices();
        DoConnectionChange();
        if (Value) {
            Status->Status(QStringLiteral("Attempting to connect to server..."));
            TestComms();
            TestAfterConnection();
        }
    } catch (const EAbort &) {
        // The user has been told already.
        Failed();
    } catch (...) {
        // These errors go on to the caller. After an EAbort, SetConnection returns normally, and
        // only the null FConnection shows that it did not succeed.
        Failed();
        throw;
    }
}

void TZOLTGlobalsMW::AutoDiscovery(IZOLTGlobalsStatus *Status) {
    if (!FConnection || !FConnection->AutoDiscovery)
        return;
    if (Status)
        Status->Status(QStringLiteral("Attempting AutoDiscovery..."));
    CodeSite().Send(QStringLiteral("Beginning discovery"), FConnection->DiscoveryPort);
    const QString ServiceName = NeedDiscoveryServiceName();
    const QList<TZOLTConnectionDiscoveryItem> Found =
        DiscoverConnections(FConnection->DiscoveryPort, ServiceName);
    if (Found.isEmpty()) {
        CodeSite().Send(QStringLiteral("No servers found"));
        SessionMessageBox(
            QStringLiteral("Problem"), QStringLiteral("Server auto discovery failed"),
            QStringLiteral("No servers responded to auto discovery broadcast request.  This "
                           "could mean that the server is not running or that the connection "
                           "configuration is invalid.  Please select another connection or "
                           "contact your system administrator."),
            QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, true);
        // Raises EAbort, which SetConnection takes as already reported. It also keeps an empty
        // list from reaching First below.
        Abort();
    }
    // The first server in the list is taken, however many answered.
    const TZOLTConnectionDiscoveryItem &First = Found.first();
    CodeSite().Send(QStringLiteral("Using server"), First.ServerAddr);
    // Written into the connection object itself, which therefore keeps the found address. Its
    // AutoDiscovery flag stays on, so the next SetConnection searches again and overwrites these
    // values.
    FConnection->ConnectionType = First.ConnectionType;
    FConnection->ServerAddr = First.ServerAddr;
    FConnection->Port = First.Port;
}

QList<TZOLTConnectionDiscoveryItem>
TZOLTGlobalsMW::DiscoverConnections(int Port, const QString &ServiceName) {
    TZOLTConnectionDiscoveryClient Client;
    return Client.DiscoverConnections(Port, ServiceName);
}

void TZOLTGlobalsMW::SetupComms() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("SetupComms"));
    // Every set-up starts plain: a connection without encryption never inherits the envelope
    // of the one before.
    FEnvelope->SetEnvelopeMarker(QString());
    FEnvelope->SetPassword(QString());
    // Without this, a second set-up with encryption would append the same envelope twice.
    FBinMessage->Envelopes().clear();

    if (!FConnection) {
        // A failure to disconnect is dropped, since this path also runs inside SetConnection's
        // handlers, where a new exception would replace the one being reported.
        try {
            FSuperTCPChannel->SetActive(false);
        } catch (const std::exception &) {
        }
        FCurrentChannel = nullptr;
        return;
    }

    // Checked before the cast to 16 bits, which would quietly turn 65536 into 0 and -1 into 65535.
    if (FConnection->Port < 0 || FConnection->Port > 65535)
        throw EConvertError(QStringLiteral("Invalid port number: %1").arg(FConnection->Port));
    const auto Port = quint16(FConnection->Port);
    switch (FConnection->ConnectionType) {
    case TZOLTConnectionConnectionType::sctTCP:
        FTCPChannel->SetHost(FConnection->ServerAddr);
        FTCPChannel->SetPort(Port);
        FCurrentChannel = FTCPChannel;
        break;
    case TZOLTConnectionConnectionType::sctHTTPBIN:
        // Here ServerAddr serves as the target URL, while the other two channels take it as a
        // host.
        FHTTPChannel->SetTargetURL(FConnection->ServerAddr);
        FHTTPChannel->SetPort(Port);
        FCurrentChannel = FHTTPChannel;
        break;
    // Takes every remaining connection type. Of the three channels, this is the one that is
    // connected during set-up.
    default:
        FSuperTCPChannel->SetHost(FConnection->ServerAddr);
        FSuperTCPChannel->SetPort(Port);
        FCurrentChannel = FSuperTCPChannel;
        try {
            FSuperTCPChannel->SetActive(true);
        } catch (const EROException &) {
            // An unreachable server is the communication test's to report; the channel
            // connects again on the first call.
        }
        break;
    }

    // The message is the same for all channels, so encryption works alike whichever case was taken
    // above. A connection without a passphrase of its own uses the default one.
    if (FConnection->EncryptionEnabled) {
        FEnvelope->SetEnvelopeMarker(NeedEncryptionMarker());
        FEnvelope->SetPassword(FConnection->EncryptionPassphrase.isEmpty()
                                   ? NeedDefaultEncryptionPassphrase()
                                   : FConnection->EncryptionPassphrase);
        FBinMessage->Envelopes().append(TInterfacePtr<IROMessageEnvelope>(FEnvelope));
    }
}

// Without a service list, this and the two methods below do nothing and raise nothing.
void TZOLTGlobalsMW::RegisterServices(std::initializer_list<TRORemoteService *> Services) {
    if (TZOLTServiceList *List = ZOLTServiceList())
        List->RegisterServices(Services);
}

void TZOLTGlobalsMW::UnregisterServices(std::initializer_list<TRORemoteService *> Services) {
    if (TZOLTServiceList *List = ZOLTServiceList())
        List->UnregisterServices(Services);
}

void TZOLTGlobalsMW::UpdateServices() {
    if (TZOLTServiceList *List = ZOLTServiceList())
        List->SetCurrent(Message(), TInterfacePtr<IROTransportChannel>(FCurrentChannel));
}

// Sets the channel and message of this moment. The service is not remembered here, so one that is
// not registered needs this call again after a connection change.
void TZOLTGlobalsMW::SetupService(TRORemoteService *Service) {
    Service->SetChannel(TInterfacePtr<IROTransportChannel>(FCurrentChannel));
    Service->SetMessage(Message());
}

void TZOLTGlobalsMW::SetupDataAdapters(std::initializer_list<TDARemoteDataAdapter *> Adapters) {
    for (TDARemoteDataAdapter *Adapter : Adapters)
        Adapter->SetDataStreamer(FDABin2DataStreamer);
}

// The proxy gets the channel current at the call, which is null without a connection. A later
// change of FCurrentChannel does not reach a proxy already made.
TInterfacePtr<IInterface> TZOLTGlobalsMW::SvcCreate(TROProxyFactory ProxyClass) const {
    return ProxyClass(Message(), TInterfacePtr<IROTransportChannel>(FCurrentChannel));
}

// The director moves first, so code run by OnConnectionChange finds it on the new channel.
// SetConnection leaves it inactive, and nothing here activates it again.
void TZOLTGlobalsMW::DoConnectionChange() {
    if (FEventDirector)
        FEventDirector->SetConnection(TInterfacePtr<IROTransportChannel>(FCurrentChannel),
                                      Message());
    OnConnectionChange();
}

void TZOLTGlobalsMW::TestComms() {
    DoTestComms();
}

void TZOLTGlobalsMW::TestAfterConnection() {
    DoTestAfterConnection();
}

// Empty, so a connection passes here untested. A test reports failure by raising, which makes
// SetConnection fall back to no connection.
void TZOLTGlobalsMW::DoTestComms() {}
void TZOLTGlobalsMW::DoTestAfterConnection() {}

void TZOLTGlobalsMW::SuperTCPChannelLoginNeeded(TROTransportChannel *, const Exception &,
                                                bool &Retry) {
    Retry = VerifyCurrentLogin();
}

// Made without an owner component, because the unique_ptr alone decides when it is freed.
std::unique_ptr<IZOLTSessionEventDirector> TZOLTGlobalsMW::OnNeedEventDirector() {
    return std::make_unique<TZOLTEventDirector>();
}

// A missing main form, one without a control and one that lacks the interface all end in the same
// exception.
IZOLTGlobalsStatus *TZOLTGlobalsMW::NeedGlobalsStatus() {
    TInterfacePtr<IZOLTGlobalsStatus> Status;
    QWidget *MainForm = Application().MainForm();
    TControl *Control = MainForm ? ControlOf(MainForm) : nullptr;
    if (!Control || !Supports(Control, Status))
        throw EAssertionFailed(
            QStringLiteral("Application.MainForm does not support IZOLTGlobalsStatus"));
    // The main form outlives the call; its interfaces are not counted.
    return Status.get();
}

// False means no retry, so with this answer a call that needed a login is not repeated.
bool TZOLTGlobalsMW::VerifyCurrentLogin() {
    return false;
}

TZOLTMessageBoxResult
TZOLTGlobalsMW::SessionMessageBox(const QString &Caption, const QString &Title,
                                  const QString &Message, const QString &SolutionTitle,
                                  const QString &Solution, TZOLTMessageBoxKind Kind,
                                  TZOLTMessageBoxButtons Buttons, bool PlaySound) {
    return AppMsgBox(Caption, Title, Message, SolutionTitle, Solution, Kind, Buttons, 0, 0,
                     PlaySound, nullptr);
}

// Null when there are no globals and also when they are of another class. InheritsFrom accepts
// descendants too, which is what makes the static_cast valid.
TZOLTGlobalsMW *ZOLTGlobalsMW() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->InheritsFrom(TZOLTGlobalsMW::StaticClassInfo()))
        return static_cast<TZOLTGlobalsMW *>(Globals);
    return nullptr;
}
