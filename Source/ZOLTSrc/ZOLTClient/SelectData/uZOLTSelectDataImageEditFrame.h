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
class TImageList;
class TMemDataSet;
class TZOLTDBImageComboBox;
class TZOLTFormHandler;
class TZOLTSelectDataResult;
namespace ZOLTSelectDataFrameLib {
class TSelectDataLink;
}

// A drop-down of one data type whose rows may carry a picture, filled through the window's
// select-data handler like TZOLTSelectDataFrame, but holding the rows in the combo's value,
// description and image-index lists (a derived frame fills the image indexes in OnCustomData).
//
// The window binds cbxData to its key field before AfterConstruction (CreateBound); a frame
// nobody bound keeps its key in a one-row dataset of its own (field DATAID). A data change of
// the data type refetches this frame's rows alone.
class KVLIB_EXPORT TZOLTSelectDataImageEditFrame : public TZOLTFrame,
                                                   public IZOLTSearchSelectResult,
                                                   public IZOLTSelectDataConsumer {
    Q_OBJECT
    KV_CLASS(TZOLTSelectDataImageEditFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult, IZOLTSelectDataConsumer)

public:
    explicit TZOLTSelectDataImageEditFrame(TComponent *AOwner);
    ~TZOLTSelectDataImageEditFrame() override;

    template <class T>
    static T *CreateBound(TComponent *AOwner, TDataSource *DataSource, const QString &DataField) {
        static_assert(std::is_base_of_v<TZOLTSelectDataImageEditFrame, T>, "an image-edit frame");
        std::unique_ptr<T> Frame(new T(AOwner));
        Frame->Bind(DataSource, DataField);
        Frame->AfterConstruction();
        return Frame.release();
    }

    virtual QString DataID() const = 0;
    virtual bool IsInteger() const = 0;
    // A row's custom data, as each row is added; nothing in the base.
    virtual void OnCustomData(const QString &CustomData);
    // Before the lists are refilled; nothing in the base.
    virtual void DoBeforeProcessResult();

    // Before AfterConstruction.
    void Bind(TDataSource *DataSource, const QString &DataField);

    // Settles bound or unbound (Loaded), registers with the handler ("Could not find an
    // IZOLTSelectDataHandler to handle select data" when no owner has one) and subscribes the
    // data type with the event director.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    QString DataIDString() const;
    // "Trying to read integer but IsInteger is false" for a text-keyed frame; 0 when null.
    int DataIDInteger() const;
    // Of the row whose value is the key held; empty when it is not listed.
    QString DataName() const;
    QString CustomData() const;
    Variant LookupKeyValue() const;
    bool CheckIsNull() const;

    // IZOLTSelectDataConsumer
    void FillSelectDataRequest(TZOLTSelectDataRequest *Request) override;
    void ProcessResultList(TZOLTSelectDataResultList *ResultList) override;
    QString ConsumerName() override;
    void HandlerBeingFreed() override;

    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // "Edit Selected" only for a chosen, real record.
    void popMenuPopup();
    void popMenuItemClick(QAction *Item);

    TZOLTDBImageComboBox *cbxData = nullptr;
    QMenu *popMenu = nullptr;
    QAction *itmSearch = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmSep1 = nullptr;
    TImageList *iltPopupMenu = nullptr;
    TDataSource *dsrDummy = nullptr;
    TMemDataSet *cdsDummy = nullptr;

    TZOLTSelectDataOptionalInclude OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
    QString AlwaysLoadID;
    // A new GUID per frame: tells two frames of one data type on one window apart.
    QString DistinguishID;
    bool AutoSelectIfOne = true;
    // Passed to the manager of "Advanced Search"; not owned.
    TZOLTFormHandler *FormHandler = nullptr;

protected:
    virtual void ProcessResult(TZOLTSelectDataResult *Result);
    // The combo's change: its value is in the record already.
    void cbxDataChange(TObject *Sender);
    TField *KeyField() const;
    // The position of the key held in the value list; -1 when none.
    int KeyIndex() const;

    bool FIsInteger = false;
    // Parallel to the combo's value list.
    QStringList FCustomData;

private:
    void CreateDummyDataSet();

    std::unique_ptr<ZOLTSelectDataFrameLib::TSelectDataLink> FLink;
};
