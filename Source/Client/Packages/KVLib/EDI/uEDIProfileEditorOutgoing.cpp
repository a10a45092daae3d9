/*
 * Adds one outgoing format with its options to a profile editor, held in a second dataset,
 * cdsType, on the row whose key is the profile's. The constructor builds the dataset and controls,
 * AfterConstruction fills the drop-down and ties the option collection to its inspector, and
 * OpenDatasets reads the row or creates it. From then on a changed format reloads the options and
 * an edited option is written back to the row, so the row already holds what SaveProfileTypeData
 * applies. A free function at the end registers a profile type as a plug-in item.
 */
#include "uEDIProfileEditorOutgoing.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDBIDComboBox.h"

#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDIProfileEditorOutgoing, TfrmEDIProfileEditor)

namespace {

QString OutgoingTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorOutgoing", Source);
}

const QString OutgoingTypeKey = QStringLiteral("EDIPROFILEID");

TEDIProfileOutgoingFormat OutgoingOfTable(const QString &TypeTable) {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = TypeTable;
    return Format;
}

} // namespace

TfrmEDIProfileEditorOutgoing::TfrmEDIProfileEditorOutgoing(TComponent *AOwner,
                                                           const QString &TypeTable)
    : TfrmEDIProfileEditorOutgoing(AOwner, OutgoingOfTable(TypeTable)) {}

TfrmEDIProfileEditorOutgoing::TfrmEDIProfileEditorOutgoing(TComponent *AOwner,
                                                           const TEDIProfileOutgoingFormat &Format)
    : TfrmEDIProfileEditor(AOwner)
    , FOutgoing(Format) {
    // A table name cannot be a bound parameter, so TypeTable goes into the SQL text as it stands
    // and must be a plain table name. The profile's key stays a parameter, which OpenDatasets sets
    // before each opening.
    cdsType =
        ZOLTAdminNewClientData(this, QStringLiteral("cdsType"),
                               QStringLiteral("SELECT * FROM %1 WHERE EDIPROFILEID = :EDIPROFILEID")
                                   .arg(FOutgoing.TypeTable),
                               {OutgoingTypeKey});
    dsrType = new TDataSource(this);
    dsrType->SetName(QStringLiteral("dsrType"));
    dsrType->SetDataSet(cdsType);
    // Opening cdsType and appending a missing row change its state too. While FOpeningType is set
    // these changes are not passed on, so merely opening a profile does not count as a change made
    // in the editor.
    dsrType->OnStateChange = [this](TObject *Sender) {
        if (!FOpeningType)
            ZOLTEditorDataSourceStateChange(this, Sender);
    };

    boxOutgoing = new QGroupBox(FOutgoing.Caption.isEmpty() ? OutgoingTr("Outgoing Format")
                                                            : FOutgoing.Caption,
                                tabFormats);
    boxOutgoing->setObjectName(QStringLiteral("boxOutgoing"));
    layOutgoing = new QVBoxLayout(boxOutgoing);
    auto *Row = new QFormLayout;
    cboOutgoingFormat = new TKelDBIDComboBox(this);
    cboOutgoingFormat->SetName(QStringLiteral("cboOutgoingFormat"));
    cboOutgoingFormat->setParent(boxOutgoing);
    cboOutgoingFormat->SetStyle(TComboBoxStyle::csDropDownList);
    cboOutgoingFormat->SetDataSource(dsrType);
    cboOutgoingFormat->SetDataField(FOutgoing.FormatIDField);
    // Works with the OnChange handler set in OpenDatasets: the field changes while the box still
    // has the focus, and the options are reloaded at once.
    TakeChoiceAtOnce(cboOutgoingFormat, cdsType);
    Row->addRow(OutgoingTr("Format"), cboOutgoingFormat);
    layOutgoing->addLayout(Row);
    insOutgoingOptions = new TInspector(this);
    insOutgoingOptions->SetName(QStringLiteral("insOutgoingOptions"));
    insOutgoingOptions->setParent(boxOutgoing);
    layOutgoing->addWidget(insOutgoingOptions, 1);
    // Under the incoming formats, above "Edit Script".
    if (auto *Layout = qobject_cast<QVBoxLayout *>(tabFormats->layout()))
        Layout->insertWidget(1, boxOutgoing, 1);
}

TfrmEDIProfileEditorOutgoing::~TfrmEDIProfileEditorOutgoing() {
    // Released by hand because members are destroyed in reverse order of declaration: FOutgoing,
    // which ParamCollModified reads, would otherwise go before the collection that has this editor
    // as its callback.
    FOutgoingFormatOptions.reset();
}

void TfrmEDIProfileEditorOutgoing::AfterConstruction() {
    TfrmEDIProfileEditor::AfterConstruction();
    // Until this point the collection is null, and LoadOutgoingOptions returns without doing
    // anything.
    FOutgoingFormatOptions =
        std::make_unique<TZOLTParamCollectionInspector>(insOutgoingOptions, this);
    FillEDIProfileIDCombo(
        cboOutgoingFormat,
        EDIProfileIDNames(EDIProfileSvc()->GetFormatList(false, true, FOutgoing.DataTypeID).get()));
}

// Called between Append and Post, so an override only sets further columns and must not post the
// row itself.
void TfrmEDIProfileEditorOutgoing::InitTypeRow() {}

void TfrmEDIProfileEditorOutgoing::OpenDatasets() {
    TfrmEDIProfileEditor::OpenDatasets();
    FOpeningType = true;
    try {
        // Closed first so that a repeated call runs the query again with the current profile's
        // key.
        cdsType->Close();
        if (auto *Query = dynamic_cast<TZOLTAbstractQuery *>(cdsType->Provider()->DataSet()))
            Query->ParamByName(OutgoingTypeKey)->SetAsString(ProfileID());
        cdsType->Open();
        // A profile without a row gets one here, so the code below can rely on a current row. It
        // is posted to the client dataset only; SaveProfileTypeData applies it.
        if (cdsType->IsEmpty()) {
            cdsType->Append();
            cdsType->FieldByName(OutgoingTypeKey)->SetAsString(ProfileID());
            InitTypeRow();
            cdsType->Post();
        }
    } catch (...) {
        // Lowered before the exception goes on, or later state changes would stay muted.
        FOpeningType = false;
        throw;
    }
    FOpeningType = false;
    // The handler answers later changes of the format; the row just opened needs the explicit load
    // that follows.
    cdsType->FieldByName(FOutgoing.FormatIDField)->OnChange = [this](TField *) {
        LoadOutgoingOptions();
    };
    LoadOutgoingOptions();
}

void TfrmEDIProfileEditorOutgoing::LoadOutgoingOptions() {
    if (!FOutgoingFormatOptions || !cdsType->Active())
        return;
    const QString ID = cdsType->FieldByName(FOutgoing.FormatIDField)->AsString();
    // A blank ID passes no definitions, so LoadOptions only clears the inspector. After a change
    // of format the stored lines are still those written for the former one, and they are read
    // against the new definitions.
    LoadOptions(*FOutgoingFormatOptions,
                ID.trimmed().isEmpty() ? nullptr : EDIProfileSvc()->GetFormatOptions(ID, false),
                cdsType->FieldByName(FOutgoing.FormatOptionsField)->AsString());
}

void TfrmEDIProfileEditorOutgoing::ParamCollModified(TZOLTParamCollItem *Item) {
    TfrmEDIProfileEditor::ParamCollModified(Item);
    // Items of the incoming format and listener collections arrive here as well; comparing the
    // owner keeps their lines out of this row.
    if (Item && Item->Owner == FOutgoingFormatOptions.get())
        StoreOptions(cdsType, FOutgoing.FormatOptionsField, *FOutgoingFormatOptions);
}

void TfrmEDIProfileEditorOutgoing::SaveProfileTypeData() {
    // An ID of blanks counts as no format. Both columns are cleared together, so options of a
    // format chosen earlier do not stay behind. Edit is called from browse state only, since the
    // row may already be in edit.
    if (cdsType->FieldByName(FOutgoing.FormatIDField)->AsString().trimmed().isEmpty()) {
        if (cdsType->State() == TDataSetState::dsBrowse)
            cdsType->Edit();
        cdsType->FieldByName(FOutgoing.FormatIDField)->Clear();
        cdsType->FieldByName(FOutgoing.FormatOptionsField)->Clear();
    }
    // A pending edit has to be posted first to be among the changes applied.
    if (cdsType->State() != TDataSetState::dsBrowse)
        cdsType->Post();
    ZOLTAdminApplyInTransaction({cdsType});
}

void AddEDIProfileTypeItem(TZOLTPlugInClientHelper &PlugIn, const QString &TypeID,
                           const QString &Title, int Order, TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TEDIProfileTypePlugInItem>();
    Item->ItemTypeID = QLatin1String(TEDIProfileConstsClient::PlugInTypeID);
    // The type ID is the item's index: EDIProfileTypeList returns it as the ID, and
    // AddProfileOfType creates the instance by it.
    Item->Index = TypeID;
    Item->Title = Title;
    Item->OrderID = Order;
    // A registration that fails with an Exception costs only this type; the caller goes on with
    // its next one.
    try {
        PlugIn.AddPlugInItem(std::move(Item), std::move(Factory));
    } catch (const Exception &) {
        // AddPlugInItem has logged it.
    }
}
