/*
 * Seals the mail passwords kept in EmailSet and sends a test message through an account's SMTP
 * server. A password goes through SealPassword into the row and comes back through OpenPassword
 * just before the login; both use the key from PasswordKey and the same sealing context.
 * SendTestMessage checks the account's settings before it opens a TMailDialogue, which blocks the
 * calling thread at each step and turns an unexpected reply into an EROException.
 */
#include "LocalMail.h"

#include "LocalServer.h"
#include "LocalSql.h"

#include "RO/Envelope.h"
#include "RO/Exceptions.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QVariant>

#include <algorithm>

namespace {

const QString MailSealPrefix = QStringLiteral("KVSEAL1:");
constexpr int MailTimeOut = 10000;
// What a mail server's reply line may hold at most, as RFC 5321 counts.
constexpr int MailMaxLine = 512;

// Sealing and opening must pass the same context: passwords already stored were sealed with this
// text.
QByteArray MailSealContext() {
    return QByteArrayLiteral("EmailSet password");
}

// An address that cannot carry a command of its own into the dialogue.
bool MailAddressIsSafe(const QString &address) {
    // The address is written between angle brackets on a command line, so a line break or a
    // bracket would end it early: "a@b\r\nDATA" fails because 0x0d is below 0x20.
    return !address.isEmpty() && address.size() <= 254 && address.count(u'@') == 1 &&
           std::none_of(address.begin(), address.end(), [](QChar c) {
               return c.unicode() <= 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>';
           });
}

// One SMTP dialogue on the calling thread, without an event loop: the server's worker waits.
class TMailDialogue {
public:
    // An SMTP server speaks first, so the 220 greeting is read here, before the first command can
    // be sent.
    TMailDialogue(const QString &host, int port) {
        FSocket.connectToHost(host, quint16(port));
        if (!FSocket.waitForConnected(MailTimeOut))
            throw EROException(QStringLiteral("The mail server %1:%2 cannot be reached: %3")
                                   .arg(host)
                                   .arg(port)
                                   .arg(FSocket.errorString()));
        Expect(220);
    }
    ~TMailDialogue() { FSocket.abort(); }

    void Command(const QByteArray &line, int expected) {
        Send(line);
        Expect(expected);
    }

    void Send(const QByteArray &line) {
        FSocket.write(line + "\r\n");
        // waitForBytesWritten may return after a part of the data, hence the loop; the time limit
        // holds for each wait, not for the whole line.
        while (FSocket.bytesToWrite() > 0)
            if (!FSocket.waitForBytesWritten(MailTimeOut))
                throw EROException(QStringLiteral("The mail server stopped taking the message"));
    }

    // The reply's last line (of a reply of several); its code must be the expected one.
    void Expect(int expected) {
        for (;;) {
            // The limit ends a reply that keeps coming without a line break, which would otherwise
            // be buffered on and on.
            while (!FSocket.canReadLine()) {
                if (FSocket.bytesAvailable() > MailMaxLine)
                    throw EROException(QStringLiteral("The mail server's reply is not SMTP"));
                if (!FSocket.waitForReadyRead(MailTimeOut))
                    throw EROException(QStringLiteral("The mail server did not answer"));
            }
            const QByteArray line = FSocket.readLine(MailMaxLine).trimmed();
            // A hyphen after the code marks a reply that goes on: "250-SIZE" is skipped, "250 OK"
            // is the line that counts.
            if (line.size() >= 4 && line.at(3) == '-')
                continue;
            // Text that is no number converts to 0, which matches no expected code, so it ends as
            // a refusal too.
            if (line.left(3).toInt() != expected)
                throw EROException(QStringLiteral("The mail server refused the message: %1")
                                       .arg(ROEscapeLogText(QString::fromUtf8(line))));
            return;
        }
    }

private:
    QTcpSocket FSocket;
};

} // namespace

namespace LocalMail {

QByteArray PasswordKey(TLocalServer &server) {
    return server.Database().Secret(QStringLiteral("MailPasswordKey"));
}

bool IsSealed(const QString &stored) {
    return stored.startsWith(MailSealPrefix);
}

// Sealing a sealed text again would make OpenPassword return the inner sealed text as the
// password, hence the check.
QString SealPassword(const QByteArray &key, const QString &password) {
    if (password.isEmpty() || IsSealed(password))
        return password;
    return MailSealPrefix +
           QString::fromLatin1(
               ROCrypto::Seal(key, MailSealContext(), password.toUtf8()).toBase64());
}

// Text without the prefix is returned unchanged, so a row that SealStoredPasswords has not reached
// yet still works.
QString OpenPassword(const QByteArray &key, const QString &stored) {
    if (!IsSealed(stored))
        return stored;
    QByteArray plain;
    if (!ROCrypto::Open(key, MailSealContext(),
                        QByteArray::fromBase64(stored.mid(MailSealPrefix.size()).toLatin1()),
                        plain))
        throw EROException(QStringLiteral("A stored mail password cannot be read: it was sealed "
                                          "with another installation's key or is damaged"));
    return QString::fromUtf8(plain);
}

// Can run repeatedly: once each password is sealed or empty, it returns before it opens a
// transaction.
void SealStoredPasswords(TLocalServer &server) {
    const QSqlDatabase db = server.Database().Database();
    const QByteArray key = PasswordKey(server);
    QSqlQuery rows = LocalSqlRun(db, QStringLiteral("SELECT EMAILSETID, POPPASSWORD, SMTPPASSWORD "
                                                    "FROM EmailSet"));
    // The changes are collected first, so that the SELECT is finished before the same table is
    // updated.
    QList<QVariantList> changes;
    while (rows.next()) {
        const QString pop = rows.value(1).toString();
        const QString smtp = rows.value(2).toString();
        // One clear password is enough to rewrite the row; SealPassword leaves the other as it is
        // if sealed or empty, and NULL stays NULL.
        if ((!pop.isEmpty() && !IsSealed(pop)) || (!smtp.isEmpty() && !IsSealed(smtp)))
            changes.append({rows.isNull(1) ? rows.value(1) : QVariant(SealPassword(key, pop)),
                            rows.isNull(2) ? rows.value(2) : QVariant(SealPassword(key, smtp)),
                            rows.value(0)});
    }
    rows.finish();
    if (changes.isEmpty())
        return;
    TLocalTransaction transaction(db);
    for (const QVariantList &change : std::as_const(changes))
        LocalSqlRun(db,
                    QStringLiteral("UPDATE EmailSet SET POPPASSWORD = ?, SMTPPASSWORD = ? WHERE "
                                   "EMAILSETID = ?"),
                    change);
    transaction.Commit();
    server.Log(
        QStringLiteral("the passwords of %1 mail accounts are now sealed").arg(changes.size()));
}

void SendTestMessage(TLocalServer &server, qint32 emailSetID, const QString &recipient) {
    if (!MailAddressIsSafe(recipient))
        throw EROException(
            QStringLiteral("Not a mail address: %1").arg(ROEscapeLogText(recipient.left(254))));
    QSqlQuery set = LocalSqlRun(server.Database().Database(),
                                QStringLiteral("SELECT EMAILADDRESS, SMTPHOST, SMTPPORT, "
                                               "SMTPUSERNAME, SMTPPASSWORD, SMTPREQUIRESAUTH "
                                               "FROM EmailSet WHERE EMAILSETID = ?"),
                                {emailSetID});
    if (!set.next())
        throw EROException(QStringLiteral("There is no e-mail set %1").arg(emailSetID));
    const QString from = set.value(0).toString().trimmed();
    const QString host = set.value(1).toString().trimmed();
    // Only NULL means the default port 25; a stored 0 or a text that is no number becomes 0 and is
    // refused below.
    const int port = set.value(2).isNull() ? 25 : set.value(2).toInt();
    const QString userName = set.value(3).toString();
    const bool authenticate = set.value(5).toString() == QLatin1String("T");
    // The password is opened only for an account that logs in, so a damaged one does not stop an
    // account without authentication.
    const QString password =
        authenticate ? OpenPassword(PasswordKey(server), set.value(4).toString()) : QString();
    // Ends the read before the dialogue, whose waits can take up to ten seconds each.
    set.finish();
    if (!MailAddressIsSafe(from))
        throw EROException(
            QStringLiteral("The e-mail set %1 has no usable address").arg(emailSetID));
    if (host.isEmpty() || port < 1 || port > 65535)
        throw EROException(
            QStringLiteral("The e-mail set %1 names no outgoing mail server").arg(emailSetID));

    TMailDialogue mail(host, port);
    mail.Command("EHLO kelva.local", 250);
    // PLAIN carries a zero byte, the user name, a zero byte and the password: user "u" with
    // password "p" gives "AHUAcA==". The first zero needs the sized constructor, as a literal
    // would end at it.
    if (authenticate)
        mail.Command(
            "AUTH PLAIN " +
                (QByteArray(1, '\0') + userName.toUtf8() + '\0' + password.toUtf8()).toBase64(),
            235);
    mail.Command("MAIL FROM:<" + from.toUtf8() + '>', 250);
    mail.Command("RCPT TO:<" + recipient.toUtf8() + '>', 250);
    mail.Command("DATA", 354);
    // The text ends in a line break and a dot; Send adds the last line break, which completes the
    // end mark of DATA. The 250 awaited after it answers the whole message.
    const QByteArray message =
        "From: <" + from.toUtf8() + ">\r\nTo: <" + recipient.toUtf8() +
        ">\r\nSubject: Kelva test message\r\nDate: " +
        QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() +
        "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
        "This message was sent by the Kelva server to check the settings of the mail account " +
        from.toUtf8() + ".\r\n.";
    mail.Command(message, 250);
    mail.Command("QUIT", 221);
    server.Log(
        QStringLiteral("test message of e-mail set %1 sent to %2").arg(emailSetID).arg(recipient));
}

} // namespace LocalMail
