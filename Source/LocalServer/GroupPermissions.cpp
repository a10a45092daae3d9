/*
 * Turns a group's permission rows into encrypted text and back, and answers whether a session may
 * do something. A check goes from the session to its user's group in SessionGroup, then to one
 * stored value in GroupHolds. Nothing about groups or values is kept between calls, so a changed
 * row counts from the next check on. Write decodes the whole text before it replaces the group's
 * rows. For the application list, PanelWritableItems names the lines a lesser right opens, and
 * WithItems merges just those lines into the stored text.
 */
#include "GroupPermissions.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaEncryption.h"
#include "uZOLTLib.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace GroupPermissions {

namespace {

// GroupHolds and SessionValues both test for this group and have to agree, since its members pass
// whatever rows it has.
constexpr qint32 AllPermissionsGroupID = 1;
// Administrative rights are asked for by this bit alone: a stored 1 grants one, while 30, with the
// four other bits set, does not.
constexpr int ViewBit = 1;
// What an administrative right is worth where no value grants it.

// A client's text in a log line: quoted, short, without line breaks or control characters.
QString Shown(const QString &text) {
    constexpr int MaxShown = 64;
    QString shown;
    for (const QChar c : text.left(MaxShown))
        shown += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                         c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                     ? QLatin1Char('?')
                     : c;
    if (text.size() > MaxShown)
        shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The name and group are part of the key, so a value copied to another permission or group does
// not decrypt to what it was. For "Reports" and group 7 the default key is followed by "Reports7".
// EncodedValue and DecodedValues both build the key here, which keeps them inverse to each other.
QString Key(IZOLTEncryption &encryption, const QString &name, qint32 groupID) {
    return encryption.DefaultKey() + name + QString::number(groupID);
}

TInterfacePtr<IZOLTEncryption> Encryption() {
    return TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
}

// The packed integer form: four characters, the bytes of the value from the lowest. Only the
// five permission bits are a value; anything else is what a wrong key makes of a text.
std::optional<qint32> Unpacked(const QString &value) {
    // The sum of the five bits: 1 + 2 + 4 + 8 + 16.
    constexpr qint32 AllBits = 31;
    if (value.size() != 4)
        return std::nullopt;
    // Each character has to stand for one byte, so a code above 0xFF already shows a wrong key.
    for (const QChar c : value)
        if (c.unicode() > 0xFF)
            return std::nullopt;
    const qint32 result = ZOLTLib::UnstoreIntInString(value);
    // The characters 5, 0, 0, 0 give 5 and pass; 0, 1, 0, 0 give 256 and are refused.
    if (result < 0 || result > AllBits)
        return std::nullopt;
    return result;
}

struct TSessionGroup {
    qint32 UserID = 0;
    QString UserName;
    qint32 GroupID = 0;
    // The session's emergency access is on: every permission check passes, as in the client.
    bool EmergencyAccess = false;
};

// Reads the group from Users on each call, so a user moved to another group has that group's
// rights at the next check, without a new login. No login and a login whose user row is gone both
// give nullopt, which the checks treat as holding nothing. A null GroupID reads as 0, which is not
// group 1.
std::optional<TSessionGroup> SessionGroup(TLocalServer &server, const TROServerSession &session) {
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    if (!user)
        return std::nullopt;
    QSqlQuery q =
        LocalSqlRun(server.Database().Database(),
                    QStringLiteral("SELECT GroupID FROM Users WHERE UserID = ?"), {user->UserID});
    if (!q.next())
        return std::nullopt;
    return TSessionGroup{user->UserID, user->UserName, q.value(0).toInt(), user->EmergencyAccess};
}

// A group without a value for the key holds nothing of it, whatever default the clients
// register: the server decides what gets done.
bool GroupHolds(TLocalServer &server, qint32 groupID, const QString &key, int bit) {
    // Tested before the query, so members of this group keep their rights even when the table has
    // no rows for it.
    if (groupID == AllPermissionsGroupID)
        return true;
    QSqlQuery q = LocalSqlRun(server.Database().Database(),
                              QStringLiteral("SELECT PermissionValue FROM GroupPermissions WHERE "
                                             "GroupID = ? AND PermissionKey = ?"),
                              {groupID, key});
    // A missing row counts as 0, which has no bit set. With a stored 5, bit 4 gives 4 and is held;
    // bit 2 gives 0 and is not.
    const int value = q.next() ? q.value(0).toInt() : 0;
    return (value & bit) != 0;
}

bool SessionGroupHolds(TLocalServer &server, const TSessionGroup &group, const QString &key,
                       int bit) {
    return group.EmergencyAccess || GroupHolds(server, group.GroupID, key, bit);
}

} // namespace

// Serves both as the PermissionKey looked up in the table and as the name shown in refusals, so a
// different wording here would no longer find the stored rows.
QString ConfigureGroupsAndUsers() {
    return QStringLiteral("Configure - Groups and Users");
}

bool IsPermissionList(const QString &configName) {
    return configName.compare(QLatin1String("PERMISSION"), Qt::CaseInsensitive) == 0;
}

QString EncodedValue(qint32 groupID, const QString &key, qint32 value) {
    const TInterfacePtr<IZOLTEncryption> encryption = Encryption();
    return encryption->EncryptString(ZOLTLib::StoreIntInString(value),
                                     Key(*encryption, key, groupID));
}

// Keeps the order of the text and does not merge repeated keys. One unreadable line fails the
// whole list, so a caller never gets part of it.
std::vector<std::pair<QString, qint32>> DecodedValues(qint32 groupID, const QString &text) {
    const TInterfacePtr<IZOLTEncryption> encryption = Encryption();
    TStringList lines;
    lines.SetText(text);
    std::vector<std::pair<QString, qint32>> values;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Strings(i).trimmed().isEmpty())
            continue;
        const QString key = lines.Names(i);
        if (key.isEmpty())
            throw EROException(
                QStringLiteral("Line %1 of the permission list has no permission key").arg(i + 1));
        std::optional<qint32> value;
        // A failed decryption leaves the value empty, so it ends in the same error as a text that
        // decrypts to something other than five bits. The error names the key, not the value.
        try {
            value = Unpacked(
                encryption->DecryptString(lines.ValueFromIndex(i), Key(*encryption, key, groupID)));
        } catch (const Exception &) {
        }
        if (!value)
            throw EROException(
                QStringLiteral("The value of permission %1 cannot be read").arg(Shown(key)));
        values.emplace_back(key, *value);
    }
    return values;
}

QString Read(TLocalServer &server, qint32 groupID) {
    QSqlQuery q =
        LocalSqlRun(server.Database().Database(),
                    QStringLiteral("SELECT PermissionKey, PermissionValue FROM GroupPermissions "
                                   "WHERE GroupID = ? ORDER BY PermissionKey"),
                    {groupID});
    TStringList lines;
    while (q.next()) {
        const QString key = q.value(0).toString();
        // The table holds plain integers; the encrypted form is made anew for each read.
        lines.SetValues(key, EncodedValue(groupID, key, q.value(1).toInt()));
    }
    return lines.Count() == 0 ? QString() : lines.Text();
}

void Write(TLocalServer &server, qint32 groupID, const QString &text) {
    QSqlDatabase db = server.Database().Database();
    if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM UserGroups WHERE GroupID = ?"), {groupID})
             .next())
        throw EROException(QStringLiteral("There is no group %1").arg(groupID));

    // Every value is read before anything changes.
    const std::vector<std::pair<QString, qint32>> values = DecodedValues(groupID, text);

    // The delete and the inserts have to take effect together: a group caught between them would
    // hold nothing, as GroupHolds reads a missing row as 0.
    TLocalTransaction transaction(db);
    // Clears the keys the new text no longer names as well. A text without lines therefore leaves
    // the group with no values.
    LocalSqlRun(db, QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = ?"), {groupID});
    // Taken once, so all rows of one write carry the same time.
    const double now = double(Now().Value());
    for (const auto &[key, value] : values)
        LocalSqlRun(
            db,
            QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                           "PermissionValue, ChangedAt) VALUES (?, ?, ?, ?)"),
            {groupID, key, value, now});
    transaction.Commit();
}

bool MayConfigureGroupsAndUsers(TLocalServer &server, const TROServerSession &session) {
    return SessionHoldsAdministrativeRight(server, session, ConfigureGroupsAndUsers());
}

bool SessionHoldsAdministrativeRight(TLocalServer &server, const TROServerSession &session,
                                     const QString &key) {
    return SessionHolds(server, session, key, ViewBit);
}

// Returning normally means the write may go ahead. The session is looked at just for the four
// guarded names; other lists pass at once.
void CheckConfigWrite(TLocalServer &server, const TROServerSession &session,
                      const QString &configName, qint32 lookupID) {
    // Trimmed and upper-cased before comparing, so " users " is guarded like "USERS".
    const QString name = configName.trimmed().toUpper();
    const bool guarded = name == QLatin1String("PERMISSION") || name == QLatin1String("GROUPS") ||
                         name == QLatin1String("APPLICATION") || name == QLatin1String("USERS");
    if (!guarded)
        return;
    // Without a group neither of the two exceptions below can apply, so a session without a login
    // ends in the refusal.
    const std::optional<TSessionGroup> group = SessionGroup(server, session);
    // A user's own settings are the user's.
    if (group && name == QLatin1String("USERS") && lookupID == group->UserID)
        return;
    if (group && SessionGroupHolds(server, *group, ConfigureGroupsAndUsers(), ViewBit))
        return;
    // The log shows the client's own spelling, so it goes through Shown. The exception uses the
    // normalized name, which at this point is one of the four fixed words.
    server.Log(QStringLiteral("settings %1 %2 not written for user %3 from %4: the user lacks %5")
                   .arg(Shown(configName))
                   .arg(lookupID)
                   .arg(group ? Shown(group->UserName) : QStringLiteral("-"),
                        session.Peer.isEmpty() ? QStringLiteral("-") : session.Peer,
                        Shown(ConfigureGroupsAndUsers())));
    throw EZOLTPermissionDenied(
        QStringLiteral("You do not have permission to change the %1 settings. The permission "
                       "\"%2\" is needed.")
            .arg(name, ConfigureGroupsAndUsers()));
}

// Built on the first call and then kept, so the returned reference stays valid. Permission is
// looked up as a PermissionKey, and Items are matched against line names in WithItems.
const std::vector<TPanelItems> &ApplicationPanelItems() {
    static const std::vector<TPanelItems> panels{
        {QStringLiteral("Configure - Data Validation"),
         {QStringLiteral("PatientWarnNoInsurance"), QStringLiteral("PatientWarnNoAddress"),
          QStringLiteral("DONOTREQUIRESTATE"), QStringLiteral("ALLOWNONNUMERICZIPCODE")}},
        {QStringLiteral("Configure - Billing Settings"),
         {QStringLiteral("BlankRendProvOnNewVisits")}},
        {QStringLiteral("Configure - Global Scheduler Settings"),
         {QStringLiteral("AppointmentInterval"), QStringLiteral("AppointmentDuration")}},
        {QStringLiteral("Configure - Scheduling Data Validation"),
         {QStringLiteral("ScheduleReqSSNNewPat"), QStringLiteral("ScheduleReqBirthDateNewPat")}},
    };
    return panels;
}

QStringList PanelWritableItems(TLocalServer &server, const TROServerSession &session,
                               const QString &configName, qint32 lookupID) {
    // A session that may write the whole list gets an empty result too, so empty does not mean
    // refused: CheckConfigWrite decides then.
    if (configName.trimmed().compare(QLatin1String("APPLICATION"), Qt::CaseInsensitive) != 0 ||
        lookupID != 0 || MayConfigureGroupsAndUsers(server, session))
        return {};
    QStringList items;
    // Rights add up: a session holding the billing and the global scheduler panels gets three
    // items.
    for (const TPanelItems &panel : ApplicationPanelItems())
        if (SessionHoldsAdministrativeRight(server, session, panel.Permission))
            items += panel.Items;
    return items;
}

// Stored "A=1, B=2, C=3", written "A=9, B=8" and items B and C give "A=1, B=8": the change to A is
// ignored, B is replaced, and C goes because the written list lacks it. Taken-over lines move to
// the end.
QString WithItems(const QString &stored, const QString &written, const QStringList &items) {
    const auto isItem = [&items](const QString &name) {
        return items.contains(name.trimmed(), Qt::CaseInsensitive);
    };
    TStringList in;
    in.SetText(written);
    TStringList out;
    out.SetText(stored);
    // Runs backwards because a deletion moves the later lines down; going forwards would skip the
    // line after each deleted one.
    for (int i = out.Count() - 1; i >= 0; --i)
        if (isItem(out.Names(i)))
            out.Delete(i);
    for (int i = 0; i < in.Count(); ++i)
        if (isItem(in.Names(i)))
            out.Add(in.Strings(i));
    return out.Text();
}

bool SessionHolds(TLocalServer &server, const TROServerSession &session, const QString &key,
                  int bit) {
    const std::optional<TSessionGroup> group = SessionGroup(server, session);
    return group && SessionGroupHolds(server, *group, key, bit);
}

TSessionValues SessionValues(TLocalServer &server, const TROServerSession &session) {
    TSessionValues values;
    const std::optional<TSessionGroup> group = SessionGroup(server, session);
    if (!group)
        return values;
    values.LoggedIn = true;
    // Has to follow the same two exceptions as SessionGroupHolds and GroupHolds, or Holds would
    // answer differently from SessionHolds.
    values.All = group->EmergencyAccess || group->GroupID == AllPermissionsGroupID;
    // Loaded even when All is set, so Values shows the stored rows, not the rights. Ask Holds for
    // those.
    QSqlQuery q = LocalSqlRun(
        server.Database().Database(),
        QStringLiteral(
            "SELECT PermissionKey, PermissionValue FROM GroupPermissions WHERE GroupID = ?"),
        {group->GroupID});
    while (q.next())
        values.Values.insert(q.value(0).toString(), q.value(1).toInt());
    return values;
}

TLoginSessionUser RequireAdministrativeRight(TLocalServer &server, const TROServerSession &session,
                                             const QString &key, const QString &caption,
                                             const QString &what) {
    // Looked up apart from the right, because SessionHolds answers false both for a missing login
    // and for a missing permission, and the two raise different exceptions.
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    if (!user)
        throw LoginSessionNotFound();
    if (!SessionHoldsAdministrativeRight(server, session, key)) {
        server.Log(QStringLiteral("%1 refused for user %2: no permission %3")
                       .arg(what, user->UserName, key));
        throw EZOLTPermissionDenied(
            QStringLiteral("%1 needs the permission \"%2\".").arg(what, caption));
    }
    return *user;
}

} // namespace GroupPermissions
