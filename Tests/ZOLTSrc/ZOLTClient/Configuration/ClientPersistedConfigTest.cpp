// The workstation's persisted configuration through the local client service (here its
// in-process stand-in), the client instance ID, the link to the service and the product
// globals' workstation helpers.

#include "ClientPersistedConfigTestSupport.h"
#include "KelvaSvcTestDouble.h"

#include "uZOLTDLLManager.h"
#include "uZOLTMadExceptPersistedConfig.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInManager.h"

#include "ZOLT.TempFile.Lib.h"
#include "uZOLTLib.h"

#include "RO/Exceptions.h"
#include "RO/LocalSocketChannel.h"

#include "ExceptionText.h"
#include "TestFiles.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the workstation configuration against an in-process double of the service, then the
// helpers around it: instance ID, dental mode, temporary folder, plug-in list and crash-report
// settings. A test that needs the service calls StartService before NewConfig; the others leave
// FService null. The double's State is guarded by a mutex, which the tests hold while they inspect
// or seed it. WriteText puts settings, marker and plug-in files into the program folder. Since the
// instance ID is cached, SetClientProgramFolder has to follow a change to SETTINGS.XML before the
// new ID is seen.
void WriteText(const QString &Path, const QByteArray &Text) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Text);
}

// The service's stand-in on the socket the client looks for.
class ClientPersistedConfig : public ClientWorkstationTest {
protected:
    // The default is the pipe name of a workstation without an instance ID. A test that sets an ID
    // has to pass the name with its suffix, or the client looks for a different socket.
    void StartService(const QString &PipeName = QStringLiteral("KelvaroService")) {
        FService = std::make_unique<TKelvaSvcDouble>(LocalServiceSocketPath(PipeName));
    }

    // Null until StartService is called; the fixture owns the double, so it lives until the end of
    // the test.
    std::unique_ptr<TKelvaSvcDouble> FService;
};

TEST_F(ClientPersistedConfig, EveryListIsWrittenAndReadBackThroughTheService) {
    StartService();
    {
        std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
        Config->ModuleList()->FromStringList(
            {QStringLiteral("KVCharts.kvp"), QStringLiteral("KVSched.kvp")});
        // Written as "main" here and looked up as "Main" after the read: list names are matched
        // without regard to case.
        Config->FindDataList(QStringLiteral("main"))
            ->LookUp(QStringLiteral("IgnoreVersionCheck"))
            ->SetAsBoolean(true);
        Config->FindDataList(QStringLiteral("ExceptionHandling"))
            ->LookUp(QStringLiteral("SMTPPassword"))
            ->SetValue(QStringLiteral("s3cret"));
        TZOLTConnection *C = Config->Connections()->Add();
        C->ConnectionName = QStringLiteral("Office");
        C->ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
        C->BandwidthType = TZOLTConnectionBandwidthType::cbtMedium;
        C->ServerAddr = QStringLiteral("http://srv/bin");
        // The port, discovery port, interval and order numbers all differ, so two fields swapped
        // on the way would show up in the checks below.
        C->Port = 8099;
        C->DiscoveryPort = 8091;
        C->PollIntervalInMS = 2500;
        C->OrderID = 3;
        C->EncryptionEnabled = true;
        C->EncryptionPassphrase = QStringLiteral("phrase");
        TZOLTScannerSetting *S = Config->ScannerSettings()->AddNew();
        S->ScanSettingID = QStringLiteral("S1");
        S->ScanSettingName = QStringLiteral("Cards");
        S->ScanColorRes = TZOLTScanColorResolution::scrColor24Bit;
        S->ScanHeight = 2.125;
        S->UseSaveAhead = true;
        Config->WriteAll();
    }
    {
        // The lock covers only this block and is released before the second configuration turns to
        // the service again.
        QMutexLocker Lock(&FService->State().Lock);
        // The flag tells the service to protect the value, which travels plain.
        EXPECT_TRUE(FService->State().LastWriteEncrypted.value(QStringLiteral("SMTPPassword")));
        EXPECT_EQ(FService->State()
                      .DataLists.value(QStringLiteral("ExceptionHandling"))
                      .value(QStringLiteral("SMTPPassword")),
                  QStringLiteral("s3cret"));
    }
    // A second object, so the values checked from here on must have come from the service and not
    // from the memory of the one that wrote them.
    std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
    EXPECT_EQ(Config->ModuleList()->ToStringList(), (QStringList{"KVCharts.kvp", "KVSched.kvp"}));
    EXPECT_TRUE(Config->FindDataList(QStringLiteral("Main"))
                    ->LookUp(QStringLiteral("IgnoreVersionCheck"))
                    ->AsBoolean());
    const TZOLTDataListItem *Password = Config->FindDataList(QStringLiteral("ExceptionHandling"))
                                            ->LookUp(QStringLiteral("SMTPPassword"));
    EXPECT_EQ(Password->Value(), QStringLiteral("s3cret"));
    EXPECT_TRUE(Password->Encrypted);
    // Taking a value from storage does not count as a change, although it differs from the item's
    // default.
    EXPECT_FALSE(Password->Modified);
    ASSERT_EQ(Config->Connections()->Count(), 1);
    const TZOLTConnection &C = *Config->Connections()->Items(0);
    EXPECT_EQ(C.ConnectionType, TZOLTConnectionConnectionType::sctHTTPBIN);
    EXPECT_EQ(C.BandwidthType, TZOLTConnectionBandwidthType::cbtMedium);
    EXPECT_EQ(C.ServerAddr, QStringLiteral("http://srv/bin"));
    EXPECT_EQ(C.Port, 8099);
    EXPECT_EQ(C.DiscoveryPort, 8091);
    EXPECT_EQ(C.PollIntervalInMS, 2500);
    EXPECT_EQ(C.OrderID, 3);
    EXPECT_TRUE(C.EncryptionEnabled);
    EXPECT_EQ(C.EncryptionPassphrase, QStringLiteral("phrase"));
    ASSERT_EQ(Config->ScannerSettings()->Count(), 1);
    const TZOLTScannerSetting &S = *Config->ScannerSettings()->Items(0);
    EXPECT_EQ(S.ScanColorRes, TZOLTScanColorResolution::scrColor24Bit);
    // 2.125 is 17/8 and exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(S.ScanHeight, 2.125);
    EXPECT_TRUE(S.UseSaveAhead);
    EXPECT_EQ(S.ScanSettingName, QStringLiteral("Cards"));
}

// The request carries the defaults, so an item the stored copy lacks comes back with its own.
TEST_F(ClientPersistedConfig, AnItemTheStoredListLacksComesBackWithItsDefault) {
    StartService();
    {
        QMutexLocker Lock(&FService->State().Lock);
        // One item the client knows and one it does not. The first must be taken over, the second
        // dropped.
        FService->State().DataLists[QStringLiteral("Main")] = {
            {QStringLiteral("ConfigVersion"), QStringLiteral("2")},
            {QStringLiteral("Stale"), QStringLiteral("x")}};
    }
    std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
    const TZOLTDataList *Main = Config->FindDataList(QStringLiteral("Main"));
    ASSERT_NE(Main->LookUp(QStringLiteral("UpdaterMode")), nullptr);
    EXPECT_EQ(Main->LookUp(QStringLiteral("UpdaterMode"))->Value(), QStringLiteral("0"));
    EXPECT_EQ(Main->LookUp(QStringLiteral("Stale")), nullptr);
    // Four items are the client's own: ConfigVersion came from the stored list, the other three
    // were filled from defaults, and "Stale" added nothing.
    EXPECT_EQ(Main->Count(), 4);
    // Items filled from their defaults must not look edited either.
    for (int I = 0; I < Main->Count(); ++I)
        EXPECT_FALSE(Main->Items(I)->Modified) << Main->Items(I)->ItemName.toStdString();
    // The lists in their creation order.
    QStringList Names;
    for (int I = 0; I < Config->ConfigList().Count(); ++I)
        Names << Config->ConfigList().Items(I)->ConfigName();
    EXPECT_EQ(Names, (QStringList{"Main", "Logging", "ExceptionHandling"}));
}

TEST_F(ClientPersistedConfig, AMissingServiceIsReportedAndEndsStartUpSilently) {
    TKelvaClientServiceLink Link;
    // Nothing listens in this test, so the short limit keeps the expected failure from holding up
    // the run.
    Link.ConnectTimeOut = 500;
    QString Shown;
    Link.OnConnectError = [&Shown](const QString &Text) { Shown = Text; };
    // EAbort is the silent exception: the handler has already shown the text, so start-up ends
    // without a second message.
    EXPECT_THROW(Link.SetupNamedPipeToService(), EAbort);
    EXPECT_EQ(Shown, QStringLiteral("Kelvaro Client cannot connect to Kelvaro Client Service "
                                    "which is required for proper functionality.  Please ensure "
                                    "the service is running.\n\nActual error message:\nNo "
                                    "connection available"));
    // A list used without the service raises to its caller.
    TClientDataList List(QStringLiteral("Main"), Link.KelvaSvc);
    // Here no handler steps in, and the caller gets the bare channel error without the explanation
    // that SetupNamedPipeToService puts around it.
    EXPECT_EQ(RaisedMessage([&] { List.ReadConfigFromStorage(); }),
              QStringLiteral("No connection available"));
}

TEST_F(ClientPersistedConfig, ThePipeIsNamedAfterTheWorkstationsInstance) {
    WriteText(ProgramFolder() + QStringLiteral("/SETTINGS.XML"),
              "<?xml version=\"1.0\"?><ClientSettings><InstanceID>Lab2</InstanceID>"
              "</ClientSettings>");
    // Comes after the file is written, because setting the folder discards the cached ID. The next
    // lookup then finds "Lab2" and the pipe becomes KelvaroService_Lab2.
    SetClientProgramFolder(ProgramFolder());
    StartService(QStringLiteral("KelvaroService_Lab2"));
    TKelvaClientServiceLink Link;
    Link.SetupNamedPipeToService();
    EXPECT_TRUE(
        Link.ServiceChannel()->ServerName().endsWith(QStringLiteral("/KelvaroService_Lab2")));
    // A real request, which raises if the channel has the right name but does not reach the
    // double.
    Link.KelvaSvc->ReadModuleList();
}

TEST_F(ClientPersistedConfig, TheInstanceIDIsReadOncePerProgramFolder) {
    const QString File = ProgramFolder() + QStringLiteral("/SETTINGS.XML");
    // A null Text stands for a missing file, which is different from a file without an ID.
    struct Row {
        const char *Text;
        const char *ID;
    };
    // The ID is empty for a missing file, an absent element, XML that breaks off after "A" and a
    // root other than ClientSettings. The last row shows that the element need not come first. It
    // must stay last, because the checks after the loop rely on B7.
    for (const Row &R : {Row{nullptr, ""}, Row{"<ClientSettings/>", ""},
                         Row{"<ClientSettings><InstanceID>A</Inst", ""},
                         Row{"<Other><InstanceID>A</InstanceID></Other>", ""},
                         Row{"<ClientSettings><DataLists/><InstanceID>B7</InstanceID>"
                             "</ClientSettings>",
                             "B7"}}) {
        // Removes the previous row's file, so that a row with a null Text really runs without one.
        QFile::remove(File);
        if (R.Text)
            WriteText(File, R.Text);
        SetClientProgramFolder(ProgramFolder());
        EXPECT_EQ(ClientInstanceID(), QLatin1String(R.ID)) << (R.Text ? R.Text : "no file");
    }
    EXPECT_EQ(AddInstanceIDIfExist(QStringLiteral("KelvaroUpdateService")),
              QStringLiteral("KelvaroUpdateService_B7"));
    // Kept for the process until the folder is set again.
    QFile::remove(File);
    // The file is gone, yet B7 is still returned, so the answer comes from the cached value. Only
    // the next SetClientProgramFolder makes the change visible.
    EXPECT_EQ(ClientInstanceID(), QStringLiteral("B7"));
    SetClientProgramFolder(ProgramFolder());
    // With an empty ID the name stays as it is, without a trailing underscore.
    EXPECT_EQ(AddInstanceIDIfExist(QStringLiteral("KelvaroService")),
              QStringLiteral("KelvaroService"));
}

// ---- the globals' workstation helpers --------------------------------------------------------

TEST_F(ClientPersistedConfig, DentalModeComesFromTheSwitchOrTheMarkerFile) {
    struct Row {
        QStringList Args;
        bool Dental;
    };
    // The switch needs a leading "-" or "/", ignores case and must match as a whole: "-dentalx"
    // and a bare "dental" do not count.
    for (const Row &R : {Row{{"Kelva", "-dental"}, true}, Row{{"Kelva", "/DENTAL"}, true},
                         Row{{"Kelva", "dental"}, false}, Row{{"Kelva", "-dentalx"}, false},
                         Row{{"Kelva"}, false}})
        EXPECT_EQ(KelvaWorkstationLib::DentalMode(R.Args), R.Dental)
            << R.Args.join(' ').toStdString();
    // The marker file is made only after the table, as it turns the mode on without any switch and
    // would upset the rows that expect false. It is empty: its presence is enough.
    WriteText(ProgramFolder() + QStringLiteral("/DENTAL.KV"), "");
    EXPECT_TRUE(KelvaWorkstationLib::DentalMode(QStringList{"Kelva"}));
}

TEST_F(ClientPersistedConfig, TheRunsTemporaryFolderIsMadeAndOnlyItIsRemoved) {
    // Moves the system's temporary folder into the test's own, so Create and Remove work on
    // nothing outside it.
    ScopedEnv Tmp("TMPDIR", QFile::encodeName(FDir.path()));
    // Kept to check at the end that Remove restores the path that Create redirects.
    const QString Before = ZOLTTempFileLib().DefaultTempPath();
    {
        // Removing before anything was made must leave the temporary folder alone.
        TKelvaRunTempFolder Unused;
        Unused.Remove();
        EXPECT_TRUE(QFileInfo::exists(ProgramFolder()));
    }
    TKelvaRunTempFolder Folder;
    const QString Path = Folder.Create();
    EXPECT_TRUE(QDir(Path).exists());
    EXPECT_TRUE(Path.startsWith(QDir(FDir.path()).filePath(QStringLiteral("KELVA_"))));
    // "KELVA_" has 6 characters and a 32-character unique part follows, 38 in all.
    EXPECT_EQ(QDir(Path).dirName().size(), 6 + 32);
    // Only the owner may enter, read or write the folder.
    EXPECT_EQ(ModeOf(Path), 0700);
    // Create also makes the new folder the default for temporary files, which is why the file made
    // next lands inside it.
    EXPECT_EQ(ZOLTTempFileLib().DefaultTempPath(), Path);
    const QString File = ZOLTTempFileLib().MakeTempFile();
    EXPECT_TRUE(File.startsWith(Path));
    Folder.Remove();
    EXPECT_FALSE(QFileInfo::exists(Path));
    EXPECT_EQ(ZOLTTempFileLib().DefaultTempPath(), Before);
}

TEST_F(ClientPersistedConfig, ThePlugInFilesAreOfferedInOrderAndAnEmptyModuleListIsFilled) {
    // The upper-case extension must be recognised too, and the text file must be ignored.
    for (const char *Name : {"KVSched.kvp", "KVCharts.KVP", "notes.txt"})
        WriteText(ProgramFolder() + QLatin1Char('/') + QLatin1String(Name), "");
    // Declared before the manager that is given its address, so it is destroyed after the manager.
    TZOLTDLLManager DLLs;
    TZOLTModuleListMemory Modules;
    std::unique_ptr<TZOLTPlugInManager> Manager(
        KelvaWorkstationLib::NeedPlugInManager(&DLLs, Modules));
    // The empty list is filled and then stored once, not once for each module found.
    EXPECT_EQ(Modules.WriteCount, 1);
    QStringList Stored = Modules.Stored;
    // A copy is sorted for the comparison, so the test does not depend on the order in which the
    // folder was listed.
    Stored.sort();
    EXPECT_EQ(Stored, (QStringList{"KVCharts.KVP", "KVSched.kvp"}));
    // Two fixed entries, the program itself and the shared library, come before the two modules
    // found.
    ASSERT_EQ(Manager->PlugInCount(), 4);
    EXPECT_EQ(Manager->PlugInItems(0)->PlugInFileName, ZOLTLib::GetModuleFileName(nullptr));
    EXPECT_EQ(Manager->PlugInItems(1)->PlugInFileName, ZOLTPlugInLib::SharedLibFileName());
    EXPECT_TRUE(Manager->PlugInItems(1)->Package);
    // Compared with the list's own first entry and not a fixed name, since plug-ins follow the
    // order of the module list.
    EXPECT_EQ(Manager->PlugInItems(2)->PlugInFileName,
              ProgramFolder() + QLatin1Char('/') + Modules.Strings(0));
    EXPECT_TRUE(Manager->PlugInItems(3)->KeepLoaded);

    // A listed module that is gone is passed over; the list is not rewritten.
    TZOLTModuleListMemory Listed;
    Listed.FromStringList({QStringLiteral("Gone.kvp"), QStringLiteral("KVSched.kvp")});
    // The new manager is built before reset destroys the old one, so for a moment both exist on
    // the same DLL manager.
    Manager.reset(KelvaWorkstationLib::NeedPlugInManager(&DLLs, Listed));
    EXPECT_EQ(Listed.WriteCount, 0);
    // Again the two fixed entries, plus KVSched.kvp; the missing Gone.kvp leaves no gap or
    // placeholder.
    ASSERT_EQ(Manager->PlugInCount(), 3);
    EXPECT_TRUE(Manager->PlugInItems(2)->PlugInFileName.endsWith(QStringLiteral("/KVSched.kvp")));
}

TEST_F(ClientPersistedConfig, WorkstationSettingsAreFoundByListAndItem) {
    StartService();
    std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
    EXPECT_EQ(KelvaWorkstationLib::WorkstationSetting(Config.get(), QStringLiteral("MAIN"),
                                                      QStringLiteral("ConfigVersion")),
              QVariant(QStringLiteral("2")));
    // An unknown item and a null configuration both give an invalid QVariant, so a caller can tell
    // "not there" from a setting that is stored but empty.
    EXPECT_FALSE(KelvaWorkstationLib::WorkstationSetting(Config.get(), QStringLiteral("Main"),
                                                         QStringLiteral("Nothing"))
                     .isValid());
    EXPECT_FALSE(KelvaWorkstationLib::WorkstationSetting(nullptr, QStringLiteral("Main"),
                                                         QStringLiteral("ConfigVersion"))
                     .isValid());
}

// ---- crash-report settings -------------------------------------------------------------------

TEST(MadExceptPersistedConfig, NineItemsAndTheirApplication) {
    TZOLTClientPersistedConfig Config;
    Config.Create(false);
    TZOLTDataList *List = Config.NewConfigDataList(QStringLiteral("ExceptionHandling"));
    ZOLTMadExceptPersistedConfig().InitDataList(*List);
    QStringList Names;
    // Builds one "name=default" text per item, so names, order and defaults are checked in a
    // single comparison. Integers go through DefaultAsInteger, the other types through their
    // default text.
    for (int I = 0; I < List->Count(); ++I)
        Names << List->Items(I)->ItemName + QLatin1Char('=') +
                     (List->Items(I)->DataType == TZOLTDataListItemDataType::idtInteger
                          ? QString::number(List->Items(I)->DefaultAsInteger())
                          : List->Items(I)->DefaultValue);
    EXPECT_EQ(Names, (QStringList{"FreezeChecking=0", "FreezeCheckingTimeout=30", "SMTPMailRole=0",
                                  "SMTPServer=", "SMTPServerPort=25", "SMTPAuthentication=0",
                                  "SMTPUsername=", "SMTPPassword=", "PauseThreadsOnException=0"}));
    EXPECT_TRUE(List->LookUp(QStringLiteral("SMTPPassword"))->Encrypted);

    // The crash-report settings are global to the process. They are reset here and again at the
    // end, so neither earlier tests nor this one leak into others.
    ZOLTCrashReportSettings() = TZOLTCrashReportSettings();
    List->LookUp(QStringLiteral("SMTPMailRole"))->SetAsInteger(1);
    List->LookUp(QStringLiteral("SMTPUsername"))->SetValue(QStringLiteral("mailer"));
    List->LookUp(QStringLiteral("FreezeChecking"))->SetAsBoolean(true);
    ZOLTMadExceptPersistedConfig().ApplyConfig(*List);
    // The mail role was set to 1 above, which must leave direct sending as an SMTP server off.
    EXPECT_FALSE(ZOLTCrashReportSettings().SendAsSMTPServer);
    EXPECT_TRUE(ZOLTCrashReportSettings().CheckFreeze);
    // The account is taken only with authentication on.
    EXPECT_TRUE(ZOLTCrashReportSettings().SMTPUsername.isEmpty());
    // The user name was already in the list during the first ApplyConfig and was held back. Only
    // this switch changes between the two calls.
    List->LookUp(QStringLiteral("SMTPAuthentication"))->SetAsBoolean(true);
    ZOLTMadExceptPersistedConfig().ApplyConfig(*List);
    EXPECT_EQ(ZOLTCrashReportSettings().SMTPUsername, QStringLiteral("mailer"));

    TZOLTDataList *Empty = Config.NewConfigDataList(QStringLiteral("Other"));
    // This list never went through InitDataList, so it lacks the expected items. ApplyConfig
    // raises instead of carrying on without them.
    EXPECT_THROW(ZOLTMadExceptPersistedConfig().ApplyConfig(*Empty), Exception);
    ZOLTCrashReportSettings() = TZOLTCrashReportSettings();
}

} // namespace
