// The detached signatures of update packages: what holds, what is refused and why, the key
// files the signing tool makes, and the tool itself.

#include "uZOLTAppUpdateSignature.h"

#include "ExceptionText.h"
#include "TempFolderTest.h"

#include <QFileInfo>
#include <QProcess>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

namespace {

// An RSA public key, which is a key but not the kind updates are signed with.
QByteArray RsaPublicKeyPem() {
    // The key size is a variadic argument that OpenSSL reads as size_t. A plain 2048 would be
    // passed as an int, so the cast is needed.
    EVP_PKEY *Key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    BIO *Bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(Bio, Key);
    char *Data = nullptr;
    const long Size = BIO_get_mem_data(Bio, &Data);
    // Data points into memory owned by the BIO, so the bytes are copied before BIO_free.
    QByteArray Pem(Data, Size);
    BIO_free(Bio);
    EVP_PKEY_free(Key);
    return Pem;
}

// Each test starts with a fresh key pair and an unsigned package in a temporary folder; signatures
// are made in the tests themselves.
class ZOLTAppUpdateSignatureTest : public TTempFolderTest {
protected:
    void SetUp() override {
        PrivateKey = FDir.filePath(QStringLiteral("update.key"));
        PublicKey = FDir.filePath(QStringLiteral("UPDATEKEY.PEM"));
        ZOLTAppUpdateSignature::GenerateKeyPair(PrivateKey, PublicKey);
        Package = Write(QStringLiteral("application.zip"), QByteArray("PK\x03\x04 the new build"));
    }
    QString PrivateKey;
    QString PublicKey;
    QString Package;
};

TEST_F(ZOLTAppUpdateSignatureTest, VerifiesOnlyTheSignedBytesUnderTheShippedKey) {
    const QByteArray Signature = ZOLTAppUpdateSignature::SignFile(Package, PrivateKey);
    // The cases below cut or extend this signature by one byte, which makes sense only if it has
    // the full length to begin with.
    ASSERT_EQ(Signature.size(), ZOLTAppUpdateSignature::SignatureSize);

    const QString OtherPrivate = FDir.filePath(QStringLiteral("other.key"));
    const QString OtherPublic = FDir.filePath(QStringLiteral("other.pem"));
    ZOLTAppUpdateSignature::GenerateKeyPair(OtherPrivate, OtherPublic);
    // As long as the signed package and different in the last byte only, so a check of size or
    // beginning would not notice.
    const QString Changed =
        Write(QStringLiteral("changed.zip"), QByteArray("PK\x03\x04 the new buil!"));
    // Never created, whereas the garbage and RSA files exist: a missing key, an unreadable one and
    // one of the wrong kind each have their own message.
    const QString NoKey = FDir.filePath(QStringLiteral("missing.pem"));
    const QString Garbage = Write(QStringLiteral("garbage.pem"), "not a key");
    const QString Rsa = Write(QStringLiteral("rsa.pem"), RsaPublicKeyPem());
    const QString Mismatch = QStringLiteral("The update package's signature does not match the "
                                            "installation's key; it was not installed.");

    // Each case changes one thing against the first, which holds. An Ed25519 signature has 64
    // bytes, so 63 is one short and the appended 'x' makes 65; both count as a mismatch, while an
    // empty signature is reported as missing.
    struct TCase {
        const char *What;
        QString PackageFile;
        QByteArray Signature;
        QString KeyFile;
        QString Error; // empty: holds
    } Cases[] = {
        {"signed package", Package, Signature, PublicKey, {}},
        {"package changed after signing", Changed, Signature, PublicKey, Mismatch},
        {"signed with another key", Package,
         ZOLTAppUpdateSignature::SignFile(Package, OtherPrivate), PublicKey, Mismatch},
        {"checked against another key", Package, Signature, OtherPublic, Mismatch},
        {"signature cut short", Package, Signature.left(63), PublicKey, Mismatch},
        {"signature with a byte more", Package, Signature + 'x', PublicKey, Mismatch},
        {"no signature",
         Package,
         {},
         PublicKey,
         QStringLiteral("The update package carries no signature; it was not installed.")},
        {"no public key", Package, Signature, NoKey,
         QStringLiteral("The public key for checking updates was not found: %1").arg(NoKey)},
        {"public key unreadable", Package, Signature, Garbage,
         QStringLiteral("The public key for checking updates could not be read: %1").arg(Garbage)},
        {"public key of another kind", Package, Signature, Rsa,
         QStringLiteral("The public key for checking updates is not an Ed25519 key: %1").arg(Rsa)},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        const QString Raised = RaisedMessage<EZOLTAppUpdateSignatureError>(
            [&] { ZOLTAppUpdateSignature::VerifyFile(C.PackageFile, C.Signature, C.KeyFile); });
        // RaisedMessage returns this fixed text when no exception came, so an empty Error in the
        // table stands for success.
        EXPECT_EQ(Raised, C.Error.isEmpty() ? QStringLiteral("(nothing raised)") : C.Error);
    }
}

// A file of zero bytes still gets a real signature. It holds for that file and not for another
// package, so empty content is no way around the check.
TEST_F(ZOLTAppUpdateSignatureTest, AnEmptyPackageIsSignedLikeAnyOther) {
    const QString Empty = Write(QStringLiteral("empty.zip"), {});
    const QByteArray Signature = ZOLTAppUpdateSignature::SignFile(Empty, PrivateKey);
    EXPECT_NO_THROW(ZOLTAppUpdateSignature::VerifyFile(Empty, Signature, PublicKey));
    EXPECT_THROW(ZOLTAppUpdateSignature::VerifyFile(Package, Signature, PublicKey),
                 EZOLTAppUpdateSignatureError);
}

TEST_F(ZOLTAppUpdateSignatureTest, KeyFilesAreNeverReplacedAndThePrivateOneIsTheOwnersOnly) {
    // Masks out the read and write bits of group and others; none may be set on the private key.
    EXPECT_EQ(QFileInfo(PrivateKey).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const QByteArray Before = ReadAll(PrivateKey);
    const QString NewPublic = FDir.filePath(QStringLiteral("new.pem"));
    // The private file exists and the public one does not. One existing file is enough to refuse
    // the whole call.
    EXPECT_EQ(RaisedMessage<EZOLTAppUpdateSignatureError>(
                  [&] { ZOLTAppUpdateSignature::GenerateKeyPair(PrivateKey, NewPublic); }),
              QStringLiteral("A key file exists already; it is not replaced: %1").arg(PrivateKey));
    EXPECT_EQ(ReadAll(PrivateKey), Before);
    // The refusal comes before anything is written; otherwise a public key without its private
    // half would be left lying there.
    EXPECT_FALSE(QFileInfo::exists(NewPublic));
}

TEST_F(ZOLTAppUpdateSignatureTest, APrivateKeyUnderAPassPhraseSignsOnlyWithIt) {
    const QString Locked = FDir.filePath(QStringLiteral("locked.key"));
    const QString LockedPublic = FDir.filePath(QStringLiteral("locked.pem"));
    ZOLTAppUpdateSignature::GenerateKeyPair(Locked, LockedPublic, "correct horse");
    // An encrypted PKCS#8 file begins with "BEGIN ENCRYPTED PRIVATE KEY", so this marker appears
    // only if the key was stored in the clear.
    EXPECT_FALSE(ReadAll(Locked).contains("BEGIN PRIVATE KEY"));

    // Leaving the pass phrase out must raise just as a wrong one does, rather than be taken as a
    // key without protection.
    for (const QByteArray &Wrong : {QByteArray(), QByteArray("wrong horse")}) {
        SCOPED_TRACE(Wrong.constData());
        EXPECT_THROW(ZOLTAppUpdateSignature::SignFile(Package, Locked, Wrong),
                     EZOLTAppUpdateSignatureError);
    }
    // The right phrase still works after the failed attempts, and the public file needs no phrase
    // for verifying.
    const QByteArray Signature = ZOLTAppUpdateSignature::SignFile(Package, Locked, "correct horse");
    EXPECT_NO_THROW(ZOLTAppUpdateSignature::VerifyFile(Package, Signature, LockedPublic));
}

// The installation's tool: a key pair, a signature beside the package, and its own check.
TEST_F(ZOLTAppUpdateSignatureTest, TheSigningToolSignsWhatAWorkstationAccepts) {
    // Returns the tool's exit code, or -1 after a crash so that it cannot be confused with the
    // codes 0, 1 and 2 expected below.
    const auto Run = [](const QStringList &Args) {
        QProcess Tool;
        Tool.start(QStringLiteral(KV_UPDATESIGN_PATH), Args);
        EXPECT_TRUE(Tool.waitForFinished(30000)) << Args.join(u' ').toStdString();
        return Tool.exitStatus() == QProcess::NormalExit ? Tool.exitCode() : -1;
    };
    const QString ToolKey = FDir.filePath(QStringLiteral("tool.key"));
    const QString ToolPublic = FDir.filePath(QStringLiteral("tool.pem"));
    // Key and signature are needed by everything that follows, so a failure here ends the test.
    ASSERT_EQ(Run({QStringLiteral("genkey"), ToolKey, ToolPublic}), 0);
    ASSERT_EQ(Run({QStringLiteral("sign"), ToolKey, Package}), 0);

    // Reads from the place the client's own naming function gives, so tool and client must agree
    // on where the signature lies.
    const QByteArray Signature = ReadAll(ZOLTAppUpdateSignature::SignatureFileOf(Package));
    EXPECT_NO_THROW(ZOLTAppUpdateSignature::VerifyFile(Package, Signature, ToolPublic));
    EXPECT_EQ(Run({QStringLiteral("verify"), ToolPublic, Package}), 0);

    // Overwrites the package and leaves the old signature beside it, so the same verify command
    // now has to fail.
    Write(QStringLiteral("application.zip"), "PK\x03\x04 something else");
    EXPECT_EQ(Run({QStringLiteral("verify"), ToolPublic, Package}), 1);
    // The key file from the first genkey is in the way, which is a failure with code 1. The
    // incomplete command after it gives 2, keeping wrong usage apart from a failed operation.
    EXPECT_EQ(Run({QStringLiteral("genkey"), ToolKey, FDir.filePath(QStringLiteral("x.pem"))}), 1);
    EXPECT_EQ(Run({QStringLiteral("sign")}), 2);
}

} // namespace
