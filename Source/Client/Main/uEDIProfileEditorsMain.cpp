/*
 * Provides the editors for two outgoing EDI profile types, eligibility and demographics sync, and
 * registers both with the main plug-in. Each editor builds its extra controls in the constructor
 * on top of the outgoing editor's form, then fills what depends on the row in OpenDatasets, after
 * the base class has run. The demographics editor shows one field, LASTUPDATE, in two controls:
 * the time edit is bound to the data source, while the date edit is kept in step by hand in both
 * directions.
 */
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
KV_DEFINE_CLASS(TfrmEDIProfileEditorEligibility, TfrmEDIProfileEditorOutgoing)
KV_DEFINE_CLASS(TfrmEDIProfileEditorDemographicsSync, TfrmEDIProfileEditorOutgoing)

namespace {

QString MainEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorsMain", Source);
}

const QString MainEdLastUpdate = QStringLiteral("LASTUPDATE");

} // namespace

TEDIProfilePayorIDGroupFrame::TEDIProfilePayorIDGroupFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TEDIProfilePayorIDGroupFrame::~TEDIProfilePayorIDGroupFrame() = default;
QString TEDIProfilePayorIDGroupFrame::DataID() const {
    return QStringLiteral("PAYORIDGROUP");
}

// -- eligibility -------------------------------------------------------------------------------

TfrmEDIProfileEditorEligibility::TfrmEDIProfileEditorEligibility(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, {QStringLiteral("EDIPROFILESELIGIBILITY"),
                                            EDIDataTypesConstsMain().Eligibility->ID}) {
    SetCaption(MainEdTr("Eligibility EDI Profile Editor"));
    sdfPayorIDs = new TEDIProfilePayorIDGroupFrame(this);
    sdfPayorIDs->SetName(QStringLiteral("sdfPayorIDs"));
    // The frame is fully configured, with its data source, field and include option, before
    // AfterConstruction is called on it; keep that order when adding settings.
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
    // The base class goes first, because the next step reads a field of the current row in
    // cdsType.
    TfrmEDIProfileEditorOutgoing::OpenDatasets();
    // The row's group is listed even when the list would leave it out.
    sdfPayorIDs->AlwaysLoadID = cdsType->FieldByName(QStringLiteral("INSURANCEPAYORID"))->AsString();
}

// -- demographics sync -------------------------------------------------------------------------

TfrmEDIProfileEditorDemographicsSync::TfrmEDIProfileEditorDemographicsSync(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, {QStringLiteral("EDIPROFILESDEMOSYNC"),
                                            EDIDataTypesConstsMain().DemographicsSync->ID}) {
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
    // Unlike the plain QDateEdit above, this control is data-aware and writes LASTUPDATE by itself
    // through dsrType.
    edtLastUpdateTime = new TZOLTDBTimeEdit(this);
    edtLastUpdateTime->SetName(QStringLiteral("edtLastUpdateTime"));
    edtLastUpdateTime->setParent(Bottom);
    edtLastUpdateTime->SetDataSource(dsrType);
    edtLastUpdateTime->SetDataField(MainEdLastUpdate);
    Row->addRow(MainEdTr("Last Update Time"), edtLastUpdateTime);
    // The panel goes below the page control, into the layout of that control's parent. The cast
    // gives null for any other kind of layout, and then nothing is added.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(pgcMain->parentWidget()->layout()))
        Layout->addWidget(Bottom);
    // Carries a date picked by the user into LASTUPDATE. Changes made by ShowLastUpdateDate are
    // ignored through FShowingDate; without that, merely showing a row would put it into edit
    // state. A closed dataset is ignored too.
    connect(edtLastUpdateDate, &QDateEdit::dateChanged, this, [this](const QDate &Date) {
        Guarded([&] {
            if (FShowingDate || !cdsType->Active())
                return;
            // The date changes, the time of day stays.
            TField *Field = cdsType->FieldByName(MainEdLastUpdate);
            // A TDateTime counts days, with the time of day as the fraction. If the field holds
            // 45000.75 (18:00) and the next day is picked, the result is 45001 + 0.75 = 45001.75,
            // still 18:00. A null field counts as midnight.
            const TDateTime Time = Field->IsNull() ? TDateTime(0) : TimeOf(Field->AsDateTime());
            // A field can be set only in an edit or insert state. A row already being edited or
            // inserted is left in its state.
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

// The date is shown once by hand for the opened row; after that the field's OnChange keeps it
// current, for instance when the time edit writes the same field.
void TfrmEDIProfileEditorDemographicsSync::OpenDatasets() {
    TfrmEDIProfileEditorOutgoing::OpenDatasets();
    ShowLastUpdateDate();
    cdsType->FieldByName(MainEdLastUpdate)->OnChange = [this](TField *) { ShowLastUpdateDate(); };
}

void TfrmEDIProfileEditorDemographicsSync::ShowLastUpdateDate() {
    TField *Field = cdsType->FieldByName(MainEdLastUpdate);
    FShowingDate = true;
    // A null field is shown as today's date, but the field itself stays null until the user
    // changes the date or the time.
    edtLastUpdateDate->setDate(Field->IsNull() ? QDate::currentDate()
                                               : DateTimeToQDate(Field->AsDateTime()));
    FShowingDate = false;
}

// -- the two profile types -------------------------------------------------------------------

class TEDIProfileEligibilityWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorEligibility> {
public:
    // The ID given to the base must be the one the editor's own constructor uses and the one
    // registered below; the three places name the same constant.
    TEDIProfileEligibilityWrapper()
        : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsMain().Eligibility->ID) {}
};

class TEDIProfileDemographicsSyncWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorDemographicsSync> {
public:
    TEDIProfileDemographicsSyncWrapper()
        : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsMain().DemographicsSync->ID) {}
};

namespace {

// Both types are added to the main plug-in by one registrar. A further type needs an editor, a
// wrapper around it and a call here.
const TZOLTPlugInRegistrar EDIProfileTypes([] {
    AddEDIProfileType<TEDIProfileEligibilityWrapper>(
        *MainPlugIn(), EDIDataTypesConstsMain().Eligibility->ID, QStringLiteral("Eligibility"), 1);
    AddEDIProfileType<TEDIProfileDemographicsSyncWrapper>(
        *MainPlugIn(), EDIDataTypesConstsMain().DemographicsSync->ID,
        QStringLiteral("Demographics Sync"), 2);
});

} // namespace
