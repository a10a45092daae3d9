#pragma once

#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <functional>

// Wraps the part of a message after its header (RO/README.md, "Envelopes"). The header is
// authenticated, not hidden: the receiver needs its names before it opens anything.
class KVRTL_EXPORT IROMessageEnvelope : public virtual IInterface {
public:
    KV_INTERFACE_ID("{4F2C8B1E-7A3D-4C59-B0E6-1D8F2A7C3B94}")

    // The name that travels in front of the wrapped data and picks the envelope on reading.
    virtual QString EnvelopeMarker() const = 0;
    // `context` is what Unwrap gave for the request being answered (the answer then goes in
    // kind), or empty for the envelope's own.
    virtual QByteArray Wrap(const QByteArray &header, const QByteArray &content,
                            const QByteArray &context) = 0;
    // Raises on any fault: a wrong pass phrase and damaged data look alike.
    virtual QByteArray Unwrap(const QByteArray &header, const QByteArray &data,
                              QByteArray &context) = 0;
};

// AES-256-GCM under a key derived from the pass phrase with PBKDF2-HMAC-SHA256 and a random
// salt. The salt is drawn once per envelope (per channel on the client) and travels with each
// message, so each side derives a key once per salt and every message can still be read on its
// own; each message has a fresh nonce.
class KVRTL_EXPORT TROAESEncryptionEnvelope : public TInterfacedObject, public IROMessageEnvelope {
    KV_INTERFACES(TInterfacedObject, IROMessageEnvelope)
public:
    TROAESEncryptionEnvelope();
    ~TROAESEncryptionEnvelope() override;

    QString EnvelopeMarker() const override;
    void SetEnvelopeMarker(const QString &value);
    // Never logged or shown; changing it forgets every key derived so far.
    void SetPassword(const QString &value);

    QByteArray Wrap(const QByteArray &header, const QByteArray &content,
                    const QByteArray &context) override;
    QByteArray Unwrap(const QByteArray &header, const QByteArray &data,
                      QByteArray &context) override;

private:
    QByteArray KeyFor(const QByteArray &salt);

    mutable QMutex FLock;
    QString FEnvelopeMarker = QStringLiteral("AES");
    QByteArray FPassword;
    QByteArray FOwnSalt;
    // Keys by salt, the most recent first; a server keeps one per client channel it has seen.
    QList<QPair<QByteArray, QByteArray>> FKeys;
};

// The key derivations envelopes may make on this thread, while the budget lives, for salts they
// hold no key of: a server grants each connection a few, so that a client sending new salts
// cannot keep its threads deriving. Past them Unwrap refuses the message. Without a budget on
// the thread, derivations are not counted.
class KVRTL_EXPORT TROEnvelopeKeyBudget {
public:
    // keysLeft counts down with each derivation; below 0 it stands for no bound. `shared`,
    // when given, is asked too (what the connection's address may still derive).
    explicit TROEnvelopeKeyBudget(int &keysLeft, std::function<bool()> shared = {});
    TROEnvelopeKeyBudget(const TROEnvelopeKeyBudget &) = delete;
    TROEnvelopeKeyBudget &operator=(const TROEnvelopeKeyBudget &) = delete;
    ~TROEnvelopeKeyBudget();

    // Counts one derivation; false when the budget of this thread has none left.
    static bool Spend();
    // Whether a derivation was refused because `shared` said no.
    bool SharedRefused() const { return FSharedRefused; }

private:
    TROEnvelopeKeyBudget *FPrevious;
    int &FKeysLeft;
    std::function<bool()> FShared;
    bool FSharedRefused = false;
};

// The primitives under the envelope, for other protected texts of the same form.
namespace ROCrypto {
inline constexpr int SaltSize = 16;
inline constexpr int NonceSize = 12;
inline constexpr int TagSize = 16;
inline constexpr int KeySize = 32;
inline constexpr int PBKDF2Iterations = 100000;

// Bytes from the operating system's generator (EROException when it fails).
KVRTL_EXPORT QByteArray RandomBytes(int count);
KVRTL_EXPORT QByteArray DeriveKey(const QByteArray &passPhrase, const QByteArray &salt);
// nonce, cipher text, tag.
KVRTL_EXPORT QByteArray Seal(const QByteArray &key, const QByteArray &aad, const QByteArray &plain);
// False when the tag does not match (wrong key, other aad, damaged data).
KVRTL_EXPORT bool Open(const QByteArray &key, const QByteArray &aad, const QByteArray &sealed,
                       QByteArray &plain);
} // namespace ROCrypto
