/*
 * Plugs the medication windows into the charts client and takes their openers out again. Register
 * first creates two sets of shared constants, then passes items to the charts plug-in through
 * AddItem, each with a factory for its wrapper. Windows that other charts code reaches by item ID
 * or by routine are set as openers on the summary windows, the neighbour windows and the encounter
 * plan. An Exception from adding an item or from reading the interaction settings is logged to
 * CodeSite, so the remaining steps still run. Unregister empties the openers and then frees the
 * constants.
 */
#include "uMedicationRegistrations.h"
#include "uDrugFormularyCheck.h"
#include "uDrugFormularyManager.h"
#include "uDrugInteractions.h"
#include "uDrugInteractionsCheck.h"
#include "uPrescriptionAdmin.h"
#include "uPrescriptionListOptions.h"
#include "uProcessPrescriptionsEx.h"
#include "uDrugInclude.h"
#include "uDrugManager.h"
#include "uDrugNDCManager.h"
#include "uExploreMedications.h"
#include "uPrescriptionWriter.h"
#include "uPrescriptionRefillRequestIncludeShared.h"
#include "uRefillManager.h"
#include "uMedicationHistoryManager.h"
#include "uPrescriptionBenefitsManager.h"

#include "uChartsGlobals.h"
#include "uChartTabCurrentHealth.h"
#include "uChartsNeighbourWindows.h"
#include "uEncounterPlan.h"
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

// Builds one item from plain Latin-1 strings and gives both the item and its factory away by move.
// An empty Group, Permission or Bitmap is passed on as an empty string or, for the bitmap, as no
// image at all.
void AddItem(const char *TypeID, const char *ID, const char *Group, const char *Title, int Order,
             const char *Permission, const char *Bitmap, TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(TypeID);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(Group);
    Item->Title = QLatin1String(Title);
    Item->OrderID = Order;
    Item->Permission = QLatin1String(Permission);
    // Two cases leave Item->Bitmap unset: an empty name, which skips the lookup, and a name for
    // which ChartsGlobals returns a null image. A missing picture therefore never keeps an item
    // from being added.
    if (*Bitmap)
        if (const QImage Image = ChartsGlobals()->Image(QLatin1String(Bitmap)); !Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    // A failure is contained to this one item: it is logged under its title and Register goes on
    // to the next AddItem.
    try {
        ChartsPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
    } catch (const Exception &E) {
        // The log line uses the Title argument because Item has already been moved from by this
        // point and must not be read.
        CodeSite().SendError(QStringLiteral("KVCharts: ") + QLatin1String(Title) +
                             QStringLiteral(": ") + E.Message());
    }
}

// The Configure window's "Drug Interaction Settings".
constexpr char DrugInteractionSettingsItem[] = "16311C67489D4D6F8714427EF4004530";
// The administration window's "Prescription Options" and the report "Prescription List".
constexpr char PrescriptionAdminItem[] = "FB57BB70E77E4889A6B2807967069E9D";
constexpr char PrescriptionListItem[] = "C31F1850D3164303AB77A645FD5F16BC";

// A factory as a plain function template, so that &NewWrapper<X> can be given wherever a factory
// or an opener is expected. It fits wrappers that need no constructor arguments; those that need
// some are made in lambdas below.
template <class TWrapper> TInterfacePtr<IZOLTPlugInItemIntf> NewWrapper() {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
}

TInterfacePtr<IZOLTPlugInItemIntf> NewDrugManagerWrapper() {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDrugManagerWrapper>());
}

} // namespace

// Must run after the charts plug-in object exists, because AddItem calls it at once.
void MedicationRegistrations::Register() {
    // Both constant sets are created before the first item or opener can refer to them, and
    // Unregister frees them in the reverse order.
    DrugConsts::InitInstance();
    PrescriptionRefillRequestConsts::InitInstance();
    const TCrossModuleConstsCharts &Cross = CrossModuleConstsCharts;
    // The drug manager is added twice with the same factory: here in the Clinical group with a
    // permission and an image, and below under the cross-module IDs with neither, so that another
    // module can address it by those constants.
    AddItem(T::MainNavigator, "26A00E9795DD4F798B1BBE9AAA61785A", ClinicalLibraries, "Drugs", 0,
            "Drugs", "DrugsLarge", &NewDrugManagerWrapper);
    AddItem(Cross.DrugManager.PlugInTypeID, Cross.DrugManager.PlugInItemID, "", "Drugs", 0, "", "",
            &NewDrugManagerWrapper);
    AddItem(Cross.DrugNDCManager.PlugInTypeID, Cross.DrugNDCManager.PlugInItemID, "",
            "Drug NDC Manager", 0, "", "", [] {
                return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDrugNDCManagerWrapper>());
            });
    // The search windows share one wrapper class and differ in the form class handed to it and in
    // its two flags, hence a lambda for each instead of NewWrapper.
    AddItem(T::QuickNav, "96E5E5E2821346FBBE64464C791A255A", "", "Drug Formularies", 0, "", "", [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmDrugFormularyManager>(), false, false));
    });
    AddItem(T::QuickNav, "BB7FE25DE2F3470A8E008FA67203BEF7", "", "Refill Manager", 0, "", "", [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmRefillManager>(), true, false));
    });
    AddItem(T::QuickNav, "D69472F199E2480D9E9CF49465108602", "", "Medication History Manager", 0,
            "", "", [] {
                return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                    SearchExClassOf<TfrmMedicationHistoryManager>(), false, false));
            });
    AddItem(T::QuickNav, "8DDF33A0D6F04FBDBC06F69BE42BAE96", "", "Prescription Benefits Manager", 0,
            "", "", [] {
                return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                    SearchExClassOf<TfrmPrescriptionBenefitsManager>(), true, false));
            });
    AddItem(T::MainNavigator, "82D8E8158EA64376BDD2411846492978", ZOLTPlugInGroups::Utilities,
            "Quick Drug Interaction Check", 100, "", "QuickDrugCheckLarge",
            &NewWrapper<TDrugInteractionsCheckWrapper>);
    AddItem(T::QuickNav, "66AC00C7F4DD4D3CA99D704234ABB0CF", "", "Quick Drug Interaction Check", 0,
            "", "", &NewWrapper<TDrugInteractionsCheckWrapper>);
    AddItem(T::QuickNav, "CDF53B5E9421419D8D10209775AEF1D8", "", "Drug Formulary Check", 0, "", "",
            &NewWrapper<TDrugFormularyCheckWrapper>);
    // CreatePlugInItem is called here, during registration, and what it returns is the factory;
    // the other items pass the address of a function or a lambda instead.
    AddItem(T::ChartExplorerTabs, "553CB9F3A3154886AB22864B00FD14EB", ChartsGroups::Medication,
            "Medications", 0, "", "DrugsSmall", uExploreMedications::CreatePlugInItem());
    // The Summary's "Write Prescription" hands the writer its new group.
    ChartsSummaryWindows().OpenPrescriptionWriter = [](std::int32_t PatientID,
                                                       const QString &GroupID, QWidget *Parent) {
        // Each call creates a new writer window; no search is made for one already open on the
        // same group.
        auto *Writer = TfrmZOLTForm::CreateMDI<TfrmPrescriptionWriter>(&Application());
        Writer->Edit(PatientID, GroupID, Parent);
    };
    ChartsNeighbourWindows().SetOpener(QLatin1String(DrugInteractionSettingsItem),
                                       &NewWrapper<TDrugInteractionSettingsWrapper>);
    ChartsNeighbourWindows().SetOpener(QLatin1String(PrescriptionAdminItem),
                                       &NewWrapper<TPrescriptionAdminWrapper>);
    ChartsNeighbourWindows().SetOpener(QLatin1String(PrescriptionListItem),
                                       &NewWrapper<TPrescriptionListWrapper>);
    SetEncounterPlanOpener(TEncounterPlanRoutine::prDrugInteractions,
                           [](const TEncounterPlanCall &Call) {
                               // Warnings is a pointer and may be null, in which case the call
                               // shows nothing.
                               if (Call.Warnings)
                                   uDrugInteractions::ShowWarnings(*Call.Warnings, Call.Plan);
                           });
    uProcessPrescriptionsEx::RegisterOpeners(true);
    // The workstation's visible levels, read once the globals are there.
    try {
        // Called for its effect, since the result is dropped. An Exception here is logged and
        // leaves the registrations above in place.
        TDrugInteractionSettingsPersistedConfig::DataList();
    } catch (const Exception &E) {
        CodeSite().SendError(QStringLiteral("KVCharts: DrugInteractionSettings: ") + E.Message());
    }
}

// Undoes Register from the outside in: the openers are emptied first, so none of them can be
// reached once the constants they may rely on are freed.
void MedicationRegistrations::Unregister() {
    uProcessPrescriptionsEx::RegisterOpeners(false);
    ChartsSummaryWindows().OpenPrescriptionWriter = {};
    SetEncounterPlanOpener(TEncounterPlanRoutine::prDrugInteractions, {});
    // An empty opener replaces the registered one. An item given to SetOpener in Register must
    // also be listed here, or its opener would stay behind after the module has gone.
    for (const char *Item :
         {DrugInteractionSettingsItem, PrescriptionAdminItem, PrescriptionListItem})
        ChartsNeighbourWindows().SetOpener(QLatin1String(Item), {});
    PrescriptionRefillRequestConsts::FreeInstance();
    DrugConsts::FreeInstance();
}
