/*
 * Edits a row of a caller's dataset through a provider (dspMain) and a client copy (cdsMain). Add
 * and Edit attach the caller's dataset; NewRecord or PrepareToEdit then opens the copy while a
 * filter on the key field narrows what it can read. Filter saves the caller's state and Unfilter
 * puts it back, so the two have to be paired on success and on failure alike. FormClose detaches
 * the dataset again.
 */
#include "uZOLTEditorSADataset.h"

#include "uZOLTEditor.h"
#include "uZOLTSelectDataHandler.h"

#include "KelButton.h"

#include "UI/Controls.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

KV_DEFINE_CLASS(TfrmZOLTEditorSADataset, TfrmZOLTEditorSA)

TfrmZOLTEditorSADataset::TfrmZOLTEditorSADataset(TComponent *AOwner)
    : TfrmZOLTEditorSA(AOwner) {
    dspMain = new TDataSetProvider(this);
    dspMain->SetName(QStringLiteral("dspMain"));
    // Changes are resolved through the caller's dataset itself instead of by SQL, and the row is
    // found by its key fields alone.
    dspMain->SetResolveToDataSet(true);
    dspMain->SetOptions(ProviderOption(TProviderOption::poNoReset) |
                        ProviderOption(TProviderOption::poUseQuoteChar));
    dspMain->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    ZOLTEditorNewClientData(this, cdsMain, dsrMain);
    bbnHelp->OnClick = [this](TObject *Sender) { bbnHelpClick(Sender); };
}

TfrmZOLTEditorSADataset::~TfrmZOLTEditorSADataset() = default;

TDataSet *TfrmZOLTEditorSADataset::Caller() const {
    TDataSet *Data = dspMain->DataSet();
    if (!Data)
        throw Exception(FormClassName(this) + QStringLiteral(": dspMain has no dataset!"));
    return Data;
}

bool TfrmZOLTEditorSADataset::Add(TDataSet *Dataset, QWidget *AParentForm) {
    dspMain->SetDataSet(Dataset);
    FilterAdd();
    // The copy of no row is read under the filter and the window shown only after the caller's
    // dataset is back: a modal window saved and closed while still filtered would leave the
    // caller filtered to no row with its controls disabled.
    const bool Show = AutoShowForm;
    AutoShowForm = false;
    try {
        TfrmZOLTEditorSA::Add(AParentForm);
    } catch (...) {
        AutoShowForm = Show;
        Unfilter();
        throw;
    }
    AutoShowForm = Show;
    Unfilter();
    return Show ? ClassFormShow() : false;
}

bool TfrmZOLTEditorSADataset::Edit(TDataSet *Dataset, QWidget *AParentForm) {
    dspMain->SetDataSet(Dataset);
    return TfrmZOLTEditorSA::Edit(AParentForm);
}

void TfrmZOLTEditorSADataset::NewRecord() {
    if (!cdsMain->Active())
        cdsMain->Open();
    cdsMain->Append();
    OpenDatasets();
    SelectDataHandler()->GetData();
}

void TfrmZOLTEditorSADataset::PrepareToEdit(QWidget *AParentForm) {
    TfrmZOLTEditorSA::PrepareToEdit(AParentForm);
    FilterEdit();
    try {
        // An already open copy would keep its old row; closing it first makes it read again under
        // the filter.
        cdsMain->Close();
        cdsMain->Open();
    } catch (...) {
        Unfilter();
        throw;
    }
    Unfilter();
    OpenDatasets();
    SelectDataHandler()->GetData();
    PrepareEditFields();
}

void TfrmZOLTEditorSADataset::FormClose(TObject *Sender, TCloseAction &Action) {
    dspMain->SetDataSet(nullptr);
    TfrmZOLTEditorSA::FormClose(Sender, Action);
}

void TfrmZOLTEditorSADataset::FilterAdd() {
    Filter(false);
}

void TfrmZOLTEditorSADataset::FilterEdit() {
    Filter(true);
}

void TfrmZOLTEditorSADataset::Filter(bool ForEdit) {
    // Every check throws before the dataset is touched, so a failure here leaves nothing for
    // Unfilter to undo.
    TDataSet *Data = Caller();
    const QString KeyField = GetKeyField();
    TField *Key = Data->FindField(KeyField);
    if (!Key)
        throw Exception(QStringLiteral("Keyfield not found: ") + KeyField);
    if (ForEdit && Data->Eof())
        throw Exception(QStringLiteral("At dataset EOF"));
    const TZOLTEditorKeyKind Kind = ZOLTEditorKeyKindOf(Data, KeyField);
    if (Kind == TZOLTEditorKeyKind::ekOther)
        throw Exception(QStringLiteral("Unsupported field type on field: ") + KeyField);

    // The key is read before the filter moves the cursor, because Unfilter uses it to find the row
    // again.
    FOldFilter = Data->Filter();
    FOldFiltered = Data->Filtered();
    FKeyValueSelectedPreUnfilter = Key->Value();
    FFilterSaved = true;
    FFilteredDataset = Data;
    if (Data->Filtered())
        Data->SetFiltered(false);
    Data->DisableControls();
    // A string key O'Brien becomes 'O''Brien', with its quote doubled to keep the expression
    // whole. For a new row an integer key is compared with -1, which relies on no stored row
    // having that key.
    QString Value;
    if (Kind == TZOLTEditorKeyKind::ekString)
        Value = ForEdit ? QLatin1Char('\'') +
                              VarToStr(FKeyValueSelectedPreUnfilter)
                                  .replace(QLatin1Char('\''), QLatin1String("''")) +
                              QLatin1Char('\'')
                        : QStringLiteral("''");
    else
        Value = ForEdit ? QString::number(qlonglong(FKeyValueSelectedPreUnfilter.AsInt64()))
                        : QStringLiteral("-1");
    Data->SetFilter(KeyField + QLatin1Char('=') + Value);
    Data->SetFiltered(true);
}

void TfrmZOLTEditorSADataset::Unfilter() {
    if (!FFilterSaved)
        return;
    // Cleared first, so that a second call returns at once.
    FFilterSaved = false;
    // The filtered dataset itself: closing the editor (a refused permission does) clears the
    // provider's.
    TDataSet *Data = FFilteredDataset;
    FFilteredDataset = nullptr;
    if (!Data)
        return;
    // The old expression and flag go back before Locate, since the saved row may not pass the
    // editor's filter. A null key, as in an empty dataset, leaves the position alone. Controls are
    // enabled last and so show just the final row.
    Data->SetFiltered(false);
    Data->SetFilter(FOldFilter);
    Data->SetFiltered(FOldFiltered);
    if (!VarIsNull(FKeyValueSelectedPreUnfilter) && !VarIsClear(FKeyValueSelectedPreUnfilter))
        Data->Locate(GetKeyField(), FKeyValueSelectedPreUnfilter);
    Data->EnableControls();
}

void TfrmZOLTEditorSADataset::dsrMainStateChange(TObject *Sender) {
    ZOLTEditorDataSourceStateChange(this, Sender);
}

void TfrmZOLTEditorSADataset::bbnHelpClick(TObject *) {
    if (HelpContext() > 0)
        ShowHelpContext(HelpContext());
}
