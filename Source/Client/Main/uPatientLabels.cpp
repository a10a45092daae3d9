/*
 * Prints three kinds of label sheets: patient folder labels, mailing labels and the office's
 * return address. An options window creates a report, fills its option set and, for the two person
 * reports, copies the selected people into the report's table before printing. All three reports
 * share TLabelSequence: blank bands are fed up to the chosen start position, then the real labels
 * follow. The sequence must therefore be started before each print, and the texts stay disabled
 * until the first real label. The registrar at the end connects the windows to their report items
 * and to data mining.
 */
#include "uPatientLabels.h"
#include "uMainReports.h"

#include "uDataMining.h"
#include "uFramePatientMultiSelect.h"
#include "uKelvaConfig.h"
#include "uPatientData.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"

#include "KelStatus.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/SysUtils.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

KV_DEFINE_CLASS(TfrmPatientFolderLabels, TfrmZOLTReport)
KV_DEFINE_CLASS(TfrmPersonLabelsOptions, TfrmZOLTReportOptions)
KV_DEFINE_CLASS(TfrmPatientFolderLabelsOptions, TfrmPersonLabelsOptions)
KV_DEFINE_CLASS(TfrmPatientMailingLabels, TfrmClassReport)
KV_DEFINE_CLASS(TfrmPatientMailingLabelsOptions, TfrmPersonLabelsOptions)
KV_DEFINE_CLASS(TfrmReturnAddressLabels, TfrmZOLTReport)
KV_DEFINE_CLASS(TfrmReturnAddressLabelsOptions, TfrmZOLTReportOptions)

namespace {

QString PlText(const char *Source) {
    return QCoreApplication::translate("uPatientLabels", Source);
}

// ---- sheets and bands

void LayOutSheet(TQuickRep *Report, TQRBand *Band, const TLabelSheet &Sheet) {
    TQRPage *Page = Report->Page();
    Page->SetPaperSize(TQRPaperSize::Letter);
    Page->SetOrientation(TPrinterOrientation::poPortrait);
    // Half an inch at top and bottom leaves 10 of a Letter page's 11 inches for the rows: 10 of
    // 1.0, 20 of 0.5 or 15 of 0.666, which make 9.99. A larger margin or label height would push
    // the last row off its column.
    Page->TopMargin = Page->BottomMargin = 0.5;
    Page->LeftMargin = Page->RightMargin = Sheet.SideMargin;
    Page->Columns = Sheet.Columns;
    Page->ColumnSpace = Sheet.ColumnGap;
    Band->Height = Sheet.LabelHeight;
}

TQRBand *NewLabelBand(TQuickRep *Report, const TLabelSheet &Sheet) {
    auto *Band = new TQRBand(Report);
    Band->SetName(QStringLiteral("bndDetail"));
    Band->BandType = TQRBandType::rbDetail;
    LayOutSheet(Report, Band, Sheet);
    return Band;
}

TQRLabel *NewLabelText(TQRBand *Band, const char *Name, double Left, double Top, double Width,
                       double FontSize, const QString &Caption = QString(),
                       TAlignment Alignment = TAlignment::taLeftJustify) {
    auto *Text = new TQRLabel(Band);
    Text->SetName(QLatin1String(Name));
    Text->Left = Left;
    Text->Top = Top;
    Text->Width = Width;
    // In inches: the point size divided by 72, plus a fifth for line spacing. 10 points give about
    // 0.167 and 8 points about 0.133.
    Text->Height = FontSize / 60.0;
    Text->Font()->SetName(QStringLiteral("Arial"));
    Text->Font()->SetSize(FontSize);
    Text->Caption = Caption;
    Text->Alignment = Alignment;
    // Disabled from the start, so the blank labels ahead of the start position print nothing. The
    // reports enable their texts at the first real label.
    Text->Enabled = false;
    return Text;
}

// The people's table of the two person label reports.
TMemDataSet *NewPersonTable(TComponent *Owner) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(QStringLiteral("cdsReport"));
    Table->AddField(QStringLiteral("PatientID"), TFieldType::ftInteger);
    // Both Print methods cut the name to these 50 characters before they append it; a change of
    // the size has to be made there too.
    Table->AddField(QStringLiteral("FullName"), TFieldType::ftString, 50);
    Table->CreateDataSet();
    return Table;
}

// The need-data step of a person label report: blank labels first, then each person
// PerPerson times; OnFirst runs when the first real label comes.
void NeedPersonLabel(TLabelSequence &Sequence, TDataSet &Data, int PerPerson,
                     const std::function<void()> &OnFirst, bool &MoreData) {
    // Until the start position is reached, each call feeds one blank band. The call that reaches
    // it goes to the first person and returns without advancing, so that person is not skipped.
    if (!Sequence.Real()) {
        if (Sequence.NextIsReal()) {
            OnFirst();
            Data.First();
            // With an empty table the report ends here, after the blank labels.
            MoreData = !Data.Eof();
        } else {
            MoreData = true;
        }
        return;
    }
    // With PerPerson 2 and the people A and B, the first real label is A with LabelCount 1. The
    // next call raises it to 2 and stays on A, the third sets it back to 1 and moves to B, which
    // gives A, A, B, B.
    if (Sequence.LabelCount < PerPerson) {
        ++Sequence.LabelCount;
    } else {
        Sequence.LabelCount = 1;
        Data.Next();
    }
    // Tested after the move, so the report ends on the call that follows the last person's last
    // copy.
    MoreData = !Data.Eof();
}

// ---- options windows

// A spin box of Min..Max with Value.
QSpinBox *NewSpin(QWidget *Parent, const char *Name, int Max, int Value) {
    auto *Spin = new QSpinBox(Parent);
    Spin->setObjectName(QLatin1String(Name));
    // The range is set before the value because QSpinBox limits a value to the range in force. The
    // lower bound is fixed at 1, which suits positions and counts alike.
    Spin->setRange(1, Max);
    Spin->setValue(Value);
    return Spin;
}

// The sheet's fixed description.
QGroupBox *NewLabelInformation(QWidget *Parent, const QString &Avery, const QString &Size,
                               const QString &Count) {
    auto *Group = new QGroupBox(PlText("Label Information"), Parent);
    auto *Form = new QFormLayout(Group);
    Form->addRow(PlText("Avery Numbers"), new QLabel(Avery, Group));
    Form->addRow(PlText("Label Size"), new QLabel(Size, Group));
    Form->addRow(PlText("Number of Labels"), new QLabel(Count, Group));
    return Group;
}

// "Start Position": Column, Row and, when Number is asked for, "Number of Labels".
QGroupBox *NewStartPosition(QWidget *Parent, QSpinBox *&Column, int Columns, QSpinBox *&Row,
                            int Rows, QSpinBox **Number, int NumberMax) {
    auto *Group = new QGroupBox(PlText("Start Position"), Parent);
    auto *Form = new QFormLayout(Group);
    // The new spin boxes are handed back through the caller's own pointers; the group box owns
    // them as their parent.
    Column = NewSpin(Group, "speColumn", Columns, 1);
    Row = NewSpin(Group, "speRow", Rows, 1);
    Form->addRow(PlText("Column"), Column);
    Form->addRow(PlText("Row"), Row);
    // A null Number leaves the count out and NumberMax unused. The return-address window does this
    // because it has a count box of its own, with a higher limit.
    if (Number) {
        *Number = NewSpin(Group, "speNumber", NumberMax, 1);
        Form->addRow(PlText("Number of Labels"), *Number);
    }
    return Group;
}

// The criteria column left of the side bar.
QVBoxLayout *NewCriteria(TfrmZOLTReportOptions *Form, int Width, int Height) {
    auto *Panel = new QWidget(Form);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, Width, Height);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    // Only enlarges the window. The 140 leave room for the side bar, the 16 are the offset of 8
    // above and the same below: a panel of 470 by 520 needs at least 610 by 536.
    Form->resize(std::max(Form->width(), Width + 140), std::max(Form->height(), Height + 16));
    // Callers get back to the panel through the layout's parentWidget().
    return Layout;
}

// Caption, help, permission and the buttons of the label windows.
void SetUpLabelOptions(TfrmZOLTReportOptions *Form, const QString &Caption, int Help,
                       const QString &Permission) {
    Form->SetCaption(Caption);
    Form->SetHelpContext(Help);
    Form->ZOLTReportOptionsOptions->SetPermission(Permission);
    Form->SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));
}

TKelStatus *NewReportStatus(TComponent *Owner) {
    auto *Status = new TKelStatus(Owner);
    Status->SetName(QStringLiteral("stsReport"));
    Status->SetFormCaption(PlText("Processing"));
    Status->SetStatusMessage(PlText("Please wait..."));
    Status->SetWaitWhenFinished(false);
    Status->SetAbortButton(false);
    return Status;
}

// Each name looked up here has been added with AddConfigItem in a constructor before. A new
// setting needs both places.
TZOLTDataListItem *SettingItem(TKelvaConfig &Settings, const char *Name) {
    return Settings.LookUp(QLatin1String(Name));
}

int IntSetting(TKelvaConfig &Settings, const char *Name) {
    return SettingItem(Settings, Name)->AsInteger();
}

// Every row of the selection frame through Copy, in list order; the list keeps its row.
void EachSelectedRow(TfraPatientMultiSelect *Frame, const std::function<void(TDataSet &)> &Copy) {
    TDataSet *List = Frame->memList;
    // The loop moves through the very list the window shows. The bookmark brings the user's row
    // back afterwards, and the controls are detached meanwhile so that they do not follow each
    // step.
    const TBookmark Mark = List->GetBookmark();
    List->DisableControls();
    for (List->First(); !List->Eof(); List->Next())
        Copy(*List);
    List->GotoBookmark(Mark);
    List->EnableControls();
}

bool NoPersonSelected(TfraPatientMultiSelect *Frame) {
    return Frame->memList->RecordCount() == 0;
}

QString FieldText(TDataSet *Data, const char *Name) {
    return Data->FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// ---- sheets

const TLabelSheet &FolderLabelSheet() {
    // The sheet's 15 rows of 2/3 in fill the 10 in between the margins; on pages measured in
    // thousandths 0.667 would push the 15th row into the next column.
    static const TLabelSheet Sheet{2, 15, 0.666, 0.53, 0.56};
    return Sheet;
}

const TLabelSheet &MailingLabelSheet() {
    // Ten rows of 1.0 fill the 10 inches between the margins. Across, 8.5 less two margins of 0.19
    // and two gaps of 0.12 leaves 7.88, or about 2.63 for each of the three labels.
    static const TLabelSheet Sheet{3, 10, 1.0, 0.19, 0.12};
    return Sheet;
}

const TLabelSheet &ReturnAddressLabelSheet() {
    // Twenty rows of 0.5 fill the 10 inches. Across, 8.5 less two margins of 0.28 and three gaps
    // of 0.31 leaves 7.01, or about 1.75 for each of the four labels.
    static const TLabelSheet Sheet{4, 20, 0.5, 0.28, 0.31};
    return Sheet;
}

// Must run before each print, since it also clears what an earlier run left behind. Labels are
// counted down a column before the next one begins: column 2, row 3 on a sheet of 15 rows gives 3
// + 1 * 15 = 18, so 17 blanks come first and the 18th label is real. Column 1, row 1 gives 1 and
// no blanks.
void TLabelSequence::Start(int StartCol, int StartRow, int Rows) {
    Count = 0;
    LabelCount = 0;
    Flag = false;
    FStart = StartRow + (StartCol - 1) * Rows;
}

// Called once for each band until it returns true; the callers then stop calling it.
bool TLabelSequence::NextIsReal() {
    ++Count;
    if (Count < FStart)
        return false;
    Flag = true;
    // Count changes its meaning here. So far it counted positions on the sheet, from now on real
    // labels, this one being the first. The return-address report goes on counting with it, while
    // the person reports use LabelCount.
    Count = 1;
    LabelCount = 1;
    return true;
}

// ---- folder labels

TfrmPatientFolderLabels::TfrmPatientFolderLabels(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , FOptions(std::make_unique<TPatientFolderLabelOptionSet>()) {
    LoggingName = PlText("Patient Folder Labels");
    qrpReport->ReportTitle = PlText("Patient Folder Labels");
    qrpReport->PrintIfEmpty = true;
    cdsReport = NewPersonTable(this);
    datPatientData = new TdatPatientData(this);
    bndDetail = NewLabelBand(qrpReport, FolderLabelSheet());
    // The two lines of text, in inches from the label's top edge.
    constexpr double Line1 = 1.0 / 6;
    constexpr double Line2 = 1.0 / 3;
    lblID = NewLabelText(bndDetail, "lblID", 1.0 / 12, Line1, 0.16, 8, PlText("ID"));
    txtID = NewLabelText(bndDetail, "txtID", 0.25, Line1, 0.49, 8);
    // Right-justified, so the caption ends just before its value: 0.75 + 0.385 = 1.135, and the
    // value starts at 1.167. The phone caption further on follows the same pattern.
    lblDOB = NewLabelText(bndDetail, "lblDOB", 0.75, Line1, 0.385, 8, PlText("DOB"),
                          TAlignment::taRightJustify);
    txtDOB = NewLabelText(bndDetail, "txtDOB", 1.167, Line1, 0.8, 8);
    lblPhone = NewLabelText(bndDetail, "lblPhone", 2.0, Line1, 0.385, 8, PlText("Phone"),
                            TAlignment::taRightJustify);
    txtPhone = NewLabelText(bndDetail, "txtPhone", 2.417, Line1, 0.98, 8);
    lblPatient =
        NewLabelText(bndDetail, "lblPatient", 1.0 / 12, Line2, 0.49, 10, PlText("Patient"));
    txtPatient = NewLabelText(bndDetail, "txtPatient", 0.583, Line2, 2.635, 10);
    qrpReport->OnNeedData = [this](TObject *Sender, bool &MoreData) {
        qrpReportNeedData(Sender, MoreData);
    };
    bndDetail->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        bndDetailBeforePrint(Sender, Print);
    };
}

TfrmPatientFolderLabels::~TfrmPatientFolderLabels() = default;

// Copies the table's rows into memory, sorts them and writes them back. It reads FOptions->SortBy,
// so the options must be filled first, and it has to run before printing.
void TfrmPatientFolderLabels::SortReport() {
    struct TRow {
        int ID;
        QString Name;
    };
    std::vector<TRow> Rows;
    for (cdsReport->First(); !cdsReport->Eof(); cdsReport->Next())
        Rows.push_back({cdsReport->FieldByName(QStringLiteral("PatientID"))->AsInteger(),
                        FieldText(cdsReport, "FullName")});
    // Names are compared without regard to case. The sort is stable, so people with equal names
    // keep the order in which they were selected.
    if (FOptions->SortBy == TPatientFolderLabelSort::pflsPatientName)
        std::stable_sort(Rows.begin(), Rows.end(), [](const TRow &A, const TRow &B) {
            return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
        });
    else
        std::stable_sort(Rows.begin(), Rows.end(),
                         [](const TRow &A, const TRow &B) { return A.ID < B.ID; });
    cdsReport->EmptyDataSet();
    for (const TRow &Row : Rows)
        cdsReport->AppendRecord({Variant(Row.ID), Variant(Row.Name)});
    cdsReport->First();
}

void TfrmPatientFolderLabels::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    // Starts the sequence anew and switches the texts off again. Without this, a second run of the
    // same report would print the texts enabled by the first on its blank labels.
    FSequence.Start(FOptions->StartCol, FOptions->StartRow, FolderLabelSheet().Rows);
    for (TQRPrintable *Text : bndDetail->Printables())
        Text->Enabled = false;
}

// Runs once per print, at the first real label. A caption and its value are switched together, and
// the patient's name is printed whatever the options say.
void TfrmPatientFolderLabels::EnableTexts() {
    lblPatient->Enabled = txtPatient->Enabled = true;
    lblID->Enabled = txtID->Enabled = FOptions->PrintPatientID;
    lblDOB->Enabled = txtDOB->Enabled = FOptions->PrintBirthDate;
    lblPhone->Enabled = txtPhone->Enabled = FOptions->PrintPhoneNumber;
}

void TfrmPatientFolderLabels::qrpReportNeedData(TObject *, bool &MoreData) {
    NeedPersonLabel(
        FSequence, *cdsReport, FOptions->NumberPerPatient, [this] { EnableTexts(); }, MoreData);
}

void TfrmPatientFolderLabels::bndDetailBeforePrint(TQRCustomBand *, bool &) {
    // Blank labels come through here too. The table is not yet placed on a person for printing
    // then, so nothing is looked up.
    if (!FSequence.Real())
        return;
    const int PatientID = cdsReport->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    txtID->Caption = QString::number(PatientID);
    txtPatient->Caption = FieldText(cdsReport, "FullName");
    // The same text objects serve each label. Without clearing them, a patient with no record or
    // phone number would show the values of the one before.
    txtPhone->Caption.clear();
    txtDOB->Caption.clear();
    // The ID and the name come from the report's own table, so the label is still printed with
    // them when the patient is not found.
    if (!datPatientData->LookupPatient(PatientID))
        return;
    TDataSet *Patient = datPatientData->qryPatients;
    txtDOB->Caption = Patient->FieldByName(QStringLiteral("BirthDate"))->DisplayText();
    if (datPatientData->LookupPatientPhoneNumber(
            Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger()))
        txtPhone->Caption =
            datPatientData->qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))->DisplayText();
}

// The part shared by both person windows. It only adds the common settings and does not read them:
// each derived constructor calls ReadSettings once its own items are added as well.
TfrmPersonLabelsOptions::TfrmPersonLabelsOptions(TComponent *AOwner, const QString &ConfigName,
                                                 const TSheetTexts &Sheet, int Height)
    : TfrmZOLTReportOptions(AOwner)
    , FSettings(std::make_unique<TKelvaConfig>(ConfigName)) {
    FCriteria = NewCriteria(this, 470, Height);
    QWidget *Panel = FCriteria->parentWidget();
    fraPatientMultiSelect = TZOLTFrame::Create<TfraPatientMultiSelect>(this);
    fraPatientMultiSelect->SetName(QStringLiteral("fraPatientMultiSelect"));
    fraPatientMultiSelect->SetParent(Panel);
    FCriteria->addWidget(fraPatientMultiSelect, 1);
    auto *Row = new QHBoxLayout;
    Row->addWidget(NewLabelInformation(Panel, PlText(Sheet.Avery), QLatin1String(Sheet.Size),
                                       PlText(Sheet.Count)));
    Row->addWidget(
        NewStartPosition(Panel, speColumn, Sheet.Columns, speRow, Sheet.Rows, &speNumber, 30));
    FCriteria->addLayout(Row);
    stsReport = NewReportStatus(this);
    // The value 1 is what the spin boxes show when nothing has been stored yet.
    for (const char *Name : {"Column", "Row", "Number"})
        FSettings->AddConfigItem(QLatin1String(Name), std::int32_t(1));
}

TfrmPersonLabelsOptions::~TfrmPersonLabelsOptions() = default;

void TfrmPersonLabelsOptions::ReadSettings() {
    Guarded([this] { FSettings->ReadConfigFromStorage(); });
    // The spin box limits what was stored to its own range: a column of 5 shows as 2 on a sheet
    // with two columns.
    speColumn->setValue(IntSetting(*FSettings, "Column"));
    speRow->setValue(IntSetting(*FSettings, "Row"));
    speNumber->setValue(IntSetting(*FSettings, "Number"));
}

// Puts the choices into the settings, writes them and frees the object. The reset also marks them
// as done, so a second call goes straight to the inherited step.
void TfrmPersonLabelsOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        SettingItem(*FSettings, "Column")->SetAsInteger(speColumn->value());
        SettingItem(*FSettings, "Row")->SetAsInteger(speRow->value());
        SettingItem(*FSettings, "Number")->SetAsInteger(speNumber->value());
        Guarded([this] { FSettings->WriteConfigToStorage(); });
        FSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

TfrmPatientFolderLabelsOptions::TfrmPatientFolderLabelsOptions(TComponent *AOwner)
    : TfrmPersonLabelsOptions(
          AOwner, QStringLiteral("TfrmPatientFolderLabelsOptions"),
          {"5266 Laser\n5066 Ink Jet", "3.4 x .66", "30\n15 down, 2 across", 2, 15}, 520) {
    SetUpLabelOptions(this, PlText("Patient Folder Label Options"), 1205,
                      QStringLiteral("Patient Folder Labels"));
    QWidget *Panel = FCriteria->parentWidget();
    auto *Choices = new QHBoxLayout;
    auto *Items = new QGroupBox(PlText("Items To Print"), Panel);
    auto *ItemsLayout = new QVBoxLayout(Items);
    chkPatientID = new QCheckBox(PlText("Unique ID"), Items);
    chkBirthDate = new QCheckBox(PlText("Birth Date"), Items);
    chkPhoneNumber = new QCheckBox(PlText("Phone Number"), Items);
    for (QCheckBox *Box : {chkPatientID, chkBirthDate, chkPhoneNumber})
        ItemsLayout->addWidget(Box);
    auto *Sort = new QGroupBox(PlText("Sort By"), Panel);
    auto *SortLayout = new QVBoxLayout(Sort);
    rbPatientID = new QRadioButton(PlText("Unique ID"), Sort);
    rbPatientName = new QRadioButton(PlText("Patient Name"), Sort);
    SortLayout->addWidget(rbPatientID);
    SortLayout->addWidget(rbPatientName);
    Choices->addWidget(Items);
    Choices->addWidget(Sort);
    FCriteria->addLayout(Choices);

    // All own items are added before ReadSettings, which reads the stored values into them. With
    // nothing stored, the labels are sorted by ID and show all three items. Any stored SortBy
    // other than 1 selects the ID as well.
    FSettings->AddConfigItem(QStringLiteral("SortBy"), std::int32_t(0));
    for (const char *Name : {"PatientID", "PhoneNumber", "BirthDate"})
        FSettings->AddConfigItem(QLatin1String(Name), true);
    ReadSettings();
    chkPatientID->setChecked(SettingItem(*FSettings, "PatientID")->AsBoolean());
    chkPhoneNumber->setChecked(SettingItem(*FSettings, "PhoneNumber")->AsBoolean());
    chkBirthDate->setChecked(SettingItem(*FSettings, "BirthDate")->AsBoolean());
    (IntSetting(*FSettings, "SortBy") == 1 ? rbPatientName : rbPatientID)->setChecked(true);
}

TfrmPatientFolderLabelsOptions::~TfrmPatientFolderLabelsOptions() = default;

// The window's own values go in first, because the inherited method writes the settings and then
// frees them.
void TfrmPatientFolderLabelsOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        SettingItem(*FSettings, "PatientID")->SetAsBoolean(chkPatientID->isChecked());
        SettingItem(*FSettings, "PhoneNumber")->SetAsBoolean(chkPhoneNumber->isChecked());
        SettingItem(*FSettings, "BirthDate")->SetAsBoolean(chkBirthDate->isChecked());
        SettingItem(*FSettings, "SortBy")->SetAsInteger(rbPatientName->isChecked() ? 1 : 0);
    }
    TfrmPersonLabelsOptions::FormDestroy(Sender);
}

bool TfrmPatientFolderLabelsOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Folder labels refuse an empty selection here. The mailing window makes the same check in
    // Print, after copying the people.
    if (NoPersonSelected(fraPatientMultiSelect)) {
        IssueAtControl(fraPatientMultiSelect, PlText("Problem"),
                       PlText("No patient has been selected.  Please select a patient."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmPatientFolderLabelsOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // A report is created only if FReport does not hold one already.
    if (!FReport)
        FReport = TfrmZOLTForm::Create<TfrmPatientFolderLabels>(&Application());
    TfrmPatientFolderLabels *Report = FReport;
    // Only stored here; it runs as part of Execute below and copies the selected people into the
    // report's table.
    stsReport->OnStartProcessing = [this, Report] {
        EachSelectedRow(fraPatientMultiSelect, [Report](TDataSet &Row) {
            Report->cdsReport->AppendRecord(
                {Variant(Row.FieldByName(QStringLiteral("PatientID"))->AsInteger()),
                 Variant(FieldText(&Row, "PatientName").left(50))});
        });
    };
    // Given up before processing starts, so the next Print begins with a new report and an empty
    // table and does not add to this one's people.
    FReport = nullptr;
    // Without a completed run the report is never printed, so it is released here.
    if (!stsReport->Execute()) {
        Report->Release();
        return;
    }
    TPatientFolderLabelOptionSet &O = *Report->FOptions;
    O.Preview = Preview;
    O.StartCol = speColumn->value();
    O.StartRow = speRow->value();
    O.PrintPatientID = chkPatientID->isChecked();
    O.PrintBirthDate = chkBirthDate->isChecked();
    O.PrintPhoneNumber = chkPhoneNumber->isChecked();
    O.NumberPerPatient = speNumber->value();
    O.SortBy = rbPatientName->isChecked() ? TPatientFolderLabelSort::pflsPatientName
                                          : TPatientFolderLabelSort::pflsPatientID;
    // Comes after the options because it sorts by SortBy, and before printing because it rewrites
    // the table.
    Report->SortReport();
    Report->PrintReport(Preview);
}

// ---- mailing labels

TfrmPatientMailingLabels::TfrmPatientMailingLabels(TComponent *AOwner)
    : TfrmClassReport(AOwner)
    , FOptions(std::make_unique<TPatientMailingLabelOptionSet>()) {
    // This report creates its own report component and connects BeforePrint itself, next to the
    // need-data and band events.
    qrpReport = new TQuickRep(this);
    qrpReport->SetName(QStringLiteral("qrpReport"));
    qrpReport->ReportTitle = PlText("Patient Mailing Labels");
    qrpReport->PrintIfEmpty = false;
    qrpReport->Font()->SetName(QStringLiteral("Arial"));
    qrpReport->Font()->SetSize(10);
    cdsReport = NewPersonTable(this);
    datPatientData = new TdatPatientData(this);
    bndDetail = NewLabelBand(qrpReport, MailingLabelSheet());
    constexpr double Left = 1.0 / 12;
    constexpr double Width = 2.344;
    txtName = NewLabelText(bndDetail, "txtName", Left, 1.0 / 12, Width, 10);
    txtStreet = NewLabelText(bndDetail, "txtStreet", Left, 0.25, Width, 10);
    txtStreet2 = NewLabelText(bndDetail, "txtStreet2", Left, 0.417, Width, 10);
    txtCSZ = NewLabelText(bndDetail, "txtCSZ", Left, 0.583, Width, 10);
    qrpReport->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
    };
    qrpReport->OnNeedData = [this](TObject *Sender, bool &MoreData) {
        qrpReportNeedData(Sender, MoreData);
    };
    bndDetail->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        bndDetailBeforePrint(Sender, Print);
    };
    // Not started here: Print starts it once the table and the options are filled. Printing then
    // runs from the event loop, after the options window's Print has returned.
    tmrReport = new QTimer(this);
    tmrReport->setObjectName(QStringLiteral("tmrReport"));
    tmrReport->setInterval(100);
    connect(tmrReport, &QTimer::timeout, this, [this] { Guarded([this] { tmrReportTimer(); }); });
}

TfrmPatientMailingLabels::~TfrmPatientMailingLabels() = default;

void TfrmPatientMailingLabels::tmrReportTimer() {
    // A QTimer repeats until it is stopped. Without this, another tick could begin a second run
    // while the preview or the printer options are still open.
    tmrReport->stop();
    // Released whatever happens: nobody can close a hidden window.
    struct TReleaseAfter {
        TfrmPatientMailingLabels *Form;
        // The destructor runs on a normal end and on an exception alike. The test keeps the form
        // from being released twice when something else has already begun to do so.
        ~TReleaseAfter() {
            if (!Form->Releasing())
                Form->Release();
        }
    } ReleaseAfter{this};
    // EAbort stands for a quiet cancel, so it ends the run without a message. Other exceptions
    // pass on to the Guarded call around the timer's handler. Direct printing takes place only if
    // the printer options return true.
    try {
        if (FOptions->Preview)
            qrpReport->Preview();
        else if (uZOLTPrinterOptions::OpenPrinterOptions(qrpReport, nullptr))
            qrpReport->Print();
    } catch (const EAbort &) {
    }
}

void TfrmPatientMailingLabels::qrpReportBeforePrint(TCustomQuickRep *, bool &) {
    // Starts the blank labels over for each run, with the texts off until the first real label.
    FSequence.Start(FOptions->StartCol, FOptions->StartRow, MailingLabelSheet().Rows);
    for (TQRPrintable *Text : bndDetail->Printables())
        Text->Enabled = false;
}

void TfrmPatientMailingLabels::qrpReportNeedData(TObject *, bool &MoreData) {
    NeedPersonLabel(
        FSequence, *cdsReport, FOptions->NumberPerPatient,
        [this] {
            // Enables all texts, the second street line included; bndDetailBeforePrint then
            // decides on that one for each person.
            for (TQRPrintable *Text : bndDetail->Printables())
                Text->Enabled = true;
        },
        MoreData);
}

void TfrmPatientMailingLabels::bndDetailBeforePrint(TQRCustomBand *, bool &PrintBand) {
    if (!FSequence.Real())
        return;
    txtName->Caption = FieldText(cdsReport, "FullName");
    // These stay empty when the patient or the address is not found, and the band is then left out
    // by the test below.
    QString Street;
    QString Street2;
    QString CSZ;
    // The order matters: the address ID is read from the patient record that the first lookup has
    // found.
    if (datPatientData->LookupPatient(
            cdsReport->FieldByName(QStringLiteral("PatientID"))->AsInteger()) &&
        datPatientData->LookupPatientAddress(
            datPatientData->qryPatients->FieldByName(QStringLiteral("MailingAddressID"))
                ->AsInteger())) {
        Street = FieldText(datPatientData->qryPatAddr, "Street");
        Street2 = FieldText(datPatientData->qryPatAddr, "Street2");
        CSZ = datPatientData->qryPatAddrCSZ();
    }
    // Without a whole address the next person takes this place on the sheet.
    PrintBand = !Street.trimmed().isEmpty() && !CSZ.trimmed().isEmpty();
    txtStreet->Caption = Street;
    txtStreet2->Caption = Street2;
    // Set for each person, since the text object is shared: someone with a second street line may
    // follow someone without.
    txtStreet2->Enabled = !Street2.trimmed().isEmpty();
    txtCSZ->Caption = CSZ;
    // Without a second street line the city line moves up into its place, from 0.583 to 0.417, so
    // no gap shows in the address.
    txtCSZ->Top = txtStreet2->Enabled ? 0.583 : 0.417;
}

TfrmPatientMailingLabelsOptions::TfrmPatientMailingLabelsOptions(TComponent *AOwner)
    : TfrmPersonLabelsOptions(
          AOwner, QStringLiteral("TfrmPatientMailingLabelsOptions"),
          {"5260 Laser\n5160 Ink Jet", "2.6 x 1.0", "30\n10 down, 3 across", 3, 30}, 440) {
    SetUpLabelOptions(this, PlText("Patient / Non-Patient Mailing Label Options"), 1006,
                      QStringLiteral("Patient / Non-Patient Mailing Labels"));
    ZOLTReportOptionsOptions->SetLogEntry(PlText("Patient / Non-Patient Mailing Labels"));
    // This window adds no settings of its own, so the shared ones can be read as soon as the
    // window is set up.
    ReadSettings();
}

TfrmPatientMailingLabelsOptions::~TfrmPatientMailingLabelsOptions() = default;

void TfrmPatientMailingLabelsOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (!FReport)
        FReport = new TfrmPatientMailingLabels(&Application());
    TfrmPatientMailingLabels *Report = FReport;
    FReport = nullptr;
    stsReport->OnStartProcessing = [this, Report] {
        EachSelectedRow(fraPatientMultiSelect, [Report](TDataSet &Row) {
            // The name is put together from its three parts, unlike on the folder labels, which
            // take the list's PatientName as it is.
            const QString Name = ZOLTLib::BuildPrettyName(FieldText(&Row, "FirstName"),
                                                          FieldText(&Row, "MiddleName"),
                                                          FieldText(&Row, "LastName"));
            Report->cdsReport->AppendRecord(
                {Variant(Row.FieldByName(QStringLiteral("PatientID"))->AsInteger()),
                 Variant(Name.left(50))});
        });
        // Tested on the report's table, after the copying. Abort raises EAbort, which leaves the
        // processing step without a further error message; the user has already been told at the
        // list.
        if (Report->cdsReport->RecordCount() == 0) {
            IssueAtControl(fraPatientMultiSelect, PlText("Problem"),
                           PlText("There are no patients / non-patients selected.  At least "
                                  "one patient / non-patient must be selected to print this "
                                  "report."),
                           TZOLTFormUserNotificationType::untError);
            Abort();
        }
    };
    // The timer has not been started at this point, so the report would not release itself; it has
    // to be done here.
    if (!stsReport->Execute()) {
        Report->Release();
        return;
    }
    TPatientMailingLabelOptionSet &O = *Report->FOptions;
    O.Preview = Preview;
    O.StartCol = speColumn->value();
    O.StartRow = speRow->value();
    O.NumberPerPatient = speNumber->value();
    // Must come last, because the tick prints with the options as they stand then. From here on
    // the report looks after itself and is released when its timer handler ends.
    Report->tmrReport->start();
}

// ---- return address labels

TfrmReturnAddressLabels::TfrmReturnAddressLabels(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , FOptions(std::make_unique<TReturnAddressLabelsOptions>()) {
    LoggingName = PlText("Return Address Labels");
    qrpReport->ReportTitle = PlText("Return Address Labels");
    // No table feeds the bands of this report; the need-data handler alone decides how many labels
    // come.
    qrpReport->PrintIfEmpty = true;
    qryOffice = new TZOLTAbstractQuery(this);
    qryOffice->SetName(QStringLiteral("qryOffice"));
    qryOffice->SQL()->SetText(QStringLiteral("SELECT * FROM Office"));
    bndDetail = NewLabelBand(qrpReport, ReturnAddressLabelSheet());
    mmoAddress = new TQRMemo(bndDetail);
    mmoAddress->SetName(QStringLiteral("mmoAddress"));
    // In inches: 1/24 + 1.677 is about 1.72 of the label's 1.75 width, and 1/24 + 0.4375 about
    // 0.48 of its 0.5 height.
    mmoAddress->Left = mmoAddress->Top = 1.0 / 24;
    mmoAddress->Width = 1.677;
    mmoAddress->Height = 0.4375;
    mmoAddress->Font()->SetName(QStringLiteral("Arial"));
    mmoAddress->Enabled = false;
    qrpReport->OnNeedData = [this](TObject *Sender, bool &MoreData) {
        qrpReportNeedData(Sender, MoreData);
    };
}

TfrmReturnAddressLabels::~TfrmReturnAddressLabels() = default;

void TfrmReturnAddressLabels::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    // Closed first, so each run reads the office record again and picks up a changed address.
    qryOffice->Close();
    qryOffice->Open();
    // Without an office record there is nothing to print. Abort raises EAbort after the message,
    // so the code below can rely on a current row.
    if (qryOffice->Eof()) {
        AppMsgBox(PlText("Problem"), PlText("Problem"),
                  PlText("There is no office information to print return address labels."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        Abort();
    }
    // The mask shapes the DisplayText that qrpReportBeforePrint takes for the last line. Without
    // globals a fixed mask of five digits, a dash and four optional digits is used.
    TField *Zip = qryOffice->FieldByName(QStringLiteral("Zipcode"));
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        Zip->SetEditMask(Globals->FormatSettings->ZipcodeEditMask);
    else
        Zip->SetEditMask(QStringLiteral("00000\\-9999;0;_"));
}

void TfrmReturnAddressLabels::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    FSequence.Start(FOptions->StartCol, FOptions->StartRow, ReturnAddressLabelSheet().Rows);
    mmoAddress->Enabled = false;
    // The memo's height of 0.4375 inches is 31.5 points, enough for three lines at size 8 or four
    // at size 6. The address has three lines, or four with a second street line.
    mmoAddress->Font()->SetSize(FOptions->LargeFont ? 8 : 6);
    // Built once per run, as each label shows the same address. Clearing first keeps a second run
    // from adding the lines again.
    TStrings *Lines = mmoAddress->Lines();
    Lines->Clear();
    Lines->Add(FieldText(qryOffice, "OfficeName"));
    Lines->Add(FieldText(qryOffice, "Street"));
    if (const QString Street2 = FieldText(qryOffice, "Street2"); !Street2.trimmed().isEmpty())
        Lines->Add(Street2);
    // A five-digit code shows without the mask's dash.
    QString Zip = qryOffice->FieldByName(QStringLiteral("Zipcode"))->DisplayText().trimmed();
    // With five digits the masked text ends in the dash, once trim has removed the blanks behind
    // it: "12345-" becomes "12345", while "12345-6789" stays whole.
    if (Zip.endsWith(QLatin1Char('-')))
        Zip.chop(1);
    Lines->Add(ZOLTLib::BuildCSZ(FieldText(qryOffice, "City"), FieldText(qryOffice, "State"), Zip));
}

void TfrmReturnAddressLabels::qrpReportNeedData(TObject *, bool &MoreData) {
    if (!FSequence.Real()) {
        // Holds for the blank labels and for the first real one, so at least one address is
        // printed.
        MoreData = true;
        if (FSequence.NextIsReal())
            mmoAddress->Enabled = true;
        return;
    }
    // Count is 1 at the first real label. With 3 labels asked for, the next calls make it 2 and 3,
    // and the one that makes it 4 ends the report. Blank labels are not included in the number.
    ++FSequence.Count;
    MoreData = FSequence.Count <= FOptions->Count;
}

TfrmReturnAddressLabelsOptions::TfrmReturnAddressLabelsOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetUpLabelOptions(this, PlText("Return Address Labels"), 1210,
                      QStringLiteral("Return Address Labels"));
    QVBoxLayout *Criteria = NewCriteria(this, 360, 330);
    QWidget *Panel = Criteria->parentWidget();
    auto *Number = new QGroupBox(PlText("Number of Labels"), Panel);
    auto *NumberLayout = new QFormLayout(Number);
    speNumber = NewSpin(Number, "speNumber", 1000, 1);
    NumberLayout->addRow(PlText("Number of Labels"), speNumber);
    Criteria->addWidget(Number);
    auto *Row = new QHBoxLayout;
    Row->addWidget(NewLabelInformation(Panel, PlText("5267 Laser"), QStringLiteral("1.75 x .50"),
                                       PlText("80\n20 down, 4 across")));
    // Four columns and twenty rows, as in ReturnAddressLabelSheet, whose rows the start position
    // is worked out with. The count is left out because it has its own box above.
    Row->addWidget(NewStartPosition(Panel, speColumn, 4, speRow, 20, nullptr, 0));
    Criteria->addLayout(Row);
    auto *Size = new QGroupBox(PlText("Size"), Panel);
    auto *SizeLayout = new QVBoxLayout(Size);
    rbSmall = new QRadioButton(PlText("Small (4 lines)"), Size);
    rbLarge = new QRadioButton(PlText("Large (3 lines)"), Size);
    // The choices of this window are not stored, so it opens with the small size each time.
    rbSmall->setChecked(true);
    SizeLayout->addWidget(rbSmall);
    SizeLayout->addWidget(rbLarge);
    auto *Note = new QLabel(PlText("Please preview labels to verify that address will fit"), Size);
    Note->setWordWrap(true);
    SizeLayout->addWidget(Note);
    Criteria->addWidget(Size);
    Criteria->addStretch(1);
}

TfrmReturnAddressLabelsOptions::~TfrmReturnAddressLabelsOptions() = default;

// One address is repeated, so there are no people to copy and no status step: the options are
// filled and the report is printed at once.
void TfrmReturnAddressLabelsOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (!FReport)
        FReport = TfrmZOLTForm::Create<TfrmReturnAddressLabels>(&Application());
    TfrmReturnAddressLabels *Report = FReport;
    FReport = nullptr;
    TReturnAddressLabelsOptions &O = *Report->FOptions;
    O.Preview = Preview;
    O.StartCol = speColumn->value();
    O.StartRow = speRow->value();
    O.Count = speNumber->value();
    O.LargeFont = rbLarge->isChecked();
    Report->PrintReport(Preview);
}

// ---- the report items

namespace {

// Both person windows have a selection frame that takes the patient. For any other window the call
// does nothing.
void GivePatient(TfrmZOLTReportOptions *Form, int PatientID) {
    TfraPatientMultiSelect *Frame = nullptr;
    if (auto *Folder = dynamic_cast<TfrmPatientFolderLabelsOptions *>(Form))
        Frame = Folder->fraPatientMultiSelect;
    else if (auto *Mailing = dynamic_cast<TfrmPatientMailingLabelsOptions *>(Form))
        Frame = Mailing->fraPatientMultiSelect;
    if (Frame)
        Frame->AddOrUpdatePatient(PatientID);
}

// These IDs are the keys for registering and for removing the windows. A new one has to be added
// to both functions of the registrar below.
constexpr char FolderLabelsItem[] = "BBF1CBBA1FA1496D9262304F97D9B3CF";
constexpr char MailingLabelsItem[] = "B8E8B40901114AC28E413F3D23CE9470";
constexpr char ReturnAddressItem[] = "453DB154FD2A44C4B9EC22623EB815F1";

const TZOLTPlugInRegistrar PatientLabelsOptionsRegistrar(
    [] {
        // The labels need only the ID, so the name handed over is ignored.
        const auto Patient = [](TfrmZOLTReportOptions *Form, int PatientID, const QString &) {
            GivePatient(Form, PatientID);
        };
        RegisterMainReportOptions(
            QLatin1String(FolderLabelsItem),
            {TfrmZOLTReportOptions::ClassOf<TfrmPatientFolderLabelsOptions>(), Patient});
        RegisterMainReportOptions(
            QLatin1String(MailingLabelsItem),
            {TfrmZOLTReportOptions::ClassOf<TfrmPatientMailingLabelsOptions>(), Patient});
        // Return-address labels have no patient selection, so no function for taking over a
        // patient is given.
        RegisterMainReportOptions(
            QLatin1String(ReturnAddressItem),
            {TfrmZOLTReportOptions::ClassOf<TfrmReturnAddressLabelsOptions>(), {}});
        // A data-mining run's patients go to a new mailing-labels window.
        RegisterDataMiningPrintLabels([](const QList<int> &PatientIDs, QWidget *ParentForm) {
            // Opens another window even if one is already there, so the run's patients are not
            // mixed into a selection the user has begun.
            auto *Options =
                TfrmZOLTReportOptions::GenericOpenNew<TfrmPatientMailingLabelsOptions>(ParentForm);
            for (int PatientID : PatientIDs)
                Options->fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
        });
    },
    [] {
        // The empty function takes the place of the one set at registration, so data mining no
        // longer holds a call into this code.
        RegisterDataMiningPrintLabels({});
        for (const char *ID : {FolderLabelsItem, MailingLabelsItem, ReturnAddressItem})
            UnregisterMainReportOptions(QLatin1String(ID));
    });

} // namespace
