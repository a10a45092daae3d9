/*
 * Prints address labels from an in-memory table onto a chosen label sheet. AddressLabel applies
 * the sheet's layout and starts printing; the report then asks qrpReportNeedData for the next
 * label, and bndDetailBeforePrint fills its four lines from the current record. Labels before the
 * chosen start position come out blank, and each record is repeated for the requested number of
 * copies.
 */
#include "uZOLTAddressLabel.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

KV_DEFINE_CLASS(TfrmZOLTAddressLabel, TfrmZOLTReport)

TAddressLabelSheet AddressLabelSheet(TAddressLabelSize Size) {
    switch (Size) {
    case TAddressLabelSize::als5161:
        return {0.5, 1.0, 10, 0.156, 0.19, 2};
    case TAddressLabelSize::als5162:
        return {0.833, 1.33, 7, 0.156, 0.19, 2};
    case TAddressLabelSize::als5160:
        // Shares the final return, which also catches a value outside the enumeration. Its numbers
        // match the layout the constructor starts with.
        break;
    }
    return {0.5, 1.0, 10, 0.19, 0.13, 3};
}

QStringList AddressLabelLines(const QString &Name, const QString &Street, const QString &Street2,
                              const QString &CSZ) {
    // The result has four entries in both cases, which bndDetailBeforePrint relies on when it
    // indexes them. Without a second street line, CSZ moves up to the third line and the blank
    // goes last, so no gap shows inside the address.
    if (Street2.isEmpty())
        return {Name, Street, CSZ, QString()};
    return {Name, Street, Street2, CSZ};
}

TMemDataSet *NewAddressLabelTable(TComponent *Owner) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(QStringLiteral("memMain"));
    // bndDetailBeforePrint looks the fields up by these names, so both places must change
    // together.
    for (const char *Name : {"Name", "Street", "Street2", "CSZ"})
        Table->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
    for (const TFieldDef &Def : Table->FieldDefs())
        Table->AddField(Def.Name, Def.DataType, Def.Size);
    Table->CreateDataSet();
    return Table;
}

TfrmZOLTAddressLabel::TfrmZOLTAddressLabel(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , FOptions(std::make_unique<TAddressLabelOptions>()) {
    SetFormName(QStringLiteral("frmZOLTAddressLabel"));
    memMain = NewAddressLabelTable(this);
    TQRPage *Page = qrpReport->Page();
    // Just a starting layout; PrepareReport replaces these values with those of the selected
    // sheet.
    Page->Columns = 3;
    Page->TopMargin = Page->BottomMargin = 0.5;
    Page->LeftMargin = Page->RightMargin = 0.19;
    Page->ColumnSpace = 0.13;
    qrpReport->PrintIfEmpty = true;
    bndDetail = new TQRBand(qrpReport);
    bndDetail->SetName(QStringLiteral("bndDetail"));
    bndDetail->BandType = TQRBandType::rbDetail;
    bndDetail->Height = 1.0;
    TQRLabel **Lines[] = {&lblLine1, &lblLine2, &lblLine3, &lblLine4};
    for (int I = 0; I < 4; ++I) {
        auto *Line = new TQRLabel(bndDetail);
        Line->SetName(QStringLiteral("lblLine%1").arg(I + 1));
        Line->Left = 0.1;
        Line->Top = 0.1 + 0.19 * I;
        Line->Width = 2.4;
        Line->Height = 0.18;
        Line->Font()->SetSize(10);
        // Lines stay hidden until qrpReportNeedData reaches the first label to be used.
        Line->Enabled = false;
        *Lines[I] = Line;
    }
    bndDetail->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        bndDetailBeforePrint(Sender, Print);
    };
    qrpReport->OnNeedData = [this](TObject *Sender, bool &MoreData) {
        qrpReportNeedData(Sender, MoreData);
    };
}

TfrmZOLTAddressLabel::~TfrmZOLTAddressLabel() = default;

void TfrmZOLTAddressLabel::PrepareReport() {
    const TAddressLabelSheet Sheet = AddressLabelSheet(FOptions->LabelSize);
    TQRPage *Page = qrpReport->Page();
    Page->TopMargin = Page->BottomMargin = Sheet.TopMargin;
    Page->LeftMargin = Page->RightMargin = Sheet.SideMargin;
    Page->ColumnSpace = Sheet.ColumnGap;
    Page->Columns = Sheet.Columns;
    bndDetail->Height = Sheet.LabelHeight;
    // qrpReportNeedData needs the row count to find the start label, so this method must run
    // before printing.
    FRows = Sheet.Rows;
    FCols = Sheet.Columns;
}

void TfrmZOLTAddressLabel::AddressLabel() {
    PrepareReport();
    PrintReport(FOptions->Preview);
}

void TfrmZOLTAddressLabel::EnableLines(bool Enabled) {
    for (TQRLabel *Line : {lblLine1, lblLine2, lblLine3, lblLine4})
        Line->Enabled = Enabled;
}

void TfrmZOLTAddressLabel::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    // Reset for each run, so that a repeated print skips the used labels again.
    Flag = false;
    Count = 0;
    EnableLines(false);
}

void TfrmZOLTAddressLabel::qrpReportNeedData(TObject *, bool &MoreData) {
    if (!Flag) {
        ++Count;
        // Labels are counted down one column and then the next. With 10 rows, start row 3 and
        // start column 2, Start is 3 + 1 * 10 = 13: calls 1 to 12 give blank labels and call 13
        // gives the first address.
        const int Start = FOptions->StartRow + (FOptions->StartCol - 1) * FRows;
        if (Count < Start) {
            MoreData = true;
            return;
        }
        Flag = true;
        EnableLines(true);
        memMain->First();
        Count = 1;
        LabelCount = 1;
        // False for an empty table, which ends the data here.
        MoreData = !memMain->Eof();
        return;
    }
    // With 3 copies, LabelCount goes 1, 2, 3 on the same record, and the following call resets it
    // to 1 and moves on. A setting of 1 or less still prints each record once.
    if (LabelCount < FOptions->LabelCount) {
        ++LabelCount;
    } else {
        LabelCount = 1;
        memMain->Next();
    }
    MoreData = !memMain->Eof();
}

void TfrmZOLTAddressLabel::bndDetailBeforePrint(TQRCustomBand *, bool &) {
    const auto Value = [this](const char *Name) {
        return memMain->FieldByName(QLatin1String(Name))->AsString();
    };
    // Both Eof and Bof mean an empty table. The band can still be printed then, because
    // PrintIfEmpty is set, so blanks are used instead of reading a record that isn't there.
    const QStringList Lines =
        memMain->Eof() && memMain->Bof()
            ? QStringList{QString(), QString(), QString(), QString()}
            : AddressLabelLines(Value("Name"), Value("Street"), Value("Street2"), Value("CSZ"));
    lblLine1->Caption = Lines[0];
    lblLine2->Caption = Lines[1];
    lblLine3->Caption = Lines[2];
    lblLine4->Caption = Lines[3];
}
