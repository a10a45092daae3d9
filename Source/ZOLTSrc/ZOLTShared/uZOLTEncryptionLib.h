#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TStream;

// Texts and streams protected with a pass phrase: AES-256-GCM under a key derived with
// PBKDF2-HMAC-SHA256 from the pass phrase and a random salt, a fresh salt and nonce per call.
// The form (version, salt, nonce, cipher text, tag) is the remote-object envelope's; texts are
// its Base64. Nothing outside reads the original pack's form, so this one is ours.
class KVCORE_EXPORT TZOLTEncryptionLibAES256 : public TObject {
public:
    // Data is taken as UTF-8.
    QString Encrypt(const QString &PassPhrase, const QString &Data);
    // Raises "The data cannot be decrypted with this pass phrase" for a wrong pass phrase or
    // damaged data.
    QString Decrypt(const QString &PassPhrase, const QString &Data);
    // Read from position 0; afterwards both streams stand at 0. A null stream is an
    // assertion failure.
    void Encrypt(const QString &PassPhrase, TStream *InStream, TStream *OutStream);
    void Decrypt(const QString &PassPhrase, TStream *InStream, TStream *OutStream);

    static QByteArray EncryptBytes(const QString &PassPhrase, const QByteArray &Data);
    static QByteArray DecryptBytes(const QString &PassPhrase, const QByteArray &Data);
};

class KVCORE_EXPORT TZOLTEncryptionLib : public TObject {
public:
    TZOLTEncryptionLib();
    ~TZOLTEncryptionLib() override;

    TZOLTEncryptionLibAES256 &AES256() { return *FAES256; }

private:
    std::unique_ptr<TZOLTEncryptionLibAES256> FAES256;
};

// The process-wide one, made on first use.
KVCORE_EXPORT TZOLTEncryptionLib &ZOLTEncryptionLib();
