/*
 * Stores objects as rows in the database plus one file per part in a folder, and keeps the two in
 * step. Store puts the new files in place, swaps the rows in a transaction and then removes the
 * old files; Delete follows the same order, and Copy is a Find whose result is stored under
 * another ID. IDs pass through CheckedID first, so that the methods look for the same trimmed
 * text. File names read back from the rows are checked before they are used as paths.
 */
#include "LocalObjectStore.h"

#include "LocalDatabase.h"
#include "LocalFileTransfers.h"
#include "LocalSql.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>

namespace {

constexpr int MaxObjManIDLength = 255;

// The files a change made, removed again unless the change is kept.
class TNewFiles {
public:
    // Not copyable: the destructor of a copy would remove files that the other object still
    // answers for.
    TNewFiles() = default;
    TNewFiles(const TNewFiles &) = delete;
    TNewFiles &operator=(const TNewFiles &) = delete;
    ~TNewFiles() {
        if (!FKept)
            for (const QString &path : FPaths)
                QFile::remove(path);
    }
    void Add(const QString &path) { FPaths << path; }
    void Keep() { FKept = true; }

private:
    QStringList FPaths;
    bool FKept = false;
};

} // namespace

// The delegated constructor prepares the folder; the body then replaces its empty connection by a
// lookup at each use, because a QSqlDatabase may be used only on the thread that made it. The
// TLocalDatabase must outlive the store.
TLocalObjectStore::TLocalObjectStore(TLocalDatabase &database, const QString &folder)
    : TLocalObjectStore(QSqlDatabase(), folder) {
    FDatabase = [&database] { return database.Database(); };
}

// Holds the one connection given, so this store belongs to that connection's thread.
TLocalObjectStore::TLocalObjectStore(QSqlDatabase database, const QString &folder)
    : FDatabase([database] { return database; })
    , FFolder(folder) {
    if (!QDir().mkpath(FFolder))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(FFolder));
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Callers must go on with the returned ID, not their own: " A1 " becomes "A1". The length is
// measured after trimming.
QString TLocalObjectStore::CheckedID(const QString &objManID) {
    const QString id = objManID.trimmed();
    if (id.isEmpty())
        throw EROException(QStringLiteral("An object needs an object-manager ID"));
    if (id.size() > MaxObjManIDLength)
        throw EROException(QStringLiteral("An object-manager ID is at most %1 characters long")
                               .arg(MaxObjManIDLength));
    return id;
}

// Only a name the server made is ever opened: the rows can be written by the clients' SQL, and a
// path there must not reach outside the folder.
QString TLocalObjectStore::StoredPath(const QString &fileName) const {
    if (!TLocalFileTransfers::IsOwnFileName(fileName))
        throw EROException(QStringLiteral("The object store holds a bad file name"));
    return FFolder + QLatin1Char('/') + fileName;
}

void TLocalObjectStore::StoreBytes(const QString &objManID, qint32 objTypeID,
                                   const QByteArray &bytes) {
    // The temporary file lies in the store's own folder, so on the same file system, where a hard
    // link is possible. It is removed when this method ends; by then Store has its own link or
    // copy.
    QTemporaryFile part(FFolder + QStringLiteral("/part-XXXXXX"));
    // Store reads the file by its path, so the bytes must have left the buffer; without the flush
    // it could take in a short file.
    if (!part.open() || part.write(bytes) != bytes.size() || !part.flush())
        throw Exception(QStringLiteral("The object could not be written: ") + part.errorString());
    TLocalObject object;
    object.ObjManID = objManID;
    object.ObjTypeID = objTypeID;
    object.ObjSize = qint32(bytes.size());
    object.Parts.append({1, 0, qint32(bytes.size()), part.fileName()});
    Store(object);
}

// A failure before the commit leaves the old rows and files untouched, and newFiles removes what
// was added.
void TLocalObjectStore::Store(const TLocalObject &object) {
    const QString id = CheckedID(object.ObjManID);
    QSqlDatabase db = FDatabase();

    TNewFiles newFiles;
    QStringList storedNames;
    QList<qint64> storedSizes;
    // Each pass appends one name and one size, so storedNames[i] and storedSizes[i] belong to
    // Parts[i] when the rows are written. A negative size in the third part throws, and the files
    // of the first two are removed again.
    for (const TLocalObjectPart &part : object.Parts) {
        if (part.SubItemSize < 0)
            throw EROException(
                QStringLiteral("Part %1 of the object has a negative size").arg(part.SubItemID));
        const QString name = TLocalFileTransfers::NewFileName();
        const QString path = FFolder + QLatin1Char('/') + name;
        TLocalFileTransfers::LinkOrCopy(part.Path, path);
        newFiles.Add(path);
        storedNames << name;
        // Measured on the file itself, since SubItemSize is the uncompressed size the client gave.
        storedSizes << QFileInfo(path).size();
    }

    QStringList oldFiles;
    TLocalTransaction transaction(db);
    // The old names must be read before the DELETE below, which removes the only record of them.
    QSqlQuery old = LocalSqlRun(
        db, QStringLiteral("SELECT StoredFile FROM ObjManParts WHERE ObjManID = ?"), {id});
    while (old.next())
        oldFiles << old.value(0).toString();
    old.finish();
    LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManParts WHERE ObjManID = ?"), {id});
    LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManObjects WHERE ObjManID = ?"), {id});
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO ObjManObjects (ObjManID, ObjTypeID, ObjSize, "
                               "ChangedAt) VALUES (?, ?, ?, ?)"),
                {id, object.ObjTypeID, object.ObjSize, double(Now().Value())});
    // PartOrder counts from 1 in list order; Find sorts by it and so returns the parts in the
    // order they were given.
    for (int i = 0; i < object.Parts.size(); ++i) {
        const TLocalObjectPart &part = object.Parts[i];
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ObjManParts (ObjManID, PartOrder, SubItemID, "
                                   "ObjCompID, SubItemSize, StoredSize, StoredFile) VALUES (?, "
                                   "?, ?, ?, ?, ?, ?)"),
                    {id, i + 1, part.SubItemID, part.ObjCompID, part.SubItemSize, storedSizes[i],
                     storedNames[i]});
    }
    transaction.Commit();
    // Only after the commit: if Commit throws, the new files have no rows and must go.
    newFiles.Keep();
    // A name not of the server's making is passed over rather than raised, as the change is
    // already committed.
    for (const QString &name : oldFiles)
        if (TLocalFileTransfers::IsOwnFileName(name))
            QFile::remove(FFolder + QLatin1Char('/') + name);
}

// The ID returned is spelled as stored, which may differ in case from the one asked for. The paths
// point to the store's own files, so a caller must only read them.
std::optional<TLocalObject> TLocalObjectStore::Find(const QString &objManID) const {
    const QString id = CheckedID(objManID);
    QSqlDatabase db = FDatabase();
    QSqlQuery head = LocalSqlRun(
        db,
        QStringLiteral("SELECT ObjManID, ObjTypeID, ObjSize FROM ObjManObjects WHERE ObjManID = ?"),
        {id});
    if (!head.next())
        return std::nullopt;
    TLocalObject object;
    object.ObjManID = head.value(0).toString();
    object.ObjTypeID = head.value(1).toInt();
    object.ObjSize = head.value(2).toInt();
    head.finish();
    QSqlQuery parts = LocalSqlRun(db,
                                  QStringLiteral("SELECT SubItemID, ObjCompID, SubItemSize, "
                                                 "StoredFile FROM ObjManParts WHERE ObjManID = ? "
                                                 "ORDER BY PartOrder"),
                                  {id});
    while (parts.next()) {
        TLocalObjectPart part;
        part.SubItemID = parts.value(0).toInt();
        part.ObjCompID = parts.value(1).toInt();
        part.SubItemSize = parts.value(2).toInt();
        // One bad name in the rows fails the whole object instead of returning it with a part
        // missing.
        part.Path = StoredPath(parts.value(3).toString());
        object.Parts << part;
    }
    return object;
}

bool TLocalObjectStore::Delete(const QString &objManID) {
    QSqlDatabase db = FDatabase();
    TLocalTransaction transaction(db);
    bool existed = false;
    const QStringList files = DeleteInTransaction(objManID, &existed);
    transaction.Commit();
    RemoveFiles(files);
    return existed;
}

// The files must stay until the caller has committed: after a rollback the rows are back and still
// name them.
QStringList TLocalObjectStore::DeleteInTransaction(const QString &objManID, bool *existed) {
    const QString id = CheckedID(objManID);
    QSqlDatabase db = FDatabase();
    QStringList files;
    QSqlQuery old = LocalSqlRun(
        db, QStringLiteral("SELECT StoredFile FROM ObjManParts WHERE ObjManID = ?"), {id});
    while (old.next())
        files << old.value(0).toString();
    old.finish();
    LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManParts WHERE ObjManID = ?"), {id});
    QSqlQuery removed =
        LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManObjects WHERE ObjManID = ?"), {id});
    // Counts the object's own row, not its parts, so an object without parts is reported as
    // existing too.
    if (existed)
        *existed = removed.numRowsAffected() > 0;
    return files;
}

void TLocalObjectStore::RemoveFiles(const QStringList &files) const {
    for (const QString &name : files)
        if (TLocalFileTransfers::IsOwnFileName(name))
            QFile::remove(FFolder + QLatin1Char('/') + name);
}

// The source's stored files serve as the parts to store. Copying an object onto itself works as
// well, because Store links or copies them under new names before it removes the old ones.
void TLocalObjectStore::Copy(const QString &srcObjManID, const QString &destObjManID) {
    std::optional<TLocalObject> source = Find(srcObjManID);
    if (!source)
        throw EROException(QStringLiteral("Object not found: %1").arg(srcObjManID));
    source->ObjManID = CheckedID(destObjManID);
    Store(*source);
}

// "/data/main.sqlite" gives "/data/main-files/objects"; only the last extension is dropped, so
// "a.b.sqlite" gives "a.b-files/objects".
QString LocalObjectStoreFolderOf(const QString &databaseFile) {
    const QFileInfo database(databaseFile);
    return database.absolutePath() + QLatin1Char('/') + database.completeBaseName() +
           QStringLiteral("-files/objects");
}
