/*
 * Carries files between a transmission script and a remote system over FTP, SFTP or a modem, and
 * turns down dial-up entries. The transfer objects keep a reference to one TClaimsTransferHost, so
 * it has to outlive them; progress, error dialogs and the host-key question go out through it.
 * Exceptions from the FTP and SFTP calls and from modem dialling, sending, waiting and file
 * transfer are caught and become false, shown to the user for FTP and the modem but only logged
 * for SFTP. A connection or an opened device comes first. SFTP also keeps its own current folder
 * and listing, which later calls work from.
 */
#include "uClaimsTransfer.h"

#include "Log/CodeSite.h"
#include "Net/NetFtp.h"
#include "Net/NetModem.h"
#include "Net/NetSftp.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

void TClaimsTransferHost::Report(int MessageType, int Progress, const QString &Text) const {
    // Calling an empty std::function would throw, so a host without a status callback drops the
    // report here.
    if (!Status)
        return;
    // The callback takes Cancel by reference and needs a variable to bind to; the value it leaves
    // there is not read.
    bool Cancel = false;
    Status(MessageType, Progress, Text, Cancel);
}

void TClaimsTransferHost::Error(const QString &Text) const {
    if (ShowError)
        ShowError(Text);
    else
        ZOLTShowMessage(Text);
}

// Blocks on a message box; any result other than frYes counts as a refusal of the key.
bool ClaimsTransferAskHostKey(const QString &Host, int Port, const QString &Fingerprint) {
    return KelMsgBox(QStringLiteral("SFTP"), QStringLiteral("Unknown server"),
                     QStringLiteral("The server %1 (port %2) has not been connected to before. Its "
                                    "host key fingerprint is:\n%3")
                         .arg(Host)
                         .arg(Port)
                         .arg(Fingerprint),
                     QStringLiteral("Connect?"),
                     QStringLiteral("Connect only when this fingerprint is the one the server's "
                                    "owner gave you. Yes records the key; a later change of it is "
                                    "refused."),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                     false) == TZOLTMessageBoxResult::frYes;
}

// Keeps a name sent by the server from choosing the folder: with Dest "/tmp/in", both
// "../x/277.txt" and "..\x\277.txt" give "/tmp/in/277.txt". Callers must test for the empty result
// before using it as a path.
QString ClaimsTransferLocalName(const QString &Dest, const QString &RemoteName) {
    QString Name = RemoteName;
    // Backslashes become slashes first, so that the single search below also cuts off
    // Windows-style folders.
    Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    // Trimming comes before the tests below so that " .. " is caught as well.
    Name = Name.mid(Name.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return QString();
    return QDir(Dest).filePath(Name);
}

namespace {

// The RTL's Exception carries its text as a QString, which is taken as it is; for other exceptions
// only the bytes of what() are available, read in the local 8-bit encoding.
QString ClaimsTransferMessage(const std::exception &E) {
    if (const auto *X = dynamic_cast<const Exception *>(&E))
        return X->Message();
    return QString::fromLocal8Bit(E.what());
}

} // namespace

// ---- FTP

TFTP::TFTP(const TClaimsTransferHost &Host)
    : FHost(Host)
    , FClient(std::make_unique<TNetFtpClient>()) {
    // The size arrives once at the start of a transfer and is kept, because OnWork is given only
    // the running count.
    FClient->OnWorkBegin = [this](qint64 Size) {
        FWorkMax = Size;
        FWorkCount = 0;
        FHost.Report(0, 0, FStepText);
    };
    FClient->OnWork = [this](qint64 Count) {
        FWorkCount = Count;
        // A size of 0 or less gives no percentage and would break the division. Multiplying first
        // keeps the integer result useful: 512 of 2048 bytes is 51200 / 2048 = 25, while 512 /
        // 2048 would be 0.
        if (FWorkMax > 0)
            FHost.Report(0, static_cast<int>(FWorkCount * 100 / FWorkMax), FStepText);
    };
}

TFTP::~TFTP() = default;

// Only stores the text; it is shown when the client's work callbacks or Connect report next. It
// therefore has to be set before the transfer starts, or progress would carry the previous step's
// text.
void TFTP::Step(const QString &Text) {
    FStepText = Text;
}

bool TFTP::Connect(const QString &Addr, const QString &User, const QString &Pwd, bool Passive) {
    try {
        QString Rest = Addr.trimmed();
        const bool Tls = Rest.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive);
        if (Tls)
            Rest = Rest.mid(7);
        QString Host = Rest;
        int Port = 21;
        const int Colon = Rest.indexOf(QLatin1Char(':'));
        if (Colon >= 0) {
            Host = Rest.left(Colon);
            bool Ok = false;
            const int Value = Rest.mid(Colon + 1).toInt(&Ok);
            // Text that is not a number from 1 to 65535 leaves the port at 21; the host is still
            // cut at the colon.
            if (Ok && Value > 0 && Value < 65536)
                Port = Value;
        }
        // Set on every connect, in both directions, so the choice made for an earlier address does
        // not carry over to this one.
        FClient->SetUseTLS(Tls);
        Step(QStringLiteral("Connecting to FTP server..."));
        FHost.Report(0, 0, FStepText);
        if (!Tls)
            FHost.Report(1, 0, QStringLiteral("FTP sends the password unencrypted"));
        FClient->Connect(Host, Port, User, Pwd, Passive);
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TFTP::Connected() const {
    return FClient->Connected();
}

bool TFTP::Put(const QString &FileName) {
    try {
        Step(QStringLiteral("Sending file to FTP server..."));
        // Only the base name is sent as the remote name, so the local folder never becomes part of
        // it.
        FClient->Put(FileName, QFileInfo(FileName).fileName());
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TFTP::ChDir(const QString &Dir) {
    try {
        FClient->ChDir(Dir);
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TFTP::Get(const QString &FileName, const QString &Dest) {
    try {
        Step(QStringLiteral("Retrieving file from FTP server..."));
        const QString Local = ClaimsTransferLocalName(Dest, FileName);
        // Throwing sends a refused name through the catch below, so the user sees it in the same
        // way as a server error. The server still gets FileName unchanged; only the local name is
        // cut down.
        if (Local.isEmpty())
            throw Exception(QStringLiteral("Invalid file name \"%1\"").arg(FileName));
        FClient->Get(FileName, Local);
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TFTP::List(TStrings *ADest, const QString &ASpec) {
    try {
        Step(QStringLiteral("Listing files on FTP server..."));
        QStringList Names = FClient->List(ASpec);
        // A lone entry with this text is the server's way of saying that nothing matched, not a
        // file name, so it becomes an empty list.
        if (Names.size() == 1 && Names.first().contains(QLatin1String("No such file or directory")))
            Names.clear();
        // With a null ADest the listing still runs, and the result tells only whether it
        // succeeded. An empty listing is true here, unlike in TSFTP::List.
        if (ADest) {
            ADest->Clear();
            for (const QString &Name : std::as_const(Names))
                ADest->Add(Name);
        }
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

void TFTP::Disconnect() {
    FClient->Disconnect();
}

// ---- SFTP

TSFTP::TSFTP(const TClaimsTransferHost &Host)
    : FHost(Host)
    , FClient(std::make_unique<TNetSftpClient>()) {}

TSFTP::~TSFTP() = default;

// The last parameter is ignored, as SFTP runs over one SSH connection and has no passive mode.
bool TSFTP::Connect(const QString &Addr, const QString &User, const QString &Pwd, bool) {
    return ConnectWithPort(Addr, User, Pwd, 22);
}

bool TSFTP::ConnectWithPort(const QString &Addr, const QString &User, const QString &Pwd,
                            int Port) {
    try {
        // The known-hosts file and the callback must be in place before Connect, since the host
        // key is checked while connecting. Reading them from the host on each call lets the engine
        // set them after this object is made.
        if (!FHost.KnownHostsFile.isEmpty())
            FClient->SetKnownHostsFile(FHost.KnownHostsFile);
        FClient->OnConfirmHostKey = FHost.ConfirmHostKey;
        FClient->Connect(Addr.trimmed(), Port, User, Pwd);
        // Opening "." fills the file lists and resolves the starting folder, which Join and List
        // depend on.
        OpenFolder(QStringLiteral("."));
        return FClient->Connected();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("SFTP Connect Exception"), E);
        return false;
    }
}

bool TSFTP::Connected() const {
    return FClient->Connected();
}

// Builds a remote path in the style the current folder already uses: "/out" and "a.txt" give
// "/out/a.txt", "C:\out" gives "C:\out\a.txt". A slash anywhere in the folder decides for slashes,
// a separator at the end is not doubled, and an empty folder gives the bare name.
QString TSFTP::Join(const QString &Name) const {
    QString Path = FCurrentDir;
    if (Path.contains(QLatin1Char('/'))) {
        if (!Path.endsWith(QLatin1Char('/')))
            Path += QLatin1Char('/');
    } else if (Path.contains(QLatin1Char('\\')) && !Path.endsWith(QLatin1Char('\\'))) {
        Path += QLatin1Char('\\');
    }
    return Path + Name;
}

// SFTP has no current directory of its own, so it is tracked here. ReadDir comes before the lists
// are cleared, so a folder that cannot be read leaves the earlier listing and FCurrentDir
// untouched.
void TSFTP::OpenFolder(const QString &Name) {
    const QString Folder = Name.trimmed();
    const auto Entries = FClient->ReadDir(Folder);
    FFiles.clear();
    FFolders.clear();
    for (const auto &Entry : Entries)
        (Entry.Folder ? FFolders : FFiles) << Entry.Name;
    FCurrentDir = FClient->RealPath(Folder);
}

// With Relative set, "277" opened from "/out" becomes "/out/277"; without it Dir goes to the
// server as given.
bool TSFTP::ChDir(const QString &Dir, bool Relative) {
    try {
        if (Relative && Dir != QLatin1String(".") && Dir != QLatin1String(".."))
            OpenFolder(Join(Dir));
        else
            OpenFolder(Dir);
        return true;
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("SFTP Chdir Exception"), E);
        return false;
    }
}

namespace {

// True means at least one name matched, so an empty folder gives false without any error. ADest is
// cleared even then; a null ADest makes this a mere test for a match. An empty ASpec matches every
// name.
bool SftpFillMatching(TStrings *ADest, const QStringList &Names, const QString &ASpec) {
    if (ADest)
        ADest->Clear();
    bool Added = false;
    for (const QString &Name : Names)
        if (ASpec.isEmpty() || ZOLTLib::MatchesPattern(Name, ASpec, true)) {
            if (ADest)
                ADest->Add(Name);
            Added = true;
        }
    return Added;
}

} // namespace

// Answers from the listing cached by OpenFolder and does not ask the server, so files uploaded or
// deleted since then show up only after a folder is opened again.
bool TSFTP::List(TStrings *ADest, const QString &ASpec) {
    return SftpFillMatching(ADest, FFiles, ASpec);
}

bool TSFTP::ListDirectories(TStrings *ADest, const QString &ASpec) {
    return SftpFillMatching(ADest, FFolders, ASpec);
}

// The remote path keeps the folders in FileName while the local one drops them: from "/out",
// "x/a.txt" is read at "/out/x/a.txt" and stored as "a.txt" in Dest.
bool TSFTP::Get(const QString &FileName, const QString &Dest) {
    try {
        const QString Local = ClaimsTransferLocalName(Dest, FileName);
        if (Local.isEmpty())
            throw Exception(QStringLiteral("Invalid file name \"%1\"").arg(FileName));
        FClient->Download(Join(FileName), Local);
        return true;
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("SFTP Get Exception"), E);
        return false;
    }
}

// Tries two ways of writing the same remote path. A failed Upload is only logged and falls through
// to Write; false comes back when both have thrown.
bool TSFTP::Put(const QString &FileName) {
    const QString Remote = Join(QFileInfo(FileName).fileName());
    try {
        FClient->Upload(FileName, Remote);
        return true;
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("SFTP Put Exception"), E);
        CodeSite().Send(QStringLiteral("Falling back to alternative upload method"));
    }
    try {
        FClient->Write(FileName, Remote);
        return true;
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("SFTP Put (alternative method) Exception"), E);
        CodeSite().SendError(QStringLiteral("Failed to send file using all methods"));
        return false;
    }
}

bool TSFTP::Delete(const QString &FileName) {
    // Built outside the try so that the catch can name the path in the log.
    const QString Remote = Join(FileName);
    try {
        FClient->Remove(Remote);
        return true;
    } catch (const std::exception &E) {
        CodeSite().SendException(
            QStringLiteral("SFTP RemoveFile (Delete) Exception: could not delete ") + Remote, E);
        return false;
    }
}

void TSFTP::Disconnect() {
    FClient->Disconnect();
}

// ---- modem

TAsync::TAsync(const TClaimsTransferHost &Host)
    : FHost(Host)
    , FModem(std::make_unique<TNetModem>()) {
    // Without a known size there is no percentage to give, and the test also prevents a division
    // by zero.
    FModem->OnProgress = [this](qint64 Done, qint64 Size) {
        if (Size > 0)
            FHost.Report(0, static_cast<int>(Done * 100 / Size), QString());
    };
    FModem->OnFileAccepted = [this](const QString &Name) {
        FHost.Report(0, 0, QStringLiteral("Downloading file %1...").arg(Name));
    };
}

TAsync::~TAsync() = default;

bool TAsync::SelectDevice(const QString &DeviceName) {
    return FModem->Open(DeviceName.trimmed());
}

bool TAsync::Dial(const QString &PhoneNumber) {
    try {
        FHost.Report(0, 0, QStringLiteral("Dialing %1...").arg(PhoneNumber));
        return FModem->Dial(PhoneNumber, FDialTimeoutMs);
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

void TAsync::Disconnect() {
    FModem->HangUp();
}

// Text goes out as Latin-1, one byte for each character, so characters beyond U+00FF cannot be
// sent.
bool TAsync::Send(const QString &SomeStr) {
    try {
        FModem->Send(SomeStr.toLatin1());
        WriteTrace();
        return true;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TAsync::WaitFor(const QString &SomeStr, int TimeOutSec) {
    try {
        // Seconds become milliseconds, and a negative wait counts as none: 30 gives 30000, -5
        // gives 0. The result is held back so that the trace is written whichever way the wait
        // ended.
        const bool Result = FModem->WaitFor(SomeStr.toLatin1(), std::max(0, TimeOutSec) * 1000);
        WriteTrace();
        return Result;
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

void TAsync::SetLogging(bool Val) {
    FModem->SetLogging(Val);
}

void TAsync::WriteTrace() {
    if (!FModem->Logging())
        return;
    const QByteArray Trace = FModem->TakeTrace();
    if (Trace.isEmpty())
        return;
    QString Name = FHost.ModemTraceFile;
    if (Name.isEmpty())
        Name = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/Kelva/Logs/ModemTrace.log");
    // Opening a file does not create its folders, so the path is made first.
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile File(Name);
    if (File.open(QIODevice::Append)) {
        // Follows the open, which makes sure the file exists, and precedes the write, so the trace
        // goes in after access is limited to the owner.
        File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        File.write(Trace);
    }
}

// Protocol is an int because the header only forward-declares TNetModem and so cannot name its
// nested enum. The value must come from TProtocol, as the wrappers below ensure.
bool TAsync::Upload(int Protocol, const QString &Filename) {
    FHost.Report(0, 0, QStringLiteral("Uploading file %1...").arg(QFileInfo(Filename).fileName()));
    try {
        return FModem->Upload(static_cast<TNetModem::TProtocol>(Protocol), Filename);
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
        return false;
    }
}

bool TAsync::Download(int Protocol, const QString &Dest, TStrings *ARcvdFiles) {
    FReceived.clear();
    bool Result = false;
    try {
        Result = FModem->Download(static_cast<TNetModem::TProtocol>(Protocol), Dest, FReceived);
    } catch (const std::exception &E) {
        FHost.Error(ClaimsTransferMessage(E));
    }
    // Filled after a failure too, so names recorded in FReceived before an error still reach the
    // script along with false.
    if (ARcvdFiles) {
        ARcvdFiles->Clear();
        for (const QString &Name : std::as_const(FReceived))
            ARcvdFiles->Add(Name);
    }
    return Result;
}

bool TAsync::ZmodemUpload(const QString &Filename) {
    return Upload(int(TNetModem::TProtocol::Zmodem), Filename);
}
bool TAsync::YmodemUpload(const QString &Filename) {
    return Upload(int(TNetModem::TProtocol::Ymodem), Filename);
}
bool TAsync::YmodemGUpload(const QString &Filename) {
    return Upload(int(TNetModem::TProtocol::YmodemG), Filename);
}

bool TAsync::ZmodemDownload(const QString &Dest, TStrings *ARcvdFiles) {
    return Download(int(TNetModem::TProtocol::Zmodem), Dest, ARcvdFiles);
}
bool TAsync::YmodemDownload(const QString &Dest, TStrings *ARcvdFiles) {
    return Download(int(TNetModem::TProtocol::Ymodem), Dest, ARcvdFiles);
}
bool TAsync::YmodemGDownload(const QString &Dest, TStrings *ARcvdFiles) {
    return Download(int(TNetModem::TProtocol::YmodemG), Dest, ARcvdFiles);
}

// ---- dial-up networking

TRASDialer::TRASDialer(const TClaimsTransferHost &Host)
    : FHost(Host) {}

// Reports through the status callback and shows no dialog, so a script's dial attempt does not
// wait for a user.
bool TRASDialer::Dial(const QString &EntryName) {
    FHost.Report(0, 0, QStringLiteral("Dialing %1...").arg(EntryName));
    FHost.Report(2, 0, QStringLiteral("Dial-up networking is not supported on this system."));
    return false;
}

// No entry can be connected because Dial never succeeds, which also leaves Disconnect with nothing
// to do.
bool TRASDialer::IsConnected(const QString &) const {
    return false;
}

void TRASDialer::Disconnect(const QString &) {}

void TRASDialer::AddToDisconnectList(const QString &EntryName) {
    // Keeps each entry once, in the order added; the comparison is case-sensitive, so "Office" and
    // "office" are two entries.
    if (!FDisconnectList.contains(EntryName))
        FDisconnectList << EntryName;
}
