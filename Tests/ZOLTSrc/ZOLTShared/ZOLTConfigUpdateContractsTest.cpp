/*
 * Sends typed proxy calls as binary messages through an in-process channel and dispatcher into
 * fake services, then checks the answers, the exceptions and the names of the requests made. The
 * base fixture registers the invoker tables, Serve adds a factory for a fake under its service
 * name, and a proxy built on the shared message and channel then makes the calls. What the fakes
 * record or answer from lives in objects owned by the test or its fixture and reached by raw
 * pointer, so tests can inspect or change it between calls. Three tests do without the channel and
 * check array bytes, an event's path to its sink, and the schedule type.
 */
#include "KelvaSvcLib_Intf.h"
#include "ZOLTPersistedConfigLib_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTServerClientUpdateLib_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerWhatsNewLib_Intf.h"

#include "ContractTestSupport.h"

#include "RO/BinSerializer.h"
#include "RO/Server.h"
#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The settings, object, transfer and update contracts through their generated proxies, invokers
// and event classes, served in-process by small fakes.

namespace {

// Hands each request straight to a dispatcher and notes "library/service/operation".
class TInProcessChannel : public TROTransportChannel {
public:
    // The log callback captures this and is held by FDispatcher. Requests is declared before
    // FDispatcher, so it is constructed earlier and destroyed later than the callback that appends
    // to it.
    TInProcessChannel() {
        // A call gives an entry such as "KelvaSvcLib/KelvaSvc/ReadModuleList". Calls whose service
        // throws are noted as well: the client update test expects UpdateToServiceUpdater in the
        // list although it raises an exception.
        FDispatcher.OnLog = [this](const TRODispatchLogEntry &e) {
            Requests << e.LibraryName + QLatin1Char('/') + e.ServiceName + QLatin1Char('/') +
                            e.OperationName;
        };
    }
    // Returned by reference, so that registrations reach the channel's own dispatcher and not a
    // copy.
    TRODispatcher &Dispatcher() { return FDispatcher; }
    // Grows for as long as the channel lives and is not cleared between calls, so tests compare
    // the whole list or look at its last entry.
    QStringList Requests;

protected:
    // Request bytes go in and response bytes come back within the same call, with no thread or
    // socket between, so a test can inspect the fakes' state as soon as a proxy call returns.
    QByteArray IntDispatch(const QByteArray &request) override {
        return FDispatcher.Dispatch(request, FSession);
    }

private:
    TRODispatcher FDispatcher;
    // One session serves all requests of this channel.
    TROServerSession FSession;
};

// Holds the channel twice: the raw pointer gives tests the dispatcher and the request list, and
// the interface pointer keeps the object alive. googletest builds a new fixture for each test, so
// requests and registrations do not carry over.
class ContractFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FChannel = NewInterfaced<TInProcessChannel>();
        FChannelRef = FChannel;
        // The tables bring in the generated invokers of five libraries. A fake for a service of
        // some other library needs that library's table in this list too.
        for (const TROInvokerTable *contract :
             {&KelvaSvcLib_Invokers(), &ZOLTServerAutoUpdateLib_Invokers(),
              &ZOLTServerClientUpdateLib_Invokers(), &ZOLTServerFileTransferLib_Invokers(),
              &ZOLTServerWhatsNewLib_Invokers()})
            FChannel->Dispatcher().RegisterInvokers(*contract);
        // One message object is shared by the proxies a test creates, as with storage and queue in
        // the file transfer test.
        FMessage = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    }
    // Registers a factory and does not create the service yet. The arguments are captured by value
    // because the factory runs after Serve has returned, so fakes are given pointers to state that
    // outlives the call. Anything that must last from one request to the next belongs behind such
    // a pointer and not in the fake itself.
    template <class TImpl, class... Args> void Serve(const QString &service, Args... args) {
        FChannel->Dispatcher().RegisterService(service, [=](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TImpl>(args...));
        });
    }

    TInProcessChannel *FChannel = nullptr;
    TInterfacePtr<IROTransportChannel> FChannelRef;
    TInterfacePtr<IROMessage> FMessage;
};

// Gives a new object that the caller owns. A null source yields a default object and not a null
// pointer, so a fake that has nothing stored still answers with an empty list or a default config.
template <class T> std::unique_ptr<T> Clone(const T *source) {
    auto copy = std::make_unique<T>();
    if (source)
        copy->Assign(source);
    return copy;
}

// ---- local client service

// Keeps what was written and answers it back.
struct TKelvaStore {
    // The four pointers stay null until the matching write arrives, which lets a test tell whether
    // the server side was reached.
    std::unique_ptr<TStringArray> Modules;
    std::unique_ptr<TZOLTDataListMW> DataList;
    std::unique_ptr<TZOLTConnectionListMW> Connections;
    std::unique_ptr<TZOLTScannerSettingListMW> Scanners;
};

// Writes store a copy and reads return a copy of that copy, so neither the caller's object nor the
// answer shares data with the store.
class TFakeKelvaSvc : public TKelvaSvc_ServiceImpl {
public:
    explicit TFakeKelvaSvc(TKelvaStore *store)
        : FStore(store) {}
    void CheckForUpdates() override {}
    void ProcessDownloadedUpdate(const QString &, const QString &) override {}
    // Replaces the earlier list and does not append to it. A null argument is stored as an empty
    // list, by way of Clone.
    void WriteModuleList(TStringArray *ModuleList) override { FStore->Modules = Clone(ModuleList); }
    std::unique_ptr<TStringArray> ReadModuleList() override { return Clone(FStore->Modules.get()); }
    void WriteDataList(TZOLTDataListMW *DataListMW) override {
        FStore->DataList = Clone(DataListMW);
    }
    // The list passed in is ignored. What comes back is what WriteDataList stored, so a matching
    // ConfigName in the answer is not an echo of the argument.
    std::unique_ptr<TZOLTDataListMW> ReadDataList(TZOLTDataListMW *) override {
        return Clone(FStore->DataList.get());
    }
    void WriteConnectionList(TZOLTConnectionListMW *ConnectionListMW) override {
        FStore->Connections = Clone(ConnectionListMW);
    }
    std::unique_ptr<TZOLTConnectionListMW> ReadConnectionList() override {
        return Clone(FStore->Connections.get());
    }
    void WriteScannerSettingList(TZOLTScannerSettingListMW *ScannerSettingListMW) override {
        FStore->Scanners = Clone(ScannerSettingListMW);
    }
    std::unique_ptr<TZOLTScannerSettingListMW> ReadScannerSettingList() override {
        return Clone(FStore->Scanners.get());
    }

private:
    // Not owned; it points at the fixture's store, which must outlive the calls.
    TKelvaStore *FStore;
};

class KelvaSvcContract : public ContractFixture {
protected:
    void SetUp() override {
        // The base has to run first: Serve registers on FChannel, and the proxy takes FMessage and
        // FChannelRef, all of which are set there.
        ContractFixture::SetUp();
        Serve<TFakeKelvaSvc>(QStringLiteral("KelvaSvc"), &FStore);
        FSvc = CoKelvaSvc::Create(FMessage, FChannelRef);
    }
    TKelvaStore FStore;
    TInterfacePtr<IKelvaSvc> FSvc;
};

} // namespace

// Writes three kinds of list and reads them back, so values pass through the serializer four
// times: out and in for the write, then out and in for the read.
TEST_F(KelvaSvcContract, SettingsComeBackAsWrittenWithTheirEnumerationsByOrdinal) {
    TStringArray modules;
    modules.Add(QStringLiteral("KVEMR.bpl"));
    modules.Add(QStringLiteral("Modules\\KVBilling.bpl"));
    FSvc->WriteModuleList(&modules);
    const std::unique_ptr<TStringArray> readModules = FSvc->ReadModuleList();
    // ASSERT stops the test here when the count is wrong, because the next line reads index 1.
    ASSERT_EQ(readModules->Count(), 2);
    EXPECT_EQ(readModules->GetItems(1), QStringLiteral("Modules\\KVBilling.bpl"));

    TZOLTConnectionListMW connections;
    TZOLTConnectionMW *web = connections.Add();
    web->SetConnectionName(QStringLiteral("Main office"));
    web->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctHTTPBIN);
    web->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtMedium);
    // 8099 is 31 * 256 + 163, so it needs more than one byte and a value cut to eight bits would
    // come back as 163.
    web->SetPort(8099);
    web->SetEncryptionEnabled(true);
    FSvc->WriteConnectionList(&connections);
    const std::unique_ptr<TZOLTConnectionListMW> readConnections = FSvc->ReadConnectionList();
    ASSERT_EQ(readConnections->Count(), 1);
    const TZOLTConnectionMW *back = readConnections->GetItems(0);
    EXPECT_EQ(back->ConnectionType(), TZOLTConnectionConnectionTypeMW::MWsctHTTPBIN);
    // The comparison of enumerators above would still hold if the enumeration were reordered on
    // both sides. The number pins the ordinal itself, which a peer built separately depends on.
    EXPECT_EQ(int(back->ConnectionType()), 2);
    EXPECT_EQ(back->BandwidthType(), TZOLTConnectionBandwidthTypeMW::MWcbtMedium);
    EXPECT_EQ(back->Port(), 8099);
    EXPECT_TRUE(back->EncryptionEnabled());

    TZOLTScannerSettingListMW scanners;
    TZOLTScannerSettingMW *page = scanners.Add();
    page->SetScanType(TZOLTScanTypeMW::MWstFullpage);
    page->SetScanColorRes(TZOLTScanColorResolutionMW::MWscrColor24Bit);
    // 8.5 has an exact binary form, so the plain equality check below needs no tolerance.
    page->SetScanWidth(8.5);
    page->SetDataSource(QStringLiteral("Flatbed"));
    FSvc->WriteScannerSettingList(&scanners);
    const std::unique_ptr<TZOLTScannerSettingListMW> readScanners = FSvc->ReadScannerSettingList();
    ASSERT_EQ(readScanners->Count(), 1);
    // Ordinals again, 1 for the full page and 5 for 24-bit colour; inserting an enumerator ahead
    // of either would break these lines.
    EXPECT_EQ(int(readScanners->GetItems(0)->ScanType()), 1);
    EXPECT_EQ(int(readScanners->GetItems(0)->ScanColorRes()), 5);
    EXPECT_EQ(readScanners->GetItems(0)->ScanWidth(), 8.5);
    EXPECT_EQ(readScanners->GetItems(0)->DataSource(), QStringLiteral("Flatbed"));

    // Comparing the whole list also shows that a proxy call makes exactly one request and that
    // they arrive in call order.
    EXPECT_EQ(FChannel->Requests, QStringList({"KelvaSvcLib/KelvaSvc/WriteModuleList",
                                               "KelvaSvcLib/KelvaSvc/ReadModuleList",
                                               "KelvaSvcLib/KelvaSvc/WriteConnectionList",
                                               "KelvaSvcLib/KelvaSvc/ReadConnectionList",
                                               "KelvaSvcLib/KelvaSvc/WriteScannerSettingList",
                                               "KelvaSvcLib/KelvaSvc/ReadScannerSettingList"}));
}

// Covers a list with no elements and an object whose nested list was not touched before sending.
TEST_F(KelvaSvcContract, EmptyListsTravelAsPresentAndComeBackEmpty) {
    TStringArray none;
    FSvc->WriteModuleList(&none);
    const std::unique_ptr<TStringArray> modules = FSvc->ReadModuleList();
    ASSERT_NE(modules, nullptr);
    EXPECT_EQ(modules->Count(), 0);

    TZOLTDataListMW list; // Items never touched
    list.SetConfigName(QStringLiteral("WORKSTATION"));
    list.SetStoreItemValsAsString(true);
    FSvc->WriteDataList(&list);
    const std::unique_ptr<TZOLTDataListMW> read = FSvc->ReadDataList(&list);
    // Only WriteDataList sets this pointer, so a non-null value shows that the write reached the
    // fake and the answer below has a stored source.
    ASSERT_NE(FStore.DataList, nullptr);
    EXPECT_EQ(FStore.DataList->ConfigName(), QStringLiteral("WORKSTATION"));
    EXPECT_EQ(read->ConfigName(), QStringLiteral("WORKSTATION"));
    EXPECT_TRUE(read->StoreItemValsAsString());
    // The nested list has to be an object with count 0, since it is dereferenced here without a
    // check.
    EXPECT_EQ(read->Items()->Count(), 0);
}

// Works on the serializer directly, without channel or service, so that exact bytes can be
// compared.
TEST(KelvaSvcWire, ModuleNamesTravelAsWindows1252Bytes) {
    TStringArray modules;
    modules.Add(QStringLiteral("ab"));
    // U+00E9 is the single byte E9 in Windows-1252 but the two bytes C3 A9 in UTF-8, so both its
    // byte count of 1 and its value would show a change of encoding.
    modules.Add(QStringLiteral("\u00e9"));
    TROBinSerializer writer;
    writer.WriteArray(QStringLiteral("ModuleList"), &modules, TStringArray::StaticClassInfo());
    // presence, count 2, then each element as a byte count and single bytes
    const QByteArray expected("\x01\x02\x00\x00\x00"
                              "\x02\x00\x00\x00"
                              "ab"
                              "\x01\x00\x00\x00\xe9",
                              16);
    // The expected bytes add up as 1 + 4 for presence and count, 4 + 2 for "ab" and 4 + 1 for the
    // accented letter: 16. That length is given explicitly because the data holds zero bytes, at
    // which a C string would end. "ab" is a literal of its own since a and b are hex digits and
    // would otherwise join the escape before them. Comparing hex text makes a mismatch readable.
    EXPECT_EQ(writer.Buffer().toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    TStringArray outside;
    // Capital omega has no code in Windows-1252. It is written as a question mark, and the read
    // below returns that mark with the other four letters intact.
    outside.Add(QStringLiteral("\u03a9mega"));
    TROBinSerializer w2;
    w2.WriteArray(QStringLiteral("ModuleList"), &outside, TStringArray::StaticClassInfo());
    TROBinSerializer reader;
    reader.Reset(w2.Buffer());
    TROArray *read = nullptr;
    reader.ReadArray(QStringLiteral("ModuleList"), TStringArray::StaticClassInfo(), read);
    // ReadArray hands the new array over through a raw base pointer. Taking ownership before the
    // assertion frees it even when the test stops there.
    const std::unique_ptr<TROArray> owned(read);
    ASSERT_NE(read, nullptr);
    // The cast holds because ReadArray was given the class info of TStringArray.
    EXPECT_EQ(static_cast<TStringArray *>(read)->GetItems(0), QStringLiteral("?mega"));
}

// ---- the local client service's event

namespace {

// Turns a received event into one line of text, so that both fields are checked by a single
// comparison.
class TStatusHandler : public TInterfacedObject, public IKelvaEvt {
    KV_INTERFACES(TInterfacedObject, IKelvaEvt)
public:
    void UpdateStatus(qint32 Progress, const QString &StatusMsg) override {
        Calls << QStringLiteral("%1 %2").arg(Progress).arg(StatusMsg);
    }
    QStringList Calls;
};

} // namespace

// Follows an event from writer to sink in two halves: the writer leaves bytes in a repository,
// then those bytes are read into a fresh message and invoked on a handler.
TEST(KelvaEvt, UpdateStatusWrittenOnTheServerReachesTheRegisteredSinkWithItsFields) {
    auto *repository = NewInterfaced<TStoringRepository>();
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    const TInterfacePtr<IKelvaEvt_Writer> writer =
        MakeEventWriter<IKelvaEvt_Writer>(IKelvaEvt::IID, repository);
    ASSERT_TRUE(writer);
    const TGUID sender = TGUID{"{795EC87A-DEC6-4957-B38D-A3398896D493}"};
    // The dash, U+2013, lies beyond Latin-1 and the accented letter beyond ASCII, so a conversion
    // to either narrower set would change the text.
    writer->UpdateStatus(sender, 42, QStringLiteral("Copying caf\u00e9 files \u2013 step 2"));
    ASSERT_EQ(repository->Events.size(), 1);
    // The sender is kept beside the event and is not among its fields: the sink's UpdateStatus
    // takes just the progress and the text.
    EXPECT_EQ(repository->Sender, sender);

    TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    message->ReadFromBytes(repository->Events[0]);
    EXPECT_EQ(message->MessageKind(), TROMessageKind::Event);
    EXPECT_EQ(message->LibraryName(), QStringLiteral("KelvaSvcLib"));
    EXPECT_EQ(message->InterfaceName(), QStringLiteral("KelvaEvt"));
    EXPECT_EQ(message->MessageName(), QStringLiteral("UpdateStatus"));

    auto *handler = NewInterfaced<TStatusHandler>();
    const TInterfacePtr<IKelvaEvt> handlerRef(handler);
    // A true result says that the event was delivered. The handler is passed as a raw pointer
    // while handlerRef keeps it alive.
    EXPECT_TRUE(ROInvokeEvent(*message, handler));
    EXPECT_EQ(handler->Calls, QStringList({"42 Copying caf\u00e9 files \u2013 step 2"}));
}

// ---- automatic update

namespace {

// Steers the fake from the test. Saved is null until a config has been accepted, and FailCheck can
// be switched between two calls on the same proxy.
struct TAutoUpdateScript {
    bool FailCheck = false;
    std::unique_ptr<TZOLTServerAutoUpdateConfig> Saved;
};

class TFakeAutoUpdateSvc : public TZOLTServerAutoUpdateSvc_ServiceImpl {
public:
    explicit TFakeAutoUpdateSvc(TAutoUpdateScript *script)
        : FScript(script) {}
    void AppUpdateViaWeb(QString &LongProcessID) override {
        LongProcessID = QStringLiteral("LP-7");
    }
    std::unique_ptr<TZOLTServerAutoUpdateConfig> GetConfig() override {
        // Clone yields a default config when nothing is saved, so the pointer can be used below.
        // The two preset values are added in that case alone, and a saved config is returned as it
        // was stored.
        auto config = Clone(FScript->Saved.get());
        if (!FScript->Saved) {
            config->SetReleaseType(QStringLiteral("release"));
            config->GetDays()->SetWednesday(true);
        }
        return config;
    }
    void SetConfig(TZOLTServerAutoUpdateConfig *NewConfig) override {
        // The refusal comes before the assignment, so a rejected config leaves the earlier one in
        // place.
        if (NewConfig->ReleaseType() == QLatin1String("nightly"))
            throw EZOLTServerAutoUpdateInvalidConfig(QStringLiteral("Invalid configuration"),
                                                     QStringLiteral("Unknown release type"));
        FScript->Saved = Clone(NewConfig);
    }
    void ValidateConfig() override {}
    void AppUpdateByFileID(const QString &FileID, QString &LongProcessID) override {
        // Builds the answer from the argument, "F9" giving "LP-F9", which shows that the parameter
        // arrived as well as that the result returned.
        LongProcessID = QStringLiteral("LP-") + FileID;
    }
    bool CheckForAppUpdate(QString &ReleaseVersion) override {
        // Throws before ReleaseVersion is set, so on failure the fake contributes nothing to the
        // out parameter.
        if (FScript->FailCheck)
            throw EZOLTServerAutoUpdate(QStringLiteral("Update server unreachable"),
                                        QStringLiteral("The update server did not answer."));
        ReleaseVersion = QStringLiteral("12.4.1");
        return true;
    }
    std::unique_ptr<TZOLTUpdSvrDataAvailableResultList> DataAvailable(const QString &) override {
        // An empty list object, not null, stands for no data.
        return std::make_unique<TZOLTUpdSvrDataAvailableResultList>();
    }
    void ForceCheckDataUpdatesNow() override {}
    void AddDataIDsToMonitor(TZOLTServerDataUpdateList *) override {}
    void RemoveDataIDsToMonitor(const QString &) override {}
    std::unique_ptr<TZOLTServerDataUpdateToMonitorList> GetDataIDsToMonitor() override {
        return std::make_unique<TZOLTServerDataUpdateToMonitorList>();
    }
    std::unique_ptr<TZOLTServerAutoUpdateCurrentStatus> CurrentStatus() override {
        return std::make_unique<TZOLTServerAutoUpdateCurrentStatus>();
    }

private:
    TAutoUpdateScript *FScript;
};

class AutoUpdateContract : public ContractFixture {
protected:
    void SetUp() override {
        ContractFixture::SetUp();
        Serve<TFakeAutoUpdateSvc>(QStringLiteral("ZOLTServerAutoUpdateSvc"), &FScript);
        FSvc = CoZOLTServerAutoUpdateSvc::Create(FMessage, FChannelRef);
    }
    TAutoUpdateScript FScript;
    TInterfacePtr<IZOLTServerAutoUpdateSvc> FSvc;
};

} // namespace

TEST_F(AutoUpdateContract, SettingsKeepTheirScheduleAndABadOneIsRefusedWithItsProblems) {
    std::unique_ptr<TZOLTServerAutoUpdateConfig> config = FSvc->GetConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ReleaseType(), QStringLiteral("release"));
    EXPECT_TRUE(config->Days()->Wednesday());
    EXPECT_FALSE(config->Days()->Sunday());

    // The config fetched above is changed and sent back, so Wednesday stays set from the default
    // and Sunday joins it.
    config->SetReleaseType(QStringLiteral("beta"));
    config->GetDays()->SetSunday(true);
    // A TDateTime counts days, so 0.75 is 0.75 * 24 = 18:00. The fraction is exact in binary and
    // survives the equality check below.
    config->SetTime(TDateTime(0.75));
    FSvc->SetConfig(config.get());
    const std::unique_ptr<TZOLTServerAutoUpdateConfig> again = FSvc->GetConfig();
    EXPECT_EQ(again->ReleaseType(), QStringLiteral("beta"));
    EXPECT_TRUE(again->Days()->Wednesday());
    EXPECT_TRUE(again->Days()->Sunday());
    EXPECT_EQ(again->Time().Value(), 0.75);

    config->SetReleaseType(QStringLiteral("nightly"));
    // A try block instead of EXPECT_THROW, because the caught exception's Problems text is
    // examined too. ADD_FAILURE is reached only when no exception came.
    try {
        FSvc->SetConfig(config.get());
        ADD_FAILURE() << "no exception";
    } catch (const EZOLTServerAutoUpdateInvalidConfig &e) {
        EXPECT_EQ(e.Problems(), QStringLiteral("Unknown release type"));
    }
    // Still "beta": the refused "nightly" did not overwrite the stored config.
    EXPECT_EQ(FSvc->GetConfig()->ReleaseType(), QStringLiteral("beta"));
}

TEST_F(AutoUpdateContract, AnswersCarryOutParametersAndTheUserTextOfAFailure) {
    // Starts with a text that must vanish, so the comparison cannot pass on a value left
    // untouched.
    QString version = QStringLiteral("stale");
    EXPECT_TRUE(FSvc->CheckForAppUpdate(version));
    EXPECT_EQ(version, QStringLiteral("12.4.1"));
    QString process;
    FSvc->AppUpdateByFileID(QStringLiteral("F9"), process);
    EXPECT_EQ(process, QStringLiteral("LP-F9"));

    // Nothing running and nothing watched are empty answers, never missing ones.
    const std::unique_ptr<TZOLTServerAutoUpdateCurrentStatus> status = FSvc->CurrentStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->LongProcessID().isEmpty());
    const std::unique_ptr<TZOLTServerDataUpdateToMonitorList> watched = FSvc->GetDataIDsToMonitor();
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(watched->Count(), 0);

    // Takes effect on the service already registered, because the fake reads the script through
    // its pointer during the call.
    FScript.FailCheck = true;
    version = QStringLiteral("stale");
    try {
        FSvc->CheckForAppUpdate(version);
        ADD_FAILURE() << "no exception";
    } catch (const EZOLTServerAutoUpdate &e) {
        // The exception carries two texts, one for the log and one for the user, and both must
        // survive the trip. Message is tested with contains, which leaves room for text around it.
        EXPECT_EQ(e.MsgForUI(), QStringLiteral("The update server did not answer."));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Update server unreachable")));
    }
    EXPECT_TRUE(version.isEmpty()); // emptied before the call
    EXPECT_EQ(FChannel->Requests.last(),
              QStringLiteral("ZOLTServerAutoUpdateLib/ZOLTServerAutoUpdateSvc/CheckForAppUpdate"));
}

TEST(AutoUpdateTypes, TheScheduleIsCreatedWithNoDayAndCopiedWhole) {
    TZOLTServerAutoUpdateConfig config;
    const TZOLTServerAutoUpdateConfigDays *days = config.Days();
    ASSERT_NE(days, nullptr);
    // std::function accepts pointers to const member functions and calls them on the object given,
    // so one loop can check seven getters.
    const std::function<bool(const TZOLTServerAutoUpdateConfigDays &)> each[] = {
        &TZOLTServerAutoUpdateConfigDays::Monday,    &TZOLTServerAutoUpdateConfigDays::Tuesday,
        &TZOLTServerAutoUpdateConfigDays::Wednesday, &TZOLTServerAutoUpdateConfigDays::Thursday,
        &TZOLTServerAutoUpdateConfigDays::Friday,    &TZOLTServerAutoUpdateConfigDays::Saturday,
        &TZOLTServerAutoUpdateConfigDays::Sunday};
    for (const auto &day : each)
        EXPECT_FALSE(day(*days));

    TZOLTServerAutoUpdateConfigDays all;
    all.SetMonday(true), all.SetTuesday(true), all.SetWednesday(true), all.SetThursday(true);
    all.SetFriday(true), all.SetSaturday(true), all.SetSunday(true);
    // GetDays gives write access to the config's own schedule, and Assign must copy seven flags
    // into it. One flag left out of Assign would fail in the loop below.
    config.GetDays()->Assign(&all);
    for (const auto &day : each)
        EXPECT_TRUE(day(*config.Days()));
}

// ---- file transfer

namespace {

// Shared by the storage and the queue fake, so Calls shows the order across both services. Chunk
// contents are gathered in Received.
struct TTransferLog {
    QStringList Calls;
    QByteArray Received;
};

class TFakeQueueSvc : public TZOLTUpdServerToClientFileTransferQueueSvc_ServiceImpl {
public:
    explicit TFakeQueueSvc(TTransferLog *log)
        : FLog(log) {}
    void TransferFileStart(const QString &FileID, qint64 &TotalSize) override {
        FLog->Calls << "start " + FileID;
        // Above 2^32, which is 4294967296; a size cut to 32 bits would arrive as 705032704.
        TotalSize = Q_INT64_C(5000000000);
    }
    std::unique_ptr<TROBinaryMemoryStream> TransferFileChunk(const QString &,
                                                             qint32 Sequence) override {
        // The chunk is derived from its number: sequence 3 gives three bytes of value 3, so the
        // answer proves which number arrived.
        return std::make_unique<TROBinaryMemoryStream>(QByteArray(Sequence, char(Sequence)));
    }
    void TransferFileFinished(const QString &FileID) override { FLog->Calls << "done " + FileID; }
    void TransferFileCancel(const QString &FileID) override { FLog->Calls << "cancel " + FileID; }

private:
    TTransferLog *FLog;
};

class TFakeStorageSvc : public TZOLTTmpFileStorageSvc_ServiceImpl {
public:
    explicit TFakeStorageSvc(TTransferLog *log)
        : FLog(log) {}
    QString TransferFileStart(const QString &OrigFilename) override {
        FLog->Calls << "start " + OrigFilename;
        return QStringLiteral("TMP-1");
    }
    void TransferFileChunk(const QString &, TROBinaryMemoryStream *FileData) override {
        // The marker separates a null stream from an empty one, which would add no bytes and leave
        // no trace.
        FLog->Received += FileData ? FileData->Bytes() : QByteArray("<absent>");
    }
    void TransferFileFinished(const QString &FileID) override { FLog->Calls << "done " + FileID; }
    void TransferFileCancel(const QString &FileID) override { FLog->Calls << "cancel " + FileID; }
    void DeleteFile(const QString &FileID) override { FLog->Calls << "delete " + FileID; }
    void DeleteFiles(TZOLTTmpFileStorageFiles *Files) override {
        // Joins the identifiers into one entry, so a single request for two files appears as
        // "delete TMP-1,TMP-2".
        QStringList ids;
        for (int i = 0; i < Files->Count(); ++i)
            ids << Files->GetItems(i);
        FLog->Calls << "delete " + ids.join(QLatin1Char(','));
    }

private:
    TTransferLog *FLog;
};

class FileTransferContract : public ContractFixture {
protected:
    TTransferLog FLog;
};

} // namespace

TEST_F(FileTransferContract, ChunksTravelWholeBothWaysUnderEachServiceName) {
    Serve<TFakeStorageSvc>(QStringLiteral("ZOLTTmpFileStorageSvc"), &FLog);
    Serve<TFakeQueueSvc>(QStringLiteral("ZOLTUpdServerToClientFileTransferQueueSvc"), &FLog);
    const TInterfacePtr<IZOLTTmpFileStorageSvc> storage =
        CoZOLTTmpFileStorageSvc::Create(FMessage, FChannelRef);
    // A null name reaches the fake as empty text, which is logged as "start " with its trailing
    // blank.
    const QString id = storage->TransferFileStart(QString());
    EXPECT_EQ(id, QStringLiteral("TMP-1"));
    // 65537 is one more than 65536, so a length held in 16 bits would come out as 1.
    QByteArray data(65537, '\0');
    // Since 7 and 256 share no factor, the pattern runs through all 256 byte values, zero
    // included, before it repeats. Altered or text-converted bytes would show.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    TROBinaryMemoryStream chunk(data);
    storage->TransferFileChunk(id, &chunk);
    // Null is a value of its own here and has to arrive as null, which the fake records as
    // "<absent>" after the first chunk's data.
    storage->TransferFileChunk(id, nullptr);
    storage->TransferFileFinished(id);
    TZOLTTmpFileStorageFiles files;
    files.Add(QStringLiteral("TMP-1"));
    files.Add(QStringLiteral("TMP-2"));
    storage->DeleteFiles(&files);
    EXPECT_EQ(FLog.Received, data + QByteArray("<absent>"));

    // The update queue's proxy inherits every operation and only renames the service.
    const TInterfacePtr<IZOLTUpdServerToClientFileTransferQueueSvc> queue =
        CoZOLTUpdServerToClientFileTransferQueueSvc::Create(FMessage, FChannelRef);
    qint64 total = 0;
    queue->TransferFileStart(QStringLiteral("Q-5"), total);
    EXPECT_EQ(total, Q_INT64_C(5000000000));
    const std::unique_ptr<TROBinaryMemoryStream> part = queue->TransferFileChunk("Q-5", 3);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Bytes(), QByteArray(3, '\3'));
    queue->TransferFileCancel(QStringLiteral("Q-5"));

    // Chunk calls are missing from this list because neither fake logs them there; the request
    // list below does show them.
    EXPECT_EQ(FLog.Calls, QStringList({"start ", "done TMP-1", "delete TMP-1,TMP-2", "start Q-5",
                                       "cancel Q-5"}));
    EXPECT_EQ(FChannel->Requests,
              QStringList({"ZOLTServerFileTransferLib/ZOLTTmpFileStorageSvc/TransferFileStart",
                           "ZOLTServerFileTransferLib/ZOLTTmpFileStorageSvc/TransferFileChunk",
                           "ZOLTServerFileTransferLib/ZOLTTmpFileStorageSvc/TransferFileChunk",
                           "ZOLTServerFileTransferLib/ZOLTTmpFileStorageSvc/TransferFileFinished",
                           "ZOLTServerFileTransferLib/ZOLTTmpFileStorageSvc/DeleteFiles",
                           "ZOLTServerFileTransferLib/ZOLTUpdServerToClientFileTransferQueueSvc/"
                           "TransferFileStart",
                           "ZOLTServerFileTransferLib/ZOLTUpdServerToClientFileTransferQueueSvc/"
                           "TransferFileChunk",
                           "ZOLTServerFileTransferLib/ZOLTUpdServerToClientFileTransferQueueSvc/"
                           "TransferFileCancel"}));
}

// ---- client update and What's New

namespace {

// UpdateToProduct records its input and succeeds, while UpdateToServiceUpdater throws, so one fake
// serves both outcomes.
class TFakeClientUpdateSvc : public TZOLTClientUpdateSvc_ServiceImpl {
public:
    explicit TFakeClientUpdateSvc(QStringList *seen)
        : FSeen(seen) {}
    bool UpdateToProduct(const QString &AppID, const QString &AppManifestXML,
                         QString &FileID) override {
        *FSeen << AppID << AppManifestXML;
        FileID = QStringLiteral("APP-3");
        return true;
    }
    bool UpdateToServiceUpdater(const QString &, const QString &, QString &) override {
        throw EZOLTClientUpdateUnavailable(QStringLiteral("Client updating is switched off"));
    }

private:
    QStringList *FSeen;
};

class TFakeWhatsNewSvc : public TZOLTWhatsNewSvc_ServiceImpl {
public:
    explicit TFakeWhatsNewSvc(QStringList *seen)
        : FSeen(seen) {}
    std::unique_ptr<TZOLTROWhatsNewItems> GetItemsByVersion(const QString &, const QString &,
                                                            const QString &) override {
        return std::make_unique<TZOLTROWhatsNewItems>();
    }
    std::unique_ptr<TZOLTROWhatsNewItems> GetItemsByDate(TDateTime FromDate, TDateTime ToDate,
                                                         const QString &ModuleList) override {
        *FSeen
            << QStringLiteral("%1 %2 %3").arg(FromDate.Value()).arg(ToDate.Value()).arg(ModuleList);
        auto items = std::make_unique<TZOLTROWhatsNewItems>();
        TZOLTROWhatsNewItem *item = items->Add();
        item->SetUniqueID(17);
        // A whole number, so the date has no time part and compares exactly.
        item->SetItemDate(TDateTime(46005.0));
        // This and the priority are checked by ordinal in the test, 3 and 2.
        item->SetChangeType(TZOLTROWhatsNewChangeType::ctImproved);
        item->SetPriority(TZOLTROWhatsNewPriority::prCritical);
        item->SetModule(QStringLiteral("EMR"));
        item->SetHelpContextID(3301);
        return items;
    }
    std::unique_ptr<TZOLTROWhatsNewItems> GetAllItems(const QString &) override {
        return std::make_unique<TZOLTROWhatsNewItems>();
    }

private:
    QStringList *FSeen;
};

} // namespace

TEST_F(ContractFixture, ClientUpdateSendsSingleByteTextAndRaisesUnavailable) {
    // Lives in the test body and is handed to the fake by pointer, so it must stay in scope for as
    // long as calls are made.
    QStringList seen;
    Serve<TFakeClientUpdateSvc>(QStringLiteral("ZOLTClientUpdateSvc"), &seen);
    const TInterfacePtr<IZOLTClientUpdateSvc> svc =
        CoZOLTClientUpdateSvc::Create(FMessage, FChannelRef);
    QString fileID;
    // The exact exception class is expected on the client side, not a general remote error.
    EXPECT_THROW(svc->UpdateToServiceUpdater(QStringLiteral("KV"), QString(), fileID),
                 EZOLTClientUpdateUnavailable);
    // U+00C5 exists in Windows-1252 and arrives unchanged, whereas the omega after it becomes a
    // question mark.
    EXPECT_TRUE(svc->UpdateToProduct(QStringLiteral("KV"),
                                     QStringLiteral("<manifest name=\"\u00c5 \u03a9\"/>"), fileID));
    EXPECT_EQ(fileID, QStringLiteral("APP-3"));
    // Characters outside the ANSI code page do not reach the server unchanged.
    EXPECT_EQ(seen, QStringList({"KV", "<manifest name=\"\u00c5 ?\"/>"}));
    // Two entries, so the call that threw was dispatched and did not prevent the next one on the
    // same proxy.
    EXPECT_EQ(FChannel->Requests,
              QStringList({"ZOLTServerClientUpdateLib/ZOLTClientUpdateSvc/UpdateToServiceUpdater",
                           "ZOLTServerClientUpdateLib/ZOLTClientUpdateSvc/UpdateToProduct"}));
}

TEST_F(ContractFixture, WhatsNewItemsArriveWithTheirKindsByOrdinal) {
    QStringList seen;
    Serve<TFakeWhatsNewSvc>(QStringLiteral("ZOLTWhatsNewSvc"), &seen);
    const TInterfacePtr<IZOLTWhatsNewSvc> svc = CoZOLTWhatsNewSvc::Create(FMessage, FChannelRef);
    const std::unique_ptr<TZOLTROWhatsNewItems> items =
        svc->GetItemsByDate(TDateTime(0.0), TDateTime(0.0), QStringLiteral("EMR"));
    // The fake prints the date values as plain numbers, so two zero dates and the module name give
    // "0 0 EMR".
    EXPECT_EQ(seen, QStringList({"0 0 EMR"}));
    ASSERT_EQ(items->Count(), 1);
    const TZOLTROWhatsNewItem *item = items->GetItems(0);
    EXPECT_EQ(item->UniqueID(), 17);
    EXPECT_EQ(item->ItemDate().Value(), 46005.0);
    // Checked as numbers, so that a shift in either enumeration is noticed even when both sides
    // are built from the same header.
    EXPECT_EQ(int(item->ChangeType()), 3);
    EXPECT_EQ(int(item->Priority()), 2);
    EXPECT_EQ(item->Module(), QStringLiteral("EMR"));
    EXPECT_EQ(item->HelpContextID(), 3301);
    EXPECT_EQ(FChannel->Requests,
              QStringList({"ZOLTServerWhatsNewLib/ZOLTWhatsNewSvc/GetItemsByDate"}));
}
