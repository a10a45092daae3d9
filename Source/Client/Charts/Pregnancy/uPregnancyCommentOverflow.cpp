/*
 * Prints a list of titled texts, one detail band per entry. AddEntry fills two parallel lists
 * beforehand; during the print OnNeedData steps FCurrRec through them and the detail band shows
 * the entry just reached.
 */
#include "uPregnancyCommentOverflow.h"

#include "uACOGv5Data.h"

#include "Report/QuickRpt.h"

KV_DEFINE_CLASS(TfrmPregnancyCommentOverflow, TfrmPregnancyRecordPage)

TfrmPregnancyCommentOverflow::TfrmPregnancyCommentOverflow(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("PregnancyCommentOverflow")) {
    SetCaption(QStringLiteral("frmPregnancyCommentOverflow"));
    // FCurrRec is raised before the band prints, so the band reads index FCurrRec - 1. With two
    // entries the calls leave it at 1 and 2, and the third ends the report.
    qrpReport->OnNeedData = [this](TObject *, bool &MoreData) {
        MoreData = FCurrRec < FTitle.size();
        if (MoreData)
            ++FCurrRec;
    };
    for (TQRCustomBand *Band : qrpReport->Bands())
        if (Band->BandType == TQRBandType::rbDetail)
            Band->BeforePrint = [this](TQRCustomBand *Sender, bool &PrintBand) {
                DetailBand1BeforePrint(Sender, PrintBand);
            };
}

TfrmPregnancyCommentOverflow::~TfrmPregnancyCommentOverflow() = default;

void TfrmPregnancyCommentOverflow::AddEntry(const QString &Title, const QString &Text) {
    FTitle.append(Title);
    FText.append(Text);
}

void TfrmPregnancyCommentOverflow::qrpReportBeforePrint(TCustomQuickRep *Sender,
                                                        bool &PrintReport) {
    TfrmPregnancyRecordPage::qrpReportBeforePrint(Sender, PrintReport);
    FillHeader();
    // Both counters restart with each run, so the same page can be printed again from its first
    // entry.
    FCurrRec = 0;
    FCurrPageNum = 0;
}

void TfrmPregnancyCommentOverflow::PageBeforePrint() {
    // With FPageNum 7 the sheets are numbered 7, 8, 9.
    SetLabel(QStringLiteral("PAGENUMBER"), QString::number(FPageNum + FCurrPageNum));
    ++FCurrPageNum;
}

void TfrmPregnancyCommentOverflow::DetailBand1BeforePrint(TQRCustomBand *, bool &) {
    SetLabel(QStringLiteral("ENTRYTITLE"), FTitle.value(FCurrRec - 1));
    SetLabel(QStringLiteral("ENTRYTEXT"), FText.value(FCurrRec - 1));
}
