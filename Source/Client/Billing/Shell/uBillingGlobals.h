#pragma once

#include "RTL/Components.h"

#include <QImage>
#include <QString>

class TqnResImageMaster;

// The module's globals: its store of pictures by name, linked to the application's store for the
// names it does not hold. One instance while the module is loaded.
class TBillingGlobals : public TComponent {
    KV_CLASS(TBillingGlobals, TComponent)

public:
    TBillingGlobals();
    ~TBillingGlobals() override;

    // Fills the store with the module's pictures, points it at the module's resources
    // (":/KVBilling/BITMAP/", ":/KVBilling/JPEG/") and links it to the application's store when
    // there are globals.
    void DataModuleCreate();
    // The named picture; a null image for a name nobody holds.
    QImage Image(const QString &Name) const;

    TqnResImageMaster *ResImagesMasterBilling = nullptr;
};

// Nil before the module's load has made it and after its unload has freed it.
TBillingGlobals *BillingGlobals();
void CreateBillingGlobals();
void FreeBillingGlobals();

// The module's own picture names, in the order of the store.
int BillingImageCount();
const char *BillingImageName(int Index);
