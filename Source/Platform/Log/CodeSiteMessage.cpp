/*
 * Packs a log entry into one length-prefixed binary frame and takes such frames off a receive
 * buffer again. The encoder cuts the three texts to fit, then writes a 12-byte header and the
 * payload, numbers in little-endian order. The decoder checks the header, waits until the whole
 * payload is there and reads the fields through a bounds-checked reader. Both sides spell out the
 * field order by hand, so a change to one needs the same change in the other.
 */
#include "Log/CodeSiteMessage.h"

#include "RTL/SysUtils.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr char kMagic[4] = {'K', 'V', 'L', 'G'};
constexpr quint8 kVersion = 1;
// Mark 4, version 1, kind 1, reserved 2 and payload length 4 bytes; the decoder's offsets 4, 5, 6
// and 8 follow from this order.
constexpr int kHeaderSize = 12;
// Timestamp, process, thread, depth, two colours.
constexpr int kFixedPayload = 8 + 4 + 8 + 2 + 4 + 4;
// Room left for the three texts' counts and the category and text themselves.
constexpr int kDetailsReserve = 64 * 1024;

template <class T> void Put(QByteArray &Out, T Value) {
    char Bytes[sizeof(T)];
    qToLittleEndian(Value, Bytes);
    Out.append(Bytes, sizeof(T));
}

void PutText(QByteArray &Out, const QByteArray &Utf8) {
    Put<quint32>(Out, quint32(Utf8.size()));
    Out.append(Utf8);
}

// Cuts at a character boundary, never inside a UTF-8 sequence.
QByteArray CutUtf8(const QByteArray &Utf8, qsizetype Max) {
    if (Utf8.size() <= Max)
        return Utf8;
    // Max is a valid index here, as the text is longer. Cutting the bytes 61 C3 A9 at 2 meets the
    // continuation byte A9, steps back to its lead byte C3 and keeps just 61.
    qsizetype At = Max;
    while (At > 0 && (quint8(Utf8[At]) & 0xC0) == 0x80)
        --At;
    return Utf8.left(At);
}

// Reads from memory it does not own, so the buffer must stay unchanged while a reader is in use.
class TReader {
public:
    TReader(const char *Data, qsizetype Size)
        : FData(Data)
        , FLeft(Size) {}

    template <class T> T Get() {
        Need(sizeof(T));
        const T Value = qFromLittleEndian<T>(FData);
        Skip(sizeof(T));
        return Value;
    }
    QString GetText() {
        const quint32 Count = Get<quint32>();
        // The count comes from the frame itself and may exceed it, so it is checked before the
        // bytes are touched.
        Need(Count);
        QString Result = QString::fromUtf8(FData, qsizetype(Count));
        Skip(Count);
        return Result;
    }
    qsizetype Left() const { return FLeft; }

private:
    void Need(quint64 Count) const {
        if (Count > quint64(FLeft))
            throw EReadError(QStringLiteral("Invalid log frame"));
    }
    void Skip(qsizetype Count) {
        FData += Count;
        FLeft -= Count;
    }

    const char *FData;
    qsizetype FLeft;
};

} // namespace

QString CodeSiteMsgTypeName(TCodeSiteMsgType MsgType) {
    switch (MsgType) {
    case TCodeSiteMsgType::Message:
        return QStringLiteral("MSG");
    case TCodeSiteMsgType::Value:
        return QStringLiteral("VALUE");
    case TCodeSiteMsgType::EnterMethod:
        return QStringLiteral("ENTER");
    case TCodeSiteMsgType::ExitMethod:
        return QStringLiteral("EXIT");
    case TCodeSiteMsgType::Warning:
        return QStringLiteral("WARN");
    case TCodeSiteMsgType::Error:
        return QStringLiteral("ERROR");
    case TCodeSiteMsgType::Exception:
        return QStringLiteral("EXCEPT");
    case TCodeSiteMsgType::Separator:
        return QStringLiteral("SEP");
    case TCodeSiteMsgType::XML:
        return QStringLiteral("XML");
    case TCodeSiteMsgType::HexDump:
        return QStringLiteral("HEX");
    case TCodeSiteMsgType::Strings:
        return QStringLiteral("LIST");
    }
    return QStringLiteral("?");
}

QByteArray CodeSiteEncodeMessage(const TCodeSiteMessage &Msg) {
    const QByteArray Category = CutUtf8(Msg.Category.toUtf8(), 1024);
    const QByteArray Text = CutUtf8(Msg.Text.toUtf8(), kDetailsReserve / 2);
    // Category and Text take at most 1024 + 32768 bytes and the fixed fields with the three counts
    // 42, together 33834 of the 65536 reserved, so the frame stays below the limit.
    const QByteArray Details =
        CutUtf8(Msg.Details.toUtf8(), CodeSiteMaxFrameSize - kHeaderSize - kDetailsReserve);
    const qsizetype Payload = kFixedPayload + 12 + Category.size() + Text.size() + Details.size();

    QByteArray Out;
    Out.reserve(kHeaderSize + Payload);
    Out.append(kMagic, 4);
    Out.append(char(kVersion));
    Out.append(char(Msg.MsgType));
    Put<quint16>(Out, 0);
    Put<quint32>(Out, quint32(Payload));
    Put<qint64>(Out, Msg.TimeStamp);
    Put<quint32>(Out, Msg.ProcessID);
    Put<quint64>(Out, Msg.ThreadID);
    Put<quint16>(Out, Msg.TraceDepth);
    Put<qint32>(Out, Msg.CategoryColor);
    Put<qint32>(Out, Msg.CategoryFontColor);
    PutText(Out, Category);
    PutText(Out, Text);
    PutText(Out, Details);
    return Out;
}

bool CodeSiteDecodeMessage(QByteArray &Buffer, TCodeSiteMessage &Msg) {
    if (Buffer.size() < kHeaderSize)
        return false;
    const char *Data = Buffer.constData();
    const quint8 Type = quint8(Data[5]);
    const quint32 Payload = qFromLittleEndian<quint32>(Data + 8);
    // Checked before the payload has arrived: a wrong length would otherwise keep the caller
    // waiting for bytes that may not come. A new entry kind must raise the 11.
    if (std::memcmp(Data, kMagic, 4) != 0 || quint8(Data[4]) != kVersion ||
        qFromLittleEndian<quint16>(Data + 6) != 0 || Type < 1 || Type > 11 ||
        Payload > quint32(CodeSiteMaxFrameSize))
        throw EReadError(QStringLiteral("Invalid log frame"));
    if (Buffer.size() - kHeaderSize < qsizetype(Payload))
        return false;

    TReader Reader(Data + kHeaderSize, qsizetype(Payload));
    // Filled apart from Msg, so a raise halfway leaves the caller's entry as it was.
    TCodeSiteMessage Result;
    Result.MsgType = TCodeSiteMsgType(Type);
    Result.TimeStamp = Reader.Get<qint64>();
    Result.ProcessID = Reader.Get<quint32>();
    Result.ThreadID = Reader.Get<quint64>();
    Result.TraceDepth = Reader.Get<quint16>();
    Result.CategoryColor = Reader.Get<qint32>();
    Result.CategoryFontColor = Reader.Get<qint32>();
    Result.Category = Reader.GetText();
    Result.Text = Reader.GetText();
    Result.Details = Reader.GetText();
    if (Reader.Left() != 0)
        throw EReadError(QStringLiteral("Invalid log frame"));
    Msg = std::move(Result);
    // Comes last because the reader points into Buffer. A following frame moves to the front,
    // ready for the next call.
    Buffer.remove(0, kHeaderSize + qsizetype(Payload));
    return true;
}
