/*
 * Performs blocking HTTP requests on top of Qt's asynchronous network classes. The Get functions
 * go through Download, which runs Execute on a module made for that one request and lets
 * CheckedBody reject bad statuses and empty bodies. They then write the body to a stream, write it
 * to a file or decode it to text. GetResponseCode calls Execute directly, because there an error
 * status is the answer and not a failure.
 */
#include "ZOLT.HTTP.Lib.h"

#include "RTL/Streams.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>

KV_DEFINE_EXCEPTION(EZOLTHTTPError)

EZOLTHTTPProtocolException::EZOLTHTTPProtocolException(int AErrorCode, const QString &Message)
    : EZOLTHTTPError(Message)
    , FErrorCode(AErrorCode) {}

EZOLTHTTPProtocolException::~EZOLTHTTPProtocolException() = default;

namespace {

// In milliseconds, so 15 seconds. Atomic because it is shared by the whole process; a module
// copies it when constructed, so a later change affects new modules only.
std::atomic<int> GDefaultReadTimeout{15000};

// What a GET must answer: a body, and no redirect or error status.
QByteArray CheckedBody(const QString &URL, const TZOLTHTTPLibDataModule::TReply &Reply) {
    const int Code = Reply.StatusCode;
    // Redirects are not followed, so a 302 raises just as a 404 does. A 304 passes this test, but
    // without a body it raises at the next one.
    if ((Code >= 300 && Code < 400 && Code != 304) || Code >= 400)
        throw EZOLTHTTPProtocolException(Code,
                                         QStringLiteral("HTTP/1.1 %1 from %2").arg(Code).arg(URL));
    if (Reply.Body.isEmpty())
        throw EZOLTHTTPError(QStringLiteral("Nothing was downloaded from %1").arg(URL));
    return Reply.Body;
}

QByteArray Download(const QString &URL, const QString &UserName, const QString &Password,
                    QByteArray *ContentType = nullptr) {
    TZOLTHTTPLibDataModule Module;
    const TZOLTHTTPLibDataModule::TReply Reply =
        Module.Execute(QByteArrayLiteral("GET"), URL, UserName, Password);
    // Handed over before the check, so the caller has the content type even if CheckedBody raises.
    if (ContentType)
        *ContentType = Reply.ContentType;
    return CheckedBody(URL, Reply);
}

} // namespace

// -- TZOLTHTTPLibDataModule

TZOLTHTTPLibDataModule::TZOLTHTTPLibDataModule()
    : FHTTP(std::make_unique<QNetworkAccessManager>())
    , FReadTimeout(GDefaultReadTimeout) {
    // Connects directly, without using a proxy set for the application.
    FHTTP->setProxy(QNetworkProxy::NoProxy);
    FHTTP->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TZOLTHTTPLibDataModule::~TZOLTHTTPLibDataModule() = default;

int TZOLTHTTPLibDataModule::DefaultReadTimeout() {
    return GDefaultReadTimeout;
}

void TZOLTHTTPLibDataModule::SetDefaultReadTimeout(int Value) {
    GDefaultReadTimeout = Value;
}

// Sends one request and waits for its end. HTTP error statuses are returned in the reply for the
// caller to judge; a bad URL, credentials without TLS, a timeout or a broken transfer raise
// EZOLTHTTPError.
TZOLTHTTPLibDataModule::TReply TZOLTHTTPLibDataModule::Execute(const QByteArray &Verb,
                                                               const QString &URL,
                                                               const QString &UserName,
                                                               const QString &Password) {
    const QUrl Url(URL, QUrl::StrictMode);
    const QString Scheme = Url.scheme().toLower();
    if (!Url.isValid() || Url.host().isEmpty() || (Scheme != u"http" && Scheme != u"https"))
        throw EZOLTHTTPError(QStringLiteral("\"%1\" is not an http or https URL").arg(URL));
    QNetworkRequest Request(Url);
    Request.setRawHeader("Accept", "text/html, */*");
    Request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/3.0 (compatible; Kelva)"));
    Request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    Request.setTransferTimeout(FReadTimeout);
    // An empty user name means no credentials at all; a password given alone is ignored.
    if (!UserName.isEmpty()) {
        // The password would travel readable over plain HTTP.
        if (Scheme != u"https")
            throw EZOLTHTTPError(
                QStringLiteral("User name and password are sent over TLS only; \"%1\" is not an "
                               "https URL")
                    .arg(URL));
        Request.setRawHeader("Authorization",
                             "Basic " + (UserName + u':' + Password).toUtf8().toBase64());
    }

    std::unique_ptr<QNetworkReply> Reply(FHTTP->sendCustomRequest(Request, Verb));
    QEventLoop Loop;
    QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
    // A reply that has already finished will not signal again, so entering the loop then would
    // wait for ever. While it runs, user input is held back, but timers and other events are still
    // handled and can call into the program.
    if (!Reply->isFinished())
        Loop.exec(QEventLoop::ExcludeUserInputEvents);

    TReply Result;
    Result.StatusCode = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Result.ContentType = Reply->rawHeader("Content-Type");
    const QNetworkReply::NetworkError Error = Reply->error();
    // Error statuses come back as replies; anything else that failed (and a reply that broke
    // off part-way) is a transport failure.
    const bool StatusOnly = Result.StatusCode != 0 && Error >= QNetworkReply::ContentAccessDenied &&
                            Error != QNetworkReply::OperationCanceledError;
    if (Error != QNetworkReply::NoError && !StatusOnly)
        throw EZOLTHTTPError(QStringLiteral("The request for %1 failed: %2")
                                 .arg(URL, Error == QNetworkReply::OperationCanceledError
                                               ? QStringLiteral("the server did not answer "
                                                                "in time")
                                               : Reply->errorString()));
    if (Result.StatusCode == 0)
        throw EZOLTHTTPError(QStringLiteral("The request for %1 got no answer").arg(URL));
    Result.Body = Reply->readAll();
    return Result;
}

// -- ZOLTHTTPLib

void ZOLTHTTPLib::Get(const QString &URL, TStream *Stream, const QString &UserName,
                      const QString &Password) {
    if (!Stream)
        throw EAssertionFailed(QStringLiteral("Stream cannot be nil"));
    // The download is complete and checked before the stream is touched, so a failed request
    // leaves it unchanged. Afterwards the stream stands at its beginning, ready to be read.
    const QByteArray Body = Download(URL, UserName, Password);
    Stream->WriteBuffer(Body.constData(), Body.size());
    Stream->Seek(0, TSeekOrigin::soBeginning);
}

void ZOLTHTTPLib::Get(const QString &URL, const QString &LocalFileName, const QString &UserName,
                      const QString &Password) {
    const QByteArray Body = Download(URL, UserName, Password);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps an existing file whole.
    QSaveFile File(LocalFileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Body) != Body.size() || !File.commit())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(LocalFileName, File.errorString()));
}

// Decodes the body with the charset named in the content type, or as UTF-8 if none is named or Qt
// does not know it.
QString ZOLTHTTPLib::Get(const QString &URL, const QString &UserName, const QString &Password) {
    QByteArray ContentType;
    const QByteArray Body = Download(URL, UserName, Password, &ContentType);
    QByteArray Charset;
    for (const QByteArray &Part : ContentType.split(';')) {
        const QByteArray P = Part.trimmed();
        // The name is matched without regard to case, and 8 is the length of "charset=". From
        // text/html; Charset="ISO-8859-1" this takes ISO-8859-1, without the quotes.
        if (P.toLower().startsWith("charset="))
            Charset = P.mid(8).trimmed().replace('"', "");
    }
    if (!Charset.isEmpty()) {
        QStringDecoder Decoder(Charset.constData());
        if (Decoder.isValid())
            return Decoder.decode(Body);
    }
    return QString::fromUtf8(Body);
}

// Uses HEAD, so no body is transferred. A 404 or 302 is returned as a number, but a request that
// gets no answer still raises.
int ZOLTHTTPLib::GetResponseCode(const QString &URL) {
    TZOLTHTTPLibDataModule Module;
    return Module.Execute(QByteArrayLiteral("HEAD"), URL, QString(), QString()).StatusCode;
}

// Does the same as the file form of Get, with the same checks and exceptions.
void ZOLTHTTPLib::GetWinInet(const QString &URL, const QString &LocalFileName,
                             const QString &UserName, const QString &Password) {
    Get(URL, LocalFileName, UserName, Password);
}
