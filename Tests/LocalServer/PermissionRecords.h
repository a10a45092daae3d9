// A group's permission record (DBCONFIG "PERMISSION") as the client writes and reads it: one
// Name=Value line a permission, each value packed and encrypted under the default key, the
// permission's name and the group.

#pragma once

#include "uKelvaEncryption.h"
#include "uZOLTLib.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace PermissionRecords {

inline TInterfacePtr<IZOLTEncryption> Encryption() {
    return TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
}

// The record of values under the key of groupID.
inline QString Text(const QList<QPair<QString, qint32>> &values, qint32 groupID) {
    const TInterfacePtr<IZOLTEncryption> encryption = Encryption();
    TStringList lines;
    for (const auto &[key, value] : values)
        lines.SetValues(key, encryption->EncryptString(ZOLTLib::StoreIntInString(value),
                                                       encryption->DefaultKey() + key +
                                                           QString::number(groupID)));
    return lines.Text();
}

// The values of a stored record, read under the key of groupID; -1 for what does not decrypt.
inline QMap<QString, qint32> Values(const QString &text, qint32 groupID) {
    const TInterfacePtr<IZOLTEncryption> encryption = Encryption();
    TStringList lines;
    lines.SetText(text);
    QMap<QString, qint32> values;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString key = lines.Names(i);
        try {
            values.insert(key, ZOLTLib::UnstoreIntInString(encryption->DecryptString(
                                   lines.ValueFromIndex(i),
                                   encryption->DefaultKey() + key + QString::number(groupID))));
        } catch (const Exception &) {
            values.insert(key, -1);
        }
    }
    return values;
}

} // namespace PermissionRecords
