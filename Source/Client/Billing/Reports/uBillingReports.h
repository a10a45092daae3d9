#pragma once

#include "uReportOptionsFastReportServerSide.h"
#include "uReportOptionsTeeChartServerSide.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Currency.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <functional>
#include <memory>

class IReportsBillingSvc;
class TDataSet;
class TField;
class TQRCustomBand;
class TQRCustomLabel;
class TQRDBText;
class TKelEditButton;
class TRORemoteService;
class TZOLTDataList;

// The billing report service on the session's current channel, for code outside the options
// windows; made for one call and freed after it.
class TReportsBillingSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TReportsBillingSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TReportsBillingSvcClient(TComponent *AOwner = nullptr);
    ~TReportsBillingSvcClient() override;

    TInterfacePtr<IReportsBillingSvc> ReportsBillingSvc;
};

// The service binding both server-side bases hold for exactly the window's lifetime: the
// component follows every connection change once joined.
class TReportsBillingBinding {
public:
    TReportsBillingBinding();
    ~TReportsBillingBinding();

    void Join(TInterfacePtr<IReportsBillingSvc> &Svc);
    // Once only: a window's FormDestroy and its destructor both come here.
    void Leave(TInterfacePtr<IReportsBillingSvc> &Svc);

    std::unique_ptr<TRORemoteService> Comp;

private:
    bool FJoined = false;
};

class TfrmReportOptionsFastReportServerSideBilling : public TfrmReportOptionsFastReportServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsFastReportServerSideBilling, TfrmReportOptionsFastReportServerSide)

public:
    explicit TfrmReportOptionsFastReportServerSideBilling(TComponent *AOwner);
    ~TfrmReportOptionsFastReportServerSideBilling() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    TRORemoteService *ReportsBillingSvcComp() const { return FBinding.Comp.get(); }
    TInterfacePtr<IReportsBillingSvc> ReportsBillingSvc;

private:
    TReportsBillingBinding FBinding;
};

class TfrmReportOptionsTeeChartServerSideBilling : public TfrmReportOptionsTeeChartServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsTeeChartServerSideBilling, TfrmReportOptionsTeeChartServerSide)

public:
    explicit TfrmReportOptionsTeeChartServerSideBilling(TComponent *AOwner);
    ~TfrmReportOptionsTeeChartServerSideBilling() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    TRORemoteService *ReportsBillingSvcComp() const { return FBinding.Comp.get(); }
    TInterfacePtr<IReportsBillingSvc> ReportsBillingSvc;

private:
    TReportsBillingBinding FBinding;
};

// A report's settings list, named after its window class; per user, or one set for all.
// Null without a login (a window made in a test of its own).
std::unique_ptr<TZOLTDataList> NewBillingReportSettings(const QObject *Window, bool PerUser);

// The read-only patient box of the report options: a click, a double click, its button or the
// space key open the patient manager to choose one; a choice counts only when it comes from
// the patient manager.
class TBillingReportPatientBox : public QObject {
public:
    TBillingReportPatientBox(TComponent *Owner, QWidget *Parent, const QString &Name);
    ~TBillingReportPatientBox() override;

    TKelEditButton *Edit() const { return FEdit; }
    int PatientID() const { return FPatientID; }
    // "No Patient Selected" for 0, else the ID, " - " and the patient's name.
    void SetPatientID(int Value);
    void Choose();
    // What the manager handed over.
    void Chosen(TForm *SearchForm, const Variant &ID);

    std::function<void()> OnChange;
    // When set, what the box shows for a patient (0 included) in place of its own text.
    std::function<QString(int PatientID)> OnDisplayText;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    class TReceiver;
    TKelEditButton *FEdit = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FPatientID = 0;
};

// Sets the report item's opener: the open window of the class brought forward, else a new
// one opened with no parent form.
void SetBillingReportOpener(const char *ItemID, TfrmZOLTReportOptionsClass Class);
void ClearBillingReportOpener(const char *ItemID);

// Money as the billing reports print it: "$#,##0.00;($#,##0.00)".
QString BillingReportMoney(Currency Value);
// A date field as the billing reports print it, "mm/dd/yyyy"; empty when the field is empty.
QString BillingReportDate(TField *Field);
// A right-aligned field of Data printed as money.
TQRDBText *AddBillingReportMoney(TQRCustomBand *Band, TDataSet *Data, const QString &Field,
                                 double Left, double Width);
// A text of Band (inches), worked out as it prints.
TQRCustomLabel *AddBillingReportText(TQRCustomBand *Band, const QString &Name, double Left,
                                     double Top, double Width, std::function<QString()> Text);
