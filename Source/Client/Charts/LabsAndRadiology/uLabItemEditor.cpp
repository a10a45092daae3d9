/*
 * Edits a lab item, which is a reading-definition record narrowed to its name, a standard lab
 * mapping, a LOINC code and an inactive flag. The record's description starts as a copy of the
 * general one and is adapted once, and the constructor builds its controls from it. Fields the
 * form does not show are filled in by NewRecord, so a new row is stored as a lab reading. After a
 * save that leaves nothing pending, a message announces the saved definition.
 */
#include "uLabItemEditor.h"

#include "Lab.Include.Shared.h"
#include "uReadDefinitionIncludeShared.h"
#include "uVitalItemEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLabItemEditor, TfrmKelvaRecordKindEditor)

using uReadDefinitionIncludeShared::ReadDefConsts;

namespace {

QString LiText(const char *Source) {
    return QCoreApplication::translate("uLabItemEditor", Source);
}

const QString LiNameField = QStringLiteral("READNAME");

} // namespace

const TKelvaRecordKind &LabItemRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        // The reading-definition record, as the lab item editor names and checks it.
        TKelvaRecordKind K = ReadDefinitionRecordKind();
        K.DisplayName = LiText("Lab Item");
        K.EditorCaption = LiText("Lab Item");
        // All fields stay in the record; those not named here only lose their caption and choices,
        // as this form has no control that uses them.
        for (TKelvaRecordKindField &Field : K.EditorFields) {
            if (Field.FieldName == LiNameField) {
                Field.Caption = LiText("Lab Reading Name");
            } else if (Field.FieldName == QLatin1String("MAPVALUE")) {
                Field.Choices = [](TStrings &Codes, TStrings &Captions) {
                    LabConsts()->LabResultMapValues.FillList(Codes, Captions);
                    // Both lists get their new entry at index 0, which keeps codes and captions
                    // paired. Codes X, Y become blank, X, Y, and the blank one is shown with the
                    // "none" caption.
                    Codes.Insert(0, QString());
                    Captions.Insert(0, sZOLTNoneEdit());
                };
            } else if (Field.FieldName == QLatin1String("LOINC")) {
                Field.Caption = LiText("LOINC");
            } else {
                Field.Caption.clear();
                Field.Choices = {};
            }
        }
        // Assigned, not added to, so rules that came with the copy no longer apply and the name is
        // the one thing required.
        K.Rules = {TKelvaRecordKindRule::Required(
            LiNameField, LiText("The lab reading needs a name.  Please enter one."))};
        return K;
    }();
    return Kind;
}

TfrmLabItemEditor::TfrmLabItemEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, LabItemRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(500, 210);
    const TKelvaRecordKind &Kind = LabItemRecordKind();
    edtName = AddLabelledEdit(*Kind.FindEditorField(LiNameField), this, 130, 12, 300, 118);
    cbxMapValue = AddLabelledChoice(*Kind.FindEditorField(QStringLiteral("MAPVALUE")), this, 40);
    cbxMapValue->setGeometry(130, 40, 200, 21);
    edtLOINC =
        AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("LOINC")), this, 130, 68, 140, 118);
    grpActive = new QGroupBox(LiText("Active Status"), this);
    grpActive->setGeometry(12, 100, 418, 56);
    auto *Layout = new QVBoxLayout(grpActive);
    chkInactive = KelvaAddressBook::NewFlagCheck(
        grpActive, dsrMain, QStringLiteral("READDEFINITIONINACTIVE"),
        LiText("This lab reading is inactive.  Do not show in selection lists."), 0,
        [this] { SetModified(true); });
    Layout->addWidget(chkInactive);
}

TfrmLabItemEditor::~TfrmLabItemEditor() = default;

void TfrmLabItemEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                               bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, LabItemRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmLabItemEditor::DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue) {
    // A lab item and a vital item are the same kind of record, so the delete is shared and cannot
    // drift apart.
    TfrmVitalItemEditor::DoDelete(Self, PKValue);
}

void TfrmLabItemEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    const TReadDefConsts &Consts = *ReadDefConsts();
    const auto Set = [this](const char *Field, const QString &Value) {
        tblMain->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    // This type is what makes the row a lab definition. The form has no control for it, so it has
    // to be set here.
    Set("READDEFINITIONTYPE", Consts.DefTypes.Lab->ID);
    Set("READDATATYPE", Consts.DataTypes.Numeric->ID);
    Set("CRITERIASEX", Consts.CriteriaSex.All->ID);
    Set("READDEFINITIONINACTIVE", QStringLiteral("F"));
    Set("AUTOCALC", QStringLiteral("F"));
    // Blank is the code of the first choice, so a new item starts without a mapping.
    Set("MAPVALUE", QString());
    tblMain->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(0);
    // Run after the flag is written, since the box is brought in line with the row only when
    // asked.
    KelvaAddressBook::ShowFlagChecks(grpActive);
}

void TfrmLabItemEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    KelvaAddressBook::ShowFlagChecks(grpActive);
}

void TfrmLabItemEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Sends the row, and so must come before the count below is read.
    ApplyTableUpdates();
    // Changes the server has accepted leave the delta, so a count of 0 means the row was stored.
    // If anything is still pending, no message goes out and listeners do not reload a definition
    // that was not saved.
    if (tblMain->GetDelta()->Count() == 0)
        ReadDefMessages::Send(ReadDefMessages::DefinitionSaved, PKValue());
}
