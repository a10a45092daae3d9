#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QByteArray>
#include <QString>

class TStream;

// SHA-1 digests: 20 bytes, or 40 upper-case hexadecimal digits.
class KVCORE_EXPORT TZOLTHashLibSHA1 : public TObject {
public:
    // The text as UTF-8.
    QByteArray HashString(const QString &SomeString) const;
    QString HashStringAsHex(const QString &SomeString) const;
    // The whole contents, whatever the position (which is kept).
    QByteArray HashStream(TStream &AStream) const;
    QString HashStreamAsHex(TStream &AStream) const;
    // Raises the file error when the file cannot be opened.
    QByteArray HashFile(const QString &Filename) const;
    QString HashFileAsHex(const QString &Filename) const;
};

class KVCORE_EXPORT TZOLTHashLib : public TObject {
public:
    TZOLTHashLibSHA1 FSHA1;
};

// The process-wide one, made on first use.
KVCORE_EXPORT TZOLTHashLib &ZOLTHashLib();
