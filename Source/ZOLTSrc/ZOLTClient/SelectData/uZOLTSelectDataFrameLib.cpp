/*
 * Supplies the parts of a select-data frame that do not depend on how its rows are stored: the
 * context menu and its actions, the writing of a chosen key, and the filling and matching of
 * requests. TSelectDataLink holds the frame's ties to the outside, with Join making them,
 * MessageArrived using them and Leave undoing them. The link borrows its handler, so a handler
 * that goes away first has to be given up through LeaveHandler.
 */
#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataIncludeClient.h"

#include "uZOLTMessageInclude.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "qnResImageList.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

namespace {

QString rs_AdvancedSearch() {
    return QStringLiteral("Advanced Search");
}
QString rs_AddNew() {
    return QStringLiteral("Add New");
}
QString rs_EditSelected() {
    return QStringLiteral("Edit Selected");
}

// A picture that is not found gives an empty icon, so the menu item still appears with its text
// alone.
QIcon Glyph(const QString &Name) {
    const QImage Image = ZOLTResImage(Name);
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

} // namespace

namespace ZOLTSelectDataFrameLib {

// The menu is a child of Control and owns its actions, so the pointers handed back are borrowed
// and end with Control.
TSelectDataMenu BuildSelectDataMenu(QWidget *Control, std::function<void()> AboutToShow,
                                    std::function<void(QAction *)> Clicked) {
    TSelectDataMenu Menu;
    Menu.popMenu = new QMenu(Control);
    Menu.itmSearch =
        Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTSearchSmall")), rs_AdvancedSearch());
    Menu.itmSep1 = Menu.popMenu->addSeparator();
    Menu.itmAdd = Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTAddSmall")), rs_AddNew());
    Menu.itmEdit =
        Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTEditSmall")), rs_EditSelected());
    Menu.itmSearch->setObjectName(QStringLiteral("itmSearch"));
    Menu.itmSep1->setObjectName(QStringLiteral("itmSep1"));
    Menu.itmAdd->setObjectName(QStringLiteral("itmAdd"));
    Menu.itmEdit->setObjectName(QStringLiteral("itmEdit"));
    QMenu *Pop = Menu.popMenu;
    // The callbacks are copied into the connections, which end with the menu. Whatever the
    // callbacks capture must live as long as the menu can fire.
    QObject::connect(Pop, &QMenu::aboutToShow, Pop,
                     [AboutToShow] { Guarded([&] { AboutToShow(); }); });
    QObject::connect(Pop, &QMenu::triggered, Pop,
                     [Clicked](QAction *Item) { Guarded([&] { Clicked(Item); }); });
    // Qt emits customContextMenuRequested only under this policy. The point arrives in Control's
    // coordinates, hence the mapping to the screen before the menu opens.
    Control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Control, &QWidget::customContextMenuRequested, Pop,
                     [Control, Pop](const QPoint &At) { Pop->popup(Control->mapToGlobal(At)); });
    return Menu;
}

bool CanEditSelected(const TField *Key) {
    return Key && !Key->IsNull() && Key->AsString() != QLatin1String("-1");
}

// An item that matches none of the three actions, such as the separator, does nothing.
void RunSelectDataMenuItem(const TSelectDataMenu &Menu, QAction *Item, const QString &DataID,
                           const QString &Key, IZOLTSearchCheckValidity *CheckIntf,
                           IZOLTSearchSelectResult *ResultIntf, TZOLTFormHandler *FormHandler) {
    if (Item == Menu.itmSearch)
        ZOLTManagers()->Select(DataID, nullptr, false, false, CheckIntf, ResultIntf, FormHandler);
    else if (Item == Menu.itmAdd)
        ZOLTEditors()->EditorAdd(DataID, nullptr);
    // The "all" or "none" entry is no record to edit, however the item was reached.
    else if (Item == Menu.itmEdit && !Key.isEmpty() && Key != QLatin1String("-1"))
        ZOLTEditors()->EditorEdit(DataID, Key, nullptr);
}

void PutChosenKey(TField *Key, const Variant &ID) {
    if (!Key)
        return;
    const Variant Held = Key->Value();
    const bool HeldBlank = Held.IsNull() || Held.IsEmpty();
    const bool IDBlank = ID.IsNull() || ID.IsEmpty();
    // If either side is blank, they are equal only when both are; otherwise their texts decide.
    // Held 5 and chosen "5" return here, so an unchanged choice does not put the record into edit
    // state; held null and chosen 5 go on.
    if (HeldBlank || IDBlank ? HeldBlank && IDBlank : Held.AsString() == ID.AsString())
        return;
    TDataSet *DataSet = Key->DataSet();
    // A field can only be written in edit or insert state. Calling Edit just when needed leaves a
    // record that is already being inserted as it is.
    if (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert)
        DataSet->Edit();
    Key->SetValue(ID);
}

// The handler is required and looked for first, so a failure leaves nothing registered or
// subscribed. The event director is optional: without one the frame still loads but is not
// subscribed to changes.
void TSelectDataLink::Join(TComponent *Owner, IZOLTSelectDataConsumer *Consumer,
                           const QString &DataID) {
    const TInterfacePtr<IZOLTSelectDataHandler> Handler =
        FindOwnerIntf<IZOLTSelectDataHandler>(Owner);
    if (!Handler)
        throw Exception(QStringLiteral("Could not find an IZOLTSelectDataHandler to handle "
                                       "select data"));
    FHandler = Handler.get();
    FHandler->SelectDataRegisterConsumer(Consumer);
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        // The ID is kept so that Leave can drop the same subscription without asking the consumer,
        // whose virtual DataID is out of reach in its base destructor.
        FSubscribedDataID = DataID;
        Director->AddDataTypeID(FSubscribedDataID);
        FSubscribed = true;
    }
}

void TSelectDataLink::Leave(IZOLTSelectDataConsumer *Consumer) {
    if (FSubscribed) {
        FSubscribed = false;
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(FSubscribedDataID);
    }
    LeaveHandler(Consumer);
}

void TSelectDataLink::LeaveHandler(IZOLTSelectDataConsumer *Consumer) {
    if (!FHandler)
        return;
    IZOLTSelectDataHandler *Handler = FHandler;
    // Cleared before the call, so a nested or later call finds no handler and the consumer is
    // unregistered once.
    FHandler = nullptr;
    Handler->SelectDataUnregisterConsumer(Consumer);
}

// Messages are ignored before Join and after the handler has been given up.
void TSelectDataLink::MessageArrived(TZOLTMessage *Msg, IZOLTSelectDataConsumer *Consumer,
                                     const QString &DataID) {
    if (Msg && FHandler && Msg->IsType(DataID))
        FHandler->SelectDataUpdateNow(Consumer);
}

void FillSelectDataRequest(TZOLTSelectDataRequest *Request, const QString &DataID,
                           TZOLTSelectDataOptionalInclude OptionalInclude,
                           const QString &AlwaysLoadID, const QString &DistinguishID) {
    Request->SetDataID(DataID);
    Request->SetOptionalInclude(OptionalInclude);
    Request->SetAlwaysLoadID(AlwaysLoadID);
    Request->SetDistinguishID(DistinguishID);
}

// Both IDs are needed: two frames on one data type, say a sender and a receiver, get results with
// equal data IDs that differ only in the distinguishing ID.
TZOLTSelectDataResult *OwnResult(TZOLTSelectDataResultList *ResultList, const QString &DataID,
                                 const QString &DistinguishID) {
    for (int i = 0; ResultList && i < ResultList->Count(); ++i) {
        TZOLTSelectDataResult *Result = ResultList->GetItems(i);
        if (Result && Result->DataID() == DataID && Result->DistinguishID() == DistinguishID)
            return Result;
    }
    return nullptr;
}

} // namespace ZOLTSelectDataFrameLib
