// The menu actions of the main window: exit, logout and login, emergency access, lock, tablet
// mode, help, the window arrangement and What's New.

#include "uMain.h"
#include "uMainGlobals.h"
#include "uPlugIn.h"
#include "uWhatsNew.h"

#include "uZOLTPlugInClientHelper.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/SysUtils.h"

#include <QImage>

#include <functional>
#include <memory>

namespace {

// Wraps a function on the main window as the object that a menu or toolbar item executes. It
// stores no window: Execute asks frmMain() at each click, so items can be registered before the
// window exists and do not hold on to one that is gone.
class TMainAction : public TZOLTInterfacedObject,
                    public IZOLTPlugInItemIntf,
                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    explicit TMainAction(std::function<void(TfrmMain &)> AAction)
        : FAction(std::move(AAction)) {}
    void Execute(const QString &) override {
        TfrmMain *Main = frmMain();
        // Fails with a message instead of ignoring the click, because the actions take the window
        // by reference and cannot run without one.
        if (!Main)
            throw Exception(QStringLiteral("The main window is not open"));
        FAction(*Main);
    }

private:
    std::function<void(TfrmMain &)> FAction;
};

// Has the signature of the other actions, so the help items stay in the table and answer a click
// with this message.
void NotSupported(TfrmMain &) {
    // The help was a Windows help file.
    throw Exception(QStringLiteral("The help file is not supported on this system."));
}

// Opens What's New through the same helper that RefreshLoginState uses for its check after a
// login.
void WhatsNewNotAvailable(TfrmMain &M) {
    WhatsNewHelper().OpenWhatsNew(&M);
}

// Action is a plain function pointer, so only functions and lambdas without captures fit. Bitmap
// must not be null: an empty string stands for no picture, and its first character is read to find
// out.
struct TActionItem {
    const char *ItemTypeID;
    const char *Title;
    const char *Index;
    const char *GroupIndex;
    int OrderID;
    bool SeparatorBefore;
    bool ShowCaption;
    bool AutoCheck;
    const char *Bitmap;
    void (*Action)(TfrmMain &);
};

using namespace ZOLTPlugInItemTypes;
using namespace ZOLTPlugInGroups;

// An action shown in both a menu and the toolbar has one entry for each, with an Index of its own.
// OrderID counts within a group: in the file menu Emergency Access (85) is numbered before Logout
// (900) and Exit (1001). Login and the toolbar's Logout share the number 90 but differ in item
// type. Only Tablet Mode has AutoCheck, and only the toolbar's Help shows its caption.
const TActionItem ActionItems[] = {
    {MainMenuToolbar, "E&xit", "AC795C7B8D9443D4A02508FF70F7F42E", MainMenuFile, 1001, true, false,
     false, "ExitSmall", [](TfrmMain &M) { M.ActionExit(); }},
    {MainMenuToolbar, "E&xit", "B91F40259D454CE99AFF5F5169FAE51D", MainToolbar, 1001, false, false,
     false, "ExitSmall", [](TfrmMain &M) { M.ActionExit(); }},
    {MainMenuToolbar, "&Logout", "BDE928713C554369928EE1C87B030601", MainMenuFile, 900, false,
     false, false, "LogoutSmall", [](TfrmMain &M) { M.ActionLogout(); }},
    {MainMenuToolbar, "&Logout", "9FD0F0EC268B400AA542F9FDEF4FCCA0", MainToolbar, 90, true, false,
     false, "LogoutSmall", [](TfrmMain &M) { M.ActionLogout(); }},
    {MainMenuToolbar, "Emergenc&y Access", "617EEFAE6C484D8BB46C5FC9A274998A", MainMenuFile, 85,
     true, false, false, "", [](TfrmMain &M) { M.ActionEmergencyAccess(); }},
    {MainMenuToolbar, "Lock", "2D39A5104C8E43F7976B905F460CAC00", MainToolbar, 100, false, false,
     false, "LockSmall", [](TfrmMain &M) { M.LockApp(); }},
    {MainMenuToolbar, "Tablet Mode", "DB1C9AEC39964647B31FD94DB9619F2D", MainToolbar, 500, true,
     false, true, "TabletSmall", [](TfrmMain &M) { M.ActionTabletMode(); }},
    {MainMenuToolbar, "&Help", "9CE22092E4F943AA972512638A2CC99B", MainToolbar, 1000, true, true,
     false, "HelpSmall", &NotSupported},
    {MainMenuToolbar, "Fit Main Window To &Desktop", "6E4E100D58664101818F6C83C5226086",
     MainMenuWindow, 0, false, false, false, "FitToDesktopSmall",
     [](TfrmMain &M) { M.ActionFitToDesktop(); }},
    {MainMenuToolbar, "Center Acti&ve Window", "B90423935E1A4D49AEC4639301A0D223", MainMenuWindow,
     1, true, false, false, "", [](TfrmMain &M) { M.ActionCenterActiveWindow(); }},
    {MainMenuToolbar, "&Cascade Windows", "F43C45CEFDA94A638101FB39F1FA03C2", MainMenuWindow, 2,
     false, false, false, "", [](TfrmMain &M) { M.ActionCascadeWindows(); }},
    {MainMenuToolbar, "&Help", "5C6746848886478DAAC623A3C46463E7", MainMenuHelp, 0, false, false,
     false, "HelpSmall", &NotSupported},
    {MainMenuToolbar, "Meaningful Use Help", "ACDC339E4EFC41E98B2933E9FDD60E1C", MainMenuHelp, 10,
     false, false, false, "HelpSmall", &NotSupported},
    {MainMenuToolbar, "ANSI X12 5010 Transition Help", "A93E3744DA974241AE6A9EC3903C6972",
     MainMenuHelp, 11, false, false, false, "HelpSmall", &NotSupported},
    {MainMenuToolbar, "What's New in this Version", "D1995716B4724A11B9C7699BB8421BBB",
     MainMenuHelp, 20, false, false, false, "WhatsNewSmall", &WhatsNewNotAvailable},
    {LoggedOutToolbarLinks, "&Login", "6BA5FFE90B54438E909AB4C5E836F075", MainToolbar, 90, true,
     false, false, "LogoutSmall", [](TfrmMain &M) { M.ActionLogin(); }},
};

// A static object, so merely linking this unit in hands over the registration. The group is added
// before the items that refer to it.
const TZOLTPlugInRegistrar MainActionItems([] {
    // The main toolbar of the main-menu type is the shared library's group; it holds none of
    // its own items, so the program makes sure it is there.
    auto Main = std::make_unique<TZOLTPlugInGroup>();
    Main->ItemTypeID = QLatin1String(MainMenuToolbar);
    Main->GroupIndex = QLatin1String(MainToolbar);
    Main->GroupTitle = _kv_mmtbr_N_Main();
    ZOLTLibPlugIn()->AddPlugInGroup(std::move(Main));
    for (const TActionItem &A : ActionItems) {
        auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
        Item->ItemTypeID = QLatin1String(A.ItemTypeID);
        Item->Index = QLatin1String(A.Index);
        Item->GroupIndex = QLatin1String(A.GroupIndex);
        Item->Title = QString::fromUtf8(A.Title);
        Item->OrderID = A.OrderID;
        Item->SeparatorBefore = A.SeparatorBefore;
        Item->ShowCaption = A.ShowCaption;
        Item->AutoCheck = A.AutoCheck;
        // Entries with an empty name, such as Emergency Access, leave the item's Bitmap null; no
        // image is looked up for them.
        if (*A.Bitmap)
            Item->Bitmap = std::make_unique<QImage>(MainGlobals()->Image(QLatin1String(A.Bitmap)));
        // Copied out of the table row so that the function below captures the pointer itself and
        // not the loop's reference.
        auto *Action = A.Action;
        // The item is moved into the plug-in and must not be used here afterwards. The function
        // beside it makes a new TMainAction at each call, so no two callers share one.
        MainPlugIn()->AddPlugInItem(std::move(Item), [Action] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TMainAction>(Action));
        });
    }
});

} // namespace
