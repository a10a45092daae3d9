#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTSelectDataIncludeClient.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Variants.h"

#include <QString>

#include <memory>
#include <type_traits>

class QAction;
class QMenu;
class TDataSource;
class TMemDataSet;
class TZOLTDBLookupComboBox;
class TZOLTFormHandler;
class TZOLTSelectDataResult;
namespace ZOLTSelectDataFrameLib {
class TSelectDataLink;
}

// A drop-down lookup of one data type, filled by the server's select-data service through the
// window's select-data handler: one subclass per data type answers DataID and IsInteger.
//
// The consumer window binds cbxData to its own data source and key field before the frame's
// AfterConstruction (CreateBound does both); a frame left unbound keeps its value in a dummy row
// of its own. AfterConstruction finds the handler up the owner chain and registers there, so
// the window's fetch after its construction fills every frame at once; a data change of the
// data type on the bus refreshes this frame alone.
class KVLIB_EXPORT TZOLTSelectDataFrame : public TZOLTFrame,
                                          public IZOLTSearchCheckValidity,
                                          public IZOLTSearchSelectResult,
                                          public IZOLTSelectDataConsumer {
    Q_OBJECT
    KV_CLASS(TZOLTSelectDataFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchCheckValidity, IZOLTSearchSelectResult,
                  IZOLTSelectDataConsumer)

public:
    explicit TZOLTSelectDataFrame(TComponent *AOwner);
    ~TZOLTSelectDataFrame() override;

    // A frame bound to the window's key field: made, bound, then constructed.
    template <class T>
    static T *CreateBound(TComponent *AOwner, TDataSource *DataSource, const QString &DataField) {
        static_assert(std::is_base_of_v<TZOLTSelectDataFrame, T>, "a select-data frame");
        std::unique_ptr<T> Frame(new T(AOwner));
        Frame->Bind(DataSource, DataField);
        Frame->AfterConstruction();
        return Frame.release();
    }

    // The data type of the lookup, as the server and the data-change messages name it.
    virtual QString DataID() const = 0;
    // Keys are integers (else texts of up to 32 characters).
    virtual bool IsInteger() const = 0;

    // Binds cbxData to the window's key field; before AfterConstruction.
    void Bind(TDataSource *DataSource, const QString &DataField);

    // Builds the lists, settles bound or unbound, registers with the handler ("Could not find
    // an IZOLTSelectDataHandler to handle select data" when no owner has one) and subscribes
    // the data type with the event director.
    void AfterConstruction() override;
    // Unsubscribes and leaves the handler.
    void BeforeDestruction() override;

    // -- the list row of the key shown (none: 0 or empty)
    // "Trying to read integer but IsInteger is false" for a text-keyed frame.
    int DataIDInteger() const;
    QString DataIDString() const;
    QString DataName() const;
    QString CustomData() const;
    // That row's custom data read as name=value lines; empty when the name is absent.
    QString CustomDataValue(const QString &Name) const;
    // The name of the row with that key; empty when none.
    QString GetNameByID(const QString &ID) const;

    // -- the key shown
    Variant LookupKeyValue() const;
    bool CheckIsNull() const;
    // The all-or-none entry (-1, or '-1' for text keys) is shown.
    bool IsAllOrNoneSelected() const;
    void SetKeyValue(const Variant &Value);
    bool Enabled() const;
    void SetEnabled(bool Value);

    // IZOLTSelectDataConsumer
    void FillSelectDataRequest(TZOLTSelectDataRequest *Request) override;
    void ProcessResultList(TZOLTSelectDataResultList *ResultList) override;
    // Class name, ".", component name.
    QString ConsumerName() override;
    void HandlerBeingFreed() override;

    // A manager window's choice: "Invalid Choice" when the row is not in the list.
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // A data-change message of the frame's data type refreshes the list.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The pop-up menu is about to show: "Edit Selected" only for a chosen, real record.
    void popMenuPopup();
    void popMenuItemClick(QAction *Item);

    TZOLTDBLookupComboBox *cbxData = nullptr;
    QMenu *popMenu = nullptr;
    QAction *itmSearch = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmSep1 = nullptr;
    // Unbound mode only.
    TDataSource *dsrDummy = nullptr;
    TMemDataSet *cdsDummy = nullptr;
    // The list rows: DATAID, DATANAME, CUSTOMDATA.
    TDataSource *dsrData = nullptr;
    TMemDataSet *cdsData = nullptr;

    TZOLTSelectDataOptionalInclude OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
    // The key the bound record holds, so the server lists that row even when it is inactive.
    QString AlwaysLoadID;
    // A new GUID as 32 hexadecimal digits: tells two frames of one data type apart.
    QString DistinguishID;
    QString CustomRequestData;
    bool AutoSelectIfOne = true;
    // The unbound frame's key after a load, when given.
    Variant DefaultKeyValue;
    // Passed to the manager window of "Advanced Search"; not owned.
    TZOLTFormHandler *FormHandler = nullptr;

protected:
    // Fills the list from the result (the frame's load).
    virtual void ProcessResult(TZOLTSelectDataResult *Result);
    void cbxDataChange(TObject *Sender);

private:
    bool Bound() const;
    TField *KeyField() const;
    // The column of the list row whose key is shown; Unassigned when none is.
    Variant ListValue(const char *Name) const;
    void BuildLists();
    void BuildPopupMenu();

    bool FIsInteger = false;
    std::unique_ptr<ZOLTSelectDataFrameLib::TSelectDataLink> FLink;
};
