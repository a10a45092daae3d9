#pragma once

#include "uPregnancyRecordPage.h"

#include <QStringList>

class TdatACOGv5;

// The antepartum record's additional-comments page: the comments too long for their boxes, one
// entry each (its title in bold above its text, which grows downward and runs on to more sheets
// as it needs), under a header with the patient, the provider and the page number. The job
// makes it at the first comment that does not fit, gives it the number of its first sheet and
// prints it last.
class TfrmPregnancyCommentOverflow : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyCommentOverflow, TfrmPregnancyRecordPage)

public:
    TfrmPregnancyCommentOverflow(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmPregnancyCommentOverflow() override;

    void AddEntry(const QString &Title, const QString &Text);
    // The number of the page's first sheet.
    void SetPageNum(int Value) { FPageNum = Value; }
    int PageNum() const { return FPageNum; }
    const QStringList &Titles() const { return FTitle; }
    const QStringList &Texts() const { return FText; }

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void DetailBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand);

protected:
    // Its first band is the page header: the sheet's number, on every sheet.
    void PageBeforePrint() override;

private:
    QStringList FTitle;
    QStringList FText;
    int FPageNum = 0;
    // Entries and sheets of the running print.
    int FCurrRec = 0;
    int FCurrPageNum = 0;
};
