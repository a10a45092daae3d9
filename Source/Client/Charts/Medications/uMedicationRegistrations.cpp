#include "uMedicationRegistrations.h"
#include "uDrugFormularyManager.h"
#include "uDrugInclude.h"
#include "uDrugManager.h"
#include "uDrugNDCManager.h"

#include "uChartsGlobals.h"
#include "uPlugInIntfCharts.h"

#include "uCrossModuleIncludeChartsClient.h"
#include "uZOLTSearchExBase.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QImage>

#include <memory>

namespace {

namespace T = ZOLTPlugInItemTypes;

// The Clinical group under the navigator's Libraries.
constexpr char ClinicalLibraries[] = "601A62FA32CE41E5BDDD029C717FB089";

void AddItem(const char *TypeID, const char *ID, const char *Group, const char *Title, int Order,
             const char *Permission, const char *Bitmap, TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(TypeID);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(Group);
    Item->Title = QLatin1String(Title);
    Item->OrderID = Order;
    Item->Permission = QLatin1String(Permission);
    if (*Bitmap)
        if (const QImage Image = ChartsGlobals()->Image(QLatin1String(Bitmap)); !Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    try {
        ChartsPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: ") + QLatin1String(Title) +
                             QStringLiteral(": ") + E.Message());
    }
}

TInterfacePtr<IZOLTPlugInItemIntf> NewDrugManagerWrapper() {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDrugManagerWrapper>());
}

} // namespace

void MedicationRegistrations::Register() {
    DrugConsts::InitInstance();
    const TCrossModuleConstsCharts &Cross = CrossModuleConstsCharts;
    AddItem(T::MainNavigator, "26A00E9795DD4F798B1BBE9AAA61785A", ClinicalLibraries, "Drugs", 0,
            "Drugs", "DrugsLarge", &NewDrugManagerWrapper);
    AddItem(Cross.DrugManager.PlugInTypeID, Cross.DrugManager.PlugInItemID, "", "Drugs", 0, "", "",
            &NewDrugManagerWrapper);
    AddItem(Cross.DrugNDCManager.PlugInTypeID, Cross.DrugNDCManager.PlugInItemID, "",
            "Drug NDC Manager", 0, "", "", [] {
                return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDrugNDCManagerWrapper>());
            });
    AddItem(T::QuickNav, "96E5E5E2821346FBBE64464C791A255A", "", "Drug Formularies", 0, "", "", [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmDrugFormularyManager>(), false, false));
    });
}

void MedicationRegistrations::Unregister() {
    DrugConsts::FreeInstance();
}
