/*
 * Encrypts text into the stored Base64 form and reads it back, with a marked variant for values
 * kept beside clear text. Both directions build a TBlowfish from the key text and chain the blocks
 * by XOR with the preceding encrypted block. The marked functions go through the IZOLTEncryption
 * interface, always with an empty key, which TKelvaEncryption takes as its default key. Any change
 * to byte order, padding or key derivation makes stored values unreadable.
 */
#include "uKelvaEncryption.h"

#include "RTL/CodePage.h"
#include "RTL/SysUtils.h"

#include <QtEndian>

// The Blowfish block functions: the stored form's cipher, kept for reading what is stored.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/md5.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

constexpr int BlockSize = 8;

[[noreturn]] void InvalidFormat() {
    throw Exception(QStringLiteral("Invalid file format"));
}

class TBlowfish {
public:
    explicit TBlowfish(const QByteArray &keyText) {
        unsigned char digest[MD5_DIGEST_LENGTH];
        MD5(reinterpret_cast<const unsigned char *>(keyText.constData()), size_t(keyText.size()),
            digest);
        // The key is always the 16 digest bytes, whatever the length of the key text. The digest
        // is wiped once the key schedule is built, and the destructor wipes the schedule.
        BF_set_key(&FKey, MD5_DIGEST_LENGTH, digest);
        OPENSSL_cleanse(digest, sizeof digest);
    }
    ~TBlowfish() { OPENSSL_cleanse(&FKey, sizeof FKey); }

    void Encrypt(char *block) const { Run(block, true); }
    void Decrypt(char *block) const { Run(block, false); }

private:
    void Run(char *block, bool encrypt) const {
        // BF_encrypt works on two 32-bit numbers, so the byte order is chosen here. OpenSSL's own
        // BF_ecb_encrypt reads the halves as big-endian and would give a different stored form.
        BF_LONG halves[2] = {qFromLittleEndian<quint32>(block),
                             qFromLittleEndian<quint32>(block + 4)};
        if (encrypt)
            BF_encrypt(halves, &FKey);
        else
            BF_decrypt(halves, &FKey);
        qToLittleEndian<quint32>(quint32(halves[0]), block);
        qToLittleEndian<quint32>(quint32(halves[1]), block + 4);
    }

    BF_KEY FKey;
};

void XorInto(char *block, const char *with) {
    for (int i = 0; i < BlockSize; ++i)
        block[i] = char(block[i] ^ with[i]);
}

} // namespace

TKelvaEncryption::TKelvaEncryption(const QString &ADefaultKey)
    : FDefaultKey(ADefaultKey) {}

TKelvaEncryption::~TKelvaEncryption() = default;

QString TKelvaEncryption::DefaultKey() {
    return FDefaultKey;
}

QString TKelvaEncryption::EncryptString(const QString &SomeStr, const QString &Key) {
    const TBlowfish cipher(StringToWindows1252(Key.isEmpty() ? FDefaultKey : Key));
    const QByteArray plain = StringToWindows1252(SomeStr);
    // Ten bytes give full = 8 and 24 output bytes: the initialisation block, one whole block and
    // the final one. Empty text still gives 16.
    const qsizetype full = plain.size() / BlockSize * BlockSize;
    QByteArray out(BlockSize + full + BlockSize, Qt::Uninitialized);
    char *p = out.data();
    // The initialisation block only has to differ from one value to the next.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(p), BlockSize) != 1)
        throw Exception(QStringLiteral("The random number generator failed"));
    cipher.Encrypt(p);
    // The bound is inclusive so that the pass at == full writes the final block, even when no
    // bytes remain.
    for (qsizetype at = 0; at <= full; at += BlockSize) {
        char *block = p + BlockSize + at;
        if (at < full) {
            std::memcpy(block, plain.constData() + at, BlockSize);
        } else {
            const int rest = int(plain.size() - full);
            std::memset(block, 0, BlockSize);
            std::memcpy(block, plain.constData() + at, size_t(rest));
            // The last byte holds the count, which is at most 7 and so never overlaps the text.
            // With ten bytes, the block holds two text bytes, five zeros and a 2.
            block[BlockSize - 1] = char(rest);
        }
        // The preceding block is already encrypted at this point, and the chain depends on that
        // order.
        XorInto(block, block - BlockSize);
        cipher.Encrypt(block);
    }
    return QString::fromLatin1(out.toBase64());
}

QString TKelvaEncryption::DecryptString(const QString &SomeStr, const QString &Key) {
    const auto decoded =
        QByteArray::fromBase64Encoding(SomeStr.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Two blocks are the least a value can have: the initialisation block and the final one.
    if (!decoded || decoded.decoded.size() < 2 * BlockSize ||
        decoded.decoded.size() % BlockSize != 0)
        InvalidFormat();
    const TBlowfish cipher(StringToWindows1252(Key.isEmpty() ? FDefaultKey : Key));
    const QByteArray &data = decoded.decoded;
    QByteArray plain(data.size() - BlockSize, Qt::Uninitialized);
    for (qsizetype at = BlockSize; at < data.size(); at += BlockSize) {
        char *block = plain.data() + at - BlockSize;
        std::memcpy(block, data.constData() + at, BlockSize);
        cipher.Decrypt(block);
        // The XOR takes the preceding block from the encrypted input, because its copy in plain
        // has already been decrypted.
        XorInto(block, data.constData() + at - BlockSize);
    }
    // Undoes the padding: 24 stored bytes leave 16 here, and a count of 2 cuts them to 16 - 8 + 2
    // = 10. A count of 8 or more cannot come from EncryptString.
    const int rest = quint8(plain.at(plain.size() - 1));
    if (rest >= BlockSize)
        InvalidFormat();
    plain.truncate(plain.size() - BlockSize + rest);
    return Windows1252ToString(plain);
}

namespace {
const QString KelvaEncryptedValueMark = QStringLiteral("KVENC:");
} // namespace

QString EncryptMarkedValue(IZOLTEncryption &Encryption, const QString &Value) {
    // Each UTF-8 byte travels as one Windows-1252 character, which EncryptString turns back into
    // that byte. An accented e (C3 A9) is thus encrypted as two bytes. This relies on the two
    // conversions being exact inverses.
    return KelvaEncryptedValueMark +
           Encryption.EncryptString(Windows1252ToString(Value.toUtf8()), QString());
}

bool IsMarkedEncryptedValue(const QString &Stored) {
    // Only the prefix is examined, and its case counts; the rest is first checked on decryption.
    return Stored.startsWith(KelvaEncryptedValueMark);
}

QString DecryptMarkedValue(IZOLTEncryption &Encryption, const QString &Stored) {
    if (!IsMarkedEncryptedValue(Stored))
        return Stored;
    // Reverses EncryptMarkedValue step by step: drop the mark, decrypt, turn the characters back
    // into bytes, then read those as UTF-8.
    return QString::fromUtf8(StringToWindows1252(
        Encryption.DecryptString(Stored.mid(KelvaEncryptedValueMark.size()), QString())));
}
