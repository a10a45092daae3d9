/*
 * Provides handlers whose answers follow from their arguments, so that tests can predict them, and
 * hosts them on a loopback TCP server. ClinicServer starts a thread whose run() registers the
 * services, listens and then enters an event loop. The constructor waits on a semaphore until the
 * port is known or start-up has failed. Channels made by ClinicServer connect to that port, and
 * the destructor ends the loop and waits for the thread.
 */
#include "ClinicService.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QHostAddress>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <stdexcept>

TClinicService::~TClinicService() = default;

// Only the ID varies. The other values are fixed and picked to expose loss on the wire, such as
// text outside ASCII, a leap day with milliseconds and a fraction that binary cannot hold exactly.
std::unique_ptr<TClinicPerson> TClinicService::SamplePerson(qint32 PersonID) {
    auto p = std::make_unique<TClinicPerson>();
    p->SetPersonID(PersonID);
    p->SetName(QStringLiteral("Zoë Smith"));
    p->Address()->SetFirst(QStringLiteral("Zoë"));
    p->Address()->SetLast(QStringLiteral("Smith"));
    p->SetColour(TClinicColour::ccBlue);
    p->SetActive(true);
    p->SetBalance(Currency::FromRaw(12345678)); // 1234.5678
    p->SetChanged(EncodeDateTime(2024, 2, 29, 13, 45, 30, 250));
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    p->Photo()->SetBytes(QByteArray("\x00\x01\xFF\x7F", 4));
    p->SetNote(Variant(QStringLiteral("call after 5")));
    p->SetKey(TGUID{"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"});
    // 2^40 + 7 does not fit in 32 bits, so a truncated value would come back as 7.
    p->SetBig((qint64(1) << 40) + 7);
    p->SetRatio(0.1);
    p->SetCode(QStringLiteral("AB-7"));
    p->Tags()->Add(QStringLiteral("vip"));
    p->Tags()->Add(QStringLiteral("late"));
    return p;
}

std::unique_ptr<TClinicPerson> TClinicService::GetPerson(qint32 PersonID) {
    if (PersonID <= 0)
        throw EClinicPersonNotFound(QStringLiteral("Person %1 not found").arg(PersonID), PersonID,
                                    QStringLiteral("Use a positive ID"));
    return SamplePerson(PersonID);
}

// A descendant where the operation declares its base.
std::unique_ptr<TClinicPerson> TClinicService::GetCustomer(qint32 CustomerNo) {
    auto c = std::make_unique<TClinicCustomer>();
    // The source is a plain person, so this fills the inherited members only. The customer's own
    // members are set afterwards.
    c->Assign(SamplePerson(CustomerNo * 10).get());
    c->SetCustomerNo(CustomerNo);
    c->SetSupports24HourStore(true);
    for (int i = 1; i <= 2; ++i) {
        TClinicOrder *o = c->Orders()->Add();
        o->SetOrderID(i);
        o->SetAmount(Currency::FromRaw(i * 15000));
    }
    return c;
}

// One entry per element: the person's ID, 1000 + the customer number for a customer, -1 for an
// empty slot.
std::unique_ptr<TClinicIntegers> TClinicService::SavePeople(TClinicPeople *People, qint32 &Saved) {
    auto ids = std::make_unique<TClinicIntegers>();
    Saved = 0;
    // The null test sits in the loop condition, so a missing array gives an empty list and Saved =
    // 0.
    for (int i = 0; People && i < People->Count(); ++i) {
        TClinicPerson *p = People->GetItems(i);
        if (!p) {
            ids->Add(-1);
            continue;
        }
        // InheritsFrom also accepts classes derived from TClinicCustomer, which are then answered
        // by customer number as well.
        const auto *c = p->InheritsFrom(TClinicCustomer::StaticClassInfo())
                            ? static_cast<const TClinicCustomer *>(p)
                            : nullptr;
        ids->Add(c ? 1000 + c->CustomerNo() : p->PersonID());
        // Skipped for empty slots by the continue above: a person, an empty slot and a customer
        // give three entries but Saved = 2.
        ++Saved;
    }
    return ids;
}

bool TClinicService::Rename(qint32 PersonID, QString &Name, QString &Previous) {
    // Must come first, since the next statement overwrites the old name.
    Previous = Name;
    Name = Name.toUpper();
    return PersonID == 7;
}

std::unique_ptr<TClinicPerson> TClinicService::Echo(TClinicPerson *Person, TClinicColour Colour,
                                                    TDateTime When, TClinicStrings *Tags) {
    if (!Person)
        return nullptr;
    // Works on a copy, so the caller's person keeps its colour, date and tags.
    std::unique_ptr<TClinicPerson> copy = CloneAs(*Person);
    copy->SetColour(Colour);
    copy->SetChanged(When);
    // Without tags the copy keeps those of the person it was cloned from.
    if (Tags)
        copy->Tags()->Assign(Tags);
    return copy;
}

std::unique_ptr<TClinicName> TClinicService::EchoName(TClinicNameFull *Name) {
    // The class lies between the declared result TClinicName and the parameter's TClinicNameFull.
    // A null Name yields an empty object, not null.
    auto copy = std::make_unique<TClinicNameMinDemo>();
    if (Name)
        copy->Assign(Name);
    return copy;
}

std::unique_ptr<TROBinaryMemoryStream> TClinicService::Swap(std::unique_ptr<TClinicPerson> &Person,
                                                            std::unique_ptr<TClinicName> &Copy,
                                                            TROBinaryMemoryStream *Data) {
    Copy = std::make_unique<TClinicName>();
    if (Person) {
        // Reads the old person before it is replaced below: person 20 gives Copy the ID 20, then
        // Person becomes 21.
        Copy->SetPatientID(Person->PersonID());
        Copy->Name()->Assign(Person->Address());
        Person = SamplePerson(Person->PersonID() + 1);
    }
    QByteArray bytes = Data ? Data->Bytes() : QByteArray();
    // Reverses a local QByteArray. Qt detaches it from shared data on the first non-const access,
    // so the bytes in Data keep their order.
    std::reverse(bytes.begin(), bytes.end());
    return std::make_unique<TROBinaryMemoryStream>(bytes);
}

void TClinicService::Ping() {}

void TClinicService::Fail(qint32 PersonID) {
    switch (PersonID) {
    case 1:
        throw EClinicPersonNotFound(QStringLiteral("Nobody here"), 1, QStringLiteral("Try 2"));
    case 2: {
        auto errors = std::make_unique<TClinicStrings>();
        errors->Add(QStringLiteral("Name is required"));
        errors->Add(QStringLiteral("Too old"));
        // The exception takes over the list, so the unique_ptr has to let go of it.
        throw EClinicInvalid(QStringLiteral("The person is invalid"), errors.release(),
                             QStringLiteral("Name"));
    }
    case 3:
        throw EClinicClosed(QStringLiteral("Closed for lunch"));
    default:
        // No contract registers this class.
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    }
}

qint32 TClinicService::Count() {
    return 42;
}

QString TClinicService::Version() {
    return QStringLiteral("1.2");
}

TClinicVipService::~TClinicVipService() = default;

std::unique_ptr<TClinicVip> TClinicVipService::GetVip(qint32 CustomerNo) {
    auto vip = std::make_unique<TClinicVip>();
    // The result is declared as a person but is a TClinicCustomer, so its number and orders are
    // copied along with the inherited members.
    vip->Assign(GetCustomer(CustomerNo).get());
    vip->SetLevel(TClinicLevel::clHigh);
    vip->Notes()->Add(QStringLiteral("prefers mornings"));
    return vip;
}

namespace {

// Port and Error are written before Ready is released and read after it is acquired. That order is
// what lets the two threads share them without a lock.
class TClinicServerThread : public QThread {
public:
    QSemaphore Ready;
    quint16 Port = 0;
    QString Error;

protected:
    void run() override {
        try {
            // Declared before the server that refers to it, so it is destroyed after the server.
            // Both live on this thread's stack until exec() returns.
            TRODispatcher dispatcher;
            dispatcher.RegisterInvokers(KVTestLib_Invokers());
            dispatcher.RegisterInvokers(KVTestExtLib_Invokers());
            // One factory serves the three names below, as TClinicService implements all three
            // services.
            auto factory = [](TROServerSession &) {
                return TInterfacePtr<IInterface>(NewInterfaced<TClinicService>());
            };
            for (const char *name : {"ClinicSvc", "ClinicExSvc", "ClinicLegacySvc"})
                dispatcher.RegisterService(QLatin1String(name), factory);
            dispatcher.RegisterService(QStringLiteral("ClinicVipSvc"), [](TROServerSession &) {
                return TInterfacePtr<IInterface>(NewInterfaced<TClinicVipService>());
            });
            TROTCPServer server(dispatcher);
            // Port 0 lets the system pick a free port, which is why it is read back afterwards.
            server.Listen(QHostAddress(QHostAddress::LocalHost), 0);
            Port = server.ServerPort();
            Ready.release();
            exec();
        } catch (const Exception &e) {
            Error = e.Message();
            // Also needed on failure, or the constructor would wait for ever.
            Ready.release();
        }
    }
};

} // namespace

struct ClinicServer::Private {
    TClinicServerThread Thread;
};

ClinicServer::ClinicServer()
    : d(std::make_unique<Private>()) {
    d->Thread.start();
    d->Thread.Ready.acquire();
    if (!d->Thread.Error.isEmpty()) {
        // Throwing from the constructor skips the destructor, so the thread has to be waited for
        // here. Qt aborts the program when a QThread is destroyed while running.
        d->Thread.wait();
        throw std::runtime_error(d->Thread.Error.toStdString());
    }
}

ClinicServer::~ClinicServer() {
    // Ends exec(), after which run() destroys the server and then the dispatcher. The wait keeps
    // the QThread alive until that is done.
    d->Thread.quit();
    d->Thread.wait();
}

quint16 ClinicServer::Port() const {
    return d->Thread.Port;
}

TInterfacePtr<IROTransportChannel> ClinicServer::CreateChannel() const {
    auto *channel = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> result(channel);
    channel->SetHost(QStringLiteral("127.0.0.1"));
    channel->SetPort(Port());
    channel->SetTimeOut(30000);
    return result;
}

TInterfacePtr<IROMessage> ClinicServer::CreateMessage() const {
    return TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
}
