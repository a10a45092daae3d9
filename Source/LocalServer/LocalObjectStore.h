#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

#include <QSqlDatabase>

#include <functional>

class TLocalDatabase;

// One part of an object as the store keeps it.
struct TLocalObjectPart {
    qint32 SubItemID = 0;
    qint32 ObjCompID = 0;
    // The size the client gave (uncompressed); the stored file may be smaller.
    qint32 SubItemSize = 0;
    // For a part being stored: a completely sent file of the temporary storage. For a part
    // read: the stored file.
    QString Path;
};

struct TLocalObject {
    QString ObjManID;
    qint32 ObjTypeID = 0;
    qint32 ObjSize = 0;
    QList<TLocalObjectPart> Parts;
};

// The object manager's store: each object by its ID (compared without regard to case), its rows
// in ObjManObjects and ObjManParts, the bytes of each part a file of the server's own naming in
// the folder "objects". A change links the new files in first, replaces the rows in one
// transaction and removes the files it replaced only after the commit, so a failure at any step
// leaves the object as it was.
class TLocalObjectStore {
public:
    // Creates the folder (0700) under folder. Raises Exception when it cannot.
    TLocalObjectStore(TLocalDatabase &database, const QString &folder);
    // On a connection of its own (the demo practice's set-up).
    TLocalObjectStore(QSqlDatabase database, const QString &folder);

    // Stores the object, new or in place of the one with its ID.
    void Store(const TLocalObject &object);
    // An object of one uncompressed part holding bytes, made by the server itself.
    void StoreBytes(const QString &objManID, qint32 objTypeID, const QByteArray &bytes);
    std::optional<TLocalObject> Find(const QString &objManID) const;
    // False when there was none.
    bool Delete(const QString &objManID);
    // The object's rows removed in the caller's open transaction (on the store's connection);
    // the files to remove with RemoveFiles once it has committed.
    QStringList DeleteInTransaction(const QString &objManID, bool *existed = nullptr);
    void RemoveFiles(const QStringList &files) const;
    // Raises EROException when the source does not exist; replaces the target.
    void Copy(const QString &srcObjManID, const QString &destObjManID);

    // Refuses an empty or overlong ID.
    static QString CheckedID(const QString &objManID);

private:
    QString StoredPath(const QString &fileName) const;

    std::function<QSqlDatabase()> FDatabase;
    QString FFolder;
};

// Where the store of the database file keeps its objects: "<name>-files/objects" beside it.
QString LocalObjectStoreFolderOf(const QString &databaseFile);
