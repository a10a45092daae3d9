/*
 * Encrypts and authenticates message content with AES-256-GCM under keys derived from a pass
 * phrase. Wrap and Unwrap both get their key from KeyFor, which looks it up by salt and, on a
 * miss, asks the thread's key budget before deriving one; ROCrypto::Seal and ROCrypto::Open then
 * do the cipher work. FLock guards the marker, the pass phrase, the own salt and the key list, and
 * is released during derivation and encryption. A budget counts only for the thread it was created
 * on.
 */
#include "RO/Envelope.h"

#include "RO/Exceptions.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <utility>

namespace {

// The first byte of the AES envelope's data: this key schedule and cipher.
constexpr char AESEnvelopeVersion = 1;
// A key per client program the server has heard from lately.
constexpr int MaxKeptKeys = 1024;

struct TCipherFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using TCipher = std::unique_ptr<EVP_CIPHER_CTX, TCipherFree>;

[[noreturn]] void CryptoFailed() {
    throw EROException(QStringLiteral("The cipher library failed"));
}

const unsigned char *Bytes(const QByteArray &data) {
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// The non-const data() detaches a shared array first, so writing through this pointer changes no
// other copy.
unsigned char *Bytes(QByteArray &data) {
    return reinterpret_cast<unsigned char *>(data.data());
}

} // namespace

QByteArray ROCrypto::RandomBytes(int count) {
    QByteArray data(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(Bytes(data), count) != 1)
        throw EROException(QStringLiteral("The random number generator failed"));
    return data;
}

// The same pass phrase and salt give the same key, so two sides agree on it by exchanging the salt
// alone. The iteration count makes each call slow on purpose, which is why KeyFor keeps the
// results.
QByteArray ROCrypto::DeriveKey(const QByteArray &passPhrase, const QByteArray &salt) {
    QByteArray key(KeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(passPhrase.constData(), int(passPhrase.size()), Bytes(salt),
                          int(salt.size()), PBKDF2Iterations, EVP_sha256(), KeySize,
                          Bytes(key)) != 1)
        CryptoFailed();
    return key;
}

// The key must hold KeySize bytes, since the cipher reads that many from the pointer. 100 bytes of
// plain text give 128: the nonce at 0, the cipher text at 12, the tag at 112.
QByteArray ROCrypto::Seal(const QByteArray &key, const QByteArray &aad, const QByteArray &plain) {
    const QByteArray nonce = RandomBytes(NonceSize);
    QByteArray out(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    std::memcpy(out.data(), nonce.constData(), NonceSize);
    TCipher ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters to GCM: the aad goes in first, with a null output, then the text, and the
    // tag can be read only after the final step. Cipher text is as long as plain text, so the
    // tag's place is known beforehand.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(aad), int(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), Bytes(out) + NonceSize, &len, Bytes(plain),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + NonceSize + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize,
                            Bytes(out) + NonceSize + plain.size()) != 1)
        CryptoFailed();
    return out;
}

bool ROCrypto::Open(const QByteArray &key, const QByteArray &aad, const QByteArray &sealed,
                    QByteArray &plain) {
    // Exactly 28 bytes pass: a nonce and a tag around an empty text.
    if (key.size() != KeySize || sealed.size() < NonceSize + TagSize)
        return false;
    const qsizetype size = sealed.size() - NonceSize - TagSize;
    QByteArray out(size, Qt::Uninitialized);
    QByteArray tag = sealed.right(TagSize);
    TCipher ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The nonce is read from the start of the sealed data. The final step compares the tag, so
    // until it succeeds the decrypted bytes are unverified and stay in the local buffer; on
    // failure the caller's plain is left untouched.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(sealed)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(aad), int(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, Bytes(sealed) + NonceSize, int(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, Bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &len) != 1)
        return false;
    plain = std::move(out);
    return true;
}

TROAESEncryptionEnvelope::TROAESEncryptionEnvelope()
    : FOwnSalt(ROCrypto::RandomBytes(ROCrypto::SaltSize)) {}

TROAESEncryptionEnvelope::~TROAESEncryptionEnvelope() = default;

QString TROAESEncryptionEnvelope::EnvelopeMarker() const {
    QMutexLocker lock(&FLock);
    return FEnvelopeMarker;
}

void TROAESEncryptionEnvelope::SetEnvelopeMarker(const QString &value) {
    QMutexLocker lock(&FLock);
    FEnvelopeMarker = value;
}

void TROAESEncryptionEnvelope::SetPassword(const QString &value) {
    const QByteArray password = value.toUtf8();
    QMutexLocker lock(&FLock);
    if (password == FPassword)
        return;
    FPassword = password;
    // KeyFor searches by salt alone, so keys of the former pass phrase would still be found if
    // they stayed.
    FKeys.clear();
    FOwnSalt = ROCrypto::RandomBytes(ROCrypto::SaltSize);
}

namespace {
thread_local TROEnvelopeKeyBudget *CurrentKeyBudget = nullptr;
} // namespace

// Budgets nest: each remembers the one before it and its destructor puts that back, so they must
// end in reverse order, on the same thread. The count is held by reference and must outlive the
// budget.
TROEnvelopeKeyBudget::TROEnvelopeKeyBudget(int &keysLeft, std::function<bool()> shared)
    : FPrevious(CurrentKeyBudget)
    , FKeysLeft(keysLeft)
    , FShared(std::move(shared)) {
    CurrentKeyBudget = this;
}

TROEnvelopeKeyBudget::~TROEnvelopeKeyBudget() {
    CurrentKeyBudget = FPrevious;
}

// With keysLeft at 2, two calls succeed and the third is refused; at -1 the count never changes.
// The own count is tested before the shared one is asked, so an exhausted connection takes nothing
// from the shared allowance.
bool TROEnvelopeKeyBudget::Spend() {
    TROEnvelopeKeyBudget *budget = CurrentKeyBudget;
    if (!budget)
        return true;
    if (budget->FKeysLeft == 0)
        return false;
    if (budget->FShared && !budget->FShared()) {
        budget->FSharedRefused = true;
        return false;
    }
    if (budget->FKeysLeft > 0)
        --budget->FKeysLeft;
    return true;
}

// A key found moves to the front, so the last entry is the one unused for longest.
QByteArray TROAESEncryptionEnvelope::KeyFor(const QByteArray &salt) {
    QByteArray password;
    {
        QMutexLocker lock(&FLock);
        for (qsizetype i = 0; i < FKeys.size(); ++i) {
            if (FKeys.at(i).first == salt) {
                if (i > 0)
                    FKeys.move(i, 0);
                return FKeys.first().second;
            }
        }
        password = FPassword;
    }
    // Reached only on a miss, so messages under a known salt cost nothing from the budget.
    if (!TROEnvelopeKeyBudget::Spend())
        throw EROException(QStringLiteral("No more keys for this connection"));
    // Outside the lock: a derivation takes long, and other messages' keys are known already.
    const QByteArray key = ROCrypto::DeriveKey(password, salt);
    QMutexLocker lock(&FLock);
    if (password != FPassword)
        return key; // the pass phrase changed meanwhile: not kept
    // The 1025th key pushes out the last one; its salt is simply derived again if it comes back.
    FKeys.prepend({salt, key});
    if (FKeys.size() > MaxKeptKeys)
        FKeys.removeLast();
    return key;
}

// The data: version (1), salt (16), then what ROCrypto::Seal gives. The version and the salt
// are authenticated with the header.
QByteArray TROAESEncryptionEnvelope::Wrap(const QByteArray &header, const QByteArray &content,
                                          const QByteArray &context) {
    QByteArray salt;
    // An answer reuses the salt of its request, whose key Unwrap has normally just put in the
    // list, so no second derivation is needed. A context of another length selects the own salt.
    if (context.size() == ROCrypto::SaltSize) {
        salt = context;
    } else {
        QMutexLocker lock(&FLock);
        salt = FOwnSalt;
    }
    QByteArray prefix;
    prefix.reserve(1 + ROCrypto::SaltSize);
    prefix.append(AESEnvelopeVersion);
    prefix.append(salt);
    return prefix + ROCrypto::Seal(KeyFor(salt), header + prefix, content);
}

QByteArray TROAESEncryptionEnvelope::Unwrap(const QByteArray &header, const QByteArray &data,
                                            QByteArray &context) {
    const auto refuse = [] {
        throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
    };
    constexpr int prefixSize = 1 + ROCrypto::SaltSize;
    // The least size is 17 + 12 + 16 = 45 bytes. Testing it first makes the version byte readable,
    // and testing both before KeyFor keeps malformed data from costing a derivation.
    if (data.size() < prefixSize + ROCrypto::NonceSize + ROCrypto::TagSize ||
        data.at(0) != AESEnvelopeVersion)
        refuse();
    const QByteArray prefix = data.left(prefixSize);
    const QByteArray salt = prefix.mid(1);
    QByteArray plain;
    if (!ROCrypto::Open(KeyFor(salt), header + prefix, data.mid(prefixSize), plain))
        refuse();
    // Set only once the tag has matched, so a refused message leaves the caller's context as it
    // was.
    context = salt;
    return plain;
}
