#pragma once

#include "LoginServices.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TLocalServer;
struct TROServerSession;

// The groups' permission values and the settings lists only an administrator of groups and
// users may change.
//
// A group's "PERMISSION" list is kept as rows of GroupPermissions, one per key, so that the
// server itself knows what a group may do. The client sends and reads the list in its stored
// form (name=value lines, each value the packed integer encrypted under the encryption
// object's default key, the key's name and the group ID); the server translates both ways
// with the same default key as the clients.
//
// Writing the "PERMISSION", "GROUPS" or "APPLICATION" list, or another user's "USERS" list,
// needs a session whose user holds "Configure - Groups and Users": a member of group 1, or of
// a group whose value for the key has the view bit. Refusals raise EZOLTPermissionDenied and are
// logged without the list's content.
//
// The server's checks deny what no value grants: a group without a value for a key holds
// nothing of it, whatever default the clients register for it (they show their windows by their
// own defaults; the server decides what gets done).
namespace GroupPermissions {

// The key that guards the group, permission and application settings.
QString ConfigureGroupsAndUsers();

// Whether the list name is a group's permission list (without regard to case).
bool IsPermissionList(const QString &configName);

// The list in the client's stored form: one line per key the group has a value for.
QString Read(TLocalServer &server, qint32 groupID);
// Replaces the group's values with those of the text, all or nothing. Raises EROException for
// an unknown group, a line without a key, or a value that does not decrypt to a packed integer
// of the five permission bits (0 to 31).
void Write(TLocalServer &server, qint32 groupID, const QString &text);

// One value of a group's list in the stored form: the packed integer, encrypted under the
// default key, the permission's key and the group ID.
QString EncodedValue(qint32 groupID, const QString &key, qint32 value);
// The keys and values of a list in the stored form, in its order. Raises EROException for a line
// without a key or a value that does not decrypt to a packed integer of the five bits.
std::vector<std::pair<QString, qint32>> DecodedValues(qint32 groupID, const QString &text);

// Raises EZOLTPermissionDenied when the session may not write the list.
void CheckConfigWrite(TLocalServer &server, const TROServerSession &session,
                      const QString &configName, qint32 lookupID);

// The items of the application list (lookup 0) that a configuration panel's right lets a user
// change who may not write that list: "Configure - Data Validation" its four items
// ("PatientWarnNoInsurance", "PatientWarnNoAddress", "DONOTREQUIRESTATE",
// "ALLOWNONNUMERICZIPCODE"), "Configure - Billing Settings" "BlankRendProvOnNewVisits",
// "Configure - Global Scheduler Settings" "AppointmentInterval" and "AppointmentDuration",
// "Configure - Scheduling Data Validation" "ScheduleReqSSNNewPat" and
// "ScheduleReqBirthDateNewPat".
struct TPanelItems {
    QString Permission;
    QStringList Items;
};
const std::vector<TPanelItems> &ApplicationPanelItems();
// The items the write may change by the session's panel rights: the items of every panel whose
// right (its view bit) the session holds, when the write is one of the application list by a
// session that may not write that list; empty otherwise (the list's own check applies).
QStringList PanelWritableItems(TLocalServer &server, const TROServerSession &session,
                               const QString &configName, qint32 lookupID);
// The stored list with those items as the written one has them, every other line as stored.
// Each value is encrypted under its item's name, so a line keeps its meaning.
QString WithItems(const QString &stored, const QString &written, const QStringList &items);

// Whether the session's user may change users and groups ("Configure - Groups and Users").
bool MayConfigureGroupsAndUsers(TLocalServer &server, const TROServerSession &session);

// Whether the session's user holds the administrative right (the view bit of the key), denied
// when the group has no value for it; true for group 1 and while emergency access is on.
bool SessionHoldsAdministrativeRight(TLocalServer &server, const TROServerSession &session,
                                     const QString &key);

// The session's user when it holds the administrative right; else the refusal is logged and
// raised as EZOLTPermissionDenied "<what> needs the permission "<caption>"." (EROSessionNotFound
// without a login).
TLoginSessionUser RequireAdministrativeRight(TLocalServer &server, const TROServerSession &session,
                                             const QString &key, const QString &caption,
                                             const QString &what);

// Whether the session's user holds the permission for the bit (1 view, 2 add, 4 edit,
// 8 delete, 16 execute); a group without a value for the key holds none of it, whatever the
// clients' defaults. False without a logged-in user; true for every key while the session's
// emergency access is on (also for the two checks above).
bool SessionHolds(TLocalServer &server, const TROServerSession &session, const QString &key,
                  int bit);
// Every value of the session's group, read at once, for a call that asks many keys: Holds
// answers as SessionHolds would have when they were read.
struct TSessionValues {
    bool LoggedIn = false;
    // Group 1, or the session's emergency access.
    bool All = false;
    QHash<QString, int> Values;
    bool Holds(const QString &key, int bit) const {
        return LoggedIn && (All || (Values.value(key) & bit) != 0);
    }
};
TSessionValues SessionValues(TLocalServer &server, const TROServerSession &session);

} // namespace GroupPermissions
