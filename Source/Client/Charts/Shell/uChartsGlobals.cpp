/*
 * Keeps the module's single globals object, which registers the compiled-in Qt resources and fills
 * a picture store from a table of names. CreateChartsGlobals must come before any lookup that
 * needs a picture; without the object ChartsIcon gives a null icon. The item registration reads
 * its bitmaps from here by the same names.
 */
#include "uChartsGlobals.h"

#include "uModuleShell.h"

#include "qnResImageList.h"

#include <QIcon>
#include <QPixmap>

#include <iterator>
#include <memory>

// The units register before the resources' own initialiser may have run; the globals hold
// the registration while they live, so nothing points into the module once it is unloaded.
static void InitChartsResources() {
    // Qt's resource macros do not work inside a namespace, so these two functions stand at file
    // scope.
    Q_INIT_RESOURCE(Charts);
}

static void CleanupChartsResources() {
    Q_CLEANUP_RESOURCE(Charts);
}

namespace {

const char *const ChartsImages[] = {
    "DrugsLarge",
    "PatientEducationLarge",
    "HealthMaintenanceProtocolsLarge",
    "EandMLarge",
    "VitalGroupsLarge",
    "VaccinesLarge",
    "LabTestsLarge",
    "LabsLarge",
    "ReadGraphsLarge",
    "QuickDrugCheckLarge",
    "EncounterSmall",
    "ChartFreeTextSmall",
    "ClearEraser",
    "DrugsSmall",
    "DrugsRemovedSmall",
    "PatientEducationSmall",
    "FollowUpSmall",
    "AssessmentSmall",
    "ReferralSmall",
    "InsuranceSmall",
    "VitalsSmall",
    "LabsSmall",
    "QuickSelectSmall",
    "FoodAllergySmall",
    "WarnMinor",
    "WarnModerate",
    "WarnSevere",
    "WarnGeneral",
    "ChartElementDelete",
    "ChartElementMoveDown",
    "ChartElementMoveUp",
    "ChartFreeText",
    "ChartImage",
    "ChartTemplate",
    "GreenDot",
    "EyeSmall",
    // The encounter plan's procedures; no other master holds it.
    "ProcedureSmall",
    // The delivery methods of prescriptions.
    "RouteExecuteSmall",
    "RouteFaxSmall",
    "RoutePhoneSmall",
    "RoutePrintSmall",
    "RouteSettingsSmall",
};

// A local static, made at the first call, so registration code that runs during static
// initialisation finds it ready.
std::unique_ptr<TChartsGlobals> &ChartsGlobalsSlot() {
    static std::unique_ptr<TChartsGlobals> Instance;
    return Instance;
}

} // namespace

KV_DEFINE_CLASS(TChartsGlobals, TComponent)

TChartsGlobals::TChartsGlobals() {
    // Comes first, because DataModuleCreate reads the pictures from these resources.
    InitChartsResources();
    SetName(QStringLiteral("ChartsGlobals"));
    ResImagesMasterCharts = new TqnResImageMaster(this);
    ResImagesMasterCharts->SetName(QStringLiteral("ResImagesMasterCharts"));
    DataModuleCreate();
}

TChartsGlobals::~TChartsGlobals() {
    CleanupChartsResources();
}

void TChartsGlobals::DataModuleCreate() {
    // The module's resources lie under ":/KVCharts/BITMAP/".
    FillModuleImageMaster(*ResImagesMasterCharts, ChartsImages, int(std::size(ChartsImages)),
                          QStringLiteral("KVCharts"));
}

QIcon ChartsIcon(const char *Name) {
    const QImage Image = ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

QImage TChartsGlobals::Image(const QString &Name) const {
    return ModuleImage(*ResImagesMasterCharts, Name);
}

TChartsGlobals *ChartsGlobals() {
    return ChartsGlobalsSlot().get();
}

// A second call keeps the existing object and its pictures.
void CreateChartsGlobals() {
    if (!ChartsGlobalsSlot())
        ChartsGlobalsSlot() = std::make_unique<TChartsGlobals>();
}

// reset() empties the slot before it deletes, so ChartsGlobals() is already null while the
// destructor runs. A further call does nothing.
void FreeChartsGlobals() {
    ChartsGlobalsSlot().reset();
}

int ChartsImageCount() {
    return int(std::size(ChartsImages));
}

// The index is not checked; it must lie between 0 and ChartsImageCount() - 1.
const char *ChartsImageName(int Index) {
    return ChartsImages[Index];
}
