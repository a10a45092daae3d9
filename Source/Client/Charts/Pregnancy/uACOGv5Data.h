#pragma once

#include "uPregnancyRecordJob.h"

#include <QString>
#include <QStringList>

#include <memory>

class TQRCustomLabel;
class TZOLTAbstractQuery;
class TfrmACOGv5FormA;
class TfrmACOGv5FormB;
class TfrmACOGv5FormC;
class TfrmACOGv5FormD;
class TfrmACOGv5FormE;
class TfrmPregnancyCommentOverflow;

class TACOGv5Options {
public:
    // Preview instead of print.
    bool Preview = false;
};

// The print job of a pregnancy's antepartum record: the five form pages (as many Form A pages
// as the earlier pregnancies need, seven a page, and as many Form C pages as the progress
// visits need, fifteen a page) and, when a long comment does not fit its box, the
// additional-comments page after them. Besides what every pregnancy record's pages share, it
// holds the progress visits (qryChPrgncyDtail, read in turn by the Form C pages), the earlier
// pregnancies (qryChPrgncyPast, read in turn by the Form A pages) and the long comments.
class TdatACOGv5 : public TdatPregnancyRecordJob {
    Q_OBJECT
    KV_CLASS(TdatACOGv5, TdatPregnancyRecordJob)

public:
    explicit TdatACOGv5(TComponent *AOwner);
    ~TdatACOGv5() override;

    // Reads what the pages share and makes them, placing the long comments; called once. Raises
    // "TdatACOGv5.FindACOGEncounter: could not find patient." when there is no such patient.
    void Init(int APatientID, int ADoctorID, const QString &APregnancyID);
    // Previews or prints as FOptions says.
    void ACOGv5();

    // The whole-comment rule: the box shows the comment when it fits; otherwise the comment goes
    // to the additional-comments page, made at the first such comment, under "From page <n>: "
    // and the heading, and the box says where it went. An empty comment always fits.
    void FitCommentOrOverflow(int FormNumber, const QString &Comment, const QString &Heading,
                              TQRCustomLabel *Box);
    // The partial rule: the primary box shows the comment's leading lines that fit; the rest
    // goes to the overflow area as one entry headed "Additional Information for Form <letter>:
    // <heading>". The continuation label, when given, prints exactly when something went there.
    // Answers whether the comment overflowed.
    bool CheckCommentOverflowPartial(const QString &FormLetter, const QString &Comment,
                                     TQRCustomLabel *ContinuationLabel,
                                     TQRCustomLabel *OverflowArea, TQRCustomLabel *PrimaryBox,
                                     const QString &Heading);

    int FormACount() const { return FFormACount; }
    int FormCCount() const { return FFormCCount; }
    TfrmACOGv5FormA *FirstFormA() const { return FFirstFormA; }
    TfrmACOGv5FormB *FormB() const { return FFormB; }
    TfrmACOGv5FormC *FirstFormC() const { return FFirstFormC; }
    TfrmACOGv5FormD *FormD() const { return FFormD; }
    TfrmACOGv5FormE *FormE() const { return FFormE; }
    // Nothing until a comment did not fit.
    TfrmPregnancyCommentOverflow *CommentOverflow() const { return FCommentOverflow; }

    TZOLTAbstractQuery *qryChPrgncyDtail = nullptr;
    TZOLTAbstractQuery *qryComments = nullptr;
    TZOLTAbstractQuery *qryChPrgncyPast = nullptr;
    std::unique_ptr<TACOGv5Options> FOptions;

private:
    QString Comment(const char *Column) const;

    int FFormACount = 0;
    int FFormCCount = 0;
    TfrmACOGv5FormA *FFirstFormA = nullptr;
    TfrmACOGv5FormB *FFormB = nullptr;
    TfrmACOGv5FormC *FFirstFormC = nullptr;
    TfrmACOGv5FormD *FFormD = nullptr;
    TfrmACOGv5FormE *FFormE = nullptr;
    TfrmPregnancyCommentOverflow *FCommentOverflow = nullptr;
};

// Measurement as the page prints: whether the text, word-wrapped to the label's width in its
// font, is no taller than the label.
bool ACOGv5TextFits(const QString &Text, const TQRCustomLabel &Box);
// A comment's lines: a line ends at a carriage return, a line feed or both.
QStringList ACOGv5SplitLines(const QString &Text);
// How many of the leading lines, joined by CR LF, fit the box, tried one more line at a time.
int ACOGv5LinesThatFit(const QStringList &Lines, const TQRCustomLabel &Box);

// What the antepartum record options print: a new job for the pregnancy, previewed or printed;
// the job then frees itself. When Init or the print raises, the job is freed at once and the
// error reaches the caller.
void ACOGv5PrintRecord(int PatientID, int DoctorID, const QString &PregnancyID, bool Preview);
