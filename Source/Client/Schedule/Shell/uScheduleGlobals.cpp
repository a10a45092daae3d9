/*
 * Holds the module's shared image list and offers lookups for pictures and configuration values.
 * CreateScheduleGlobals has to run before ScheduleGlobals returns an object, but the picture and
 * configuration functions also cope without one. The configuration readers all go through
 * ScheduleConfigItem and fall back to the caller's default.
 */
#include "uScheduleGlobals.h"

#include "uModuleShell.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "qnResImageList.h"

#include "Log/CodeSite.h"

#include <iterator>
#include <memory>

// The units register before the resources' own initialiser may have run; the globals hold
// the registration while they live, so nothing points into the module once it is unloaded.
static void InitScheduleResources() {
    // Qt requires this macro to be used outside any namespace, which is why this function and the
    // next are static instead of sitting in the unnamed namespace below.
    Q_INIT_RESOURCE(Schedule);
}

static void CleanupScheduleResources() {
    Q_CLEANUP_RESOURCE(Schedule);
}

namespace {

// The position in this array is the index that ScheduleImageName takes, and the count comes from
// the array itself, so a new name needs no other change here.
const char *const ScheduleImages[] = {
    "SchedulerLarge",
    "AppointmentResourcesLarge",
    "AppointmentTypesLarge",
    "ExamRoomsLarge",
    "SchedulerSmall",
    "OfficeSmall",
    "AppointmentArrived",
    "AppointmentBeingSeen",
    "AppointmentCanceled",
    "AppointmentCanceledByOffice",
    "AppointmentCanceledByPatient",
    "AppointmentCheckout",
    "AppointmentInRoom",
    "AppointmentNoShow",
    "AppointmentRecheck",
    "AppointmentReschedule",
    "AppointmentWithNurse",
    "AppointmentCheckGreen",
    "AppointmentResourceTypeEquipment",
    "AppointmentResourceTypeRoom",
};

std::unique_ptr<TScheduleGlobals> &ScheduleGlobalsSlot() {
    static std::unique_ptr<TScheduleGlobals> Instance;
    return Instance;
}

} // namespace

KV_DEFINE_CLASS(TScheduleGlobals, TComponent)

TScheduleGlobals::TScheduleGlobals() {
    ScheduleNoteLife("TScheduleGlobals", true);
    // The resources must be registered before the image list is filled from them further down.
    InitScheduleResources();
    SetName(QStringLiteral("ScheduleGlobals"));
    ResImageMasterSchedule = new TqnResImageMaster(this);
    ResImageMasterSchedule->SetName(QStringLiteral("ResImageMasterSchedule"));
    FillModuleImageMaster(*ResImageMasterSchedule, ScheduleImages, int(std::size(ScheduleImages)),
                          QStringLiteral("KVSched"));
}

TScheduleGlobals::~TScheduleGlobals() {
    CleanupScheduleResources();
    ScheduleNoteLife("TScheduleGlobals", false);
}

QImage TScheduleGlobals::Image(const QString &Name) const {
    return ModuleImage(*ResImageMasterSchedule, Name);
}

TScheduleGlobals *ScheduleGlobals() {
    return ScheduleGlobalsSlot().get();
}

void CreateScheduleGlobals() {
    // A repeated call keeps the existing object, so pointers already handed out stay valid.
    if (!ScheduleGlobalsSlot())
        ScheduleGlobalsSlot() = std::make_unique<TScheduleGlobals>();
}

void FreeScheduleGlobals() {
    ScheduleGlobalsSlot().reset();
}

int ScheduleImageCount() {
    return int(std::size(ScheduleImages));
}

// The index is not checked; the caller must keep it from 0 to ScheduleImageCount() - 1.
const char *ScheduleImageName(int Index) {
    return ScheduleImages[Index];
}

QImage ScheduleResourceImage(const QString &Name) {
    // The globals may not hold the resources yet while the first items are registered.
    InitScheduleResources();
    // The PNG is decoded into the image's own memory here, so the result stays usable after the
    // cleanup below. An unknown name gives a null image, which ScheduleSmallPicture tests for.
    QImage Image(QStringLiteral(":/KVSched/BITMAP/") + Name, "PNG");
    CleanupScheduleResources();
    return Image;
}

void ScheduleNoteLife(const char *ClassName, bool Built) {
    CodeSite().Send(Built ? QStringLiteral("Schedule object built")
                          : QStringLiteral("Schedule object freed"),
                    ClassName);
}

// Returns nullptr alike for no login, an unknown section and an unknown key, so callers cannot
// tell these apart.
TZOLTDataListItem *ScheduleConfigItem(const char *Section, const char *Key) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    TZOLTDataList *List = Globals->Login->ConfigList().FindByConfigName(QLatin1String(Section));
    return List ? List->LookUp(QLatin1String(Key)) : nullptr;
}

QImage ScheduleSmallPicture(const char *Name) {
    const QString Key = QLatin1String(Name);
    // The sources are tried in order until one has the picture: the module's image list, its
    // resources directly, then the shared ZOLT images.
    QImage Picture = ScheduleGlobals() ? ScheduleGlobals()->Image(Key) : QImage();
    if (Picture.isNull())
        Picture = ScheduleResourceImage(Key);
    if (Picture.isNull() && ZOLTGlobals())
        Picture = ZOLTResImage(Key);
    // A null image would stay null when scaled, so an unknown name gets a transparent square that
    // still takes up its place.
    if (Picture.isNull()) {
        Picture = QImage(16, 16, QImage::Format_ARGB32);
        Picture.fill(Qt::transparent);
    }
    // The result is always made square: a 32 by 16 picture is squeezed to 16 by 16 rather than
    // fitted with a margin.
    return Picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The default applies only when the item is missing; a stored 0 is returned as 0.
int ScheduleConfigInteger(const char *Section, const char *Key, int Default) {
    TZOLTDataListItem *Item = ScheduleConfigItem(Section, Key);
    return Item ? Item->AsInteger() : Default;
}

bool ScheduleConfigBoolean(const char *Section, const char *Key, bool Default) {
    TZOLTDataListItem *Item = ScheduleConfigItem(Section, Key);
    return Item ? Item->AsBoolean() : Default;
}
