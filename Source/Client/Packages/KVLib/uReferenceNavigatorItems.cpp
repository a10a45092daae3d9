/*
 * Registers navigator items for reference data with the library's plug-in and builds the factories
 * that open them. A factory from ReferenceNavigatorOpener makes a new wrapper object at each call,
 * and Execute on that object runs the stored function.
 */
#include "uReferenceNavigatorItems.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchInclude.h"

#include <QImage>

namespace {

// The kinds' manager wrappers (TProcedureManagerWrapper and its like): Execute opens.
class TReferenceManagerWrapper final : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemExecuteIntf,
                                       public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)
public:
    explicit TReferenceManagerWrapper(std::function<void()> Open)
        : FOpen(std::move(Open)) {}
    // The string argument is ignored. FOpen must hold a function, since calling an empty
    // std::function throws.
    void Execute(const QString &) override { FOpen(); }

private:
    std::function<void()> FOpen;
};

} // namespace

void AddReferenceNavigatorItem(const TReferenceNavigatorItem &Source,
                               TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(Source.ItemType ? Source.ItemType
                                                           : ZOLTPlugInItemTypes::MainNavigator);
    Item->Index = QLatin1String(Source.ItemID);
    Item->GroupIndex = QLatin1String(Source.GroupID);
    Item->Title = QLatin1String(Source.Title);
    Item->OrderID = Source.OrderID;
    Item->Permission = Source.Permission;
    // A null image leaves Item->Bitmap unset, so code using it has to allow for a null pointer.
    if (const QImage Image = ZOLTResImage(QLatin1String(Source.Bitmap)); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
}

TZOLTPlugInFactoryProc ReferenceNavigatorOpener(std::function<void()> Open) {
    // Open is kept by value and copied into each wrapper, so the factory can be called repeatedly
    // and outlive its creator's scope.
    return [Open = std::move(Open)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TReferenceManagerWrapper>(Open));
    };
}
