#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class TStream;

// A download that could not be made (name, connection, TLS, time-out) or that came back empty.
KV_DECLARE_EXCEPTION(EZOLTHTTPError, Exception, KVLIB_EXPORT)

// A reply with a redirect (redirects are not followed) or an error status.
class KVLIB_EXPORT EZOLTHTTPProtocolException : public EZOLTHTTPError {
public:
    EZOLTHTTPProtocolException(int AErrorCode, const QString &Message);
    ~EZOLTHTTPProtocolException() override;
    KV_EXCEPTION_CLASS(EZOLTHTTPProtocolException)

    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// The client of one call: cookies kept, Accept "text/html, */*", HTTP/1.1, no redirects, no
// proxy, server certificates checked against the system's roots.
class KVLIB_EXPORT TZOLTHTTPLibDataModule : public TObject {
public:
    TZOLTHTTPLibDataModule();
    ~TZOLTHTTPLibDataModule() override;

    // The longest wait for the server to send anything, in ms; the process-wide default is
    // 15000 (tests make it short).
    int ReadTimeout() const { return FReadTimeout; }
    void SetReadTimeout(int Value) { FReadTimeout = Value; }
    static int DefaultReadTimeout();
    static void SetDefaultReadTimeout(int Value);

    struct TReply {
        int StatusCode = 0;
        QByteArray ContentType;
        QByteArray Body;
    };
    // Sends the request and waits for the whole reply. Basic authentication goes only to an
    // https URL. Transport failures raise EZOLTHTTPError; any status comes back.
    TReply Execute(const QByteArray &Verb, const QString &URL, const QString &UserName,
                   const QString &Password);

    QNetworkAccessManager *HTTP() const { return FHTTP.get(); }

private:
    std::unique_ptr<QNetworkAccessManager> FHTTP;
    int FReadTimeout;
};

class KVLIB_EXPORT ZOLTHTTPLib {
public:
    ZOLTHTTPLib() = delete;

    // The body, written from the stream's position; the stream is left at 0. A redirect or
    // error status raises EZOLTHTTPProtocolException; an empty body raises EZOLTHTTPError.
    static void Get(const QString &URL, TStream *Stream, const QString &UserName,
                    const QString &Password);
    // As above, then the file is replaced at once with the whole body; a failed download
    // leaves an existing file as it was.
    static void Get(const QString &URL, const QString &LocalFileName, const QString &UserName,
                    const QString &Password);
    // The body as text, in the reply's charset (UTF-8 when it names none).
    static QString Get(const QString &URL, const QString &UserName, const QString &Password);
    // A HEAD request's status, error statuses included.
    static int GetResponseCode(const QString &URL);
    // The system has no separate internet library: the same download as Get to a file.
    static void GetWinInet(const QString &URL, const QString &LocalFileName,
                           const QString &UserName, const QString &Password);
};
