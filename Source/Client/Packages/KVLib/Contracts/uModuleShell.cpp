/*
 * Does the common work of a module's load and unload. Static table rows go in, and plug-in items,
 * permissions, data IDs, editors and managers come out in the framework's lists.
 * TModuleRegistrations notes what it added to the shared lists, so that Unregister can take back
 * exactly that. The picture functions fill a store with the module's bitmaps and put one host
 * store behind it, which lookups reach when the module lacks a name.
 */
#include "uModuleShell.h"

#include "uEDIProfileTypes.h"
#include "uKelvaAppGlobals.h"
#include "uPatientAlertInclude.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTGlobals.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"

#include "qnResImageList.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"
#include "UI/Resources.h"

#include <dlfcn.h>

QString ModuleFileNameOf(const void *Address) {
    Dl_info Info{};
    return ::dladdr(Address, &Info) && Info.dli_fname ? QString::fromLocal8Bit(Info.dli_fname)
                                                      : QString();
}

void AddModuleCheckListEntry(const char *ID, const void *Address) {
    ZOLTClientAndServerPlugInCheckList().AddToList(QLatin1String(ID), ModuleFileNameOf(Address),
                                                   QString());
}

void RemoveModuleCheckListEntry(const char *ID) {
    ZOLTClientAndServerPlugInCheckList().Remove(QLatin1String(ID));
}

void HandOutModulePlugIn(IZOLTPlugInIntf *PlugIn, IZOLTPlugInIntf **Intf) {
    // The count goes up before the pointer is handed out, so the receiver owns one reference. Intf
    // is written in both cases and must point to a valid variable.
    if (PlugIn)
        PlugIn->_AddRef();
    *Intf = PlugIn;
}

std::unique_ptr<TZOLTPlugInItem> NewModuleItem(const TModuleItemRow &Row) {
    namespace K = ModuleItemKind;
    std::unique_ptr<TZOLTPlugInItem> Item;
    // The first matching branch wins: a row with both Report and Panel becomes a report item, and
    // its Panel bit has no effect.
    if (Row.Flags & (K::Report | K::Graph)) {
        auto Report = std::make_unique<TZOLTPlugInItemReport>();
        Report->Report = Row.Flags & K::Report;
        // Each bit is read on its own: Graph alone leaves Report off, both bits turn on both.
        Report->Graph = Row.Flags & K::Graph;
        Item = std::move(Report);
    } else if (Row.Flags & K::Panel) {
        Item = std::make_unique<TZOLTConfigurePlugInItem>();
    } else if (Row.Flags & (K::Toolbar | K::ToolbarCheck)) {
        auto Toolbar = std::make_unique<TZOLTPlugInItemToolbar>();
        Toolbar->ShowCaption = true;
        // Both settings follow the one flag, so a row with Toolbar alone gets neither.
        Toolbar->SeparatorBefore = Toolbar->AutoCheck = Row.Flags & K::ToolbarCheck;
        Item = std::move(Toolbar);
    } else if (Row.Flags & K::Alert) {
        auto Alert = std::make_unique<TPatientAlertPlugInItem>();
        Alert->AlertType = TPatientAlertAlertType::atInformation;
        Alert->ShowTypes = {TPatientAlertShowType::stNormal, TPatientAlertShowType::stPopup};
        Item = std::move(Alert);
    } else if (Row.Flags & K::EDIProfileType) {
        Item = std::make_unique<TEDIProfileTypePlugInItem>();
    } else {
        Item = std::make_unique<TZOLTPlugInItem>();
    }
    // The IDs are read as Latin-1, while title and permission are read as UTF-8 and may hold other
    // characters. Row.Bitmap is not applied here.
    Item->ItemTypeID = QLatin1String(Row.TypeID);
    Item->Index = QLatin1String(Row.ID);
    Item->GroupIndex = QLatin1String(Row.Group);
    Item->Title = QString::fromUtf8(Row.Title);
    Item->OrderID = Row.Order;
    Item->Permission = QString::fromUtf8(Row.Permission);
    return Item;
}

TModuleRegistrations::TModuleRegistrations(QString ModuleName)
    : FModuleName(std::move(ModuleName)) {}

void TModuleRegistrations::AddPermission(TZOLTPlugInClientHelper &PlugIn,
                                         const TModulePermissionRow &Row) {
    const QString Key = QString::fromUtf8(Row.Key);
    const QString Caption = QString::fromUtf8(Row.Caption);
    try {
        if (Row.Bits && !Row.Master) {
            // Not recorded in FMasterPermissions, so Unregister leaves the plug-in object's own
            // permissions alone.
            PlugIn.AddPermission(Key, Caption, Row.Bits);
        } else if (Row.Bits) {
            TZOLTPermissionsMasterList *Master = ZOLTPermissionsMasterList();
            // 15 registers a modify permission; any other non-zero value, 17 included, registers
            // an execute one.
            if (Row.Bits == 15)
                Master->AddPermissionModify(Key, Caption);
            else
                Master->AddPermissionExecute(Key, Caption);
            // Recorded only after the add has returned, so a key whose add raised is not removed
            // later.
            FMasterPermissions.push_back(Key);
        }
    } catch (const Exception &E) {
        LogProblem(Key, E);
    }
    // A try of its own, so the data ID is still added when the permission above raised.
    try {
        if (Row.DataID) {
            ZOLTDataIDsAdd(Key, Caption);
            FDataIDs.push_back(Key);
        }
    } catch (const Exception &E) {
        LogProblem(Key, E);
    }
}

void TModuleRegistrations::AddEditor(const QString &DataID, const TfrmZOLTEditorBaseClass &Class) {
    ZOLTEditors()->Add(DataID, Class);
    // Class is kept by address and must live until Unregister has run. An exception from Add
    // passes to the caller, and nothing is recorded then.
    FEditors.push_back({DataID, &Class, nullptr});
}

void TModuleRegistrations::AddManager(const QString &DataID,
                                      const TfrmZOLTSearchExBaseClass &Class) {
    ZOLTManagers()->Add(DataID, Class);
    // Shares FEditors with the editors; whichever pointer is set tells Unregister which list to
    // remove from.
    FEditors.push_back({DataID, nullptr, &Class});
}

void TModuleRegistrations::LogProblem(const QString &What, const Exception &E) const {
    CodeSite().SendError(FModuleName + QStringLiteral(": ") + What + QStringLiteral(": ") +
                         E.Message());
}

void TModuleRegistrations::Unregister() {
    for (auto E = FEditors.rbegin(); E != FEditors.rend(); ++E) {
        if (E->Editor)
            ZOLTEditors()->Remove(E->DataID, *E->Editor);
        else
            ZOLTManagers()->Remove(E->DataID, *E->Manager);
    }
    for (auto Key = FDataIDs.rbegin(); Key != FDataIDs.rend(); ++Key)
        ZOLTDataIDsRemove(*Key);
    for (auto Key = FMasterPermissions.rbegin(); Key != FMasterPermissions.rend(); ++Key)
        ZOLTPermissionsMasterList()->RemovePermission(*Key);
    // Emptied at the end, so a second call finds nothing to remove.
    FEditors.clear();
    FDataIDs.clear();
    FMasterPermissions.clear();
}

void FillModuleImageMaster(TqnResImageMaster &Master, const char *const *Names, int Count,
                           const QString &ModuleName) {
    // Nothing looks for earlier items or links, so a second call on the same store would add them
    // again.
    for (int I = 0; I < Count; ++I) {
        TqnResImageMasterItem *Item = Master.Items()->Add();
        Item->SetResName(QLatin1String(Names[I]));
        Item->SetFileType(TqnResImageMasterItemType::qnitBitmap);
    }
    Master.SetResourceHandle(ResourceModule(ModuleName));
    // The product's master links on to the framework's; a host without it gets the framework's.
    TqnResImageMaster *Host = nullptr;
    if (TKelvaAppGlobals *Product = KelvaAppGlobals())
        Host = Product->ResImageMasterKelva;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); !Host && Globals)
        Host = Globals->ResImageMasterZOLT;
    if (Host)
        Master.Links()->Add()->SetMaster(Host);
}

QImage ModuleImage(TqnResImageMaster &Master, const QString &Name) {
    QImage Result;
    // The store and its links are asked first; the framework's lookup by name comes only when they
    // fail.
    if (Master.RetrieveBitmap(Name, &Result))
        return Result;
    return ZOLTResImage(Name);
}
