/*
 * Edits a single address through data-bound fields that write straight into the options window's
 * table. The base editor drives the steps: the data set is chosen in CheckDatasetDataSource, and
 * SaveChanges posts the row, which also makes that table rebuild its display text.
 */
#include "uZOLTAddressLabelOptionsEditor.h"

#include "uZOLTAddressLabelOptions.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"

#include <QCoreApplication>
#include <QFormLayout>

KV_DEFINE_CLASS(TfrmZOLTAddressLabelOptionsEditor, TfrmZOLTEditor)
KV_DEFINE_CLASS(TfrmAddressLabelOptionsEditor, TfrmZOLTAddressLabelOptionsEditor)

namespace {
QString LabelEditorText(const char *Text) {
    return QCoreApplication::translate("uZOLTAddressLabelOptionsEditor", Text);
}
} // namespace

// The second argument of each NewDBEdit names a field of the options window's memMain and must
// match it.
TfrmZOLTAddressLabelOptionsEditor::TfrmZOLTAddressLabelOptionsEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    edtName = NewDBEdit(QStringLiteral("edtName"), QStringLiteral("Name"));
    edtStreet = NewDBEdit(QStringLiteral("edtStreet"), QStringLiteral("Street"));
    edtStreet2 = NewDBEdit(QStringLiteral("edtStreet2"), QStringLiteral("Street2"));
    edtCSZ = NewDBEdit(QStringLiteral("edtCSZ"), QStringLiteral("CSZ"));
    Layout->addRow(LabelEditorText("Name"), edtName);
    Layout->addRow(LabelEditorText("Street (Line 1)"), edtStreet);
    Layout->addRow(LabelEditorText("Street (Line 2)"), edtStreet2);
    Layout->addRow(LabelEditorText("City, State, Zip"), edtCSZ);
}

TfrmZOLTAddressLabelOptionsEditor::~TfrmZOLTAddressLabelOptionsEditor() = default;

void TfrmZOLTAddressLabelOptionsEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    // With a parent of another type the cast gives null, and the base's choice of data set stands.
    if (auto *Options = dynamic_cast<TfrmZOLTAddressLabelOptions *>(ParentForm()))
        UseDataSet(Options->memMain);
}

void TfrmZOLTAddressLabelOptionsEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Data = dsrMain->DataSet();
    // Only a row being edited or inserted has something to post; a row merely viewed is left
    // alone.
    if (Data &&
        (Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert))
        Data->Post();
}

// Replaces two of the base's texts after the base has run; for other kinds the base's text
// remains.
void TfrmZOLTAddressLabelOptionsEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = LabelEditorText("Item");
    else if (Kind == 4)
        Text = LabelEditorText("item");
}

// Differs from its base only in the help context.
TfrmAddressLabelOptionsEditor::TfrmAddressLabelOptionsEditor(TComponent *AOwner)
    : TfrmZOLTAddressLabelOptionsEditor(AOwner) {
    SetHelpContext(1312);
}

TfrmAddressLabelOptionsEditor::~TfrmAddressLabelOptionsEditor() = default;
