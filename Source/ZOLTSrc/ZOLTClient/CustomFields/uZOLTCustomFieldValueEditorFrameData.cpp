/*
 * Supplies the two parameterised queries behind a custom-field value editor: the field definitions
 * of one type and the values one parent record holds for them. The constructor builds the queries
 * as owned components on the given connection and sets their SQL. Each Open method then closes its
 * query, binds the parameters and opens it. An AfterOpen handler stores the field pointers that
 * callers read, so these are null until the matching query has first been opened.
 */
#include "uZOLTCustomFieldValueEditorFrameData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

namespace {

TZOLTAbstractQuery *NewQuery(TComponent *Owner, const QString &Name,
                             TZOLTAbstractConnection *Conn) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(Name);
    Query->SetConnection(Conn);
    return Query;
}

// Closes the query before replacing its SQL. Each list item becomes one line of the text and is
// read as Latin-1.
void SetLines(TZOLTAbstractQuery *Query, std::initializer_list<const char *> Lines) {
    Query->Close();
    TStringList Text;
    for (const char *Line : Lines)
        Text.Add(QLatin1String(Line));
    Query->SetSQL(Text);
}

} // namespace

KV_DEFINE_CLASS(TdatZOLTCustomFieldValueEditorFrameData, TComponent)

TdatZOLTCustomFieldValueEditorFrameData::TdatZOLTCustomFieldValueEditorFrameData(
    TComponent *AOwner, TZOLTAbstractConnection *AConn)
    : TComponent(AOwner) {
    qryTemp = NewQuery(this, QStringLiteral("qryTemp"), AConn);
    qryCustFldT = NewQuery(this, QStringLiteral("qryCustFldT"), AConn);
    qryCustFldV = NewQuery(this, QStringLiteral("qryCustFldV"), AConn);
    SetLines(qryCustFldT,
             {"SELECT * FROM CustFldT WHERE CustomFieldDefTypeID= :CustomFieldDefTypeID"});
    // The join keeps only values whose definition has the wanted type: type 3 and parent 42 give
    // the rows of parent 42 defined under type 3. Selecting CustFldV.* leaves out the second
    // CustomFieldDefID, that of CustFldT.
    SetLines(qryCustFldV, {"SELECT CustFldV.* FROM CustFldV INNER JOIN CustFldT ON "
                           "CustFldT.CustomFieldDefID = CustFldV.CustomFieldDefID",
                           "WHERE CustFldT.CustomFieldDefTypeID = :CustomFieldDefTypeID AND "
                           "CustFldV.ParentID = :ParentID"});
    // Looks the fields up again at every open, so the pointers belong to the current result.
    qryCustFldT->AfterOpen = [this](TDataSet *Data) {
        qryCustFldTCustomFieldDefID = Data->FieldByName(QStringLiteral("CustomFieldDefID"));
        qryCustFldTCustomFieldDefTypeID = Data->FieldByName(QStringLiteral("CustomFieldDefTypeID"));
        qryCustFldTCustomFieldDefDataType =
            Data->FieldByName(QStringLiteral("CustomFieldDefDataType"));
        qryCustFldTCustomFieldDefName = Data->FieldByName(QStringLiteral("CustomFieldDefName"));
    };
    qryCustFldV->AfterOpen = [this](TDataSet *Data) {
        qryCustFldVCustomFieldValueID = Data->FieldByName(QStringLiteral("CustomFieldValueID"));
        qryCustFldVCustomFieldDefID = Data->FieldByName(QStringLiteral("CustomFieldDefID"));
        qryCustFldVParentID = Data->FieldByName(QStringLiteral("ParentID"));
        qryCustFldVCustomFieldValue = Data->FieldByName(QStringLiteral("CustomFieldValue"));
    };
}

TdatZOLTCustomFieldValueEditorFrameData::~TdatZOLTCustomFieldValueEditorFrameData() = default;

void TdatZOLTCustomFieldValueEditorFrameData::OpenCustFldT(int CustomFieldDefTypeID) {
    // Opening a dataset that is already open would not run it again with the new parameter.
    qryCustFldT->Close();
    qryCustFldT->ParamByName(QStringLiteral("CustomFieldDefTypeID"))
        ->SetAsInteger(CustomFieldDefTypeID);
    qryCustFldT->Open();
}

void TdatZOLTCustomFieldValueEditorFrameData::OpenCustFldV(int CustomFieldDefTypeID, int ParentID) {
    qryCustFldV->Close();
    qryCustFldV->ParamByName(QStringLiteral("CustomFieldDefTypeID"))
        ->SetAsInteger(CustomFieldDefTypeID);
    qryCustFldV->ParamByName(QStringLiteral("ParentID"))->SetAsInteger(ParentID);
    qryCustFldV->Open();
}
