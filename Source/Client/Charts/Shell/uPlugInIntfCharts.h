#pragma once

#include "uZOLTPlugInClientHelper.h"

// The module's plug-in object: what the module's units register, and the groups it adds by
// item type on every request.
class TPlugIn : public TZOLTPlugInClientHelper {
public:
    // The inherited copy, then: under the main navigator's "Libraries" (added when missing) the
    // sub-group "Clinical", when missing; the Central "Chart" group, when missing; the ten
    // chart-explorer groups, each when missing, in their order with their pictures.
    void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                  TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                  const QString &CustomStrData) override;
};

// The instance while the module is loaded; nil before its load and after its unload.
TPlugIn *ChartsPlugIn();
// Made after the globals, with the module's entry on the client and server check list; freed,
// with the entry, when the module unloads.
void CreateChartsPlugIn();
void FreeChartsPlugIn();

class TfrmZOLTSearchExBaseClass;

// An item of the module (a navigator link, say) that opens a manager through the framework's
// search-form item wrapper; its picture by name from the module's pictures, none when the name
// is empty or unknown. Order 0.
void AddChartsManagerItem(const char *TypeID, const char *ID, const char *Group,
                          const QString &Title, const char *Permission, const char *Bitmap,
                          const TfrmZOLTSearchExBaseClass &Manager, bool Sizeable, int OrderID = 0);

// The module's ID on the check list: the server must offer the EMR library.
inline constexpr char ChartsCheckListID[] = "04A94AC4B1134F84BC062AD2985504DB";

// The groups the module builds.
namespace ChartsGroups {
inline constexpr char Chart[] = "1EB614B7E0B243D5B6525D3ABE07DA7C";
inline constexpr char Encounters[] = "C66EDC45064F4A428574326F4D2F8A55";
inline constexpr char Documents[] = "5B13EC7202F94BC18FA82D175FF28324";
inline constexpr char Medication[] = "B6A72C3249994B1DA17AD567DA7F9AC1";
inline constexpr char Problems[] = "2232337C0C004A0CAC4E2C0D710A3D2E";
inline constexpr char Referrals[] = "266B793968964D42ABCC84401059DF7A";
inline constexpr char Vaccinations[] = "B3138D48092A400F9421FDDF00720DCD";
inline constexpr char Allergies[] = "13DCEDD236B54C49B01C0AC3B2F795DE";
inline constexpr char LabOrders[] = "6111451A52254284AFF9422C6E102332";
inline constexpr char RadiologyOrders[] = "73A1D9A97A1442109755026A94FEF789";
inline constexpr char Amendments[] = "37A7E0A076E842E2BCAD961CB40DC32C";
} // namespace ChartsGroups
