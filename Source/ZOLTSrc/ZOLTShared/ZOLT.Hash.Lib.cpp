/*
 * Computes SHA-1 digests of strings, streams and files through OpenSSL's EVP interface. A file is
 * opened as a stream, and a stream is fed block by block to a TSHA1 object, which owns the digest
 * context; the hexadecimal variants convert the finished bytes. A failed OpenSSL call raises an
 * Exception, so no partial digest is returned.
 */
#include "ZOLT.Hash.Lib.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// QByteArray::toHex gives lower-case digits, hence the toUpper.
QString Hex(const QByteArray &digest) {
    return QString::fromLatin1(digest.toHex()).toUpper();
}

struct TDigestFree {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

// Good for one digest: EVP_DigestFinal_ex finishes the context, so call neither Add nor Result
// again after Result.
class TSHA1 {
public:
    TSHA1()
        : FCtx(EVP_MD_CTX_new()) {
        // If this throws, FCtx is already constructed and still frees the context.
        if (!FCtx || EVP_DigestInit_ex(FCtx.get(), EVP_sha1(), nullptr) != 1)
            Failed();
    }
    void Add(const char *data, qint64 size) {
        if (EVP_DigestUpdate(FCtx.get(), data, size_t(size)) != 1)
            Failed();
    }
    QByteArray Result() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(FCtx.get(), digest, &size) != 1)
            Failed();
        return QByteArray(reinterpret_cast<const char *>(digest), int(size));
    }

private:
    [[noreturn]] static void Failed() {
        throw Exception(QStringLiteral("The digest library failed"));
    }
    std::unique_ptr<EVP_MD_CTX, TDigestFree> FCtx;
};

} // namespace

QByteArray TZOLTHashLibSHA1::HashString(const QString &SomeString) const {
    const QByteArray bytes = SomeString.toUtf8();
    TSHA1 hash;
    hash.Add(bytes.constData(), bytes.size());
    return hash.Result();
}

QString TZOLTHashLibSHA1::HashStringAsHex(const QString &SomeString) const {
    return Hex(HashString(SomeString));
}

QByteArray TZOLTHashLibSHA1::HashStream(TStream &AStream) const {
    const qint64 position = AStream.Position();
    TSHA1 hash;
    AStream.SetPosition(0);
    // With full reads, a stream of 150000 bytes arrives as 65536, 65536 and 18928 bytes, and the
    // next read of 0 ends the loop.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = AStream.Read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        hash.Add(buffer, n);
    }
    AStream.SetPosition(position);
    return hash.Result();
}

QString TZOLTHashLibSHA1::HashStreamAsHex(TStream &AStream) const {
    return Hex(HashStream(AStream));
}

QByteArray TZOLTHashLibSHA1::HashFile(const QString &Filename) const {
    TFileStream file(Filename, fmOpenRead | fmShareDenyWrite);
    return HashStream(file);
}

QString TZOLTHashLibSHA1::HashFileAsHex(const QString &Filename) const {
    return Hex(HashFile(Filename));
}

TZOLTHashLib &ZOLTHashLib() {
    static TZOLTHashLib lib;
    return lib;
}
