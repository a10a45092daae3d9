// The image repository against a real server, as the administrator and as the front desk: the
// folders each user reaches, pictures added, moved, deleted and dragged, the folder editor and
// the server's events, and the main toolbar's dock item.

#include "uImageRepository.h"
#include "uImageRepositoryFolderEditor.h"
#include "uImageRepositorySvcClient.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTScanManager.h"
#include "uZOLTScannerSettings.h"

#include "MainLoginTestSupport.h"

#include "uDBImageMagnify.h"
#include "uPlugIn.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include "DA/DADataTable.h"
#include "RO/Channel.h"
#include "DB/DB.h"
#include "RTL/Streams.h"

#include "ExceptionText.h"
#include "ImgRepTestClient.h"
#include "KeyTyping.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "TestScanner.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Must match the front desk's row in the server's user table. The SQL in the first test writes the
// same 10 out as a literal.
constexpr qint32 FrontDeskID = 10;

// The open windows of class T, not those on their way out.
template <class T> QList<T *> OpenWindows() {
    // Forms already destroyed or of another class fail the cast, so what is returned can be used
    // without a null check.
    QList<T *> Found;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Window = dynamic_cast<T *>(Form.data()); Window && !Window->Releasing())
            Found << Window;
    return Found;
}
template <class T> T *OpenWindow() {
    const QList<T *> Found = OpenWindows<T>();
    return Found.isEmpty() ? nullptr : Found.first();
}

// Encodes in memory, so the same bytes can go into the database as a blob or into a file. Format
// is Qt's name for it, such as "BMP" or "JPEG".
QByteArray Encoded(const QImage &Image, const char *Format) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

// A plain picture whose size serves as its mark: several tests recognise a picture by width and
// height and not by its pixels.
QImage Filled(int Width, int Height, QRgb Colour) {
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Colour);
    return Image;
}

// Writes the bytes as an SQLite blob literal, so that 00 FF becomes X'00ff' and can stand in SQL
// text without binding.
QString Hex(const QByteArray &Bytes) {
    return QStringLiteral("X'") + QString::fromLatin1(Bytes.toHex()) + u'\'';
}

// The window with its dialog and question answered by the test.
class TTestImageRepository : public TfrmImageRepository {
public:
    using TfrmImageRepository::TfrmImageRepository;
    // The path the overridden dialog hands back. A test sets it before it triggers itmLoad.
    QString PictureFile;
    bool AnswerYes = true;
    int Questions = 0;

protected:
    QString ExecuteOpenPictureDialog() override { return PictureFile; }
    // Covers the question before a picture is deleted. The one before a folder is deleted comes as
    // a message box, and AnswerBox answers that.
    bool ConfirmDeleteImage() override {
        ++Questions;
        return AnswerYes;
    }
};

// Names in the order of the tree. Tests compare whole lists, so both the sorting and an extra
// folder would show.
QStringList FolderNames(const TfrmImageRepository &Window) {
    QStringList Names;
    for (int I = 0; I < Window.tlsFolders->topLevelItemCount(); ++I)
        Names << Window.tlsFolders->topLevelItem(I)->text(0);
    return Names;
}

// The order is that of the window's image list, which also has to be the order of the thumbnails:
// one test takes an index from here as a thumbnail row.
QStringList ImageIDs(const TfrmImageRepository &Window) {
    QStringList IDs;
    for (const auto &Image : Window.Images())
        IDs << Image->ImgRepImageID;
    return IDs;
}

// Returns null when no top-level folder has that name. Items should be looked up again after a
// refresh, which may rebuild the tree.
QTreeWidgetItem *FolderItem(const TfrmImageRepository &Window, const QString &Name) {
    for (int I = 0; I < Window.tlsFolders->topLevelItemCount(); ++I)
        if (Window.tlsFolders->topLevelItem(I)->text(0) == Name)
            return Window.tlsFolders->topLevelItem(I);
    return nullptr;
}

// Selects by a real click, so the window loads the pictures the way it does for a user. A failed
// ASSERT leaves this helper alone and the calling test goes on.
void SelectFolder(TfrmImageRepository &Window, const QString &Name) {
    QTreeWidgetItem *Item = FolderItem(Window, Name);
    ASSERT_NE(Item, nullptr) << Name.toStdString();
    QTest::mouseClick(Window.tlsFolders->viewport(), Qt::LeftButton, {},
                      Window.tlsFolders->visualItemRect(Item).center());
    ASSERT_EQ(Window.tlsFolders->currentItem(), Item);
}

// Dropped as a drag ends: on the viewport at the item's place.
void DropOn(QWidget *Viewport, const QPoint &At, QMimeData *Data) {
    // Qt delivers enter, move and drop in this order, and a widget may decide in the first two
    // whether it takes the data. sendEvent returns after the handlers have run, so the caller can
    // check the result at once.
    QDragEnterEvent Enter(At, Qt::MoveAction, Data, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport, &Enter);
    QDragMoveEvent Move(At, Qt::MoveAction, Data, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport, &Move);
    QDropEvent Drop(At, Qt::MoveAction, Data, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport, &Drop);
}

// Each test has its own server and database file. SetUp does not log in, because tests differ in
// the user and some add rows first; LogIn also creates the main form when it is first called.
class ImageRepository : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps texts that depend on the locale the same on each machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The administrator's ID is read from the database, so the folder inserted below is his
        // whatever number the server gave him.
        Admin = Db.Rows("SELECT UserID FROM Users WHERE UserName = 'admin'").value(0).toInt();
        // Shared, the administrator's own and the front desk's own, with a picture each.
        Db.Exec(QStringLiteral("INSERT INTO ImgRepFolders (ImgRepFolderID, ImgRepFolderName, "
                               "UserID) VALUES ('SHARED', 'Shared Logos', 0), ('MINE', "
                               "'Ärztliche Skizzen', %1), ('THEIRS', 'Front Desk Forms', %2)")
                    .arg(Admin)
                    .arg(FrontDeskID));
        // The sizes matter later: 40 x 20 becomes a 96 x 48 thumbnail, and the clipboard test
        // tells the full picture from its thumbnail by them.
        AddImage("S1", "SHARED", Filled(40, 20, qRgb(200, 0, 0)));
        AddImage("M1", "MINE", Filled(8, 8, qRgb(0, 200, 0)));
        AddImage("T1", "THEIRS", Filled(8, 8, qRgb(0, 0, 200)));
    }
    void TearDown() override {
        // The fixture's own windows go first, while the session still exists. The loop then takes
        // editors and other forms the tests left open, and the main form goes last, after the
        // application has let go of it.
        Windows.clear();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        Application().SetMainForm(nullptr);
        delete Main;
        Application().ProcessMessages();
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    // Writes into the file directly and not through the service, so it is called before a window
    // loads the folder. The picture is stored as a bitmap and the name stays empty.
    void AddImage(const char *ID, const char *Folder, const QImage &Picture) {
        Db.Exec(QStringLiteral("INSERT INTO ImgRepImages (ImgRepImageID, ImgRepFolderID, "
                               "ImgRepImageName, ImgRepImage) VALUES ('%1', '%2', '', %3)")
                    .arg(QLatin1String(ID), QLatin1String(Folder), Hex(Encoded(Picture, "BMP"))));
    }
    // Can be called twice in one test to change users. It destroys the open repository windows, so
    // a reference that Open() gave before is no longer valid afterwards.
    void LogIn(const QString &UserName, const QString &Password) {
        Windows.clear();
        // The login asks the main form for the program's interfaces: none while it runs.
        Application().SetMainForm(nullptr);
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        // One session's globals at a time.
        Session.reset();
        // The old session had to go in a step of its own: this assignment alone would build the
        // new one while the old still existed.
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        AnswerProgramLogin(Driver, UserName, Password);
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
        // From the second login on, the main form is still there and only has to be made known to
        // the application again.
        if (Main) {
            Application().SetMainForm(Main);
            return;
        }
        // Editors and the full-size view open as MDI children of it.
        Main = TForm::CreateForm<TForm>(&Owner);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1000, 700);
        Application().SetMainForm(Main);
        Main->Show();
    }
    void LogInAsAdmin() {
        LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    }
    void LogInAsFrontDesk() {
        LogIn(QStringLiteral("frontdesk"),
              LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    }
    TTestImageRepository &Open() {
        auto *Window = TfrmZOLTForm::Create<TTestImageRepository>(nullptr);
        // The fixture owns the window. The vector moves its pointers when it grows, not the
        // windows, so the reference to a first window survives the opening of a second.
        Windows.emplace_back(Window);
        Window->resize(400, 600);
        // Loads the folders and, with the first of them current, its pictures, so a test can check
        // the window as soon as Open() returns.
        Window->RefreshFolders();
        Window->show();
        return *Window;
    }
    // The next framework box: its message kept, answered Yes (or OK) or No.
    void AnswerBox(bool Yes = true) {
        // Has to be queued before the action that opens the box, since that action does not return
        // while the box is open. Each call answers one box.
        Driver.Then("TfrmMessageBox", [this, Yes](QWidget *Window) {
            auto *Box = qobject_cast<TfrmMessageBox *>(Window);
            Boxes << Box->lblMessage1->text();
            // A visible Yes button means the box asks a question. A plain message has only OK, and
            // the Yes argument then makes no difference.
            if (Box->bbnYes->isVisible())
                (Yes ? Box->bbnYes : Box->bbnNo)->Click();
            else
                Box->bbnOk->Click();
        });
    }
    // Asks the database file and not the window. A picture that is no longer stored gives an empty
    // string, which matches no folder ID.
    QString StoredFolder(const char *ImageID) {
        return Db
            .Rows(QStringLiteral("SELECT ImgRepFolderID FROM ImgRepImages WHERE "
                                 "ImgRepImageID = '%1'")
                      .arg(QLatin1String(ImageID)))
            .value(0);
    }

    LocalServerFixture Server;
    // Built from the server's file name, so it has to stay below Server: members are initialised
    // in the order they are declared.
    LocalServerLogin::TDatabaseFile Db{Server.DatabaseFile()};
    TCaughtExceptions Caught;
    TModalDriver Driver;
    QStringList Boxes;
    int Admin = 0;
    TComponent Owner;
    TForm *Main = nullptr;
    std::unique_ptr<TLoginTestSession> Session;
    // Holds the windows from Open(). Declared last, it would also be destroyed first, though
    // TearDown has normally emptied it by then.
    std::vector<std::unique_ptr<TfrmImageRepository>> Windows;
};

} // namespace

// -- what each user reaches ------------------------------------------------------------------

TEST_F(ImageRepository, EachUserSeesTheSharedFoldersAndHisOwnNeverAnothersPrivateOnes) {
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    // "Front Desk Forms" exists in the table as well, so the exact list shows that it is withheld
    // from the administrator too.
    EXPECT_EQ(FolderNames(Window), QStringList({"Ärztliche Skizzen", "Shared Logos"}));
    // His own folder shows the user, a shared one the group.
    EXPECT_EQ(FolderItem(Window, "Ärztliche Skizzen")->data(0, Qt::UserRole + 1).toInt(), 14);
    EXPECT_EQ(FolderItem(Window, "Shared Logos")->data(0, Qt::UserRole + 1).toInt(), 13);
    // The first folder is current, its picture loaded.
    EXPECT_EQ(ImageIDs(Window), QStringList({"M1"}));
    SelectFolder(Window, "Shared Logos");
    EXPECT_EQ(ImageIDs(Window), QStringList({"S1"}));
    // The picture of 40 x 20 is scaled up by 2.4 to a width of 96, and the height follows in
    // proportion to 48.
    EXPECT_EQ(Window.Images().front()->Thumbnail.size(), QSize(96, 48));

    // The other's private picture is as unknown as a missing one, whoever holds its ID.
    TMemoryStream Stream;
    EXPECT_EQ(ErrorOf([&] { Window.GetBitmap(QStringLiteral("T1"), &Stream); }),
              "Exception: TfrmImageRepository: Image not found in repository!");
    // The stream comes back at position 0, so a caller can read it without rewinding. "BM" are the
    // two bytes each bitmap file starts with.
    Window.GetBitmap(QStringLiteral("S1"), &Stream);
    EXPECT_EQ(Stream.Position(), 0);
    EXPECT_TRUE(Stream.Bytes().startsWith("BM"));

    // Client SQL reaches no more: the tables are closed, the views filtered by the session.
    const auto Exec = [](const QString &Sql) {
        // Gives the text of the error the statement raised, or "no error" if it went through. Each
        // call uses a query of its own.
        return ErrorOf([&] {
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(Sql);
            Query.ExecSQL();
        });
    };
    // Counts by walking the rows, so what is counted is what the client receives.
    const auto Count = [](const QString &Sql) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(Sql);
        Query.Open();
        int Rows = 0;
        for (; !Query.Eof(); Query.Next())
            ++Rows;
        return Rows;
    };
    // The front desk's folder is asked for by its owner's ID and yields no row rather than an
    // error, so the query does not reveal that it exists.
    EXPECT_EQ(Count("SELECT * FROM ImgRepF WHERE UserID = 10"), 0);
    // Three pictures are stored; S1 and M1 are within reach and T1 is not.
    EXPECT_EQ(Count("SELECT * FROM ImgRepI"), 2);
    // The tables behind the views are refused by their plain name and also with the schema in
    // front, as the next line tries.
    EXPECT_NE(Exec("SELECT * FROM ImgRepFolders"), "no error");
    EXPECT_NE(Exec("UPDATE main.ImgRepImages SET ImgRepFolderID = 'MINE'"), "no error");
    // Taking the other's picture changes nothing; giving him one is refused.
    EXPECT_EQ(Exec("UPDATE ImgRepI SET ImgRepFolderID = 'MINE' WHERE ImgRepImageID = 'T1'"),
              "no error");
    // The update raised no error because the view held no row with that ID. The database has to be
    // asked to see that T1 did not move.
    EXPECT_EQ(StoredFolder("T1"), "THEIRS");
    // Here the row is within reach but the target folder is not, so the statement fails instead of
    // matching nothing.
    EXPECT_TRUE(Exec("UPDATE ImgRepI SET ImgRepFolderID = 'THEIRS' WHERE ImgRepImageID = 'S1'")
                    .contains("not one you may use"));
    EXPECT_TRUE(Exec("INSERT INTO ImgRepI (ImgRepImageID, ImgRepFolderID) VALUES ('X', 'THEIRS')")
                    .contains("not one you may use"));
    // Deleting through the view is refused altogether, even though it holds the user's own
    // pictures.
    EXPECT_NE(Exec("DELETE FROM ImgRepI"), "no error");
    EXPECT_EQ(StoredFolder("S1"), "SHARED");

    // The service's deletes keep to the same folders.
    TImageRepositorySvcClient Svc;
    EXPECT_TRUE(ErrorOf([&] {
                    Svc.ImageRepositorySvc()->DeleteImages(QStringLiteral("T1"));
                }).contains("not in the repository"));
    EXPECT_TRUE(ErrorOf([&] {
                    Svc.ImageRepositorySvc()->FolderDelete(QStringLiteral("THEIRS"));
                }).contains("not in the repository"));
    // All or nothing: one of them unknown, none goes.
    EXPECT_TRUE(ErrorOf([&] {
                    Svc.ImageRepositorySvc()->DeleteImages(QStringLiteral("S1,T1"));
                }).contains("not in the repository"));
    // All three pictures of SetUp are still there, S1 included, which the last call named together
    // with an unknown one.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages").value(0), "3");

    // Logs the administrator out and destroys his window, so Window must not be used from here on.
    // The stream is the test's own and remains usable.
    LogInAsFrontDesk();
    TTestImageRepository &Theirs = Open();
    EXPECT_EQ(FolderNames(Theirs), QStringList({"Front Desk Forms", "Shared Logos"}));
    EXPECT_EQ(ErrorOf([&] { Theirs.GetBitmap(QStringLiteral("M1"), &Stream); }),
              "Exception: TfrmImageRepository: Image not found in repository!");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ImageRepository, WithoutFoldersOrPicturesTheWindowSaysSoAndOffersOnlyWhatApplies) {
    // Without a column list the values follow the order of the table: ID, name and owner, where
    // owner 0 means shared.
    Db.Exec(QStringLiteral("INSERT INTO ImgRepFolders VALUES ('EMPTY', 'Empty', 0)"));
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    SelectFolder(Window, "Empty");
    EXPECT_TRUE(Window.lblNoImages->isVisible());
    EXPECT_FALSE(Window.lblLoading->isVisible());
    EXPECT_FALSE(Window.itmCopy->isEnabled());
    EXPECT_FALSE(Window.itmDeleteImage->isEnabled());
    EXPECT_FALSE(Window.itmViewFullSize->isEnabled());
    EXPECT_TRUE(Window.itmEditFolder->isEnabled());

    // Nothing on the clipboard: a message, nothing stored.
    QGuiApplication::clipboard()->clear();
    // Queued before the paste, which opens the message box and waits in it.
    AnswerBox();
    Window.itmPaste->trigger();
    EXPECT_EQ(Boxes, QStringList({"The clipboard does not contain a picture that can be pasted."}));
    // A picture on it is stored in the folder.
    QGuiApplication::clipboard()->setImage(Filled(12, 6, qRgb(1, 2, 3)));
    // No answer is queued this time: with a picture on the clipboard the window has nothing to
    // say.
    Window.itmPaste->trigger();
    ASSERT_EQ(Window.Images().size(), 1u);
    EXPECT_FALSE(Window.lblNoImages->isVisible());
    EXPECT_TRUE(Window.itmCopy->isEnabled());

    // The rows go behind the window's back, so it still shows the folder and its picture until it
    // is told to refresh.
    Db.Exec(QStringLiteral("DELETE FROM ImgRepImages"));
    Db.Exec(QStringLiteral("DELETE FROM ImgRepFolders"));
    Window.itmRefreshFolder->trigger();
    EXPECT_TRUE(Window.lblNoFolders->isVisible());
    // The comparison is exact, including the space at the end of the label's text.
    EXPECT_EQ(Window.lblNoFolders->text(), "There are no image folders. ");
    EXPECT_FALSE(Window.pnlImages->isVisible());
    EXPECT_FALSE(Window.itmEditFolder->isEnabled());
    EXPECT_FALSE(Window.itmDeleteFolder->isEnabled());
    EXPECT_TRUE(Window.Images().empty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- pictures in and out ---------------------------------------------------------------------

TEST_F(ImageRepository, AJpegFromAFileIsStoredAsABitmapAndOtherFilesAddNothing) {
    QTemporaryDir Folder;
    // The file is closed when the lambda returns, so its content is on disk before the window
    // opens it. The result is the full path.
    const auto Write = [&](const char *Name, const QByteArray &Bytes) {
        QFile File(Folder.filePath(QLatin1String(Name)));
        File.open(QIODevice::WriteOnly);
        File.write(Bytes);
        return File.fileName();
    };
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    SelectFolder(Window, "Shared Logos");
    // The extension is in capitals on purpose: the kind of file has to be recognised whatever the
    // case.
    Window.PictureFile =
        Write("Praxis-Logo.JPG", Encoded(Filled(30, 20, qRgb(9, 99, 199)), "JPEG"));
    Window.itmLoad->trigger();
    ASSERT_EQ(Window.Images().size(), 2u);
    // A new picture is appended, so the last entry is the one just added. The window gives it an
    // ID of 32 characters.
    const QString Added = Window.Images().back()->ImgRepImageID;
    EXPECT_EQ(Added.size(), 32);
    QSqlQuery Row = Db.Exec(QStringLiteral("SELECT ImgRepImage, ImgRepImageName, ImgRepFolderID "
                                           "FROM ImgRepImages WHERE ImgRepImageID = '%1'")
                                .arg(Added));
    ASSERT_TRUE(Row.next());
    // Read from the file, past the window, to show that the conversion from JPEG happened before
    // the picture was stored.
    const QByteArray Stored = Row.value(0).toByteArray();
    EXPECT_EQ(Row.value(1).toString(), "");
    EXPECT_EQ(Row.value(2).toString(), "SHARED");
    EXPECT_TRUE(Stored.startsWith("BM"));
    TMemoryStream Stream;
    Window.GetBitmap(Added, &Stream);
    EXPECT_TRUE(Stream.Bytes().startsWith("BM"));
    // Only the size is compared, because JPEG does not keep colours exactly.
    EXPECT_EQ(QImage::fromData(Stream.Bytes(), "BMP").size(), QSize(30, 20));

    // Another kind of file adds nothing and says nothing.
    Window.PictureFile = Write("logo.png", Encoded(Filled(4, 4, qRgb(0, 0, 0)), "PNG"));
    Window.itmLoad->trigger();
    EXPECT_EQ(Window.Images().size(), 2u);
    // A damaged picture and one whose header claims a huge size are refused with a message.
    Window.PictureFile = Write("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really", 15));
    // The file has the extension and the first bytes of a JPEG but text after them, so the failure
    // comes from decoding and not from the check of the extension.
    Window.itmLoad->trigger();
    QByteArray Huge = Encoded(Filled(2, 2, qRgb(0, 0, 0)), "BMP");
    // A bitmap header keeps width and height as 32-bit little-endian numbers at offsets 18 and 22.
    // The file holds 2 x 2 pixels but claims 12000 x 12000, which at four bytes a pixel would need
    // 576 MB, so the size has to be judged before the pixels are read.
    qToLittleEndian<qint32>(12000, Huge.data() + 18);
    qToLittleEndian<qint32>(12000, Huge.data() + 22);
    Window.PictureFile = Write("huge.bmp", Huge);
    Window.itmLoad->trigger();
    // Two messages for three files: the PNG left none.
    EXPECT_EQ(Caught.Messages,
              QStringList({"The image could not be read: it is not a picture.",
                           "The picture is too large to be loaded (12000 x 12000 pixels)."}));
    Caught.Messages.clear();
    EXPECT_EQ(Window.Images().size(), 2u);
    // The three pictures of SetUp and the JPEG; none of the refused files left a row.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages").value(0), "4");

    // A bitmap dropped on the thumbnails is added too.
    auto *Dropped = new TBitmapToImgRepDragObj;
    Dropped->Bitmap = Filled(5, 5, qRgb(5, 5, 5));
    // The drag object carries the bitmap itself and no stored image, so the drop adds a picture
    // instead of moving one.
    DropOn(Window.imgThumbnails->viewport(), QPoint(5, 5), Dropped);
    delete Dropped;
    EXPECT_EQ(Window.Images().size(), 3u) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The scan menu lists the workstation's settings; a scan is added as a bitmap. The system's test
// scanner stands in for a real one.
TEST_F(ImageRepository, TheScanMenuListsTheSettingsAndAScanIsAddedAsABitmap) {
    const TTestScanner Scanner;
    // The scan manager below gets a pointer to this list, so the list has to outlive it. It does,
    // because the manager is replaced again before the test ends.
    TZOLTScannerSettingListMemory Settings;
    TZOLTScannerSetting *Logo = Settings.AddNew();
    // A single & in a menu text would mark a shortcut letter and vanish, so the menu has to double
    // it, as the expected entry shows.
    Logo->ScanSettingName = QStringLiteral("Logo & Stempel");
    TTestScanner::SetUp(*Logo);
    LogInAsAdmin();
    // The program's scan manager is set aside, not destroyed, and is put back at the end of the
    // test.
    std::unique_ptr<TObject> Kept = std::exchange(KelvaAppGlobals()->ScanManager,
                                                  std::make_unique<TZOLTScanManager>(&Settings));
    {
        TTestImageRepository &Window = Open();
        SelectFolder(Window, "Ärztliche Skizzen");
        QStringList Entries;
        for (QAction *A : Window.itmScan->actions())
            Entries << (A->isSeparator() ? QStringLiteral("-") : A->text());
        // One entry per setting, then a separator, then the entry for managing the settings, which
        // stands there whatever the list holds.
        EXPECT_EQ(Entries, QStringList({"Logo && Stempel", "-", "Manager Scanner Settings"}));
        Window.itmScan->actions().value(0)->trigger();
        ASSERT_EQ(Window.Images().size(), 2u) << Caught.Messages.join(u'\n').toStdString();
        // The condition on the folder makes the query fail to find a scan that was stored anywhere
        // but in the selected folder.
        QSqlQuery Row = Db.Exec(QStringLiteral("SELECT ImgRepImage FROM ImgRepImages WHERE "
                                               "ImgRepImageID = '%1' AND ImgRepFolderID = 'MINE'")
                                    .arg(Window.Images().back()->ImgRepImageID));
        ASSERT_TRUE(Row.next());
        const QByteArray Stored = Row.value(0).toByteArray();
        EXPECT_TRUE(Stored.startsWith("BM"));
        const QImage Scanned = QImage::fromData(Stored, "BMP");
        EXPECT_EQ(Scanned.width(), 200);
        EXPECT_NEAR(Scanned.height(), 100, 3) << "the test scanner rounds its lines";
        // The window was opened with the test's scan manager in place, so it goes before that
        // manager does.
        Windows.clear();
    }
    KelvaAppGlobals()->ScanManager = std::move(Kept);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ImageRepository, ANullPictureIsSkippedAndTheSelectedThumbnailDeletesThatVeryImage) {
    // Together with S1 these rows give the shared folder five pictures: three good ones, one NULL
    // and one that cannot be decoded.
    AddImage("S2", "SHARED", Filled(6, 6, qRgb(1, 1, 1)));
    Db.Exec(QStringLiteral("INSERT INTO ImgRepImages VALUES ('S0', 'SHARED', '', NULL)"));
    AddImage("S3", "SHARED", Filled(7, 7, qRgb(2, 2, 2)));
    // A damaged row is left out as well, the others shown.
    Db.Exec(QStringLiteral("INSERT INTO ImgRepImages VALUES ('SX', 'SHARED', '', X'00FF00')"));
    LogInAsAdmin();
    // Makes the server's events arrive within about 20 ms, which the deletion by another session
    // below depends on.
    ZOLTEventDirector()->SetPollIntervalInMS(20);
    ZOLTEventDirector()->SetActive(true);
    TTestImageRepository &Window = Open();
    TTestImageRepository &Other = Open();
    SelectFolder(Window, "Shared Logos");
    SelectFolder(Other, "Shared Logos");
    const QStringList Listed = ImageIDs(Window);
    // S1, S2 and S3. The two unusable rows are missing from the image list and from the thumbnails
    // alike, since a gap in just one of them would shift the rows against each other.
    ASSERT_EQ(Listed.size(), 3);
    EXPECT_EQ(Window.imgThumbnails->count(), 3);
    EXPECT_FALSE(Listed.contains("S0"));
    EXPECT_FALSE(Listed.contains("SX"));

    // The thumbnail clicked is the image deleted, in both windows.
    const int Row = int(Listed.indexOf("S2"));
    // The row was found by ID in the image list and is used here in the thumbnails, so the click
    // hits S2 only if both run in step.
    QListWidgetItem *Item = Window.imgThumbnails->item(Row);
    QTest::mouseClick(Window.imgThumbnails->viewport(), Qt::LeftButton, {},
                      Window.imgThumbnails->visualItemRect(Item).center());
    ASSERT_EQ(Window.SelectedImage()->ImgRepImageID, "S2");
    // Answers No first: the question is asked once and the picture stays.
    Window.AnswerYes = false;
    Window.itmDeleteImage->trigger();
    EXPECT_EQ(Window.Questions, 1);
    EXPECT_EQ(ImageIDs(Window).size(), 3);
    Window.AnswerYes = true;
    Window.itmDeleteImage->trigger();
    // S0 and SX are still stored: a row that cannot be shown is left alone and not cleared away.
    EXPECT_EQ(Db.Rows("SELECT ImgRepImageID FROM ImgRepImages WHERE ImgRepFolderID = 'SHARED' "
                      "ORDER BY 1"),
              QStringList({"S0", "S1", "S3", "SX"}));
    EXPECT_FALSE(ImageIDs(Window).contains("S2"));
    EXPECT_EQ(Window.imgThumbnails->count(), 2);
    // No wait stands before this check: the second window has to be right as soon as the delete
    // returns.
    EXPECT_EQ(ImageIDs(Other), ImageIDs(Window));

    // Deleted by another session: the server's event takes exactly that thumbnail from every
    // open window.
    LocalServerLogin::TSession Elsewhere(Server);
    // Uses a connection of its own and not the program's session, so the windows can learn of it
    // only from the server.
    CoImageRepositorySvc::Create(Elsewhere.Message, Elsewhere.Channel)
        ->DeleteImages(QStringLiteral("S3"));
    ASSERT_TRUE(WaitFor([&] { return !ImageIDs(Other).contains("S3"); }));
    EXPECT_EQ(ImageIDs(Window), QStringList({"S1"}));
    EXPECT_EQ(ImageIDs(Other), QStringList({"S1"}));
    EXPECT_EQ(Window.imgThumbnails->count(), 1);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ImageRepository, APictureDroppedOnItsOwnFolderStaysOnAnotherMovesAndShowsThatFolder) {
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    SelectFolder(Window, "Shared Logos");
    // Pressed and moved 15 pixels: the drag starts (the offscreen platform ends it at once).
    QListWidgetItem *Item = Window.imgThumbnails->item(0);
    const QPoint At = Window.imgThumbnails->visualItemRect(Item).center();
    QTest::mousePress(Window.imgThumbnails->viewport(), Qt::LeftButton, {}, At);
    // Built by hand so that the event carries the held left button. It lies 16 pixels to the right
    // of the press, far enough to count as a drag.
    QMouseEvent Move(QEvent::MouseMove, QPointF(At + QPoint(16, 0)),
                     Window.imgThumbnails->viewport()->mapToGlobal(QPointF(At + QPoint(16, 0))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Window.imgThumbnails->viewport(), &Move);
    QTest::mouseRelease(Window.imgThumbnails->viewport(), Qt::LeftButton, {}, At);

    // The simulated drag leaves nothing to inspect, so the object a drag carries is asked for
    // directly. S1 is the one picture in the folder.
    std::unique_ptr<TImgRepDragObj> Dragged = Window.NewDragObject();
    ASSERT_NE(Dragged, nullptr);
    EXPECT_EQ(Dragged->ImgRepImage->ImgRepImageID, "S1");
    // The drop target fetches the full picture through the drag object.
    TMemoryStream Stream;
    Dragged->ImgRep->GetBitmap(Dragged->ImgRepImage->ImgRepImageID, &Stream);
    EXPECT_TRUE(Stream.Bytes().startsWith("BM"));

    QTreeWidgetItem *Shared = FolderItem(Window, "Shared Logos");
    // Dropped on the folder it already lies in: nothing is stored and the current folder stays.
    DropOn(Window.tlsFolders->viewport(), Window.tlsFolders->visualItemRect(Shared).center(),
           Dragged.get());
    EXPECT_EQ(StoredFolder("S1"), "SHARED");
    EXPECT_EQ(Window.tlsFolders->currentItem(), Shared);

    QTreeWidgetItem *Mine = FolderItem(Window, "Ärztliche Skizzen");
    DropOn(Window.tlsFolders->viewport(), Window.tlsFolders->visualItemRect(Mine).center(),
           Dragged.release());
    EXPECT_EQ(StoredFolder("S1"), "MINE") << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Window.tlsFolders->currentItem(), Mine);
    // Sorted because this test is about which pictures the folder holds, not about their order.
    QStringList Shown = ImageIDs(Window);
    Shown.sort();
    EXPECT_EQ(Shown, QStringList({"M1", "S1"}));

    // The full size in its own window, captioned as the repository.
    Window.imgThumbnails->setCurrentRow(int(ImageIDs(Window).indexOf("S1")));
    // The picture is selected again first, because the drop changed the folder and with it the
    // thumbnails.
    Window.itmViewFullSize->trigger();
    auto *Magnify = OpenWindow<TfrmDBImageMagnify>();
    ASSERT_NE(Magnify, nullptr);
    EXPECT_EQ(Magnify->Caption(), Window.Caption());
    delete Magnify;
    Window.itmCopy->trigger();
    // 40 x 20 is the stored picture; the thumbnail on screen is 96 x 48, so the copy was not taken
    // from there.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 20));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- folders ---------------------------------------------------------------------------------

TEST_F(ImageRepository, AFolderSavedForAllUsersReloadsTheOtherWindowsAndOnlyOneOfHisMayBeSaved) {
    // The front desk hears of the shared folder and of its turning private, never more.
    TImgRepClient FrontDesk(
        Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    TTestImageRepository &Other = Open();
    Window.itmAddFolder->trigger();
    auto *Editor = OpenWindow<TfrmImageRepositoryFolderEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->rdoOnlyUser->isChecked());
    FocusAndType(Editor->edtImgRepFolderName, QStringLiteral("Röntgen Vorlagen"));
    QTest::mouseClick(Editor->rdoGlobal, Qt::LeftButton);
    ASSERT_TRUE(Editor->rdoGlobal->isChecked());
    // Saving and closing may destroy the editor, and the plain pointer would not tell. The
    // QPointer turns null, and a hidden window counts as closed too.
    const QPointer<TfrmImageRepositoryFolderEditor> Watched(Editor);
    Editor->bbnSaveAndClose->Click();
    ASSERT_TRUE(WaitFor([&] { return !Watched || !Watched->isVisible(); }));
    // The owner and the length of the ID in one value: 0 for a folder shared by all, and an ID of
    // 32 characters.
    EXPECT_EQ(Db.Rows("SELECT UserID || '/' || length(ImgRepFolderID) FROM ImgRepFolders "
                      "WHERE ImgRepFolderName = 'Röntgen Vorlagen'"),
              QStringList({"0/32"}));
    // The other window reloads once the save is over.
    EXPECT_TRUE(WaitFor([&] { return FolderNames(Other).contains("Röntgen Vorlagen"); }));
    EXPECT_EQ(FolderNames(Window), FolderNames(Other));

    // Only me again, by the editor of the folder: stored as his.
    const QString FolderID =
        Db.Rows("SELECT ImgRepFolderID FROM ImgRepFolders WHERE UserID = 0 AND "
                "ImgRepFolderName = 'Röntgen Vorlagen'")
            .value(0);
    // The listening client was connected before the folder was created, so exactly this one event
    // is expected. Each poll gives what has arrived since the one before.
    EXPECT_EQ(FrontDesk.Poll(), QStringList({"folder " + FolderID + " Röntgen Vorlagen shared"}));
    EditImageRepositoryFolder(FolderID);
    // Assigned again because the pointer from the first editor is no longer valid.
    Editor = OpenWindow<TfrmImageRepositoryFolderEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->rdoGlobal->isChecked());
    // Asked again, the open editor comes forward.
    EditImageRepositoryFolder(FolderID);
    EXPECT_EQ(OpenWindows<TfrmImageRepositoryFolderEditor>().size(), 1);
    QTest::mouseClick(Editor->rdoOnlyUser, Qt::LeftButton);
    // A name the server refuses shows at the name field, nothing stored.
    Editor->edtImgRepFolderName->selectAll();
    QTest::keyClick(Editor->edtImgRepFolderName, Qt::Key_Delete);
    Editor->bbnSave->Click();
    // Checked with ASSERT because the next lines take balloon 0, which has to exist.
    ASSERT_GT(Editor->bhmZOLT->Count(), 0);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryCaption(), "Problem");
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(), "A folder needs a name.");
    // The choice of "only me" was part of the refused save, so the owner in the database is still
    // 0.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT UserID FROM ImgRepFolders WHERE ImgRepFolderID = "
                                     "'%1'")
                          .arg(FolderID)),
              QStringList({"0"}));
    FocusAndType(Editor->edtImgRepFolderName, QStringLiteral("Meine Vorlagen"));
    Editor->bbnSave->Click();
    // Owner and name are joined into one value, so that an administrator with ID 1 gives "1Meine
    // Vorlagen". Both changes went in with one save.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT UserID || ImgRepFolderName FROM ImgRepFolders "
                                     "WHERE ImgRepFolderID = '%1'")
                          .arg(FolderID)),
              QStringList({QString::number(Admin) + "Meine Vorlagen"}));
    EXPECT_EQ(FrontDesk.Poll(), QStringList({"folder " + FolderID + " Meine Vorlagen own"}));
    // The text is typed behind the name already there, so the folder is saved a second time while
    // it is private.
    FocusAndType(Editor->edtImgRepFolderName, QStringLiteral("!"));
    Editor->bbnSave->Click();
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT ImgRepFolderName FROM ImgRepFolders WHERE "
                                     "ImgRepFolderID = '%1'")
                          .arg(FolderID)),
              QStringList({"Meine Vorlagen!"}));
    // The folder was already private before this save, so the front desk no longer hears of it,
    // not even of its new name.
    EXPECT_TRUE(FrontDesk.Poll().isEmpty());
    // The editor has to be closed first, since opening the folder again would otherwise only bring
    // it forward.
    Editor->Cancel(true);

    // The server keeps a user to the shared folders and his own, whatever the table says.
    EditImageRepositoryFolder(FolderID);
    Editor = OpenWindow<TfrmImageRepositoryFolderEditor>();
    ASSERT_NE(Editor, nullptr);
    // The editor's two choices cannot name another user, so the owner is written into the table
    // directly to see the server's own check.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(FrontDeskID);
    EXPECT_TRUE(
        ErrorOf([&] { Editor->Save(false, false, false); }).contains("belongs to another user"));
    // The refused save left the administrator as the owner.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT UserID FROM ImgRepFolders WHERE ImgRepFolderID = "
                                     "'%1'")
                          .arg(FolderID)),
              QStringList({QString::number(Admin)}));
    Editor->Cancel(true);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ImageRepository, DeletingAFolderTakesItsPicturesAndClosesItsEditor) {
    LogInAsAdmin();
    TTestImageRepository &Window = Open();
    EditImageRepositoryFolder(QStringLiteral("MINE"));
    // Held by QPointer because the deletion below closes this editor from outside, and it may be
    // destroyed.
    const QPointer<TfrmImageRepositoryFolderEditor> Editor =
        OpenWindow<TfrmImageRepositoryFolderEditor>();
    ASSERT_FALSE(Editor.isNull());
    SelectFolder(Window, "Ärztliche Skizzen");
    // First the question is answered No, and the folder has to survive that.
    AnswerBox(false);
    Window.itmDeleteFolder->trigger();
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepFolders WHERE ImgRepFolderID = 'MINE'"),
              QStringList({"1"}));
    AnswerBox();
    Window.itmDeleteFolder->trigger();
    // Waits until the queued answers have been used up, since the results below depend on the
    // second box having been answered.
    ASSERT_TRUE(WaitFor([&] { return Driver.Done(); }));
    EXPECT_EQ(Boxes.size(), 2);
    // value(1) gives an empty text if there was no second box, so the check fails instead of
    // reading past the end.
    EXPECT_TRUE(Boxes.value(1).startsWith("Deleting this folder will also delete"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepFolders WHERE ImgRepFolderID = 'MINE'"),
              QStringList({"0"}));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ImgRepImages WHERE ImgRepFolderID = 'MINE'"),
              QStringList({"0"}));
    // The editor and the folder list are followed with waits, because both may change only after
    // the menu action has returned.
    ASSERT_TRUE(WaitFor([&] { return Editor.isNull() || !Editor->isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return FolderNames(Window) == QStringList({"Shared Logos"}); }));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- the main toolbar ------------------------------------------------------------------------

TEST_F(ImageRepository, TheToolbarItemDocksTheWindowInTheSiteAndFreesIt) {
    LogInAsAdmin();
    const auto Instance =
        MainPlugIn()->CreateInstance(QLatin1String(ZOLTPlugInItemTypes::MainMenuToolbar),
                                     QStringLiteral("B3764492284848D5B24516D8F18F16B5"), QString());
    TInterfacePtr<IZOLTPlugInItemDockItemIntf> Dock;
    ASSERT_TRUE(Supports(Instance, Dock));
    QWidget Site;
    // Prepare puts the window into the site. It does not come from Open(), so the fixture does not
    // own it, and FreePanel below is what destroys it.
    Dock->Prepare(&Site);
    auto *Window = qobject_cast<TfrmImageRepository *>(Dock->GetWinControl());
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->parentWidget(), &Site);
    // The host hands its pass object over: the window sets its menu entry.
    TZOLTPlugInItem Item;
    TZOLTPlugInItemDockItemPassObj PassObj;
    // The item comes back as the first argument of UpdateUI, where the test compares it by
    // address.
    PassObj.LinkedItem = &Item;
    QStringList Entries;
    // Stands in for the host's side. It refers to Item and Entries on the stack, so it must not be
    // called after the test ends. Each call leaves one line, with truth values written as 1 or 0.
    PassObj.UpdateUI = [&](TZOLTPlugInItem *For, const QString &Caption, bool Visible, bool Enabled,
                           bool Checked) {
        Entries << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(For == &Item)
                       .arg(Caption)
                       .arg(Visible)
                       .arg(Enabled)
                       .arg(Checked);
    };
    Dock->Init(&PassObj);
    // Read from the left: the linked item was meant, its caption, then visible, enabled and
    // checked. One entry means Init reported exactly once.
    EXPECT_EQ(Entries, QStringList({"1 Image Repository 1 1 1"}));
    EXPECT_EQ(FolderNames(*Window), QStringList({"Ärztliche Skizzen", "Shared Logos"}));
    // Window points to a destroyed object from here on, so the check asks the site for a child
    // instead of using the pointer.
    Dock->FreePanel();
    EXPECT_EQ(Site.findChild<TfrmImageRepository *>(), nullptr);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- a folder larger than one message ----------------------------------------------------------

TEST_F(ImageRepository, AFolderBeyondOneMessageIsReadInPagesEachUnderTheLimit) {
    // Noise does not deflate: each picture weighs its 30,000 bytes on the wire.
    QRandomGenerator Noise(87);
    // Starts with the picture SetUp put into the folder. The list is later compared as a whole, so
    // the order counts and a picture lost or read twice between pages would show.
    QStringList Added{"M1"};
    for (int I = 0; I < 6; ++I) {
        // Stored as a bitmap with three bytes a pixel, 100 x 100 gives the 30,000 bytes, plus a
        // small header.
        QImage Picture(100, 100, QImage::Format_RGB32);
        for (int Y = 0; Y < Picture.height(); ++Y)
            for (int X = 0; X < Picture.width(); ++X)
                Picture.setPixel(X, Y, Noise.generate() | 0xFF000000u);
        const QByteArray ID = "P" + QByteArray::number(I);
        AddImage(ID.constData(), "MINE", Picture);
        Added << QString::fromLatin1(ID);
    }
    LogInAsAdmin();
    // The limit belongs to the channel of the running session, so that channel has to be there
    // before the test can lower it.
    auto *Globals = dynamic_cast<TZOLTGlobalsMW *>(ZOLTGlobals());
    ASSERT_TRUE(Globals && Globals->TCPChannel());
    TTestImageRepository &Window = Open();
    // A message limit of 100,000 bytes in place of 64 MB: the folder's 180,000 do not fit.
    Globals->TCPChannel()->SetMaxMessageSize(100000);
    // Two pictures fit into a page of 65,000 bytes. Even a page that ran over by one more picture
    // would come to about 95,000, still under the message limit.
    Window.SetPageBytes(65000);
    // Open() had already loaded the first folder before the limits were set. Going to another
    // folder and back makes the window read it again under them.
    SelectFolder(Window, QStringLiteral("Shared Logos"));
    SelectFolder(Window, QStringLiteral("Ärztliche Skizzen"));
    EXPECT_EQ(ImageIDs(Window), Added);
    // M1 and the six added pictures.
    EXPECT_EQ(Window.imgThumbnails->count(), 7);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    // In one page the answer passes the limit and the folder cannot be read.
    Window.SetPageBytes(qint64(1) << 40);
    EXPECT_FALSE(ErrorOf([&] { Window.LoadImages(); }).isEmpty());
    // Puts the usual limit back, because TearDown still logs out over this channel.
    Globals->TCPChannel()->SetMaxMessageSize(64 * 1024 * 1024);
}
