#pragma once

#include "KVTestExtLib_Intf.h"
#include "KVTestLib_Intf.h"

#include <QString>

#include <memory>

class IROEventRepository;

// The test contract's server side: one short handler per operation.
class TClinicService : public TClinicExSvc_ServiceImpl, public virtual IClinicLegacySvc {
    KV_INTERFACES(TClinicExSvc_ServiceImpl, IClinicLegacySvc)
public:
    ~TClinicService() override;

    // A person with every kind of member filled, as GetPerson answers for PersonID.
    static std::unique_ptr<TClinicPerson> SamplePerson(qint32 PersonID);

    std::unique_ptr<TClinicPerson> GetPerson(qint32 PersonID) override;
    std::unique_ptr<TClinicPerson> GetCustomer(qint32 CustomerNo) override;
    std::unique_ptr<TClinicIntegers> SavePeople(TClinicPeople *People, qint32 &Saved) override;
    bool Rename(qint32 PersonID, QString &Name, QString &Previous) override;
    std::unique_ptr<TClinicPerson> Echo(TClinicPerson *Person, TClinicColour Colour, TDateTime When,
                                        TClinicStrings *Tags) override;
    std::unique_ptr<TClinicName> EchoName(TClinicNameFull *Name) override;
    std::unique_ptr<TROBinaryMemoryStream> Swap(std::unique_ptr<TClinicPerson> &Person,
                                                std::unique_ptr<TClinicName> &Copy,
                                                TROBinaryMemoryStream *Data) override;
    void Ping() override;
    void Fail(qint32 PersonID) override;
    qint32 Count() override;
    QString Version() override;
};

// The service of the contract that imports the test contract: the inherited operations are
// TClinicService's.
class TClinicVipService : public TClinicService, public virtual IClinicVipSvc {
    KV_INTERFACES(TClinicService, IClinicVipSvc)
public:
    ~TClinicVipService() override;

    std::unique_ptr<TClinicVip> GetVip(qint32 CustomerNo) override;
};

// The services above on a TCP server of their own thread, on a free loopback port.
class ClinicServer {
public:
    ClinicServer();
    ClinicServer(const ClinicServer &) = delete;
    ClinicServer &operator=(const ClinicServer &) = delete;
    ~ClinicServer();

    quint16 Port() const;
    TInterfacePtr<IROTransportChannel> CreateChannel() const;
    TInterfacePtr<IROMessage> CreateMessage() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
