#include "OS/Registry.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

KV_DEFINE_EXCEPTION(ERegistryException)

// Key paths only: values may be secrets.
Q_LOGGING_CATEGORY(lcRegistry, "kelva.os.registry", QtInfoMsg)

namespace {

struct TRegistryFolderSlot {
    QMutex Lock;
    QString Path;
};

TRegistryFolderSlot &RegistryFolderSlot() {
    static TRegistryFolderSlot folder;
    return folder;
}

// One lock for the process: flock keeps other processes out, this keeps threads apart.
QMutex &StoreLock() {
    static QMutex lock;
    return lock;
}

const char *const ExportHeader = "Windows Registry Editor Version 5.00";

struct TRegValue {
    QString Name;
    std::uint32_t Type = REG_NONE;
    QByteArray Data;
};

struct TRegKey {
    QString Name;
    std::vector<TRegValue> Values;
    std::vector<std::unique_ptr<TRegKey>> Keys;

    TRegKey *FindKey(const QString &name) const {
        for (const auto &key : Keys)
            if (key->Name.compare(name, Qt::CaseInsensitive) == 0)
                return key.get();
        return nullptr;
    }
    TRegKey *AddKey(const QString &name) {
        if (TRegKey *existing = FindKey(name))
            return existing;
        Keys.push_back(std::make_unique<TRegKey>());
        Keys.back()->Name = name;
        return Keys.back().get();
    }
    bool RemoveKey(const QString &name) {
        for (auto it = Keys.begin(); it != Keys.end(); ++it)
            if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0) {
                Keys.erase(it);
                return true;
            }
        return false;
    }
    TRegValue *FindValue(const QString &name) {
        for (TRegValue &value : Values)
            if (value.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &value;
        return nullptr;
    }
    bool RemoveValue(const QString &name) {
        for (auto it = Values.begin(); it != Values.end(); ++it)
            if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
                Values.erase(it);
                return true;
            }
        return false;
    }
};

QStringList SplitPath(const QString &path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

TRegKey *FindPath(TRegKey &root, const QString &path) {
    TRegKey *key = &root;
    for (const QString &part : SplitPath(path)) {
        key = key->FindKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Adds the keys of path that are missing; changed tells whether any was.
bool MakePath(TRegKey &root, const QString &path, bool &changed) {
    TRegKey *key = &root;
    for (const QString &part : SplitPath(path)) {
        TRegKey *next = key->FindKey(part);
        if (!next) {
            next = key->AddKey(part);
            changed = true;
        }
        key = next;
    }
    return true;
}

// ---- the export format -----------------------------------------------------------------------

QByteArray StringData(const QString &text) {
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        data.append(char(c.unicode() & 0xFF));
        data.append(char(c.unicode() >> 8));
    }
    data.append('\0');
    data.append('\0');
    return data;
}

// Up to the first terminating zero.
QString DataString(const QByteArray &data) {
    QString text;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = char16_t(quint8(data[i]) | (quint8(data[i + 1]) << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

QString Quoted(const QString &text) {
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result.append(QLatin1Char('\\'));
        result.append(c);
    }
    result.append(QLatin1Char('"'));
    return result;
}

QString HexBytes(const QByteArray &data) {
    QStringList bytes;
    bytes.reserve(data.size());
    for (const char b : data)
        bytes.append(QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0')));
    return bytes.join(QLatin1Char(','));
}

QString ValueText(const TRegValue &value) {
    if (value.Type == REG_SZ) {
        const QString text = DataString(value.Data);
        // A line break or a zero inside cannot be written as a quoted text.
        if (StringData(text) == value.Data && !text.contains(QLatin1Char('\n')) &&
            !text.contains(QLatin1Char('\r')))
            return Quoted(text);
    }
    if (value.Type == REG_DWORD && value.Data.size() == 4)
        return QStringLiteral("dword:%1")
            .arg(qFromLittleEndian<quint32>(value.Data.constData()), 8, 16, QLatin1Char('0'));
    if (value.Type == REG_BINARY)
        return QStringLiteral("hex:") + HexBytes(value.Data);
    return QStringLiteral("hex(%1):").arg(value.Type, 0, 16) + HexBytes(value.Data);
}

void WriteKey(const TRegKey &key, const QString &path, QString &out, bool isRoot) {
    if (!isRoot || !key.Values.empty()) {
        out += QLatin1Char('[') + path + QStringLiteral("]\n");
        for (const TRegValue &value : key.Values)
            out += (value.Name.isEmpty() ? QStringLiteral("@") : Quoted(value.Name)) +
                   QLatin1Char('=') + ValueText(value) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    for (const auto &sub : key.Keys)
        WriteKey(*sub, path + QLatin1Char('\\') + sub->Name, out, false);
}

QByteArray ExportText(const TRegKey &root) {
    QString out = QLatin1String(ExportHeader) + QStringLiteral("\n\n");
    WriteKey(root, root.Name, out, true);
    return out.toUtf8();
}

[[noreturn]] void Damaged(const QString &file, int line, const QString &problem) {
    throw ERegistryException(QStringLiteral("The registry file %1 is damaged (line %2: %3)")
                                 .arg(file)
                                 .arg(line)
                                 .arg(problem));
}

QString DecodeText(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("REGEDIT4"))
        return Windows1252ToString(bytes);
    return QString::fromUtf8(bytes);
}

// A quoted text from pos (at the opening quote); pos ends after the closing one.
bool ReadQuoted(const QString &line, qsizetype &pos, QString &text) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\') && pos + 1 < line.size())
            ++pos;
        text.append(line[pos]);
    }
    return false;
}

bool ReadHex(const QString &text, QByteArray &data) {
    data.clear();
    const QString compact = QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return true;
    for (const QString &part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint b = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2)
            return false;
        data.append(char(b));
    }
    return true;
}

void ParseExport(const QString &file, const QByteArray &bytes, TRegKey &root) {
    const QStringList raw = DecodeText(bytes).split(QLatin1Char('\n'));
    // Hex data may go on over several lines, each but the last ending in a backslash.
    QStringList lines;
    QList<int> numbers;
    for (int i = 0; i < raw.size(); ++i) {
        QString line = raw[i].trimmed();
        const int number = i + 1;
        while (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex")) &&
               i + 1 < raw.size())
            line = line.chopped(1) + raw[++i].trimmed();
        lines.append(line);
        numbers.append(number);
    }
    int first = 0;
    while (first < lines.size() && lines[first].isEmpty())
        ++first;
    if (first == lines.size())
        return;
    if (lines[first] != QLatin1String(ExportHeader) && lines[first] != QLatin1String("REGEDIT4"))
        Damaged(file, numbers[first], QStringLiteral("no export header"));

    TRegKey *current = nullptr;
    for (int i = first + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            if (close < 0)
                Damaged(file, numbers[i], QStringLiteral("a key without its closing bracket"));
            QString path = line.mid(1, close - 1);
            const bool remove = path.startsWith(QLatin1Char('-'));
            if (remove)
                path.remove(0, 1);
            QStringList parts = SplitPath(path);
            // Keys of other roots have no place in this file: their lines are passed over.
            current = nullptr;
            if (parts.isEmpty() || parts.first().compare(root.Name, Qt::CaseInsensitive) != 0)
                continue;
            parts.removeFirst();
            if (remove) {
                if (!parts.isEmpty()) {
                    const QString last = parts.takeLast();
                    if (TRegKey *parent = FindPath(root, parts.join(QLatin1Char('\\'))))
                        parent->RemoveKey(last);
                }
                continue;
            }
            current = &root;
            for (const QString &part : parts)
                current = current->AddKey(part);
            continue;
        }
        qsizetype pos = 0;
        QString name;
        if (line.startsWith(QLatin1Char('@')))
            pos = 1;
        else if (!ReadQuoted(line, pos, name))
            Damaged(file, numbers[i], QStringLiteral("a value name that is not quoted"));
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            Damaged(file, numbers[i], QStringLiteral("a value without '='"));
        const QString data = line.mid(pos + 1).trimmed();
        if (!current)
            continue;
        TRegValue value;
        value.Name = name;
        if (data == QLatin1String("-")) {
            current->RemoveValue(name);
            continue;
        }
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            QString text;
            if (!ReadQuoted(data, p, text) || p != data.size())
                Damaged(file, numbers[i], QStringLiteral("a text value without its closing quote"));
            value.Type = REG_SZ;
            value.Data = StringData(text);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const QString digits = data.mid(6);
            const quint32 number = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 8)
                Damaged(file, numbers[i], QStringLiteral("a dword value that is no number"));
            value.Type = REG_DWORD;
            value.Data.resize(4);
            qToLittleEndian(number, value.Data.data());
        } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            const qsizetype colon = data.indexOf(QLatin1Char(':'));
            if (colon < 0)
                Damaged(file, numbers[i], QStringLiteral("a hex value without ':'"));
            const QString kind = data.mid(3, colon - 3);
            value.Type = REG_BINARY;
            if (!kind.isEmpty()) {
                bool ok = kind.startsWith(QLatin1Char('(')) && kind.endsWith(QLatin1Char(')'));
                if (ok)
                    value.Type = kind.mid(1, kind.size() - 2).toUInt(&ok, 16);
                if (!ok)
                    Damaged(file, numbers[i], QStringLiteral("an unknown hex value type"));
            }
            if (!ReadHex(data.mid(colon + 1), value.Data))
                Damaged(file, numbers[i], QStringLiteral("hex data that is not hex bytes"));
        } else {
            Damaged(file, numbers[i], QStringLiteral("a value of an unknown form"));
        }
        if (TRegValue *existing = current->FindValue(name))
            *existing = value;
        else
            current->Values.push_back(value);
    }
}

// ---- the file --------------------------------------------------------------------------------

QString HiveFile(HKEY rootKey) {
    return QDir(RegistryFolder()).filePath(RegistryRootName(rootKey) + QStringLiteral(".reg"));
}

// Held for one operation: the process lock and an flock on the hive's lock file.
class THiveLock {
public:
    THiveLock(const QString &file, bool exclusive)
        : FGuard(&StoreLock()) {
        const QString folder = QFileInfo(file).absolutePath();
        if (exclusive) {
            if (!QDir().mkpath(folder))
                throw ERegistryException(QStringLiteral("Cannot create the registry folder ") +
                                         folder);
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        } else if (!QFileInfo::exists(folder)) {
            return; // nothing stored yet, and nothing to lock
        }
        const QByteArray lockName = QFile::encodeName(file + QStringLiteral(".lock"));
        FFd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FFd < 0) {
            if (!exclusive)
                return; // a folder this user cannot write to is still read
            throw ERegistryException(QStringLiteral("Cannot lock the registry file %1: %2")
                                         .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
        }
        while (::flock(FFd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    ~THiveLock() {
        if (FFd >= 0)
            ::close(FFd); // drops the flock
    }
    THiveLock(const THiveLock &) = delete;
    THiveLock &operator=(const THiveLock &) = delete;

private:
    QMutexLocker<QMutex> FGuard;
    int FFd = -1;
};

void LoadHive(HKEY rootKey, TRegKey &root) {
    root.Name = RegistryRootName(rootKey);
    const QString file = HiveFile(rootKey);
    QFile f(file);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw ERegistryException(
            QStringLiteral("Cannot read the registry file %1: %2").arg(file, f.errorString()));
    ParseExport(file, f.readAll(), root);
}

void SaveHive(HKEY rootKey, const TRegKey &root) {
    const QString file = HiveFile(rootKey);
    const QByteArray text = ExportText(root);
    const QByteArray temp = QFile::encodeName(file + QStringLiteral(".new"));
    const auto fail = [&file](const char *what) {
        throw ERegistryException(
            QStringLiteral("Cannot %1 the registry file %2: %3")
                .arg(QLatin1String(what), file, QString::fromLocal8Bit(std::strerror(errno))));
    };
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("write");
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.constData());
            fail("write");
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.constData());
        fail("write");
    }
    ::close(fd);
    if (::rename(temp.constData(), QFile::encodeName(file).constData()) != 0) {
        ::unlink(temp.constData());
        fail("replace");
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

template <class F> auto ReadHive(HKEY rootKey, F &&read) {
    THiveLock lock(HiveFile(rootKey), false);
    TRegKey root;
    LoadHive(rootKey, root);
    return read(root);
}

// The change answers whether it changed anything; only then is the file written.
template <class F> auto ModifyHive(HKEY rootKey, F &&change) {
    THiveLock lock(HiveFile(rootKey), true);
    TRegKey root;
    LoadHive(rootKey, root);
    bool changed = false;
    auto result = change(root, changed);
    if (changed)
        SaveHive(rootKey, root);
    return result;
}

// A key line runs to its last bracket, so only a line break cannot be written.
bool ValidKeyName(const QString &path) {
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

} // namespace

// ---- public ----------------------------------------------------------------------------------

QString RegistryFolder() {
    TRegistryFolderSlot &f = RegistryFolderSlot();
    QMutexLocker lock(&f.Lock);
    if (!f.Path.isEmpty())
        return f.Path;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Kelva/Registry");
}

void SetRegistryFolder(const QString &folder) {
    TRegistryFolderSlot &f = RegistryFolderSlot();
    QMutexLocker lock(&f.Lock);
    f.Path = folder;
}

QString RegistryRootName(HKEY rootKey) {
    switch (rootKey) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    default:
        return QString();
    }
}

TRegistry::TRegistry() = default;

TRegistry::TRegistry(HKEY rootKey) {
    SetRootKey(rootKey);
}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY value) {
    if (RegistryRootName(value).isEmpty())
        throw ERegistryException(QStringLiteral("Invalid root key %1").arg(value, 0, 16));
    CloseKey();
    FRootKey = value;
}

QString TRegistry::Resolve(const QString &key) const {
    QStringList parts;
    if (FOpen && !key.startsWith(QLatin1Char('\\')))
        parts = SplitPath(FCurrentPath);
    parts += SplitPath(key);
    return parts.join(QLatin1Char('\\'));
}

QString TRegistry::AbsoluteKey(const QString &key) const {
    return QLatin1Char('\\') + Resolve(key);
}

bool TRegistry::OpenKey(const QString &key, bool canCreate) {
    const QString path = Resolve(key);
    bool found = false;
    if (canCreate) {
        if (!ValidKeyName(path))
            return false;
        found = ModifyHive(FRootKey, [&path](TRegKey &root, bool &changed) {
            return MakePath(root, path, changed);
        });
    } else {
        found =
            ReadHive(FRootKey, [&path](TRegKey &root) { return FindPath(root, path) != nullptr; });
    }
    if (!found)
        return false;
    FCurrentPath = path;
    FOpen = true;
    FReadOnly = false;
    qCDebug(lcRegistry) << "Opened" << RegistryRootName(FRootKey) << path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key) {
    if (!OpenKey(key, false))
        return false;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    FOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
}

bool TRegistry::CreateKey(const QString &key) {
    const QString path = Resolve(key);
    if (!ValidKeyName(path) || SplitPath(path).isEmpty())
        return false;
    return ModifyHive(
        FRootKey, [&path](TRegKey &root, bool &changed) { return MakePath(root, path, changed); });
}

bool TRegistry::DeleteKey(const QString &key) {
    QStringList parts = SplitPath(Resolve(key));
    if (parts.isEmpty())
        return false;
    const QString last = parts.takeLast();
    const QString parentPath = parts.join(QLatin1Char('\\'));
    return ModifyHive(FRootKey, [&](TRegKey &root, bool &changed) {
        TRegKey *parent = FindPath(root, parentPath);
        changed = parent && parent->RemoveKey(last);
        return changed;
    });
}

bool TRegistry::KeyExists(const QString &key) const {
    const QString path = Resolve(key);
    return ReadHive(FRootKey, [&path](TRegKey &root) { return FindPath(root, path) != nullptr; });
}

bool TRegistry::HasSubKeys() const {
    if (!FOpen)
        return false;
    return ReadHive(FRootKey, [this](TRegKey &root) {
        const TRegKey *k = FindPath(root, FCurrentPath);
        return k && !k->Keys.empty();
    });
}

QStringList TRegistry::GetKeyNames() const {
    if (!FOpen)
        return {};
    return ReadHive(FRootKey, [this](TRegKey &root) {
        QStringList names;
        if (const TRegKey *k = FindPath(root, FCurrentPath))
            for (const auto &sub : k->Keys)
                names.append(sub->Name);
        return names;
    });
}

void TRegistry::GetKeyNames(TStrings &strings) const {
    strings.FromStringList(GetKeyNames());
}

QStringList TRegistry::GetValueNames() const {
    if (!FOpen)
        return {};
    return ReadHive(FRootKey, [this](TRegKey &root) {
        QStringList names;
        if (const TRegKey *k = FindPath(root, FCurrentPath))
            for (const TRegValue &value : k->Values)
                names.append(value.Name);
        return names;
    });
}

void TRegistry::GetValueNames(TStrings &strings) const {
    strings.FromStringList(GetValueNames());
}

bool TRegistry::ValueExists(const QString &name) const {
    if (!FOpen)
        return false;
    return ReadHive(FRootKey, [&](TRegKey &root) {
        TRegKey *k = FindPath(root, FCurrentPath);
        return k && k->FindValue(name) != nullptr;
    });
}

bool TRegistry::DeleteValue(const QString &name) {
    if (!FOpen || FReadOnly)
        return false;
    return ModifyHive(FRootKey, [&](TRegKey &root, bool &changed) {
        TRegKey *k = FindPath(root, FCurrentPath);
        changed = k && k->RemoveValue(name);
        return changed;
    });
}

TRegDataType TRegistry::GetDataType(const QString &name) const {
    if (!FOpen)
        return TRegDataType::rdUnknown;
    const std::uint32_t type = ReadHive(FRootKey, [&](TRegKey &root) {
        TRegKey *k = FindPath(root, FCurrentPath);
        const TRegValue *v = k ? k->FindValue(name) : nullptr;
        return v ? v->Type : REG_NONE;
    });
    switch (type) {
    case REG_SZ:
        return TRegDataType::rdString;
    case REG_EXPAND_SZ:
        return TRegDataType::rdExpandString;
    case REG_DWORD:
        return TRegDataType::rdInteger;
    case REG_BINARY:
        return TRegDataType::rdBinary;
    default:
        return TRegDataType::rdUnknown;
    }
}

// The expected type REG_SZ admits an expandable string too. A missing value answers an empty
// array unless it must exist.
QByteArray TRegistry::ReadValue(const QString &name, std::uint32_t expected, bool mustExist) const {
    struct TFound {
        bool Exists = false;
        std::uint32_t Type = REG_NONE;
        QByteArray Data;
    };
    TFound found;
    if (FOpen)
        found = ReadHive(FRootKey, [&](TRegKey &root) {
            TFound f;
            TRegKey *k = FindPath(root, FCurrentPath);
            if (const TRegValue *v = k ? k->FindValue(name) : nullptr) {
                f.Exists = true;
                f.Type = v->Type;
                f.Data = v->Data;
            }
            return f;
        });
    if (!found.Exists) {
        if (mustExist)
            throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
        return QByteArray();
    }
    const bool typeOk =
        found.Type == expected || (expected == REG_SZ && found.Type == REG_EXPAND_SZ);
    if (!typeOk)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return found.Data;
}

QString TRegistry::ReadString(const QString &name) const {
    return DataString(ReadValue(name, REG_SZ, false));
}

qint32 TRegistry::ReadInteger(const QString &name) const {
    const QByteArray data = ReadValue(name, REG_DWORD, true);
    if (data.size() != 4)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    return qFromLittleEndian<qint32>(data.constData());
}

bool TRegistry::ReadBool(const QString &name) const {
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const QString &name) const {
    const QByteArray data = ReadValue(name, REG_BINARY, true);
    if (data.size() != int(sizeof(double)))
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    double value = 0;
    std::memcpy(&value, data.constData(), sizeof value);
    return value;
}

TDateTime TRegistry::ReadDateTime(const QString &name) const {
    return TDateTime(ReadFloat(name));
}

QByteArray TRegistry::ReadBinaryData(const QString &name) const {
    return ReadValue(name, REG_BINARY, true);
}

void TRegistry::WriteValue(const QString &name, std::uint32_t type, const QByteArray &data) {
    const auto refuse = [&name]() {
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
    };
    if (!FOpen || FReadOnly || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        refuse();
    const bool written = ModifyHive(FRootKey, [&](TRegKey &root, bool &changed) {
        TRegKey *k = FindPath(root, FCurrentPath);
        if (!k)
            return false;
        TRegValue *v = k->FindValue(name);
        if (!v) {
            k->Values.push_back(TRegValue{name, REG_NONE, {}});
            v = &k->Values.back();
        }
        changed = v->Type != type || v->Data != data || v->Name != name;
        v->Type = type;
        v->Data = data;
        return true;
    });
    if (!written)
        refuse();
}

void TRegistry::WriteString(const QString &name, const QString &value) {
    WriteValue(name, REG_SZ, StringData(value));
}

void TRegistry::WriteExpandString(const QString &name, const QString &value) {
    WriteValue(name, REG_EXPAND_SZ, StringData(value));
}

void TRegistry::WriteInteger(const QString &name, qint32 value) {
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    WriteValue(name, REG_DWORD, data);
}

void TRegistry::WriteBool(const QString &name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString &name, double value) {
    QByteArray data(int(sizeof value), '\0');
    std::memcpy(data.data(), &value, sizeof value);
    WriteValue(name, REG_BINARY, data);
}

void TRegistry::WriteDateTime(const QString &name, TDateTime value) {
    WriteFloat(name, value.Value());
}

void TRegistry::WriteBinaryData(const QString &name, const QByteArray &value) {
    WriteValue(name, REG_BINARY, value);
}
