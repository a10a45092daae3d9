#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

// Protects setting values marked as encrypted. Texts are 8-bit (Windows-1252) on the inside;
// an empty key means DefaultKey.
class KVCORE_EXPORT IZOLTEncryption : public virtual IInterface {
public:
    KV_INTERFACE_ID("{CA072FE2-DFE9-4E98-857A-943957217B10}")
    virtual QString DefaultKey() = 0;
    virtual QString EncryptString(const QString &SomeStr, const QString &Key) = 0;
    virtual QString DecryptString(const QString &SomeStr, const QString &Key) = 0;
};
