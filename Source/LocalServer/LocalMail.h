#pragma once

#include <QByteArray>
#include <QString>

class TLocalServer;

// The mail accounts of EmailSet as the server keeps them: the passwords (POPPASSWORD,
// SMTPPASSWORD) sealed with the installation's key (AES-256-GCM), never logged, and read by no
// one but the server's own mail sending.
namespace LocalMail {

// The installation's key for the stored passwords.
QByteArray PasswordKey(TLocalServer &server);

// A stored password: "KVSEAL1:" and the sealed text in base64; an empty or NULL text, or one
// sealed already, stays as it is.
QString SealPassword(const QByteArray &key, const QString &password);
bool IsSealed(const QString &stored);
// Raises EROException for a sealed text that does not open (another key, damaged).
QString OpenPassword(const QByteArray &key, const QString &stored);

// Seals what an older server (or a client's SQL before this rule) stored in the clear.
void SealStoredPasswords(TLocalServer &server);

// Sends a short message to the recipient through the set's SMTP server (SMTPHOST, SMTPPORT),
// from its EMAILADDRESS, with AUTH PLAIN of SMTPUSERNAME and SMTPPASSWORD when SMTPREQUIRESAUTH
// is 'T'. Plain SMTP: an account that needs TLS is not served here. Raises EROException with
// what the mail server answered (never the password).
void SendTestMessage(TLocalServer &server, qint32 emailSetID, const QString &recipient);

} // namespace LocalMail
