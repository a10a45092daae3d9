/*
 * Keeps mailing addresses in an in-memory table, shows them in a grid and hands them to either a
 * sheet-label or a Dymo-label report. The grid, the edit form and the print loops all work on the
 * same table, memMain, and share its current row. Its two event handlers give new rows their key
 * and rebuild the displayed text at each post, so code that writes a row needs only the four
 * address fields. The radio buttons decide which option panel shows and, in Print, which report is
 * filled. Descendants can supply their own forms through the Need methods.
 */
#include "uZOLTAddressLabelOptions.h"

#include "uZOLTAddressLabel.h"
#include "uZOLTAddressLabelOptionsEditor.h"
#include "uZOLTDymoAddressLabel.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTAddressLabelOptions, TfrmZOLTReportOptions)

namespace {

// The context string is the key for looking up translations; changing it detaches the texts
// already translated under it.
QString LabelOptionsText(const char *Text) {
    return QCoreApplication::translate("uZOLTAddressLabelOptions", Text);
}

// Radio buttons exclude one another among siblings, so Parent decides the group: the sheet sizes
// under pnlFullSheet, the Dymo sizes under pnlDymo and the printer kinds under boxOptions each
// keep their own choice.
QRadioButton *NewRadio(QWidget *Parent, QLayout *Layout, const char *Name, const char *Caption) {
    auto *Button = new QRadioButton(LabelOptionsText(Caption), Parent);
    Button->setObjectName(QLatin1String(Name));
    Layout->addWidget(Button);
    return Button;
}

} // namespace

TfrmZOLTAddressLabelOptions::TfrmZOLTAddressLabelOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetFormName(QStringLiteral("frmZOLTAddressLabelOptions"));
    SetCaption(LabelOptionsText("Mailing Labels - Dymo Label Printer"));
    SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));

    memMain = new TMemDataSet(this);
    memMain->SetName(QStringLiteral("memMain"));
    // AddAddress, CopyAddress and the BeforePost handler find these fields by name, so a renamed
    // field has to change there too.
    for (const char *Name : {"Name", "Street", "Street2", "CSZ"})
        memMain->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
    memMain->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftString, 32);
    memMain->FieldDefs().Add(QStringLiteral("Full"), TFieldType::ftMemo);
    // Runs after the last definition is added, because it makes one field for each definition
    // present at this point.
    for (const TFieldDef &Def : memMain->FieldDefs())
        memMain->AddField(Def.Name, Def.DataType, Def.Size);
    // The grid identifies rows by ID, so each new row gets a fresh one; the same address entered
    // twice stays two separate rows.
    memMain->OnNewRecord = [](TDataSet *Data) {
        Data->FieldByName(QStringLiteral("ID"))->SetAsString(ZOLTLib::CreateGUIDAsString(true));
    };
    // Composes the grid's multi-line text from the fields being posted. With Name "A", Street "1
    // Elm", no Street2 and CSZ "B" it gives three lines: A, 1 Elm, B. Only an empty Street2 drops
    // its line; an empty Name or Street leaves a blank one.
    memMain->BeforePost = [](TDataSet *Data) {
        const auto Value = [Data](const char *Name) {
            return Data->FieldByName(QLatin1String(Name))->AsString();
        };
        const QString Break = QStringLiteral("\r\n");
        QString Full = Value("Name") + Break + Value("Street") + Break;
        if (!Value("Street2").isEmpty())
            Full += Value("Street2") + Break;
        Full += Value("CSZ");
        Data->FieldByName(QStringLiteral("Full"))->SetAsString(Full);
    };
    dsrMain = new TDataSource(this);
    dsrMain->SetName(QStringLiteral("dsrMain"));
    dsrMain->SetDataSet(memMain);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    boxOptions = new QGroupBox(LabelOptionsText("Label Options"), Client);
    boxOptions->setObjectName(QStringLiteral("boxOptions"));
    auto *OptionsLayout = new QVBoxLayout(boxOptions);
    auto *Kinds = new QHBoxLayout;
    OptionsLayout->addLayout(Kinds);
    rdoFullSheet = NewRadio(boxOptions, Kinds, "rdoFullSheet", "Full Sheet");
    rdoDymo = NewRadio(boxOptions, Kinds, "rdoDymo", "Dymo Label Printer");
    rdoFullSheet->setChecked(true);
    pnlFullSheet = new QWidget(boxOptions);
    pnlFullSheet->setObjectName(QStringLiteral("pnlFullSheet"));
    auto *SheetLayout = new QHBoxLayout(pnlFullSheet);
    rdo5160 = NewRadio(pnlFullSheet, SheetLayout, "rdo5160", "Avery 5160");
    rdo5161 = NewRadio(pnlFullSheet, SheetLayout, "rdo5161", "Avery 5161");
    rdo5162 = NewRadio(pnlFullSheet, SheetLayout, "rdo5162", "Avery 5162");
    rdo5160->setChecked(true);
    OptionsLayout->addWidget(pnlFullSheet);
    pnlDymo = new QWidget(boxOptions);
    pnlDymo->setObjectName(QStringLiteral("pnlDymo"));
    auto *DymoLayout = new QHBoxLayout(pnlDymo);
    rdoSmallAddress =
        NewRadio(pnlDymo, DymoLayout, "rdoSmallAddress", "Small Address Label (30251)");
    rdoLargeAddress =
        NewRadio(pnlDymo, DymoLayout, "rdoLargeAddress", "Large Address Label (30256)");
    rdoSmallAddress->setChecked(true);
    OptionsLayout->addWidget(pnlDymo);
    chkReturn =
        new QCheckBox(LabelOptionsText("Print Return Address Label for Each Label"), boxOptions);
    chkReturn->setObjectName(QStringLiteral("chkReturn"));
    OptionsLayout->addWidget(chkReturn);
    ClientLayout->addWidget(boxOptions);

    boxLabels = new QGroupBox(LabelOptionsText("Labels"), Client);
    boxLabels->setObjectName(QStringLiteral("boxLabels"));
    auto *LabelsLayout = new QVBoxLayout(boxLabels);
    grdMain = new TdxDBGrid(this);
    grdMain->SetName(QStringLiteral("grdMain"));
    grdMain->setParent(boxLabels);
    grdMain->SetKeyFieldName(QStringLiteral("ID"));
    grdMain->SetOptions(grdMain->Options() | DBGridOption(TDBGridOption::gopRowSelect));
    TDBGridColumn *Column = grdMain->CreateColumn(QStringLiteral("Full"));
    Column->SetCaption(LabelOptionsText("Addresses"));
    grdMain->SetDataSource(dsrMain);
    grdMain->OnDblClick = [this](TObject *) { btnEditClick(); };
    LabelsLayout->addWidget(grdMain);
    ClientLayout->addWidget(boxLabels, 1);

    // A change of choice toggles two buttons, so the handler runs twice. It works from the current
    // check state and not from the sender, so both runs end in the same layout.
    for (QRadioButton *Button : {rdoFullSheet, rdoDymo})
        connect(Button, &QRadioButton::toggled, this,
                [this] { Guarded([&] { rdoFullSheetClick(); }); });
    for (QRadioButton *Button : {rdoSmallAddress, rdoLargeAddress})
        connect(Button, &QRadioButton::toggled, this,
                [this] { Guarded([&] { rdoSmallAddressClick(); }); });
    // The default buttons were checked before the signals were connected, so the first layout has
    // to be set by hand.
    rdoFullSheetClick();
    // Comes after the fields and event handlers are in place; AddAddress can append once the table
    // exists.
    memMain->CreateDataSet();
}

TfrmZOLTAddressLabelOptions::~TfrmZOLTAddressLabelOptions() = default;

TfrmZOLTAddressLabel *TfrmZOLTAddressLabelOptions::NeedAddressLabel() {
    return nullptr;
}

TfrmZOLTDymoAddressLabel *TfrmZOLTAddressLabelOptions::NeedDymoAddressLabel() {
    return nullptr;
}

TfrmZOLTAddressLabelOptionsEditor *TfrmZOLTAddressLabelOptions::NeedAddressLabelOptionsEditor() {
    return nullptr;
}

// Leaves all four strings untouched, so Print goes on with what the report's options already hold.
void TfrmZOLTAddressLabelOptions::NeedReturnAddress(QString &, QString &, QString &, QString &) {}

void TfrmZOLTAddressLabelOptions::rdoFullSheetClick() {
    const bool Dymo = rdoDymo->isChecked();
    pnlDymo->setVisible(Dymo);
    chkReturn->setVisible(Dymo);
    pnlFullSheet->setVisible(!Dymo);
    // Tests isHidden, not isVisible: during construction the window isn't shown yet, and isVisible
    // would be false even for a panel that has been switched on.
    if (!pnlDymo->isHidden())
        rdoSmallAddressClick();
}

// Disabling the box doesn't clear its check mark, which comes back into force when the small label
// is chosen again. Print therefore tests both the enabled and the checked state.
void TfrmZOLTAddressLabelOptions::rdoSmallAddressClick() {
    chkReturn->setEnabled(rdoSmallAddress->isChecked());
}

// Sets neither ID nor Full: Append fills the first through OnNewRecord, Post the second through
// BeforePost.
void TfrmZOLTAddressLabelOptions::AddAddress(const QString &AName, const QString &Street,
                                             const QString &Street2, const QString &CSZ) {
    memMain->Append();
    memMain->FieldByName(QStringLiteral("Name"))->SetAsString(AName);
    memMain->FieldByName(QStringLiteral("Street"))->SetAsString(Street);
    memMain->FieldByName(QStringLiteral("Street2"))->SetAsString(Street2);
    memMain->FieldByName(QStringLiteral("CSZ"))->SetAsString(CSZ);
    memMain->Post();
}

bool TfrmZOLTAddressLabelOptions::CheckValidity() {
    // When the base check fails, its result stands and the test for addresses isn't reached.
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (memMain->RecordCount() > 0)
        return true;
    IssueAtControl(grdMain, LabelOptionsText("Problem"),
                   LabelOptionsText("There are no addresses entered to print.  You must enter at "
                                    "least one address to print a label."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

// Nothing to open here for memMain, since the constructor has already created it.
void TfrmZOLTAddressLabelOptions::OpenDataSets() {
    TfrmZOLTReportOptions::OpenDataSets();
}

// Copies the current row of memMain and doesn't move it, so the caller does the stepping. ID and
// Full stay behind, as they serve only the grid.
void TfrmZOLTAddressLabelOptions::CopyAddress(TMemDataSet *To) const {
    To->Append();
    for (const char *Name : {"Name", "Street", "Street2", "CSZ"})
        To->FieldByName(QLatin1String(Name))
            ->SetAsString(memMain->FieldByName(QLatin1String(Name))->AsString());
    To->Post();
}

void TfrmZOLTAddressLabelOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (rdoFullSheet->isChecked()) {
        TfrmZOLTAddressLabel *Labels = NeedAddressLabel();
        // The application owns the new form, so its lifetime isn't tied to this window.
        if (!Labels)
            Labels = TfrmZOLTForm::Create<TfrmZOLTAddressLabel>(&Application());
        TAddressLabelOptions *Options = Labels->Options();
        Options->LabelSize = rdo5162->isChecked()   ? TAddressLabelSize::als5162
                             : rdo5161->isChecked() ? TAddressLabelSize::als5161
                                                    : TAddressLabelSize::als5160;
        Options->Preview = Preview;
        // Printing begins at the first position of the first sheet. The copy count isn't set here;
        // at its default of 0 each address prints once.
        Options->StartCol = 0;
        Options->StartRow = 0;
        // Walking the table moves the row that the grid shares, so the selection the user had
        // before printing isn't kept.
        for (memMain->First(); !memMain->Eof(); memMain->Next())
            CopyAddress(Labels->memMain);
        Labels->AddressLabel();
        return;
    }
    TfrmZOLTDymoAddressLabel *Labels = NeedDymoAddressLabel();
    if (!Labels)
        Labels = TfrmZOLTForm::Create<TfrmZOLTDymoAddressLabel>(&Application());
    TDymoLabelOptions *Options = Labels->Options();
    Options->Preview = Preview;
    Options->LabelSize = rdoSmallAddress->isChecked() ? TDymoLabelSize::dlsAddress30251
                                                      : TDymoLabelSize::dlsLargeAddress30256;
    // Has to come before the loop, which reads the return address back from the options for every
    // row it adds.
    NeedReturnAddress(Options->ReturnName, Options->ReturnStreet, Options->ReturnStreet2,
                      Options->ReturnCSZ);
    const bool Return = chkReturn->isEnabled() && chkReturn->isChecked();
    for (memMain->First(); !memMain->Eof(); memMain->Next()) {
        CopyAddress(Labels->memMain);
        // The return address goes in as a row of its own behind each address: A and B become A,
        // return, B, return. The values are matched to the fields by position, so they keep the
        // order Name, Street, Street2, CSZ.
        if (Return) {
            Labels->memMain->AppendRecord({Options->ReturnName, Options->ReturnStreet,
                                           Options->ReturnStreet2, Options->ReturnCSZ});
        }
    }
    Labels->DymoLabel();
}

// Also reached by a double click in the grid, which can happen with no rows; there is then nothing
// to edit.
void TfrmZOLTAddressLabelOptions::btnEditClick() {
    if (memMain->RecordCount() == 0)
        return;
    TfrmZOLTAddressLabelOptionsEditor *Editor = NeedAddressLabelOptionsEditor();
    if (!Editor)
        Editor = TfrmZOLTForm::CreateMDI<TfrmZOLTAddressLabelOptionsEditor>(this);
    Editor->Edit(this);
}

// Needs no test for an empty table, unlike btnEditClick, because it adds a row.
void TfrmZOLTAddressLabelOptions::btnManualClick() {
    TfrmZOLTAddressLabelOptionsEditor *Editor = NeedAddressLabelOptionsEditor();
    if (!Editor)
        Editor = TfrmZOLTForm::CreateMDI<TfrmZOLTAddressLabelOptionsEditor>(this);
    Editor->Add(this);
}

// Removes the current row without asking; with an empty table it does nothing.
void TfrmZOLTAddressLabelOptions::btnDeleteClick() {
    if (memMain->RecordCount() > 0)
        memMain->Delete();
}
