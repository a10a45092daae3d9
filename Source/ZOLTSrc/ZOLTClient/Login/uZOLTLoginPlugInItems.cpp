// The login's items of the framework library: "Change Password" on the main navigator and
// "View EULA" on the help menu.

#include "uEULAViewer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInClientHelper.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/SysUtils.h"

#include <functional>
#include <memory>

namespace {

// An item's object that runs one action when executed.
class TLoginItemAction : public TZOLTInterfacedObject,
                         public IZOLTPlugInItemIntf,
                         public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    explicit TLoginItemAction(std::function<void()> AAction)
        : FAction(std::move(AAction)) {}
    void Execute(const QString &) override { FAction(); }

private:
    std::function<void()> FAction;
};

// Gives back a factory, not an object: each call makes a new item object. The lambda is not
// mutable, so Action is copied into each object instead of moved, and the factory can be called
// again.
TZOLTPlugInFactoryProc ActionFactory(std::function<void()> Action) {
    return [Action = std::move(Action)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TLoginItemAction>(Action));
    };
}

// The globals and the login are asked for at each execution, so the item can be registered before
// either exists.
void ChangePassword() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        throw Exception(QStringLiteral("Change Password: there is no login"));
    Globals->Login->ChangePassword();
}

// Nothing refers to this constant by name; its construction hands over the function that registers
// both items.
const TZOLTPlugInRegistrar LoginItems([] {
    auto Change = std::make_unique<TZOLTPlugInItem>();
    Change->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator);
    Change->Index = QStringLiteral("B1A88B0D86EB4107907A769394423709");
    Change->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::Utilities);
    Change->Title = QStringLiteral("Change Password");
    Change->OrderID = 0;
    // When the image is missing the item is still registered, just without a Bitmap being set.
    if (const QImage Image = ZOLTResImage(QStringLiteral("ZOLTChangePasswordLarge"));
        !Image.isNull())
        Change->Bitmap = std::make_unique<QImage>(Image);
    // Ownership of the item moves away here and Change is empty afterwards, so its fields must be
    // filled in before this call.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Change), ActionFactory(&ChangePassword));

    auto Eula = std::make_unique<TZOLTPlugInItemToolbar>();
    Eula->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainMenuToolbar);
    Eula->Index = QStringLiteral("08CF496D7F2447C4B6245BEF09D5F3CC");
    Eula->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::MainMenuHelp);
    Eula->Title = QStringLiteral("View EULA");
    Eula->OrderID = 950;
    // Execute is wrapped as a plain function without arguments, which works only while it is a
    // static member.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Eula), ActionFactory(&TfrmEULAViewer::Execute));
});

} // namespace
