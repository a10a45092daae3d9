#include "../ROChannelTestSupport.h"
#include "ClinicService.h"
#include "KVTestLib_Intf.h"

#include "RO/Compression.h"

#include <gtest/gtest.h>

#include <tuple>

// The test contract round-tripped over every channel, with and without the envelope, with
// messages below and above the deflate threshold.

namespace {

// Notes how the request travelled before passing it on.
class TNotingChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    TNotingChannel(TROBinMessage *message, TInterfacePtr<TROTransportChannel> inner)
        : FMessage(message)
        , FInner(std::move(inner)) {}
    void Dispatch(IROMessage *message) override {
        RequestFlags = FMessage->Flags();
        RequestSize = message->ToBytes().size();
        FInner->Dispatch(message);
    }
    quint16 RequestFlags = 0;
    qsizetype RequestSize = 0;

private:
    TROBinMessage *FMessage;
    TInterfacePtr<TROTransportChannel> FInner;
};

void RegisterClinic(TRODispatcher &d) {
    d.RegisterInvokers(KVTestLib_Invokers());
    d.RegisterService(QStringLiteral("ClinicSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TClinicService>());
    });
}

using TCase = std::tuple<TTestChannelKind, bool /*envelope*/, bool /*large*/>;

class ChannelEndToEnd : public ::testing::TestWithParam<TCase> {
protected:
    static void SetUpTestSuite() {
        FServers = new TTestChannelServers({QStringLiteral("pass phrase"), false, &RegisterClinic});
    }
    static void TearDownTestSuite() {
        delete FServers;
        FServers = nullptr;
    }
    static TTestChannelServers *FServers;
};

TTestChannelServers *ChannelEndToEnd::FServers = nullptr;

} // namespace

TEST_P(ChannelEndToEnd, EchoRoundTrips) {
    const auto [kind, envelope, large] = GetParam();
    const TInterfacePtr<IROMessage> message =
        FServers->CreateMessage(kind, envelope ? QStringLiteral("pass phrase") : QString());
    auto *bin = static_cast<TROBinMessage *>(message.get());
    auto *channel = NewInterfaced<TNotingChannel>(bin, FServers->CreateChannel(kind));
    const TInterfacePtr<IROTransportChannel> channelRef(channel);
    const TInterfacePtr<IClinicSvc> clinic = CoClinicSvc::Create(message, channelRef);

    const std::unique_ptr<TClinicPerson> person = TClinicService::SamplePerson(7);
    auto tags = std::make_unique<TClinicStrings>();
    for (int i = 0; i < (large ? 400 : 3); ++i)
        tags->Add(QStringLiteral("tag number %1").arg(i));
    const std::unique_ptr<TClinicPerson> back =
        clinic->Echo(person.get(), TClinicColour::ccGreen, 45000.25, tags.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PersonID(), 7);
    EXPECT_EQ(back->Name(), person->Name());
    EXPECT_EQ(back->Balance(), person->Balance());
    EXPECT_EQ(back->Colour(), TClinicColour::ccGreen);
    ASSERT_EQ(back->Tags()->Count(), tags->Count());
    EXPECT_EQ(back->Tags()->GetItems(tags->Count() - 1), tags->GetItems(tags->Count() - 1));

    // The local pipe deflates nothing, whatever the size.
    const bool deflated = large && kind != TTestChannelKind::LocalSocket;
    const quint16 expected = (deflated ? romfCompressed : 0) | (envelope ? romfEnveloped : 0);
    EXPECT_EQ(channel->RequestFlags, expected);
    EXPECT_EQ(bin->Flags(), expected); // the answer's
    if (large && !deflated)
        EXPECT_GT(channel->RequestSize, ROCompressionThreshold);
}

INSTANTIATE_TEST_SUITE_P(
    AllChannels, ChannelEndToEnd,
    ::testing::Combine(::testing::Values(TTestChannelKind::TCP, TTestChannelKind::SuperTCP,
                                         TTestChannelKind::HTTP, TTestChannelKind::LocalSocket),
                       ::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<TCase> &info) {
        return std::string(TestChannelName(std::get<0>(info.param))) +
               (std::get<1>(info.param) ? "_Enveloped" : "_Plain") +
               (std::get<2>(info.param) ? "_Large" : "_Small");
    });
