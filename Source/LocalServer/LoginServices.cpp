/*
 * Keeps the logins of one server: it checks passwords kept as salted PBKDF2 hashes, slows down or
 * locks out repeated failures and holds the live sessions in memory. RegisterLoginServices builds
 * one shared TLoginState, hooks its gate, event check and call counter into the server and
 * registers four services that work on that state. A login passes the waits, then the hash check,
 * and becomes a TLoginSession under the client's ID; later calls go through Gate, which refreshes
 * or ends it. One mutex guards the shared state and is let go before database work. The free
 * functions find the state through TLoginStates.
 */
#include "LoginServices.h"

#include "GroupPermissions.h"
#include "LocalPlugIns.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTVersionLib.h"

#include "Log/CodeSite.h"
#include "Log/CodeSiteDestination.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

namespace {

// -- passwords --------------------------------------------------------------------------------

const QString PasswordAlgorithm = QStringLiteral("PBKDF2-SHA256");
// Saved with each password row, and Matches hashes with the row's own count. Raising this number
// therefore slows the check of passwords set from then on and leaves older rows valid.
constexpr int PasswordIterations = 600000;
constexpr int SaltBytes = 16;
// Matches turns away a stored hash of another length, so changing this number would make the
// passwords already stored fail. 32 bytes is the full output of SHA-256.
constexpr int HashBytes = 32;
// The client's password boxes take no more.
constexpr int MaxPasswordLength = 30;
// 20 characters out of 57 symbols give about 116 bits (20 x 5.83). The length also stays below
// MaxPasswordLength, so the client's password box can take a generated password whole.
constexpr int GeneratedPasswordLength = 20;

const QString AdministratorName = QStringLiteral("admin");
// EnsureAdministrator writes the group and location IDs into the first users' rows without looking
// them up, so it counts on those groups and that location being in the database.
constexpr qint32 AdministratorsGroupID = 1;
constexpr qint32 MainLocationID = 1;
// The demo practice's front desk: a member of the staff group, without the administrators'
// rights. Its ID leaves the low ones to the practice's own users.
const QString FrontDeskName = QStringLiteral("frontdesk");
constexpr qint32 FrontDeskUserID = 10;
constexpr qint32 StaffGroupID = 2;

// RAND_bytes reports success with 1. Anything else throws, so a salt or a generated password is
// never made of the zero bytes the array starts with.
QByteArray RandomBytes(int count) {
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw Exception(QStringLiteral("The system has no random numbers to give"));
    return bytes;
}

// The hash depends on the text, the salt and the count together, so a stored one can be checked
// only with the salt and count it was made with. The password goes in as UTF-8; another encoding
// would break stored passwords with letters beyond ASCII. A failed library call throws and the
// zero-filled buffer is not returned.
QByteArray DeriveHash(const QString &password, const QByteArray &salt, int iterations) {
    const QByteArray text = password.toUtf8();
    QByteArray hash(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char *>(hash.data())) != 1)
        throw Exception(QStringLiteral("Cannot hash a password"));
    return hash;
}

// Letters and digits that cannot be mistaken for one another when read off the file.
QString GeneratePassword() {
    static const char Alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr int Size = int(sizeof(Alphabet)) - 1;
    // The alphabet has 57 symbols and 256 % 57 is 28, so Limit is 228, which is 4 x 57. Bytes 0 to
    // 227 reach each symbol exactly four times; letting in 228 to 255 would give the first 28
    // symbols a fifth chance.
    constexpr int Limit = 256 - 256 % Size; // no bias: bytes from Limit on are drawn again
    QString password;
    while (password.size() < GeneratedPasswordLength) {
        // About one byte in nine (28 of 256) is rejected, so the first 20 bytes rarely suffice and
        // another pass is usual. What a pass brings beyond the wanted length is dropped by the
        // size check below.
        for (const char c : RandomBytes(GeneratedPasswordLength)) {
            // The cast matters where char is signed: a byte from 128 up would turn negative, pass
            // the test against Limit and index in front of the alphabet.
            const int value = static_cast<unsigned char>(c);
            if (value < Limit && password.size() < GeneratedPasswordLength)
                password += QLatin1Char(Alphabet[value % Size]);
        }
    }
    return password;
}

// A password as its row holds it: the algorithm, count and salt travel with the hash, so Matches
// can repeat the derivation with the same inputs. A default-made value has no algorithm and a
// count of 0, and matches no password.
struct TStoredPassword {
    QString Algorithm;
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Hash;

    bool Matches(const QString &password) const {
        // The length is checked before the comparison because CRYPTO_memcmp reads HashBytes bytes
        // from both buffers, however long they are. An unknown algorithm or a count of 0 or less
        // is answered false without hashing.
        if (Algorithm != PasswordAlgorithm || Iterations <= 0 || Hash.size() != HashBytes)
            return false;
        const QByteArray hash = DeriveHash(password, Salt, Iterations);
        // CRYPTO_memcmp takes the same time wherever the first difference lies, so the duration
        // does not tell how many leading bytes were right, as an ordinary comparison could.
        return CRYPTO_memcmp(hash.constData(), Hash.constData(), HashBytes) == 0;
    }

    static TStoredPassword Make(const QString &password) {
        TStoredPassword stored;
        stored.Algorithm = PasswordAlgorithm;
        stored.Iterations = PasswordIterations;
        // A new salt for each call gives two equal passwords different hashes. That is why
        // CheckNewPassword has to run Matches against every old row it considers and cannot simply
        // compare hashes.
        stored.Salt = RandomBytes(SaltBytes);
        stored.Hash = DeriveHash(password, stored.Salt, stored.Iterations);
        return stored;
    }
};

// An unknown user costs the same hashing as a known one, so the answer's time tells nothing.
void SpendAsOnAPassword(const QString &password) {
    // The derived hash is thrown away and just the time spent counts, so one fixed salt of the
    // usual length is enough here. It must not be used for a password that is stored.
    static const QByteArray salt(SaltBytes, '\x5a');
    DeriveHash(password, salt, PasswordIterations);
}

// -- text for the log -------------------------------------------------------------------------

// A name as a client sent it, quoted, cut short and without control characters, so that it can
// never forge or break a log line (error messages are logged too).
QString LogName(const QString &name) {
    // The name is cut first and escaped afterwards, so the shown text can be longer than 64
    // characters. For example ann"x followed by a line feed is logged as "ann\"x?", and a name of
    // 70 characters ends in three dots inside the quotes.
    constexpr int MaxShown = 64;
    QString shown;
    for (const QChar c : name.left(MaxShown)) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            shown += QLatin1Char('?');
        else if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            shown += QLatin1Char('\\') + c;
        else
            shown += c;
    }
    if (name.size() > MaxShown)
        shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString PeerText(const TROServerSession &session) {
    return session.Peer.isEmpty() ? QStringLiteral("-") : session.Peer;
}

// Takes whole seconds. 93784 is 1 day (86400) with 7384 left, which is 2 hours, 3 minutes and 4
// seconds: "1 day, 02:03:04". With 0 or 2 days the plural is used.
QString UptimeText(qint64 seconds) {
    const qint64 days = seconds / 86400;
    const qint64 rest = seconds % 86400;
    return QStringLiteral("%1 %2, %3:%4:%5")
        .arg(days)
        .arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"))
        .arg(rest / 3600, 2, 10, QLatin1Char('0'))
        .arg(rest % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(rest % 60, 2, 10, QLatin1Char('0'));
}

// -- database ---------------------------------------------------------------------------------

QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {}) {
    return LocalSqlRun(db, sql, values);
}

// The copy into PasswordHistory has to run before the replacement, which discards the row the copy
// reads. For a user who has no password yet the SELECT finds nothing and no history row is made.
// The old ChangedAt becomes SetAt, and the present time becomes ReplacedAt, the column by which
// CheckNewPassword orders and dates old passwords.
void StorePassword(const QSqlDatabase &db, qint32 userID, const TStoredPassword &stored,
                   bool mustChange) {
    // The one replaced stays as a hash for the reuse rules, with the time it was replaced.
    Run(db,
        QStringLiteral("INSERT INTO PasswordHistory (UserID, Algorithm, Iterations, Salt, Hash, "
                       "SetAt, ReplacedAt) SELECT UserID, Algorithm, Iterations, Salt, Hash, "
                       "ChangedAt, ? FROM UserPasswords WHERE UserID = ?"),
        {double(Now().Value()), userID});
    // Replacing works by the table's unique key, so UserID has to be unique for a user to keep a
    // single current password. MustChange = 1 makes PasswordExpired answer true at the next login.
    Run(db,
        QStringLiteral("INSERT OR REPLACE INTO UserPasswords "
                       "(UserID, Algorithm, Iterations, Salt, Hash, ChangedAt, MustChange) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {userID, stored.Algorithm, stored.Iterations, stored.Salt, stored.Hash,
         double(Now().Value()), mustChange ? 1 : 0});
}

// Written with O_EXCL after removing what was there, so the file is 0600 from its first byte
// and a link planted at its name is never followed.
void WriteSecretFile(const QString &fileName, const QByteArray &content) {
    const QByteArray path = QFile::encodeName(fileName);
    // A missing file is the normal case and no error. Any other failure stops here, since the
    // exclusive create below would refuse a name that is still taken.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        throw EOSError(QStringLiteral("Cannot replace %1: %2")
                           .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw EOSError(QStringLiteral("Cannot create %1: %2")
                           .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    // One write may take fewer bytes than it was given, so the loop carries on from the count
    // reached so far. A call interrupted by a signal before it wrote anything is simply repeated.
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n =
            ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The error number is saved first because close and unlink may overwrite errno. The
            // partly written file is removed, so that nobody reads a password cut in half from it.
            const int error = errno;
            ::close(fd);
            ::unlink(path.constData());
            throw EOSError(QStringLiteral("Cannot write %1: %2")
                               .arg(fileName, QString::fromLocal8Bit(std::strerror(error))));
        }
        written += n;
    }
    ::fsync(fd);
    ::close(fd);
}

// The entries of the first-run password file: "User name: NAME\nPassword: TEXT" each, a blank
// line between them.
QString PasswordFileEntry(const QString &userName, const QString &password) {
    return QStringLiteral("User name: %1\nPassword: %2\n").arg(userName, password);
}

// A generated password that its user has replaced is no secret worth keeping: its entry goes,
// and the file with the last one.
void ForgetGeneratedPassword(const QString &fileName, const QString &userName) {
    // The lock is shared by the whole process. Reading, filtering and rewriting have to be one
    // step, or two users changing their passwords at once could each write back the entry the
    // other had just removed.
    static QMutex lock;
    const QMutexLocker locker(&lock);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The blank line between entries is the separator, so a file for admin and frontdesk gives two
    // pieces. Trimming and adding one line feed to what is kept, then joining with another,
    // restores the same form for the next call.
    const QStringList entries = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"));
    file.close();
    // The line feed after the name is part of the match: without it, the entry of "anna" would
    // also go when "ann" changes a password.
    const QString mine = QStringLiteral("User name: %1\n").arg(userName);
    QStringList kept;
    for (const QString &entry : entries)
        if (!entry.trimmed().isEmpty() && !entry.startsWith(mine, Qt::CaseInsensitive))
            kept << entry.trimmed() + QLatin1Char('\n');
    // Equal counts mean that the user had no entry, and the file stays untouched. A file that is
    // already gone ended the call earlier, when it could not be opened.
    if (kept.size() == entries.size())
        return;
    if (kept.isEmpty())
        QFile::remove(fileName);
    else
        WriteSecretFile(fileName, kept.join(QLatin1Char('\n')).toUtf8());
}

// -- failed logins ----------------------------------------------------------------------------

// Failures per key (a user name in any case, or a client's address). The first few cost nothing;
// after that the key waits Delay, doubled with each further failure, before an attempt is
// checked at all. Waiting never blocks the server: attempts during the wait are answered false
// at once, without the cost of a password hash.
class TLoginThrottle {
public:
    static constexpr qint64 MaxDelay = 5 * 60 * 1000;
    // A key's failures are forgotten this long after its last one.
    static constexpr qint64 Memory = 30 * 60 * 1000;
    // Names come from clients and need not exist, so without a bound a stream of invented names
    // would make the table grow without end. Failed calls Forget when a new key meets a full
    // table.
    static constexpr int MaxKeys = 10000;

    TLoginThrottle(qint64 delay, int freeFailures)
        : FDelay(delay)
        , FFreeFailures(freeFailures) {}

    // Milliseconds the key must still wait; 0 when it may try.
    qint64 Wait(const QString &key, qint64 now) const {
        // With a delay of 1000 ms and three free failures, a third failure at 50000 makes Wait
        // answer 600 at 50400 and 0 from 51000 on. A base delay of 0 or less switches the waiting
        // off, while Failed still counts.
        const auto it = FEntries.constFind(Key(key));
        if (it == FEntries.constEnd() || it->Failures < FFreeFailures || FDelay <= 0 ||
            now - it->Last > Memory)
            return 0;
        const qint64 delay = DelayAfter(it->Failures);
        return std::max<qint64>(0, it->Last + delay - now);
    }

    // The failures of the key so far, this one included.
    int Failed(const QString &key, qint64 now) {
        const QString k = Key(key);
        // Room is made before the entry is fetched: removing keys from the hash could invalidate a
        // reference into it. A key that is already present needs no room and does not trigger the
        // clearing.
        if (!FEntries.contains(k) && FEntries.size() >= MaxKeys)
            Forget(now);
        TEntry &entry = FEntries[k];
        // After more than Memory without a failure the count starts over, so this failure is
        // number 1 and not one more on top of an old series.
        if (entry.Failures > 0 && now - entry.Last > Memory)
            entry.Failures = 0;
        ++entry.Failures;
        entry.Last = now;
        return entry.Failures;
    }

    void Succeeded(const QString &key) { FEntries.remove(Key(key)); }
    // Every key that starts so.
    void SucceededAll(const QString &prefix) {
        // The prefix goes through the same case folding as the stored keys. UserAtAddress with an
        // empty address ends in a line feed, so unlocking "ann" clears her entries at all
        // addresses but leaves those of "anna" alone.
        const QString p = Key(prefix);
        FEntries.removeIf([&p](const auto &it) { return it.key().startsWith(p); });
    }

    // The key's failures that are still remembered, and when the last came.
    std::pair<int, qint64> Failures(const QString &key, qint64 now) const {
        const auto it = FEntries.constFind(Key(key));
        if (it == FEntries.constEnd() || now - it->Last > Memory)
            return {0, 0};
        return {it->Failures, it->Last};
    }

private:
    struct TEntry {
        int Failures = 0;
        qint64 Last = 0;
    };

    // The single place where keys are normalised. Reading, counting and removing must all go
    // through it, or "Ann" and "ann" would be counted apart and a change of case would give fresh
    // free tries.
    static QString Key(const QString &key) { return key.toCaseFolded(); }

    // Wait calls this once the free failures are used up, so the shift is never negative. With a
    // base of 1000 ms and three free failures, failure 3 costs 1000, failure 4 costs 2000 and
    // failure 11 costs 256000; failure 12 would cost 512000 and is cut to MaxDelay, 300000. The
    // cap of 20 doublings keeps the shift itself in bounds.
    qint64 DelayAfter(int failures) const {
        const int doublings = std::min(failures - FFreeFailures, 20);
        return std::min(MaxDelay, FDelay << doublings);
    }

    // Makes room: the forgotten keys go, and if that is not enough, the oldest half.
    void Forget(qint64 now) {
        FEntries.removeIf([now](const auto &it) { return now - it.value().Last > Memory; });
        if (FEntries.size() < MaxKeys)
            return;
        QList<qint64> times;
        for (const TEntry &e : std::as_const(FEntries))
            times << e.Last;
        // A full sort is not needed to find the middle time. With 10000 keys the median sits at
        // index 5000, and removing everything up to it drops at least 5001 keys; keys that share
        // the median's time go as well.
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        const qint64 median = times[times.size() / 2];
        FEntries.removeIf([median](const auto &it) { return it.value().Last <= median; });
    }

    qint64 FDelay;
    int FFreeFailures;
    QHash<QString, TEntry> FEntries;
};

// Three wrong passwords of one name from one address, or ten failures (of any names, known or
// not) from one address, before either waits. A name's failures from one address never make
// it wait at another, so nobody can lock a user out from elsewhere.
constexpr int FreeFailuresPerUser = 3;
// Unlike the counts by name, the count of an address is not cleared by a successful login or by
// Unlock. It ends when the address has had no counted failure for TLoginThrottle::Memory, or when
// Forget makes room.
constexpr int FreeFailuresPerAddress = 10;

// The throttle's key of a user name at an address.
QString UserAtAddress(const QString &userName, const QString &address) {
    // The name comes first so that SucceededAll can remove a user's entries at all addresses by
    // prefix, and the line feed marks where the name ends.
    return userName + QLatin1Char('\n') + address;
}

// The steady clock does not jump when the system time is set, so waits, locks and time-outs keep
// their length. Its values mean nothing outside this run of the process and must not be stored in
// the database; what is stored uses Now().
qint64 SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// -- the server's login state -----------------------------------------------------------------

struct TLoginSession {
    qint32 UserID = 0;
    QString UserName;
    // The location the login named, or else what DefaultLocation found. It stays 0 when no
    // location is active.
    qint32 LocationID = 0;
    QString ComputerName;
    // Off at each login. EndSession clears it too, so an ended session does not keep the right
    // during its grace time.
    bool EmergencyAccess = false;
    // The password has expired: until it is changed the session may only change it or log out.
    bool MustChangePassword = false;
    QString Peer;
    QString AppID;
    TDateTime Created;
    // Each call that passes the gate; the steady clock's for the time-out.
    TDateTime LastAccessed;
    // From SteadyMilliseconds. TimedOut measures the silence from here, while LastAccessed is the
    // calendar time shown in the session list. Gate sets both together.
    qint64 LastUsedAt = 0;
    // Ended by the session administration: only the event poll and the logout are served, until
    // KilledAt + KilledSessionGraceMs.
    bool Killed = false;
    qint64 KilledAt = 0;
};

// Long enough for the client's next event polls to fetch the forced logout.
constexpr qint64 KilledSessionGraceMs = 5 * 60 * 1000;

// A call that failed, as the diagnostics keep it.
struct TServerError {
    QDateTime At;
    QString Class;
    QString Message;
    // The dispatcher's line, client texts escaped.
    QString Call;
};

// The defaults are also what CodeSiteGetConfig reports until settings are applied, and Host and
// Port stand in for values missing from a stored row.
struct TLogConfig {
    bool LiveLog = false;
    bool FileLog = false;
    QString FileLogFilename;
    QString Host = CodeSiteDefaultTcpHost();
    qint32 Port = CodeSiteDefaultTcpPort;
};

// What a user's group lets its members do.
enum class TGroupRight { Administration, EmergencyAccess };

class TLoginState;

// The login state of each server, for LoginSessionUser.
class TLoginStates {
public:
    static TLoginStates &Instance() {
        static TLoginStates states;
        return states;
    }
    // The registry keeps a weak pointer. The callbacks that RegisterLoginServices puts into the
    // server own the state, so being listed here does not keep it alive after them. A second
    // registration for the same server replaces the first.
    void Set(const TLocalServer *server, const std::shared_ptr<TLoginState> &state) {
        const QMutexLocker lock(&FMutex);
        FStates.insert(server, state);
    }
    std::shared_ptr<TLoginState> Find(const TLocalServer *server) const {
        const QMutexLocker lock(&FMutex);
        // An unknown server gives an empty weak pointer, and locking that gives null, the same
        // answer as for a state that is gone. Callers have to test for null; a pointer they do get
        // keeps the state alive while they use it.
        return FStates.value(server).lock();
    }
    // A state that went with its server; not one that replaced it.
    void Forget(const TLocalServer *server) {
        const QMutexLocker lock(&FMutex);
        const auto it = FStates.constFind(server);
        // The destructor of TLoginState calls this, and by then its own weak pointer has expired,
        // so the entry goes. If a newer state was set for the same server, that pointer is still
        // live and the entry stays.
        if (it != FStates.constEnd() && it->expired())
            FStates.erase(it);
    }

private:
    mutable QMutex FMutex;
    QHash<const TLocalServer *, std::weak_ptr<TLoginState>> FStates;
};

// Calls come from the server's workers at once: the sessions and counters are kept under one
// lock, which is never held while the database or another service is used (those may wait for
// a writer whose commit reaches back into the sessions).
class TLoginState {
public:
    explicit TLoginState(TLocalServer &server)
        : FServer(server)
        , FThrottle(server.Options().LoginDelay, FreeFailuresPerUser)
        , FUserAddressThrottle(server.Options().LoginDelay, FreeFailuresPerUser)
        , FAddressThrottle(server.Options().LoginDelay, FreeFailuresPerAddress)
        , FVersion(ZOLTVersionLib::GetFileVersion(QCoreApplication::applicationFilePath()))
        , FReferenceKey(server.Database().Secret(QStringLiteral("SessionReferenceKey"))) {
        FStarted = SteadyMilliseconds();
        const qint64 timeout = FServer.Options().SessionTimeout;
        // The sweep runs four times per time-out, at least 50 ms and at most a minute apart:
        // 120000 ms gives 30000, an hour gives 60000. Gate tests the time-out itself, so the
        // interval decides how late a silent session is cleared away and not how long it may be
        // used.
        FSweep.setInterval(int(std::clamp<qint64>(timeout / 4, 50, 60000)));
        QObject::connect(&FSweep, &QTimer::timeout, [this] { EndStaleSessions(); });
        FSweep.start();
    }
    TLoginState(const TLoginState &) = delete;
    TLoginState &operator=(const TLoginState &) = delete;
    ~TLoginState() { TLoginStates::Instance().Forget(&FServer); }

    TLocalServer &Server() { return FServer; }
    // Asked for at each use and not kept in a member: calls run on several worker threads, and Qt
    // allows a database connection to be used only from the thread it belongs to.
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    // The new policy counts from the next login attempt and the next time-out test. Locks already
    // set keep their end, because it was worked out when they were made.
    void SetPolicy(const TLoginPolicy &policy) {
        const QMutexLocker lock(&FLock);
        FPolicy = policy;
    }
    // A user can be held up in two ways by name, by a lock or by counted failures, and both are
    // cleared. The wait of a client address is not touched, so a client at an address with many
    // failures may still have to wait.
    void Unlock(const QString &userName) {
        const QMutexLocker lock(&FLock);
        FLocks.remove(userName.toCaseFolded());
        FThrottle.Succeeded(userName);
        FUserAddressThrottle.SucceededAll(UserAtAddress(userName, QString()));
    }

    QString DatabaseName() const {
        // Just the last extension is dropped: "/data/my.practice.db" gives "my.practice". Clients
        // name the database by this text, and CheckDatabaseName compares against it.
        return QFileInfo(FServer.Database().FileName()).completeBaseName();
    }
    const QString &Version() const { return FVersion; }
    qint64 UptimeSeconds() const { return (SteadyMilliseconds() - FStarted) / 1000; }

    // What the audit tables and log lines keep of a session: a keyed hash, which names it
    // without giving away what a client would need to act as it.
    QString Reference(const TGUID &clientID) const {
        // An empty ID gives an empty reference, so calls without a client do not all share one
        // that looks real.
        if (clientID.IsEmpty())
            return QString();
        const QByteArray id = clientID.ToBytes();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        HMAC(EVP_sha256(), FReferenceKey.constData(), int(FReferenceKey.size()),
             reinterpret_cast<const unsigned char *>(id.constData()), size_t(id.size()), digest,
             &size);
        // The first 16 of the 32 digest bytes are shaped as a GUID. The same ID and key give the
        // same text each time, so log lines, LoginAudit rows and DataLog rows of one session can
        // be matched with one another.
        return TGUID::FromBytes(QByteArray(reinterpret_cast<const char *>(digest), 16)).ToString();
    }

    // -- sessions

    // A copy: the session may change or end once the lock is let go.
    std::optional<TLoginSession> Find(const TGUID &clientID) const {
        const QMutexLocker lock(&FLock);
        const auto it = FSessions.constFind(clientID);
        return it == FSessions.constEnd() ? std::nullopt : std::optional(it.value());
    }

    // An ended session is refused here although it is still in the table, so the operations that
    // ask for the current login stop working as soon as EndSession has marked it.
    TLoginSession Current(const TROServerSession &session) const {
        std::optional<TLoginSession> login = Find(session.ClientID);
        if (!login || login->Killed)
            throw NotLoggedIn();
        return *login;
    }

    // The connection's session ID follows the client's login, whichever connection it used.
    void Gate(TROServerSession &session) {
        const qint64 now = SteadyMilliseconds();
        std::optional<TLoginSession> stale;
        bool known = false;
        bool mustChange = false;
        QString userName;
        if (!session.ClientID.IsEmpty()) {
            // The lock covers just this block. SessionTimedOut takes FLock again and QMutex is not
            // recursive, so calling it from inside would deadlock; the timed-out session is
            // therefore copied out, erased and dealt with after the block.
            const QMutexLocker lock(&FLock);
            const auto it = FSessions.find(session.ClientID);
            if (it != FSessions.end() && !it->Killed) {
                if (TimedOut(*it, now)) {
                    stale = it.value();
                    FSessions.erase(it);
                } else {
                    known = true;
                    mustChange = it->MustChangePassword;
                    userName = it->UserName;
                    // A call that is about to be refused for an expired password does not count as
                    // activity, so such a session still runs into its time-out unless the password
                    // is changed.
                    if (!mustChange) {
                        it->LastUsedAt = now;
                        it->LastAccessed = Now();
                    }
                }
            }
        }
        if (stale)
            SessionTimedOut(session.ClientID, *stale);
        // The ID is set or cleared before anything is thrown, so a connection whose session has
        // ended does not go on carrying the old one. Clients without an ID, unknown IDs and killed
        // sessions all end as not logged in.
        session.SessionID = known ? session.ClientID : TGUID();
        if (!known)
            throw NotLoggedIn();
        if (mustChange)
            throw PasswordExpiredError(userName);
    }

    // The gate of the service that changes an expired password: a session is enough.
    void GateAllowingPasswordChange(TROServerSession &session) {
        const qint64 now = SteadyMilliseconds();
        std::optional<TLoginSession> stale;
        bool known = false;
        if (!session.ClientID.IsEmpty()) {
            const QMutexLocker lock(&FLock);
            const auto it = FSessions.find(session.ClientID);
            // A killed session is left alone here and counts as known, so that its client can
            // still reach Logout. The service's other operations ask Current, which refuses it.
            // Nothing is thrown for a missing session either, and LastUsedAt is not moved by calls
            // through this gate.
            if (it != FSessions.end() && !it->Killed && TimedOut(*it, now)) {
                stale = it.value();
                FSessions.erase(it);
            } else
                known = it != FSessions.end();
        }
        if (stale)
            SessionTimedOut(session.ClientID, *stale);
        session.SessionID = known ? session.ClientID : TGUID();
    }

    // Refuses the call of a session whose password has expired.
    void RequirePasswordCurrent(const TROServerSession &session) const {
        const std::optional<TLoginSession> login = Find(session.ClientID);
        if (login && login->MustChangePassword)
            throw PasswordExpiredError(login->UserName);
    }

    // The event poll's check: it does not count as the session's activity.
    bool SessionUsable(const TROServerSession &session) const {
        if (session.ClientID.IsEmpty())
            return false;
        const qint64 now = SteadyMilliseconds();
        const QMutexLocker lock(&FLock);
        const auto it = FSessions.constFind(session.ClientID);
        if (it == FSessions.constEnd())
            return false;
        // An ended session may go on polling for five minutes, because the poll is how its client
        // learns of the forced logout. A live session passes only while its password is current
        // and its time-out has not run out.
        if (it->Killed)
            return now - it->KilledAt < KilledSessionGraceMs;
        return !it->MustChangePassword && !TimedOut(*it, now);
    }

    void SetEmergencyAccess(const TROServerSession &session, bool on) {
        const QMutexLocker lock(&FLock);
        const auto it = FSessions.find(session.ClientID);
        if (it != FSessions.end() && !it->Killed)
            it->EmergencyAccess = on;
    }

    // -- the session administration

    std::vector<TLoginSessionInfo> Sessions() {
        // Run first so that sessions already past the time-out do not show up as live. It takes
        // FLock itself and has to finish before the block below locks it.
        EndStaleSessions();
        std::vector<TLoginSessionInfo> result;
        {
            const QMutexLocker lock(&FLock);
            for (auto it = FSessions.cbegin(); it != FSessions.cend(); ++it) {
                const TLoginSession &login = it.value();
                if (login.Killed)
                    continue;
                TLoginSessionInfo info;
                info.ClientID = it.key();
                info.UserID = login.UserID;
                info.UserName = login.UserName;
                info.ComputerName = login.ComputerName;
                info.Peer = login.Peer;
                info.AppID = login.AppID;
                info.Created = login.Created;
                info.LastAccessed = login.LastAccessed;
                result.push_back(info);
            }
        }
        // The reference costs an HMAC for each session and needs nothing that FLock guards, so it
        // is worked out after the lock is released and does not hold up other calls.
        for (TLoginSessionInfo &info : result) {
            info.DatabaseName = DatabaseName();
            info.Reference = Reference(info.ClientID);
        }
        std::sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
            return a.Created.Value() < b.Created.Value();
        });
        return result;
    }

    bool EndSession(const TGUID &clientID, const QString &by) {
        std::optional<TLoginSession> ended;
        {
            const QMutexLocker lock(&FLock);
            const auto it = FSessions.find(clientID);
            if (it == FSessions.end() || it->Killed)
                return false;
            // The entry is marked and not erased: if it were gone, SessionUsable would turn the
            // client's poll away and the forced logout could not be fetched. A second call for the
            // same session finds the mark and returns false, so the end is logged and audited
            // once.
            it->Killed = true;
            it->KilledAt = SteadyMilliseconds();
            it->EmergencyAccess = false;
            ended = it.value();
        }
        // A session object is made up for the audit row, so that the row carries the ended
        // client's reference and address. The one who ended it is named in the reason.
        TROServerSession session;
        session.ClientID = clientID;
        session.Peer = ended->Peer;
        FServer.Log(QStringLiteral("session %1 of user %2 ended by %3")
                        .arg(Reference(clientID), LogName(ended->UserName), LogName(by)));
        Audit(session, QStringLiteral("Logout"), ended->UserName, ended->UserID,
              QStringLiteral("ended by %1").arg(by), ended->ComputerName);
        return true;
    }

    // Sessions that made no call for the time-out end as if logged out; killed sessions whose
    // client never came back for its forced logout are forgotten.
    void EndStaleSessions() {
        const qint64 now = SteadyMilliseconds();
        QList<QPair<TGUID, TLoginSession>> timedOut;
        QList<TGUID> forgotten;
        {
            const QMutexLocker lock(&FLock);
            // Erasing returns the next entry, so the iterator moves on by itself in those branches
            // and is advanced by hand only in the last one. What has to be announced or audited is
            // collected here and handled once the lock is free.
            for (auto it = FSessions.begin(); it != FSessions.end();) {
                if (it->Killed && now - it->KilledAt >= KilledSessionGraceMs) {
                    forgotten << it.key();
                    it = FSessions.erase(it);
                } else if (!it->Killed && TimedOut(*it, now)) {
                    timedOut.append({it.key(), it.value()});
                    it = FSessions.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const TGUID &id : forgotten)
            FServer.Events().Repository()->RemoveSession(id);
        for (const auto &[id, login] : timedOut) {
            // Each timed-out session is already out of the table, so a failed audit of one must
            // not keep the others from being recorded. The error becomes a log line, and the loop
            // goes on.
            try {
                SessionTimedOut(id, login);
            } catch (const Exception &e) {
                FServer.Log(
                    QStringLiteral("the end of a session was not recorded: %1").arg(e.Message()));
            }
        }
    }

    static EROSessionNotFound NotLoggedIn() {
        return EROSessionNotFound(QStringLiteral("The session is not known to the server"));
    }

    bool Login(TROServerSession &session, const QString &userName, const QString &password,
               const QString &databaseName, qint32 locationID, const QString &computerName,
               const QString &appID = QString()) {
        // Database, location and client ID are checked before the password. A mistake there throws
        // and is neither counted as a failed login nor audited as one.
        CheckDatabaseName(databaseName);
        if (locationID != 0 && !LocationExists(locationID))
            throw EROException(QStringLiteral("The location %1 is not available").arg(locationID));
        if (session.ClientID.IsEmpty())
            throw EROException(QStringLiteral("A login needs the client's ID"));
        const std::optional<qint32> userID = CheckCredentials(session, userName, password);
        if (!userID)
            return false;

        TLoginSession login;
        login.UserID = *userID;
        // The name as the Users table spells it, not as the client typed it. VerifyPassword, the
        // log and the audit rows later use this spelling.
        login.UserName = StoredUserName(*userID);
        login.LocationID = locationID != 0 ? locationID : DefaultLocation(*userID);
        login.ComputerName = computerName;
        // An expired password does not refuse the login. The session is opened with the mark set,
        // and Gate then turns its ordinary calls away until ChangePassword has cleared it.
        login.MustChangePassword = PasswordExpired(*userID);
        login.Peer = session.Peer;
        login.AppID = appID;
        login.Created = Now();
        login.LastAccessed = login.Created;
        login.LastUsedAt = SteadyMilliseconds();
        {
            const QMutexLocker lock(&FLock);
            // An entry under the same client ID is replaced, a killed one included, so a client
            // whose session was ended can log in again with the same ID during the grace time.
            FSessions.insert(session.ClientID, login);
        }
        session.SessionID = session.ClientID;
        FServer.Log(QStringLiteral("login of user %1 (UserID %2) from %3, session %4%5")
                        .arg(LogName(login.UserName))
                        .arg(login.UserID)
                        .arg(PeerText(session), Reference(session.ClientID),
                             login.MustChangePassword ? QStringLiteral(": the password has expired")
                                                      : QString()));
        Audit(session, QStringLiteral("Login"), login.UserName, login.UserID, QString(),
              computerName);
        return true;
    }

    void Logout(TROServerSession &session) {
        std::optional<TLoginSession> login;
        bool killed = false;
        {
            // Finding and erasing happen under one lock. Of two logouts arriving together, one
            // gets the entry and the other is told it is not logged in, so the logout is audited
            // once.
            const QMutexLocker lock(&FLock);
            const auto it = FSessions.find(session.ClientID);
            if (it != FSessions.end()) {
                login = it.value();
                killed = it->Killed;
                FSessions.erase(it);
            }
        }
        if (!login)
            throw NotLoggedIn();
        FServer.Events().Repository()->RemoveSession(session.ClientID);
        session.SessionID = TGUID();
        // The client of an ended session logs out when told to; its end is already audited.
        if (killed)
            return;
        FServer.Log(
            QStringLiteral("logout of user %1 from %2, session %3")
                .arg(LogName(login->UserName), PeerText(session), Reference(session.ClientID)));
        Audit(session, QStringLiteral("Logout"), login->UserName, login->UserID, QString(),
              login->ComputerName);
    }

    // The user's ID when the password is right; nullopt (logged) otherwise, also while the name
    // or the client's address waits after failures.
    std::optional<qint32> CheckCredentials(TROServerSession &session, const QString &userName,
                                           const QString &password) {
        qint64 wait = 0;
        {
            const QMutexLocker lock(&FLock);
            const qint64 now = SteadyMilliseconds();
            // The longer of the two waits counts: 2000 ms for the name and 5000 ms for the address
            // give 5000. A session without an address is judged by the name's wait alone.
            wait = std::max(
                PolicyWait(userName, session.Address, now),
                session.Address.isEmpty() ? 0 : FAddressThrottle.Wait(session.Address, now));
        }
        if (wait > 0) {
            session.Refusal = QStringLiteral("too many failed logins");
            FServer.LogRepeated(QStringLiteral("login waits|") + session.Address,
                                QStringLiteral("login refused for user %1 from %2: too many "
                                               "failed logins, the next may come in %3 ms")
                                    .arg(LogName(userName), PeerText(session))
                                    .arg(wait));
            // A refused attempt returns before anything is counted, so trying again during the
            // wait neither lengthens it nor brings a lock closer. It is logged but makes no
            // LoginFailed row.
            return std::nullopt;
        }

        QSqlQuery query = Run(Db(),
                              QStringLiteral("SELECT u.UserID, u.UserInactive, p.Algorithm, "
                                             "p.Iterations, p.Salt, p.Hash FROM Users u "
                                             "LEFT JOIN UserPasswords p ON p.UserID = u.UserID "
                                             "WHERE u.UserName = ?"),
                              {userName});
        QString failure;
        qint32 userID = 0;
        if (!query.next()) {
            SpendAsOnAPassword(password);
            failure = QStringLiteral("unknown user");
        } else {
            userID = query.value(0).toInt();
            TStoredPassword stored;
            stored.Algorithm = query.value(2).toString();
            stored.Iterations = query.value(3).toInt();
            stored.Salt = query.value(4).toByteArray();
            stored.Hash = query.value(5).toByteArray();
            // The LEFT JOIN keeps a user who has no password row, with nulls in its columns. That
            // case is told apart here, so the log names the real cause; the client gets the same
            // false.
            if (query.value(2).isNull()) {
                SpendAsOnAPassword(password);
                failure = QStringLiteral("the user has no password");
            } else if (!stored.Matches(password))
                failure = QStringLiteral("wrong password");
            else if (query.value(1).toString() == QLatin1String("T"))
                failure = QStringLiteral("inactive user");
        }
        // Finished before the audit row is written, since an unfinished SELECT keeps SQLite's read
        // open on this connection.
        query.finish();
        if (!failure.isEmpty()) {
            int failures = 0;
            bool locked = false;
            {
                // The wait counts from the answer, after the hashing.
                const QMutexLocker lock(&FLock);
                const qint64 now = SteadyMilliseconds();
                failures = FThrottle.Failed(userName, now);
                FUserAddressThrottle.Failed(UserAtAddress(userName, session.Address), now);
                if (!session.Address.isEmpty())
                    FAddressThrottle.Failed(session.Address, now);
                // With AttemptsBeforeAction at 3, LockMinutes at 15 and PolicyMinute at 60000, the
                // third failure locks the name until now + 900000 ms. The count is the one by name
                // alone, so failures from different addresses add up here.
                if (FPolicy.Action == LockAction && failures >= FPolicy.AttemptsBeforeAction) {
                    FLocks.insert(userName.toCaseFolded(),
                                  {now + FPolicy.LockMinutes * FServer.Options().PolicyMinute,
                                   FPolicy.UnlockRequiresAdmin});
                    // The count starts again at the lock. Left standing, it would turn the first
                    // wrong password after the lock has ended into a new lock at once.
                    FThrottle.Succeeded(userName);
                    locked = true;
                }
            }
            if (locked)
                FServer.Log(QStringLiteral("user %1 locked after %2 failed logins")
                                .arg(LogName(userName))
                                .arg(failures));
            FServer.Log(QStringLiteral("login failed for user %1 from %2: %3 (failure %4)")
                            .arg(LogName(userName), PeerText(session), failure)
                            .arg(failures));
            Audit(session, QStringLiteral("LoginFailed"), userName,
                  userID != 0 ? std::optional<qint32>(userID) : std::nullopt, failure, QString());
            return std::nullopt;
        }
        const QMutexLocker lock(&FLock);
        // Success clears the name's overall count and its count at this address. Counts of the
        // same name at other addresses stay, so someone failing elsewhere gains no new tries from
        // the user's own login.
        FThrottle.Succeeded(userName);
        FUserAddressThrottle.Succeeded(UserAtAddress(userName, session.Address));
        return userID;
    }

    // -- what the services look up

    void CheckDatabaseName(const QString &databaseName) const {
        // The server has one database; a client that names none means it.
        if (!databaseName.isEmpty() &&
            databaseName.compare(DatabaseName(), Qt::CaseInsensitive) != 0)
            throw EROException(QStringLiteral("The database %1 is not available on this server")
                                   .arg(LogName(databaseName)));
    }

    bool LocationExists(qint32 locationID) const {
        return Run(Db(),
                   QStringLiteral("SELECT 1 FROM LOCATIONS WHERE LOCATIONID = ? AND "
                                  "LOCATIONINACTIVE = 'F'"),
                   {locationID})
            .next();
    }

    QString StoredUserName(qint32 userID) const {
        QSqlQuery q =
            Run(Db(), QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"), {userID});
        return q.next() ? q.value(0).toString() : QString();
    }

    // The user's own location when it is active, else the first active one.
    qint32 DefaultLocation(qint32 userID) const {
        // The join matches just the location of this user, and the first sort key is 0 for that
        // row and 1 for the others. With 1, 5 and 7 active and the user at 5 the answer is 5; if 5
        // is inactive it is 1. With no active location it is 0.
        QSqlQuery q = Run(Db(),
                          QStringLiteral("SELECT l.LOCATIONID FROM LOCATIONS l "
                                         "LEFT JOIN Users u ON u.LocationID = l.LOCATIONID "
                                         "AND u.UserID = ? WHERE l.LOCATIONINACTIVE = 'F' "
                                         "ORDER BY u.UserID IS NULL, l.LOCATIONID LIMIT 1"),
                          {userID});
        return q.next() ? q.value(0).toInt() : 0;
    }

    bool GroupAllows(qint32 userID, TGroupRight right) const {
        const QString sql =
            right == TGroupRight::Administration
                ? QStringLiteral("SELECT g.IsAdministrator FROM Users u JOIN UserGroups g ON "
                                 "g.GroupID = u.GroupID WHERE u.UserID = ?")
                : QStringLiteral("SELECT g.AllowEmergencyAccess FROM Users u JOIN UserGroups g "
                                 "ON g.GroupID = u.GroupID WHERE u.UserID = ?");
        QSqlQuery q = Run(Db(), sql, {userID});
        return q.next() && q.value(0).toInt() != 0;
    }

    bool UserMayUseEmergencyAccess(qint32 userID) const {
        QSqlQuery q =
            Run(Db(),
                QStringLiteral("SELECT u.EMERGENCYACCESSAVAILABLE = 'T' OR "
                               "g.AllowEmergencyAccess <> 0 FROM Users u JOIN "
                               "UserGroups g ON g.GroupID = u.GroupID WHERE u.UserID = ?"),
                {userID});
        return q.next() && q.value(0).toInt() != 0;
    }

    // A row of the data log (DataLog), as the user's own entries are written.
    void LogUserAction(const TROServerSession &session, qint32 userID, const QString &typeID,
                       const QString &description) {
        // A TDateTime counts days, with the time of day as the fraction. 45000.75 is split into
        // LOGDATE 45000 and LOGTIME 0.75, which is 18:00. Both parts come from a single reading of
        // the clock, so they cannot fall on different sides of midnight.
        const double now = Now().Value();
        const double day = std::floor(now);
        Run(Db(),
            QStringLiteral("INSERT INTO DataLog (LOGDATE, LOGTIME, USERID, LOGSESSIONID, TYPEID, "
                           "LOGDESCRIPTION) VALUES (?, ?, ?, ?, ?, ?)"),
            {day, now - day, userID, Reference(session.ClientID), typeID, description});
    }

    // -- expired passwords and the login audit

    // Marked to be changed, or older than the practice lets a password be.
    bool PasswordExpired(qint32 userID) const {
        QSqlQuery q = Run(Db(),
                          QStringLiteral("SELECT p.MustChange, p.ChangedAt, (SELECT Value FROM "
                                         "ServerInfo WHERE Name = 'PasswordMaxAgeDays') "
                                         "FROM UserPasswords p WHERE p.UserID = ?"),
                          {userID});
        if (!q.next())
            return false;
        if (q.value(0).toInt() != 0)
            return true;
        // A missing setting reads as 0 and means no age limit. With 90 days, a password changed at
        // 45000.5 expires at 45090.5. The MustChange mark was tested before and holds whatever the
        // age.
        const double maxAgeDays = q.value(2).toDouble();
        return maxAgeDays > 0 && q.value(1).toDouble() + maxAgeDays <= Now().Value();
    }

    // The session may go on as any other.
    void PasswordChanged(const TROServerSession &session) {
        // Throws when the session was ended in the meantime. The copy also supplies the name for
        // the password file and the audit row, both written without the lock.
        const TLoginSession login = Current(session);
        {
            const QMutexLocker lock(&FLock);
            const auto it = FSessions.find(session.ClientID);
            if (it != FSessions.end()) {
                it->MustChangePassword = false;
                // The change counts as activity. Gate does not refresh a session with an expired
                // password, so without this line it could time out right after the password was
                // changed.
                it->LastUsedAt = SteadyMilliseconds();
            }
        }
        ForgetGeneratedPassword(AdministratorPasswordFile(FServer.Database().FileName()),
                                login.UserName);
        Audit(session, QStringLiteral("PasswordChanged"), login.UserName, login.UserID, QString(),
              login.ComputerName);
    }

    // One row of LoginAudit. The user name is kept as sent (bound, never pasted), cut to a
    // length no real name reaches; the session as its reference.
    void Audit(const TROServerSession &session, const QString &event, const QString &userName,
               std::optional<qint32> userID, const QString &reason, const QString &computerName) {
        constexpr int MaxKept = 128;
        // An empty text, never NULL.
        const auto text = [](const QString &value) {
            // Qt binds a null QString as SQL NULL, so a null text is replaced by an empty one
            // before it reaches the row. Longer texts are cut at 128 characters.
            return value.isNull() ? QStringLiteral("") : value.left(MaxKept);
        };
        Run(Db(),
            QStringLiteral("INSERT INTO LoginAudit (LoggedAt, Event, UserName, UserID, Reason, "
                           "ComputerName, SessionID, Peer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {double(Now().Value()), event, text(userName),
             userID ? QVariant(*userID) : QVariant(QMetaType::fromType<int>()), text(reason),
             text(computerName), Reference(session.ClientID), PeerText(session)});
    }

    // -- the users of a new database

    // The administrator, then the front desk of the demo practice, each with a password of its
    // own in the one file; the administrator comes first there, as before.
    void EnsureAdministrator() {
        QSqlDatabase db = Db();
        QSqlQuery count = Run(db, QStringLiteral("SELECT COUNT(*) FROM Users"));
        // One existing user is enough to leave the database alone, so a restart neither adds these
        // accounts again nor resets their passwords.
        if (count.next() && count.value(0).toInt() > 0)
            return;
        count.finish();
        const QString fileName = AdministratorPasswordFile(FServer.Database().FileName());
        TLocalTransaction transaction(db);
        QSqlQuery insert = Run(db,
                               QStringLiteral("INSERT INTO Users (UserName, GroupID, FirstName, "
                                              "LastName, LocationID) VALUES (?, ?, ?, ?, ?)"),
                               {AdministratorName, AdministratorsGroupID, QStringLiteral("System"),
                                QStringLiteral("Administrator"), MainLocationID});
        const QString password = AddGeneratedPassword(db, insert.lastInsertId().toInt());
        Run(db,
            QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID, FirstName, LastName, "
                           "LocationID) VALUES (?, ?, ?, ?, ?, ?)"),
            {FrontDeskUserID, FrontDeskName, StaffGroupID, QStringLiteral("Front"),
             QStringLiteral("Desk"), MainLocationID});
        const QString frontDeskPassword = AddGeneratedPassword(db, FrontDeskUserID);
        // Written before the commit: the database keeps just hashes, so users committed without
        // this file would have passwords nobody knows. If the commit fails the file is removed
        // again, as its passwords would belong to no one.
        WriteSecretFile(fileName,
                        (PasswordFileEntry(AdministratorName, password) + QLatin1Char('\n') +
                         PasswordFileEntry(FrontDeskName, frontDeskPassword))
                            .toUtf8());
        try {
            transaction.Commit();
        } catch (...) {
            QFile::remove(fileName);
            throw;
        }
        FServer.Log(
            QStringLiteral("the passwords of the new database's users are in %1").arg(fileName));
    }

    // A password nobody chose: its user is asked to change it at the first login.
    static QString AddGeneratedPassword(const QSqlDatabase &db, qint32 userID) {
        const QString password = GeneratePassword();
        StorePassword(db, userID, TStoredPassword::Make(password), true);
        return password;
    }

    // -- diagnostics

    void NoteCall(const TRODispatchLogEntry &entry) {
        // The error is put together before the lock is taken, so formatting the call line does not
        // hold up other workers. An empty class name marks a call that succeeded, which is counted
        // and nothing more.
        TServerError error;
        if (!entry.ErrorClass.isEmpty()) {
            error.At = QDateTime::currentDateTime();
            error.Class = entry.ErrorClass;
            error.Message = entry.ErrorMessage;
            error.Call = entry.ToString();
        }
        const QMutexLocker lock(&FLock);
        ++FCalls;
        if (error.Class.isEmpty())
            return;
        FErrors.push_back(error);
        // Oldest first out: with 200 errors kept, the next one pushes out the first. BugReport
        // therefore lists them from the oldest to the newest.
        while (FErrors.size() > MaxErrors)
            FErrors.pop_front();
    }

    // A summary, then each kept error as a crash report of the clients' form (the header lines
    // up to the message, then the call), so that their report viewer lists them.
    QString BugReport() const {
        qint64 calls = 0;
        qsizetype sessions = 0;
        std::deque<TServerError> errors;
        {
            // The figures are copied together under the lock, so they belong to the same moment.
            // The text is built from the copies, as the schema version and file name come from the
            // database object.
            const QMutexLocker lock(&FLock);
            calls = FCalls;
            sessions = FSessions.size();
            errors = FErrors;
        }
        QStringList lines{QStringLiteral("KVLocalServer %1").arg(FVersion),
                          QStringLiteral("Database: %1 (schema version %2)")
                              .arg(FServer.Database().FileName())
                              .arg(FServer.Database().SchemaVersion()),
                          QStringLiteral("Running for: %1").arg(UptimeText(UptimeSeconds())),
                          QStringLiteral("Calls answered: %1").arg(calls),
                          QStringLiteral("Sessions: %1").arg(sessions),
                          QString(),
                          errors.empty()
                              ? QStringLiteral("No errors.")
                              : QStringLiteral("The last %1 errors:").arg(errors.size())};
        // Labels are padded to 24 characters so that the colons line up. The lambda appends to the
        // lines by reference, so the order of the calls below is the order in the report.
        auto header = [&lines](const char *key, const QString &value) {
            lines << QString::fromLatin1(key).leftJustified(24, QLatin1Char(' ')) +
                         QStringLiteral(": ") + value;
        };
        int number = 0;
        for (const TServerError &e : errors) {
            lines << QString();
            header("date/time", e.At.toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss, zzz")) +
                                    QStringLiteral("ms"));
            header("version", FVersion);
            header("exception class", e.Class);
            header("exception number", QString::number(++number));
            // One line, whatever the message held.
            header("exception message", ROEscapeLogText(e.Message, false));
            lines << e.Call;
        }
        return lines.join(QLatin1Char('\n'));
    }

    TLogConfig LogConfig() const {
        const QMutexLocker lock(&FLock);
        return FLogConfig;
    }

    void SetLogConfig(const TLogConfig &config) {
        // The checks come before anything is changed, so refused settings leave the present
        // logging as it is. An empty file name passes them.
        const QString name = config.FileLogFilename;
        // The client names a file, never a place: the log stays in the server's log folder.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 100 ||
            std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
            throw EROException(
                QStringLiteral("The log file name must be a plain file name, without a folder"));
        if (config.Port < 1 || config.Port > 65535)
            throw EROException(QStringLiteral("Not a port: %1").arg(config.Port));
        if (config.LiveLog && config.Host.trimmed().isEmpty())
            throw EROException(QStringLiteral("The live log needs a host"));

        // A new destination is filled in completely before it becomes the default, so no line is
        // sent to one that is half set up.
        auto destination = std::make_shared<TCodeSiteDestination>();
        TCodeSiteLogFileOptions file;
        file.Active = config.FileLog;
        file.FilePath = LogFolder();
        file.FileName = name;
        destination->SetLogFile(file);
        destination->SetViewerActive(config.LiveLog);
        CodeSiteManager().SetDefaultDestination(destination);
        if (config.LiveLog)
            CodeSite().ConnectUsingTcp(config.Host.trimmed(), quint16(config.Port));
        {
            const QMutexLocker lock(&FLock);
            // Remembered last, after the settings were put to work, so LogConfig does not report
            // settings that were refused.
            FLogConfig = config;
        }
        FServer.Log(
            QStringLiteral("log settings: live log %1 (%2:%3), file log %4 (%5)")
                .arg(config.LiveLog ? QStringLiteral("on") : QStringLiteral("off"), config.Host)
                .arg(config.Port)
                .arg(config.FileLog ? QStringLiteral("on") : QStringLiteral("off"),
                     destination->LogFileFullName()));
    }

    // The settings are a row of ServerInfo, so that a restart logs as the last change said.
    void StoreLogConfig(const TLogConfig &config) {
        const QJsonObject json{{QStringLiteral("LiveLog"), config.LiveLog},
                               {QStringLiteral("FileLog"), config.FileLog},
                               {QStringLiteral("FileLogFilename"), config.FileLogFilename},
                               {QStringLiteral("Host"), config.Host},
                               {QStringLiteral("Port"), config.Port}};
        Run(Db(), QStringLiteral("INSERT OR REPLACE INTO ServerInfo (Name, Value) VALUES (?, ?)"),
            {LogConfigName(),
             QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))});
    }

    // At start: a stored row that no longer passes the checks is logged and left unapplied.
    void ApplyStoredLogConfig() {
        QSqlQuery q = Run(Db(), QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"),
                          {LogConfigName()});
        if (!q.next())
            return;
        // Text that is not a JSON object gives an empty one: both logs off, with the default host
        // and port. Values missing from a valid object fall back in the same way. An error in
        // applying the settings is logged and does not keep the server from starting.
        const QJsonObject json = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
        TLogConfig config;
        config.LiveLog = json.value(QStringLiteral("LiveLog")).toBool();
        config.FileLog = json.value(QStringLiteral("FileLog")).toBool();
        config.FileLogFilename = json.value(QStringLiteral("FileLogFilename")).toString();
        config.Host = json.value(QStringLiteral("Host")).toString(config.Host);
        config.Port = json.value(QStringLiteral("Port")).toInt(config.Port);
        try {
            SetLogConfig(config);
        } catch (const Exception &e) {
            FServer.Log(QStringLiteral("stored log settings not applied: %1").arg(e.Message()));
        }
    }

    static QString LogConfigName() { return QStringLiteral("LogSettings"); }

    QString LogFolder() const {
        return QFileInfo(FServer.Database().FileName()).absolutePath() + QStringLiteral("/Logs");
    }

    void LogAppStatus() {
        qint64 calls = 0;
        qsizetype errors = 0;
        qsizetype sessions = 0;
        {
            const QMutexLocker lock(&FLock);
            calls = FCalls;
            errors = qsizetype(FErrors.size());
            sessions = FSessions.size();
        }
        FServer.Log(QStringLiteral("application status: version %1, running for %2, %3 calls "
                                   "answered, %4 errors kept, %5 sessions, database %6")
                        .arg(FVersion, UptimeText(UptimeSeconds()))
                        .arg(calls)
                        .arg(errors)
                        .arg(sessions)
                        .arg(FServer.Database().FileName()));
    }

private:
    static constexpr int MaxErrors = 200;

    static constexpr int LockAction = 1;
    static constexpr int DelayAction = 2;
    // A lock asking for the administrator lasts this long (until the password is set).
    static constexpr qint64 Forever = std::numeric_limits<qint64>::max() / 4;

    // Under FLock: how long the user name must still wait at the address, by the policy's
    // action. A lock the policy set holds everywhere: the administrator asked for it.
    qint64 PolicyWait(const QString &userName, const QString &address, qint64 now) {
        // A lock is looked at first, whatever the current action is, so changing the policy does
        // not free a name already locked. A lock that has run out is erased here, when the name is
        // next tried.
        const auto lock = FLocks.constFind(userName.toCaseFolded());
        if (lock != FLocks.constEnd()) {
            if (lock->RequiresAdmin)
                return Forever;
            if (lock->Until > now)
                return lock->Until - now;
            FLocks.erase(lock);
        }
        switch (FPolicy.Action) {
        // Under the lock policy a name has no growing delay before its lock. The address's own
        // wait is still applied by CheckCredentials.
        case LockAction:
            return 0;
        case DelayAction: {
            const auto [failures, last] =
                FUserAddressThrottle.Failures(UserAtAddress(userName, address), now);
            if (failures < FPolicy.AttemptsBeforeAction)
                return 0;
            // Multiplied before it is divided, to keep the precision: 30 seconds with a
            // PolicyMinute of 60000 give 30 x 60000 / 60 = 30000 ms. The wait is fixed, does not
            // double and runs from the last failure at this address.
            const qint64 delay = FPolicy.DelaySeconds * FServer.Options().PolicyMinute / 60;
            return std::max<qint64>(0, last + delay - now);
        }
        default:
            return FUserAddressThrottle.Wait(UserAtAddress(userName, address), now);
        }
    }

    // Under FLock.
    qint64 SessionTimeout() const {
        // The practice's own setting, in minutes, goes before the server's option. A setting of 0
        // means that the option applies, not that sessions last for ever.
        if (FPolicy.SessionsExpireAfter > 0)
            return FPolicy.SessionsExpireAfter * FServer.Options().PolicyMinute;
        return FServer.Options().SessionTimeout;
    }

    bool TimedOut(const TLoginSession &login, qint64 now) const {
        const qint64 timeout = SessionTimeout();
        // A time-out of 0 or less switches it off. The session ends when the silence is longer
        // than the time-out; at exactly that length it still lives.
        return timeout > 0 && now - login.LastUsedAt > timeout;
    }

    static EZOLTPermissionDenied PasswordExpiredError(const QString &userName) {
        return EZOLTPermissionDenied(
            QStringLiteral("The password of user %1 has expired: it must be changed first")
                .arg(LogName(userName)));
    }

    // A session gone from the list for its silence: told nothing more, audited as a logout.
    void SessionTimedOut(const TGUID &clientID, const TLoginSession &login) {
        FServer.Events().Repository()->RemoveSession(clientID);
        TROServerSession session;
        session.ClientID = clientID;
        session.Peer = login.Peer;
        qint64 timeout = 0;
        {
            // Takes FLock itself, so callers must have let go of it. The session must already be
            // out of the table, since this method records the end and does not erase anything.
            const QMutexLocker lock(&FLock);
            timeout = SessionTimeout();
        }
        // The largest unit that fits without a remainder is used: 1800000 reads "30 minutes",
        // 90000 reads "90 seconds" and 250 reads "250 ms". The same text serves as the log line's
        // cause and as the audit's reason.
        const QString silence =
            timeout % 60000 == 0  ? QStringLiteral("no call for %1 minutes").arg(timeout / 60000)
            : timeout % 1000 == 0 ? QStringLiteral("no call for %1 seconds").arg(timeout / 1000)
                                  : QStringLiteral("no call for %1 ms").arg(timeout);
        FServer.Log(QStringLiteral("session %1 of user %2 ended: %3")
                        .arg(Reference(clientID), LogName(login.UserName), silence));
        Audit(session, QStringLiteral("Logout"), login.UserName, login.UserID, silence,
              login.ComputerName);
    }

    TLocalServer &FServer;
    mutable QMutex FLock;
    // Failures by user name (for the policy's lock), by user name at an address (what makes a
    // login wait) and by address.
    TLoginThrottle FThrottle;
    TLoginThrottle FUserAddressThrottle;
    TLoginThrottle FAddressThrottle;
    // Until is a steady-clock time and is not looked at when RequiresAdmin is set; such a lock
    // ends through Unlock. The table lives in memory, so a restart of the server clears it.
    struct TLock {
        qint64 Until = 0;
        bool RequiresAdmin = false;
    };
    TLoginPolicy FPolicy;
    // By case-folded user name.
    QHash<QString, TLock> FLocks;
    QString FVersion;
    QByteArray FReferenceKey;
    qint64 FStarted = 0;
    QHash<TGUID, TLoginSession> FSessions;
    qint64 FCalls = 0;
    std::deque<TServerError> FErrors;
    TLogConfig FLogConfig;
    // Declared last and so destroyed first: the timer is gone before the sessions and locks its
    // handler works on. It fires on the thread that created the state, which needs a running event
    // loop.
    QTimer FSweep;
};

using TLoginStatePtr = std::shared_ptr<TLoginState>;

// -- the services -----------------------------------------------------------------------------

class TLoginService : public TLoginSvc_ServiceImpl {
public:
    TLoginService(TLoginStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    bool Login(TZOLTLoginRequest *LoginRequest) override {
        if (!LoginRequest)
            throw EROException(QStringLiteral("The login request is missing"));
        return FState->Login(FSession, LoginRequest->UserName(), LoginRequest->Password(),
                             LoginRequest->ConnectionName(), LoginRequest->LocationID(),
                             LoginRequest->ComputerName(), LoginRequest->AppID());
    }

    bool LoginSimple(const QString &UserName, const QString &Password, const QString &DatabaseName,
                     const QString &, const QString &) override {
        // Location 0 asks Login for the user's default one. The computer name stays empty in the
        // session and in the audit.
        return FState->Login(FSession, UserName, Password, DatabaseName, 0, QString());
    }

    std::unique_ptr<TLoginDatabases> AvailableDatabases() override {
        auto result = std::make_unique<TLoginDatabases>();
        TLoginDatabase *database = result->Add();
        database->SetDatabaseName(FState->DatabaseName());
        database->SetStatus(TLoginDatabaseStatus::ldsOnline);
        return result;
    }

    std::unique_ptr<TLoginLocations> AvailableLocations(const QString &DatabaseName) override {
        FState->CheckDatabaseName(DatabaseName);
        auto result = std::make_unique<TLoginLocations>();
        QSqlQuery q =
            Run(FState->Db(), QStringLiteral("SELECT LOCATIONID, LOCATIONNAME FROM LOCATIONS WHERE "
                                             "LOCATIONINACTIVE = 'F' ORDER BY LOCATIONID"));
        while (q.next()) {
            TLoginLocation *location = result->Add();
            location->SetLocationID(q.value(0).toInt());
            location->SetLocationName(q.value(1).toString());
        }
        return result;
    }

    void PlugInCheck(TLoginPlugIns *PlugIns, bool &Success, QString &FailedMessage) override {
        Success = CheckClientPlugIns(LocalServerPlugIns(), PlugIns, FailedMessage);
    }

    std::unique_ptr<TLoginServerStatus> ServerStatus() override {
        auto status = std::make_unique<TLoginServerStatus>();
        status->SetState(TLoginServerStatusState::lssAvailable);
        return status;
    }

    // A client of the same major and minor version speaks the same contracts.
    bool VersionCheck(const QString &Version) override {
        // Validity is tested before splitting because the first two parts are then read without a
        // size check. Clients 4.2.1 and 4.2.9 both fit a server 4.2.5, while 4.3.0 does not. The
        // parts are compared as numbers, so "4.02" equals "4.2".
        if (!ZOLTVersionLib::VersionIsValid(Version) ||
            !ZOLTVersionLib::VersionIsValid(FState->Version()))
            return false;
        const QStringList client = Version.split(QLatin1Char('.'));
        const QStringList server = FState->Version().split(QLatin1Char('.'));
        return client[0].toInt() == server[0].toInt() && client[1].toInt() == server[1].toInt();
    }

private:
    TLoginStatePtr FState;
    TROServerSession &FSession;
};

class TLoginPostService : public TLoginPostSvc_ServiceImpl {
public:
    TLoginPostService(TLoginStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    bool VerifyPassword(TZOLTLoginRequest *LoginRequest) override {
        if (!LoginRequest)
            throw EROException(QStringLiteral("The login request is missing"));
        const TLoginSession login = FState->Current(FSession);
        // Only the logged-in user's own password is confirmed.
        if (LoginRequest->UserName().compare(login.UserName, Qt::CaseInsensitive) != 0) {
            FState->Server().Log(
                QStringLiteral("password check refused for user %1 from %2: not the user of "
                               "session %3")
                    .arg(LogName(LoginRequest->UserName()), PeerText(FSession),
                         FState->Reference(FSession.ClientID)));
            return false;
        }
        // Goes through the same check as a login, so a wrong password here counts towards the
        // waits and the lock, and a right one clears the name's counts. The session itself stays
        // as it is.
        return FState->CheckCredentials(FSession, login.UserName, LoginRequest->Password())
            .has_value();
    }

    void Logout() override { FState->Logout(FSession); }

    void ChangePassword(const QString &NewPassword) override {
        const TLoginSession login = FState->Current(FSession);
        if (NewPassword.isEmpty())
            throw EROException(QStringLiteral("The new password must not be empty"));
        if (NewPassword.size() > MaxPasswordLength)
            throw EROException(QStringLiteral("The new password may have at most %1 characters")
                                   .arg(MaxPasswordLength));
        // The rules are checked before the new hash is made, and the password is stored before
        // PasswordChanged lifts the session's restriction. In the other order a failed write would
        // leave the session free with its old password.
        CheckNewPassword(FState->Server(), login.UserID, NewPassword);
        const TStoredPassword stored = TStoredPassword::Make(NewPassword);
        StorePassword(FState->Db(), login.UserID, stored, false);
        FState->Server().Log(QStringLiteral("password changed for user %1 from %2")
                                 .arg(LogName(login.UserName), PeerText(FSession)));
        FState->PasswordChanged(FSession);
    }

    // Allowed for a user marked for it (EMERGENCYACCESSAVAILABLE) or a member of a group that
    // allows it. Each switch is a row of the data log.
    void EmergencyAccess(bool TurnOn) override {
        const TLoginSession login = FState->Current(FSession);
        // This service is open to sessions with an expired password, so Gate has not stopped them;
        // the operation has to refuse them itself.
        FState->RequirePasswordCurrent(FSession);
        if (TurnOn && !FState->UserMayUseEmergencyAccess(login.UserID)) {
            FState->Server().Log(QStringLiteral("emergency access refused for user %1 from %2")
                                     .arg(LogName(login.UserName), PeerText(FSession)));
            throw EZOLTPermissionDenied(
                QStringLiteral("Emergency access is not allowed for user %1")
                    .arg(LogName(login.UserName)));
        }
        // Asking for the state already in force does nothing, so DataLog gets one row for each
        // real switch. Turning it off needs no permission.
        if (login.EmergencyAccess == TurnOn)
            return;
        FState->SetEmergencyAccess(FSession, TurnOn);
        FState->Server().Log(QStringLiteral("emergency access %1 for user %2 from %3")
                                 .arg(TurnOn ? QStringLiteral("on") : QStringLiteral("off"),
                                      LogName(login.UserName), PeerText(FSession)));
        FState->LogUserAction(FSession, login.UserID,
                              TurnOn ? QStringLiteral("EMERGENCYACCESSENABLED")
                                     : QStringLiteral("EMERGENCYACCESSDISABLED"),
                              TurnOn ? QStringLiteral("Emergency Access Enabled")
                                     : QStringLiteral("Emergency Access Disabled"));
    }

    std::unique_ptr<TLoginResult> GetUserInfo() override {
        const TLoginSession login = FState->Current(FSession);
        QSqlDatabase db = FState->Db();
        QSqlQuery user = Run(db,
                             QStringLiteral("SELECT u.GroupID, u.NamePrefix, u.FirstName, "
                                            "u.MiddleName, u.LastName, u.NameSuffix "
                                            "FROM Users u WHERE u.UserID = ?"),
                             {login.UserID});
        if (!user.next())
            throw EROException(QStringLiteral("The user of this session no longer exists"));
        auto result = std::make_unique<TLoginResult>();
        result->SetUserID(login.UserID);
        result->SetGroupID(user.value(0).toInt());
        result->SetNamePrefix(user.value(1).toString());
        result->SetFirstName(user.value(2).toString());
        result->SetMiddleName(user.value(3).toString());
        result->SetLastName(user.value(4).toString());
        result->SetNameSuffix(user.value(5).toString());
        // This call works with an expired password too, and the flag tells the client that a new
        // one has to be set. It is the session's mark as read at the start of the call.
        result->SetNeedsPasswordChange(login.MustChangePassword);

        QSqlQuery location =
            Run(db,
                QStringLiteral("SELECT LOCATIONNAME, DEFAULTAREACODE FROM LOCATIONS WHERE "
                               "LOCATIONID = ?"),
                {login.LocationID});
        result->SetLocationID(login.LocationID);
        if (location.next()) {
            result->SetLocationName(location.value(0).toString());
            result->SetDefaultAreaCode(location.value(1).toString());
        }
        QSqlQuery customer =
            Run(db, QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = 'CustomerID'"));
        if (customer.next())
            result->SetCustomerID(customer.value(0).toString());
        return result;
    }

private:
    TLoginStatePtr FState;
    TROServerSession &FSession;
};

// The crash-report text may hold patient data and the provoked exception and logging settings
// act for every user: each needs its permission; the uptimes only a session.
class TDiagnosticToolsService : public TDiagnosticToolsSvc_ServiceImpl {
public:
    TDiagnosticToolsService(TLoginStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    static QString ExceptionHandlerPermission() {
        return QStringLiteral("Configure - Exception Handler");
    }
    static QString AdvancedLoggingPermission() {
        return QStringLiteral("Administration - Advanced Logging");
    }

    void UnhandledException() override {
        Require(ExceptionHandlerPermission());
        throw EROException(QStringLiteral("Unhandled exception raised on request of user %1")
                               .arg(LogName(FState->Current(FSession).UserName)));
    }

    QString GetBugReport() override {
        Require(ExceptionHandlerPermission());
        return FState->BugReport();
    }

    void CodeSiteGetConfig(bool &LiveLog, bool &FileLog, QString &FileLogFilename, QString &Host,
                           qint32 &Port) override {
        Require(AdvancedLoggingPermission());
        // LogConfig returns a copy, and binding it to a const reference keeps that copy alive to
        // the end of the method.
        const TLogConfig &config = FState->LogConfig();
        LiveLog = config.LiveLog;
        FileLog = config.FileLog;
        FileLogFilename = config.FileLogFilename;
        Host = config.Host;
        Port = config.Port;
    }

    void CodeSiteSetConfig(bool LiveLog, bool FileLog, const QString &FileLogFilename,
                           const QString &Host, qint32 Port) override {
        Require(AdvancedLoggingPermission());
        TLogConfig config;
        config.LiveLog = LiveLog;
        config.FileLog = FileLog;
        config.FileLogFilename = FileLogFilename;
        config.Host = Host;
        config.Port = Port;
        // Applied first and stored second: settings that SetLogConfig refuses throw here and do
        // not replace the stored row the next start will read.
        FState->SetLogConfig(config);
        FState->StoreLogConfig(config);
    }

    void CodeSiteAppStatus() override {
        Require(AdvancedLoggingPermission());
        FState->LogAppStatus();
    }

    QString GetServerHardwareUptimeString() override {
        // Called for its check alone: it throws when there is no live session. No permission is
        // asked for.
        FState->Current(FSession);
        QFile file(QStringLiteral("/proc/uptime"));
        if (!file.open(QIODevice::ReadOnly))
            throw EROException(
                QStringLiteral("The machine's uptime is not available on this system"));
        // The first field of /proc/uptime is the time since boot in seconds, with decimals.
        // "12345.67 54321.00" gives 12345, shown as "0 days, 03:25:45".
        const double seconds =
            QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0).toDouble();
        return UptimeText(qint64(seconds));
    }

    QString GetServerApplicationUptimeString() override {
        FState->Current(FSession);
        return UptimeText(FState->UptimeSeconds());
    }

private:
    void Require(const QString &key) {
        // Returns normally only when the right is held, so it has to be the first statement of an
        // operation: what comes after it runs with permission. A refusal is logged with the
        // missing key and then thrown to the client.
        if (GroupPermissions::SessionHoldsAdministrativeRight(FState->Server(), FSession, key))
            return;
        FState->Server().Log(QStringLiteral("diagnostics refused for user %1: the user lacks %2")
                                 .arg(LogName(FState->Current(FSession).UserName), key));
        throw EZOLTPermissionDenied(
            QStringLiteral("You do not have permission for this. The permission \"%1\" is needed.")
                .arg(key));
    }

    TLoginStatePtr FState;
    TROServerSession &FSession;
};

class TProfilingService : public TProfilingSvc_ServiceImpl {
public:
    TProfilingService(TLoginStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    void ReportPerformanceIssue() override {
        const TLoginSession login = FState->Current(FSession);
        const TDateTime at = Now();
        Run(FState->Db(),
            QStringLiteral("INSERT INTO PerformanceIssues (ReportedAt, UserID, UserName) VALUES "
                           "(?, ?, ?)"),
            {double(at.Value()), login.UserID, login.UserName});
        FState->Server().Log(QStringLiteral("performance issue reported by user %1 from %2")
                                 .arg(LogName(login.UserName), PeerText(FSession)));
    }

private:
    TLoginStatePtr FState;
    TROServerSession &FSession;
};

// Makes the service object for one session and hands it out as an interface pointer. The services
// keep a reference to the session, so the object must not be used after the session is gone.
template <class T, class... Args> TInterfacePtr<IInterface> Serve(Args &&...args) {
    return TInterfacePtr<IInterface>(NewInterfaced<T>(std::forward<Args>(args)...));
}

} // namespace

// The file lies beside the database: "/data/practice.db" gives
// "/data/practice-admin-password.txt". EnsureAdministrator and ForgetGeneratedPassword have to
// agree on this name, or replaced passwords would stay in the file.
QString AdministratorPasswordFile(const QString &databaseFile) {
    const QFileInfo info(databaseFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
           QStringLiteral("-admin-password.txt");
}

// No login state for the server, an empty client ID, an unknown session and an ended one all give
// nullopt. What is returned is a copy from the moment of the call, so a later switch of emergency
// access does not show in it.
std::optional<TLoginSessionUser> LoginSessionUser(const TLocalServer &server,
                                                  const TROServerSession &session) {
    const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server);
    const std::optional<TLoginSession> login =
        state && !session.ClientID.IsEmpty() ? state->Find(session.ClientID) : std::nullopt;
    if (!login || login->Killed)
        return std::nullopt;
    return TLoginSessionUser{login->UserID, login->UserName, login->EmergencyAccess};
}

qint32 LoggedInUserID(const TLocalServer &server, const TROServerSession &session) {
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    if (!user)
        throw LoginSessionNotFound();
    return user->UserID;
}

QString LoginSessionReference(const TLocalServer &server, const TGUID &clientID) {
    const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server);
    return state ? state->Reference(clientID) : QString();
}

EROSessionNotFound LoginSessionNotFound() {
    return TLoginState::NotLoggedIn();
}

bool IsAdministrator(TLocalServer &server, qint32 userID) {
    QSqlQuery q(server.Database().Database());
    q.prepare(QStringLiteral("SELECT g.IsAdministrator FROM Users u JOIN UserGroups g ON "
                             "g.GroupID = u.GroupID WHERE u.UserID = ?"));
    q.addBindValue(userID);
    // A query that fails counts as no administrator, as does a user or group that is not found.
    // Unlike Run's callers, this one asks exec itself and answers false.
    return q.exec() && q.next() && q.value(0).toInt() != 0;
}

std::vector<TLoginSessionInfo> LoginSessions(const TLocalServer &server) {
    const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server);
    return state ? state->Sessions() : std::vector<TLoginSessionInfo>();
}

bool EndLoginSession(TLocalServer &server, const TGUID &clientID, const QString &by) {
    const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server);
    return state && state->EndSession(clientID, by);
}

void RegisterLoginServices(TLocalServer &server) {
    // The lambdas below each hold this pointer and so keep the state alive as long as the server
    // keeps them. The state holds the server by reference, so the two do not keep each other alive
    // in a circle.
    auto state = std::make_shared<TLoginState>(server);
    if (state->Version().isEmpty())
        throw Exception(QStringLiteral("The server cannot read its own version"));
    // The users and their password file are in place before LoginSvc is registered, so no login is
    // served against a database without users.
    state->EnsureAdministrator();
    state->ApplyStoredLogConfig();
    // Has to come before ReloadLoginPolicy, which finds the state through this registry. In the
    // other order it would return without doing anything, and the default policy would stay.
    TLoginStates::Instance().Set(&server, state);
    ReloadLoginPolicy(server);

    server.SessionGate = [state](TROServerSession &session) { state->Gate(session); };
    server.Events().SessionCheck = [state](const TROServerSession &session) {
        return state->SessionUsable(session);
    };
    // The handler set before is kept and called first. Replacing it outright would silence whoever
    // was listening to the dispatcher.
    auto previous = server.Dispatcher().OnLog;
    server.Dispatcher().OnLog = [previous, state](const TRODispatchLogEntry &entry) {
        if (previous)
            previous(entry);
        state->NoteCall(entry);
    };
    // Lines for the log file and viewer the diagnostics may switch on; nothing until then.
    server.OnLogLine = [](const QString &line) { CodeSite().Send(line); };

    server.RegisterService(
        QStringLiteral("LoginSvc"),
        [state](TROServerSession &session) { return Serve<TLoginService>(state, session); },
        TLocalServiceAccess::BeforeLogin);
    // Open to a session whose password has expired: it changes the password there, or logs
    // out. Its own operations need a session.
    server.RegisterService(
        QStringLiteral("LoginPostSvc"),
        [state](TROServerSession &session) {
            // Run for each service object, before it is made: it ends a session past its time-out
            // and sets the connection's session ID. BeforeLogin below registers the service in the
            // same way as LoginSvc, so this gate does the session check here.
            state->GateAllowingPasswordChange(session);
            return Serve<TLoginPostService>(state, session);
        },
        TLocalServiceAccess::BeforeLogin);
    server.RegisterService(QStringLiteral("DiagnosticToolsSvc"),
                           [state](TROServerSession &session) {
                               return Serve<TDiagnosticToolsService>(state, session);
                           });
    server.RegisterService(QStringLiteral("ProfilingSvc"), [state](TROServerSession &session) {
        return Serve<TProfilingService>(state, session);
    });
}

// Gives algorithm, count, salt and hash joined by dollar signs, beginning with
// "PBKDF2-SHA256$600000$". Base64 does not use that sign, so the text can be split again; the salt
// takes 24 characters and the hash 44. A new salt makes the text differ at each call.
QString PasswordHashText(const QString &password) {
    const TStoredPassword stored = TStoredPassword::Make(password);
    return QStringList{stored.Algorithm, QString::number(stored.Iterations),
                       QString::fromLatin1(stored.Salt.toBase64()),
                       QString::fromLatin1(stored.Hash.toBase64())}
        .join(QLatin1Char('$'));
}

// Sets a password that need not be changed at the next login. The rules for length and reuse are a
// separate step, CheckNewPassword. The user is looked up first, both to refuse an unknown ID and
// to learn the name under which the password file lists a generated password.
void StoreUserPassword(TLocalServer &server, qint32 userID, const QString &password) {
    QSqlDatabase db = server.Database().Database();
    QSqlQuery user =
        Run(db, QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"), {userID});
    if (!user.next())
        throw EROException(QStringLiteral("There is no user %1").arg(userID));
    const QString userName = user.value(0).toString();
    user.finish();
    StorePassword(db, userID, TStoredPassword::Make(password), false);
    ForgetGeneratedPassword(AdministratorPasswordFile(server.Database().FileName()), userName);
}

namespace {

// A missing row, an empty value and text that is not a whole number all give the fallback. A
// stored 0 or negative number is a valid value and is returned, so the callers limit the range
// themselves.
int ServerInfoNumber(const QSqlDatabase &db, const QString &name, int fallback) {
    QSqlQuery q = Run(db, QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"), {name});
    bool ok = false;
    const int value = q.next() ? q.value(0).toString().trimmed().toInt(&ok) : 0;
    return ok ? value : fallback;
}

} // namespace

void ReloadLoginPolicy(TLocalServer &server) {
    const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server);
    if (!state)
        return;
    const QSqlDatabase db = server.Database().Database();
    TLoginPolicy policy;
    // At least 1, because at 0 a name without a single failure would already have reached the
    // limit. The settings are read before SetPolicy takes the lock and then swapped in as a whole,
    // so a login does not see half of a new policy.
    policy.AttemptsBeforeAction =
        std::max(1, ServerInfoNumber(db, QStringLiteral("AuthNumAttemptsBeforeAction"), 3));
    // 1 locks the name and 2 makes it wait a fixed time. Any other number, the default 0 included,
    // leaves the growing delay of TLoginThrottle in force.
    policy.Action = ServerInfoNumber(db, QStringLiteral("AuthAction"), 0);
    policy.LockMinutes =
        std::max(0, ServerInfoNumber(db, QStringLiteral("AuthActionLockMinutes"), 0));
    policy.UnlockRequiresAdmin =
        ServerInfoNumber(db, QStringLiteral("AuthActionLockUnlockRequiresAdmin"), 0) != 0;
    policy.DelaySeconds =
        std::max(0, ServerInfoNumber(db, QStringLiteral("AuthActionDelaySeconds"), 0));
    policy.SessionsExpireAfter =
        std::max(0, ServerInfoNumber(db, QStringLiteral("SessionsExpireAfter"), 0));
    state->SetPolicy(policy);
}

void UnlockLogin(TLocalServer &server, const QString &userName) {
    if (const std::shared_ptr<TLoginState> state = TLoginStates::Instance().Find(&server))
        state->Unlock(userName);
}

void CheckNewPassword(TLocalServer &server, qint32 userID, const QString &password) {
    const QSqlDatabase db = server.Database().Database();
    // A missing setting means 8, and a stored 0 or less is raised to 1, so an empty password is
    // refused here as well. Length is counted in QString units, in which some characters, such as
    // emoji, take two.
    const int minimum = std::max(1, ServerInfoNumber(db, QStringLiteral("PasswordMinLength"), 8));
    if (password.size() < minimum)
        throw EROException(
            QStringLiteral("The password must have at least %1 characters").arg(minimum));
    const int lastCount =
        std::max(0, ServerInfoNumber(db, QStringLiteral("PassDisallowLastXPasswords"), 0));
    const int lastDays =
        std::max(0, ServerInfoNumber(db, QStringLiteral("PassDisallowFromLastXDays"), 0));
    // The current password, then the replaced ones from the newest.
    QSqlQuery q = Run(db,
                      QStringLiteral("SELECT Algorithm, Iterations, Salt, Hash, ? FROM "
                                     "UserPasswords WHERE UserID = ? UNION ALL SELECT Algorithm, "
                                     "Iterations, Salt, Hash, ReplacedAt FROM PasswordHistory "
                                     "WHERE UserID = ? ORDER BY 5 DESC"),
                      {double(Now().Value()) + 1, userID, userID});
    // Days are the unit of the stored times, so the setting is subtracted directly. The current
    // password was given a time one day ahead in the query, which sorts it before one replaced a
    // moment ago.
    const double since = Now().Value() - lastDays;
    for (int i = 0; q.next(); ++i) {
        const bool recent = i < lastCount;
        const bool withinDays = lastDays > 0 && q.value(4).toDouble() >= since;
        // Rows come newest first, so once one is past both limits the later ones are too. With a
        // count of 2 and 30 days, the current password and those replaced 10 and 20 days ago are
        // checked, and the loop stops at one replaced 40 days ago. With both settings at 0 it
        // stops at once and even the current password may be set again.
        if (!recent && !withinDays)
            break;
        TStoredPassword stored;
        stored.Algorithm = q.value(0).toString();
        stored.Iterations = q.value(1).toInt();
        stored.Salt = q.value(2).toByteArray();
        stored.Hash = q.value(3).toByteArray();
        // Each old password tried costs a full derivation with its own salt and count, so a high
        // limit on remembered passwords makes a change noticeably slower.
        if (stored.Matches(password))
            throw EROException(
                QStringLiteral("The password was used before and may not be used again yet"));
    }
}
