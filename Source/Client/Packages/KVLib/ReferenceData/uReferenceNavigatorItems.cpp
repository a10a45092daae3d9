/*
 * Registers reference-data entries with the shared library's plug-in and passes rows picked in a
 * manager on to a fax callback. A registration pairs an item description with a factory; the
 * factory makes a wrapper, and the wrapper's Execute runs the stored opener. For fax recipients, a
 * receiver is handed to the manager's Select, reads the current row through one function and
 * delivers the result through another.
 */
#include "uReferenceNavigatorItems.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include <QImage>

namespace {

// The kinds' manager wrappers (TProcedureManagerWrapper and its like): Execute opens.
class TReferenceManagerWrapper final : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemExecuteIntf,
                                       public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)
public:
    // Open must hold a callable: Execute calls it unchecked, and an empty std::function throws
    // std::bad_function_call.
    explicit TReferenceManagerWrapper(std::function<void()> Open)
        : FOpen(std::move(Open)) {}
    void Execute(const QString &) override { FOpen(); }

private:
    std::function<void()> FOpen;
};

// Hands the rows chosen in a manager on as fax recipients.
class TFaxRecipientRowReceiver final : public TZOLTInterfacedObject,
                                       public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)
public:
    TFaxRecipientRowReceiver(std::function<bool(QString &, QString &)> ReadRow,
                             std::function<void(const QString &, const QString &)> Callback)
        : FReadRow(std::move(ReadRow))
        , FCallback(std::move(Callback)) {}

    // The value passed in is ignored; ReadRow takes name and number from the manager's current
    // row. A row for which ReadRow answers false is skipped silently, and with either function
    // empty nothing is delivered.
    void ZOLTSearchSelectResult(TForm *, const Variant &, bool, TZOLTSearchCancel &) override {
        QString Name, FaxNumber;
        if (FReadRow && FCallback && FReadRow(Name, FaxNumber))
            FCallback(Name, FaxNumber);
    }

private:
    std::function<bool(QString &, QString &)> FReadRow;
    std::function<void(const QString &, const QString &)> FCallback;
};

} // namespace

void AddFaxRecipientListItem(const char *ItemID, const char *Title,
                             std::function<IZOLTPlugInItemIntf *()> Create) {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CommRecipientLists);
    Item->Index = QLatin1String(ItemID);
    Item->Title = QLatin1String(Title);
    Item->OrderID = 10;
    // Create is moved into the factory, so it outlives this call and is ready whenever the plug-in
    // asks for the item.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [Create = std::move(Create)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(Create());
    });
}

void SelectFaxRecipients(TfrmZOLTSearchExBase *Manager, QWidget *ParentForm, bool AllowMultiSelect,
                         std::function<bool(QString &, QString &)> ReadRow,
                         std::function<void(const QString &, const QString &)> Callback) {
    // The manager keeps the receiver while it selects.
    const TInterfacePtr<IZOLTSearchSelectResult> Receiver(
        NewInterfaced<TFaxRecipientRowReceiver>(std::move(ReadRow), std::move(Callback)));
    Manager->Select(ParentForm, Receiver.get(), false, AllowMultiSelect, nullptr);
}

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
    // A bitmap that yields no image leaves Item->Bitmap unset, so the item is still registered,
    // just without a picture.
    if (const QImage Image = ZOLTResImage(QLatin1String(Source.Bitmap)); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
}

TZOLTPlugInFactoryProc ReferenceNavigatorOpener(std::function<void()> Open) {
    // The closure keeps its own copy of Open and copies it again into each wrapper. The factory
    // can therefore run repeatedly, and a wrapper does not depend on the factory staying alive.
    return [Open = std::move(Open)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TReferenceManagerWrapper>(Open));
    };
}
