// The server's update panels, the import and the unit and laboratory exports, driven as a
// person does against a real server: clicks, the dialogs answered as they come.

#include "uDataUpdatesManager.h"
#include "uImport.h"
#include "uQuestDataDump.h"
#include "uUnitsExport.h"
#include "uZOLTServerAdmin.h"

#include "MainLoginTestSupport.h"
#include "ZOLTLoginTestSupport.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "uZOLTAppUpdateSignature.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTEventDirector.h"
#include "uZOLTLongProcessQueueSvcClient.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "KelStatus.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DBClient.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "LocalServerSettings.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The enabled check comes first because a disabled button ignores the mouse and the test would
// only fail later, at some unrelated expectation. The assertion leaves this helper only; the
// calling test goes on with the failure recorded.
void Click(QPushButton *Button) {
    ASSERT_TRUE(Button->isEnabled()) << Button->text().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton);
}

// A file that cannot be opened gives an empty array rather than an error, so a comparison with
// non-empty expected bytes fails with a plain mismatch.
QByteArray FileBytes(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Replaces the whole file, so the same call both creates a package and overwrites it later. The
// bytes are flushed when File goes out of scope, before the caller can sign or upload them.
void WriteTestFile(const QString &Path, const QByteArray &Bytes) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(Bytes);
}

class ServerUpdatesAndExports : public ::testing::Test {
protected:
    // The login answers are given to the driver before Login() runs, because the dialog is
    // answered while that call is still in progress. Each test therefore starts logged in as
    // admin, with events being polled.
    void SetUp() override {
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        AnswerProgramLogin(Driver, QStringLiteral("admin"),
                           LocalServerLogin::AdministratorPassword(Server));
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
        // The program polls the events once logged in; the test session does not.
        TZOLTEventDirector *Director = ZOLTEventDirector();
        ASSERT_NE(Director, nullptr);
        // Status changes of long processes reach the panels through these polls, so a short
        // interval keeps the WaitFor calls in the tests brief.
        Director->SetPollIntervalInMS(20);
        Director->SetActive(true);
    }
    // Runs even when SetUp stopped at a failed assertion, so nothing here may assume a main form
    // or a completed login. Windows go first and the session last, so that no form outlives the
    // login it works with.
    void TearDown() override {
        if (HasFailure())
            std::cerr << Server.ErrorOutput().right(3000).toStdString() << std::endl;
        // Deleting one form can destroy another that it owns. The QPointer then reads as null, and
        // the check keeps the loop from deleting the same form twice. Main is left out because it
        // is deleted separately below.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        // The application lets go of the main form before it is deleted, so it never holds a
        // pointer to a destroyed window. Main is null in tests that did not call MakeMainForm, and
        // deleting null does nothing.
        Application().SetMainForm(nullptr);
        delete Main;
        // Events still queued by the closing windows are handled while the session is there.
        Application().ProcessMessages();
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    // The next framework box: its message kept, answered Yes (or OK).
    void AnswerBox(bool Yes = true) {
        // The answer must be queued before the click that opens the box, since that click returns
        // only after the box is closed. The message lands in Boxes, in the order the boxes came.
        Driver.Then("TfrmMessageBox", [this, Yes](QWidget *Window) {
            auto *Box = qobject_cast<TfrmMessageBox *>(Window);
            Boxes << Box->lblMessage1->text();
            // Yes is clicked only when wanted and shown, otherwise No if it is shown, otherwise
            // OK. A plain notice with just an OK button is thus closed by AnswerBox() and
            // AnswerBox(false) alike.
            if (Yes && Box->bbnYes->isVisible())
                Box->bbnYes->Click();
            else if (Box->bbnNo->isVisible())
                Box->bbnNo->Click();
            else
                Box->bbnOk->Click();
        });
    }
    // The next file dialog: the path chosen, or the dialog cancelled.
    void AnswerFileDialog(const QString &Path) {
        // Like AnswerBox, this has to be queued before the action that opens the dialog. The title
        // is kept in Dialogs even when the dialog is then cancelled.
        Driver.Then("QFileDialog", [this, Path](QWidget *Window) {
            auto *Dialog = qobject_cast<QFileDialog *>(Window);
            Dialogs << Dialog->windowTitle();
            // An empty path stands for Cancel, so AnswerFileDialog(QString()) is the way to test a
            // person backing out.
            if (Path.isEmpty()) {
                Dialog->reject();
                return;
            }
            // Typed into the name box and confirmed with Enter, as a person does.
            auto *Name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(Name, nullptr);
            Name->setText(Path);
            QTest::keyClick(Name, Qt::Key_Return);
        });
    }
    // Writes straight into the server's database file while the server is running, without going
    // through the logged-in session.
    void Setting(const char *Name, const QString &Value) {
        SetServerSetting(Server.DatabaseFile(), QLatin1String(Name), Value);
    }
    // A signed server version 9.0 in the update folder, the key named in the settings.
    void OfferSignedVersion(const QByteArray &Package = QByteArrayLiteral("server package 9.0")) {
        // The folder named in the settings is the parent, \"updates\"; the release type picks the
        // subfolder, here \"release\". An offer made here is found only while the panel's type is
        // \"release\".
        const QString Folder = Temp.filePath(QStringLiteral("updates/release"));
        ASSERT_TRUE(QDir().mkpath(Folder));
        WriteTestFile(Folder + QStringLiteral("/version.txt"), "9.0\n");
        const QString PackageFile = Folder + QStringLiteral("/server.zip");
        WriteTestFile(PackageFile, Package);
        const QString Private = Temp.filePath(QStringLiteral("update.key"));
        const QString Public = Temp.filePath(QStringLiteral("UPDATEKEY.PEM"));
        // The key pair is made once per temporary folder, so a second offer in the same test is
        // signed with the key the settings already name.
        if (!QFile::exists(Public))
            ZOLTAppUpdateSignature::GenerateKeyPair(Private, Public);
        // Signing reads the package from disk, so it has to come after the package was written.
        // Any later change to the package leaves this signature not matching.
        WriteTestFile(ZOLTAppUpdateSignature::SignatureFileOf(PackageFile),
                      ZOLTAppUpdateSignature::SignFile(PackageFile, Private));
        Setting("ServerUpdateFolder", Temp.filePath(QStringLiteral("updates")));
        Setting("ServerUpdatePublicKeyFile", Public);
        // A small delay lets an update run to its end quickly. A test that needs a longer one must
        // set it after this method, which would otherwise overwrite it.
        Setting("ServerUpdateStepDelay", QStringLiteral("5"));
    }
    // The folder lies beside the database and takes its name without the last suffix: \"kv.db\"
    // gives \"kv-server-updates\", and \"kv.test.db\" gives \"kv.test-server-updates\".
    QString StagingFolder() const {
        const QFileInfo Db(Server.DatabaseFile());
        return Db.dir().filePath(Db.completeBaseName() + QStringLiteral("-server-updates"));
    }
    // The panel is really shown, because isVisible() on its buttons is false for as long as the
    // window itself is hidden. The caller owns the panel, which is gone before TearDown runs.
    std::unique_ptr<TfrmServerUpdatesAdmin> OpenUpdatesPanel() {
        auto Panel = std::make_unique<TfrmServerUpdatesAdmin>(nullptr);
        Panel->DoInit();
        Panel->show();
        return Panel;
    }
    // For the tests whose windows need an MDI main form to live in. It stays until TearDown
    // deletes it.
    void MakeMainForm() {
        Main = TForm::CreateForm<TForm>(&Owner);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1000, 700);
        Application().SetMainForm(Main);
        Main->Show();
    }

    // Declared first and so destroyed last: the server outlives the session and every other member
    // that talks to it.
    LocalServerFixture Server;
    QTemporaryDir Temp;
    // Collects exceptions that reach the application instead of the test. Most tests end by
    // expecting it to be empty, so an error swallowed by the event loop still fails them.
    TCaughtExceptions Caught;
    TModalDriver Driver;
    // Messages of the answered boxes, oldest first. They pile up over a whole test, so a test that
    // compares the full list in several rounds must clear it between them.
    QStringList Boxes;
    QStringList Dialogs;
    std::unique_ptr<TLoginTestSession> Session;
    TComponent Owner;
    TForm *Main = nullptr;
};

// -- server updates

TEST_F(ServerUpdatesAndExports, ASignedVersionIsCheckedAppliedToCompleteAndThenIsTheCurrentOne) {
    OfferSignedVersion();
    const auto Panel = OpenUpdatesPanel();
    EXPECT_EQ(Panel->lblStatus->text(),
              "Click the \"Check\" button to check for application update.");
    EXPECT_EQ(Panel->cbxReleaseType->currentText(), "release");
    // The release type is locked until a person goes through Change and its question.
    EXPECT_FALSE(Panel->cbxReleaseType->isEnabled());
    Click(Panel->btnCheck);
    EXPECT_EQ(Panel->lblStatus->text(), "New version available: 9.0");

    AnswerBox();
    Click(Panel->btnUpdate);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("You are about to update the ENTIRE application"));
    // The click returns as soon as the process has been started, so the running state can be
    // checked here before the wait for its end.
    EXPECT_FALSE(Panel->LongProcessID().isEmpty());
    EXPECT_TRUE(Panel->btnCancel->isVisible());
    EXPECT_FALSE(Panel->btnUpdate->isVisible());
    EXPECT_FALSE(Panel->btnCheck->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return Panel->lblStatus->text() == "Complete"; }))
        << Panel->lblStatus->text().toStdString();
    // The bar goes back to 0 at completion, so a value of 100 is not what marks a finished update.
    EXPECT_EQ(Panel->pbProgress->value(), 0);
    EXPECT_TRUE(Panel->LongProcessID().isEmpty());
    EXPECT_TRUE(Panel->btnUpdate->isVisible());
    EXPECT_FALSE(Panel->btnCancel->isVisible());

    // The staged package is the offered one, recorded; the version is now the server's own.
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    // Rows joins the columns with a bar, one string for each row. Comparing the whole list also
    // shows that exactly one update was recorded.
    EXPECT_EQ(Db.Rows("SELECT VERSION, USERNAME, PACKAGEFILE FROM ServerUpdates"),
              QStringList({"9.0|admin|server-9.0.zip"}));
    // The staged copy carries the version in its name: server.zip offered as 9.0 is kept as
    // server-9.0.zip, with its bytes unchanged.
    EXPECT_EQ(FileBytes(StagingFolder() + "/server-9.0.zip"), "server package 9.0");
    Click(Panel->btnCheck);
    EXPECT_EQ(Panel->lblStatus->text(), "This is the most up-to-date version.");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerUpdatesAndExports, ATamperedOrUnsignedPackageIsRefusedAndNothingChanges) {
    OfferSignedVersion();
    const QString Package = Temp.filePath(QStringLiteral("updates/release/server.zip"));
    const auto Panel = OpenUpdatesPanel();
    // The rounds build on each other: first the package is changed under its old signature, then
    // the signature is removed as well. Both must give the same refusal.
    for (int Case = 0; Case < 2; ++Case) {
        if (Case == 0)
            WriteTestFile(Package, "server package 9.1"); // the signature was of other bytes
        else
            QFile::remove(ZOLTAppUpdateSignature::SignatureFileOf(Package));
        // The warning about updating comes before the package is examined, so it has to be
        // answered in each round even though the update is then refused.
        AnswerBox();
        Click(Panel->btnUpdate);
        EXPECT_EQ(Panel->lblStatus->text(),
                  "The update package is not signed with this installation's key; it was "
                  "refused and nothing was changed.")
            << Case;
        EXPECT_TRUE(Panel->LongProcessID().isEmpty());
        EXPECT_TRUE(Panel->btnUpdate->isVisible());
    }
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    EXPECT_TRUE(Db.Rows("SELECT VERSION FROM ServerUpdates").isEmpty());
    // entryList is also empty when the folder does not exist, so this holds whether or not the
    // server created the staging folder.
    EXPECT_TRUE(QDir(StagingFolder()).entryList(QDir::Files).isEmpty());
    // version.txt still says 9.0 and the server kept its own version, so the refused version goes
    // on being offered.
    Click(Panel->btnCheck);
    EXPECT_EQ(Panel->lblStatus->text(), "New version available: 9.0");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerUpdatesAndExports, OpenedDuringAnUpdateItFollowsItIgnoresOthersAndCancelsIt) {
    OfferSignedVersion();
    // Overrides the short delay that OfferSignedVersion has just set. With that one the update
    // could be over before the second panel opens.
    Setting("ServerUpdateStepDelay", QStringLiteral("1000"));
    const auto First = OpenUpdatesPanel();
    AnswerBox();
    Click(First->btnUpdate);
    ASSERT_FALSE(First->LongProcessID().isEmpty());

    const auto Second = OpenUpdatesPanel();
    // The second panel was told nothing by the first; it learns of the running process from the
    // server while it is initialised.
    EXPECT_EQ(Second->LongProcessID(), First->LongProcessID());
    EXPECT_EQ(Second->lblStatus->text(), "Update already in progress...");
    EXPECT_FALSE(Second->btnUpdate->isVisible());
    EXPECT_TRUE(Second->btnCancel->isVisible());
    EXPECT_FALSE(Second->btnCheck->isEnabled());
    EXPECT_FALSE(Second->btnChange->isEnabled());

    // Another process's status changes nothing.
    TZOLTLongProcessStatus Other;
    // The message claims completion at 70 percent under a foreign ID. Had the panel not compared
    // IDs, the text, the bar and the process ID checked below would all have changed.
    Other.SetProcessID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    Other.SetState(TZOLTLongProcessState::lpsComplete);
    Other.SetProgressPercent(70);
    TZOLTLongProcQueueMessageStatus Message(&Other);
    Second->HandMessageEx(nullptr, &Message);
    EXPECT_EQ(Second->lblStatus->text(), "Update already in progress...");
    EXPECT_EQ(Second->pbProgress->value(), 0);
    EXPECT_FALSE(Second->LongProcessID().isEmpty());

    // Cancelled from the panel that did not start the update, so the ID it picked up must be good
    // enough to control the process.
    Click(Second->btnCancel);
    ASSERT_TRUE(WaitFor([&] { return Second->lblStatus->text() == "Canceled"; }))
        << Second->lblStatus->text().toStdString();
    EXPECT_TRUE(Second->btnUpdate->isVisible());
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    EXPECT_TRUE(Db.Rows("SELECT VERSION FROM ServerUpdates").isEmpty());
    // Waited for rather than checked once, since the staged files may disappear a little after the
    // panel shows \"Canceled\".
    EXPECT_TRUE(WaitFor([&] { return QDir(StagingFolder()).entryList(QDir::Files).isEmpty(); }));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerUpdatesAndExports, TheReleaseTypeChangesAfterBothQuestionsAndCancelKeepsIt) {
    const auto Panel = OpenUpdatesPanel();
    // Declining the first question must leave the panel locked. This box still counts, so the
    // three messages below are the declined question, the accepted one and the final one on Apply.
    AnswerBox(false);
    Click(Panel->btnChange);
    EXPECT_FALSE(Panel->Editing());
    AnswerBox();
    Click(Panel->btnChange);
    ASSERT_TRUE(Panel->Editing());
    EXPECT_EQ(Panel->btnChange->text(), "Cancel");
    EXPECT_TRUE(Panel->btnApply->isEnabled());
    EXPECT_FALSE(Panel->btnCheck->isEnabled());
    Panel->cbxReleaseType->setCurrentText(QStringLiteral("beta"));
    AnswerBox();
    Click(Panel->btnApply);
    ASSERT_EQ(Boxes.size(), 3);
    EXPECT_EQ(Boxes[2], "Are you absolutely sure you want to change your update release type?");
    EXPECT_FALSE(Panel->Editing());
    EXPECT_EQ(Panel->btnChange->text(), "Change");
    // A fresh panel is opened because the old one would show \"beta\" merely from having been set
    // to it; the new one has to read the stored value.
    EXPECT_EQ(OpenUpdatesPanel()->cbxReleaseType->currentText(), "beta");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

// -- data updates

TEST_F(ServerUpdatesAndExports, DataSetsChosenTwiceAreSentOnceAndTheListShowsThem) {
    TfrmDataUpdatesAdmin Panel(nullptr);
    Panel.DoInit();
    EXPECT_FALSE(Panel.btnCheckForUpdates->isEnabled());
    EXPECT_FALSE(Panel.btnRefresh->isEnabled());
    // This panel is never shown, so isVisible() would be false in any case. isVisibleTo asks
    // whether the label would appear if the panel did.
    EXPECT_TRUE(Panel.lblNoData->isVisibleTo(&Panel));

    // The chooser lists what the name finds, and hands each chosen row over.
    TfrmDataUpdatesManager &Chooser = *TfrmZOLTForm::Create<TfrmDataUpdatesManager>(nullptr);
    // Takes ownership of the chooser that Create returned. Being declared after Panel, it is
    // destroyed before it.
    const std::unique_ptr<TfrmDataUpdatesManager> Owned(&Chooser);
    EXPECT_EQ(Chooser.rowName->CharCase(), TEditCharCase::ecUpperCase);
    Chooser.rowName->SetText(QStringLiteral("CODES"));
    Chooser.StartSearch();
    ASSERT_EQ(Chooser.cdsSearch->RecordCount(), 3);
    Chooser.cdsSearch->First();
    const QString ID = Chooser.cdsSearch->FieldByName("DataID")->AsString();
    EXPECT_EQ(Chooser.DataName(), "CPT CODES");
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // The chooser's selection is handed to the panel directly, twice with the same ID. The second
    // call must find the data set already listed and add no row.
    Panel.ZOLTSearchSelectResult(&Chooser, Variant(ID), false, Cancel);
    Panel.ZOLTSearchSelectResult(&Chooser, Variant(ID), true, Cancel);
    ASSERT_EQ(Panel.tvData->topLevelItemCount(), 1);
    EXPECT_EQ(Panel.tvData->topLevelItem(0)->text(0), "CPT CODES");
    EXPECT_EQ(Panel.tvData->topLevelItem(0)->text(1), "0");
    EXPECT_EQ(Panel.tvData->topLevelItem(0)->text(2), ID);
    EXPECT_TRUE(Panel.btnCheckForUpdates->isEnabled());

    AnswerBox();
    Click(Panel.btnCheckForUpdates);
    EXPECT_EQ(Boxes, QStringList({"Application will check for new updates in next 30 seconds."}));
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    // A single row proves that the data set chosen twice also reached the server only once.
    EXPECT_EQ(Db.Rows("SELECT DATAID, UPDATEAVAILABLE, UPDATEVERSION FROM ServerDataMonitor"),
              QStringList({ID + "|T|2"}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerUpdatesAndExports, AddOpensTheChooserWhoseChosenRowsAreWatched) {
    TfrmDataUpdatesAdmin Panel(nullptr);
    Panel.DoInit();
    Click(Panel.btnAdd);
    TfrmDataUpdatesManager *Chooser = nullptr;
    // The panel opens the chooser itself and returns no pointer, so it is looked up among the open
    // forms.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmDataUpdatesManager *>(Form.data()))
            Chooser = Found;
    ASSERT_NE(Chooser, nullptr);
    Chooser->rowName->SetText(QStringLiteral("ZIP"));
    Chooser->StartSearch();
    ASSERT_EQ(Chooser->cdsSearch->RecordCount(), 1);
    // Goes the full way from the chooser's own action to the panel, where the test above calls the
    // panel's handler directly.
    Chooser->itmSelect->trigger();
    ASSERT_EQ(Panel.tvData->topLevelItemCount(), 1);
    EXPECT_EQ(Panel.tvData->topLevelItem(0)->text(0), "ZIP CODES");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

// -- import

TEST_F(ServerUpdatesAndExports, AnImportUploadsStartsAndListsOneRowPerTextUntilComplete) {
    const QString File = Temp.filePath(QStringLiteral("items.txt"));
    // Four lines, one of them blank. Blank lines are not counted, which gives the item count of 3
    // in the import run below.
    WriteTestFile(File, "first\nsecond\n\nthird\n");
    MakeMainForm();
    TfrmImport Import(nullptr);
    Import.AfterConstruction();
    AnswerFileDialog(File);
    Click(Import.btnSelectFile);
    ASSERT_FALSE(Import.ProcessID().isEmpty()) << Caught.Messages.join('\n').toStdString();
    EXPECT_FALSE(Import.btnSelectFile->isEnabled());
    // The button is locked while an import runs, so its being enabled again serves as the sign
    // that the import has ended.
    ASSERT_TRUE(WaitFor([&] { return Import.btnSelectFile->isEnabled(); }));
    const auto Texts = [&] {
        QStringList List;
        for (int I = 0; I < Import.tvResults->topLevelItemCount(); ++I)
            List << Import.tvResults->topLevelItem(I)->text(1);
        return List;
    };
    EXPECT_EQ(Texts().first(), "Import started...");
    EXPECT_EQ(Texts().last(), "Import complete.");
    // A status that repeats its text reuses its row, so there is never a second one. None at all
    // is allowed too, because an import this quick may pass that stage between two polls.
    EXPECT_LE(Texts().count("Importing items..."), 1);
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    EXPECT_EQ(Db.Rows("SELECT USERNAME, ITEMCOUNT, STATUS FROM ImportRuns"),
              QStringList({"admin|3|C"}));

    // A repeated text moves its row's progress; a new one starts a row.
    const QString Uploaded = Import.ImportFileID();
    // A second import is started only to have a live process ID; messages under any other ID would
    // be ignored.
    AnswerFileDialog(File);
    Click(Import.btnSelectFile);
    ASSERT_FALSE(Import.ProcessID().isEmpty());
    const int Before = Import.tvResults->topLevelItemCount();
    TZOLTLongProcessStatus Status;
    Status.SetProcessID(Import.ProcessID());
    Status.SetStatusMsg(QStringLiteral("Reading ünïcode items..."));
    // The same text arrives at 10 and then at 40 percent. The first message adds a row, the second
    // updates it, so the count grows by one and the row ends at \"40%\".
    for (int Percent : {10, 40}) {
        Status.SetProgressMax(100);
        Status.SetProgressCurr(Percent);
        Status.SetProgressPercent(Percent);
        TZOLTLongProcQueueMessageStatus Message(&Status);
        Import.HandMessageEx(nullptr, &Message);
    }
    ASSERT_EQ(Import.tvResults->topLevelItemCount(), Before + 1);
    EXPECT_EQ(Import.tvResults->topLevelItem(Before)->text(2), "40%");
    EXPECT_EQ(Import.tvResults->topLevelItem(Before)->text(3), "40");
    Status.SetStatusMsg(QStringLiteral("Other"));
    TZOLTLongProcQueueMessageStatus Next(&Status);
    Import.HandMessageEx(nullptr, &Next);
    EXPECT_EQ(Import.tvResults->topLevelItemCount(), Before + 2);
    ASSERT_TRUE(WaitFor([&] { return Import.btnSelectFile->isEnabled(); }));

    // Cancelling the next dialog deletes the last upload on the server: it imports no more.
    const QString Last = Import.ImportFileID();
    EXPECT_NE(Last, Uploaded);
    // The ID in Last was read before this, because cancelling clears ImportFileID on the form and
    // deletes the upload on the server.
    AnswerFileDialog(QString());
    Click(Import.btnSelectFile);
    EXPECT_TRUE(Import.ImportFileID().isEmpty());
    LocalServerLogin::TSession Other(Server);
    QString ProcessID;
    // RaisedMessage returns this fixed text when the call went through. Any other text means that
    // the server refused the deleted file, whatever its wording.
    EXPECT_NE(
        RaisedMessage([&] {
            CoImportSvc::Create(Other.Message, Other.Channel)->StartImportItems(Last, ProcessID);
        }),
        "(nothing raised)");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerUpdatesAndExports, AnAbortedUploadStartsNoImport) {
    const QString File = Temp.filePath(QStringLiteral("big.txt"));
    // 16 MiB, so that the upload lasts long enough for its status window to appear and be aborted.
    WriteTestFile(File, QByteArray(16 * 1024 * 1024, 'x'));
    TfrmImport Import(nullptr);
    Import.AfterConstruction();
    const TKelStatusMessageBox Previous =
        SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    AnswerFileDialog(File);
    Driver.Then("TKelStatusForm",
                [](QWidget *Window) { qobject_cast<TKelStatusForm *>(Window)->bbnAbort->click(); });
    Click(Import.btnSelectFile);
    SetKelStatusMessageBox(Previous);
    // Shows that both queued answers were used. Without it, an upload that finished before the
    // abort could go unnoticed here.
    EXPECT_TRUE(Driver.Done());
    EXPECT_TRUE(Import.ProcessID().isEmpty());
    EXPECT_EQ(Import.tvResults->topLevelItemCount(), 0);
    EXPECT_TRUE(Import.btnSelectFile->isEnabled());
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    EXPECT_TRUE(Db.Rows("SELECT IMPORTRUNID FROM ImportRuns").isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

// -- exports

TEST_F(ServerUpdatesAndExports, UnitExportNeedsARowFrontsOneWindowAndWritesTheChosenUnits) {
    MakeMainForm();
    OpenUnitsExport();
    // The second call must bring the existing window to the front, so only one is found below.
    OpenUnitsExport();
    QList<TfrmUnitsExport *> Open;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Window = qobject_cast<TfrmUnitsExport *>(Form.data()))
            Open << Window;
    ASSERT_EQ(Open.size(), 1);
    TfrmUnitsExport *Export = Open.first();
    // Rows 0 and 2 are chosen further down, which takes at least three units.
    ASSERT_GT(Export->tblUnits->RecordCount(), 2);

    Click(Export->btnExport);
    ASSERT_EQ(Export->bhmZOLT->Count(), 1);
    EXPECT_EQ(Export->bhmZOLT->Balloons(0)->PrimaryCaption(), "Problem");
    EXPECT_EQ(Export->bhmZOLT->Balloons(0)->PrimaryMessage(),
              "Please select at least one unit to export.");
    // The missing selection is reported before any file name is asked for. A file dialog here
    // would have had no queued answer and would show up in Driver.Unexpected.
    EXPECT_TRUE(Dialogs.isEmpty());
    EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(' ').toStdString();

    Export->grdUnits->SetRowSelected(0, true);
    Export->grdUnits->SetRowSelected(2, true);
    QStringList Chosen;
    for (int Row : {0, 2}) {
        // Grid rows count from 0 and record numbers from 1, so rows 0 and 2 are records 1 and 3.
        Export->tblUnits->SetRecNo(Row + 1);
        Chosen << Export->tblUnits->FieldByName("UNITID")->AsString();
    }
    const QString Path = Temp.filePath(QStringLiteral("Einheiten.xml"));
    AnswerFileDialog(Path);
    AnswerBox();
    Click(Export->btnExport);
    EXPECT_EQ(Boxes, QStringList({"Unit Export Complete!"}));
    QDomDocument Doc;
    ASSERT_TRUE(Doc.setContent(FileBytes(Path)));
    QStringList Written;
    for (QDomElement E = Doc.documentElement().firstChildElement("Unit"); !E.isNull();
         E = E.nextSiblingElement("Unit"))
        Written << E.attribute("UNITID");
    // Both lists are sorted because the test fixes which units are written, not their order in the
    // file.
    Chosen.sort();
    Written.sort();
    EXPECT_EQ(Written, Chosen);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

// The flat files of a practice of two active patients, byte for byte.
TEST_F(ServerUpdatesAndExports, TheLaboratoryFilesAreThePracticesActivePatientsByteForByte) {
    {
        // The inner block closes this database connection before the exports read the same data
        // through the server.
        LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
        // Every patient already there is made inactive, which leaves only the two inserted below
        // for the files.
        Db.Exec("UPDATE Patients SET PatientInactive = 'T'");
        // The values are awkward on purpose for a flat file: a bar and a line break inside a
        // street, an empty second line and letters outside ASCII.
        Db.Exec("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, City, State, "
                "Zipcode) VALUES (9001, 9001, '12 Elm St|Apt 4', '', 'Springfield', 'IL', "
                "'62704'), (9002, 9002, 'Rue Müller 5', 'Bldg\nB', 'Ménard', 'TX', '76859')");
        Db.Exec("INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber) VALUES "
                "(9001, 9001, '2175550100')");
        // 1980-02-29 and 2001-12-31 as day numbers.
        Db.Exec("INSERT INTO Patients (PatientID, ChartNumber, FirstName, MiddleName, LastName, "
                "Sex, BirthDate, PatientInactive, MailingAddressID, MainPhoneID) VALUES "
                "(9001, 'CH-1', 'Ada', 'B', 'Lovelace', 'F', 29280, 'F', 9001, 9001), "
                "(9002, 'CH-2', 'Zoë', '', 'Øster', 'M', 37256, 'F', 9002, NULL)");
        Db.Exec("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, PAYORID) VALUES (9001, "
                "'Acme Health', 'P-77')");
        // The second patient's row is inserted first, so insertion order and ID order differ and
        // the byte comparison can tell them apart.
        Db.Exec("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, GroupNumber, "
                "ClaimIDNumber) VALUES (9002, 9002, 9001, 'G2', 'C2'), (9001, 9001, 9001, 'G1', "
                "'C1')");
    }
    const struct {
        std::function<void()> Run;
        const char *File;
        const char *Done;
    } Cases[] = {
        {[] { TdatQuestDataDump().Save(); }, "QuestPatients.txt", "Quest Data Export Complete!"},
        {[] { TdatQuestInsuranceDump().Save(); }, "QuestInsurance.txt",
         "Quest Insurance Export Complete!"},
    };
    for (const auto &Case : Cases) {
        // Both lists are compared whole in each round, so what the round before left in them has
        // to go.
        Boxes.clear();
        Dialogs.clear();
        const QString Path = Temp.filePath(QLatin1String(Case.File));
        AnswerFileDialog(Path);
        AnswerBox();
        Case.Run();
        EXPECT_EQ(Dialogs, QStringList({"Save Quest Flat File"}));
        EXPECT_EQ(Boxes, QStringList({QLatin1String(Case.Done)}));
        EXPECT_EQ(FileBytes(Path),
                  FileBytes(QStringLiteral(KV_QUEST_FIXTURES "/") + QLatin1String(Case.File)))
            << Case.File;
    }
    // Cancelling the dialog asks the server nothing.
    Boxes.clear();
    AnswerFileDialog(QString());
    TdatQuestDataDump().Save();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

// The server checks each operation's permission, whoever calls it.
TEST_F(ServerUpdatesAndExports, TheFrontDeskMayNeitherUpdateNorImportNorExport) {
    // A valid update is on offer, so a refusal below cannot come from there being nothing to
    // install.
    OfferSignedVersion();
    // A second login beside the admin's. The services are created on its channel and called
    // without any form, so only the server can be what refuses them.
    LocalServerLogin::TSession Desk(
        Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(Desk.LoggedIn);
    auto Updates = CoServerAutoUpdateSvc::Create(Desk.Message, Desk.Channel);
    auto Legacy = CoLegacySvc::Create(Desk.Message, Desk.Channel);
    QString Out;
    const std::pair<const char *, std::function<void()>> Calls[] = {
        {"CurrentStatus", [&] { Updates->CurrentStatus(); }},
        {"AppUpdateViaWeb", [&] { Updates->AppUpdateViaWeb(Out); }},
        {"GetDataIDsToMonitor", [&] { Updates->GetDataIDsToMonitor(); }},
        {"StartImportItems",
         [&] { CoImportSvc::Create(Desk.Message, Desk.Channel)->StartImportItems("x", Out); }},
        {"ExportQuestPatientData", [&] { Legacy->ExportQuestPatientData(); }},
        {"ExportQuestInsuranceData", [&] { Legacy->ExportQuestInsuranceData(); }},
    };
    // \"x\" is no uploaded file, yet the permission message is expected there too, so the
    // permission has to be checked before the file is looked up. A call that went through would
    // give \"(nothing raised)\" and fail.
    for (const auto &[Name, Call] : Calls)
        EXPECT_TRUE(RaisedMessage(Call).contains("needs the permission")) << Name;
    LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
    EXPECT_TRUE(Db.Rows("SELECT VERSION FROM ServerUpdates").isEmpty());
}

} // namespace
