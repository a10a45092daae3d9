/*
 * Turns texts, byte arrays and streams into a sealed form under a pass phrase and back. The public
 * overloads all end in EncryptBytes or DecryptBytes: those for texts add UTF-8 and Base64, those
 * for streams a full read and rewrite. Bad Base64, a bad length or version and a failed Open all
 * end in CannotDecrypt with one message, so a caller cannot tell them apart.
 */
#include "uZOLTEncryptionLib.h"

#include "RO/Envelope.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

namespace {

constexpr char FormVersion = 1;

[[noreturn]] void CannotDecrypt() {
    throw Exception(QStringLiteral("The data cannot be decrypted with this pass phrase"));
}

QByteArray WholeStream(TStream *Stream) {
    Stream->SetPosition(0);
    return Stream->ReadBytes();
}

void Replace(TStream *Stream, const QByteArray &Data) {
    Stream->SetPosition(0);
    // Emptied first, or longer old content would leave its tail behind the new data.
    Stream->SetSize(0);
    Stream->WriteBuffer(Data.constData(), Data.size());
}

void AssertStreams(const TStream *InStream, const TStream *OutStream) {
    if (!InStream || !OutStream)
        throw EAssertionFailed(QStringLiteral("Assertion failed: a stream is missing"));
}

} // namespace

// version (1), salt (16), then nonce, cipher text and tag; the version and the salt are
// authenticated.
QByteArray TZOLTEncryptionLibAES256::EncryptBytes(const QString &PassPhrase,
                                                  const QByteArray &Data) {
    QByteArray prefix(1, FormVersion);
    const QByteArray salt = ROCrypto::RandomBytes(ROCrypto::SaltSize);
    prefix.append(salt);
    // The prefix carries the fresh salt because decryption can derive the same key only with it.
    return prefix + ROCrypto::Seal(ROCrypto::DeriveKey(PassPhrase.toUtf8(), salt), prefix, Data);
}

QByteArray TZOLTEncryptionLibAES256::DecryptBytes(const QString &PassPhrase,
                                                  const QByteArray &Data) {
    constexpr int prefixSize = 1 + ROCrypto::SaltSize;
    // The sum is the size of sealed empty data, so that still passes. Testing it first keeps at(0)
    // in range for empty input.
    if (Data.size() < prefixSize + ROCrypto::NonceSize + ROCrypto::TagSize ||
        Data.at(0) != FormVersion)
        CannotDecrypt();
    const QByteArray prefix = Data.left(prefixSize);
    QByteArray plain;
    if (!ROCrypto::Open(ROCrypto::DeriveKey(PassPhrase.toUtf8(), prefix.mid(1)), prefix,
                        Data.mid(prefixSize), plain))
        CannotDecrypt();
    return plain;
}

QString TZOLTEncryptionLibAES256::Encrypt(const QString &PassPhrase, const QString &Data) {
    return QString::fromLatin1(EncryptBytes(PassPhrase, Data.toUtf8()).toBase64());
}

QString TZOLTEncryptionLibAES256::Decrypt(const QString &PassPhrase, const QString &Data) {
    // Without the abort option Qt would skip characters outside the Base64 alphabet and decode the
    // rest.
    const auto decoded =
        QByteArray::fromBase64Encoding(Data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        CannotDecrypt();
    return QString::fromUtf8(DecryptBytes(PassPhrase, decoded.decoded));
}

void TZOLTEncryptionLibAES256::Encrypt(const QString &PassPhrase, TStream *InStream,
                                       TStream *OutStream) {
    AssertStreams(InStream, OutStream);
    Replace(OutStream, EncryptBytes(PassPhrase, WholeStream(InStream)));
    InStream->SetPosition(0);
    OutStream->SetPosition(0);
}

void TZOLTEncryptionLibAES256::Decrypt(const QString &PassPhrase, TStream *InStream,
                                       TStream *OutStream) {
    AssertStreams(InStream, OutStream);
    // Decrypted before OutStream is touched, so a failure leaves its content as it was.
    const QByteArray plain = DecryptBytes(PassPhrase, WholeStream(InStream));
    Replace(OutStream, plain);
    InStream->SetPosition(0);
    OutStream->SetPosition(0);
}

TZOLTEncryptionLib::TZOLTEncryptionLib()
    : FAES256(std::make_unique<TZOLTEncryptionLibAES256>()) {}

TZOLTEncryptionLib::~TZOLTEncryptionLib() = default;

TZOLTEncryptionLib &ZOLTEncryptionLib() {
    // A function-local static: C++ makes it once even when threads race for the first call.
    static TZOLTEncryptionLib lib;
    return lib;
}
