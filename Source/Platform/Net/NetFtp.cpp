/*
 * Runs FTP logins, folder changes, listings and transfers as separate requests on one libcurl
 * handle, which keeps the control connection open between them. Connect creates the handle and
 * sets what holds for the whole session; each later call resets the per-request options, sets its
 * own and performs a URL built from the tracked folder. Curl moves the data through small
 * callbacks and reports progress to the private part, which passes it on to the public handlers.
 * Connect has to succeed before the other requests, which raise without it.
 */
#include "Net/NetFtp.h"

#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

namespace {

void NetFtpGlobalInit() {
    // The static makes the initialisation run once, even when several threads connect at the same
    // time.
    static const bool Done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)Done;
}

size_t NetFtpWriteBuffer(char *Data, size_t Size, size_t Count, void *User) {
    static_cast<QByteArray *>(User)->append(Data, static_cast<qsizetype>(Size * Count));
    return Size * Count;
}

size_t NetFtpWriteFile(char *Data, size_t Size, size_t Count, void *User) {
    // A short write or an error (-1) differs from the count curl handed over, and curl then fails
    // the transfer.
    return static_cast<size_t>(
        static_cast<QIODevice *>(User)->write(Data, static_cast<qint64>(Size * Count)));
}

size_t NetFtpReadFile(char *Data, size_t Size, size_t Count, void *User) {
    const qint64 Read =
        static_cast<QIODevice *>(User)->read(Data, static_cast<qint64>(Size * Count));
    // 0 tells curl that the file has ended. A read error must not look like that, or a cut file
    // would count as a complete upload, so it aborts.
    return Read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(Read);
}

// Encodes each part by itself so that the slashes between them survive. A leading slash becomes
// %2F, which curl takes as the server's root instead of the login folder: "/pub/a b" gives
// "%2Fpub/a%20b". Empty parts drop out, so "a//b" gives "a/b".
QByteArray NetFtpEncodedPath(const QString &Path) {
    QByteArray Result;
    const QStringList Parts = Path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (Path.startsWith(QLatin1Char('/')))
        Result = "%2F";
    for (int I = 0; I < Parts.size(); ++I) {
        if (I > 0)
            Result += '/';
        Result += QUrl::toPercentEncoding(Parts[I]);
    }
    return Result;
}

// A name or command argument must not carry a line break into the control connection.
void NetFtpCheckArgument(const QString &Text) {
    if (Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n')))
        throw Exception(QStringLiteral("Invalid FTP name: line breaks are not allowed"));
}

} // namespace

// The curl handle and what the progress callback needs. Curl holds the address of this object and
// of Error, so it must not move while the handle lives.
struct TNetFtpClient::TPrivate {
    CURL *Curl = nullptr;
    char Error[CURL_ERROR_SIZE] = {};
    bool Upload = false;
    // These point at the client's public handlers, so a handler assigned after Connect is still
    // called.
    std::function<void(qint64)> *OnWorkBegin = nullptr;
    std::function<void(qint64)> *OnWork = nullptr;
    qint64 Size = 0;
    qint64 Last = -1;

    static int Progress(void *User, curl_off_t DlTotal, curl_off_t DlNow, curl_off_t UlTotal,
                        curl_off_t UlNow) {
        auto *P = static_cast<TPrivate *>(User);
        const qint64 Total = P->Upload ? UlTotal : DlTotal;
        const qint64 Now = P->Upload ? UlNow : DlNow;
        // Size 0 means that no size has been announced. Get starts that way, so its OnWorkBegin
        // comes first with 0 and again once curl knows the total; Put sets Size beforehand and is
        // not announced twice.
        if (Total > 0 && P->Size == 0) {
            P->Size = Total;
            if (P->OnWorkBegin && *P->OnWorkBegin)
                (*P->OnWorkBegin)(Total);
        }
        // Curl calls this repeatedly even when nothing moved. Last starts at -1, so a first count
        // of 0 is still reported.
        if (Now != P->Last) {
            P->Last = Now;
            if (P->OnWork && *P->OnWork)
                (*P->OnWork)(Now);
        }
        // Any other value would make curl abort the transfer.
        return 0;
    }

    // Sets up one request on the kept handle; the connection itself is reused.
    void Reset() {
        curl_easy_setopt(Curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(Curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(Curl, CURLOPT_DIRLISTONLY, 0L);
        curl_easy_setopt(Curl, CURLOPT_CUSTOMREQUEST, nullptr);
        // The callbacks' data pointers refer to locals of the previous call, such as the listing
        // or the file, which are gone by now.
        curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, nullptr);
        curl_easy_setopt(Curl, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(Curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(Curl, CURLOPT_READDATA, nullptr);
        curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(Curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
        // An empty buffer lets Perform tell whether curl wrote a text for this request or the
        // general one for the code must serve.
        Error[0] = 0;
    }

    void Perform(const QByteArray &Url) {
        curl_easy_setopt(Curl, CURLOPT_URL, Url.constData());
        const CURLcode Code = curl_easy_perform(Curl);
        if (Code == CURLE_OK)
            return;
        long Reply = 0;
        curl_easy_getinfo(Curl, CURLINFO_RESPONSE_CODE, &Reply);
        QString Text = QString::fromUtf8(Error[0] ? Error : curl_easy_strerror(Code)).trimmed();
        // The reply number is added just when the text lacks it: "Access denied: 530" stays as it
        // is.
        if (Reply > 0 && !Text.contains(QString::number(Reply)))
            Text += QStringLiteral(" (server reply %1)").arg(Reply);
        throw Exception(Text);
    }
};

TNetFtpClient::TNetFtpClient()
    : D(std::make_unique<TPrivate>()) {}

TNetFtpClient::~TNetFtpClient() {
    Disconnect();
}

// With FDir "in", the name "a.txt" gives the path "in/a.txt" and an empty name gives "in/", whose
// final slash makes curl treat it as a folder. With FDir empty as well the path is empty, which is
// the login folder.
QString TNetFtpClient::Url(const QString &Name, bool Folder) const {
    // An absolute name stands alone; a relative one is below the current folder.
    const bool Absolute = Name.startsWith(QLatin1Char('/'));
    QByteArray Path = Absolute ? QByteArray() : NetFtpEncodedPath(FDir);
    if (!Path.isEmpty())
        Path += '/';
    if (!Name.isEmpty())
        Path += NetFtpEncodedPath(Name);
    else if (Folder && !Path.isEmpty() && !Path.endsWith('/'))
        Path += '/';
    return QStringLiteral("ftp://%1:%2/").arg(FHost).arg(FPort) + QString::fromLatin1(Path);
}

void TNetFtpClient::Connect(const QString &Host, int Port, const QString &User,
                            const QString &Password, bool Passive) {
    NetFtpGlobalInit();
    // The old session ends before the new arguments are checked, so a refused host or user leaves
    // the client disconnected.
    Disconnect();
    NetFtpCheckArgument(Host);
    NetFtpCheckArgument(User);
    D->Curl = curl_easy_init();
    if (!D->Curl)
        throw Exception(QStringLiteral("The FTP client could not be started"));
    // A colon means an IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]".
    FHost = Host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(Host) : Host;
    FPort = Port;
    FDir.clear();
    CURL *C = D->Curl;
    curl_easy_setopt(C, CURLOPT_ERRORBUFFER, D->Error);
    // Keeps curl from using signals for its time-outs, which does not go together with threads.
    curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(C, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(C, CURLOPT_CONNECTTIMEOUT, static_cast<long>(FConnectTimeout));
    const QByteArray UserBytes = User.toUtf8();
    const QByteArray PasswordBytes = Password.toUtf8();
    curl_easy_setopt(C, CURLOPT_USERNAME, UserBytes.constData());
    curl_easy_setopt(C, CURLOPT_PASSWORD, PasswordBytes.constData());
    // For active mode "-" lets curl offer the local address of the control connection; null
    // selects passive mode.
    curl_easy_setopt(C, CURLOPT_FTPPORT, Passive ? nullptr : "-");
    curl_easy_setopt(C, CURLOPT_FTP_USE_EPSV, Passive ? 1L : 0L);
    curl_easy_setopt(C, CURLOPT_TRANSFERTEXT, 0L);
    // Read here and not later: a change to the TLS settings takes effect at the next Connect.
    if (FUseTLS) {
        // Demands TLS for both connections; the request fails if the server does not offer it.
        curl_easy_setopt(C, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(C, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(C, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(C, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!FCAFile.isEmpty())
            curl_easy_setopt(C, CURLOPT_CAINFO, FCAFile.toLocal8Bit().constData());
    }
    curl_easy_setopt(C, CURLOPT_XFERINFOFUNCTION, &TPrivate::Progress);
    curl_easy_setopt(C, CURLOPT_XFERINFODATA, D.get());
    D->OnWorkBegin = &OnWorkBegin;
    D->OnWork = &OnWork;
    D->Reset();
    // Set after Reset, which clears it. The request logs in and enters the folder without
    // transferring a listing.
    curl_easy_setopt(C, CURLOPT_NOBODY, 1L);
    try {
        D->Perform(Url(QString(), true).toUtf8());
    } catch (...) {
        // Frees the handle, so that after a failed login no half-open session remains.
        Disconnect();
        throw;
    }
    FConnected = true;
}

void TNetFtpClient::Disconnect() {
    if (D->Curl)
        curl_easy_cleanup(D->Curl);
    D->Curl = nullptr;
    FConnected = false;
}

void TNetFtpClient::ChDir(const QString &Dir) {
    if (!FConnected)
        throw Exception(QStringLiteral("Not connected to an FTP server"));
    NetFtpCheckArgument(Dir);
    // Url reads FDir, so the new folder must be in place before the server is asked; a refusal
    // puts the old one back. From "a", "b" leads to "a/b" and "/x" to "/x", while an empty name or
    // "." stays in "a".
    const QString Old = FDir;
    const QString Trimmed = Dir.trimmed();
    if (Trimmed.startsWith(QLatin1Char('/')))
        FDir = Trimmed;
    else if (!Trimmed.isEmpty() && Trimmed != QLatin1String("."))
        FDir = FDir.isEmpty() ? Trimmed : FDir + QLatin1Char('/') + Trimmed;
    // The server must be able to enter it: a listing of the folder tells.
    D->Reset();
    curl_easy_setopt(D->Curl, CURLOPT_NOBODY, 1L);
    try {
        D->Perform(Url(QString(), true).toUtf8());
    } catch (...) {
        FDir = Old;
        throw;
    }
}

QStringList TNetFtpClient::List(const QString &Spec) {
    if (!FConnected)
        throw Exception(QStringLiteral("Not connected to an FTP server"));
    NetFtpCheckArgument(Spec);
    D->Reset();
    QByteArray Listing;
    curl_easy_setopt(D->Curl, CURLOPT_DIRLISTONLY, 1L);
    const QByteArray Command = (QStringLiteral("NLST ") + Spec).toUtf8();
    // Replaces curl's own listing command, so the server applies the pattern in the folder the URL
    // entered.
    if (!Spec.isEmpty())
        curl_easy_setopt(D->Curl, CURLOPT_CUSTOMREQUEST, Command.constData());
    curl_easy_setopt(D->Curl, CURLOPT_WRITEFUNCTION, &NetFtpWriteBuffer);
    curl_easy_setopt(D->Curl, CURLOPT_WRITEDATA, &Listing);
    D->Perform(Url(QString(), true).toUtf8());
    QStringList Names;
    for (const QByteArray &Line : Listing.split('\n')) {
        // Trimming removes the carriage return that FTP puts before the line feed; the empty piece
        // after the last line is skipped.
        const QString Name = QString::fromUtf8(Line).trimmed();
        if (!Name.isEmpty())
            Names << Name;
    }
    return Names;
}

void TNetFtpClient::Put(const QString &LocalFile, const QString &RemoteName) {
    if (!FConnected)
        throw Exception(QStringLiteral("Not connected to an FTP server"));
    NetFtpCheckArgument(RemoteName);
    QFile File(LocalFile);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Cannot open file \"%1\". %2").arg(LocalFile, File.errorString()));
    D->Reset();
    D->Upload = true;
    D->Size = File.size();
    D->Last = -1;
    if (OnWorkBegin)
        OnWorkBegin(File.size());
    curl_easy_setopt(D->Curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(D->Curl, CURLOPT_READFUNCTION, &NetFtpReadFile);
    // The callback casts the void pointer back to QIODevice, so exactly that pointer type must go
    // in.
    curl_easy_setopt(D->Curl, CURLOPT_READDATA, static_cast<QIODevice *>(&File));
    curl_easy_setopt(D->Curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(File.size()));
    curl_easy_setopt(D->Curl, CURLOPT_NOPROGRESS, 0L);
    D->Perform(Url(RemoteName, false).toUtf8());
}

void TNetFtpClient::Get(const QString &RemoteName, const QString &LocalFile) {
    if (!FConnected)
        throw Exception(QStringLiteral("Not connected to an FTP server"));
    NetFtpCheckArgument(RemoteName);
    // Writes to a temporary file that takes the target's name at commit. When Perform raises,
    // commit is not reached and an existing LocalFile stays untouched.
    QSaveFile File(LocalFile);
    if (!File.open(QIODevice::WriteOnly))
        throw Exception(
            QStringLiteral("Cannot create file \"%1\". %2").arg(LocalFile, File.errorString()));
    D->Reset();
    D->Upload = false;
    D->Size = 0;
    D->Last = -1;
    if (OnWorkBegin)
        OnWorkBegin(0);
    curl_easy_setopt(D->Curl, CURLOPT_WRITEFUNCTION, &NetFtpWriteFile);
    curl_easy_setopt(D->Curl, CURLOPT_WRITEDATA, static_cast<QIODevice *>(&File));
    curl_easy_setopt(D->Curl, CURLOPT_NOPROGRESS, 0L);
    D->Perform(Url(RemoteName, false).toUtf8());
    if (!File.commit())
        throw Exception(
            QStringLiteral("Cannot write file \"%1\". %2").arg(LocalFile, File.errorString()));
}
