/*
 * Builds the program's image store from a fixed table of resource names and types, and answers
 * lookups by name. The constructor brings in the compiled resources, adds one item per table row
 * and then ties the store to its resource module. Image asks this store first and the framework's
 * second. MainGlobals gives out the single instance, which the caller must not delete.
 */
#include "uMainGlobals.h"

#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "UI/Resources.h"

// Stands outside the namespaces because Q_INIT_RESOURCE declares an external function and cannot
// be used inside one.
static void InitMainResources() {
    Q_INIT_RESOURCE(Main);
}

namespace {

// Name is both the resource to load and the name that callers pass to Image.
struct TMainImage {
    const char *Name;
    TqnResImageMasterItemType Type;
};

// The logo is shipped as PNG; the bitmaps are PNG data under the bitmap type, which decodes by
// content.
const TMainImage MainImages[] = {
    {"MainLogo", TqnResImageMasterItemType::qnitPng},
    {"ImportLarge", TqnResImageMasterItemType::qnitBitmap},
    {"ProcedureTypesLarge", TqnResImageMasterItemType::qnitBitmap},
    {"ReportsLarge", TqnResImageMasterItemType::qnitBitmap},
    {"PharmaciesLarge", TqnResImageMasterItemType::qnitBitmap},
    {"DataMiningLarge", TqnResImageMasterItemType::qnitBitmap},
    {"AdminToolsLarge", TqnResImageMasterItemType::qnitBitmap},
    {"ChangePasswordLarge", TqnResImageMasterItemType::qnitBitmap},
    {"ExitSmall", TqnResImageMasterItemType::qnitBitmap},
    {"LogoutSmall", TqnResImageMasterItemType::qnitBitmap},
    {"HelpSmall", TqnResImageMasterItemType::qnitBitmap},
    {"ImageRepositorySmall", TqnResImageMasterItemType::qnitBitmap},
    {"TabletSmall", TqnResImageMasterItemType::qnitBitmap},
};

} // namespace

KV_DEFINE_CLASS(TMainGlobals, TComponent)

TMainGlobals::TMainGlobals() {
    // Items register their images before the entry runs: the resources may not be in yet.
    InitMainResources();
    SetName(QStringLiteral("MainGlobals"));
    ResImageMasterMain = new TqnResImageMaster(this);
    ResImageMasterMain->SetName(QStringLiteral("ResImageMasterMain"));
    for (const TMainImage &I : MainImages) {
        TqnResImageMasterItem *Item = ResImageMasterMain->Items()->Add();
        Item->SetResName(QLatin1String(I.Name));
        Item->SetFileType(I.Type);
    }
    ResImageMasterMain->SetResourceHandle(ResourceModule(QStringLiteral("Kelva")));
}

TMainGlobals::~TMainGlobals() = default;

QImage TMainGlobals::Image(const QString &Name) const {
    QImage Result;
    // The program's own image wins when both stores know the name.
    if (ResImageMasterMain->RetrieveBitmap(Name, &Result))
        return Result;
    return ZOLTResImage(Name);
}

TMainGlobals *MainGlobals() {
    // A function static is built on the first call, so code that runs before main can already ask
    // for images, and two threads cannot build it twice.
    static TMainGlobals Globals;
    return &Globals;
}
