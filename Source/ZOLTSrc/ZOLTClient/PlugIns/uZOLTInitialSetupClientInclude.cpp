/*
 * Supplies the shared item type constant for initial set-up steps and the item that carries their
 * two flags through Assign and Create.
 */
#include "uZOLTInitialSetupClientInclude.h"

TZOLTInitialSetupClientConsts::TZOLTInitialSetupClientConsts() = default;
TZOLTInitialSetupClientConsts::~TZOLTInitialSetupClientConsts() = default;

const TZOLTInitialSetupClientConsts &ZOLTInitialSetupClientConsts() {
    static const TZOLTInitialSetupClientConsts Consts;
    return Consts;
}

TZOLTInitialSetupItem::TZOLTInitialSetupItem() = default;
TZOLTInitialSetupItem::~TZOLTInitialSetupItem() = default;

void TZOLTInitialSetupItem::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *Item = dynamic_cast<const TZOLTInitialSetupItem *>(&Source)) {
        Required = Item->Required;
        IsComplete = Item->IsComplete;
    }
}

// Returns a blank item with both flags false; a caller wanting the values must call Assign on it.
std::unique_ptr<TZOLTPlugInItem> TZOLTInitialSetupItem::Create() const {
    return std::make_unique<TZOLTInitialSetupItem>();
}
