/*
 * Runs the manifest reader and the update engine against a temporary folder, then checks the
 * files, log, progress messages and raised text. The reader is tested alone on XML strings. The
 * engine tests stage a manifest and new files in $APPUPDATE$ inside a program folder, call Update,
 * and compare what the program folder then holds. Services and restarted programs go through hooks
 * that append to one list, so their order is compared as a whole, while the kill test uses real
 * processes. A run that succeeds yields the text "(nothing raised)".
 */
#include "uZOLTAppUpdateService.h"

#include "uZOLTUpdateFiles.h"

#include "ExceptionText.h"
#include "TestFiles.h"
#include "TestPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(UpdateManifest, ReadsTheFiveSectionsByTheirRules) {
    struct TCase {
        const char *Name;
        const char *Xml;
        // Filled by position in the cases below: files to delete, services to stop, processes to
        // kill, processes to restart, services to restart. A member inserted in the middle of
        // TManifestData would shift the expected lists.
        TManifestData Expected;
    };
    // FileName elements add up, but a ProcName under KillProcesses is itself a comma-separated
    // list and replaces the one before: "a,b" followed by "c" leaves only c. Quotes keep a name
    // with a space whole, so Kelva, "My Tool" gives two names.
    const TCase cases[] = {
        {"every section",
         "<ManifestData><Version>1</Version><AppVersion>5.1</AppVersion>"
         "<UpdateFiles><UpdateFile FileName=\"Kelva\"><Version>5.1</Version></UpdateFile>"
         "</UpdateFiles>"
         "<DeleteFiles><FileName>old.bin</FileName><FileName>sub\\gone.txt</FileName></DeleteFiles>"
         "<StopServices><ServiceName>KelvaSvc</ServiceName></StopServices>"
         "<KillProcesses><ProcName>Kelva, \"My Tool\"</ProcName></KillProcesses>"
         "<RestartProcesses><ProcName>Kelva</ProcName></RestartProcesses>"
         "<RestartServices><ServiceName>KelvaSvc</ServiceName></RestartServices></ManifestData>",
         {{"old.bin", "sub\\gone.txt"},
          {"KelvaSvc"},
          {"Kelva", "My Tool"},
          {"Kelva"},
          {"KelvaSvc"}}},
        {"none of the sections", "<Anything><Version>1</Version></Anything>", {}},
        {"a later ProcName replaces the list",
         "<M><KillProcesses><ProcName>a,b</ProcName><ProcName>c</ProcName></KillProcesses></M>",
         {{}, {}, {"c"}, {}, {}}},
        {"an unknown first child ends the section",
         "<M><DeleteFiles><Other>x</Other><FileName>a</FileName></DeleteFiles>"
         "<StopServices><ServiceName>S</ServiceName></StopServices></M>",
         {{}, {"S"}, {}, {}, {}}},
        {"names are case-sensitive",
         "<M><deletefiles><FileName>a</FileName></deletefiles></M>",
         {}},
        {"deeper elements are not read",
         "<M><DeleteFiles><FileName><b>a</b></FileName></DeleteFiles></M>",
         {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TManifestData data;
        // No case expects this entry, so the reader has to empty the lists it is handed, even when
        // the manifest has no DeleteFiles section at all.
        data.DeleteFiles = {QStringLiteral("left over")};
        ReadUpdateManifest(QByteArray(c.Xml), data);
        EXPECT_EQ(data.DeleteFiles, c.Expected.DeleteFiles);
        EXPECT_EQ(data.StopServices, c.Expected.StopServices);
        EXPECT_EQ(data.KillProcesses, c.Expected.KillProcesses);
        EXPECT_EQ(data.RestartProcesses, c.Expected.RestartProcesses);
        EXPECT_EQ(data.RestartServices, c.Expected.RestartServices);
    }
    TManifestData data;
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix; the parser's own detail after it is left open.
    EXPECT_EQ(Raised([&] {
                  ReadUpdateManifest("<M><DeleteFiles></M>", data);
              }).rfind("The manifest is not well-formed", 0),
              0u);
}

// Keeps each call as one string, so a single list comparison covers number, text and order: 25
// with "Copying file: Kelva" becomes "25 Copying file: Kelva".
class TRecordingCallback : public IZOLTAppUpdateServiceCallback {
public:
    void UpdateStatus(int Progress, const QString &Msg) override {
        Calls.append(QStringLiteral("%1 %2").arg(Progress).arg(Msg));
    }
    QStringList Calls;
};

// An engine on a program folder of the test's own, with services and programs recorded.
class AppUpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // The staging folder lies inside the program folder, so this one call creates both. Tests
        // that place links in the program folder before staging anything rely on it.
        QDir().mkpath(Staging());
        FEngine.SetProgramFolder(Program());
        // A short pause keeps the failing copy quick. The retry limit of 3 is the number of retry
        // lines that AFailedCopyRestoresTheInstalledVersion counts in the log; change both
        // together.
        FEngine.RetryPause = 1;
        FEngine.MaxRetries = 3;
        // The hooks stand in for the system's services and record the name exactly as the engine
        // passes it, so an instance suffix shows up in FActions.
        FEngine.OnStopService = [this](const QString &Name) {
            FActions << QStringLiteral("stop ") + Name;
            return true;
        };
        FEngine.OnStartService = [this](const QString &Name) {
            FActions << QStringLiteral("start ") + Name;
            return true;
        };
        // Only the file name is kept, because the full path contains the random name of the
        // temporary folder.
        FEngine.OnRunProcess = [this](const QString &File) {
            FActions << QStringLiteral("run ") + QFileInfo(File).fileName();
        };
    }
    // Ends in a slash, as does Staging, because the tests append file names directly and expect
    // the same form in the error texts.
    QString Program() const { return FDir.filePath(QStringLiteral("prog")) + QLatin1Char('/'); }
    QString Staging() const { return Program() + QStringLiteral("$APPUPDATE$/"); }
    void Stage(const QString &Manifest, const QList<QPair<QString, QByteArray>> &Files) {
        WriteFile(Staging() + QStringLiteral("manifest.xml"), Manifest.toUtf8());
        for (const auto &[name, bytes] : Files)
            WriteFile(Staging() + name, bytes);
    }
    // Without an InstanceID the service names stay as the manifest has them; with "B", KelvaSvc
    // becomes KelvaSvc_B. An exception comes back as its text instead of ending the test.
    std::string Update(const QString &InstanceID = QString()) {
        return Raised([&] { FEngine.BeginUpdate(InstanceID, &FCallback); });
    }
    QString LogText() { return QString::fromLatin1(ReadFile(FEngine.LogFileName())); }

    // Declared first, so destroyed last: the folder is removed only after the engine working in it
    // is gone.
    QTemporaryDir FDir;
    TZOLTAppUpdateService FEngine;
    TRecordingCallback FCallback;
    QStringList FActions;
};

TEST_F(AppUpdateServiceTest, AppliesTheManifestInItsOrder) {
    WriteFile(Program() + QStringLiteral("Kelva"), "old client");
    WriteFile(Program() + QStringLiteral("old.bin"), "old");
    WriteFile(Program() + QStringLiteral("manifest.xml"), "old manifest");
    // never.bin and Missing exist nowhere. Both are named to show that an absent file to delete or
    // program to restart leaves a log line and does not stop the update.
    Stage(QStringLiteral("<ManifestData><DeleteFiles><FileName>old.bin</FileName>"
                         "<FileName>never.bin</FileName></DeleteFiles>"
                         "<StopServices><ServiceName>KelvaSvc</ServiceName></StopServices>"
                         "<RestartServices><ServiceName>KelvaSvc</ServiceName></RestartServices>"
                         "<RestartProcesses><ProcName>Helper</ProcName><ProcName>Missing</ProcName>"
                         "</RestartProcesses></ManifestData>"),
          {{QStringLiteral("Kelva"), "new client"},
           {QStringLiteral("Helper"), "helper"},
           {QStringLiteral("Lib.so"), "lib"}});

    EXPECT_EQ(Update(QStringLiteral("B")), "(nothing raised)");

    EXPECT_EQ(ReadFile(Program() + QStringLiteral("Kelva")), "new client");
    EXPECT_EQ(ReadFile(Program() + QStringLiteral("Lib.so")), "lib");
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("old.bin")));
    EXPECT_TRUE(ReadFile(Program() + QStringLiteral("manifest.xml")).startsWith("<ManifestData>"));
    EXPECT_FALSE(QFileInfo::exists(Staging()));
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("$APPBACKUP$")));
    // Services get the instance suffix, programs none; a missing program is only logged.
    EXPECT_EQ(FActions,
              (QStringList{QStringLiteral("stop KelvaSvc_B"), QStringLiteral("start KelvaSvc_B"),
                           QStringLiteral("run Helper")}));
    // Names in order: Helper, Kelva, Lib.so, manifest.xml.
    EXPECT_EQ(FCallback.Calls, (QStringList{QStringLiteral("0 Stopping service: KelvaSvc_B"),
                                            QStringLiteral("0 Copying file: Helper"),
                                            QStringLiteral("25 Copying file: Kelva"),
                                            QStringLiteral("50 Copying file: Lib.so"),
                                            QStringLiteral("0 Restarting service: KelvaSvc_B")}));
    const QString log = LogText();
    for (const char *line : {" - BeginUpdate\r\n", " - File not found: ", " - Copy successful\r\n",
                             " - Source dir successfully removed\r\n", " - Process not found: "})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
}

// Needs a file system that tells letter case apart: on one that does not, the last check would
// find manifest.xml under the other spelling.
TEST_F(AppUpdateServiceTest, AManifestInOtherLetterCaseIsCopiedLastUnderItsOwnName) {
    WriteFile(Staging() + QStringLiteral("MANIFEST.XML"), "<ManifestData/>");
    WriteFile(Staging() + QStringLiteral("a"), "a");
    EXPECT_EQ(Update(), "(nothing raised)");
    EXPECT_EQ(ReadFile(Program() + QStringLiteral("manifest.xml")), "<ManifestData/>");
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("MANIFEST.XML")));
}

TEST_F(AppUpdateServiceTest, WhatCannotStartTheUpdateIsRaised) {
    // SetUp has made an empty staging folder, so this call gets as far as looking for the
    // manifest. Only with the folder removed does the other error appear.
    EXPECT_EQ(Update(), "Source manifest file missing");
    QDir(Staging()).removeRecursively();
    EXPECT_EQ(Update(), "Source directory not found: " + Staging().toStdString());
    EXPECT_TRUE(LogText().contains(
        QStringLiteral("EXCEPTION: EZOLTAppUpdateError - Source directory not found: ")));
}

// Nothing is touched outside the program folder, whatever the manifest names.
TEST_F(AppUpdateServiceTest, ManifestEntriesOutsideTheProgramFolderAreRefused) {
    const QString outside = FDir.filePath(QStringLiteral("outside.txt"));
    WriteFile(outside, "keep");
    QDir().mkpath(FDir.filePath(QStringLiteral("elsewhere")));
    // By its text linked/x.txt lies inside the program folder, but the link leads to a folder
    // beside it. A check of the path text alone would let this entry through.
    ASSERT_TRUE(QFile::link(FDir.filePath(QStringLiteral("elsewhere")),
                            Program() + QStringLiteral("linked")));
    // The ways out tried here are a parent step, an absolute path, a link, backslash separators
    // and an absolute program name, spread over the delete, kill and restart sections.
    for (const QString &entry :
         {QStringLiteral("<DeleteFiles><FileName>../outside.txt</FileName></DeleteFiles>"),
          QStringLiteral("<DeleteFiles><FileName>") + outside +
              QStringLiteral("</FileName></DeleteFiles>"),
          QStringLiteral("<DeleteFiles><FileName>linked/x.txt</FileName></DeleteFiles>"),
          QStringLiteral("<KillProcesses><ProcName>..\\..\\bin\\sh</ProcName></KillProcesses>"),
          QStringLiteral("<RestartProcesses><ProcName>/bin/sh</ProcName></RestartProcesses>")}) {
        SCOPED_TRACE(entry.toStdString());
        Stage(QStringLiteral("<ManifestData>") + entry + QStringLiteral("</ManifestData>"),
              {{QStringLiteral("Kelva"), "new"}});
        EXPECT_EQ(Update().rfind("Manifest entry outside the program folder: ", 0), 0u);
        // The manifest is valid apart from the one entry, so a missing Kelva and an empty action
        // list show that the whole update is refused, not just that entry.
        EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("Kelva")));
        EXPECT_TRUE(FActions.isEmpty());
    }
    EXPECT_EQ(ReadFile(outside), "keep");
}

TEST_F(AppUpdateServiceTest, DeletingALinkRemovesTheLinkOnly) {
    const QString target = FDir.filePath(QStringLiteral("target"));
    WriteFile(target + QStringLiteral("/data.txt"), "keep");
    ASSERT_TRUE(QFile::link(target, Program() + QStringLiteral("folderlink")));
    ASSERT_TRUE(
        QFile::link(target + QStringLiteral("/data.txt"), Program() + QStringLiteral("filelink")));
    Stage(QStringLiteral("<M><DeleteFiles><FileName>folderlink</FileName>"
                         "<FileName>filelink</FileName></DeleteFiles></M>"),
          {});
    EXPECT_EQ(Update(), "(nothing raised)");
    // QFileInfo::exists follows a link to its target, so a link left behind with its target
    // deleted would look gone. These checks have to ask about the entry itself.
    EXPECT_FALSE(ZOLTUpdateFiles::EntryExists(Program() + QStringLiteral("folderlink")));
    EXPECT_FALSE(ZOLTUpdateFiles::EntryExists(Program() + QStringLiteral("filelink")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/data.txt")), "keep");
}

// A file that cannot be put in place fails the update: what was deleted or replaced before is
// back, and the services stopped for it run again.
TEST_F(AppUpdateServiceTest, AFailedCopyRestoresTheInstalledVersion) {
    WriteFile(Program() + QStringLiteral("a_first"), "old first");
    WriteFile(Program() + QStringLiteral("old.bin"), "old");
    // The target is a relative name. The link is deleted by the manifest and has to come back as a
    // link, not as a copy of what it points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("a_first"), Program() + QStringLiteral("a_link")));
    WriteFile(Program() + QStringLiteral("c_blocked/inside"), "a folder where a file goes");
    // The names sort so that a_first is replaced and b_new added before c_blocked fails, on a
    // folder that is not empty. The restore thus has a replaced file, a new file, a deleted file
    // and a deleted link to undo.
    Stage(QStringLiteral("<M><DeleteFiles><FileName>old.bin</FileName><FileName>a_link</FileName>"
                         "</DeleteFiles><StopServices><ServiceName>KelvaSvc</ServiceName>"
                         "</StopServices></M>"),
          {{QStringLiteral("a_first"), "new first"},
           {QStringLiteral("b_new"), "new file"},
           {QStringLiteral("c_blocked"), "new"}});

    EXPECT_EQ(Update(), "File could not be updated: " + Program().toStdString() + "c_blocked");

    EXPECT_EQ(ReadFile(Program() + QStringLiteral("a_first")), "old first");
    EXPECT_EQ(ReadFile(Program() + QStringLiteral("old.bin")), "old");
    EXPECT_TRUE(QFileInfo(Program() + QStringLiteral("a_link")).isSymLink());
    // b_new had no earlier version, so restoring means removing it.
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("b_new")));
    EXPECT_TRUE(QFileInfo(Program() + QStringLiteral("c_blocked")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("$APPBACKUP$")));
    // After a failure the staged files stay, whereas a successful update removes the staging
    // folder.
    EXPECT_TRUE(QFileInfo::exists(Staging() + QStringLiteral("manifest.xml")));
    EXPECT_EQ(FActions,
              (QStringList{QStringLiteral("stop KelvaSvc"), QStringLiteral("start KelvaSvc")}));
    const QString log = LogText();
    EXPECT_EQ(log.count(QStringLiteral("File copy failed - retrying")), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Restoring the installed version")));
}

TEST_F(AppUpdateServiceTest, AStagedEntryThatIsNoRegularFileIsRefused) {
    Stage(QStringLiteral("<M/>"), {{QStringLiteral("Kelva"), "new"}});
    // The link's target is a regular file, so the entry is refused only if the link itself is
    // examined rather than what it leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), Staging() + QStringLiteral("passwd")));
    EXPECT_EQ(Update(), "Staged entry is not a regular file: passwd");
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("passwd")));
    EXPECT_FALSE(QFileInfo::exists(Program() + QStringLiteral("Kelva")));
}

// A running program is replaced under it, and killed when the manifest says so.
TEST_F(AppUpdateServiceTest, KillsTheProgramsOfTheProgramFolderAndReplacesThem) {
    const QString sleeper = CopyOfSleep(Program(), QStringLiteral("Sleeper"));
    ASSERT_FALSE(sleeper.isEmpty());
    // A second program of the same file name outside the program folder: its process has to
    // survive, so a match by name alone is not enough.
    const QString other =
        CopyOfSleep(FDir.filePath(QStringLiteral("other")), QStringLiteral("Sleeper"));
    auto running = StartSleeping(sleeper);
    auto elsewhere = StartSleeping(other);
    ASSERT_TRUE(running && elsewhere);
    Stage(QStringLiteral("<M><KillProcesses><ProcName>Sleeper</ProcName></KillProcesses></M>"),
          {{QStringLiteral("Sleeper"), "new sleeper"}});
    EXPECT_EQ(Update(), "(nothing raised)");
    EXPECT_TRUE(running->waitForFinished(5000));
    EXPECT_EQ(elsewhere->state(), QProcess::Running) << "same name, another folder";
    EXPECT_EQ(ReadFile(sleeper), "new sleeper");
    // The survivor is ended and waited for here, since QProcess warns when it is destroyed with
    // its child still running.
    elsewhere->kill();
    elsewhere->waitForFinished();
}

} // namespace
