#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <memory>

// The plug-in item type of initial set-up items.
class KVLIB_EXPORT TZOLTInitialSetupClientConsts : public TObject {
public:
    TZOLTInitialSetupClientConsts();
    ~TZOLTInitialSetupClientConsts() override;

    const QString ItemTypeID = QStringLiteral("336A736E43BA4594A7E28D13ECAB0944");
};

// Made on first use.
KVLIB_EXPORT const TZOLTInitialSetupClientConsts &ZOLTInitialSetupClientConsts();

// A set-up step offered to the initial set-up window.
class KVLIB_EXPORT TZOLTInitialSetupItem : public TZOLTPlugInItem {
public:
    TZOLTInitialSetupItem();
    ~TZOLTInitialSetupItem() override;

    // Required and IsComplete only from another set-up item.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool Required = false;
    bool IsComplete = false;
};

// Declared for set-up objects; nothing in this library implements it.
class KVLIB_EXPORT IZOLTInitialSetup : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3C45798C-3C1D-46CA-B62B-83237C65CC37}")
    virtual void RunSetup() = 0;
};
