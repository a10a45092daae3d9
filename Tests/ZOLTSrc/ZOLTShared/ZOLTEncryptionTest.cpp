/*
 * Checks two kinds of text encryption and the SHA-1 helper against fixed values, round trips and
 * damaged input. The Kelva tests pin a stored form, base64 over 8-byte blocks with the
 * initialisation block in front, because values already stored must remain readable. The AES tests
 * cover texts and streams under a pass phrase. Stream positions are checked throughout, since
 * encryption and hashing leave them in different places.
 */
#include "ZOLT.Hash.Lib.h"
#include "uKelvaEncryption.h"
#include "uZOLTEncryptionLib.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives the object as an interface pointer. The key passed here is the one that applies when a
// call hands over an empty key.
TInterfacePtr<IZOLTEncryption>
Kelva(const QString &defaultKey = QString::fromLatin1(KelvaDefaultEncryptionKey)) {
    return TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>(defaultKey));
}

} // namespace

// Values made by another implementation of the stored form (Blowfish with little-endian halves,
// key = MD5 of the key text, initialisation block 01..08), as an earlier installation stored
// them.
TEST(KelvaEncryptionTest, StoredValuesStayReadable) {
    struct TCase {
        const char *Stored;
        const char *Key;
        QString Text;
    };
    // The first two rows hold the same stored value, once with an empty key and once with the
    // default key spelled out, and must give the same text. Rows with the same key begin with the
    // same eight bytes, because they share key and initialisation block. The last row is 16 bytes
    // long: the initialisation block and a final block for an empty text.
    const TCase cases[] = {
        {"DMJDTGD/GHhE2baa1wm4NvFsMVRJMr2/", "", "Hello, Kelva!"},
        {"DMJDTGD/GHhE2baa1wm4NvFsMVRJMr2/", KelvaDefaultEncryptionKey, "Hello, Kelva!"},
        {"8o1irkGMjFyRFJl3+keudYRm3fqXySnC", "Custom Key", "ABCDEFGH"},
        {"8o1irkGMjFz0abUqI5+xXDCxqeuEzHQn", "Custom Key", QStringLiteral("Café 12345")},
        {"DMJDTGD/GHjOVkaIk2GDkw==", "", ""},
    };
    const TInterfacePtr<IZOLTEncryption> e = Kelva();
    for (const TCase &c : cases)
        EXPECT_EQ(e->DecryptString(QLatin1String(c.Stored), QLatin1String(c.Key)), c.Text)
            << c.Stored;
}

TEST(KelvaEncryptionTest, EachEncryptionDiffersAndReadsBack) {
    const TInterfacePtr<IZOLTEncryption> e = Kelva();
    EXPECT_EQ(e->DefaultKey(), "qpr7m9vx2nHc8tz6wbk3ya");
    const QString a = e->EncryptString(QStringLiteral("secret"), QString());
    const QString b = e->EncryptString(QStringLiteral("secret"), QString());
    // Equal text and key must still give different values, so the initialisation block has to
    // change from call to call and travel with the value for decryption.
    EXPECT_NE(a, b);
    EXPECT_EQ(e->DecryptString(a, QString()), "secret");
    EXPECT_EQ(e->DecryptString(b, QString::fromLatin1(KelvaDefaultEncryptionKey)), "secret");

    // Block counts: initialisation, whole data blocks, the final block.
    for (const auto &[text, blocks] : {std::pair{"", 2}, std::pair{"1234567", 2},
                                       std::pair{"12345678", 3}, std::pair{"123456789", 3}}) {
        // The count is 1 + length / 8 + 1, with the division rounded down. Seven characters take 2
        // blocks or 16 bytes; eight take 3 or 24, since a final block follows even when the text
        // fills its last block exactly.
        const QString v = e->EncryptString(QLatin1String(text), QStringLiteral("k"));
        EXPECT_EQ(QByteArray::fromBase64(v.toLatin1()).size(), blocks * 8) << text;
        EXPECT_EQ(e->DecryptString(v, QStringLiteral("k")), QLatin1String(text));
    }

    // The deployment's own default key reads only its own values.
    const TInterfacePtr<IZOLTEncryption> other = Kelva(QStringLiteral("site key"));
    EXPECT_EQ(other->DecryptString(other->EncryptString(QStringLiteral("x"), QString()),
                                   QStringLiteral("site key")),
              "x");
}

TEST(KelvaEncryptionTest, DamagedValuesAreRefused) {
    const TInterfacePtr<IZOLTEncryption> e = Kelva();
    // The values fail in different ways: characters outside base64, 3 bytes and so less than a
    // block, an initialisation block with no final block behind it, and 25 bytes, one more than
    // three blocks. All give the same message.
    for (const char *value :
         {"not base64!", "AAAA", "DMJDTGD/GHg=", "DMJDTGD/GHhE2baa1wm4NvFsMVRJMr2/AA=="})
        EXPECT_EQ(Raised([&] { e->DecryptString(QLatin1String(value), QString()); }),
                  "Invalid file format")
            << value;
}

TEST(ZOLTEncryptionLibTest, TextsAndStreamsRoundTripUnderTheirPassPhrase) {
    TZOLTEncryptionLibAES256 &aes = ZOLTEncryptionLib().AES256();
    const QString text = QStringLiteral("Zoë, DOB 1980-02-29");
    const QString sealed = aes.Encrypt(QStringLiteral("phrase"), text);
    EXPECT_NE(aes.Encrypt(QStringLiteral("phrase"), text), sealed);
    EXPECT_EQ(aes.Decrypt(QStringLiteral("phrase"), sealed), text);
    // A wrong pass phrase, text that is not base64 and an empty text raise the same message, so a
    // caller cannot tell them apart by it.
    for (const QString &bad :
         {aes.Encrypt(QStringLiteral("other"), text), QStringLiteral("@@"), QString()})
        EXPECT_EQ(Raised([&] { aes.Decrypt(QStringLiteral("phrase"), bad); }),
                  "The data cannot be decrypted with this pass phrase");

    // The length is given because the data holds a zero byte, where a plain C string would end
    // after 6 of the 11 bytes.
    TBytesStream in(QByteArray("binary\0data", 11));
    // Encryption starts at the beginning of the source whatever its position: all 11 bytes come
    // back below, not just those after position 5.
    in.SetPosition(5);
    TBytesStream out;
    aes.Encrypt(QStringLiteral("phrase"), &in, &out);
    EXPECT_EQ(in.Position(), 0);
    // The output is rewound, so it can go straight into Decrypt as the source.
    EXPECT_EQ(out.Position(), 0);
    // The old contents are longer than the result, so leftover bytes would show if the target were
    // overwritten without being shortened.
    TBytesStream back(QByteArray("longer old contents"));
    aes.Decrypt(QStringLiteral("phrase"), &out, &back);
    EXPECT_EQ(back.Bytes(), QByteArray("binary\0data", 11));
    EXPECT_EQ(back.Position(), 0);
    EXPECT_THROW(aes.Encrypt(QStringLiteral("phrase"), nullptr, &out), EAssertionFailed);
}

TEST(ZOLTHashLibTest, SHA1OfTextsStreamsAndFiles) {
    const TZOLTHashLibSHA1 &sha1 = ZOLTHashLib().FSHA1;
    // The standard test value of SHA-1.
    EXPECT_EQ(sha1.HashStringAsHex(QStringLiteral("abc")),
              "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(sha1.HashString(QStringLiteral("abc")).toHex().toUpper(),
              "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // For text outside ASCII only the shape is checked, 40 uppercase hexadecimal digits, not the
    // digest itself.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{40}$"))
                    .match(sha1.HashStringAsHex(QStringLiteral("Zoë")))
                    .hasMatch());

    TBytesStream stream(QByteArray("abc"));
    // The whole stream is hashed although it stands at 2, and the position is put back afterwards,
    // whereas the AES calls leave their source at 0.
    stream.SetPosition(2);
    EXPECT_EQ(sha1.HashStreamAsHex(stream), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(stream.Position(), 2);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closing writes out what QFile still buffers; the hash reads the file by name and needs all
    // three bytes on disk.
    file.close();
    EXPECT_EQ(sha1.HashFileAsHex(file.fileName()), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // A missing file raises an exception and does not pass for an empty one.
    EXPECT_THROW(sha1.HashFile(dir.filePath(QStringLiteral("missing"))), Exception);
}
