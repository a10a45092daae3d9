#pragma once

#include <QString>

class QDomDocument;
class QDomElement;

// Where the client service keeps the workstation's settings: SETTINGS.XML, a lock file beside
// it that serialises every operation on it (the service's own request handlers and any other
// process that goes through these functions), and the key file under which the connection pass
// phrases are stored. The folder is the user's settings folder (ClientSettingsFolder,
// uClientConsts.h).
QString ClientSvcSettingsFileName();
QString ClientSvcLockFileName();
QString ClientSvcKeyFileName();

// Holds the settings lock (flock on the lock file) while it lives. Raises EOSError when the
// lock file cannot be opened.
class TClientSvcSettingsLock {
public:
    TClientSvcSettingsLock();
    TClientSvcSettingsLock(const TClientSvcSettingsLock &) = delete;
    TClientSvcSettingsLock &operator=(const TClientSvcSettingsLock &) = delete;
    ~TClientSvcSettingsLock();

private:
    int FHandle = -1;
};

// With the lock held: a settings file that is not a well-formed document with the root
// element "ClientSettings" is renamed to "SETTINGS.XML.damaged-<date and time>" beside it, so
// the service goes on with defaults and nothing of it is overwritten. Answers the new name, or
// empty when the file is missing or sound. Raises EOSError when it can be neither read nor
// moved.
QString ClientSvcKeepDamagedSettingsAside();

// The settings document, or an empty one when the file does not exist. A file that does not
// parse raises (the service has kept such a file aside before it reads).
void ClientSvcLoadSettings(const QString &FileName, QDomDocument &Doc);
// Replaces the file whole: a temporary file, flushed to disk, renamed over the old one.
void ClientSvcSaveSettings(const QString &FileName, const QDomDocument &Doc, bool Indented);

// The list element of that name directly under the root, emptied, or made when missing; an
// empty document first gets the declaration and the root element. Raises when the document's
// root element has another name.
QDomElement ClientSvcClearedListElement(QDomDocument &Doc, const QString &RootName,
                                        const QString &ListName);

// The list element of that name under the root, null when the document has no such root or
// list.
QDomElement ClientSvcFindListElement(const QDomDocument &Doc, const QString &RootName,
                                     const QString &ListName);

// A child element holding the text as a text node or as CDATA sections (a "]]>" inside is split
// over two sections). Text that XML cannot carry (control characters, lone surrogates) raises,
// so the document is never saved with it.
QDomElement ClientSvcAppendText(QDomDocument &Doc, QDomElement &Parent, const QString &Name,
                                const QString &Text);
QDomElement ClientSvcAppendCDATA(QDomDocument &Doc, QDomElement &Parent, const QString &Name,
                                 const QString &Text);

// The text of Parent's first child element of that name; empty when there is none.
QString ClientSvcChildText(const QDomElement &Parent, QLatin1StringView Name);
// "True" or "False" as the lists write them; reading takes either in any case, or a number
// (zero is false). False when the text is neither.
QString ClientSvcBooleanText(bool Value);
bool ClientSvcParseBoolean(const QString &Text, bool &Value);
// The connection and scanner stores need the root element's name: "No RootNode specified!".
void ClientSvcCheckRootName(const QString &RootName);
