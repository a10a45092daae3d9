#pragma once

#include "KVLibGlobal.h"

#include "RTL/Collections.h"
#include "RTL/Interfaces.h"
#include "uZOLTConstHelper.h"
#include "uZOLTPlugInManager.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

class QWidget;
class TMemoryStream;
class TStringList;
class TStrings;
class TZOLTParamCollection;

// The vocabulary of mail merge: the kinds of merge item, what a document can offer and holds,
// the values of a run, its parameters, and the interfaces through which merge types, value
// collections, panels, option editors and document editors meet. No windows, no data access.

enum class TZOLTMailMergeItemType { sitData, sitUser };
enum class TZOLTMailMergeSupportMode { mmoNone, mmoDesign, mmoExecute };

KVLIB_EXPORT const TEnumInfo &ZOLTMailMergeItemTypeInfo();

class KVLIB_EXPORT TZOLTMailMergeItemTypesConstItem : public TZOLTConstItemStr {
public:
    TZOLTMailMergeItemTypesConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                                     TZOLTMailMergeItemType AStrongType);
    ~TZOLTMailMergeItemTypesConstItem() override;

    TZOLTMailMergeItemType StrongType;
};

class KVLIB_EXPORT TZOLTMailMergeItemTypes : public TZOLTConstListStr {
public:
    TZOLTMailMergeItemTypes();
    ~TZOLTMailMergeItemTypes() override;

    TZOLTMailMergeItemTypesConstItem *const User;
    TZOLTMailMergeItemTypesConstItem *const Data;

    // The constant of that kind; nullptr when none.
    TZOLTMailMergeItemTypesConstItem *GetItemByStonglyTyped(TZOLTMailMergeItemType ItemType) const;
};

struct TZOLTMailMergePlugInTypeIDs {
    QString MailMergeType;
    QString ValueCollection;
    QString Finish;
    QString ItemOptionsUI;
    QString ValueCollectionUISingle;
    QString ValueCollectionUIMulti;
};

struct TZOLTMailMergeSupports {
    // Put into a plug-in item's supports text: the item works in a multi-record merge.
    QString MultiMailMerge;
};

class KVLIB_EXPORT TZOLTMailMergeConsts : public TObject {
public:
    TZOLTMailMergeConsts();
    ~TZOLTMailMergeConsts() override;

    TZOLTMailMergeItemTypes &MailMergeItemTypes() { return *FMailMergeItemTypes; }
    TZOLTMailMergePlugInTypeIDs PlugInTypeIDs() const;
    TZOLTMailMergeSupports Supports() const;

private:
    std::unique_ptr<TZOLTMailMergeItemTypes> FMailMergeItemTypes;
};

// The one of the process, made on first use.
KVLIB_EXPORT TZOLTMailMergeConsts &ZOLTMailMergeConsts();

// -- plug-in items

class KVLIB_EXPORT TZOLTMailMergePlugInItem : public TZOLTPlugInItem {
public:
    TZOLTMailMergePlugInItem();
    ~TZOLTMailMergePlugInItem() override;
    // Raises EInvalidCast, changing nothing, for a source of another class.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool IsMultiMerge = false;
};

class KVLIB_EXPORT TZOLTPlugInItemMailMergeValColl : public TZOLTPlugInItem {
public:
    TZOLTPlugInItemMailMergeValColl();
    ~TZOLTPlugInItemMailMergeValColl() override;
    // The list only from another value collection.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    // IDs of further value collections this one draws on.
    const std::unique_ptr<TStringList> InheritedColls;
};

// -- what documents hold

class KVLIB_EXPORT TZOLTMailMergeUserVariable : public TCollectionItem {
    KV_CLASS(TZOLTMailMergeUserVariable, TCollectionItem)

public:
    explicit TZOLTMailMergeUserVariable(TCollection *Collection = nullptr);
    ~TZOLTMailMergeUserVariable() override;
    void Assign(const TPersistent *Source) override;

    QString UserVariableID;
    QString UserVariableName;
    QString UserVariableDefaultValue;
};

class KVLIB_EXPORT TZOLTMailMergeInsertedItem : public TCollectionItem {
    KV_CLASS(TZOLTMailMergeInsertedItem, TCollectionItem)

public:
    explicit TZOLTMailMergeInsertedItem(TCollection *Collection = nullptr);
    ~TZOLTMailMergeInsertedItem() override;
    void Assign(const TPersistent *Source) override;

    qint32 TmpRefID = 0;
    // 0: the main text, 1 to 4: the header slots.
    qint32 GroupID = 0;
    // The token's tag.
    qint32 UniqueID = 0;
    QString MailMergeItemID;
    TZOLTMailMergeItemType MailMergeItemType = TZOLTMailMergeItemType::sitData;
    // Name=Value settings of this insertion.
    const std::unique_ptr<TStringList> Options;
    // Options, as the component stream reaches it.
    TStringList *OptionsList() const { return Options.get(); }
};

class KVLIB_EXPORT TZOLTMailMergeValue : public TZOLTMailMergeInsertedItem {
    KV_CLASS(TZOLTMailMergeValue, TZOLTMailMergeInsertedItem)

public:
    explicit TZOLTMailMergeValue(TCollection *Collection = nullptr);
    ~TZOLTMailMergeValue() override;

    // The merged text, lines separated by line breaks.
    QString StrValue;
    // Rich content in the native form, used when StrValue is empty.
    const std::unique_ptr<TMemoryStream> Stream;
};

// An item that can be inserted.
class KVLIB_EXPORT TZOLTMailMergeItem : public TObject {
public:
    TZOLTMailMergeItem();
    ~TZOLTMailMergeItem() override;

    QString MailMergeItemID;
    TZOLTMailMergeItemType MailMergeItemType = TZOLTMailMergeItemType::sitData;
    // The caption shown and inserted as the token's text.
    QString MailMergeItemName;
    // The menu path, one level a line.
    QString GroupName;
    // The index of the item's option editor; empty when it has none.
    QString MailMergeItemOptionsUIID;
};

class KVLIB_EXPORT TZOLTMailMergeParam : public TObject {
public:
    TZOLTMailMergeParam();
    ~TZOLTMailMergeParam() override;

    QString ParamID;
};

// -- typed lists: owning when made with the default constructor

template <class T> class TZOLTMailMergeObjectList {
public:
    explicit TZOLTMailMergeObjectList(bool AOwnsObjects = true)
        : FOwnsObjects(AOwnsObjects) {}
    TZOLTMailMergeObjectList(const TZOLTMailMergeObjectList &) = delete;
    TZOLTMailMergeObjectList &operator=(const TZOLTMailMergeObjectList &) = delete;
    virtual ~TZOLTMailMergeObjectList() { Clear(); }

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return int(FItems.size()); }
    T *Items(int Index) const { return FItems.at(Index); }
    T *operator[](int Index) const { return FItems.at(Index); }
    T *First() const { return FItems.first(); }
    T *Last() const { return FItems.last(); }
    int IndexOf(const T *Item) const { return int(FItems.indexOf(const_cast<T *>(Item))); }
    int Add(T *Item) {
        FItems.append(Item);
        return Count() - 1;
    }
    void Insert(int Index, T *Item) { FItems.insert(Index, Item); }
    // Out of the list, never freed; nullptr when it was not there.
    T *Extract(T *Item) {
        const int I = IndexOf(Item);
        if (I < 0)
            return nullptr;
        FItems.removeAt(I);
        return Item;
    }
    // Out of the list and freed when the list owns it; the index it had, -1 when none.
    int Remove(T *Item) {
        const int I = IndexOf(Item);
        if (I >= 0) {
            FItems.removeAt(I);
            if (FOwnsObjects)
                delete Item;
        }
        return I;
    }
    void Clear() {
        const QList<T *> Old = std::exchange(FItems, {});
        if (FOwnsObjects)
            for (T *Item : Old)
                delete Item;
    }
    auto begin() const { return FItems.cbegin(); }
    auto end() const { return FItems.cend(); }

protected:
    template <class P> T *FindFirst(P &&Matches) const {
        const auto It = std::find_if(FItems.cbegin(), FItems.cend(), Matches);
        return It == FItems.cend() ? nullptr : *It;
    }

private:
    QList<T *> FItems;
    bool FOwnsObjects;
};

class KVLIB_EXPORT TZOLTMailMergeInsertedItemList
    : public TZOLTMailMergeObjectList<TZOLTMailMergeInsertedItem> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    TZOLTMailMergeInsertedItem *FindByUniqueID(int UniqueID) const;
    TZOLTMailMergeInsertedItem *FindByTmpRefID(int TmpRefID) const;
};

class KVLIB_EXPORT TZOLTMailMergeValueList : public TZOLTMailMergeObjectList<TZOLTMailMergeValue> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    TZOLTMailMergeValue *FindByItemID(const QString &MailMergeItemID) const;
    // Both must match.
    TZOLTMailMergeValue *FindByUniqueID(int UniqueID, int GroupID) const;
};

class KVLIB_EXPORT TZOLTMailMergeItemList : public TZOLTMailMergeObjectList<TZOLTMailMergeItem> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    TZOLTMailMergeItem *FindByItemID(const QString &MailMergeItemID) const;
};

class KVLIB_EXPORT TZOLTMailMergeParamList : public TZOLTMailMergeObjectList<TZOLTMailMergeParam> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    TZOLTMailMergeParam *FindByID(const QString &ParamID) const;
};

// An expression of merge items: its text, kept by the document that holds it, has one
// "{" + item name + "}" token per item, in the order of TokenToItems.
class KVLIB_EXPORT TZOLTMailMergeInsertedExpression : public TObject {
public:
    TZOLTMailMergeInsertedExpression();
    ~TZOLTMailMergeInsertedExpression() override;

    virtual void SetExpressionText(const QString &Text) = 0;
    virtual QString GetExpressionText() const = 0;
    // The virtual constructor.
    virtual std::unique_ptr<TZOLTMailMergeInsertedExpression> Create() const = 0;

    qint32 TmpRefID = 0;
    qint32 UniqueID = 0;
    const std::unique_ptr<TZOLTMailMergeInsertedItemList> Items;
    // Line n: the unique ID (decimal) of the item the n-th token stands for.
    const std::unique_ptr<TStringList> TokenToItems;
};

class KVLIB_EXPORT TZOLTMailMergeInsertedExpressionList
    : public TZOLTMailMergeObjectList<TZOLTMailMergeInsertedExpression> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    TZOLTMailMergeInsertedExpression *FindByUniqueID(int UniqueID) const;
    TZOLTMailMergeInsertedExpression *FindByTmpRefID(int TmpRefID) const;
};

// -- the fields a value collection publishes

class KVLIB_EXPORT TZOLTMailMergeConstItem : public TZOLTConstItemStr {
public:
    TZOLTMailMergeConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                            const QString &AGroup, const QString &AItemOptionsUIID);
    ~TZOLTMailMergeConstItem() override;

    QString Group;
    QString ItemOptionsUIID;
};

class KVLIB_EXPORT TZOLTMailMergeConstList : public TZOLTConstListStr {
public:
    using TZOLTConstListStr::TZOLTConstListStr;
    ~TZOLTMailMergeConstList() override;

    TZOLTMailMergeConstItem *Item(int Index) const;
    TZOLTMailMergeConstItem *GetItemByID(const QString &ItemID) const override;
    TZOLTMailMergeConstItem *GetItemByName(const QString &ItemName) const override;

    // Appends one data item per constant, in list order.
    void FillMailMergeItemList(TZOLTMailMergeItemList &MMItemList) const;
    bool ValListContainsAnyItem(const TZOLTMailMergeValueList &MMValList) const;
    // Some constant has the value's item ID and, when GroupName is not empty, that group.
    bool IsValueInList(const TZOLTMailMergeValue &Value, const QString &GroupName) const;
};

// -- interfaces

class IZOLTMailMergeExecuteFormIntf;
class IZOLTMailMergeEditorIntf;

class KVLIB_EXPORT IZOLTPlugInItemMailMergeValCollIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{C44130C7-DAAF-4006-9F8A-7A06E7D9E91E}")
    virtual void GetValItems(TZOLTMailMergeItemList &Values) = 0;
    virtual void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) = 0;
};

class KVLIB_EXPORT IZOLTPlugInItemMailMergeTypeIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7511847E-DF2E-4220-AC51-CF1AB80B65B4}")
    virtual void GetValColls(TStrings &ValColls) = 0;
};

class KVLIB_EXPORT IZOLTPlugInItemMailMergeMultiIterator : public virtual IInterface {
public:
    KV_INTERFACE_ID("{07E85871-DC31-42C3-A6C2-E9551F752DC6}")
    virtual void Initialize() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() = 0;
    virtual int Count() = 0;
};

class KVLIB_EXPORT IZOLTMailMergeExecuteFormIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{40BDEB5B-C806-4A65-9722-0707440D9090}")
    virtual void ParamChanged(TZOLTMailMergeParam *Param) = 0;
    virtual void RegisterParam(TZOLTMailMergeParam *Param) = 0;
    virtual bool DoesParamExist(const QString &ParamID, TZOLTMailMergeParam *&Param) = 0;
    virtual void ExpandChanged() = 0;
    virtual void CloseExecuteForm() = 0;
    virtual void RenderMerge() = 0;
    virtual bool IsMultiMailMerge() = 0;
    virtual TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> MultiIterator() = 0;
    virtual bool PrintMailMerge(bool ShowPrintOptions) = 0;
    virtual void GetTiff(TMemoryStream &OutStream) = 0;
    virtual void GetAllInfo(TMemoryStream &Stream1, TMemoryStream &Stream2, int &ObjTypeID,
                            int &ObjCompID) = 0;
};

class KVLIB_EXPORT IZOLTPlugInItemMailMergeCriteriaPanelIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{0B2C0F2E-423F-47A3-89F3-EF2392864859}")
    virtual void NotifyParamsChanged(TZOLTMailMergeParamList &Params) = 0;
    virtual void Expand() = 0;
    virtual void Collapse() = 0;
    virtual bool IsValid(bool Silent) = 0;
    virtual bool IsExpanded() = 0;
    virtual int AbsoluteBottom() = 0;
    virtual void Init(IZOLTMailMergeExecuteFormIntf *Intf, QWidget *AParent) = 0;
};

class KVLIB_EXPORT IZOLTMailMergeEditorIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{A992D558-AE9F-4893-8664-6E4A87701499}")
    virtual void OptionsModified(TObject *Sender) = 0;
    virtual int GetNextID() = 0;
};

class KVLIB_EXPORT IZOLTMailMergeUserVariableIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{17BF5151-852A-4247-9D50-B868BC8D7B2E}")
    // The ID the host now knows the variable by; empty when it was not added.
    virtual QString AddToUserVariables(TZOLTMailMergeUserVariable *UserVariable) = 0;
    // nullptr when unknown; the host owns it.
    virtual TZOLTMailMergeUserVariable *GetUserVariableInfo(const QString &UserVariableID) = 0;
};

class KVLIB_EXPORT IZOLTPlugInItemMailMergeOptionsUIIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{F603C545-D813-41E8-9092-9A2B822B5B49}")
    // The Options lists are edited together.
    virtual void EditOptions(const QList<TStrings *> &OptionList,
                             IZOLTMailMergeEditorIntf *ModifiedCallback, QWidget *ParentForm) = 0;
};

class KVLIB_EXPORT IZOLTMailMergeSupport : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6BB54D48-A83C-4DB5-83CB-2B09F9A7ADCC}")
    virtual void AddMMItems(TZOLTMailMergeItemList *Items) = 0;
    virtual void GetValuesNeeded(TZOLTMailMergeValueList &Values) = 0;
    virtual void MergeValues(TZOLTMailMergeValueList &Values) = 0;
    virtual void GetOptions(TZOLTParamCollection &Values) = 0;
    virtual void SetOptions(const QString &Values) = 0;
    virtual void SetMailMergeMode(TZOLTMailMergeSupportMode Mode) = 0;
    virtual void SaveMergedToStreams(TMemoryStream &Stream1, TMemoryStream &Stream2) = 0;
    virtual void SaveMergedTiffToStream(TMemoryStream &Stream) = 0;
};

class KVLIB_EXPORT IZOLTMailMergeItemRenderCallbackIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{D97E55F7-C1C3-45F0-818B-BBCC5D31736D}")
    virtual void InsertMailMergeItem(TZOLTMailMergeItem *Item) = 0;
};

class KVLIB_EXPORT IZOLTPlugInItemMailMergeFinishPanelIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{941CC15C-8E34-4A14-9A53-81EEAFA2501C}")
    virtual void Init(QWidget *AParent, TZOLTMailMergeParamList *AParams,
                      IZOLTMailMergeExecuteFormIntf *AExecFormIntf) = 0;
    virtual void SetSelected(bool Value) = 0;
    virtual bool GetSelected() = 0;
    virtual bool Execute() = 0;
    virtual void BeforeExecute() = 0;
    virtual bool CheckValidity() = 0;
};
