// An EMR call over loopback TCP beside the test contract's empty call in the same run: the EMR
// invokers find the operation in the service's table and the handler on the default
// implementation, which must add no more than a tenth to the empty call.

#include "KVSvrCharts_Intf.h"
#include "KVTestLib_Intf.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RO/Server.h"

#include <QHostAddress>
#include <QThread>

#include <benchmark/benchmark.h>

#include <future>

namespace {

// The test contract's service: only Ping is called.
class TClinicService final : public TClinicSvc_ServiceImpl {
public:
    std::unique_ptr<TClinicPerson> GetPerson(qint32) override { return nullptr; }
    std::unique_ptr<TClinicPerson> GetCustomer(qint32) override { return nullptr; }
    std::unique_ptr<TClinicIntegers> SavePeople(TClinicPeople *, qint32 &) override {
        return nullptr;
    }
    bool Rename(qint32, QString &, QString &) override { return false; }
    std::unique_ptr<TClinicPerson> Echo(TClinicPerson *, TClinicColour, TDateTime,
                                        TClinicStrings *) override {
        return nullptr;
    }
    std::unique_ptr<TClinicName> EchoName(TClinicNameFull *) override { return nullptr; }
    std::unique_ptr<TROBinaryMemoryStream> Swap(std::unique_ptr<TClinicPerson> &,
                                                std::unique_ptr<TClinicName> &,
                                                TROBinaryMemoryStream *) override {
        return nullptr;
    }
    void Ping() override {}
    void Fail(qint32) override {}
};

// An EMR service of which one handler is built: the last of its table.
class TExchangeService final : public THealthInfoExchangeSvc_DefaultImpl {
public:
    void SetDIRECTAddressSettings(const QString &, const QString &) override {}
};

class TBenchServer : public QThread {
public:
    TBenchServer() {
        std::future<void> ready = FReady.get_future();
        start();
        ready.get();
    }
    ~TBenchServer() override {
        quit();
        wait();
    }
    quint16 Port = 0;

protected:
    void run() override {
        TRODispatcher dispatcher;
        dispatcher.RegisterInvokers(KVTestLib_Invokers());
        dispatcher.RegisterInvokers(KVSvrCharts_Invokers());
        dispatcher.RegisterService(QStringLiteral("ClinicSvc"), [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TClinicService>());
        });
        dispatcher.RegisterService(QStringLiteral("HealthInfoExchangeSvc"), [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TExchangeService>());
        });
        TROTCPServer tcp(dispatcher);
        tcp.Listen(QHostAddress(QHostAddress::LocalHost), 0);
        Port = tcp.ServerPort();
        FReady.set_value();
        exec();
    }

private:
    std::promise<void> FReady;
};

TBenchServer &Server() {
    static TBenchServer server;
    return server;
}

TInterfacePtr<IROTransportChannel> Channel() {
    auto *c = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> channel(c);
    c->SetPort(Server().Port);
    return channel;
}

void BM_TestContractEmptyCall(benchmark::State &state) {
    const auto clinic =
        CoClinicSvc::Create(TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()), Channel());
    for (auto _ : state)
        clinic->Ping();
}
BENCHMARK(BM_TestContractEmptyCall)->Unit(benchmark::kMicrosecond);

void BM_ChartsCallOnTheDefaultImplementation(benchmark::State &state) {
    const auto exchange = CoHealthInfoExchangeSvc::Create(
        TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()), Channel());
    for (auto _ : state)
        exchange->SetDIRECTAddressSettings(QString(), QString());
}
BENCHMARK(BM_ChartsCallOnTheDefaultImplementation)->Unit(benchmark::kMicrosecond);

// What a call the server has not built costs: its answer is the exception.
void BM_ChartsCallNotSupported(benchmark::State &state) {
    const auto exchange = CoHealthInfoExchangeSvc::Create(
        TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()), Channel());
    for (auto _ : state) {
        try {
            exchange->GenerateCCDAForAllPatients();
        } catch (const EROException &) {
        }
    }
}
BENCHMARK(BM_ChartsCallNotSupported)->Unit(benchmark::kMicrosecond);

} // namespace
