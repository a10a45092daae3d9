/*
 * Sends a request by HTTP POST and turns the outcome into an answer or an exception. IntDispatch
 * checks the URL and hands the work to Post, which runs it on the channel's network thread while
 * the caller blocks. Time-out and size limit both abort the reply there and leave a mark in the
 * result, which IntDispatch examines before status and body.
 */
#include "RO/HTTPChannel.h"

#include "RO/Exceptions.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// Filled on the network thread and read by the caller after the blocking call returns, so it needs
// no lock.
struct THTTPResult {
    int Status = 0;
    QByteArray Body;
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
    QString ErrorText;
    bool TimedOut = false;
    qint64 TooLong = -1; // the announced or received length over the limit
};

} // namespace

// The network access manager lives on a thread of its own; a call waits there, so the caller's
// thread runs no events meanwhile.
struct TROHTTPChannel::Private {
    Private() {
        // Moved before the thread starts, so that calls invoked on Context run on Thread. A call
        // queued before its event loop is up simply waits.
        Context->moveToThread(&Thread);
        Thread.start();
    }
    ~Private() {
        QObject *context = Context;
        // Context and the manager, its child, must be deleted on the thread they live on, while
        // its event loop still runs; hence before quit. Blocking also means the channel must not
        // be destroyed from that thread, which would wait for itself.
        QMetaObject::invokeMethod(
            context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
    }

    THTTPResult Post(const QUrl &url, const QByteArray &body, int timeOut, qint64 maxSize);

    QThread Thread;
    QObject *Context = new QObject;
    QNetworkAccessManager *Manager = nullptr; // made and used on Thread only
};

THTTPResult TROHTTPChannel::Private::Post(const QUrl &url, const QByteArray &body, int timeOut,
                                          qint64 maxSize) {
    THTTPResult result;
    // The lambda may capture the caller's locals by reference only because this call blocks until
    // it has finished.
    QMetaObject::invokeMethod(
        Context,
        [&] {
            if (!Manager)
                Manager = new QNetworkAccessManager(Context);
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QStringLiteral("application/binary"));
            // Redirects are not followed: a 302 comes back as its own status and normally ends as
            // an error in IntDispatch.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            QNetworkReply *reply = Manager->post(request, body);
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            // Aborting makes the reply finish, which quits the loop. With the loop as context,
            // these connections end with it, so no late signal reaches the captured locals.
            QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
                result.TimedOut = true;
                reply->abort();
            });
            // Refused before the body is taken in whole.
            const auto check = [&](qint64 received) {
                // The announced length wins over the bytes received so far. With a limit of
                // 67108864, an announced 100000000 is refused as soon as the headers arrive;
                // without a Content-Length the running count decides. Testing TooLong keeps the
                // first length and aborts once.
                const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                const qint64 size = announced.isValid() ? announced.toLongLong() : received;
                if (size > maxSize && result.TooLong < 0) {
                    result.TooLong = size;
                    reply->abort();
                }
            };
            QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] { check(0); });
            QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                             [&](qint64 received, qint64) { check(received); });
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            timer.start(timeOut);
            // A quit that came before exec would have no effect, so a reply already finished must
            // not enter the loop.
            if (!reply->isFinished())
                loop.exec();
            // Stays 0 when no HTTP response arrived, which IntDispatch uses to tell a server's
            // refusal from a network failure.
            result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.Error = reply->error();
            result.ErrorText = reply->errorString();
            if (!result.TimedOut && result.TooLong < 0)
                result.Body = reply->readAll();
            reply->deleteLater();
        },
        Qt::BlockingQueuedConnection);
    return result;
}

TROHTTPChannel::TROHTTPChannel()
    : d(std::make_unique<Private>()) {}

TROHTTPChannel::~TROHTTPChannel() = default;

// Time-outs stay finite: a call never waits forever.
void TROHTTPChannel::SetTimeOut(int value) {
    // Both 0 and -1 become 60000.
    FTimeOut = value > 0 ? value : 60000;
}

TInterfacePtr<TROTransportChannel> TROHTTPChannel::CreateCopy() const {
    // Only settings are copied; the copy has its own thread and connections. A new setting has to
    // be added here as well.
    auto *copy = NewInterfaced<TROHTTPChannel>();
    TInterfacePtr<TROTransportChannel> result(copy);
    copy->FTargetURL = FTargetURL;
    copy->FPort = FPort;
    copy->FTimeOut = FTimeOut;
    copy->FMaxMessageSize = FMaxMessageSize;
    return result;
}

QByteArray TROHTTPChannel::IntDispatch(const QByteArray &request) {
    // Strict parsing makes a malformed URL invalid instead of repairing it.
    QUrl url(FTargetURL, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.host().isEmpty())
        throw EROException(QStringLiteral("Invalid target URL \"%1\"").arg(FTargetURL));
    if (FPort > 0)
        url.setPort(FPort);
    const THTTPResult result = d->Post(url, request, FTimeOut, FMaxMessageSize);
    // These two marks come before the status: an aborted reply may already carry 200 while its
    // body was left empty, and would pass for an empty answer.
    if (result.TimedOut)
        throw EROTimeout(QStringLiteral("Timeout waiting for the server's answer"));
    if (result.TooLong >= 0)
        throw EROException(
            QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                .arg(result.TooLong)
                .arg(FMaxMessageSize));
    // An error the server put in a message (a request over its limit) is read as one.
    if (result.Status == 200 || result.Body.startsWith("KVRO"))
        return result.Body;
    switch (result.Error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        // Failures to reach the server share this one text because callers match it.
        throw EROException(QString::fromLatin1(ROMessages::NoConnection));
    case QNetworkReply::RemoteHostClosedError:
        throw EROException(QStringLiteral("The server closed the connection"));
    default:
        break;
    }
    // A 404 with an HTML page ends here as "HTTP status 404"; without a status, Qt's own error
    // text is all there is.
    if (result.Status > 0)
        throw EROException(QStringLiteral("The server answered HTTP status %1").arg(result.Status));
    throw EROException(result.ErrorText);
}
