#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A picture of one colour in a file format ("PNG", "BMP", ...), as a file would hold it.
inline QByteArray EncodedImage(QSize Size, QColor Color, const char *Format = "PNG") {
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Color);
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Data;
}
