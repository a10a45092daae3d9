#pragma once

#include "RO/RO.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QtEndian>

// A message as the TCP channel frames it: little-endian length, then the bytes.
inline QByteArray Framed(const QByteArray &message) {
    const quint32 length = qToLittleEndian(quint32(message.size()));
    return QByteArray(reinterpret_cast<const char *>(&length), 4) + message;
}

// Sends raw bytes, reads one answer frame and says what it carried: "ok" or the error text.
inline QString ExchangeFrame(QTcpSocket &socket, const QByteArray &bytes, int readWaitMs) {
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(readWaitMs))
            return QStringLiteral("no answer");
    quint32 length = 0;
    socket.read(reinterpret_cast<char *>(&length), 4);
    length = qFromLittleEndian(length);
    while (socket.bytesAvailable() < length)
        if (!socket.waitForReadyRead(readWaitMs))
            return QStringLiteral("short answer");
    auto reply = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    try {
        reply->ReadFromBytes(socket.read(length));
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("ok");
}
