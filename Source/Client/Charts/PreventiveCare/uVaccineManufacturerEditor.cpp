/*
 * Builds the edit window for one vaccine manufacturer on top of the generic record-kind editor,
 * which is told by VaccineManufacturerRecordKind which record it handles. The constructor ties two
 * text edits and a check box to the inherited dsrMain and tblMain, so what the user enters goes
 * into the dataset's fields and not into members here. The static delete functions work from a
 * class reference and a key, without an open editor. New records start out as active.
 */
#include "uVaccineManufacturerEditor.h"

#include "uVaccineRecordKinds.h"
#include "uVaccineSvcClient.h"

#include "uKelvaRecordKind.h"
#include "uZOLTForm.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVaccineManufacturerEditor, TfrmKelvaRecordKindEditor)

namespace {
// Qt looks translations up by this context name, so it has to stay the same for existing ones to
// be found.
QString MeText(const char *Source) {
    return QCoreApplication::translate("uVaccineManufacturerEditor", Source);
}
} // namespace

TfrmVaccineManufacturerEditor::TfrmVaccineManufacturerEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, VaccineManufacturerRecordKind(), false) {
    SetHelpContext(1437);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Fields = new QFormLayout;
    // Makes a data-bound edit and lists it under tblMain in the field-to-control map. The name is
    // "edt" plus the field, so MVXCODE gives "edtMVXCODE". Size should stay equal to the field's
    // length in the record kind's EditorFields, here 100 and 3.
    const auto Edit = [this](const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        Made->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    edtName = Edit("VACCINEMANUNAME", 100);
    Fields->addRow(MeText("Vaccine Manufacturer Name"), edtName);
    edtMVXCode = Edit("MVXCODE", 3);
    auto *CodeLine = new QHBoxLayout;
    CodeLine->addWidget(edtMVXCode);
    CodeLine->addWidget(VaccineWindows::NewWebLink(Client, MeText("Click here for MVX code list"),
                                                   VaccineWindows::MVXCodeListURL()),
                        1);
    Fields->addRow(MeText("MVX Code"), CodeLine);
    Layout->addLayout(Fields);
    auto *grpActive = new QGroupBox(MeText("Active Status"), Client);
    auto *ActiveLayout = new QVBoxLayout(grpActive);
    chkInactive = new QCheckBox(MeText("This manufacturer is no longer active."), grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    ActiveLayout->addWidget(chkInactive);
    // A plain QCheckBox knows no dataset, so the binding does the reading and writing that a
    // TDBEdit does itself. For the same reason the map entry below has to name the field.
    VaccineWindows::BindFlagCheck(chkInactive, dsrMain, QStringLiteral("VACCINEMANUINACTIVE"));
    FieldToControlMapList()->Add(tblMain, QStringLiteral("VACCINEMANUINACTIVE"), chkInactive);
    Layout->addWidget(grpActive);
    Layout->addStretch(1);
    resize(520, 220);
}

TfrmVaccineManufacturerEditor::~TfrmVaccineManufacturerEditor() = default;

void TfrmVaccineManufacturerEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                           const QString &PKValue, bool Verify,
                                           QWidget *AParentForm) {
    DeleteRecord(Self, VaccineManufacturerRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

// Deletes straight away, without asking; the Verify choice belongs to Delete. The service client
// lives for this one call.
void TfrmVaccineManufacturerEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                             const QString &PKValue) {
    TVaccineSvcClient Client;
    Client.VaccineSvc->DeleteVaccineManufacturer(PKValue);
}

void TfrmVaccineManufacturerEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Set after the inherited call, which prepares the record. An empty flag would equal neither
    // "F" nor "T", the two values the manager's status filter compares with.
    tblMain->FieldByName(QStringLiteral("VACCINEMANUINACTIVE"))->SetAsString(QStringLiteral("F"));
}
