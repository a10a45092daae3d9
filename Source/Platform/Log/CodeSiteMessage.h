#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// What a log entry is. The numbers travel on the wire (Log/README.md): never renumber.
enum class TCodeSiteMsgType : std::uint8_t {
    Message = 1,
    Value = 2,
    EnterMethod = 3,
    ExitMethod = 4,
    Warning = 5,
    Error = 6,
    Exception = 7,
    Separator = 8,
    XML = 9,
    HexDump = 10,
    Strings = 11,
};

// One log entry, as a destination writes it and the viewer receives it.
struct KVRTL_EXPORT TCodeSiteMessage {
    TCodeSiteMsgType MsgType = TCodeSiteMsgType::Message;
    // Milliseconds since 1970-01-01 UTC.
    qint64 TimeStamp = 0;
    quint32 ProcessID = 0;
    quint64 ThreadID = 0;
    // Open method traces of the thread when the entry was made.
    quint16 TraceDepth = 0;
    // 0x00BBGGRR, as a TColor.
    qint32 CategoryColor = 0;
    qint32 CategoryFontColor = 0;
    QString Category;
    // The entry's one line.
    QString Text;
    // Its body, possibly many lines: a long value, XML, a hex dump, a list.
    QString Details;
};

// The short name of an entry kind, as the log file writes it ("ENTER", "VALUE", ...).
KVRTL_EXPORT QString CodeSiteMsgTypeName(TCodeSiteMsgType MsgType);

// The largest frame a reader accepts; writers cut Details so that a frame stays below it.
inline constexpr qint32 CodeSiteMaxFrameSize = 4 * 1024 * 1024;

// One frame of the viewer protocol.
KVRTL_EXPORT QByteArray CodeSiteEncodeMessage(const TCodeSiteMessage &Msg);
// Takes the first whole frame off Buffer into Msg. False while Buffer holds no whole frame yet;
// a frame that is not ours, or is malformed, raises EReadError "Invalid log frame" and leaves
// Buffer as it was.
KVRTL_EXPORT bool CodeSiteDecodeMessage(QByteArray &Buffer, TCodeSiteMessage &Msg);
