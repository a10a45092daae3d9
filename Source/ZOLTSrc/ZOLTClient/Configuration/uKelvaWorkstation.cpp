#include "uKelvaWorkstation.h"

#include "uClientConsts.h"
#include "uClientPersistedConfig.h"
#include "uZOLTMessageBox.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInManager.h"

#include "KelvaSvcLib_Intf.h"
#include "ZOLT.TempFile.Lib.h"
#include "uZOLTLib.h"

#include "Log/CodeSite.h"
#include "RO/Exceptions.h"
#include "RO/LocalSocketChannel.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <cerrno>
#include <sys/stat.h>

// ---------------------------------------------------------------------------------------------
// TKelvaClientServiceLink

TKelvaClientServiceLink::TKelvaClientServiceLink()
    : FKelvaSvcComp(std::make_unique<TRORemoteService>()) {
    FServiceChannel = NewInterfaced<TROLocalSocketChannel>();
    FHeldChannel = TInterfacePtr<IInterface>(static_cast<IROTransportChannel *>(FServiceChannel));
    FServiceMessage = NewInterfaced<TROBinMessage>();
    FHeldMessage = TInterfacePtr<IInterface>(static_cast<IROMessage *>(FServiceMessage));
    // The local socket carries its messages plain.
    FServiceMessage->SetUseCompression(false);
    FKelvaSvcComp->SetChannel(TInterfacePtr<IROTransportChannel>(FServiceChannel));
    FKelvaSvcComp->SetMessage(TInterfacePtr<IROMessage>(FServiceMessage));
}

TKelvaClientServiceLink::~TKelvaClientServiceLink() {
    KelvaSvc.reset();
    FKelvaSvcComp.reset();
}

QString TKelvaClientServiceLink::ConnectErrorText(const QString &ErrorMessage) {
    return QStringLiteral("Kelvaro Client cannot connect to Kelvaro Client Service which is "
                          "required for proper functionality.  Please ensure the service is "
                          "running.\n\nActual error message:\n") +
           ErrorMessage;
}

void TKelvaClientServiceLink::SetupNamedPipeToService() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("SetupNamedPipeToService"));
    FServiceChannel->SetServerName(
        LocalServiceSocketPath(AddInstanceIDIfExist(ClientConsts.Service.NamedPipe)));
    FServiceChannel->SetConnectTimeOut(ConnectTimeOut);
    KelvaSvc = FKelvaSvcComp->GetService<IKelvaSvc>();
    try {
        // The channel itself connects on its first call: the service must answer now, before
        // anything relies on the workstation's settings.
        QLocalSocket Probe;
        Probe.connectToServer(FServiceChannel->ServerName());
        if (!Probe.waitForConnected(ConnectTimeOut))
            throw EROException(QString::fromLatin1(ROMessages::NoConnection));
        Probe.disconnectFromServer();
    } catch (const Exception &E) {
        const QString Text = ConnectErrorText(E.Message());
        CodeSite().SendError(Text);
        if (OnConnectError)
            OnConnectError(Text);
        else
            KelMsgBox(QStringLiteral("Error"), QStringLiteral("Error"), Text, QString(), QString(),
                      TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0,
                      ConnectErrorHelpContext, true);
        Abort();
    }
}

std::unique_ptr<TClientPersistedConfig> TKelvaClientServiceLink::NewPersistedConfig(
    const TInterfacePtr<IZOLTEncryption> &Encryption) const {
    return CreatePersistedConfig<TClientPersistedConfig>(true, Encryption, KelvaSvc);
}

// ---------------------------------------------------------------------------------------------
// TKelvaRunTempFolder

TKelvaRunTempFolder::TKelvaRunTempFolder() = default;
TKelvaRunTempFolder::~TKelvaRunTempFolder() = default;

QString TKelvaRunTempFolder::Create() {
    const QString Path = QDir(ZOLTLib::TempDirectory())
                             .filePath(QLatin1String(ClientConsts.TempFolderPrefix) +
                                       ZOLTLib::CreateGUIDAsString(true)) +
                         QLatin1Char('/');
    if (!QDir().mkpath(Path) || ::chmod(QFile::encodeName(Path).constData(), 0700) != 0)
        throw EInOutError(QStringLiteral("Cannot create the temporary folder ") + Path, EIO);
    FPreviousDefault = ZOLTTempFileLib().DefaultTempPath();
    ZOLTTempFileLib().SetDefaultTempPath(Path);
    FPath = Path;
    return Path;
}

void TKelvaRunTempFolder::Remove() {
    // Only what this run made: the helper's default path may be the system's folder.
    if (FPath.isEmpty())
        return;
    CodeSite().Send(QStringLiteral("Removing TempPath"), FPath);
    if (ZOLTTempFileLib().DefaultTempPath() == FPath)
        ZOLTTempFileLib().SetDefaultTempPath(FPreviousDefault);
    if (!ZOLTLib::DeleteDir(FPath))
        CodeSite().SendError(QStringLiteral("Could not remove path: ") + FPath);
    FPath.clear();
}

// ---------------------------------------------------------------------------------------------
// KelvaWorkstationLib

bool KelvaWorkstationLib::DentalMode(const QStringList &Args) {
    return ZOLTLib::ParamPos(QLatin1String(ClientConsts.DentalSwitch), QStringLiteral("-/"), true,
                             Args) > 0 ||
           QFileInfo::exists(ClientProgramFolder() + QLatin1String(ClientConsts.DentalFile));
}

bool KelvaWorkstationLib::DentalMode() {
    return DentalMode(ZOLTLib::CommandLine());
}

QVariant KelvaWorkstationLib::WorkstationSetting(const TZOLTClientPersistedConfig *Config,
                                                 const QString &ListName, const QString &ItemName) {
    const TZOLTDataList *List = Config ? Config->FindDataList(ListName) : nullptr;
    const TZOLTDataListItem *Item = List ? List->LookUp(ItemName) : nullptr;
    return Item ? QVariant(Item->Value()) : QVariant();
}

namespace {

KelvaWorkstationLib::TLoadErrorHandler &KelvaPlugInLoadErrorHandler() {
    static KelvaWorkstationLib::TLoadErrorHandler Handler;
    return Handler;
}

class TKelvaPlugInManager final : public TZOLTPlugInManager {
public:
    using TZOLTPlugInManager::TZOLTPlugInManager;

    // Dropped, or the same box would come again with every item type asked for.
    void OnLoadPlugInFileError(TZOLTPlugIn *PlugIn, const QString &ErrorMessage,
                               bool &Remove) override {
        const QString Text = QStringLiteral("Could not load plug-in file: ") +
                             PlugIn->PlugInFileName + ZOLTLib::CRLF(2) + QStringLiteral("Error:") +
                             ZOLTLib::CRLF() + ErrorMessage;
        CodeSite().SendError(Text);
        Remove = true;
        if (const auto &Handler = KelvaPlugInLoadErrorHandler()) {
            Handler(Text);
            return;
        }
        KelMsgBox(QStringLiteral("Error"), QStringLiteral("Plug-in"), Text, QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, false);
    }
};

} // namespace

KelvaWorkstationLib::TLoadErrorHandler
KelvaWorkstationLib::SetPlugInLoadErrorHandler(TLoadErrorHandler Handler) {
    TLoadErrorHandler Previous = std::move(KelvaPlugInLoadErrorHandler());
    KelvaPlugInLoadErrorHandler() = std::move(Handler);
    return Previous;
}

TZOLTPlugInManager *KelvaWorkstationLib::NeedPlugInManager(TZOLTDLLManager *DLLMgr,
                                                           TZOLTModuleList &ModuleList) {
    auto Manager = std::make_unique<TKelvaPlugInManager>(DLLMgr);
    ZOLTPlugInLib::OfferPlugInFiles(*Manager, ZOLTLib::GetModuleFileName(nullptr),
                                    ClientProgramFolder(), ModuleList);
    return Manager.release();
}
