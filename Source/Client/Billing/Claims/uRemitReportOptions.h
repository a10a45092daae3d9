#pragma once

#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

class TZOLTButtonEdit;

// "Remit Report Options": the one remit to print, chosen in the remit manager as a selection
// dialog or handed over by the manager's "Print".
class TfrmRemitReportOptions : public TfrmZOLTReportOptions, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmRemitReportOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmRemitReportOptions(TComponent *AOwner);
    ~TfrmRemitReportOptions() override;

    void FormNeedString(int Kind, QString &Text) override;
    bool CheckValidity() override;
    void Print(bool Preview) override;
    // The remit manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The remit printed, shown as "<date> for <amount> from <payor>"; an empty ID: none.
    void SetRemit(const QString &RemitID, const QString &Payor, TDateTime RemitDate,
                  Currency RemitAmount);
    const QString &RemitID() const { return FRemitID; }

    TZOLTButtonEdit *bedRemitSelect = nullptr;

private:
    QString FRemitID;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The open options window to the front (nothing else changes), else a new one for the remit
// (none when RemitID is empty) shown for ParentForm.
void OpenRemitReport(const QString &RemitID, const QString &Payor, TDateTime RemitDate,
                     Currency RemitAmount, QWidget *ParentForm);
