#pragma once

// The binary message's values built by hand, so that a test's expected bytes do not come from
// the serializer under test: an object with its class name, little-endian numbers, UTF-16 texts
// with their lengths, arrays with their counts.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

class TWire {
public:
    TWire &Object(const char *className) {
        FBytes += char(1);
        FBytes += char(qstrlen(className));
        FBytes += className;
        return *this;
    }
    TWire &Int(qint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        FBytes.append(b, 4);
        return *this;
    }
    TWire &Int64(qint64 v) {
        char b[8];
        qToLittleEndian(v, b);
        FBytes.append(b, 8);
        return *this;
    }
    // A Double, and a date-time as its day number.
    TWire &Double(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        return Int64(qint64(bits));
    }
    TWire &Date(double v) { return Double(v); }
    TWire &Text(const QString &s) {
        Int(qint32(s.size()));
        for (const QChar c : s) {
            char b[2];
            qToLittleEndian(c.unicode(), b);
            FBytes.append(b, 2);
        }
        return *this;
    }
    TWire &Texts(int count) {
        for (int i = 0; i < count; ++i)
            Text(QString());
        return *this;
    }
    TWire &EmptyArray() {
        FBytes += char(1);
        return Int(0);
    }
    // A TZOLTDateNullable as a new one is: IsNull false, Value 0.
    TWire &NewDate() { return Object("TZOLTDateNullable").Int(0).Date(0); }
    // A new TAddress: its five texts empty.
    TWire &NewAddress() { return Object("TAddress").Texts(5); }
    TWire &Raw(const QByteArray &bytes) {
        FBytes += bytes;
        return *this;
    }
    QByteArray Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};
