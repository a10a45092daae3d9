#include "uEDIProfileEditorsMain.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uEDIProfileTypes.h"
#include "uInsuranceIncludeShared.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TEDIProfilePayorIDGroupFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TfrmEDIProfileEditorOutgoing, TfrmEDIProfileEditor)
KV_DEFINE_CLASS(TfrmEDIProfileEditorEligibility, TfrmEDIProfileEditorOutgoing)
KV_DEFINE_CLASS(TfrmEDIProfileEditorDemographicsSync, TfrmEDIProfileEditorOutgoing)

namespace {

QString MainEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorsMain", Source);
}

const QString MainEdTypeKey = QStringLiteral("EDIPROFILEID");
const QString MainEdFormatID = QStringLiteral("FORMATID");
const QString MainEdFormatOptions = QStringLiteral("FORMATOPTIONS");
const QString MainEdLastUpdate = QStringLiteral("LASTUPDATE");

} // namespace

TEDIProfilePayorIDGroupFrame::TEDIProfilePayorIDGroupFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TEDIProfilePayorIDGroupFrame::~TEDIProfilePayorIDGroupFrame() = default;
QString TEDIProfilePayorIDGroupFrame::DataID() const {
    return QStringLiteral("PAYORIDGROUP");
}

// -- outgoing format --------------------------------------------------------------------------

TfrmEDIProfileEditorOutgoing::TfrmEDIProfileEditorOutgoing(TComponent *AOwner,
                                                           const QString &TypeTable)
    : TfrmEDIProfileEditor(AOwner) {
    cdsType = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsType"),
        QStringLiteral("SELECT * FROM %1 WHERE EDIPROFILEID = :EDIPROFILEID").arg(TypeTable),
        {MainEdTypeKey});
    dsrType = new TDataSource(this);
    dsrType->SetName(QStringLiteral("dsrType"));
    dsrType->SetDataSet(cdsType);
    dsrType->OnStateChange = [this](TObject *Sender) {
        if (!FOpeningType)
            ZOLTEditorDataSourceStateChange(this, Sender);
    };

    boxOutgoing = new QGroupBox(MainEdTr("Outgoing Format"), tabFormats);
    boxOutgoing->setObjectName(QStringLiteral("boxOutgoing"));
    layOutgoing = new QVBoxLayout(boxOutgoing);
    auto *Row = new QFormLayout;
    cboOutgoingFormat = new TKelDBIDComboBox(this);
    cboOutgoingFormat->SetName(QStringLiteral("cboOutgoingFormat"));
    cboOutgoingFormat->setParent(boxOutgoing);
    cboOutgoingFormat->SetStyle(TComboBoxStyle::csDropDownList);
    cboOutgoingFormat->SetDataSource(dsrType);
    cboOutgoingFormat->SetDataField(MainEdFormatID);
    TakeChoiceAtOnce(cboOutgoingFormat, cdsType);
    Row->addRow(MainEdTr("Format"), cboOutgoingFormat);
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
    FOutgoingFormatOptions.reset();
}

void TfrmEDIProfileEditorOutgoing::AfterConstruction() {
    TfrmEDIProfileEditor::AfterConstruction();
    FOutgoingFormatOptions =
        std::make_unique<TZOLTParamCollectionInspector>(insOutgoingOptions, this);
    FillEDIProfileIDCombo(cboOutgoingFormat,
                          EDIProfileIDNames(EDIProfileSvc()->GetFormatList(false, true, QString()).get()));
}

void TfrmEDIProfileEditorOutgoing::InitTypeRow() {}

void TfrmEDIProfileEditorOutgoing::OpenDatasets() {
    TfrmEDIProfileEditor::OpenDatasets();
    FOpeningType = true;
    try {
        cdsType->Close();
        if (auto *Query = dynamic_cast<TZOLTAbstractQuery *>(cdsType->Provider()->DataSet()))
            Query->ParamByName(MainEdTypeKey)->SetAsString(ProfileID());
        cdsType->Open();
        if (cdsType->IsEmpty()) {
            cdsType->Append();
            cdsType->FieldByName(MainEdTypeKey)->SetAsString(ProfileID());
            InitTypeRow();
            cdsType->Post();
        }
    } catch (...) {
        FOpeningType = false;
        throw;
    }
    FOpeningType = false;
    cdsType->FieldByName(MainEdFormatID)->OnChange = [this](TField *) { LoadOutgoingOptions(); };
    LoadOutgoingOptions();
}

void TfrmEDIProfileEditorOutgoing::LoadOutgoingOptions() {
    if (!FOutgoingFormatOptions || !cdsType->Active())
        return;
    const QString ID = cdsType->FieldByName(MainEdFormatID)->AsString();
    LoadOptions(*FOutgoingFormatOptions,
                ID.trimmed().isEmpty() ? nullptr : EDIProfileSvc()->GetFormatOptions(ID, false),
                cdsType->FieldByName(MainEdFormatOptions)->AsString());
}

void TfrmEDIProfileEditorOutgoing::ParamCollModified(TZOLTParamCollItem *Item) {
    TfrmEDIProfileEditor::ParamCollModified(Item);
    if (Item && Item->Owner == FOutgoingFormatOptions.get())
        StoreOptions(cdsType, MainEdFormatOptions, *FOutgoingFormatOptions);
}

void TfrmEDIProfileEditorOutgoing::SaveProfileTypeData() {
    if (cdsType->FieldByName(MainEdFormatID)->AsString().trimmed().isEmpty()) {
        if (cdsType->State() == TDataSetState::dsBrowse)
            cdsType->Edit();
        cdsType->FieldByName(MainEdFormatID)->Clear();
        cdsType->FieldByName(MainEdFormatOptions)->Clear();
    }
    if (cdsType->State() != TDataSetState::dsBrowse)
        cdsType->Post();
    ZOLTAdminApplyInTransaction({cdsType});
}

// -- eligibility -------------------------------------------------------------------------------

TfrmEDIProfileEditorEligibility::TfrmEDIProfileEditorEligibility(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, QStringLiteral("EDIPROFILESELIGIBILITY")) {
    SetCaption(MainEdTr("Eligibility EDI Profile Editor"));
    sdfPayorIDs = new TEDIProfilePayorIDGroupFrame(this);
    sdfPayorIDs->SetName(QStringLiteral("sdfPayorIDs"));
    sdfPayorIDs->Bind(dsrType, QStringLiteral("INSURANCEPAYORID"));
    sdfPayorIDs->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    sdfPayorIDs->setParent(boxOutgoing);
    sdfPayorIDs->AfterConstruction();
    auto *Row = new QFormLayout;
    Row->addRow(MainEdTr("Payor IDs"), sdfPayorIDs);
    layOutgoing->addLayout(Row);
}

TfrmEDIProfileEditorEligibility::~TfrmEDIProfileEditorEligibility() = default;

void TfrmEDIProfileEditorEligibility::OpenDatasets() {
    TfrmEDIProfileEditorOutgoing::OpenDatasets();
    // The row's group is listed even when the list would leave it out.
    sdfPayorIDs->AlwaysLoadID = cdsType->FieldByName(QStringLiteral("INSURANCEPAYORID"))->AsString();
}

// -- demographics sync -------------------------------------------------------------------------

TfrmEDIProfileEditorDemographicsSync::TfrmEDIProfileEditorDemographicsSync(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, QStringLiteral("EDIPROFILESDEMOSYNC")) {
    SetCaption(MainEdTr("Demographics Sync EDI Profile Editor"));
    SetHelpContext(1462);
    auto *Bottom = new QWidget(this);
    Bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *Row = new QFormLayout(Bottom);
    edtLastUpdateDate = new QDateEdit(Bottom);
    edtLastUpdateDate->setObjectName(QStringLiteral("edtLastUpdateDate"));
    edtLastUpdateDate->setCalendarPopup(true);
    edtLastUpdateDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    Row->addRow(MainEdTr("Last Update Date"), edtLastUpdateDate);
    edtLastUpdateTime = new TZOLTDBTimeEdit(this);
    edtLastUpdateTime->SetName(QStringLiteral("edtLastUpdateTime"));
    edtLastUpdateTime->setParent(Bottom);
    edtLastUpdateTime->SetDataSource(dsrType);
    edtLastUpdateTime->SetDataField(MainEdLastUpdate);
    Row->addRow(MainEdTr("Last Update Time"), edtLastUpdateTime);
    if (auto *Layout = qobject_cast<QVBoxLayout *>(pgcMain->parentWidget()->layout()))
        Layout->addWidget(Bottom);
    connect(edtLastUpdateDate, &QDateEdit::dateChanged, this, [this](const QDate &Date) {
        Guarded([&] {
            if (FShowingDate || !cdsType->Active())
                return;
            // The date changes, the time of day stays.
            TField *Field = cdsType->FieldByName(MainEdLastUpdate);
            const TDateTime Time = Field->IsNull() ? TDateTime(0) : TimeOf(Field->AsDateTime());
            if (cdsType->State() == TDataSetState::dsBrowse)
                cdsType->Edit();
            Field->SetAsDateTime(TDateTime(QDateToDateTime(Date).Value() + Time.Value()));
        });
    });
}

TfrmEDIProfileEditorDemographicsSync::~TfrmEDIProfileEditorDemographicsSync() = default;

void TfrmEDIProfileEditorDemographicsSync::InitTypeRow() {
    cdsType->FieldByName(MainEdLastUpdate)->SetAsDateTime(Now());
}

void TfrmEDIProfileEditorDemographicsSync::OpenDatasets() {
    TfrmEDIProfileEditorOutgoing::OpenDatasets();
    ShowLastUpdateDate();
    cdsType->FieldByName(MainEdLastUpdate)->OnChange = [this](TField *) { ShowLastUpdateDate(); };
}

void TfrmEDIProfileEditorDemographicsSync::ShowLastUpdateDate() {
    TField *Field = cdsType->FieldByName(MainEdLastUpdate);
    FShowingDate = true;
    edtLastUpdateDate->setDate(Field->IsNull() ? QDate::currentDate()
                                               : DateTimeToQDate(Field->AsDateTime()));
    FShowingDate = false;
}

// -- the two profile types -------------------------------------------------------------------

namespace {

// A type's plug-in instance: its editor on a new profile or on an existing one.
template <class TEditor>
class TEDIProfileTypeWrapper : public TZOLTInterfacedObject,
                               public IZOLTPlugInItemIntf,
                               public IEDIProfileType {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IEDIProfileType)

public:
    explicit TEDIProfileTypeWrapper(QString TypeID)
        : FTypeID(std::move(TypeID)) {}

    void Add(QWidget *ParentForm) override {
        auto *Editor = TfrmZOLTForm::CreateMDISizeable<TEditor>(&Application());
        Editor->Add(FTypeID, ParentForm);
    }
    void Edit(const QString &ID, QWidget *ParentForm) override {
        EditorClassOf<TEditor>().NewOrShowExisting(ID, ParentForm);
    }

private:
    QString FTypeID;
};

} // namespace

class TEDIProfileEligibilityWrapper final
    : public TEDIProfileTypeWrapper<TfrmEDIProfileEditorEligibility> {
public:
    TEDIProfileEligibilityWrapper()
        : TEDIProfileTypeWrapper(EDIDataTypesConstsMain().Eligibility->ID) {}
};

class TEDIProfileDemographicsSyncWrapper final
    : public TEDIProfileTypeWrapper<TfrmEDIProfileEditorDemographicsSync> {
public:
    TEDIProfileDemographicsSyncWrapper()
        : TEDIProfileTypeWrapper(EDIDataTypesConstsMain().DemographicsSync->ID) {}
};

namespace {

template <class TWrapper> void MainEdAddProfileType(const QString &ID, const QString &Title, int Order) {
    auto Item = std::make_unique<TEDIProfileTypePlugInItem>();
    Item->ItemTypeID = QLatin1String(TEDIProfileConstsClient::PlugInTypeID);
    Item->Index = ID;
    Item->Title = Title;
    Item->OrderID = Order;
    AddMainPlugInItem(*MainPlugIn(), std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
    });
}

const TZOLTPlugInRegistrar EDIProfileTypes([] {
    MainEdAddProfileType<TEDIProfileEligibilityWrapper>(EDIDataTypesConstsMain().Eligibility->ID,
                                                  QStringLiteral("Eligibility"), 1);
    MainEdAddProfileType<TEDIProfileDemographicsSyncWrapper>(
        EDIDataTypesConstsMain().DemographicsSync->ID, QStringLiteral("Demographics Sync"), 2);
});

} // namespace
