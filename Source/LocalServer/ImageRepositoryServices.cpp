/*
 * Keeps folders of pictures, each folder shared or owned by one user, and offers them in three
 * ways: as data tables through a schema, as the calls of a service class, and as temporary SQL
 * views. One rule runs through all three: a user reaches a folder whose UserID is 0 or his own,
 * and the pictures in it. The writing calls check a permission and their input, change rows inside
 * a transaction and tell listening sessions after the commit. Folder changes that come as deltas
 * go through the inherited update instead, with an ownership check before it and a comparison of
 * the stored rows after it.
 */
#include "ImageRepositoryServices.h"

#include "DADataTableService.h"
#include "EventServices.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/Exceptions.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace {

// Serves as both the data ID and the permission key of the record kind, so a change here moves
// both.
const QString ImgRepDataID = QStringLiteral("IMGREPFOLDER");
const QString ImgRepEvtSink = QStringLiteral("ImageRepositoryEvt");
// Three places must agree on this name: the editor table of the schema, the guarded main table of
// the kind, and the filter in UpdateData that picks the deltas whose owners are checked.
const QString FolderEditorTable = QStringLiteral("ImageRepositoryFolderEditor");
// The folders a user reaches, with ? for his ID.
const QString VisibleFolders =
    QStringLiteral("SELECT ImgRepFolderID FROM ImgRepFolders WHERE UserID = 0 OR UserID = ?");

// The most memory one decoded picture may take (32-bit pixels), as the client holds it too.
constexpr qint64 ImgRepMaxPictureBytes = 64 * 1024 * 1024;
constexpr int ImgRepThumbnailEdge = 96;

// Decoded under the limit: a damaged or hostile header may claim any size. Null when it is no
// picture.
QImage ImgRepServerDecode(const QByteArray &picture) {
    // QBuffer takes new data only while it is closed, so setData has to come before open.
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header, before any pixels are decoded, so the limit applies before
    // the memory is taken. A format that can't tell its size this way counts as no picture.
    const QSize size = reader.size();
    // The product is formed in 64 bits, since two large int sides would overflow. 4096 by 4096
    // pixels need 67,108,864 bytes, exactly the limit, and pass; 4096 by 4097 are refused.
    if (picture.isEmpty() || !size.isValid() ||
        qint64(size.width()) * size.height() * 4 > ImgRepMaxPictureBytes)
        return QImage();
    // A good header with broken pixel data gives a null image here as well, so callers need just
    // the one isNull test.
    return reader.read();
}

// Encodes into memory. Both callers have ruled out a null image first, for which save would write
// nothing.
QByteArray ImgRepServerBmp(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Empty for a damaged picture.
QByteArray ImgRepServerThumbnail(const QByteArray &picture) {
    const QImage image = ImgRepServerDecode(picture);
    if (image.isNull())
        return QByteArray();
    // The longer side becomes 96 and the other follows: 200 by 100 gives 96 by 48. Smaller
    // pictures are scaled up in the same way, so 48 by 24 gives 96 by 48 too.
    return ImgRepServerBmp(image.scaled(ImgRepThumbnailEdge, ImgRepThumbnailEdge,
                                        Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The repository keeps Windows bitmaps: a picture of another kind is converted, one that is
// none (or too large) refused.
QByteArray ImgRepServerBitmap(const QByteArray &picture) {
    // Decoding is done even for data that already starts with the bitmap mark, because those two
    // letters alone don't prove that a picture follows.
    const QImage image = ImgRepServerDecode(picture);
    if (image.isNull())
        throw EROException(QStringLiteral("The image is not a picture or too large"));
    // A bitmap is kept byte for byte, without a second encoding; the decoded image then served
    // just as the test.
    return picture.startsWith("BM") ? picture : ImgRepServerBmp(image);
}

// Builds four tables from two column sets. The editor table alone names a table to update, key
// fields and a rule; the other three are plain queries.
std::shared_ptr<TDAServiceSchema> ImageRepositorySchema() {
    using T = TDADataType;
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("ImageRepositorySvc");
    const auto folderFields = [] {
        return std::vector<TDAServerField>{
            ServerField("IMGREPFOLDERID", T::datString, 32, true),
            Captioned(ServerField("IMGREPFOLDERNAME", T::datString, 50), "Folder Name"),
            ServerField("USERID", T::datInteger)};
    };
    const auto imageFields = [] {
        return std::vector<TDAServerField>{ServerField("IMGREPIMAGEID", T::datString, 32),
                                           ServerField("IMGREPFOLDERID", T::datString, 32),
                                           ServerField("IMGREPIMAGENAME", T::datString, 50),
                                           ServerField("IMGREPIMAGE", T::datBlob)};
    };
    // Both statements end inside a WHERE clause so that each table can append its own " AND ..."
    // or ORDER BY. The brackets around the OR are needed: AND binds tighter, and without them an
    // appended condition would restrict the user's own folders but not the shared ones.
    const QString folderColumns = QStringLiteral(
        "SELECT ImgRepFolderID AS IMGREPFOLDERID, ImgRepFolderName AS IMGREPFOLDERNAME, UserID "
        "AS USERID FROM ImgRepFolders WHERE (UserID = 0 OR UserID = :SessionUserID)");
    // A picture has no owner of its own, so the join takes it from the folder. A picture whose
    // folder row is missing drops out of the result.
    const QString imageColumns = QStringLiteral(
        "SELECT i.ImgRepImageID AS IMGREPIMAGEID, i.ImgRepFolderID AS IMGREPFOLDERID, "
        "i.ImgRepImageName AS IMGREPIMAGENAME, i.ImgRepImage AS IMGREPIMAGE FROM ImgRepImages i "
        "INNER JOIN ImgRepFolders f ON f.ImgRepFolderID = i.ImgRepFolderID WHERE (f.UserID = 0 "
        "OR f.UserID = :SessionUserID)");

    TDAServerTable editor;
    editor.Name = FolderEditorTable;
    // Yields at most the one folder asked for, and no row when it is another user's private
    // folder.
    editor.Source = folderColumns + QStringLiteral(" AND ImgRepFolderID = :IMGREPFOLDERID");
    editor.UpdateTable = QStringLiteral("ImgRepFolders");
    editor.KeyFields = {QStringLiteral("IMGREPFOLDERID")};
    editor.Fields = folderFields();
    // Repeats for deltas the name checks that CheckedFolderChange makes for the service calls; the
    // two should stay in step. Deletes are skipped, as a row about to go needs no valid name.
    editor.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        // Trimmed before the test, so a name of blanks alone counts as empty.
        const QString name = row.Value(QStringLiteral("IMGREPFOLDERNAME")).AsString().trimmed();
        if (name.isEmpty())
            row.AddIssue(QStringLiteral("IMGREPFOLDERNAME"),
                         QStringLiteral("A folder needs a name."));
        else if (name.size() > 50)
            row.AddIssue(QStringLiteral("IMGREPFOLDERNAME"),
                         QStringLiteral("A folder name may be 50 characters long at most."));
    });
    schema->Tables.push_back(std::move(editor));

    TDAServerTable folders;
    folders.Name = QStringLiteral("ImageRepositoryFolders");
    folders.Source = folderColumns + QStringLiteral(" ORDER BY ImgRepFolderName");
    folders.Fields = folderFields();
    schema->Tables.push_back(std::move(folders));

    TDAServerTable byFolder;
    byFolder.Name = QStringLiteral("ImageRepositoryImagesByFolder");
    byFolder.Source = imageColumns + QStringLiteral(" AND i.ImgRepFolderID = :IMGREPFOLDERID");
    byFolder.Fields = imageFields();
    schema->Tables.push_back(std::move(byFolder));

    TDAServerTable byID;
    byID.Name = QStringLiteral("ImageRepositoryImagesByImageID");
    byID.Source = imageColumns + QStringLiteral(" AND i.ImgRepImageID = :IMGREPIMAGEID");
    byID.Fields = imageFields();
    schema->Tables.push_back(std::move(byID));
    return schema;
}

const TLocalRecordKind &ImageRepositoryKind() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The language makes this first call safe between threads.
    static const TLocalRecordKind Kind = [] {
        TLocalRecordKind kind;
        kind.DataID = ImgRepDataID;
        kind.PermissionKey = ImgRepDataID;
        kind.Schema = ImageRepositorySchema();
        kind.GuardedMainTable = FolderEditorTable;
        // Goes with the :SessionUserID parameter that the SQL of the four tables contains.
        kind.SessionUserParameter = true;
        return kind;
    }();
    return Kind;
}

// A folder's owner; none when there is no such folder.
struct TImgRepStoredFolder {
    // 0 marks a shared folder; another value is the ID of the user who owns it.
    qint32 Owner = 0;
    QString Name;
    // AnnounceFolder relies on this comparison to tell whether a folder really changed. A field
    // added to the struct takes part in it at once, and so can cause events.
    bool operator==(const TImgRepStoredFolder &) const = default;
};

// Looks the folder up whoever owns it. Callers that act for a user have to compare the owner
// themselves or go through CheckVisibleFolder.
std::optional<TImgRepStoredFolder> StoredFolder(const QSqlDatabase &db, const QString &folderID) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT UserID, ImgRepFolderName FROM ImgRepFolders "
                                             "WHERE ImgRepFolderID = ?"),
                              {folderID});
    if (!q.next())
        return std::nullopt;
    return TImgRepStoredFolder{q.value(0).toInt(), q.value(1).toString()};
}

// Keeps "no such folder" apart from owner 0, which means shared; a plain number could not tell the
// two apart.
std::optional<qint32> FolderOwner(const QSqlDatabase &db, const QString &folderID) {
    const std::optional<TImgRepStoredFolder> folder = StoredFolder(db, folderID);
    return folder ? std::optional<qint32>(folder->Owner) : std::nullopt;
}

class TImageRepositoryService final : public TRecordKindService<TImageRepositorySvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // The stream is parsed here just for the folder checks. The inherited UpdateData gets the
        // same stream again and does the actual update.
        std::vector<std::unique_ptr<TDADelta>> deltas;
        try {
            deltas = TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas();
        } catch (const Exception &e) {
            throw EROException(e.Message());
        }
        // The folders the update touches, as they were stored before.
        std::vector<std::pair<QString, std::optional<TImgRepStoredFolder>>> touched;
        // Runs before the inherited update for two reasons: a foreign folder stops the whole
        // update before anything is written, and the old name and owner can't be read any more
        // once the rows have changed.
        for (const auto &delta : deltas)
            if (delta->LogicalName().compare(FolderEditorTable, Qt::CaseInsensitive) == 0)
                CheckOwnFolders(*delta, touched);
        auto answer = TRecordKindService::UpdateData(aDelta);
        const QSqlDatabase db = Server().Database().Database();
        // Compares the state before with what is stored now, so a change that the inherited update
        // turned down without an exception causes no event.
        for (const auto &[folderID, before] : touched)
            AnnounceFolder(db, folderID, before);
        return answer;
    }

    // IDs separated by commas, semicolons or blanks; all of them or (one not found) none.
    void DeleteImages(const QString &ImageIDs) override {
        // Both deleting calls ask for 8, the two adding images and the one adding folders for 2,
        // FolderEdit for 4 and the reading calls for 1.
        CheckPermission(8);
        static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
        // Empty parts are dropped, so "a, b;" gives a and b. A text with no ID in it deletes
        // nothing and raises no error.
        const QStringList ids = ImageIDs.split(separators, Qt::SkipEmptyParts);
        const qint32 user = UserID();
        QSqlDatabase db = Server().Database().Database();
        // Keeps the owner of each picture for the events, since the join that finds it has no row
        // left once the picture is deleted.
        std::vector<std::pair<QString, qint32>> deleted;
        {
            TLocalTransaction transaction(db);
            // An ID listed twice fails on its second turn: the first turn has already deleted the
            // row within this transaction, so the lookup finds nothing and the exception leaves
            // before the commit.
            for (const QString &id : ids) {
                QSqlQuery q = LocalSqlRun(
                    db,
                    QStringLiteral("SELECT f.UserID FROM ImgRepImages i INNER JOIN ImgRepFolders "
                                   "f ON f.ImgRepFolderID = i.ImgRepFolderID WHERE "
                                   "i.ImgRepImageID = ? AND i.ImgRepFolderID IN (") +
                        VisibleFolders + u')',
                    {id, user});
                // Another user's private picture is as unknown as a missing one.
                if (!q.next())
                    throw ImageNotFound(id);
                deleted.emplace_back(id, q.value(0).toInt());
                LocalSqlRun(db, QStringLiteral("DELETE FROM ImgRepImages WHERE ImgRepImageID = ?"),
                            {id});
            }
            transaction.Commit();
        }
        // Sent after the commit, so a session that reloads on the event finds the pictures gone.
        for (const auto &[id, owner] : deleted)
            if (auto writer = Writer(owner))
                writer->ImageDeleted(TGUID(), id);
    }

    // The folder with its pictures, in one transaction.
    void FolderDelete(const QString &FolderID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        qint32 owner = 0;
        {
            TLocalTransaction transaction(db);
            // Checked inside the transaction that deletes, and kept because the events need the
            // owner after the folder row is gone.
            owner = CheckVisibleFolder(db, FolderID);
            LocalSqlRun(db, QStringLiteral("DELETE FROM ImgRepImages WHERE ImgRepFolderID = ?"),
                        {FolderID});
            LocalSqlRun(db, QStringLiteral("DELETE FROM ImgRepFolders WHERE ImgRepFolderID = ?"),
                        {FolderID});
            transaction.Commit();
        }
        // One event stands for the folder and its contents; no ImageDeleted is sent for the
        // pictures in it.
        if (auto writer = Writer(owner))
            writer->FolderDeleted(TGUID(), FolderID);
    }

    std::unique_ptr<TImageRepositoryFolders> FolderGet() override {
        CheckPermission(1);
        auto result = std::make_unique<TImageRepositoryFolders>();
        QSqlQuery q = LocalSqlRun(Server().Database().Database(),
                                  QStringLiteral("SELECT ImgRepFolderID, ImgRepFolderName, UserID "
                                                 "FROM ImgRepFolders WHERE UserID = 0 OR UserID "
                                                 "= ? ORDER BY ImgRepFolderName"),
                                  {UserID()});
        while (q.next()) {
            TImageRepositoryFolder *folder = result->Add();
            folder->SetFolderID(q.value(0).toString());
            folder->SetFolderName(q.value(1).toString());
            // Clients see a flag in place of the owner's ID. The query returns shared folders and
            // the user's own, so false here means his own.
            folder->SetGlobal(q.value(2).toInt() == 0);
        }
        return result;
    }

    // The folder's pictures, each as a thumbnail of at most 96 pixels each way in bitmap form
    // (empty for a damaged one); a row without a picture is left out.
    std::unique_ptr<TImageRepositoryImageThumbnails>
    GetImageThumbnails(const QString &FolderID) override {
        CheckPermission(1);
        const QSqlDatabase db = Server().Database().Database();
        // The query below filters by folder alone, so this check is what keeps another user's
        // private folder out of reach.
        CheckVisibleFolder(db, FolderID);
        auto result = std::make_unique<TImageRepositoryImageThumbnails>();
        QSqlQuery q = LocalSqlRun(db,
                                  QStringLiteral("SELECT ImgRepImageID, ImgRepImageName, "
                                                 "ImgRepImage FROM ImgRepImages WHERE "
                                                 "ImgRepFolderID = ? AND ImgRepImage IS NOT NULL "
                                                 "ORDER BY rowid"),
                                  {FolderID});
        while (q.next()) {
            TImageRepositoryImageThumbnail *image = result->Add();
            image->SetImageID(q.value(0).toString());
            image->SetImageName(q.value(1).toString());
            image->SetFolderID(FolderID);
            // Thumbnails are made anew on each call, so the full pictures of the folder are read
            // and decoded every time. A damaged one keeps its row with an empty stream, and the
            // client can still list or delete it.
            image->SetThumbnail(
                new TROBinaryMemoryStream(ImgRepServerThumbnail(q.value(2).toByteArray())));
        }
        return result;
    }

    // The stored picture as base64 text (the contract answers a string).
    QString GetImageFull(const QString &ImageID) override {
        CheckPermission(1);
        QSqlQuery q = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT ImgRepImage FROM ImgRepImages WHERE ImgRepImageID = ? AND "
                           "ImgRepImage IS NOT NULL AND ImgRepFolderID IN (") +
                VisibleFolders + u')',
            {ImageID, UserID()});
        // Covers four cases with one answer: no such picture, a row stored without one, a folder
        // of another user, and a picture whose folder is missing.
        if (!q.next())
            throw ImageNotFound(ImageID);
        return QString::fromLatin1(q.value(0).toByteArray().toBase64());
    }

    // All of them or none; each must be a picture, stored as a Windows bitmap, in a folder the
    // user reaches. An empty ID gets a new one.
    void AddImages(TImageRepositoryImageFulls *Images) override {
        CheckPermission(2);
        // All pictures are decoded and converted before InsertImages opens its transaction, so a
        // bad one fails the call before a row is written, and the slow work holds no transaction
        // open. A missing stream becomes empty bytes, which are refused. No list at all adds
        // nothing.
        std::vector<QByteArray> pictures;
        for (int i = 0; Images && i < Images->Count(); ++i) {
            const TImageRepositoryImageFull *image = Images->GetItems(i);
            pictures.push_back(
                ImgRepServerBitmap(image->Image() ? image->Image()->Bytes() : QByteArray()));
        }
        InsertImages(Images, pictures);
    }

    // The row without a picture (lists leave it out until one is stored).
    void AddImage(TImageRepositoryImage *Image) override {
        CheckPermission(2);
        if (!Image)
            throw EROException(QStringLiteral("No image was given"));
        auto one = std::make_unique<TImageRepositoryImageFulls>();
        TImageRepositoryImageFull *row = one->Add();
        row->SetImageID(Image->ImageID());
        row->SetImageName(Image->ImageName());
        row->SetFolderID(Image->FolderID());
        // The null byte array makes InsertImages store NULL. It skips ImgRepServerBitmap, which
        // would refuse an empty picture.
        InsertImages(one.get(), {QByteArray()});
    }

    // Shared or the user's own; an empty ID gets a new one, which the FolderModified event tells.
    void FolderAdd(TImageRepositoryFolder *Folder) override {
        CheckPermission(2);
        const TImgRepFolderChange change = CheckedFolderChange(Folder);
        QSqlDatabase db = Server().Database().Database();
        const QString id =
            change.ID.isEmpty() ? TGUID::NewGuid().ToString(false, false) : change.ID;
        {
            TLocalTransaction transaction(db);
            // Looks across all owners, so an ID held by another user's private folder is refused
            // here too.
            if (StoredFolder(db, id))
                throw EROException(QStringLiteral("The folder %1 exists already")
                                       .arg(ROEscapeLogText(id.left(64))));
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ImgRepFolders (ImgRepFolderID, "
                                       "ImgRepFolderName, UserID) VALUES (?, ?, ?)"),
                        {id, change.Name, change.Owner});
            transaction.Commit();
        }
        // With nothing stored before, the new row counts as a change and goes out as
        // FolderModified.
        AnnounceFolder(db, id, std::nullopt);
    }

    // Only a shared folder or the user's own, made shared or his own.
    void FolderEdit(TImageRepositoryFolder *Folder) override {
        CheckPermission(4);
        const TImgRepFolderChange change = CheckedFolderChange(Folder);
        QSqlDatabase db = Server().Database().Database();
        std::optional<TImgRepStoredFolder> before;
        {
            TLocalTransaction transaction(db);
            // Reads the whole row, not just the owner as CheckVisibleFolder does, because the old
            // name is needed to see whether the edit changed anything. Saving the same name and
            // owner again sends no event.
            before = StoredFolder(db, change.ID);
            if (!before || (before->Owner != 0 && before->Owner != UserID()))
                throw FolderNotFound(change.ID);
            LocalSqlRun(db,
                        QStringLiteral("UPDATE ImgRepFolders SET ImgRepFolderName = ?, UserID = ? "
                                       "WHERE ImgRepFolderID = ?"),
                        {change.Name, change.Owner, change.ID});
            transaction.Commit();
        }
        AnnounceFolder(db, change.ID, before);
    }

private:
    // Input of FolderAdd and FolderEdit after trimming and checking, with the Global flag already
    // turned into an owner: 0 or the calling user's ID.
    struct TImgRepFolderChange {
        QString ID;
        QString Name;
        qint32 Owner = 0;
    };

    // The ID comes from the caller, so it is cut to 64 characters and escaped before it goes into
    // the message.
    static EROException FolderNotFound(const QString &folderID) {
        return EROException(QStringLiteral("The folder %1 is not in the repository")
                                .arg(ROEscapeLogText(folderID.left(64))));
    }
    static EROException ImageNotFound(const QString &imageID) {
        return EROException(QStringLiteral("The image %1 is not in the repository")
                                .arg(ROEscapeLogText(imageID.left(64))));
    }

    // Its owner. Another user's private folder is as unknown as a missing one.
    qint32 CheckVisibleFolder(const QSqlDatabase &db, const QString &folderID) const {
        const std::optional<qint32> owner = FolderOwner(db, folderID);
        if (!owner || (*owner != 0 && *owner != UserID()))
            throw FolderNotFound(folderID);
        return *owner;
    }

    // Leaves an empty ID alone: FolderAdd replaces it by a new one, while FolderEdit looks it up
    // as it is. Lengths are measured after trimming, so blanks around a name of 50 characters do
    // no harm.
    TImgRepFolderChange CheckedFolderChange(const TImageRepositoryFolder *folder) const {
        if (!folder)
            throw EROException(QStringLiteral("No folder was given"));
        TImgRepFolderChange change{folder->FolderID().trimmed(), folder->FolderName().trimmed(),
                                   folder->Global() ? 0 : UserID()};
        if (change.ID.size() > 32)
            throw EROException(QStringLiteral("A folder ID is at most 32 characters long"));
        if (change.Name.isEmpty())
            throw EROException(QStringLiteral("A folder needs a name."));
        if (change.Name.size() > 50)
            throw EROException(QStringLiteral("A folder name may be 50 characters long at most."));
        return change;
    }

    // pictures: one per image, in their order; a null one stores NULL.
    void InsertImages(const TImageRepositoryImageFulls *images,
                      const std::vector<QByteArray> &pictures) {
        // The vector must hold at least as many entries as the list, as it is read by the same
        // index without a bounds check. AddImages and AddImage both build it that way.
        QSqlDatabase db = Server().Database().Database();
        std::vector<std::pair<QString, qint32>> added;
        {
            TLocalTransaction transaction(db);
            for (int i = 0; images && i < images->Count(); ++i) {
                const TImageRepositoryImageFull *image = images->GetItems(i);
                const QString id = image->ImageID().trimmed().isEmpty()
                                       ? TGUID::NewGuid().ToString(false, false)
                                       : image->ImageID().trimmed();
                if (id.size() > 32 || image->ImageName().size() > 50)
                    throw EROException(QStringLiteral("An image ID is at most 32 characters long "
                                                      "and its name at most 50"));
                const qint32 owner = CheckVisibleFolder(db, image->FolderID());
                // Runs inside the transaction after the earlier inserts, so an ID that occurs
                // twice in one list is caught at its second row and the whole list fails.
                QSqlQuery exists = LocalSqlRun(
                    db, QStringLiteral("SELECT 1 FROM ImgRepImages WHERE ImgRepImageID = ?"), {id});
                if (exists.next())
                    throw EROException(QStringLiteral("The image %1 exists already")
                                           .arg(ROEscapeLogText(id.left(64))));
                const QByteArray &picture = pictures[size_t(i)];
                // The test is isNull and not isEmpty. The typed null QVariant binds as SQL NULL,
                // the value by which the reading queries leave a row out.
                LocalSqlRun(db,
                            QStringLiteral("INSERT INTO ImgRepImages (ImgRepImageID, "
                                           "ImgRepFolderID, ImgRepImageName, ImgRepImage) VALUES "
                                           "(?, ?, ?, ?)"),
                            {id, image->FolderID(), image->ImageName(),
                             picture.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                                              : QVariant(picture)});
                added.emplace_back(id, owner);
            }
            transaction.Commit();
        }
        // New pictures are announced as modified, with the ID actually stored, which may be one
        // generated here.
        for (const auto &[id, owner] : added)
            if (auto writer = Writer(owner))
                writer->ImageModified(TGUID(), id);
    }

    // FolderModified or FolderDeleted, as the folder stands now against before.
    void AnnounceFolder(const QSqlDatabase &db, const QString &folderID,
                        const std::optional<TImgRepStoredFolder> &before) const {
        // Read again from the database, so the event carries what was really saved and not what
        // the caller asked for.
        const std::optional<TImgRepStoredFolder> after = StoredFolder(db, folderID);
        // A change refused (a name the rules turn down) tells nobody anything.
        if (after == before)
            return;
        if (after) {
            TImageRepositoryFolder folder;
            folder.SetFolderID(folderID);
            folder.SetFolderName(after->Name);
            folder.SetGlobal(after->Owner == 0);
            // Made private: who saw it shared reloads too.
            const qint32 audience = before && before->Owner == 0 ? 0 : after->Owner;
            if (auto writer = Writer(audience))
                writer->FolderModified(TGUID(), &folder);
        } else if (before) {
            if (auto writer = Writer(before->Owner))
                writer->FolderDeleted(TGUID(), folderID);
        }
    }

    qint32 UserID() const {
        // Looked up from the session on every call and never taken from the client's data. A
        // session without a user ends the call with an exception.
        const auto user = LoginSessionUser(Server(), Session());
        if (!user)
            throw LoginSessionNotFound();
        return user->UserID;
    }

    // A folder is saved as shared or the user's own, and only over one of those.
    void CheckOwnFolders(
        const TDADelta &delta,
        std::vector<std::pair<QString, std::optional<TImgRepStoredFolder>>> &touched) const {
        const qint32 user = UserID();
        const int key = delta.CheckedFieldIndex(QStringLiteral("IMGREPFOLDERID"));
        // Below 0 when the delta has no such column. An update may leave the owner out, an insert
        // may not.
        const int userField = delta.FieldIndex(QStringLiteral("USERID"));
        const QSqlDatabase db = Server().Database().Database();
        const auto notYours = [] {
            return EZOLTPermissionDenied(
                QStringLiteral("The image repository folder belongs to another user"));
        };
        for (int i = 0; i < delta.Count(); ++i) {
            const TDADeltaChange &c = delta.Changes(i);
            const bool inserted = c.ChangeType() == TDAChangeType::ctInsert;
            if (c.ChangeType() != TDAChangeType::ctDelete) {
                const Variant owner = userField < 0 ? Variant() : c.NewValues()[size_t(userField)];
                const bool given = !VarIsClear(owner) && !VarIsNull(owner);
                // For user 7 an insert passes with USERID 0 or 7 and fails with 9 or none. An
                // update passes with 0, 7 or none.
                if ((inserted && !given) ||
                    (given && owner.AsInteger() != 0 && owner.AsInteger() != user))
                    throw notYours();
            }
            // The old values hold the key under which the row is still stored; an insert has just
            // the new ones.
            const QString id = (inserted ? c.NewValues() : c.OldValues())[size_t(key)].AsString();
            const std::optional<TImgRepStoredFolder> before =
                inserted ? std::nullopt : StoredFolder(db, id);
            // Tests the stored owner as well as the one sent, or a user could take over a foreign
            // folder by writing his own ID into it. A folder that isn't stored passes here and is
            // left to the inherited update.
            if (before && before->Owner != 0 && before->Owner != user)
                throw notYours();
            touched.emplace_back(inserted ? c.NewValues()[size_t(key)].AsString() : id, before);
        }
    }

    // The sessions that may see a folder of the owner (0: shared); none when nobody listens.
    TInterfacePtr<TImageRepositoryEvt_Writer> Writer(qint32 owner) const {
        QStringList sessions;
        for (const TGUID &id : EventSinkSessions(Server(), ImgRepEvtSink)) {
            // Made up with nothing but the client ID, to ask which user is logged in there.
            // Sessions without a login are passed over, even for shared folders.
            TROServerSession session;
            session.ClientID = id;
            const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), session);
            if (user && (owner == 0 || user->UserID == owner))
                sessions << id.ToString();
        }
        // An empty list would reach every session.
        if (sessions.isEmpty())
            return nullptr;
        // Callers must test the result, as it is null when no listening session qualifies. The
        // session that made the change is not excluded and gets its own event too.
        auto writer = NewInterfaced<TImageRepositoryEvt_Writer>(
            TInterfacePtr<IROEventRepository>(Server().Events().Repository().get()));
        writer->SetExcludeSender(false);
        writer->SetSessionList(sessions.join(u','));
        return TInterfacePtr<TImageRepositoryEvt_Writer>(writer);
    }
};

} // namespace

void RegisterImageRepositoryServices(TLocalServer &server) {
    RegisterRecordKind(server, ImageRepositoryKind(),
                       RecordKindServiceFactory<TImageRepositoryService>());
}

// Gives SQL statements the same visibility rule as the service, with KVSESSIONUSERID() in place of
// a bound user ID. ImgRepF gets no triggers and so can be read but not written; ImgRepI takes
// inserts and updates but has no trigger for deletes.
void PrepareImageRepositorySql(TSqlExecutor &executor) {
    const QString visible =
        QStringLiteral("SELECT ImgRepFolderID FROM main.ImgRepFolders WHERE UserID = 0 OR UserID = "
                       "KVSESSIONUSERID()");
    executor.RunTrusted(QStringLiteral("CREATE TEMP VIEW ImgRepF AS SELECT ImgRepFolderID, "
                                       "ImgRepFolderName, UserID FROM main.ImgRepFolders WHERE "
                                       "UserID = 0 OR UserID = KVSESSIONUSERID()"));
    executor.RunTrusted(QStringLiteral("CREATE TEMP VIEW ImgRepI AS SELECT ImgRepImageID, "
                                       "ImgRepFolderID, ImgRepImageName, ImgRepImage FROM "
                                       "main.ImgRepImages WHERE ImgRepFolderID IN (") +
                        visible + u')');
    // Put at the start of both trigger bodies: the SELECT reaches RAISE just when its WHERE holds,
    // and then the statement is aborted. NULL needs its own test, because NULL NOT IN (...) gives
    // NULL rather than true for a list with rows.
    const QString refused =
        QStringLiteral("SELECT RAISE(ABORT, 'The image repository folder is not one you may "
                       "use.') WHERE NEW.ImgRepFolderID IS NULL OR NEW.ImgRepFolderID NOT IN (") +
        visible + QStringLiteral("); ");
    // SQLite can't write to a view by itself, so the trigger carries the insert over to the table.
    // The target stands without "main." because SQLite allows no schema name on a table changed
    // inside a trigger.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ImgRepIInsert INSTEAD OF INSERT ON "
                                       "ImgRepI BEGIN ") +
                        refused +
                        QStringLiteral("INSERT INTO ImgRepImages (ImgRepImageID, ImgRepFolderID, "
                                       "ImgRepImageName, ImgRepImage) VALUES (NEW.ImgRepImageID, "
                                       "NEW.ImgRepFolderID, coalesce(NEW.ImgRepImageName, ''), "
                                       "NEW.ImgRepImage); END"));
    // The view holds the visible pictures only, so OLD is always one of them.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ImgRepIUpdate INSTEAD OF UPDATE ON "
                                       "ImgRepI BEGIN ") +
                        refused +
                        QStringLiteral("UPDATE ImgRepImages SET ImgRepImageID = "
                                       "NEW.ImgRepImageID, ImgRepFolderID = NEW.ImgRepFolderID, "
                                       "ImgRepImageName = coalesce(NEW.ImgRepImageName, ''), "
                                       "ImgRepImage = NEW.ImgRepImage WHERE ImgRepImageID = "
                                       "OLD.ImgRepImageID; END"));
    // Placed after the views and triggers, whose own statements name these two tables directly.
    executor.ReachOnlyThroughView(QStringLiteral("ImgRepFolders"));
    executor.ReachOnlyThroughView(QStringLiteral("ImgRepImages"));
}
