/*
 * Supplies the change window with items from the server and remembers the dates it last asked for.
 * The base class's RefreshItems calls NeedsQuery and, if the dates differ from FLastQuery,
 * QueryItems. That sends the dates and the plug-in IDs through GetItemsByDate, converts the reply
 * into the window's own items and records the dates.
 */
#include "uZOLTWhatsNewMW.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLTServerWhatsNewLib_Intf.h"

#include <QStringList>

namespace {

class TWhatsNewSvcComp : public TZOLTROSvcClientDataModule {
public:
    explicit TWhatsNewSvcComp(const QString &ServiceName)
        : TZOLTROSvcClientDataModule(nullptr, ServiceName) {}
    TInterfacePtr<IZOLTWhatsNewSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IZOLTWhatsNewSvc>();
    }
};

} // namespace

TZOLTWhatsNewItemMW::TZOLTWhatsNewItemMW(const TZOLTROWhatsNewItem &Source) {
    UniqueID = Source.UniqueID();
    ItemDate = Source.ItemDate();
    ChangeType = TZOLTWhatsNewChangeType(int(Source.ChangeType()));
    HelpJump = Source.HelpJump();
    HelpContextID = Source.HelpContextID();
    Version = Source.Version();
    Description = Source.Description();
    Priority = TZOLTWhatsNewPriority(int(Source.Priority()));
    // A change the server files under no module is one of the whole program.
    Module = Source.Module().isEmpty() ? ZOLTWhatsNewConsts().CommonChangeDescriptor
                                       : Source.Module();
}

KV_DEFINE_CLASS(TZOLTWhatsNewMW, TZOLTWhatsNew)

TZOLTWhatsNewMW::TZOLTWhatsNewMW(TComponent *AOwner, const QString &ServiceName)
    : TZOLTWhatsNew(AOwner)
    , ZOLTWhatsNewSvcComp(std::make_unique<TWhatsNewSvcComp>(ServiceName)) {}

TZOLTWhatsNewMW::~TZOLTWhatsNewMW() = default;

// The priority flag is left out because the fetched list holds every priority the server sent;
// RenderItems filters it, so toggling the flag needs no new call.
bool TZOLTWhatsNewMW::NeedsQuery(bool, TDateTime CurrVerDate, TDateTime LastVerDate) {
    return !FLastQuery.Queried || FLastQuery.CurrVerDate.Value() != CurrVerDate.Value() ||
           FLastQuery.LastVerDate.Value() != LastVerDate.Value();
}

bool TZOLTWhatsNewMW::ConnectionReady() const {
    const TKelvaAppGlobals *G = KelvaAppGlobals();
    return G && G->Connection();
}

std::unique_ptr<TZOLTROWhatsNewItems>
TZOLTWhatsNewMW::GetItemsByDate(TDateTime FromDate, TDateTime ToDate, const QString &ModuleList) {
    // The member is declared with the base type, but the constructor stores a TWhatsNewSvcComp in
    // it, which this cast relies on.
    return static_cast<TWhatsNewSvcComp *>(ZOLTWhatsNewSvcComp.get())
        ->Svc()
        ->GetItemsByDate(FromDate, ToDate, ModuleList);
}

void TZOLTWhatsNewMW::QueryItems(bool, TDateTime CurrVerDate, TDateTime LastVerDate) {
    // FLastQuery stays untouched, so the next refresh tries again.
    if (!ConnectionReady())
        return;
    const TZOLTPlugInCheckList &Modules = ZOLTClientAndServerPlugInCheckList();
    QStringList IDs;
    for (int I = 0; I < Modules.Count(); ++I)
        IDs << Modules.IDs(I);
    // A failing call leaves the list and the query memory as they were.
    const std::unique_ptr<TZOLTROWhatsNewItems> Items =
        GetItemsByDate(LastVerDate, CurrVerDate, IDs.join(u','));
    FWhatsNewItems.Clear();
    // A null reply counts as an answer without items: the list stays empty and the dates are still
    // recorded.
    for (int I = 0; Items && I < Items->Count(); ++I)
        FWhatsNewItems.Add(new TZOLTWhatsNewItemMW(*Items->GetItems(I)));
    FLastQuery = {true, CurrVerDate, LastVerDate};
}
