#pragma once

// The binary message's values built by hand, so that expected bytes do not come from the
// serializer under test: an object is its presence byte and class name, then its members.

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
    TWire &Date(double v) {
        quint64 bits;
        memcpy(&bits, &v, 8);
        return Int64(qint64(bits));
    }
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
    TWire &Raw(const QByteArray &bytes) {
        FBytes += bytes;
        return *this;
    }
    QByteArray Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};
