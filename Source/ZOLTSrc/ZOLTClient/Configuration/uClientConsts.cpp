/*
 * Works out where this client keeps its settings and which instance ID tells it apart from other
 * installations. One process-wide slot, guarded by its mutex, holds the chosen folder and the ID
 * read from the settings file there. The ID is read at the first request and kept until
 * SetClientProgramFolder names another folder, so that call belongs before anything derives names
 * or paths. With no folder chosen, settings live in the user's configuration folder, which is made
 * and filled on demand.
 */
#include "uClientConsts.h"

#include "uZOLTLib.h"

#include "OS/Processes.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcClientInstance, "kelva.clientinstance", QtInfoMsg)

namespace {

// An empty Folder means that none was chosen. Read is kept apart from InstanceID because an empty
// ID is a valid result, which must not cause the file to be read again each time.
struct TClientInstanceSlot {
    QMutex Lock;
    QString Folder;
    bool Read = false;
    QString InstanceID;
};

// The function-local static is built at first use, so the slot is ready even for a caller that
// runs during static initialisation.
TClientInstanceSlot &ClientInstanceSlot() {
    static TClientInstanceSlot slot;
    return slot;
}

// "/opt/x" becomes "/opt/x/", while an empty folder stays empty: a separator added to it would
// turn "none chosen" into the root directory.
QString WithSeparator(const QString &Folder) {
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

// Folder must already end in a separator. A file that cannot be opened, does not parse, has
// another root element or lacks the ID node gives an empty string.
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

// The settings of an installation that kept them in its program folder come along once, with
// the key their pass phrases are protected with; the old files stay where they were.
void MoveSettingsFromProgramFolder(const QString &Folder) {
    static QMutex Lock;
    QMutexLocker Locked(&Lock);
    const QString Settings = QLatin1String(ClientConsts.SettingsFile);
    // Settings already in the new folder end the move here, so an old file never replaces them; a
    // key on its own does not.
    if (QFileInfo::exists(Folder + QLatin1Char('/') + Settings))
        return;
    const QString Old = WithSeparator(ZOLTLib::AppDirectory());
    if (!QFileInfo::exists(Old + Settings))
        return;
    // The key first: settings without it would hold pass phrases nobody can open.
    for (const QString &Name : {QStringLiteral("SETTINGS.KEY"), Settings})
        if (QFileInfo::exists(Old + Name) &&
            QFile::copy(Old + Name, Folder + QLatin1Char('/') + Name))
            QFile::setPermissions(Folder + QLatin1Char('/') + Name,
                                  QFile::ReadOwner | QFile::WriteOwner);
    qCInfo(lcClientInstance) << "Settings copied from" << Old << "to" << Folder;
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
    // An empty folder bypasses QDir, which would read it as the current directory. A relative one
    // is fixed now: "data" set while in "/home/u" stays "/home/u/data/" after a later change of
    // directory.
    Slot.Folder = WithSeparator(Folder.isEmpty() ? QString() : QDir(Folder).absolutePath());
    Slot.Read = false;
    Slot.InstanceID.clear();
}

QString ClientInstanceID() {
    // Fetched before the lock is taken, since ClientProgramFolder locks the same non-recursive
    // mutex and would deadlock inside it.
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

// With the ID "2", "Name" becomes "Name_2"; without an ID it is returned unchanged.
QString AddInstanceIDIfExist(const QString &Name) {
    const QString ID = ClientInstanceID();
    return ID.isEmpty() ? Name : Name + QLatin1Char('_') + ID;
}

// No instance ID is added here; a caller that needs one socket per instance has to put it into
// PipeName.
QString LocalServiceSocketPath(const QString &PipeName) {
    return UserRuntimeFolder() + QLatin1Char('/') + PipeName;
}

QString ClientSettingsFolder() {
    {
        // The inner block releases the lock before AddInstanceIDIfExist below, which takes it
        // again through ClientInstanceID.
        TClientInstanceSlot &Slot = ClientInstanceSlot();
        QMutexLocker Lock(&Slot.Lock);
        if (!Slot.Folder.isEmpty())
            return Slot.Folder;
    }
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QLatin1Char('/') + AddInstanceIDIfExist(QStringLiteral("Kelva"));
    if (!MakeUserPrivateFolder(Folder))
        throw EOSError(QStringLiteral("The settings folder \"%1\" cannot be made, or is not the "
                                      "user's own")
                           .arg(Folder),
                       EACCES);
    MoveSettingsFromProgramFolder(Folder);
    return Folder + QLatin1Char('/');
}
