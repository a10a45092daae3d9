#pragma once

#include "KVLibGlobal.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class Exception;
class IZOLTPlugInIntf;
class TfrmZOLTEditorBaseClass;
class TfrmZOLTSearchExBaseClass;
class TqnResImageMaster;
class TZOLTPlugInClientHelper;
class TZOLTPlugInItem;

// What every module's shell does the same way: the file it was loaded from, its entry on the
// client and server check list, the rows of its registration tables and what they put into the
// framework's lists (taken back at its unload), and its store of pictures.

// The full path of the loaded file that holds Address.
KVLIB_EXPORT QString ModuleFileNameOf(const void *Address);

// The module's entry on the check list, with the file that holds Address; the server must offer
// the library of that ID.
KVLIB_EXPORT void AddModuleCheckListEntry(const char *ID, const void *Address);
KVLIB_EXPORT void RemoveModuleCheckListEntry(const char *ID);

// What the module's GetZOLTPlugInInterface answers: its plug-in object with a reference, or nil
// outside the module's life, so the host skips it rather than reaching a freed object.
KVLIB_EXPORT void HandOutModulePlugIn(IZOLTPlugInIntf *PlugIn, IZOLTPlugInIntf **Intf);

// Item types and a group of other windows that the modules' tables name.
namespace ModuleItemTypes {
// The places where patient alerts may be shown (the patient-alert constants' item type).
inline constexpr char PatientAlerts[] = "2A9A366CA480468CAD622E40AFAC44FD";
// The scheduler's appointment pop-up menus, and a second appointment-action type no window asks
// for.
inline constexpr char SchedulerAppointmentMenu[] = "6BF9BA9049574B2F98581FE5668EC49A";
inline constexpr char SchedulerActions[] = "F82D78A5F2304AACB3F9D3B038E0BC45";
// The group of the Admin Tools window's items.
inline constexpr char AdminToolsItems[] = "EBFE4A7BCC1345E5A4EFBDD64CBD4510";
} // namespace ModuleItemTypes

// A row of a module's table of items; what Flags mean is the module's.
struct TModuleItemRow {
    const char *TypeID;
    const char *ID;
    const char *Group;
    const char *Title;
    int Order;
    const char *Permission;
    unsigned Flags;
    const char *Bitmap;
};

// The flags of a row that choose its item's class (the upper bits; a module's own flags take
// the lower 24).
namespace ModuleItemKind {
enum : unsigned {
    Report = 1u << 24,         // TZOLTPlugInItemReport, a report
    Graph = 1u << 25,          // TZOLTPlugInItemReport, a graph (and a report only with Report)
    Panel = 1u << 26,          // TZOLTConfigurePlugInItem, a configuration panel
    Toolbar = 1u << 27,        // TZOLTPlugInItemToolbar with its caption shown
    ToolbarCheck = 1u << 28,   // ... with a separator before it and checked as it is clicked
    Alert = 1u << 29,          // TPatientAlertPlugInItem shown as Normal and Popup; no factory
    EDIProfileType = 1u << 30, // TEDIProfileTypePlugInItem
};
} // namespace ModuleItemKind

// The item of the row's class (ModuleItemKind) with its type, ID, group, title, order and
// permission.
KVLIB_EXPORT std::unique_ptr<TZOLTPlugInItem> NewModuleItem(const TModuleItemRow &Row);

struct TModulePermissionRow {
    const char *Key;
    const char *Caption;
    // 15 modify, 17 execute; 0 none.
    int Bits;
    // Into the framework's master list, not into the module.
    bool Master;
    bool DataID;
};

// What one load of a module put into the framework's lists, so that its unload takes back only
// that (a key another file registered first stays that file's). Problems are logged, named
// after the module: a module that raised while being loaded would take the program with it.
class KVLIB_EXPORT TModuleRegistrations {
public:
    explicit TModuleRegistrations(QString ModuleName);
    TModuleRegistrations(const TModuleRegistrations &) = delete;
    TModuleRegistrations &operator=(const TModuleRegistrations &) = delete;

    // Into the module's plug-in object, or the master list; the data ID of the same key and
    // caption beside it when the row asks.
    void AddPermission(TZOLTPlugInClientHelper &PlugIn, const TModulePermissionRow &Row);
    void AddEditor(const QString &DataID, const TfrmZOLTEditorBaseClass &Class);
    void AddManager(const QString &DataID, const TfrmZOLTSearchExBaseClass &Class);
    void LogProblem(const QString &What, const Exception &E) const;
    // Takes everything back, the last added first.
    void Unregister();

private:
    struct TEditor {
        QString DataID;
        const TfrmZOLTEditorBaseClass *Editor = nullptr;
        const TfrmZOLTSearchExBaseClass *Manager = nullptr;
    };
    QString FModuleName;
    std::vector<QString> FMasterPermissions;
    std::vector<QString> FDataIDs;
    std::vector<TEditor> FEditors;
};

// A module's picture store: its named bitmaps, which lie in the module's resources as
// ":/<ModuleName>/BITMAP/<Name>" (beside the pictures of other formats the store holds
// already), then the application's master (the product's, else the framework's) for the names
// it does not hold.
KVLIB_EXPORT void FillModuleImageMaster(TqnResImageMaster &Master, const char *const *Names,
                                        int Count, const QString &ModuleName);
// The named picture; a null image for a name nobody holds. Without the application's globals
// the framework's own pictures still come.
KVLIB_EXPORT QImage ModuleImage(TqnResImageMaster &Master, const QString &Name);
