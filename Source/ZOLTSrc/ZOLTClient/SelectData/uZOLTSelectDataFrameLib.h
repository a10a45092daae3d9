#pragma once

#include "KVLibGlobal.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"
#include "RTL/Variants.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TField;
class TZOLTFormHandler;
class TZOLTMessage;
class IZOLTSelectDataConsumer;
class IZOLTSelectDataHandler;
class IZOLTSearchCheckValidity;
class IZOLTSearchSelectResult;

// What the select-data frames have in common, whatever holds their rows.
namespace ZOLTSelectDataFrameLib {

// The longest text key a frame holds.
inline constexpr int TextKeySize = 32;

// Null or unassigned: no key.
inline bool IsBlankKey(const Variant &Value) {
    return Value.IsNull() || Value.IsEmpty();
}

// The first component up the owner chain from Start (itself included) that implements I.
template <class I> TInterfacePtr<I> FindOwnerIntf(TComponent *Start) {
    TInterfacePtr<I> Result;
    for (TComponent *C = Start; C; C = C->Owner())
        if (Supports(static_cast<TObject *>(C), Result))
            return Result;
    return TInterfacePtr<I>();
}

// The context menu of a frame's control: "Advanced Search", a separator, "Add New" and
// "Edit Selected", with their small pictures; AboutToShow runs before it opens, Clicked with
// the item chosen (both guarded).
struct TSelectDataMenu {
    QMenu *popMenu = nullptr;
    QAction *itmSearch = nullptr;
    QAction *itmSep1 = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
};
KVLIB_EXPORT TSelectDataMenu BuildSelectDataMenu(QWidget *Control,
                                                 std::function<void()> AboutToShow,
                                                 std::function<void(QAction *)> Clicked);

// "Edit Selected" is for a chosen, real record: not null, not the all-or-none key "-1".
KVLIB_EXPORT bool CanEditSelected(const TField *Key);

// The menu's action for Item: the data ID's manager in select mode, its editor adding, or its
// editor on the key shown.
KVLIB_EXPORT void RunSelectDataMenuItem(const TSelectDataMenu &Menu, QAction *Item,
                                        const QString &DataID, const QString &Key,
                                        IZOLTSearchCheckValidity *CheckIntf,
                                        IZOLTSearchSelectResult *ResultIntf,
                                        TZOLTFormHandler *FormHandler);

// A manager's choice into the bound key: edit state first unless the record is already being
// edited or inserted; nothing when the key is the same.
KVLIB_EXPORT void PutChosenKey(TField *Key, const Variant &ID);

// A frame's place with its window's select-data handler and its subscription to its data
// type's change events, from AfterConstruction to BeforeDestruction.
class KVLIB_EXPORT TSelectDataLink {
public:
    TSelectDataLink() = default;
    TSelectDataLink(const TSelectDataLink &) = delete;
    TSelectDataLink &operator=(const TSelectDataLink &) = delete;

    // Registers Consumer with the first handler up the owner chain from Owner ("Could not find
    // an IZOLTSelectDataHandler to handle select data" when none) and subscribes DataID.
    void Join(TComponent *Owner, IZOLTSelectDataConsumer *Consumer, const QString &DataID);
    // Unsubscribes and leaves the handler; nothing the second time.
    void Leave(IZOLTSelectDataConsumer *Consumer);
    // The handler is going: the consumer leaves it.
    void LeaveHandler(IZOLTSelectDataConsumer *Consumer);
    // A data change of DataID on the bus refetches this consumer alone.
    void MessageArrived(TZOLTMessage *Msg, IZOLTSelectDataConsumer *Consumer,
                        const QString &DataID);

private:
    IZOLTSelectDataHandler *FHandler = nullptr;
    bool FSubscribed = false;
    QString FSubscribedDataID;
};

// The request of a frame (its custom data set apart).
KVLIB_EXPORT void FillSelectDataRequest(TZOLTSelectDataRequest *Request, const QString &DataID,
                                        TZOLTSelectDataOptionalInclude OptionalInclude,
                                        const QString &AlwaysLoadID, const QString &DistinguishID);
// The first result of the list for the data ID and distinguishing ID; nullptr when none.
KVLIB_EXPORT TZOLTSelectDataResult *OwnResult(TZOLTSelectDataResultList *ResultList,
                                              const QString &DataID, const QString &DistinguishID);

} // namespace ZOLTSelectDataFrameLib
