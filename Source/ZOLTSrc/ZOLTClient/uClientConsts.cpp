/*
 * Resolves the client's program folder, reads the instance ID from the settings file in it, and
 * builds names and socket paths for the client. One mutex-guarded slot holds the folder override
 * and the cached ID. Setting a folder discards the cached ID, so the next request reads the file
 * again.
 */
#include "uClientConsts.h"

#include "uZOLTLib.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcClientInstance, "kelva.clientinstance", QtInfoMsg)

namespace {

struct TClientInstanceSlot {
    QMutex Lock;
    QString Folder;
    // Tells an ID not yet looked up from one looked up and found empty, so a missing settings file
    // is not tried again on each call.
    bool Read = false;
    QString InstanceID;
};

TClientInstanceSlot &ClientInstanceSlot() {
    static TClientInstanceSlot slot;
    return slot;
}

QString WithSeparator(const QString &Folder) {
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

// Folder must end in a separator, as the file name is appended directly. A file that does not
// open, another root element or an absent ID node gives an empty string without a log entry.
QString ReadInstanceID(const QString &Folder) {
    QFile File(Folder + QLatin1String(ClientConsts.SettingsFile));
    if (!File.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument Doc;
    if (!Doc.setContent(&File)) {
        qCWarning(lcClientInstance)
            << "The settings file" << File.fileName() << "does not parse; no instance ID";
        return QString();
    }
    const QDomElement Root = Doc.documentElement();
    if (Root.tagName() != QLatin1String(ClientConsts.RootSettingsNodeName))
        return QString();
    return Root.firstChildElement(QLatin1String(ClientConsts.InstanceIDNode)).text();
}

} // namespace

QString ClientProgramFolder() {
    TClientInstanceSlot &Slot = ClientInstanceSlot();
    QMutexLocker Lock(&Slot.Lock);
    return Slot.Folder.isEmpty() ? WithSeparator(ZOLTLib::AppDirectory()) : Slot.Folder;
}

void SetClientProgramFolder(const QString &Folder) {
    TClientInstanceSlot &Slot = ClientInstanceSlot();
    QMutexLocker Lock(&Slot.Lock);
    // An empty Folder stays empty here, which makes ClientProgramFolder fall back to the
    // application directory. Otherwise the path is stored absolute, so a later change of working
    // directory does not move it.
    Slot.Folder = WithSeparator(Folder.isEmpty() ? QString() : QDir(Folder).absolutePath());
    Slot.Read = false;
    Slot.InstanceID.clear();
}

QString ClientInstanceID() {
    // Fetched before locking: ClientProgramFolder takes the same non-recursive mutex and would
    // deadlock if called under the lock.
    const QString Folder = ClientProgramFolder();
    TClientInstanceSlot &Slot = ClientInstanceSlot();
    QMutexLocker Lock(&Slot.Lock);
    if (!Slot.Read) {
        Slot.InstanceID = ReadInstanceID(Folder);
        Slot.Read = true;
        if (!Slot.InstanceID.isEmpty())
            qCInfo(lcClientInstance) << "Client instance ID:" << Slot.InstanceID;
    }
    return Slot.InstanceID;
}

// With ID 7 the name Client becomes Client_7; without an ID the name is returned unchanged.
QString AddInstanceIDIfExist(const QString &Name) {
    const QString ID = ClientInstanceID();
    return ID.isEmpty() ? Name : Name + QLatin1Char('_') + ID;
}

QString LocalServiceSocketPath(const QString &PipeName) {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
           PipeName;
}
