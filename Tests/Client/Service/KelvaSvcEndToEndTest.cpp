/*
 * Drives a KelvaSvc process from outside, through its socket, its files, its output and its exit
 * codes. The fixture starts the service on a temporary folder and hands out clients of its socket;
 * the plain TESTs near the end build the same folders and process by hand, because they need
 * something in place before the start. WriteEveryList and ExpectEveryList are a pair: one stores
 * fixed values, the other demands the same values back, so a change to one needs the same change
 * in the other. Settings planted on disk are followed by a start, which covers how the service
 * comes up on them.
 */
#include "KelvaSvcTestSupport.h"

#include "ExceptionText.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// KelvaSvc running on folders of the test's own.
class KelvaSvcEndToEndTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps gtest from running the test body, so the tests can take a running
    // service for granted.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
    }
    // Makes a new client on each call. Tests ask for another one after a Stop and Start, since a
    // connection belongs to the process it was made to.
    TInterfacePtr<IKelvaSvc> Client() { return KelvaSvcClient(FFolders.SocketPath()); }

    // The order of these three matters: the folders are built from the path of FDir and the
    // process from the folders. Destruction runs the other way, so the process object goes before
    // the temporary folder is deleted.
    QTemporaryDir FDir;
    TKelvaSvcFolders FFolders{FDir.path()};
    TKelvaSvcProcess FService{FFolders};
};

// A data-list request as the client makes it: the items with their defaults.
std::unique_ptr<TZOLTDataListMW> DataListRequest(const QString &Name) {
    // The order of the items below is relied on elsewhere: WriteEveryList and ExpectEveryList
    // address SMTPServer as index 1 and SMTPPassword as index 2, so a new item belongs at the end.
    auto list = std::make_unique<TZOLTDataListMW>();
    list->SetConfigName(Name);
    list->SetStoreItemValsAsString(true);
    const auto item = [&](const QString &ItemName, TZOLTDataListItemDataTypeMW Type,
                          const QString &Default, bool Encrypted) {
        TZOLTDataListItemMW *i = list->Items()->Add();
        i->SetItemName(ItemName);
        i->SetDataType(Type);
        i->SetDefaultValue(Default);
        // The value starts out equal to the default, so an item that a test leaves alone is
        // written with it; ConfigVersion, for one, goes out as "2".
        i->SetValue(Default);
        i->SetEncrypted(Encrypted);
        i->SetForceExistance(true);
    };
    item(QStringLiteral("ConfigVersion"), TZOLTDataListItemDataTypeMW::MWidtInteger,
         QStringLiteral("2"), false);
    item(QStringLiteral("SMTPServer"), TZOLTDataListItemDataTypeMW::MWidtString, QString(), false);
    // The one encrypted item of the three. The restart test searches the settings file for its
    // plain text and must not find it.
    item(QStringLiteral("SMTPPassword"), TZOLTDataListItemDataTypeMW::MWidtString, QString(), true);
    return list;
}

// Returns the value of the first item whose name matches exactly. A missing item gives a marker
// instead of an empty string, because an empty value is a valid result: the test of the truncated
// file expects one for SMTPServer, and a lost item must not pass for it.
QString ItemValue(const TZOLTDataListMW &List, const QString &Name) {
    for (int i = 0; i < List.Items()->Count(); ++i)
        if (List.Items()->GetItems(i)->ItemName() == Name)
            return List.Items()->GetItems(i)->Value();
    return QStringLiteral("<no item>");
}

// Stores one list of each of the four kinds. The literals have to agree with those in
// ExpectEveryList, and the two secrets with the searches in the restart test.
void WriteEveryList(IKelvaSvc &Svc) {
    TStringArray modules;
    modules.Add(QStringLiteral("KVSched.kvp"));
    modules.Add(QStringLiteral("KVCharts.kvp"));
    Svc.WriteModuleList(&modules);

    auto data = DataListRequest(QStringLiteral("ExceptionHandling"));
    // Index 1 is SMTPServer and index 2 SMTPPassword, in the order DataListRequest adds them.
    data->Items()->GetItems(1)->SetValue(QStringLiteral("mail.example.org"));
    data->Items()->GetItems(2)->SetValue(QStringLiteral("smtp pass"));
    Svc.WriteDataList(data.get());

    TZOLTConnectionListMW connections;
    TZOLTConnectionMW *c = connections.Add();
    c->SetConnectionName(QStringLiteral("Office"));
    c->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
    c->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtMedium);
    c->SetServerAddr(QStringLiteral("10.0.0.5"));
    c->SetPort(8095);
    c->SetPollInterval(500);
    c->SetEncryptionEnabled(true);
    c->SetEncryptionPassphrase(QStringLiteral("wire phrase"));
    Svc.WriteConnectionList(&connections);

    TZOLTScannerSettingListMW scanners;
    TZOLTScannerSettingMW *s = scanners.Add();
    s->SetScanSettingID(QStringLiteral("S1"));
    s->SetScanSettingName(QStringLiteral("Cards"));
    // Stored as a number: the restart test looks for this setting in the file as a ScanColorRes of
    // 5, so renumbering the enumeration would break files already written.
    s->SetScanColorRes(TZOLTScanColorResolutionMW::MWscrPaletted8Bit);
    // 3.375 is 27/8 and thus exact in binary, so the trip through the file's text gives no
    // rounding of its own to allow for.
    s->SetScanWidth(3.375);
    s->SetShowUI(true);
    Svc.WriteScannerSettingList(&scanners);
}

// An ASSERT that fails in here leaves this function but not the test that called it. The counts
// are asserted before any element is fetched, so a short list ends the checks instead of being
// indexed past its end.
void ExpectEveryList(IKelvaSvc &Svc) {
    const auto modules = Svc.ReadModuleList();
    ASSERT_EQ(modules->Count(), 2);
    EXPECT_EQ((*modules)[0], QStringLiteral("KVSched.kvp"));
    EXPECT_EQ((*modules)[1], QStringLiteral("KVCharts.kvp"));

    // The values a request carries play no part in the answer.
    auto request = DataListRequest(QStringLiteral("ExceptionHandling"));
    // This value must lose against the stored "mail.example.org". Were the answer just the request
    // sent back, the check on SMTPServer would see "sent along".
    request->Items()->GetItems(1)->SetValue(QStringLiteral("sent along"));
    // Both flags are set to the opposite of what the answer must hold: StoreItemValsAsString was
    // written as true and has to come back so, and ForceUppercaseConfigName, which WriteEveryList
    // does not touch, has to come back false.
    request->SetStoreItemValsAsString(false);
    request->SetForceUppercaseConfigName(true);
    const auto data = Svc.ReadDataList(request.get());
    EXPECT_EQ(ItemValue(*data, QStringLiteral("SMTPServer")), QStringLiteral("mail.example.org"));
    EXPECT_EQ(ItemValue(*data, QStringLiteral("SMTPPassword")), QStringLiteral("smtp pass"));
    EXPECT_TRUE(data->StoreItemValsAsString());
    EXPECT_FALSE(data->ForceUppercaseConfigName());

    const auto connections = Svc.ReadConnectionList();
    ASSERT_EQ(connections->Count(), 1);
    const TZOLTConnectionMW &c = *connections->GetItems(0);
    EXPECT_EQ(c.ConnectionType(), TZOLTConnectionConnectionTypeMW::MWsctTCP);
    EXPECT_EQ(c.BandwidthType(), TZOLTConnectionBandwidthTypeMW::MWcbtMedium);
    EXPECT_EQ(c.Port(), 8095);
    EXPECT_EQ(c.PollInterval(), 500);
    EXPECT_EQ(c.EncryptionPassphrase(), QStringLiteral("wire phrase"));

    const auto scanners = Svc.ReadScannerSettingList();
    ASSERT_EQ(scanners->Count(), 1);
    EXPECT_EQ(scanners->GetItems(0)->ScanColorRes(), TZOLTScanColorResolutionMW::MWscrPaletted8Bit);
    EXPECT_DOUBLE_EQ(scanners->GetItems(0)->ScanWidth(), 3.375);
    EXPECT_TRUE(scanners->GetItems(0)->ShowUI());
}

TEST_F(KelvaSvcEndToEndTest, ListsWrittenThroughTheServiceSurviveARestart) {
    {
        // The inner scope lets go of this client before the service is stopped further down.
        auto svc = Client();
        WriteEveryList(*svc);
        ExpectEveryList(*svc);
    }
    // The service is still running at this point, so the check also needs each write to have
    // reached the disk by the time its call returned.
    const QByteArray file = ReadFile(FFolders.SettingsFile());
    EXPECT_FALSE(file.contains("smtp pass"));
    EXPECT_FALSE(file.contains("wire phrase"));
    EXPECT_TRUE(file.contains("<ScanColorRes>5</ScanColorRes>"));
    // Only this user reaches the socket and the files.
    EXPECT_EQ(ModeOf(FFolders.SocketPath()), 0600);
    for (const QString &name : {QStringLiteral("SETTINGS.XML"), QStringLiteral("SETTINGS.KEY"),
                                QStringLiteral("SETTINGS.XML.lock")})
        EXPECT_EQ(ModeOf(FFolders.ProgramFolder + QLatin1Char('/') + name), 0600)
            << name.toStdString();

    // Stop gives the exit code of the process, and 0 stands for an orderly end. That end has to
    // remove the socket file, unlike the kill in the crash test below.
    ASSERT_EQ(FService.Stop(), 0);
    EXPECT_FALSE(QFileInfo::exists(FFolders.SocketPath())) << "no socket is left behind";
    ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
    // The process is a new one and so is the client, so these values can come from nowhere but the
    // settings file.
    ExpectEveryList(*Client());
}

TEST_F(KelvaSvcEndToEndTest, ATruncatedSettingsFileIsReportedKeptAsideAndDefaultsServe) {
    WriteEveryList(*Client());
    ASSERT_EQ(FService.Stop(), 0);
    // Read after the stop, when the service can no longer change the file. The copy serves twice:
    // its first half is written back, and is later compared with the file that was moved aside.
    const QByteArray whole = ReadFile(FFolders.SettingsFile());
    {
        QFile file(FFolders.SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, and half of the old content goes back in: of
        // 1001 bytes the first 500 stay. The root element is left without its end tag, so the file
        // is no longer well-formed. The enclosing scope closes and flushes the file before the
        // service starts.
        file.write(whole.left(whole.size() / 2));
    }
    ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
    const QString output = FService.Output();
    EXPECT_TRUE(output.contains(QStringLiteral("was damaged and has been moved to")))
        << output.toStdString();

    // The end of the name is left open by the wildcard; what counts is that exactly one file was
    // set aside, and that it holds the cut content byte for byte.
    const QStringList aside =
        QDir(FFolders.ProgramFolder).entryList({QStringLiteral("SETTINGS.XML.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFile(FFolders.ProgramFolder + QLatin1Char('/') + aside.at(0)),
              whole.left(whole.size() / 2));

    auto svc = Client();
    // With the file gone the lists are empty, while a data list is answered from the defaults in
    // the request: "2" for ConfigVersion and an empty SMTPServer.
    EXPECT_EQ(svc->ReadModuleList()->Count(), 0);
    EXPECT_EQ(svc->ReadConnectionList()->Count(), 0);
    const auto data = svc->ReadDataList(DataListRequest(QStringLiteral("ExceptionHandling")).get());
    EXPECT_EQ(ItemValue(*data, QStringLiteral("ConfigVersion")), QStringLiteral("2"));
    EXPECT_EQ(ItemValue(*data, QStringLiteral("SMTPServer")), QString());

    // Writing starts a new file; the damaged one stays as it was kept.
    TStringArray modules;
    modules.Add(QStringLiteral("KVBilling.kvp"));
    svc->WriteModuleList(&modules);
    EXPECT_EQ(svc->ReadModuleList()->Count(), 1);
    // The same single name as before: the write neither moved a second file aside nor touched the
    // name of the first.
    EXPECT_EQ(QDir(FFolders.ProgramFolder).entryList({QStringLiteral("SETTINGS.XML.damaged-*")}),
              aside);
}

TEST_F(KelvaSvcEndToEndTest, ErrorsReachTheCallerAndTheServiceKeepsRunning) {
    auto svc = Client();
    TZOLTDataListMW bad;
    // The spaces make this unusable as an element name. The error arises in the service, and
    // MessageOf catches what the client throws for it.
    bad.SetConfigName(QStringLiteral("not a name"));
    EXPECT_TRUE(MessageOf([&] {
                    svc->WriteDataList(&bad);
                }).contains(QStringLiteral("is not a valid XML element name")));
    EXPECT_TRUE(MessageOf([&] {
                    // The root folder exists, so the refusal rests on where it lies and not on its
                    // absence.
                    svc->ProcessDownloadedUpdate(QStringLiteral("/"), QString());
                }).contains(QStringLiteral("is not taken: / is not inside the temporary folder")));
    // Nothing is compared here; the call just has to return, as an exception would fail the test.
    svc->CheckForUpdates();
    EXPECT_EQ(svc->ReadModuleList()->Count(), 0);
    // The read and the update check above ran before this, so it also shows that neither of them
    // creates the file.
    EXPECT_FALSE(QFileInfo::exists(FFolders.SettingsFile())) << "a refused write writes nothing";

    // A scanner setting that cannot be read fails its own read only; it can be written over.
    QFile file(FFolders.SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed XML with one scan type that has no meaning, so the file as a whole is not
    // damaged and is not replaced by defaults; the trouble lies in a single section.
    file.write("<ClientSettings><ScannerSettings><ScannerSetting><ScanType>Q</ScanType>"
               "</ScannerSetting></ScannerSettings></ClientSettings>");
    file.close();
    // Nor does it keep the service from starting.
    ASSERT_EQ(FService.Stop(), 0);
    ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
    EXPECT_TRUE(FService.Output().contains(QStringLiteral("The settings could not be read")));
    // The old client was connected to the process that has just been stopped, so it is replaced
    // before the next call.
    svc = Client();
    const QString error = MessageOf([&] { svc->ReadScannerSettingList(); });
    EXPECT_TRUE(error.contains(QStringLiteral("Could not find ID: Q"))) << error.toStdString();
    TStringArray modules;
    modules.Add(QStringLiteral("KVSched.kvp"));
    // Written while the unreadable scanner section is still in the file, which shows that a write
    // to one section does not depend on reading the others. The count at the end of the test
    // confirms that these modules also outlast the scanner rewrite.
    svc->WriteModuleList(&modules);
    TZOLTScannerSettingListMW scanners;
    scanners.Add()->SetScanSettingName(QStringLiteral("Mended"));
    svc->WriteScannerSettingList(&scanners);
    EXPECT_EQ(svc->ReadScannerSettingList()->GetItems(0)->ScanSettingName(),
              QStringLiteral("Mended"));
    EXPECT_EQ(svc->ReadModuleList()->Count(), 1);
}

TEST_F(KelvaSvcEndToEndTest, ASecondInstanceIsRefusedAndACrashLeavesNothingInTheWay) {
    QString output;
    // Runs a second process on the same folders to its end. It has to give up with exit code 2 and
    // say why.
    EXPECT_EQ(RunKelvaSvc(FFolders, {}, &output), 2);
    EXPECT_TRUE(output.contains(QStringLiteral("is already running for this user")))
        << output.toStdString();
    // This goes through the first instance's socket, so it would fail if the refused one had
    // removed or taken over the socket file on its way out.
    EXPECT_EQ(Client()->ReadModuleList()->Count(), 0) << "the first one still serves";

    FService.Kill();
    // Asserted, because without a leftover file the start below would prove nothing. Binding a
    // Unix socket to a path that exists fails, so the service has to clear the stale file itself.
    ASSERT_TRUE(QFileInfo::exists(FFolders.SocketPath())) << "a crash leaves its socket file";
    ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
    EXPECT_EQ(Client()->ReadModuleList()->Count(), 0);
}

TEST_F(KelvaSvcEndToEndTest, TwoProcessesWritingAtOnceLoseNoWrite) {
    // Two clients of the service, and a third process using the service's own code on the same
    // file under its lock, each rewriting the file whole many times over.
    constexpr int count = 40;
    // Starts one writer process and returns without waiting for it. Where is a socket path in
    // "service" mode and a program folder in "direct" mode. The writer's error output is
    // forwarded, so its complaints show up in the test's own output.
    const auto start = [&](const QString &Mode, const QString &Where, const QString &List) {
        // Owned by a unique_ptr, so that when an ASSERT leaves the test early the QProcess
        // destructor ends a writer that is still running.
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(KV_KELVASVC_WRITER_PATH),
                      {Mode, Where, List, QString::number(count)});
        return writer;
    };
    // All three are started before any is waited for, so that they overlap. Each has a list of its
    // own inside the one file: a writer that puts back an outdated copy of the file would undo the
    // last write of another.
    std::unique_ptr<QProcess> writers[] = {
        start(QStringLiteral("service"), FFolders.SocketPath(), QStringLiteral("modules")),
        start(QStringLiteral("service"), FFolders.SocketPath(), QStringLiteral("data")),
        start(QStringLiteral("direct"), FFolders.ProgramFolder, QStringLiteral("connections"))};
    for (auto &writer : writers) {
        // Up to two minutes for each writer, in milliseconds; the wait ends as soon as the process
        // does.
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitCode(), 0);
    }

    auto svc = Client();
    const auto modules = svc->ReadModuleList();
    ASSERT_EQ(modules->Count(), 1);
    // With a count of 40 the last round leaves Module40.kvp, port 40 and the text "40". A lower
    // number in one of them would mean that a later write was overwritten.
    EXPECT_EQ((*modules)[0], QStringLiteral("Module%1.kvp").arg(count));
    const auto connections = svc->ReadConnectionList();
    ASSERT_EQ(connections->Count(), 1);
    EXPECT_EQ(connections->GetItems(0)->Port(), count);
    // The item is sent without a default, so the number expected below has to come from the file.
    TZOLTDataListMW request;
    request.SetConfigName(QStringLiteral("Writer"));
    TZOLTDataListItemMW *item = request.Items()->Add();
    item->SetItemName(QStringLiteral("Count"));
    item->SetDataType(TZOLTDataListItemDataTypeMW::MWidtInteger);
    EXPECT_EQ(ItemValue(*svc->ReadDataList(&request), QStringLiteral("Count")),
              QString::number(count));
}

TEST_F(KelvaSvcEndToEndTest, AnotherUsersConnectionIsRefused) {
    // Changing to another user's ID takes superuser rights, so an ordinary run skips this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to run a child as another user";
    const struct passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user 'nobody' to run the child as";

    const QByteArray path = QFile::encodeName(FFolders.SocketPath());
    // What the child reports: 0 connected and got an answer, 1 could not connect (errno in
    // the pipe), 2 connected and got nothing.
    const auto asNobody = [&](QByteArray &Answer, int &Error) {
        // Two results come on top of those listed: 3 when the child could not change its user, and
        // -1 when there was no pipe or the child did not exit by itself.
        int channel[2];
        if (::pipe(channel) != 0)
            return -1;
        const pid_t child = ::fork();
        // Each path through the child ends in _exit. Returning would run the fixture's destructors
        // and the remaining tests a second time, in a copy of the test process.
        if (child == 0) {
            ::close(channel[0]);
            // The group goes first: once the superuser's ID is given up, changing the group would
            // be refused.
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // Zeroed, so the path copied in without its terminator still ends in a null byte.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
                // Saved before the write, which may set errno itself.
                const int error = errno;
                [[maybe_unused]] auto n = ::write(channel[1], &error, sizeof(error));
                ::_exit(1);
            }
            // Any request: the refusal comes before anything is read, and the service may have
            // closed the connection by the time it is sent.
            const char frame[8] = {4, 0, 0, 0, 'K', 'V', 'R', 'O'};
            // MSG_NOSIGNAL turns a connection that is already closed into an error result. Without
            // it SIGPIPE would kill the child before it could read the answer.
            [[maybe_unused]] auto w = ::send(fd, frame, sizeof(frame), MSG_NOSIGNAL);
            char buffer[4096];
            ssize_t total = 0;
            // Reads until the service closes the connection or an error occurs, and passes each
            // piece on to the parent.
            for (ssize_t got; (got = ::read(fd, buffer, sizeof(buffer))) > 0; total += got)
                [[maybe_unused]] auto n = ::write(channel[1], buffer, size_t(got));
            ::_exit(total > 0 ? 0 : 2);
        }
        ::close(channel[1]);
        QFile reader;
        reader.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        // Reading to the end works because the parent has closed its own write end: the pipe ends
        // when the child does. It comes before waitpid, as a child blocked on a full pipe would
        // not get to its exit.
        Answer = reader.readAll();
        int status = 0;
        ::waitpid(child, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Error is filled just for a failed connect whose errno arrived whole; otherwise it keeps
        // its earlier value.
        if (code == 1 && Answer.size() == sizeof(int))
            std::memcpy(&Error, Answer.constData(), sizeof(int));
        return code;
    };

    QByteArray answer;
    int error = 0;
    // As it stands, the folder and the socket file keep the other user out.
    EXPECT_EQ(asNobody(answer, error), 1);
    // EACCES shows that permissions stopped the caller, and not a missing socket or one nobody
    // listens on.
    EXPECT_EQ(error, EACCES);

    // With the way opened up, the service itself refuses the caller.
    for (const QString &folder : {FDir.path(), FFolders.RuntimeFolder})
        ::chmod(QFile::encodeName(folder).constData(), 0711);
    ::chmod(path.constData(), 0666);
    // On Linux, connecting takes search permission on the folders of the path and write permission
    // on the socket file, which modes 0711 and 0666 provide. The connection now succeeds, so the
    // refusal has to come from the service.
    ASSERT_EQ(asNobody(answer, error), 0);
    // Strings travel in the answer as UTF-16, so the search compares raw bytes, two for each code
    // unit: the leading "s" is 73 00 on a little-endian machine.
    const QString text = QStringLiteral("serves only the user who runs it");
    EXPECT_TRUE(
        answer.contains(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)))
        << answer.toHex().toStdString();
    EXPECT_TRUE(FService.Output().contains(
        QStringLiteral("Refused a connection of user ID %1").arg(nobody->pw_uid)));
    EXPECT_EQ(Client()->ReadModuleList()->Count(), 0) << "its own user is still served";
}

// Does without the fixture, because the ID has to be in the settings file before the service first
// starts.
TEST(KelvaSvcInstance, TheInstanceIDNamesTheSocket) {
    QTemporaryDir dir;
    TKelvaSvcFolders folders(dir.path());
    QFile file(folders.SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version=\"1.0\"?><ClientSettings><InstanceID>B</InstanceID></ClientSettings>");
    file.close();
    TKelvaSvcProcess service(folders);
    ASSERT_TRUE(service.Start()) << service.Output().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folders.SocketPath(QStringLiteral("KelvaroService_B"))));
    // The default name must be absent: the ID replaces the name of the socket and does not add a
    // second one.
    EXPECT_FALSE(QFileInfo::exists(folders.SocketPath()));
    EXPECT_EQ(KelvaSvcClient(folders.SocketPath(QStringLiteral("KelvaroService_B")))
                  ->ReadModuleList()
                  ->Count(),
              0);
    EXPECT_TRUE(ReadFile(folders.SettingsFile()).contains("<InstanceID>B</InstanceID>"));
}

TEST(KelvaSvcWindow, NotInstalledItShowsTheTestWindowAndServes) {
    QTemporaryDir dir;
    TKelvaSvcFolders folders(dir.path());
    TKelvaSvcProcess service(folders);
    // Qt's offscreen platform lets the window be created on a machine without a display. It has to
    // be in the environment before the start.
    service.Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(service.Start()) << service.Output().toStdString();
    const QString output = service.Output();
    EXPECT_TRUE(output.contains(QStringLiteral("Initializing KelvaSvc as an application")));
    EXPECT_FALSE(output.contains(QStringLiteral("No display"))) << output.toStdString();
    EXPECT_EQ(KelvaSvcClient(folders.SocketPath())->ReadModuleList()->Count(), 0);
    EXPECT_EQ(service.Stop(), 0);
}

TEST(KelvaSvcInstall, InstalledItRunsAsTheServiceUntilUninstalled) {
    QTemporaryDir dir;
    TKelvaSvcFolders folders(dir.path());
    QString output;
    ASSERT_EQ(
        RunKelvaSvc(folders, {QStringLiteral("/INSTALL"), QStringLiteral("/SILENT")}, &output), 0)
        << output.toStdString();
    EXPECT_EQ(output, QString()) << "silent";
    EXPECT_TRUE(
        QFileInfo::exists(folders.ConfigHome + QStringLiteral("/Kelva/Services/KelvaSvc.service")));
    // This folder exists when systemd is the running init system. It decides which of the two
    // starter files the install should have written, so the test holds on either kind of machine.
    const bool systemd = QFileInfo(QStringLiteral("/run/systemd/system")).isDir();
    const QString starter =
        systemd ? folders.ConfigHome + QStringLiteral("/systemd/user/KelvaSvc.service")
                : folders.ConfigHome + QStringLiteral("/autostart/KelvaSvc.desktop");
    const QByteArray text = ReadFile(starter);
    EXPECT_TRUE(text.contains("\"/SERVICE\" \"/PROGRAMFOLDER\"")) << text.toStdString();

    {
        // Set up just as in the other tests; the install before it is what makes the service
        // report that it runs as one.
        TKelvaSvcProcess service(folders);
        ASSERT_TRUE(service.Start()) << service.Output().toStdString();
        EXPECT_TRUE(
            service.Output().contains(QStringLiteral("Initializing KelvaSvc as a service")));
        EXPECT_EQ(service.Stop(), 0);
    }
    // Prefix and case differ from the install call above, and without the silent switch the
    // outcome is printed.
    ASSERT_EQ(RunKelvaSvc(folders, {QStringLiteral("-uninstall")}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("Service uninstalled successfully")));
    EXPECT_FALSE(QFileInfo::exists(starter));
    TKelvaSvcProcess service(folders);
    ASSERT_TRUE(service.Start()) << service.Output().toStdString();
    EXPECT_TRUE(
        service.Output().contains(QStringLiteral("Initializing KelvaSvc as an application")));
}

} // namespace
