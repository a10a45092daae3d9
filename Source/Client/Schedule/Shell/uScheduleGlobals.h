#pragma once

#include "RTL/Components.h"

#include <QImage>
#include <QString>

class TqnResImageMaster;

// The module's data module: its store of pictures by name (the module's own bitmaps, then the
// application's master for the names it does not hold). One instance while the module is
// loaded.
class TScheduleGlobals : public TComponent {
    KV_CLASS(TScheduleGlobals, TComponent)

public:
    TScheduleGlobals();
    ~TScheduleGlobals() override;

    // The named picture; a null image for a name nobody holds.
    QImage Image(const QString &Name) const;

    TqnResImageMaster *ResImageMasterSchedule = nullptr;
};

// Nil before the module's load has made it and after its unload has freed it.
TScheduleGlobals *ScheduleGlobals();
void CreateScheduleGlobals();
void FreeScheduleGlobals();

// The module's own bitmap names, in the order of the store.
int ScheduleImageCount();
const char *ScheduleImageName(int Index);

// A bitmap of the module's resources by name (":/KVSched/BITMAP/<Name>"); null when it has
// none. Item pictures are read so, whether or not the globals exist yet.
QImage ScheduleResourceImage(const QString &Name);

// A 16 x 16 picture by name: the module's store, its resources, then the application's;
// transparent when nobody holds the name.
QImage ScheduleSmallPicture(const char *Name);

// The logged-in user's configuration item of the section ("Application", "Users"); nil without
// a login or such an item.
class TZOLTDataListItem;
TZOLTDataListItem *ScheduleConfigItem(const char *Section, const char *Key);
// The logged-in user's configuration item of the section ("Application", "Users"), as an
// integer or a flag; Default without a login or such an item.
int ScheduleConfigInteger(const char *Section, const char *Key, int Default);
bool ScheduleConfigBoolean(const char *Section, const char *Key, bool Default);

// Notes in the log when one of the module's objects is built and freed ("Schedule object
// built" / "Schedule object freed" with its class), so a trace shows each lives once a load.
void ScheduleNoteLife(const char *ClassName, bool Built);
