// The image repository's service between two users: the events of a private folder reach only
// its owner's sessions, those of a shared one every listening session, and the folder editor's
// table reads and saves only shared folders and the session user's own.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "ImgRepTestClient.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs two logged-in clients, the administrator (user 1) and the front desk (user 10), against one
// local server and compares what the service answers, what the tables hold and what each client
// hears. SetUp writes three folders straight into the database, owned by 0 (shared), 1 and 10,
// with one picture in each. Tests then call the service through a client's Svc, read rows back
// through Db and collect events with Poll, which starts from an empty list at every call, so an
// expectation covers just the events since the last poll. The helpers further down encode pictures
// and fill the lists for AddImages.
class ImageRepositoryServices : public ::testing::Test {
protected:
    void SetUp() override {
        Db.Exec(QStringLiteral(
            "INSERT INTO ImgRepFolders VALUES ('SHARED', 'Shared', 0), ('MINE', 'Mine', 1), "
            "('THEIRS', 'Theirs', 10)"));
        // The picture is a single zero byte, which no decoder accepts; the thumbnail test later
        // relies on M1 being unreadable.
        Db.Exec(QStringLiteral("INSERT INTO ImgRepImages VALUES ('S1', 'SHARED', '', X'00'), "
                               "('M1', 'MINE', '', X'00'), ('T1', 'THEIRS', '', X'00')"));
        Admin = std::make_unique<TImgRepClient>(Server, QStringLiteral("admin"),
                                                LocalServerLogin::AdministratorPassword(Server));
        FrontDesk = std::make_unique<TImgRepClient>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // session that was refused.
        ASSERT_TRUE(Admin->Session.LoggedIn && FrontDesk->Session.LoggedIn);
    }

    // The order of these members matters: Db takes its path from Server, and since destruction
    // runs in reverse, both clients end their sessions while the server still exists.
    LocalServerFixture Server;
    LocalServerLogin::TDatabaseFile Db{Server.DatabaseFile()};
    std::unique_ptr<TImgRepClient> Admin;
    std::unique_ptr<TImgRepClient> FrontDesk;
};

} // namespace

TEST_F(ImageRepositoryServices, APrivateFoldersEventsReachOnlyItsOwnerASharedOnesEveryone) {
    // Both deletes come before the first poll, so the administrator's list also shows that events
    // arrive in the order of the calls.
    Admin->Svc->DeleteImages(QStringLiteral("M1"));
    Admin->Svc->DeleteImages(QStringLiteral("S1"));
    EXPECT_EQ(Admin->Poll(), QStringList({"image deleted M1", "image deleted S1"}));
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"image deleted S1"}));
    // The folder goes with its pictures.
    FrontDesk->Svc->FolderDelete(QStringLiteral("THEIRS"));
    // T1 was the folder's one picture, so a count of 0 means that the delete took it along.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages WHERE ImgRepFolderID = 'THEIRS'"),
              QStringList({"0"}));
    // The picture's removal is not announced by itself: one folder event arrives and no "image
    // deleted T1".
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"folder deleted THEIRS"}));
    EXPECT_TRUE(Admin->Poll().isEmpty());
    // The folder is gone by now, and the error has the same words that later tests expect for
    // another user's private folder.
    EXPECT_TRUE(ErrorOf([&] {
                    Admin->Svc->FolderDelete(QStringLiteral("THEIRS"));
                }).contains("not in the repository"));
    const auto Folders = Admin->Svc->FolderGet();
    QStringList Names;
    for (int I = 0; I < Folders->Count(); ++I)
        Names << Folders->GetItems(I)->FolderName();
    // Shared was inserted before Mine, so the expected order is not the order of insertion.
    EXPECT_EQ(Names, QStringList({"Mine", "Shared"}));
}

TEST_F(ImageRepositoryServices, TheDeletesNeedTheDeleteRightOfTheFolders) {
    // The front desk's group loses the delete bit of "IMGREPFOLDER".
    Db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'IMGREPFOLDER'"));
    // The statement before this one drops the key for every group; this one gives it back to the
    // group of user 10, looked up in Users so that the test need not know its number. The value 7
    // is 1 + 2 + 4, which leaves the delete bit out.
    Db.Exec(QStringLiteral(
        "INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) SELECT GroupID, "
        "'IMGREPFOLDER', 7 FROM Users WHERE UserID = 10"));
    // S1 and the folder SHARED are within the front desk's reach, so the missing right is what
    // refuses both calls, not the ownership.
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->DeleteImages(QStringLiteral("S1"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->FolderDelete(QStringLiteral("SHARED"));
                }).contains("EZOLTPermissionDenied"));
    // The three pictures of SetUp are still there: a refused delete removes nothing.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages"), QStringList({"3"}));
}

namespace {

// Encodes a picture of one colour in memory. The format name is handed to QImage::save, so the
// same helper yields the PNG that the service has to convert and the BMP that it can take as it
// is.
QByteArray ImgRepEncoded(int Width, int Height, const char *Format) {
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(qRgb(10, 120, 200));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

// Hands back the new entry so that a caller can set more on it, as the picture test does with the
// name. An empty ID is allowed and leaves the choice of one to the service.
TImageRepositoryImageFull *AddFull(TImageRepositoryImageFulls &Images, const QString &ID,
                                   const QString &Folder, const QByteArray &Picture) {
    TImageRepositoryImageFull *Image = Images.Add();
    Image->SetImageID(ID);
    Image->SetFolderID(Folder);
    Image->SetImage(new TROBinaryMemoryStream(Picture));
    return Image;
}

} // namespace

TEST_F(ImageRepositoryServices, FoldersAreAddedAndEditedAsSharedOrTheUsersOwnAndAnnounced) {
    TImageRepositoryFolder Folder;
    const QString ID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    Folder.SetFolderID(ID);
    // The blanks around the name must be gone in the stored row, and the umlaut must survive the
    // way to the database and back in the event.
    Folder.SetFolderName(QStringLiteral("  Desk ünder  "));
    FrontDesk->Svc->FolderAdd(&Folder);
    // Global was not set on the folder, so the row carries the caller's own number, 10, and the
    // name without its outer blanks.
    EXPECT_EQ(Db.Rows("SELECT ImgRepFolderName || '/' || UserID FROM ImgRepFolders WHERE "
                      "ImgRepFolderID = '" +
                      ID + "'"),
              QStringList({"Desk ünder/10"}));
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"folder " + ID + " Desk ünder own"}));
    EXPECT_TRUE(Admin->Poll().isEmpty());
    // Another user's private folder cannot be edited, nor taken by its ID.
    Folder.SetFolderName(QStringLiteral("Taken"));
    EXPECT_TRUE(
        ErrorOf([&] { Admin->Svc->FolderEdit(&Folder); }).contains("not in the repository"));
    // An ID in use is refused even when its folder is private to someone else, so adding cannot
    // overwrite that folder.
    EXPECT_TRUE(ErrorOf([&] { Admin->Svc->FolderAdd(&Folder); }).contains("exists already"));
    // Shared: everyone hears of it.
    Folder.SetGlobal(true);
    // The name is still "Taken" from the refused attempts above; now the owner sends it, so it is
    // saved along with the change to shared.
    FrontDesk->Svc->FolderEdit(&Folder);
    EXPECT_EQ(Admin->Poll(), QStringList({"folder " + ID + " Taken shared"}));
    // UserID 0 marks a shared folder: the edit replaced the owner's 10.
    EXPECT_EQ(Db.Rows("SELECT UserID FROM ImgRepFolders WHERE ImgRepFolderID = '" + ID + "'"),
              QStringList({"0"}));
    // A nameless folder is refused and nothing changes.
    Folder.SetFolderName(QStringLiteral("   "));
    // The folder is shared by now and so open to the administrator; the blank name is the one
    // reason left for the refusal.
    EXPECT_TRUE(ErrorOf([&] { Admin->Svc->FolderEdit(&Folder); }).contains("needs a name"));
    Folder.SetFolderID(QString());
    EXPECT_TRUE(ErrorOf([&] { Admin->Svc->FolderAdd(&Folder); }).contains("needs a name"));
    // Three folders from SetUp and the one added here make 4; the nameless add left no row.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepFolders"), QStringList({"4"}));
    EXPECT_TRUE(Admin->Poll().isEmpty());
    // Without the add and edit rights nothing is saved.
    Db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'IMGREPFOLDER'"));
    // 9 is 8 + 1, so the bits 2 and 4 that the delete test grants with its 7 are missing here.
    Db.Exec(QStringLiteral(
        "INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) SELECT GroupID, "
        "'IMGREPFOLDER', 9 FROM Users WHERE UserID = 10"));
    // With a proper name, and the ID still empty from above, the add has nothing against it but
    // the missing right.
    Folder.SetFolderName(QStringLiteral("No right"));
    EXPECT_TRUE(
        ErrorOf([&] { FrontDesk->Svc->FolderAdd(&Folder); }).contains("EZOLTPermissionDenied"));
    // The edit needs the ID of an existing folder again, or it could fail for another reason than
    // the right.
    Folder.SetFolderID(ID);
    EXPECT_TRUE(
        ErrorOf([&] { FrontDesk->Svc->FolderEdit(&Folder); }).contains("EZOLTPermissionDenied"));
}

TEST_F(ImageRepositoryServices, PicturesAreAddedAsBitmapsAllOrNoneAndReadBackOnlyWhereTheUserMay) {
    TImageRepositoryImageFulls Images;
    AddFull(Images, QStringLiteral("A1"), QStringLiteral("MINE"), ImgRepEncoded(300, 150, "PNG"));
    // The ID is left empty, so the service must assign one; the query below therefore finds the
    // new rows by leaving out the three known IDs.
    AddFull(Images, QString(), QStringLiteral("SHARED"), ImgRepEncoded(20, 10, "BMP"))
        ->SetImageName(QStringLiteral("Logo"));
    Admin->Svc->AddImages(&Images);
    // 42 4D is "BM", the start of every BMP file. The picture for MINE went in as PNG, so it was
    // converted. In SQL a NULL would turn the whole joined text into NULL, so "MINE//424D" also
    // shows that a missing name is stored as an empty text.
    EXPECT_EQ(Db.Rows("SELECT ImgRepFolderID || '/' || ImgRepImageName || '/' || "
                      "hex(substr(ImgRepImage, 1, 2)) FROM ImgRepImages WHERE ImgRepImageID NOT "
                      "IN ('S1', 'M1', 'T1') ORDER BY ImgRepFolderID"),
              QStringList({"MINE//424D", "SHARED/Logo/424D"}));
    const QStringList Heard = Admin->Poll();
    // Fatal, because Heard[0] is read next. The second event carries the generated ID, which the
    // test cannot know, so its text is left unchecked.
    ASSERT_EQ(Heard.size(), 2);
    EXPECT_EQ(Heard[0], "image modified A1");
    EXPECT_EQ(FrontDesk->Poll().size(), 1);
    // One bad picture, or one folder out of reach, and none is stored.
    for (const auto &[Folder, Picture] :
         {std::pair{QStringLiteral("MINE"), QByteArray("not a picture")},
          std::pair{QStringLiteral("THEIRS"), ImgRepEncoded(4, 4, "BMP")}}) {
        // A2 is valid and comes first, so it would remain in the table if the service stored
        // pictures one by one until the first error.
        TImageRepositoryImageFulls Mixed;
        AddFull(Mixed, QStringLiteral("A2"), QStringLiteral("MINE"), ImgRepEncoded(4, 4, "BMP"));
        AddFull(Mixed, QStringLiteral("A3"), Folder, Picture);
        // The two rounds fail for different reasons, so the test asks just for some error and
        // leaves its words open.
        EXPECT_FALSE(ErrorOf([&] { Admin->Svc->AddImages(&Mixed); }).isEmpty());
    }
    // Three rows from SetUp plus the two added above; neither A2 nor A3 was kept.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages"), QStringList({"5"}));
    // A row without its picture is not listed.
    TImageRepositoryImage Bare;
    Bare.SetImageID(QStringLiteral("A4"));
    Bare.SetFolderID(QStringLiteral("MINE"));
    Admin->Svc->AddImage(&Bare);
    EXPECT_EQ(Db.Rows("SELECT ImgRepImage IS NULL FROM ImgRepImages WHERE ImgRepImageID = 'A4'"),
              QStringList({"1"}));

    // MINE holds M1, A1 and A4 now. A4 has no picture and is left out, while M1 is listed although
    // its picture cannot be decoded.
    const auto Thumbnails = Admin->Svc->GetImageThumbnails(QStringLiteral("MINE"));
    QStringList Listed;
    for (int I = 0; I < Thumbnails->Count(); ++I) {
        const TImageRepositoryImageThumbnail *T = Thumbnails->GetItems(I);
        // An empty thumbnail decodes to a null QImage, whose size is 0x0. A1 keeps its
        // proportions: 300x150 scaled by 96/300 gives 96x48.
        const QImage Small = QImage::fromData(T->Thumbnail()->Bytes(), "BMP");
        Listed
            << QStringLiteral("%1 %2x%3").arg(T->ImageID()).arg(Small.width()).arg(Small.height());
    }
    // M1's damaged picture has an empty thumbnail.
    EXPECT_EQ(Listed, QStringList({"M1 0x0", "A1 96x48"}));
    // The full picture comes back as Base64 text, so it is decoded before the size is compared
    // with the 300x150 that went in.
    const QByteArray Full =
        QByteArray::fromBase64(Admin->Svc->GetImageFull(QStringLiteral("A1")).toLatin1());
    EXPECT_EQ(QImage::fromData(Full, "BMP").size(), QSize(300, 150));
    // The administrator's private folder and picture are unknown to the front desk.
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->GetImageFull(QStringLiteral("A1"));
                }).contains("not in the repository"));
    // A folder out of reach raises an error rather than giving an empty list.
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->GetImageThumbnails(QStringLiteral("MINE"));
                }).contains("not in the repository"));
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->GetImageFull(QStringLiteral("A4"));
                }).contains("not in the repository"));
}
