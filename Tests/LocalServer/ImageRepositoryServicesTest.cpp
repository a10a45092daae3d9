// The image repository's service between two users: the events of a private folder reach only
// its owner's sessions, those of a shared one every listening session, and the folder editor's
// table reads and saves only shared folders and the session user's own.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "ImgRepTestClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ImageRepositoryServices : public ::testing::Test {
protected:
    void SetUp() override {
        Db.Exec(QStringLiteral(
            "INSERT INTO ImgRepFolders VALUES ('SHARED', 'Shared', 0), ('MINE', 'Mine', 1), "
            "('THEIRS', 'Theirs', 10)"));
        Db.Exec(QStringLiteral("INSERT INTO ImgRepImages VALUES ('S1', 'SHARED', '', X'00'), "
                               "('M1', 'MINE', '', X'00'), ('T1', 'THEIRS', '', X'00')"));
        Admin = std::make_unique<TImgRepClient>(Server, QStringLiteral("admin"),
                                                LocalServerLogin::AdministratorPassword(Server));
        FrontDesk = std::make_unique<TImgRepClient>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(Admin->Session.LoggedIn && FrontDesk->Session.LoggedIn);
    }

    LocalServerFixture Server;
    LocalServerLogin::TDatabaseFile Db{Server.DatabaseFile()};
    std::unique_ptr<TImgRepClient> Admin;
    std::unique_ptr<TImgRepClient> FrontDesk;
};

} // namespace

TEST_F(ImageRepositoryServices, APrivateFoldersEventsReachOnlyItsOwnerASharedOnesEveryone) {
    Admin->Svc->DeleteImages(QStringLiteral("M1"));
    Admin->Svc->DeleteImages(QStringLiteral("S1"));
    EXPECT_EQ(Admin->Poll(), QStringList({"image deleted M1", "image deleted S1"}));
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"image deleted S1"}));
    // The folder goes with its pictures.
    FrontDesk->Svc->FolderDelete(QStringLiteral("THEIRS"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages WHERE ImgRepFolderID = 'THEIRS'"),
              QStringList({"0"}));
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"folder deleted THEIRS"}));
    EXPECT_TRUE(Admin->Poll().isEmpty());
    EXPECT_TRUE(ErrorOf([&] {
                    Admin->Svc->FolderDelete(QStringLiteral("THEIRS"));
                }).contains("not in the repository"));
    const auto Folders = Admin->Svc->FolderGet();
    QStringList Names;
    for (int I = 0; I < Folders->Count(); ++I)
        Names << Folders->GetItems(I)->FolderName();
    EXPECT_EQ(Names, QStringList({"Mine", "Shared"}));
}

TEST_F(ImageRepositoryServices, TheDeletesNeedTheDeleteRightOfTheFolders) {
    // The front desk's group loses the delete bit of "IMGREPFOLDER".
    Db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'IMGREPFOLDER'"));
    Db.Exec(QStringLiteral(
        "INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) SELECT GroupID, "
        "'IMGREPFOLDER', 7 FROM Users WHERE UserID = 10"));
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->DeleteImages(QStringLiteral("S1"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(ErrorOf([&] {
                    FrontDesk->Svc->FolderDelete(QStringLiteral("SHARED"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages"), QStringList({"3"}));
}
