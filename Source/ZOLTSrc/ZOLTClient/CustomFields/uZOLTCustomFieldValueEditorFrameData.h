#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

class TField;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// The queries of the custom-field value frame: the definitions of a kind and the stored values
// of one record of that kind. Made for one load and freed after it.
class KVLIB_EXPORT TdatZOLTCustomFieldValueEditorFrameData : public TComponent {
    KV_CLASS(TdatZOLTCustomFieldValueEditorFrameData, TComponent)

public:
    explicit TdatZOLTCustomFieldValueEditorFrameData(TComponent *AOwner = nullptr,
                                                     TZOLTAbstractConnection *AConn = nullptr);
    ~TdatZOLTCustomFieldValueEditorFrameData() override;

    // The definitions of the kind; their fields are kept after the open.
    void OpenCustFldT(int CustomFieldDefTypeID);
    // The values of the record among the definitions of the kind.
    void OpenCustFldV(int CustomFieldDefTypeID, int ParentID);

    TZOLTAbstractQuery *qryTemp = nullptr;
    TZOLTAbstractQuery *qryCustFldT = nullptr;
    TZOLTAbstractQuery *qryCustFldV = nullptr;

    TField *qryCustFldTCustomFieldDefID = nullptr;
    TField *qryCustFldTCustomFieldDefTypeID = nullptr;
    TField *qryCustFldTCustomFieldDefDataType = nullptr;
    TField *qryCustFldTCustomFieldDefName = nullptr;
    TField *qryCustFldVCustomFieldValueID = nullptr;
    TField *qryCustFldVCustomFieldDefID = nullptr;
    TField *qryCustFldVParentID = nullptr;
    TField *qryCustFldVCustomFieldValue = nullptr;
};
