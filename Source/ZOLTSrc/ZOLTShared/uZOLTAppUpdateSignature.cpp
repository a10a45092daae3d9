/*
 * Signs and checks update packages with Ed25519 through OpenSSL and creates the key pair for it.
 * Signing and checking follow the same path: the PEM key is read and must be Ed25519, the package
 * is mapped into memory, and one OpenSSL call covers all its bytes. Failures are raised as
 * EZOLTAppUpdateSignatureError, so a normal return from VerifyFile is its only sign of success.
 * The OpenSSL objects sit in unique_ptr types, which free them when such an exception passes
 * through.
 */
#include "uZOLTAppUpdateSignature.h"
#include "uZOLTAppUpdateInclude.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

KV_DEFINE_EXCEPTION(EZOLTAppUpdateSignatureError)

namespace {

struct TUpdSigBioFree {
    void operator()(BIO *B) const { BIO_free(B); }
};
struct TUpdSigKeyFree {
    void operator()(EVP_PKEY *K) const { EVP_PKEY_free(K); }
};
struct TUpdSigCtxFree {
    void operator()(EVP_MD_CTX *C) const { EVP_MD_CTX_free(C); }
};
using TUpdSigBio = std::unique_ptr<BIO, TUpdSigBioFree>;
using TUpdSigKey = std::unique_ptr<EVP_PKEY, TUpdSigKeyFree>;
using TUpdSigCtx = std::unique_ptr<EVP_MD_CTX, TUpdSigCtxFree>;

[[noreturn]] void RaiseSignatureError(const QString &Message) {
    throw EZOLTAppUpdateSignatureError(Message);
}

// What names the key's role in the messages. A missing file gets a message of its own, apart from
// one that exists but cannot be opened.
QByteArray ReadKeyFile(const QString &FileName, const QString &What) {
    QFile File(FileName);
    if (!File.exists())
        RaiseSignatureError(QStringLiteral("The %1 was not found: %2").arg(What, FileName));
    if (!File.open(QIODevice::ReadOnly))
        RaiseSignatureError(QStringLiteral("The %1 could not be read: %2").arg(What, FileName));
    return File.readAll();
}

// Takes the key over and hands it back only if it is there and of the right kind; otherwise the
// exception frees it. A null key stands for PEM text that did not parse, and an RSA key, for
// example, stops at the second test.
TUpdSigKey RequireEd25519(TUpdSigKey Key, const QString &What, const QString &FileName) {
    if (!Key)
        RaiseSignatureError(QStringLiteral("The %1 could not be read: %2").arg(What, FileName));
    if (EVP_PKEY_get_id(Key.get()) != EVP_PKEY_ED25519)
        RaiseSignatureError(QStringLiteral("The %1 is not an Ed25519 key: %2").arg(What, FileName));
    return Key;
}

TUpdSigKey LoadPublicKey(const QString &FileName) {
    const QString What = QStringLiteral("public key for checking updates");
    const QByteArray Pem = ReadKeyFile(FileName, What);
    // The BIO reads Pem's bytes in place without copying them, so Pem is declared before it and
    // destroyed after it.
    TUpdSigBio Bio(BIO_new_mem_buf(Pem.constData(), int(Pem.size())));
    return RequireEd25519(TUpdSigKey(PEM_read_bio_PUBKEY(Bio.get(), nullptr, nullptr, nullptr)),
                          What, FileName);
}

TUpdSigKey LoadPrivateKey(const QString &FileName, const QByteArray &Passphrase) {
    const QString What = QStringLiteral("private key for signing updates");
    const QByteArray Pem = ReadKeyFile(FileName, What);
    TUpdSigBio Bio(BIO_new_mem_buf(Pem.constData(), int(Pem.size())));
    // A key under a pass phrase is refused, not asked for, when none was given.
    QByteArray Pass = Passphrase;
    // Without a callback OpenSSL takes the last argument as a NUL-terminated pass phrase; a null
    // pointer there would make it prompt on the terminal.
    Pass.append('\0');
    TUpdSigKey Key(PEM_read_bio_PrivateKey(Bio.get(), nullptr, nullptr, Pass.data()));
    // Caught here rather than in RequireEd25519 so that the message can mention the pass phrase.
    if (!Key)
        RaiseSignatureError(
            QStringLiteral("The %1 could not be read (a key under a pass phrase needs the right "
                           "one): %2")
                .arg(What, FileName));
    return RequireEd25519(std::move(Key), What, FileName);
}

// The package's bytes, mapped rather than read: Ed25519 signs the whole message in one pass.
class TUpdSigPackage {
public:
    explicit TUpdSigPackage(const QString &FileName)
        : FFile(FileName) {
        if (!FFile.open(QIODevice::ReadOnly))
            RaiseSignatureError(
                QStringLiteral("The update package could not be read: %1").arg(FileName));
        // An empty file cannot be mapped, so FData stays null; Data then gives the address of a
        // static byte and Size gives 0.
        if (FFile.size() > 0) {
            FData = FFile.map(0, FFile.size());
            if (!FData)
                RaiseSignatureError(
                    QStringLiteral("The update package could not be read: %1").arg(FileName));
        }
    }
    const unsigned char *Data() const {
        static const unsigned char Empty = 0;
        return FData ? FData : &Empty;
    }
    size_t Size() const { return FData ? size_t(FFile.size()) : 0; }

private:
    // Owns the mapping: FData is valid only as long as this file object lives.
    QFile FFile;
    uchar *FData = nullptr;
};

void WriteNewFile(const QString &FileName, const QByteArray &Bytes, QFileDevice::Permissions Perm) {
    QFile File(FileName);
    // NewOnly makes the creation fail when the file exists, even if it appeared after
    // GenerateKeyPair's own check. Perm is part of the creation, not set after the key bytes are
    // written.
    if (!File.open(QIODevice::WriteOnly | QIODevice::NewOnly, Perm))
        RaiseSignatureError(
            QStringLiteral("The key file could not be created (it must not exist yet): %1")
                .arg(FileName));
    if (File.write(Bytes) != Bytes.size() || !File.flush()) {
        // A partial file left behind would count as an existing key the next time.
        File.remove();
        RaiseSignatureError(QStringLiteral("The key file could not be written: %1").arg(FileName));
    }
}

QByteArray BioBytes(BIO *Bio) {
    char *Data = nullptr;
    // Data points into the BIO's own buffer; QByteArray copies the bytes, so the result outlives
    // the BIO.
    const long Size = BIO_get_mem_data(Bio, &Data);
    return QByteArray(Data, Size);
}

} // namespace

void ZOLTAppUpdateSignature::VerifyFile(const QString &PackageFile, const QByteArray &Signature,
                                        const QString &PublicKeyFile) {
    const TUpdSigKey Key = LoadPublicKey(PublicKeyFile);
    if (Signature.isEmpty())
        RaiseSignatureError(
            QStringLiteral("The update package carries no signature; it was not installed."));
    const TUpdSigPackage Package(PackageFile);
    TUpdSigCtx Ctx(EVP_MD_CTX_new());
    // Each step runs only if the one before it succeeded: a signature of 63 bytes fails at the
    // length, before OpenSSL sees it. The results are compared with 1 because EVP_DigestVerify can
    // also return negative values for errors. No digest is named, since Ed25519 does its own
    // hashing.
    const bool Holds =
        Signature.size() == SignatureSize && Ctx &&
        EVP_DigestVerifyInit(Ctx.get(), nullptr, nullptr, nullptr, Key.get()) == 1 &&
        EVP_DigestVerify(Ctx.get(), reinterpret_cast<const unsigned char *>(Signature.constData()),
                         size_t(Signature.size()), Package.Data(), Package.Size()) == 1;
    if (!Holds)
        RaiseSignatureError(QStringLiteral("The update package's signature does not match the "
                                           "installation's key; it was not installed."));
}

QByteArray ZOLTAppUpdateSignature::SignFile(const QString &PackageFile,
                                            const QString &PrivateKeyFile,
                                            const QByteArray &Passphrase) {
    const TUpdSigKey Key = LoadPrivateKey(PrivateKeyFile, Passphrase);
    const TUpdSigPackage Package(PackageFile);
    TUpdSigCtx Ctx(EVP_MD_CTX_new());
    QByteArray Signature(SignatureSize, '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes written, which must
    // again be 64.
    size_t Size = size_t(Signature.size());
    if (!Ctx || EVP_DigestSignInit(Ctx.get(), nullptr, nullptr, nullptr, Key.get()) != 1 ||
        EVP_DigestSign(Ctx.get(), reinterpret_cast<unsigned char *>(Signature.data()), &Size,
                       Package.Data(), Package.Size()) != 1 ||
        Size != size_t(SignatureSize))
        RaiseSignatureError(
            QStringLiteral("The update package could not be signed: %1").arg(PackageFile));
    return Signature;
}

void ZOLTAppUpdateSignature::GenerateKeyPair(const QString &PrivateKeyFile,
                                             const QString &PublicKeyFile,
                                             const QByteArray &Passphrase) {
    if (QFileInfo::exists(PrivateKeyFile) || QFileInfo::exists(PublicKeyFile))
        RaiseSignatureError(
            QStringLiteral("A key file exists already; it is not replaced: %1")
                .arg(QFileInfo::exists(PrivateKeyFile) ? PrivateKeyFile : PublicKeyFile));
    const TUpdSigKey Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!Key)
        RaiseSignatureError(QStringLiteral("A new key pair could not be made."));

    // Both PEM texts are made in memory before the first file is created, so a failure to encode
    // leaves nothing on disk.
    TUpdSigBio Private(BIO_new(BIO_s_mem()));
    const bool Encrypt = !Passphrase.isEmpty();
    if (PEM_write_bio_PrivateKey(
            Private.get(), Key.get(), Encrypt ? EVP_aes_256_cbc() : nullptr,
            Encrypt ? reinterpret_cast<const unsigned char *>(Passphrase.constData()) : nullptr,
            Encrypt ? int(Passphrase.size()) : 0, nullptr, nullptr) != 1)
        RaiseSignatureError(QStringLiteral("The new private key could not be written."));
    TUpdSigBio Public(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_PUBKEY(Public.get(), Key.get()) != 1)
        RaiseSignatureError(QStringLiteral("The new public key could not be written."));

    WriteNewFile(PrivateKeyFile, BioBytes(Private.get()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WriteNewFile(PublicKeyFile, BioBytes(Public.get()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::ReadOther);
}

QString ZOLTAppUpdateSignature::SignatureFileOf(const QString &PackageFile) {
    return PackageFile + AppUpdateConsts.Signature.SignatureFileExt;
}
