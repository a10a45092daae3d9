/*
 * Declares six data modules of one shape, which differ in the service interface their accessor
 * returns. A caller constructs the module for the service it needs, takes the typed interface from
 * the accessor and calls the server through that.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

// Forward declarations are enough to name the interfaces in the accessors' return types. A source
// file that calls a method of one needs its full declaration, from KVSvrCore_Intf.h.
class IPharmacySvc;
class IPatientPharmacySvc;
class IContactSvc;
class IEmployerSvc;
class ILocationsSvc;
class IPayorIDGroupSvc;

// The clients of the address-book services, each made for one call and freed right after.
class KVLIB_EXPORT TPharmacySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPharmacySvcClient, TZOLTROSvcClientDataModule)

public:
    // Without an owner the caller has to free the module itself. The constructor is explicit, so a
    // component pointer never turns into a client by implicit conversion.
    explicit TPharmacySvcClient(TComponent *AOwner = nullptr);
    ~TPharmacySvcClient() override;

    TInterfacePtr<IPharmacySvc> PharmacySvc() const;
};

class KVLIB_EXPORT TPatientPharmacySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPatientPharmacySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPatientPharmacySvcClient(TComponent *AOwner = nullptr);
    ~TPatientPharmacySvcClient() override;

    TInterfacePtr<IPatientPharmacySvc> PatientPharmacySvc() const;
};

class KVLIB_EXPORT TContactSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TContactSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TContactSvcClient(TComponent *AOwner = nullptr);
    ~TContactSvcClient() override;

    TInterfacePtr<IContactSvc> ContactSvc() const;
};

class KVLIB_EXPORT TEmployerSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEmployerSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEmployerSvcClient(TComponent *AOwner = nullptr);
    ~TEmployerSvcClient() override;

    TInterfacePtr<IEmployerSvc> EmployerSvc() const;
};

class KVLIB_EXPORT TLocationsSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TLocationsSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TLocationsSvcClient(TComponent *AOwner = nullptr);
    ~TLocationsSvcClient() override;

    TInterfacePtr<ILocationsSvc> LocationsSvc() const;
};

class KVLIB_EXPORT TPayorIDGroupSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPayorIDGroupSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPayorIDGroupSvcClient(TComponent *AOwner = nullptr);
    ~TPayorIDGroupSvcClient() override;

    TInterfacePtr<IPayorIDGroupSvc> PayorIDGroupSvc() const;
};
