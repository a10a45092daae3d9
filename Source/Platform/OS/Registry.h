#pragma once

#include "RTL/DateTime.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class TStrings;

// The registry-shaped settings store: keys holding sub-keys and typed values, one file per root
// key in the registry folder, named after the root ("HKEY_LOCAL_MACHINE.reg"). The file is the
// Windows export format (UTF-8 or UTF-16 with a byte-order mark), so a key exported from an old
// workstation can be put there as it is. Key and value names are compared without regard to
// case and keep the case they were made with; keys are listed in the order they were made.
// Every change rewrites the file whole (temporary file, fsync, rename) under an flock on a lock
// file beside it, so processes sharing the store lose no change.

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

// The value types with the numbers of the export format ("hex(2):" an expandable string...).
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

KV_DECLARE_EXCEPTION(ERegistryException, Exception, KVRTL_EXPORT)

// $XDG_CONFIG_HOME/Kelva/Registry (made 0700, files 0600). Tests point it at a folder of their
// own; empty restores the default.
KVRTL_EXPORT QString RegistryFolder();
KVRTL_EXPORT void SetRegistryFolder(const QString &folder);
// "HKEY_LOCAL_MACHINE" and so on; empty for a number that is no root key.
KVRTL_EXPORT QString RegistryRootName(HKEY rootKey);

// A cursor on the store: a root key and at most one open key. Paths are relative to the open
// key, or to the root when they start with a backslash or no key is open; a trailing backslash
// means nothing.
class KVRTL_EXPORT TRegistry : public TObject {
public:
    // On HKEY_CURRENT_USER, as the class library's registry object starts.
    TRegistry();
    explicit TRegistry(HKEY rootKey);
    ~TRegistry() override;

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key. A number that is no root key raises ERegistryException.
    void SetRootKey(HKEY value);
    // The open key's path below the root, without leading backslash; empty when none is open.
    const QString &CurrentPath() const { return FCurrentPath; }
    bool KeyOpen() const { return FOpen; }

    // False when the key does not exist and may not be made (or cannot be).
    bool OpenKey(const QString &key, bool canCreate);
    // Changes through a read-only key raise.
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    bool CreateKey(const QString &key);
    // The key with everything below it; false when there was no such key.
    bool DeleteKey(const QString &key);
    bool KeyExists(const QString &key) const;
    // The key as a path from the root, with a leading backslash.
    QString AbsoluteKey(const QString &key) const;

    // Of the open key.
    bool HasSubKeys() const;
    QStringList GetKeyNames() const;
    void GetKeyNames(TStrings &strings) const;
    QStringList GetValueNames() const;
    void GetValueNames(TStrings &strings) const;
    bool ValueExists(const QString &name) const;
    bool DeleteValue(const QString &name);
    TRegDataType GetDataType(const QString &name) const;

    // A missing value reads as an empty text; a value of another type raises "Invalid data type
    // for 'Name'".
    QString ReadString(const QString &name) const;
    // A missing value raises "Failed to get data for 'Name'"; another type "Invalid data type
    // for 'Name'".
    qint32 ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const;
    double ReadFloat(const QString &name) const;
    TDateTime ReadDateTime(const QString &name) const;
    QByteArray ReadBinaryData(const QString &name) const;

    // Without an open key, or through a read-only one, raise "Failed to set data for 'Name'".
    void WriteString(const QString &name, const QString &value);
    void WriteExpandString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, qint32 value);
    void WriteBool(const QString &name, bool value);
    // Eight bytes of binary data, as the class library stores them.
    void WriteFloat(const QString &name, double value);
    void WriteDateTime(const QString &name, TDateTime value);
    void WriteBinaryData(const QString &name, const QByteArray &value);

private:
    // Without the leading backslash.
    QString Resolve(const QString &key) const;
    void WriteValue(const QString &name, std::uint32_t type, const QByteArray &data);
    QByteArray ReadValue(const QString &name, std::uint32_t expected, bool mustExist) const;

    HKEY FRootKey = HKEY_CURRENT_USER;
    QString FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
};
