/*
 * Keeps one registry of formats for each kind of billing file and turns an EDIID into a new format
 * instance. The Get...Intf functions go through LookupEDI, which finds the entry in the registry
 * of its kind, runs its factory and casts the result. The openers are held in a separate table, so
 * they can be set before the registries are created and remain after these are freed.
 */
#include "uEDIPlugInManager.h"

#include "RTL/Strings.h"

#include <QHash>

#include <array>

TEDIPlugInManager::TEDIPlugInManager() = default;
TEDIPlugInManager::~TEDIPlugInManager() = default;

void TEDIPlugInManager::Add(const QString &EDIID, const QString &EDIName,
                            TEDIPlugInGetIntf GetIntf) {
    // Each entry is allocated on its own, so pointers from GetPlugIn stay valid while the vector
    // grows.
    FItems.push_back(std::make_unique<TEDIPlugIn>(TEDIPlugIn{EDIID, EDIName, std::move(GetIntf)}));
}

TEDIPlugIn *TEDIPlugInManager::GetPlugIn(const QString &ID) const {
    // The scan runs in registration order, so of two entries with the same EDIID the later one is
    // never found.
    for (const auto &Item : FItems)
        if (Item->EDIID == ID)
            return Item.get();
    return nullptr;
}

void TEDIPlugInManager::FillList(TStrings &Values, TStrings &Desc) const {
    for (const auto &Item : FItems) {
        Values.Add(Item->EDIID);
        Desc.Add(Item->EDIName);
    }
}

namespace {

// The values index the registry array and rCount is its size, so a new kind must be added before
// rCount.
enum TRegistry { rClaim, rRemit, rAuditTrail, rPaper, rFuncAck, rCount };

std::array<std::unique_ptr<TEDIPlugInManager>, rCount> &EDIRegistryList() {
    // A local static is built on first use, which makes it usable from static initialisers in
    // other units, whatever order they run in.
    static std::array<std::unique_ptr<TEDIPlugInManager>, rCount> Instances;
    return Instances;
}

template <class T> TInterfacePtr<T> LookupEDI(TRegistry Registry, const QString &EDIID) {
    // The registry pointer is null before CreateEDIPlugInManagers and after FreeEDIPlugInManagers;
    // a lookup then gives an empty result instead of failing.
    const TEDIPlugInManager *Manager = EDIRegistryList()[Registry].get();
    const TEDIPlugIn *PlugIn = Manager ? Manager->GetPlugIn(EDIID) : nullptr;
    if (!PlugIn || !PlugIn->GetIntf)
        return {};
    const TInterfacePtr<IInterface> Instance = PlugIn->GetIntf();
    if (!Instance)
        return {};
    // An instance that exists but lacks T is an error and raises, unlike the empty results above.
    return As<T>(Instance);
}

QHash<QString, TEDIPlugInGetIntf> &EDIOpeners() {
    static QHash<QString, TEDIPlugInGetIntf> Factories;
    return Factories;
}

} // namespace

void SetEDIPlugInOpener(const QString &EDIID, TEDIPlugInGetIntf Opener) {
    if (Opener)
        EDIOpeners().insert(EDIID, std::move(Opener));
    else
        EDIOpeners().remove(EDIID);
}

const TEDIPlugInGetIntf &EDIPlugInOpener(const QString &EDIID) {
    // A miss returns a reference to this empty function, so callers must test the result before
    // calling it. A reference to a found opener should not be kept across SetEDIPlugInOpener,
    // which may move or remove it.
    static const TEDIPlugInGetIntf None;
    const auto Found = EDIOpeners().constFind(EDIID);
    return Found == EDIOpeners().constEnd() ? None : *Found;
}

TEDIPlugInManager *EDIClaimPlugIns() {
    return EDIRegistryList()[rClaim].get();
}
TEDIPlugInManager *EDIRemitPlugIns() {
    return EDIRegistryList()[rRemit].get();
}
TEDIPlugInManager *EDIAuditTrailPlugIns() {
    return EDIRegistryList()[rAuditTrail].get();
}
TEDIPlugInManager *PaperPlugIns() {
    return EDIRegistryList()[rPaper].get();
}
TEDIPlugInManager *EDIFuncAckPlugIns() {
    return EDIRegistryList()[rFuncAck].get();
}

void CreateEDIPlugInManagers() {
    // Registries that already exist are kept with their entries, so a repeated call changes
    // nothing.
    for (auto &Registry : EDIRegistryList())
        if (!Registry)
            Registry = std::make_unique<TEDIPlugInManager>();
}

void FreeEDIPlugInManagers() {
    // Every manager and entry pointer handed out before is invalid from here on.
    for (auto &Registry : EDIRegistryList())
        Registry.reset();
}

TInterfacePtr<IEDIClaim> GetEDIClaimIntf(const QString &EDIID) {
    return LookupEDI<IEDIClaim>(rClaim, EDIID);
}
TInterfacePtr<IEDIRemit> GetEDIRemitIntf(const QString &EDIID) {
    return LookupEDI<IEDIRemit>(rRemit, EDIID);
}
TInterfacePtr<IEDIFuncAck> GetEDIFuncAckIntf(const QString &EDIID) {
    return LookupEDI<IEDIFuncAck>(rFuncAck, EDIID);
}
TInterfacePtr<IEDIAuditTrail> GetEDIAuditTrailIntf(const QString &EDIID) {
    return LookupEDI<IEDIAuditTrail>(rAuditTrail, EDIID);
}
TInterfacePtr<IPaperIntf> GetPaperIntf(const QString &EDIID) {
    return LookupEDI<IPaperIntf>(rPaper, EDIID);
}
