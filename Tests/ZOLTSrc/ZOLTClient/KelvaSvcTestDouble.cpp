/*
 * Serves the KelvaSvc contract from a thread that owns the dispatcher and the socket server. The
 * constructor starts the thread and waits until it listens or has failed; the destructor ends its
 * event loop and joins it. Service objects keep no lists themselves but share one state object,
 * whose mutex they hold during each list call, so code reading that state while calls may be
 * running needs the same lock.
 */
#include "KelvaSvcTestDouble.h"

#include "RO/LocalSocketChannel.h"
#include "RO/Server.h"

#include <QMutexLocker>

namespace {

// Creates an empty T and fills it through Assign, so T needs a default constructor. The caller
// owns the result.
template <class T> std::unique_ptr<T> Copy(const T &Source) {
    auto Result = std::make_unique<T>();
    Result->Assign(&Source);
    return Result;
}

class TKelvaSvcDoubleImpl : public TKelvaSvc_ServiceImpl {
public:
    explicit TKelvaSvcDoubleImpl(std::shared_ptr<TKelvaSvcDoubleState> AState)
        : FState(std::move(AState)) {}

    // The two update calls do nothing and are not counted in Calls, which counts list reads and
    // writes.
    void CheckForUpdates() override {}
    void ProcessDownloadedUpdate(const QString &, const QString &) override {}

    void WriteModuleList(TStringArray *ModuleList) override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        FState->Modules.clear();
        // A null list is treated as empty and so clears the stored modules.
        for (int I = 0; ModuleList && I < ModuleList->Count(); ++I)
            FState->Modules.append(ModuleList->GetItems(I));
    }
    std::unique_ptr<TStringArray> ReadModuleList() override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        auto Result = std::make_unique<TStringArray>();
        for (const QString &Module : FState->Modules)
            Result->Add(Module);
        return Result;
    }

    void WriteDataList(TZOLTDataListMW *DataListMW) override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        ++FState->DataListWrites;
        // A write replaces the whole named list, so items it does not carry are forgotten. If a
        // name occurs twice, the later item wins.
        QMap<QString, QString> &Stored = FState->DataLists[DataListMW->ConfigName()];
        Stored.clear();
        // Cleared on each write whatever the list, so flags from an earlier write to another list
        // do not linger.
        FState->LastWriteEncrypted.clear();
        for (int I = 0; I < DataListMW->Items()->Count(); ++I) {
            const TZOLTDataListItemMW &Item = *DataListMW->Items()->GetItems(I);
            Stored.insert(Item.ItemName(), Item.Value());
            FState->LastWriteEncrypted.insert(Item.ItemName(), Item.Encrypted());
        }
    }
    std::unique_ptr<TZOLTDataListMW> ReadDataList(TZOLTDataListMW *DataListMW) override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        auto Result = Copy(*DataListMW);
        // value() yields an empty map for an unknown list without adding an entry, as operator[]
        // would. Each requested item then falls back to its own default.
        const QMap<QString, QString> Stored = FState->DataLists.value(DataListMW->ConfigName());
        for (int I = 0; I < Result->Items()->Count(); ++I) {
            TZOLTDataListItemMW &Item = *Result->Items()->GetItems(I);
            Item.SetValue(Stored.value(Item.ItemName(), Item.DefaultValue()));
            // Cleared after SetValue, so the item goes out unmodified whatever that call did to
            // the flag.
            Item.SetModified(false);
        }
        return Result;
    }

    void WriteConnectionList(TZOLTConnectionListMW *ConnectionListMW) override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        FState->Connections.clear();
        for (int I = 0; I < ConnectionListMW->Count(); ++I)
            FState->Connections.push_back(Copy(*ConnectionListMW->GetItems(I)));
    }
    std::unique_ptr<TZOLTConnectionListMW> ReadConnectionList() override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        auto Result = std::make_unique<TZOLTConnectionListMW>();
        // The answer gets copies, handed over with release(), while the originals stay in the
        // state for later reads.
        for (const auto &C : FState->Connections)
            Result->Add(Copy(*C).release());
        return Result;
    }

    void WriteScannerSettingList(TZOLTScannerSettingListMW *List) override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        FState->ScannerSettings.clear();
        for (int I = 0; I < List->Count(); ++I)
            FState->ScannerSettings.push_back(Copy(*List->GetItems(I)));
    }
    std::unique_ptr<TZOLTScannerSettingListMW> ReadScannerSettingList() override {
        QMutexLocker Lock(&FState->Lock);
        ++FState->Calls;
        auto Result = std::make_unique<TZOLTScannerSettingListMW>();
        for (const auto &S : FState->ScannerSettings)
            Result->Add(Copy(*S).release());
        return Result;
    }

private:
    std::shared_ptr<TKelvaSvcDoubleState> FState;
};

} // namespace

TKelvaSvcDouble::TKelvaSvcDouble(const QString &SocketPath)
    : FSocketPath(SocketPath)
    , FState(std::make_shared<TKelvaSvcDoubleState>()) {
    // get() blocks until run() reports, and rethrows what it caught, so a failed Listen surfaces
    // in the constructor.
    std::future<void> Ready = FReady.get_future();
    start();
    Ready.get();
}

TKelvaSvcDouble::~TKelvaSvcDouble() {
    quit();
    wait();
}

void TKelvaSvcDouble::run() {
    try {
        TRODispatcher Dispatcher;
        Dispatcher.SetUseCompression(false);
        Dispatcher.RegisterInvokers(KelvaSvcLib_Invokers());
        // The factory captures this shared pointer instead of the thread object, and each service
        // object it makes shares ownership of the state.
        const std::shared_ptr<TKelvaSvcDoubleState> State = FState;
        Dispatcher.RegisterService(QStringLiteral("KelvaSvc"), [State](TROServerSession &) {
            return TInterfacePtr<IInterface>(
                static_cast<IKelvaSvc *>(NewInterfaced<TKelvaSvcDoubleImpl>(State)));
        });
        // Declared after the dispatcher it uses, so it is destroyed first.
        TROLocalSocketServer Server(Dispatcher);
        Server.Listen(FSocketPath);
        // Reported after Listen, so a client can connect as soon as the constructor returns.
        FReady.set_value();
        exec();
    } catch (...) {
        FReady.set_exception(std::current_exception());
    }
}
