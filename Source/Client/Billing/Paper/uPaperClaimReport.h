#pragma once

#include "uPaperInclude.h"
#include "uZOLTReport.h"

#include <QString>

#include <functional>
#include <memory>

class TStrings;
class TdatClaimData;
class TZOLTParamCollection;

// What the locally printed paper forms share: the reading of a profile's Name=Value lines, the
// options of a print run and its lifecycle (a new report form per run, owning the claim list;
// print, preview or export to a text file; the confirmation after the pages went to the
// printer).

// A missing name reads as empty; a flag is true only for "T".
QString PaperParam(const TStrings &Params, const QString &Name);
bool PaperFlag(const TStrings &Params, const QString &Name);
// An integer parameter; anything that is not an integer reads as Default.
int PaperInt(const TStrings &Params, const QString &Name, int Default);

struct TPaperFormOptions {
    bool Preview = false;
    // The claim list, owned from PrintClaims on; empty in sample mode.
    std::shared_ptr<TdatClaimData> datClaim;
    // "PRINTTOFILE" non-empty: the pages go to FileName as text instead of the printer.
    bool ToFile = false;
    QString FileName;
};
// Preview, ToFile and FileName from the parameters; the claim list stays as it is.
void ReadPaperFormOptions(TPaperFormOptions &Options, const TStrings &Params, bool Preview);

class TfrmPaperClaimReport : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmPaperClaimReport, TfrmZOLTReport)

public:
    explicit TfrmPaperClaimReport(TComponent *AOwner);
    ~TfrmPaperClaimReport() override;

    // Exports to the text file (asking for one when FileName is empty; a cancelled dialog
    // writes nothing), or hands the report to the report base to print or preview. The form is
    // released once its job is done.
    void RunPaperForm();

    TPaperFormOptions PaperOptions;

    void tmrReportTimer(TObject *Sender) override;
    std::function<void()> PreviewPrintRequest() override;

    // The file the export goes to; empty when the user cancelled. Tests replace it.
    static std::function<QString()> &AskExportFileName();

protected:
    // No claims: placeholder texts, nothing recorded.
    bool SampleMode() const { return !PaperOptions.datClaim; }
    // After pages went to the printer (not after a preview or an export).
    virtual void PrintedToPrinter(int Pages);
};

// PrintClaims of a locally printed form: takes the claim list over, has Make create the form and
// Setup set it up (either may raise), and runs it. False (the form gone, the claim list freed)
// when a step raised, true once the run is on its way.
bool RunPaperClaimForm(const std::function<TfrmPaperClaimReport *()> &Make,
                       const std::function<void(TfrmPaperClaimReport &)> &Setup,
                       TdatClaimData *datClaims);

// The confirmation after a print run: UpdatePaperPrintCallback of the claim list with the pages
// printed and the profile of the first claim. Nothing in sample mode.
void ConfirmPaperPrint(const std::shared_ptr<TdatClaimData> &Claims, int Pages);
