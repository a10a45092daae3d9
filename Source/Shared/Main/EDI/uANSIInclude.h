/*
 * Gives each insurance-ID qualifier a named pointer into one code list, and gives access to that
 * list through a single shared holder. Code that needs a particular qualifier goes through the
 * holder to the named member, while code that fills a drop-down calls the choices function.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uEDIConstList.h"

#include <memory>

class TStrings;

// X12 identification qualifiers; captions read "<code> - <caption>".
class KVCORE_EXPORT TANSIConstsInsIDQual : public TEDIConstListStr {
public:
    TANSIConstsInsIDQual();
    ~TANSIConstsInsIDQual() override;

    // These initialisers run after the base constructor has received the table, which is why they
    // can call Item. Each index is a row of InsIDQualEntries counted from 0: Item(5) is the sixth
    // row, "1G". Reordering the table means renumbering here.
    TZOLTConstItemStr *const StateLicenseNumber = Item(0);
    TZOLTConstItemStr *const BlueCrossProviderNumber = Item(1);
    TZOLTConstItemStr *const BlueShieldProviderNumber = Item(2);
    TZOLTConstItemStr *const MedicareProviderNumber = Item(3);
    TZOLTConstItemStr *const MedicaidProviderNumber = Item(4);
    TZOLTConstItemStr *const ProviderUPINNumber = Item(5);
    TZOLTConstItemStr *const FacilityIDNumber = Item(6);
    TZOLTConstItemStr *const ClinicNumber = Item(7);
    TZOLTConstItemStr *const ProviderCommercialNumber = Item(8);
    TZOLTConstItemStr *const ProviderSiteNumber = Item(9);
    TZOLTConstItemStr *const LocationNumber = Item(10);
    TZOLTConstItemStr *const SocialSecurityNumber = Item(11);
    TZOLTConstItemStr *const CHAMPUSIdentificationNumber = Item(12);
    TZOLTConstItemStr *const EmployersIdentificationNumber = Item(13);
    TZOLTConstItemStr *const PreferredProviderOrganizationNumber = Item(14);
    TZOLTConstItemStr *const HealthMaintenanceOrganizationCodeNumber = Item(15);
    TZOLTConstItemStr *const UniqueSupplierIdentificationNumber = Item(16);
    TZOLTConstItemStr *const StateIndustrialAccidentProviderNumber = Item(17);
    // Last of the 19 rows, so index 18.
    TZOLTConstItemStr *const MutuallyDefined = Item(18);
};

class KVCORE_EXPORT TANSIConsts : public TZOLTConst {
public:
    TANSIConsts();
    ~TANSIConsts() override;

    // The const pointer is never reseated, so the list lives as long as its holder.
    const std::unique_ptr<TANSIConstsInsIDQual> InsIDQual;
};

// Made on first use.
KVCORE_EXPORT TANSIConsts &ANSIConsts();

// What the insurance-ID qualifier drop-downs list: the codes with their captions in list order,
// after an empty code shown as "< None >" when WithNone.
KVCORE_EXPORT void ANSIInsIDQualChoices(TStrings &Codes, TStrings &Captions, bool WithNone);
