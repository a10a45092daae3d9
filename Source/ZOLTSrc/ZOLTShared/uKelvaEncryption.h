#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTEncryption.h"

#include <QString>

// The deployment setting's shipped value. Values stored under the default key can only be read
// with the same one, so an installation keeps the value it has used.
inline constexpr const char *KelvaDefaultEncryptionKey = "qpr7m9vx2nHc8tz6wbk3ya";

// The product's encryption. Its values are stored in the database and in SETTINGS.XML, so the
// form is a storage format: Base64 of an 8-byte initialisation block, the text's 8-byte blocks
// and a final block with the remaining bytes and their count, all Blowfish in chained mode
// under the MD5 digest of the key text (each block as two little-endian 32-bit halves).
class KVCORE_EXPORT TKelvaEncryption : public TInterfacedObject, public IZOLTEncryption {
    KV_INTERFACES(TInterfacedObject, IZOLTEncryption)
public:
    // The default key comes from the deployment's setting; it is never logged or shown.
    explicit TKelvaEncryption(
        const QString &ADefaultKey = QString::fromLatin1(KelvaDefaultEncryptionKey));
    ~TKelvaEncryption() override;

    QString DefaultKey() override;
    QString EncryptString(const QString &SomeStr, const QString &Key) override;
    // Raises "Invalid file format" for a value that is not Base64 of whole blocks or whose last
    // block does not hold a count (a wrong key shows so almost always).
    QString DecryptString(const QString &SomeStr, const QString &Key) override;

private:
    QString FDefaultKey;
};

// A value kept beside values in the clear (older versions wrote them so, and clear text can look
// like encrypted text): "KVENC:" and the value's UTF-8 bytes encrypted under the encryption's
// default key. The encryption works on 8-bit text, so any script comes back whole.
KVCORE_EXPORT QString EncryptMarkedValue(IZOLTEncryption &Encryption, const QString &Value);
KVCORE_EXPORT bool IsMarkedEncryptedValue(const QString &Stored);
// The value of a marked one; any other is returned as it is. A damaged value or one under
// another key raises the encryption's error.
KVCORE_EXPORT QString DecryptMarkedValue(IZOLTEncryption &Encryption, const QString &Stored);
