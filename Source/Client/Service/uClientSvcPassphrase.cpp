/*
 * Turns pass phrases into sealed Base64 text and back, under one key kept in a key file beside the
 * settings. Protecting makes that key when the file is missing; unprotecting only reads it. Both
 * directions use the same version byte and additional data, so what one seals the other can open.
 * The key is read from disk on each call and not cached.
 */
#include "uClientSvcPassphrase.h"

#include "uClientSvcSettingsFile.h"

#include "RO/Envelope.h"
#include "RTL/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char FormVersion = 1;

// Authenticated along with the pass phrase: Seal and Open must get the same bytes, so changing
// this text makes the pass phrases already stored unreadable.
QByteArray AdditionalData() {
    return QByteArray(1, FormVersion) + QByteArrayLiteral("EncryptionPassphrase");
}

// The key, or empty when there is no usable key file. `Damaged` tells a file that exists but
// holds no key.
QByteArray ReadKey(bool &Damaged) {
    Damaged = false;
    QFile file(ClientSvcKeyFileName());
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) {
        Damaged = true;
        return QByteArray();
    }
    // CreateKey ends the file with a line feed, which strict decoding would refuse, hence the
    // trim.
    const auto decoded = QByteArray::fromBase64Encoding(file.readAll().trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != ROCrypto::KeySize) {
        Damaged = true;
        return QByteArray();
    }
    return decoded.decoded;
}

[[noreturn]] void KeyFileError(const QString &Text, int Code) {
    throw EOSError(
        QStringLiteral("Cannot make the key file \"%1\". %2").arg(ClientSvcKeyFileName(), Text),
        Code);
}

// Written whole under a temporary name and renamed, so a key file is either complete or absent.
QByteArray CreateKey() {
    const QByteArray key = ROCrypto::RandomBytes(ROCrypto::KeySize);
    const QByteArray text = key.toBase64() + '\n';
    const QByteArray name = QFile::encodeName(ClientSvcKeyFileName());
    // Beside the final name, so the rename stays within one file system and is atomic.
    const QByteArray temp = name + ".new";
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        KeyFileError(QString::fromLocal8Bit(std::strerror(errno)), errno);
    ::fchmod(fd, 0600);
    // Synced before the rename, so the final name does not come to stand for a key that is not on
    // disk yet.
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temp.constData(), name.constData()) != 0) {
        // With everything written, the rename failed and errno is its own; otherwise the code
        // saved before close counts, as close may change errno.
        const int code = written ? errno : error;
        ::unlink(temp.constData());
        KeyFileError(QString::fromLocal8Bit(std::strerror(code)), code);
    }
    return key;
}

} // namespace

QString ClientSvcProtectPassphrase(const QString &PassPhrase) {
    if (PassPhrase.isEmpty())
        return QString();
    bool damaged = false;
    QByteArray key = ReadKey(damaged);
    if (damaged)
        throw Exception(QStringLiteral("The key file \"%1\" is damaged; move it aside to have a "
                                       "new one made (stored pass phrases must then be entered "
                                       "again)")
                            .arg(ClientSvcKeyFileName()));
    if (key.isEmpty())
        key = CreateKey();
    const QByteArray sealed = ROCrypto::Seal(key, AdditionalData(), PassPhrase.toUtf8());
    return QString::fromLatin1((QByteArray(1, FormVersion) + sealed).toBase64());
}

bool ClientSvcUnprotectPassphrase(const QString &Protected, QString &PassPhrase) {
    PassPhrase.clear();
    if (Protected.isEmpty())
        return true;
    const auto decoded = QByteArray::fromBase64Encoding(Protected.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The length is checked before the first byte is read. Even an empty pass phrase would take
    // the version byte, the nonce and the tag.
    if (!decoded || decoded.decoded.size() < 1 + ROCrypto::NonceSize + ROCrypto::TagSize ||
        decoded.decoded.at(0) != FormVersion)
        return false;
    bool damaged = false;
    const QByteArray key = ReadKey(damaged);
    QByteArray plain;
    // A missing and a damaged key file end alike here, so the `damaged` flag is not looked at.
    if (key.isEmpty() || !ROCrypto::Open(key, AdditionalData(), decoded.decoded.mid(1), plain))
        return false;
    PassPhrase = QString::fromUtf8(plain);
    return true;
}
