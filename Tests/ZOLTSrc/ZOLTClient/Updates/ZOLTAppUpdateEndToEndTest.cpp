// The self-update client against KVLocalServer: the server offers what its update folder holds
// newer than the workstation's manifest; the client downloads each package with its signature,
// checks it against the key beside the program, unpacks it into private work folders and hands
// those to the client service (a double here). Packages whose signature is missing or does not
// hold never reach the client service, and nothing of them is unpacked.

#include "LocalServerSettings.h"
#include "LocalServerSuite.h"
#include "TestFiles.h"

#include "uCheckForUpdateClient.h"
#include "uClientConsts.h"
#include "uZOLTServiceList.h"

#include "uZOLTAppUpdateInclude.h"
#include "uZOLTAppUpdateSignature.h"
#include "uZOLTCompression.h"

#include "KelvaSvcLib_Intf.h"

#include "RTL/Strings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using TFolderContent = QMap<QString, QByteArray>;

// Both sides of the comparison come from here: the installed manifest and the offered one. The
// timestamp is fixed and UpdateFiles stays empty, so two manifests differ in their two version
// numbers alone.
QByteArray Manifest(const QString &AppVersion, const QString &UpdaterVersion) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<ManifestData><Version>1</Version>"
                          "<AppVersion>%1</AppVersion><Updater>"
                          "<UpdateFile FileName=\"KelvaUpd\"><Version>%2</Version>"
                          "<Timestamp>2024-03-01T10:00:00</Timestamp></UpdateFile></Updater>"
                          "<UpdateFiles/></ManifestData>\n")
        .arg(AppVersion, UpdaterVersion)
        .toUtf8();
}

// The compressor takes files, not bytes, so each entry is first written to Staging under its map
// key. Nothing here creates Staging, so this relies on WriteFile making missing folders.
void Zip(const QString &ZipFile, const TFolderContent &Content, const QString &Staging) {
    TStringList Files;
    for (auto It = Content.cbegin(); It != Content.cend(); ++It) {
        const QString Path = QDir(Staging).filePath(It.key());
        WriteFile(Path, It.value());
        Files.Add(Path);
    }
    TZOLTCompression::GetCompressIntf(1)->AddFiles(ZipFile, Files);
}

// Everything below a folder by relative path; nullopt when the folder is gone.
std::optional<TFolderContent> ContentOf(const QString &Folder) {
    // A missing folder and an empty one must stay apart: an update without a new updater hands
    // over an existing but empty folder, which has to compare equal to an empty map.
    if (!QFileInfo(Folder).isDir())
        return std::nullopt;
    TFolderContent Content;
    // Hidden files are listed too, so a stray dot file would break an exact comparison. Folders
    // are not entries themselves, so an empty subfolder goes unnoticed.
    QDirIterator It(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString Path = It.next();
        Content.insert(QDir(Folder).relativeFilePath(Path), ReadFile(Path));
    }
    return Content;
}

// The client service as the update sees it: what it was handed, as it was at that moment.
struct THandOver {
    QString UpdFolder;
    QString AppFolder;
    std::optional<TFolderContent> UpdContent;
    std::optional<TFolderContent> AppContent;
    QFile::Permissions UpdPermissions;
    QFile::Permissions AppPermissions;
    bool RealFolders = false;
};

// Writes through a reference into the caller's optional because the form holds the double and is
// freed before the test looks at the result. The optional must therefore outlive the form.
class TKelvaSvcDouble : public TKelvaSvc_ServiceImpl {
public:
    explicit TKelvaSvcDouble(std::optional<THandOver> &Into)
        : FInto(Into) {}

    // Reads contents and permissions during the call, so later changes to the folders, or their
    // removal by the test, do not alter what is compared.
    void ProcessDownloadedUpdate(const QString &PathToUpdUpd,
                                 const QString &PathToAppUpd) override {
        THandOver H;
        H.UpdFolder = PathToUpdUpd;
        H.AppFolder = PathToAppUpd;
        H.UpdContent = ContentOf(PathToUpdUpd);
        H.AppContent = ContentOf(PathToAppUpd);
        H.UpdPermissions = QFileInfo(PathToUpdUpd).permissions();
        H.AppPermissions = QFileInfo(PathToAppUpd).permissions();
        // ContentOf follows links and could not tell a linked folder from a real one, hence the
        // separate check of both paths.
        H.RealFolders =
            !QFileInfo(PathToUpdUpd).isSymLink() && !QFileInfo(PathToAppUpd).isSymLink();
        // Set only here, so an empty optional proves that the service was never called. A second
        // call would overwrite the first.
        FInto = H;
    }
    // The remaining methods only satisfy the interface; the update check is judged by
    // ProcessDownloadedUpdate alone.
    void CheckForUpdates() override {}
    void WriteModuleList(TStringArray *) override {}
    std::unique_ptr<TStringArray> ReadModuleList() override { return nullptr; }
    void WriteDataList(TZOLTDataListMW *) override {}
    std::unique_ptr<TZOLTDataListMW> ReadDataList(TZOLTDataListMW *) override { return nullptr; }
    void WriteConnectionList(TZOLTConnectionListMW *) override {}
    std::unique_ptr<TZOLTConnectionListMW> ReadConnectionList() override { return nullptr; }
    void WriteScannerSettingList(TZOLTScannerSettingListMW *) override {}
    std::unique_ptr<TZOLTScannerSettingListMW> ReadScannerSettingList() override { return nullptr; }

private:
    std::optional<THandOver> &FInto;
};

const QByteArray NewApp = "the application, 5.1";
const QByteArray NewUpdater = "the updater, 5.1";
// Compared as whole strings with the form's LastError, so a change of wording in the client has to
// be repeated here.
const QString Mismatch = QStringLiteral("The update package's signature does not match the "
                                        "installation's key; it was not installed.");
const QString Unsigned =
    QStringLiteral("The update package carries no signature; it was not installed.");
// Qt reports the rights of the owner and those of the current user as separate bits. For a folder
// the test user owns, mode 0700 sets both groups, and as the tests compare for equality, one extra
// bit for group or others fails them.
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

class ZOLTAppUpdateEndToEnd : public TLocalServerSuite<> {
protected:
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // A failed assertion here returns before Prepare, and GoogleTest then skips the test body.
        ASSERT_TRUE(Root.isValid());
        Prepare();
    }
    // A program folder with the installed manifest and the key, and an update folder with a
    // newer build, signed: each call in folders of its own.
    void Prepare() {
        // The counter goes up before use: the first call works below Root/1, the second below
        // Root/2. No package, key or work folder of an earlier round can leak into the next.
        const QString Base = Root.filePath(QString::number(++FRound));
        ProgramFolder = Base + QStringLiteral("/program");
        UpdatesFolder = Base + QStringLiteral("/updates");
        WorkParent = Base + QStringLiteral("/tmp");
        // Starts out empty, so whatever a check leaves behind can be counted in it afterwards.
        QDir().mkpath(WorkParent);
        SetClientProgramFolder(ProgramFolder);
        WriteFile(ProgramFolder + QStringLiteral("/manifest.xml"),
                  Manifest(QStringLiteral("5.0.0.0"), QStringLiteral("5.0.0.0")));

        const QString Keys = Base + QStringLiteral("/keys");
        QDir().mkpath(Keys);
        PrivateKey = Keys + QStringLiteral("/update.key");
        // The public half goes where the client looks for it, beside the installed manifest. The
        // private half stays outside the program folder and is used for signing only.
        ZOLTAppUpdateSignature::GenerateKeyPair(PrivateKey,
                                                ProgramFolder + QStringLiteral("/UPDATEKEY.PEM"));
        OtherKey = Keys + QStringLiteral("/other.key");
        // The public half of this pair is never installed, so a signature made with OtherKey is
        // well formed and still does not match.
        ZOLTAppUpdateSignature::GenerateKeyPair(OtherKey, Keys + QStringLiteral("/other.pem"));

        const QByteArray Offered = Manifest(QStringLiteral("5.1.0.0"), QStringLiteral("5.10.0.0"));
        WriteFile(UpdatesFolder + QStringLiteral("/manifest.xml"), Offered);
        Zip(Package(QStringLiteral("application.zip")),
            {{QStringLiteral("Kelva"), NewApp}, {QStringLiteral("manifest.xml"), Offered}},
            Base + QStringLiteral("/staging-app"));
        Zip(Package(QStringLiteral("updater.zip")), {{QStringLiteral("KelvaUpd"), NewUpdater}},
            Base + QStringLiteral("/staging-upd"));
        // Signing has to follow zipping, because the signature covers the bytes of the finished
        // archive.
        Sign(QStringLiteral("application.zip"), PrivateKey);
        Sign(QStringLiteral("updater.zip"), PrivateKey);
        SetUpdateFolder(UpdatesFolder);

        // The client asks the server through the current session, so this has to be set before
        // Check.
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
    }
    void TearDown() override {
        // Session and program folder are global to the process; they are reset so that the next
        // test does not inherit them.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
        SetClientProgramFolder(QString());
    }

    QString Package(const QString &Name) const { return QDir(UpdatesFolder).filePath(Name); }
    // Replaces a signature that is already there, which is how the spoiling cases swap in one made
    // with the other key.
    void Sign(const QString &Name, const QString &Key) {
        WriteFile(ZOLTAppUpdateSignature::SignatureFileOf(Package(Name)),
                  ZOLTAppUpdateSignature::SignFile(Package(Name), Key));
    }
    void SetInstalled(const QByteArray &ManifestText) {
        WriteFile(ProgramFolder + QStringLiteral("/manifest.xml"), ManifestText);
    }

    // The server setting, written beside the running server as an installer would.
    static void SetUpdateFolder(const QString &Folder) {
        SetServerSetting(Server->DatabaseFile(), QStringLiteral("ClientUpdateFolder"), Folder);
    }

    // Holds copies of everything a test looks at, because the form is gone by the time Check
    // returns.
    struct TOutcome {
        bool Result = false;
        std::optional<THandOver> HandOver;
        QString LastError;
        QString Status;
        bool Shown = false;
        QStringList WorkFoldersLeft;
    };
    // Runs one complete check: makes the form, gives it the service double and the private work
    // parent, lets it run, and reads its state before freeing it.
    TOutcome Check() {
        TOutcome Out;
        auto *Form = TfrmZOLTForm::Create<TCheckForUpdateClient>(nullptr);
        // The double keeps a reference to Out.HandOver, which stays valid because Out outlives the
        // form.
        Form->KelvaSvc = TInterfacePtr<IKelvaSvc>(NewInterfaced<TKelvaSvcDouble>(Out.HandOver));
        Form->WorkFolderParent = WorkParent;
        Out.Result = Form->CheckForUpdate();
        Out.LastError = Form->LastError();
        Out.Status = Form->lblStatusMsg->text();
        Out.Shown = Form->isVisible();
        Form->Free();
        // Listed only after the form is gone, so a folder removed as late as its destruction does
        // not count as left behind.
        Out.WorkFoldersLeft = QDir(WorkParent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return Out;
    }

    QTemporaryDir Root;
    QString ProgramFolder;
    QString UpdatesFolder;
    QString WorkParent;
    QString PrivateKey;
    QString OtherKey;
    int FRound = 0;
};

TEST_F(ZOLTAppUpdateEndToEnd, ANewerBuildIsCheckedUnpackedPrivatelyAndHandedOver) {
    const TOutcome Out = Check();
    ASSERT_TRUE(Out.Result) << Out.LastError.toStdString();
    // Has to be an assertion that ends the test, since the next line dereferences the optional.
    ASSERT_TRUE(Out.HandOver);
    const THandOver &H = *Out.HandOver;
    // The two prefixes also show that the paths were not passed in the wrong order.
    EXPECT_TRUE(QFileInfo(H.UpdFolder).fileName().startsWith(QStringLiteral("KVUPD_")));
    EXPECT_TRUE(QFileInfo(H.AppFolder).fileName().startsWith(QStringLiteral("KVAPP_")));
    EXPECT_EQ(QFileInfo(H.UpdFolder).absolutePath(), QDir(WorkParent).absolutePath());
    EXPECT_TRUE(H.RealFolders);
    EXPECT_EQ(H.UpdPermissions, OwnerOnly);
    EXPECT_EQ(H.AppPermissions, OwnerOnly);
    // Compares the whole folder, so a leftover archive or signature file beside the updater would
    // fail.
    EXPECT_EQ(H.UpdContent, TFolderContent({{QStringLiteral("KelvaUpd"), NewUpdater}}));
    ASSERT_TRUE(H.AppContent);
    EXPECT_EQ(H.AppContent->value(QStringLiteral("Kelva")), NewApp);
    EXPECT_TRUE(H.AppContent->contains(QStringLiteral("manifest.xml")));
    EXPECT_EQ(Out.Status, QStringLiteral("Starting updater service..."));
    EXPECT_TRUE(Out.Shown);
    // The folders are the client service's now.
    EXPECT_EQ(Out.WorkFoldersLeft.size(), 2);
}

TEST_F(ZOLTAppUpdateEndToEnd, WhatIsOfferedFollowsTheInstalledManifest) {
    // Versions compare by number: 5.10 is newer than 5.9.
    const QString SameUpdater = QStringLiteral("5.10.0.0");
    struct TCase {
        const char *What;
        QString AppVersion;
        QString UpdaterVersion;
        bool Result;
        TFolderContent Updater; // handed over, when Result
        QString Status;
        bool Shown;
    } Cases[] = {
        {"only the application is newer",
         QStringLiteral("5.0.9.0"),
         SameUpdater,
         true,
         {},
         QStringLiteral("Starting updater service..."),
         true},
        // The updater alone is no update: nothing goes to the client service.
        {"only the updater is newer",
         QStringLiteral("5.1.0.0"),
         QStringLiteral("5.9.0.0"),
         false,
         {},
         QStringLiteral("No application update available."),
         true},
        {"nothing is newer",
         QStringLiteral("5.1.0.0"),
         SameUpdater,
         false,
         {},
         QStringLiteral("No application update available."),
         false},
        {"the workstation is ahead",
         QStringLiteral("5.2.0.0"),
         QStringLiteral("5.11.0.0"),
         false,
         {},
         QStringLiteral("No application update available."),
         false},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        // The cases share one prepared folder; replacing the installed manifest is enough to
        // change what is newer.
        SetInstalled(Manifest(C.AppVersion, C.UpdaterVersion));
        const TOutcome Out = Check();
        EXPECT_EQ(Out.Result, C.Result);
        // Finding nothing to install is a normal result and must not be reported as an error.
        EXPECT_EQ(Out.LastError, QString());
        EXPECT_EQ(Out.Status, C.Status);
        EXPECT_EQ(Out.Shown, C.Shown);
        EXPECT_EQ(Out.HandOver.has_value(), C.Result);
        if (Out.HandOver) {
            // An empty map here means the folder exists without files; a folder that was never
            // made would give nullopt and fail.
            EXPECT_EQ(Out.HandOver->UpdContent, C.Updater);
        }
        if (!C.Result) {
            EXPECT_EQ(Out.WorkFoldersLeft, QStringList());
        }
        // A successful case leaves its two folders behind, and the next case would find them in
        // WorkFoldersLeft.
        for (const QString &Left : Out.WorkFoldersLeft)
            QDir(QDir(WorkParent).filePath(Left)).removeRecursively();
    }
}

TEST_F(ZOLTAppUpdateEndToEnd, APackageWhoseSignatureDoesNotHoldNeverReachesTheClientService) {
    // Spoil is a function rather than prepared data because Package, OtherKey and the like must be
    // looked up when it runs, after Prepare has moved them to the new round's folders.
    struct TCase {
        const char *What;
        std::function<void()> Spoil;
        QString Error;
    } Cases[] = {
        {"application changed after signing",
         [&] {
             // Only the archive is touched. The signature beside it still belongs to the old
             // bytes, so it no longer matches.
             Zip(Package(QStringLiteral("application.zip")),
                 {{QStringLiteral("Kelva"), "something else"}},
                 Root.filePath(QStringLiteral("staging-bad")));
         },
         Mismatch},
        {"application signed with another key",
         [&] { Sign(QStringLiteral("application.zip"), OtherKey); }, Mismatch},
        {"application without signature",
         [&] { QFile::remove(Package(QStringLiteral("application.zip.sig"))); }, Unsigned},
        {"updater signed with another key", [&] { Sign(QStringLiteral("updater.zip"), OtherKey); },
         Mismatch},
        {"signature that is not one",
         [&] { WriteFile(Package(QStringLiteral("updater.zip.sig")), QByteArray(5000, 'x')); },
         Mismatch},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.What);
        // Each spoils a fresh copy of the good folder.
        Prepare();
        // In the updater cases the application package is still good, yet nothing may be handed
        // over: one bad package stops the whole update.
        C.Spoil();
        const TOutcome Out = Check();
        EXPECT_FALSE(Out.Result);
        EXPECT_EQ(Out.LastError, C.Error);
        EXPECT_FALSE(Out.HandOver);
        // No work folder may remain either, not even one for the package that did verify.
        EXPECT_EQ(Out.WorkFoldersLeft, QStringList());
    }
}

TEST_F(ZOLTAppUpdateEndToEnd, AMissingKeyOrAnUnreadableManifestEndsTheCheckWithItsError) {
    // Manifest and packages stay good, so the missing key is the only reason to fail.
    QFile::remove(ProgramFolder + QStringLiteral("/UPDATEKEY.PEM"));
    TOutcome Out = Check();
    EXPECT_FALSE(Out.Result);
    EXPECT_EQ(Out.LastError,
              QStringLiteral("The public key for checking updates was not found: %1/UPDATEKEY.PEM")
                  .arg(QDir(ProgramFolder).absolutePath()));
    EXPECT_FALSE(Out.HandOver);

    // XML that breaks off in the middle of an element. The key is still missing at this point, so
    // getting the manifest error shows that the manifest is read before the key is needed.
    SetInstalled("<ManifestData><AppVersion>5.0");
    Out = Check();
    EXPECT_FALSE(Out.Result);
    // Only this part of the message is fixed; the rest is left open.
    EXPECT_TRUE(Out.LastError.contains(QStringLiteral("manifest could not be read")))
        << Out.LastError.toStdString();
    EXPECT_FALSE(Out.HandOver);
}

TEST_F(ZOLTAppUpdateEndToEnd, WithoutAManifestOrWithoutUpdatesOnTheServerNothingHappens) {
    // No manifest: the server is never asked, so a session without a connection does.
    ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    // A missing manifest ends the check quietly with an empty error, unlike the unreadable one in
    // the test before.
    QFile::remove(ProgramFolder + QStringLiteral("/manifest.xml"));
    TOutcome Out = Check();
    EXPECT_FALSE(Out.Result);
    EXPECT_EQ(Out.LastError, QString());
    EXPECT_FALSE(Out.Shown);
    EXPECT_EQ(Out.WorkFoldersLeft, QStringList());

    // A server without an update folder has no update service to offer.
    ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
    // Session and manifest are restored, so the update folder is the only thing missing in this
    // half.
    SetInstalled(Manifest(QStringLiteral("5.0.0.0"), QStringLiteral("5.0.0.0")));
    SetUpdateFolder(Root.filePath(QStringLiteral("no-such-folder")));
    Out = Check();
    EXPECT_FALSE(Out.Result);
    EXPECT_EQ(Out.LastError, QString());
    EXPECT_FALSE(Out.Shown);
    EXPECT_FALSE(Out.HandOver);
}

// The unit function makes its own hidden window, and its folders in the system's temporary
// folder.
TEST_F(ZOLTAppUpdateEndToEnd, CheckForUpdateHandsOverFromTheSystemTemporaryFolder) {
    // Null when the variable is not set, which differs from set but empty. The restore below
    // depends on that difference.
    const QByteArray OldTmp = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so the folders land in WorkParent and the
    // test can find them.
    qputenv("TMPDIR", QFile::encodeName(WorkParent));
    std::optional<THandOver> HandOver;
    const bool Result =
        CheckForUpdate(TInterfacePtr<IKelvaSvc>(NewInterfaced<TKelvaSvcDouble>(HandOver)));
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // the changed variable would stay for later tests.
    if (OldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", OldTmp);
    ASSERT_TRUE(Result);
    ASSERT_TRUE(HandOver);
    EXPECT_EQ(QFileInfo(HandOver->AppFolder).absolutePath(), QDir(WorkParent).absolutePath());
    EXPECT_EQ(HandOver->AppContent->value(QStringLiteral("Kelva")), NewApp);
}

} // namespace
