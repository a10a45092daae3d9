/*
 * Runs the hand-off of a downloaded update, the thread that starts the updater and the bug report
 * settings inside the test process. The fixture supplies a temporary root of its own and a counter
 * in place of the updater start, so a test can tell whether a start was asked for. A hand-off
 * takes two folders: files of the first go into the program folder, those of the second into a
 * staging folder inside it, and then the updater is started. Both folders are checked before
 * either is copied, and a refusal or a failed copy must leave the counter at 0.
 */
#include "KelvaSvc_Impl.h"
#include "uKelvaSvcUpdateHandOff.h"

#include "uClientConsts.h"
#include "uKelvaEncryption.h"
#include "uZOLTMadExceptLib.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The service's hand-off in-process: a program folder, and a temporary root of the test's own
// where the "client" makes its private work folders as mkdtemp does.
class KelvaSvcHandOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        QDir().mkpath(Program());
        QDir().mkpath(Root());
        // The program folder is set for the whole process, not for this fixture, which is why
        // TearDown takes it back before the temporary folder disappears.
        SetClientProgramFolder(Program());
        FContext.Encryption = TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
        FContext.TempRoot = Root();
        // Stands in for starting the real updater. It captures the fixture, which is fine because
        // FContext is a member and does not outlive it.
        FContext.StartUpdater = [this] { ++FStarted; };
    }
    void TearDown() override { SetClientProgramFolder(QString()); }

    // Ends in a slash, so file names are appended directly. Root() and Staging() have none and
    // need one added.
    QString Program() const { return FDir.filePath(QStringLiteral("prog")) + QLatin1Char('/'); }
    QString Root() const { return FDir.filePath(QStringLiteral("tmp")); }
    QString Staging() const { return Program() + QStringLiteral("$APPUPDATE$"); }
    // A private work folder as the client makes it.
    QString WorkFolder() {
        QByteArray pattern = QFile::encodeName(Root() + QStringLiteral("/KELVA_XXXXXX"));
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        return QFile::decodeName(pattern);
    }
    static void Write(const QString &Path, const QByteArray &Bytes) {
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
        file.write(Bytes);
    }
    // A file that cannot be opened gives a marker, so a missing file does not pass for an empty
    // one.
    static QByteArray Read(const QString &Path) {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Uses a new service object each time, so two hand-offs in one test share no more than the
    // context and what lies on the disk.
    void HandOff(const QString &Upd, const QString &App) {
        TInterfacePtr<IKelvaSvc> svc(NewInterfaced<TKelvaSvc>(FContext));
        svc->ProcessDownloadedUpdate(Upd, App);
    }

    QTemporaryDir FDir;
    TKelvaSvcContext FContext;
    int FStarted = 0;
};

TEST_F(KelvaSvcHandOffTest, CopiesUpdaterFilesStagesAppFilesAndStartsTheUpdater) {
    const QString upd = WorkFolder();
    // This folder lies one level below the private one, which covers that a sub-folder of a work
    // folder is accepted too.
    const QString app = WorkFolder() + QStringLiteral("/app");
    QDir().mkpath(app + QStringLiteral("/sub"));
    Write(upd + QStringLiteral("/KelvaUpd"), "new updater");
    Write(app + QStringLiteral("/Kelva"), "new client");
    Write(app + QStringLiteral("/manifest.xml"), "<ManifestData/>");
    // Just the files directly in the folder are taken; the listing of the staging folder below
    // shows neither this file nor its sub-folder.
    Write(app + QStringLiteral("/sub/deep.txt"), "not copied");
    QFile::setPermissions(app + QStringLiteral("/Kelva"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A fixed time well in the past: a copy that did not carry the time over would show the moment
    // of copying.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1500000000);
    {
        // Opened for reading and writing, since opening for writing alone would empty the file.
        QFile f(app + QStringLiteral("/Kelva"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    // An earlier staging's leftovers go first.
    QDir().mkpath(Staging());
    Write(Staging() + QStringLiteral("/stale.bin"), "old");
    Write(Program() + QStringLiteral("KelvaUpd"), "old updater");

    HandOff(upd, app);

    EXPECT_EQ(Read(Program() + QStringLiteral("KelvaUpd")), "new updater");
    // The complete listing, in name order, proves two absences at once: the stale file from the
    // earlier staging and the sub-folder.
    EXPECT_EQ(QDir(Staging()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Kelva"), QStringLiteral("manifest.xml")}));
    const QFileInfo staged(Staging() + QStringLiteral("/Kelva"));
    EXPECT_EQ(Read(staged.filePath()), "new client");
    EXPECT_TRUE(staged.isExecutable());
    EXPECT_EQ(staged.lastModified(), stamp);
    // The work folders are used up by the hand-off, so the client has nothing to clear away.
    EXPECT_FALSE(QFileInfo::exists(upd));
    EXPECT_FALSE(QFileInfo::exists(app));
    EXPECT_EQ(FStarted, 1);
}

TEST_F(KelvaSvcHandOffTest, FoldersThatAreNotThereStillStartTheUpdater) {
    // One path that does not exist and one that is empty. Neither is an error: there is nothing to
    // copy, no staging folder appears, and the updater is started all the same.
    HandOff(Root() + QStringLiteral("/KELVA_gone1"), QString());
    EXPECT_FALSE(QFileInfo::exists(Staging()));
    EXPECT_EQ(FStarted, 1);
}

// A refused hand-off copies nothing, leaves an earlier staging alone and starts no updater.
TEST_F(KelvaSvcHandOffTest, OnlyPrivateFoldersOfRegularFilesAreTaken) {
    // Make builds the folder of one case when its turn comes and returns the path to hand over;
    // Error is the part of the message that tells this refusal from the others.
    struct TCase {
        const char *Name;
        std::function<QString()> Make;
        const char *Error;
    };
    // Puts in a file that a wrongly accepted folder would leave in the program or staging folder,
    // and returns the folder so that calls can be chained.
    const auto withFile = [](const QString &Folder) {
        Write(Folder + QStringLiteral("/Kelva"), "intruder");
        return Folder;
    };
    const TCase cases[] = {
        {"outside the temporary root",
         [&] {
             // Lies beside the temporary root, in the same parent and with the same owner, so its
             // place is the one thing wrong with it.
             const QString f = FDir.filePath(QStringLiteral("elsewhere"));
             QDir().mkpath(f);
             return withFile(f);
         },
         "is not inside the temporary folder"},
        {"open to other users",
         [&] {
             const QString f = WorkFolder();
             ::chmod(QFile::encodeName(f).constData(), 0755);
             return withFile(f);
         },
         "is open to other users"},
        {"reached through a link",
         [&] {
             // The target is a proper private folder, so the refusal is due to the link alone.
             const QString real = WorkFolder();
             const QString link = Root() + QStringLiteral("/KELVA_link");
             QFile::link(real, link);
             return withFile(link);
         },
         "is a symbolic link"},
        {"a sub-folder that is a link",
         [&] {
             // Here the private folder itself is genuine and just its last step leads elsewhere,
             // so testing the parent would not be enough.
             const QString f = WorkFolder();
             const QString other = FDir.filePath(QStringLiteral("other"));
             QDir().mkpath(other);
             QFile::link(other, f + QStringLiteral("/app"));
             return withFile(f + QStringLiteral("/app"));
         },
         "is a symbolic link"},
        {"holding a link",
         [&] {
             // The folder passes as such and also holds an ordinary file; one entry that is a link
             // is enough to refuse it all.
             const QString f = withFile(WorkFolder());
             QFile::link(QStringLiteral("/etc/passwd"), f + QStringLiteral("/passwd"));
             return f;
         },
         "passwd is not a regular file"},
        {"the temporary root itself", [&] { return Root(); }, "is the temporary folder itself"},
    };
    QDir().mkpath(Staging());
    // Must survive each refusal: an accepted hand-off clears the staging folder first, so the
    // checks have to come before that step.
    Write(Staging() + QStringLiteral("/earlier.bin"), "kept");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = c.Make();
        // Handed over as the second folder with no first one, so the message can concern nothing
        // but this folder.
        const QString error = MessageOf([&] { HandOff(QString(), folder); });
        EXPECT_TRUE(error.contains(QLatin1String(c.Error))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("is not taken"))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("Kelva")));
        EXPECT_EQ(Read(Staging() + QStringLiteral("/earlier.bin")), "kept");
        // The second folder is refused before the first is copied.
        const QString upd = withFile(WorkFolder());
        // Now with a faultless first folder in front. Its file must still be in its place and not
        // in the program folder, which shows that copying does not begin until both folders have
        // passed.
        EXPECT_FALSE(MessageOf([&] { HandOff(upd, folder); }).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(upd + QStringLiteral("/Kelva")));
        EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("Kelva")));
    }
    // Six cases with two hand-offs each make twelve refusals, and none of them started the
    // updater.
    EXPECT_EQ(FStarted, 0);
}

// The program folder's file is replaced, whatever was there: a link is not written through.
TEST_F(KelvaSvcHandOffTest, ALinkInTheProgramFolderIsReplacedNotFollowed) {
    const QString outside = FDir.filePath(QStringLiteral("outside.txt"));
    Write(outside, "precious");
    // Writing to this name in the ordinary way would follow the link and overwrite the outside
    // file. The hand-off has to put a new file in place of the link.
    ASSERT_TRUE(QFile::link(outside, Program() + QStringLiteral("KelvaUpd")));
    const QString upd = WorkFolder();
    Write(upd + QStringLiteral("/KelvaUpd"), "new updater");
    HandOff(upd, QString());
    EXPECT_EQ(Read(outside), "precious");
    // Asked separately, because reading the file would give the new content through a link as
    // well.
    EXPECT_FALSE(QFileInfo(Program() + QStringLiteral("KelvaUpd")).isSymLink());
    EXPECT_EQ(Read(Program() + QStringLiteral("KelvaUpd")), "new updater");
}

TEST_F(KelvaSvcHandOffTest, AFailedCopyStartsNoUpdater) {
    const QString upd = WorkFolder();
    Write(upd + QStringLiteral("/KelvaUpd"), "new updater");
    // A folder in the file's place cannot be replaced by it.
    QDir().mkpath(Program() + QStringLiteral("KelvaUpd/inside"));
    // The folder in the way is not empty, so it cannot give way to a file. The error has to reach
    // the caller, and the folder has to stay as it is.
    const QString error = MessageOf([&] { HandOff(upd, QString()); });
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot create file"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Program() + QStringLiteral("KelvaUpd/inside")).isDir());
    EXPECT_EQ(FStarted, 0);
}

} // namespace

// The updater is started from a thread of its own, named, that frees itself; a failure to start
// it is only logged.
TEST(StartUpdServiceThread, LogsTheStartOnANamedThreadThatFreesItself) {
    QTemporaryDir Config;
    // Services are registered below this folder, so an empty one makes sure that no updater of the
    // given name is found. The variable counts for the whole process, hence the old value is kept
    // for later.
    const QByteArray OldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
    // The lines arrive on the new thread while the test waits on its own, so the lock guards Lines
    // on both sides. The callback holds these locals by reference, which is one reason to wait
    // below until the thread is gone.
    std::mutex Lock;
    std::condition_variable Logged;
    QStringList Lines;
    auto Thread = NewZOLTThread<TStartUpdServiceThread>(
        QStringLiteral("KelvaUpd_NotInstalled"), [&](const QString &Line) {
            const std::lock_guard<std::mutex> Hold(Lock);
            Lines << Line;
            Logged.notify_all();
        });
    EXPECT_EQ(Thread->Name(), QStringLiteral("StartUpdServiceThread"));
    EXPECT_TRUE(Thread->FreeOnTerminate());
    {
        std::unique_lock<std::mutex> Hold(Lock);
        // The predicate covers lines logged before the wait began, whose notification would
        // otherwise be missed. Twenty seconds is the limit, not the usual duration.
        ASSERT_TRUE(Logged.wait_for(Hold, std::chrono::seconds(20),
                                    [&] { return Lines.size() == 2; }));
    }
    EXPECT_EQ(Lines[0], QStringLiteral("Starting updater service KelvaUpd_NotInstalled"));
    EXPECT_TRUE(Lines[1].startsWith(
        QStringLiteral("The updater service KelvaUpd_NotInstalled did not start")))
        << Lines[1].toStdString();
    // A weak reference does not keep the thread alive. Once the test drops its own pointer, this
    // expires when the thread has released itself; the loop looks every 10 ms for up to 2000 ms,
    // thus at most 200 times.
    const std::weak_ptr<TZOLTThread> Left = Thread;
    Thread.reset();
    for (int Waited = 0; !Left.expired() && Waited < 2000; Waited += 10)
        TZOLTThread::Sleep(10);
    EXPECT_TRUE(Left.expired()) << "the thread let go of itself";
    qputenv("XDG_CONFIG_HOME", OldConfig);
}

TEST(ZOLTMadExceptLib, AServiceShowsNothingAndTheReportFolderIsMadeForItsUserAlone) {
    // One object for the whole process, so its settings outlast this test. The bare file name
    // expected next requires that no earlier test in the same process has set a report folder.
    TZOLTMadExceptLib &Lib = TZOLTMadExceptLib::Instance();
    EXPECT_EQ(&Lib, &TZOLTMadExceptLib::Instance());
    EXPECT_EQ(Lib.BugReportFile(), QStringLiteral("bugreport.txt"));
    Lib.InitComboService(true);
    EXPECT_FALSE(Lib.AutoClose());
    EXPECT_EQ(Lib.ShowSetting(), TZOLTMadExceptLib::TShowSetting::ssShowNothing);
    Lib.InitComboService(false);
    EXPECT_EQ(Lib.ShowSetting(), TZOLTMadExceptLib::TShowSetting::ssFullBox);

    QTemporaryDir Dir;
    // Two levels that do not exist yet, the first with a space in its name. Both have to be
    // created, and both with mode 0700, not just the last one.
    const QString Folder = Dir.filePath(QStringLiteral("Kelvaro 7/Berichte"));
    Lib.SetBugReportOutputDir(Folder);
    EXPECT_EQ(Lib.BugReportFile(), Folder + QStringLiteral("/bugreport.txt"));
    for (const QString &Made : {Dir.filePath(QStringLiteral("Kelvaro 7")), Folder}) {
        struct stat Info {};
        ASSERT_EQ(::stat(QFile::encodeName(Made).constData(), &Info), 0) << Made.toStdString();
        EXPECT_EQ(Info.st_mode & 0777, 0700u) << Made.toStdString();
    }
    // A folder that cannot be made leaves the file where it was.
    QFile Plain(Dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    Plain.close();
    // A folder cannot be created below a plain file. The report path must change after the folder
    // is there and not before, or the failure would leave it pointing nowhere.
    EXPECT_THROW(Lib.SetBugReportOutputDir(Plain.fileName() + QStringLiteral("/under")),
                 EInOutError);
    EXPECT_EQ(Lib.BugReportFile(), Folder + QStringLiteral("/bugreport.txt"));
}
