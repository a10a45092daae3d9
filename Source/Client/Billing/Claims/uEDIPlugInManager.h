#pragma once

#include "uEDIInclude.h"
#include "uPaperInclude.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TStrings;

// A registry of the file formats of one kind that the billing module writes or reads for
// claims. Claim profiles store a format's EDIID; a lookup hands out a new instance of the
// format through the registry's interface.

// Each call makes a new instance; nil when it makes none.
using TEDIPlugInGetIntf = std::function<TInterfacePtr<IInterface>()>;

// One entry.
struct TEDIPlugIn {
    QString EDIID;
    QString EDIName;
    TEDIPlugInGetIntf GetIntf;
};

class TEDIPlugInManager {
public:
    TEDIPlugInManager();
    TEDIPlugInManager(const TEDIPlugInManager &) = delete;
    TEDIPlugInManager &operator=(const TEDIPlugInManager &) = delete;
    ~TEDIPlugInManager();

    // Appends an entry; duplicates are not checked.
    void Add(const QString &EDIID, const QString &EDIName, TEDIPlugInGetIntf GetIntf);
    // The first entry whose EDIID is ID exactly (letter case included); nil for none.
    TEDIPlugIn *GetPlugIn(const QString &ID) const;
    // Each entry's EDIID into Values and its EDIName into Desc, in registration order.
    void FillList(TStrings &Values, TStrings &Desc) const;
    int Count() const { return int(FItems.size()); }
    const TEDIPlugIn &Items(int Index) const { return *FItems[std::size_t(Index)]; }

private:
    std::vector<std::unique_ptr<TEDIPlugIn>> FItems;
};

// The five registries, while the module is loaded (nil otherwise), made in this order and freed
// in it when the module unloads.
TEDIPlugInManager *EDIClaimPlugIns();
TEDIPlugInManager *EDIRemitPlugIns();
TEDIPlugInManager *EDIAuditTrailPlugIns();
TEDIPlugInManager *PaperPlugIns();
TEDIPlugInManager *EDIFuncAckPlugIns();
void CreateEDIPlugInManagers();
void FreeEDIPlugInManagers();

// The factory of a format's own class, by its EDIID: the module registers every entry with a
// factory that asks here, and hands out nil until the format's unit sets one (from a registrar,
// in any order with the module's registrations). An empty factory takes it back.
void SetEDIPlugInOpener(const QString &EDIID, TEDIPlugInGetIntf Opener);
const TEDIPlugInGetIntf &EDIPlugInOpener(const QString &EDIID);

// The format of that EDIID, a new instance; nil for an unknown EDIID or a factory that makes
// none. An instance that lacks the registry's interface raises EIntfCastError.
TInterfacePtr<IEDIClaim> GetEDIClaimIntf(const QString &EDIID);
TInterfacePtr<IEDIRemit> GetEDIRemitIntf(const QString &EDIID);
TInterfacePtr<IEDIFuncAck> GetEDIFuncAckIntf(const QString &EDIID);
TInterfacePtr<IEDIAuditTrail> GetEDIAuditTrailIntf(const QString &EDIID);
TInterfacePtr<IPaperIntf> GetPaperIntf(const QString &EDIID);
