/*
 * Checks the stream classes: in memory, over strings, over files, and the two adapters that
 * connect them with QIODevice. Reads and writes start at the current position and move it, so most
 * tests are a chain in which a step depends on where the last one stopped. Plain reads may return
 * less than asked, while ReadBuffer and a counted CopyFrom throw. Errors are compared as one
 * string holding the exception class and its message.
 */
#include "RTL/Streams.h"

#include "RTL/SysUtils.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "TempFolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Runs f and turns the outcome into text. Catching the base class by reference keeps the thrown
// object, so ClassName gives the real class. A call that doesn't throw yields a text that matches
// no expected error.
template <typename F> QString MessageOf(F &&f) {
    try {
        f();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("no exception");
}

// The reason is taken from the C library at run time, because its wording depends on the platform
// and language.
QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// ---------------------------------------------------------------------------------------------
// Memory streams

TEST(MemoryStream, ReadWriteSeekAndGoingPastTheEnd) {
    TMemoryStream stream;
    stream.WriteBytes("hello");
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Size(), 5);

    EXPECT_EQ(stream.Seek(-3, TSeekOrigin::soEnd), 2);
    // Three bytes are left from position 2, so a request for ten returns just those.
    EXPECT_EQ(stream.ReadBytes(10), QByteArray("llo"));
    char c = 'x';
    EXPECT_EQ(stream.Read(&c, 1), 0) << "nothing past the end";

    // The position goes to 8 with the size still 5. Writing one byte there fills offsets 5 to 7
    // with zeros and makes the size 9.
    EXPECT_EQ(stream.Seek(3, TSeekOrigin::soCurrent), 8);
    EXPECT_EQ(stream.Size(), 5) << "seeking alone doesn't grow";
    stream.WriteBytes("!");
    EXPECT_EQ(stream.Bytes(), QByteArray("hello\0\0\0!", 9)) << "the gap is zeros";

    stream.SetPosition(1);
    stream.WriteBytes("EL");
    EXPECT_EQ(stream.Bytes(), QByteArray("hELlo\0\0\0!", 9));

    // The position was 3 after the two bytes written at 1, so it has to come back to 2. Growing to
    // 4 then adds zeros and doesn't bring the old bytes back.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2) << "the position follows a shorter end";
    stream.SetSize(4);
    EXPECT_EQ(stream.Bytes(), QByteArray("hE\0\0", 4));
    EXPECT_EQ(stream.Memory()[1], 'E');

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, ReadBufferRaisesOnAShortRead) {
    TBytesStream stream(QByteArray("abc"));
    char buffer[4] = {};
    stream.ReadBuffer(buffer, 2);
    EXPECT_STREQ(buffer, "ab");
    // Only 'c' is left for a request of two bytes.
    EXPECT_EQ(MessageOf([&] { stream.ReadBuffer(buffer, 2); }),
              QStringLiteral("EReadError: Stream read error"));
    // A request for zero bytes can't fall short, so it must not throw even after the failed read.
    stream.ReadBuffer(buffer, 0);
}

TEST(MemoryStream, CopyFromZeroTakesTheWholeSourceFromItsStart) {
    TBytesStream source(QByteArray("0123456789"));
    source.SetPosition(7);
    TMemoryStream target;
    target.WriteBytes("[");
    // A count of 0 rewinds the source, so its position 7 doesn't matter and all ten bytes arrive.
    // The target isn't rewound: they land after the "[".
    EXPECT_EQ(target.CopyFrom(source, 0), 10);
    EXPECT_EQ(target.Bytes(), QByteArray("[0123456789"));

    source.SetPosition(4);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(source, 3), 3);
    EXPECT_EQ(part.Bytes(), QByteArray("456"));
    // The copy of three bytes left the source at 7, with three more to give, so ten can't be met.
    EXPECT_THROW(part.CopyFrom(source, 10), EReadError);
}

TEST(MemoryStream, LargeCopyCrossesTheBufferSize) {
    QByteArray data(200 * 1024 + 7, Qt::Uninitialized);
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats, which makes
    // most lost or shifted bytes visible.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    TBytesStream source(data);
    TMemoryStream target;
    target.CopyFrom(source, 0);
    EXPECT_EQ(target.Bytes(), data);

    TMemoryStream loaded;
    // The copy left target at its end, yet loading takes its whole content.
    loaded.LoadFromStream(target);
    EXPECT_EQ(loaded.Bytes(), data);
    TMemoryStream saved;
    saved.WriteBytes("x");
    // Saving writes the whole content at the position of the destination, here after the "x".
    loaded.SaveToStream(saved);
    EXPECT_EQ(saved.Size(), data.size() + 1);
}

TEST(StringStream, EncodesUtf8ByDefaultOrTheChosenCodePage) {
    TStringStream utf8(QStringLiteral("café"));
    EXPECT_EQ(utf8.Bytes(), QStringLiteral("café").toUtf8());
    EXPECT_EQ(utf8.DataString(), QStringLiteral("café"));

    TStringStream ansi(QStringLiteral("café €"), TTextEncoding::ANSI);
    // Windows-1252 uses one byte for a character: E9 for é and 80 for €.
    EXPECT_EQ(ansi.Bytes(), QByteArray("caf\xE9 \x80"));
    ansi.SetPosition(3);
    // Reading one byte at 3 moves the position to 4, so the "!" written next replaces the space.
    EXPECT_EQ(ansi.ReadString(1), QStringLiteral("é"));
    ansi.WriteString(QStringLiteral("!"));
    EXPECT_EQ(ansi.DataString(), QStringLiteral("café!€"));
    ansi.SetPosition(0);
    EXPECT_EQ(ansi.ReadString(), QStringLiteral("café!€"));

    TStringStream empty;
    empty.WriteString(QStringLiteral("Ω"));
    EXPECT_EQ(empty.DataString(), QStringLiteral("Ω"));
    // Ω takes two bytes in UTF-8, the encoding used when none is given.
    EXPECT_EQ(empty.Size(), 2);
}

// ---------------------------------------------------------------------------------------------
// File streams

class FileStream : public TTempFolderTest {
protected:
    QString Path(const QString &name) const { return FDir.filePath(name); }
};

TEST_F(FileStream, CreateWriteReadAndReopenWithoutTruncating) {
    const QString path = Path(QStringLiteral("data.bin"));
    {
        // The inner blocks close the file before the next open or ReadAll, so those see the
        // finished content.
        TFileStream stream(path, fmCreate | fmShareExclusive);
        stream.WriteBytes("abcdef");
        stream.SetPosition(1);
        EXPECT_EQ(stream.ReadBytes(2), QByteArray("bc"));
        EXPECT_EQ(stream.Size(), 6);
        // A target before the start is refused with -1, and the position stays at 3, where the
        // read of "bc" ended.
        EXPECT_EQ(stream.Seek(-1, TSeekOrigin::soBeginning), -1);
        EXPECT_EQ(stream.Position(), 3);
    }
    {
        TFileStream stream(path, fmOpenWrite | fmShareDenyNone);
        // Opening for writing keeps the content. From offset 4, "XYZ" replaces "ef" and adds one
        // byte.
        stream.Seek(-2, TSeekOrigin::soEnd);
        stream.WriteBytes("XYZ");
    }
    EXPECT_EQ(ReadAll(path), QByteArray("abcdXYZ"));
    {
        TFileStream stream(path, fmOpenReadWrite);
        stream.SetSize(3);
        EXPECT_EQ(stream.Size(), 3);
        EXPECT_EQ(stream.ReadBytes(), QByteArray("abc"));
        // The read ended at 3, so this goes to 5, and the write leaves two zeros between "abc" and
        // "!".
        stream.Seek(2, TSeekOrigin::soEnd);
        stream.WriteBytes("!");
    }
    EXPECT_EQ(ReadAll(path), QByteArray("abc\0\0!", 6));
    {
        TFileStream stream(path, fmCreate);
        EXPECT_EQ(stream.Size(), 0) << "fmCreate empties an existing file";
    }
}

TEST_F(FileStream, ReadOnlyStreamRefusesWrites) {
    const QString path = Path(QStringLiteral("ro.txt"));
    TMemoryStream source;
    source.WriteBytes("keep");
    source.SaveToFile(path);

    TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(MessageOf([&] { stream.WriteBytes("x"); }),
              QStringLiteral("EWriteError: Stream write error"));
    // The refused write moved nothing: the whole file is still read from its start.
    EXPECT_EQ(stream.ReadBytes(), QByteArray("keep"));
    char c;
    EXPECT_EQ(MessageOf([&] { stream.ReadBuffer(&c, 1); }),
              QStringLiteral("EReadError: Stream read error"));
}

TEST_F(FileStream, ErrorsNameTheFullPathAndTheSystemReason) {
    const QString oldCurrent = QDir::currentPath();
    // Relative names are used below so that the messages prove the path was made absolute. The
    // current directory belongs to the process, hence the guard that puts it back however the test
    // ends.
    QDir::setCurrent(FDir.path());
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    const QString dir = QDir(FDir.path()).absolutePath();
    struct Case {
        QString fileName;
        quint16 mode;
        QString expected;
    };
    // Opening a file that doesn't exist and creating one in a folder that doesn't exist both give
    // ENOENT; a directory in place of a file gives EISDIR in both modes.
    const Case cases[] = {
        {QStringLiteral("missing.txt"), fmOpenRead,
         QStringLiteral("EFOpenError: Cannot open file \"%1/missing.txt\". %2")
             .arg(dir, ErrorText(ENOENT))},
        {QStringLiteral("missing.txt"), fmOpenReadWrite | fmShareDenyNone,
         QStringLiteral("EFOpenError: Cannot open file \"%1/missing.txt\". %2")
             .arg(dir, ErrorText(ENOENT))},
        {QStringLiteral("no/dir/new.txt"), fmCreate,
         QStringLiteral("EFCreateError: Cannot create file \"%1/no/dir/new.txt\". %2")
             .arg(dir, ErrorText(ENOENT))},
        {dir, fmOpenRead,
         QStringLiteral("EFOpenError: Cannot open file \"%1\". %2").arg(dir, ErrorText(EISDIR))},
        {dir, fmCreate,
         QStringLiteral("EFCreateError: Cannot create file \"%1\". %2")
             .arg(dir, ErrorText(EISDIR))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MessageOf([&] { TFileStream stream(c.fileName, c.mode); }), c.expected);

    EXPECT_EQ(MessageOf([] {
                  TMemoryStream stream;
                  stream.LoadFromFile(QStringLiteral("gone.bin"));
              }),
              QStringLiteral("EFOpenError: Cannot open file \"%1/gone.bin\". %2")
                  .arg(dir, ErrorText(ENOENT)));
    // The failed open for reading and writing must not have created the file.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing.txt"))));
}

// ---------------------------------------------------------------------------------------------
// Qt adapters

TEST(StreamIODevice, QtWritersAndReadersWorkOnOurStreams) {
    TMemoryStream stream;
    stream.WriteBytes("HDR");
    {
        TStreamIODevice device(stream, QIODevice::WriteOnly);
        ASSERT_TRUE(device.isOpen());
        EXPECT_EQ(device.pos(), 3) << "starts where the stream is";
        QDataStream out(&device);
        out << qint32(0x01020304) << QStringLiteral("text");
    }
    // QDataStream writes integers with the high byte first by default, and they follow the header
    // already in the stream.
    EXPECT_EQ(stream.Bytes().left(7), QByteArray("HDR\x01\x02\x03\x04"));

    stream.SetPosition(3);
    TStreamIODevice device(stream, QIODevice::ReadOnly);
    QDataStream in(&device);
    qint32 number = 0;
    QString text;
    in >> number >> text;
    EXPECT_EQ(number, 0x01020304);
    EXPECT_EQ(text, QStringLiteral("text"));
    EXPECT_TRUE(device.atEnd());
    // Device offsets are those of the whole stream, so 0 is the "HDR" and not the place where the
    // device was opened.
    EXPECT_TRUE(device.seek(0));
    EXPECT_EQ(device.read(3), QByteArray("HDR"));
    // The stream stands right after the three bytes asked for, so nothing was read ahead.
    EXPECT_EQ(stream.Position(), 3);
}

TEST(IODeviceStream, OurStreamOperationsWorkOnQtDevices) {
    QByteArray bytes("0123456789");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    TIODeviceStream stream(&buffer);
    EXPECT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Seek(-4, TSeekOrigin::soEnd), 6);
    EXPECT_EQ(stream.ReadBytes(2), QByteArray("67"));
    // The read ended at 8, so "AB" replaces the last two bytes in the array behind the buffer.
    stream.WriteBytes("AB");
    EXPECT_EQ(bytes, QByteArray("01234567AB"));
    stream.SetSize(5);
    // The position was 10 and follows the shorter end, as in a memory stream.
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(bytes, QByteArray("01234"));

    TMemoryStream copy;
    copy.CopyFrom(stream, 0);
    EXPECT_EQ(copy.Bytes(), QByteArray("01234"));

    TStringList lines;
    // The first three bytes are the UTF-8 byte order mark, which must not become part of the first
    // line.
    QByteArray text("\xEF\xBB\xBFone\ntwo");
    QBuffer textBuffer(&text);
    ASSERT_TRUE(textBuffer.open(QIODevice::ReadOnly));
    TIODeviceStream textStream(&textBuffer);
    lines.LoadFromStream(textStream);
    EXPECT_EQ(lines.ToStringList(), (QStringList{"one", "two"}));
}

} // namespace
