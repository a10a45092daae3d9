#include "ROMessageReaderInput.h"

#include "ROTestTypes.h"

#include "RO/Envelope.h"

#include <stdexcept>

namespace {

constexpr const char *PassPhrase = "fuzz";

// One envelope for every input: it derives a key once per salt, and a salt changed by a
// mutation costs one derivation more.
const TInterfacePtr<IROMessageEnvelope> &Envelope() {
    static const TInterfacePtr<IROMessageEnvelope> envelope = [] {
        auto *e = NewInterfaced<TROAESEncryptionEnvelope>();
        TInterfacePtr<IROMessageEnvelope> result(e);
        e->SetPassword(QString::fromLatin1(PassPhrase));
        return result;
    }();
    return envelope;
}

// Small limits keep a run's memory small; the checks are the same.
TROMessageLimits Limits() {
    TROMessageLimits limits;
    limits.MaxMessageSize = 1 << 20;
    limits.MaxArrayCount = 4096;
    limits.MaxDepth = 16;
    return limits;
}

TRODispatcher &Dispatcher() {
    static TRODispatcher *dispatcher = [] {
        RegisterROTestTypes();
        auto *d = new TRODispatcher;
        d->Limits() = Limits();
        d->RegisterInvokers(ROTestInvokers());
        d->RegisterService(QStringLiteral("TestSvc"), [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
        });
        d->Envelopes().append(Envelope());
        return d;
    }();
    return *dispatcher;
}

// A message as the test service's proxy writes it.
QByteArray Request(const QString &operation, const std::function<void(TROSerializer &)> &write,
                   bool compress, bool envelope) {
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(message);
    message->SetUseCompression(compress);
    if (envelope)
        message->Envelopes().append(Envelope());
    message->InitializeRequestMessage(nullptr, QStringLiteral("KVRoTestLib"),
                                      QStringLiteral("TestSvc"), operation);
    write(message->Serializer());
    message->Finalize();
    return message->ToBytes();
}

} // namespace

void ReadMessageInput(const QByteArray &input) {
    TROServerSession session;
    const QByteArray answer = Dispatcher().Dispatch(input, session);
    // The server's answer is always a message a client can take in.
    auto *reply = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdReply(reply);
    reply->Limits() = Limits();
    reply->Envelopes().append(Envelope());
    reply->Load(answer);
    if (reply->MessageKind() != TROMessageKind::Response &&
        reply->MessageKind() != TROMessageKind::Exception)
        throw std::logic_error("the server answered with neither an answer nor an error");

    // A client reading the input as an answer to Echo.
    auto *client = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdClient(client);
    client->Limits() = Limits();
    client->Envelopes().append(Envelope());
    try {
        client->ReadFromBytes(input);
        std::unique_ptr<TTestPerson> person =
            ROReadStructValue<TTestPerson>(client->Serializer(), QStringLiteral("Result"));
    } catch (const EROException &) {
    } catch (const EConvertError &) {
        // A variant or a date the serializer refuses to convert.
    }
}

QList<QByteArray> MessageReaderSeeds() {
    RegisterROTestTypes();
    const auto hello = [](TROSerializer &s) {
        s.WriteUnicodeString(QStringLiteral("Name"), QStringLiteral("Zoë"));
    };
    const auto echo = [](TROSerializer &s) {
        std::unique_ptr<TTestPerson> person = MakeTestPerson(3);
        s.WriteStruct(QStringLiteral("Person"), person.get(), TTestPerson::StaticClassInfo());
    };
    const auto sum = [](TROSerializer &s) {
        TTestIntegers values;
        for (int i = 0; i < 2000; ++i)
            values.Add(i % 7);
        s.WriteArray(QStringLiteral("Values"), &values, TTestIntegers::StaticClassInfo());
    };
    QList<QByteArray> seeds;
    seeds << Request(QStringLiteral("Hello"), hello, true, false)
          << Request(QStringLiteral("Echo"), echo, true, false)
          << Request(QStringLiteral("Sum"), sum, true, false) // deflated
          << Request(QStringLiteral("Sum"), sum, false, false);
    // Sealed: for the envelope's own reading.
    seeds << Request(QStringLiteral("Hello"), hello, true, true)
          << Request(QStringLiteral("Sum"), sum, true, true);
    // An answer and an error, as the server sends them.
    TROServerSession session;
    seeds << Dispatcher().Dispatch(seeds.at(1), session)
          << Dispatcher().Dispatch(
                 Request(
                     QStringLiteral("Find"),
                     [](TROSerializer &s) { s.WriteInteger(QStringLiteral("PersonID"), 2); }, false,
                     false),
                 session);
    return seeds;
}
