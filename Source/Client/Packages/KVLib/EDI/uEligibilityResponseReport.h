#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Client.h"
#include "uCommonNotificationsClientActions.h"
#include "uReportOptionsFastReportServerSideMain.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QPushButton;

// "Eligibility Response Report Options": one stored response, chosen among the completed
// requests of the eligibility manager, rendered by the core report service.
class KVLIB_EXPORT TfrmEligibilityResponseReportOptions final
    : public TfrmReportOptionsFastReportServerSideMain,
      public IZOLTSearchSelectResult,
      public IZOLTSearchCheckValidity {
    Q_OBJECT
    KV_CLASS(TfrmEligibilityResponseReportOptions, TfrmReportOptionsFastReportServerSideMain)
    KV_INTERFACES(TfrmReportOptionsFastReportServerSideMain, IZOLTSearchSelectResult,
                  IZOLTSearchCheckValidity)

public:
    explicit TfrmEligibilityResponseReportOptions(TComponent *AOwner);
    ~TfrmEligibilityResponseReportOptions() override;

    // A new MDI window for the response, executed.
    static TfrmEligibilityResponseReportOptions *
    OpenWithID(QWidget *ParentForm, const QString &EligibilityResponseID, std::int32_t PatientID,
               const QString &PatientName, TDateTime RequestDate);
    void ExecuteWithID(QWidget *ParentForm, const QString &EligibilityResponseID,
                       std::int32_t PatientID, const QString &PatientName, TDateTime RequestDate);
    // "request date - patient ID - patient name"; a zero request date is left out.
    void SetResponse(const QString &EligibilityResponseID, std::int32_t PatientID,
                     const QString &PatientName, TDateTime RequestDate);
    QString EligibilityResponseID() const { return FEligibilityResponseID; }

    // The manager in select mode.
    void ChooseResponse();
    // A row without a response is refused with the "Completed" hint.
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void GetReportFromServer(QString &FileID) override;

    QLineEdit *edtResponse = nullptr;
    QPushButton *btnChoose = nullptr;

private:
    QString FEligibilityResponseID;
};

struct KVLIB_EXPORT TEligibilityNotificationsConsts {
    // The notification type of "response received".
    static QString PlugInID();
    static QString Msg(const QString &Text);
};

// The payload of "response received" (the first property keeps its stored spelling).
class KVLIB_EXPORT TEligibilityNotificationsResponseReceivedData
    : public TZOLTNotificationsData,
      public ICommonNotificationsClientActionPatient {
    KV_CLASS(TEligibilityNotificationsResponseReceivedData, TZOLTNotificationsData)
    KV_INTERFACES(TZOLTNotificationsData, ICommonNotificationsClientActionPatient)

public:
    TEligibilityNotificationsResponseReceivedData();
    ~TEligibilityNotificationsResponseReceivedData() override;
    int GetPatientID() override { return PatientID; }

    QString EligiblityResponseID;
    int PatientID = 0;
    QString PatientName;
};

// "View Response", then the common patient actions.
class KVLIB_EXPORT TEligibilityNotificationsClientHandler : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

class KVLIB_EXPORT TEligibilityNotificationsClientActionViewResponse
    : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;
};
