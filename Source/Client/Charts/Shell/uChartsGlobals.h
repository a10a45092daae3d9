#pragma once

#include "RTL/Components.h"

#include <QImage>
#include <QString>

class QIcon;
class TqnResImageMaster;

// The module's globals: its store of pictures by name, which asks the application's store
// for the names it does not hold. One instance while the module is loaded.
class TChartsGlobals : public TComponent {
    KV_CLASS(TChartsGlobals, TComponent)

public:
    TChartsGlobals();
    ~TChartsGlobals() override;

    // The module's pictures are Qt resources of the module; the names it does not know go to
    // the application's master when there are globals.
    void DataModuleCreate();
    // The named picture; a null image for a name nobody holds.
    QImage Image(const QString &Name) const;

    TqnResImageMaster *ResImagesMasterCharts = nullptr;
};

// Nil before the module's load has made it and after its unload has freed it.
TChartsGlobals *ChartsGlobals();
// The named picture of the module's store as an icon; a null icon without globals or picture.
QIcon ChartsIcon(const char *Name);
void CreateChartsGlobals();
void FreeChartsGlobals();

// The module's own bitmap names, in the order of the store.
int ChartsImageCount();
const char *ChartsImageName(int Index);
