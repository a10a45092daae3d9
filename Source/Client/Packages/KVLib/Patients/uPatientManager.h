#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExGridSA.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class IZOLTSearchSelectResult;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorPickRow;
class TZOLTSelectDataPickRowList;
class TInspectorRow;
class TInspectorTextRow;
class TStringList;
class TZOLTDataList;
class TZOLTFormHandler;
class TZOLTSelectDataGenericConsumerStringLists;

// "Patient / Non-Patients Manager": people found by the patient table's columns (a locked
// person never), in manage, select or multi-select mode. A caller of SelectPatient reads the
// chosen row from the manager during its result call.
class KVLIB_EXPORT TfrmPatientManager : public TfrmZOLTSearchExGridSA {
    Q_OBJECT
    KV_CLASS(TfrmPatientManager, TfrmZOLTSearchExGridSA)

public:
    explicit TfrmPatientManager(TComponent *AOwner);
    ~TfrmPatientManager() override;

    // The current result row.
    QString FirstName() const;
    QString MiddleName() const;
    QString LastName() const;
    QString GoByName() const;
    // "Last, First Middle (GoBy)".
    QString PatientFullName() const;
    // 0 when the key is no number.
    std::int32_t PatientID() const;

    void FormNeedString(int Kind, QString &Text) override;
    // 3 and 44 run the search again while results are shown.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The Active Status goes to the user's settings.
    void FormDestroy(TObject *Sender) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowUniqueID = nullptr;
    TInspectorTextRow *rowChartNumber = nullptr;
    TInspectorTextRow *rowLastName = nullptr;
    TInspectorTextRow *rowFirstName = nullptr;
    TInspectorTextRow *rowMiddleName = nullptr;
    TInspectorTextRow *rowGoesBy = nullptr;
    TInspectorTextRow *rowSSN = nullptr;
    TInspectorCategoryRow *catFlags = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;
    TInspectorPickRow *rowSex = nullptr;
    TInspectorPickRow *rowResponsible = nullptr;
    TInspectorPickRow *rowDeceased = nullptr;
    TInspectorTextRow *rowBirthday = nullptr;
    TInspectorPickRow *rowMonth = nullptr;
    TInspectorPickRow *rowDay = nullptr;
    TInspectorPickRow *rowProvider = nullptr;
    TInspectorPickRow *rowBankruptcy = nullptr;
    TInspectorPickRow *rowCollections = nullptr;
    TInspectorPickRow *rowBillAutomatically = nullptr;
    TInspectorCategoryRow *catRanges = nullptr;
    TInspectorTextRow *rowCreatedDate = nullptr;
    TInspectorDateRow *rowCreatedFrom = nullptr;
    TInspectorDateRow *rowCreatedTo = nullptr;
    TInspectorDateRow *rowDateOfBirth = nullptr;
    TInspectorTextRow *rowBirthDate = nullptr;
    TInspectorDateRow *rowBirthFrom = nullptr;
    TInspectorDateRow *rowBirthTo = nullptr;
    TInspectorPickRow *rowCashOnly = nullptr;
    TInspectorPickRow *rowPatientClass = nullptr;
    TInspectorPickRow *rowReferralSource = nullptr;

protected:
    void GetResults(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    void MonthChanged();
    void CriteriaKeyDown(int &Key, Qt::KeyboardModifiers Modifiers);
    QString RowText(const char *Field) const;

    std::unique_ptr<TZOLTSelectDataPickRowList> FProviders;
    std::unique_ptr<TZOLTSelectDataPickRowList> FPatientClasses;
    std::unique_ptr<TZOLTSelectDataPickRowList> FReferralSources;
    std::unique_ptr<TZOLTDataList> FCustomConfig;
    // What Clear puts into Active Status.
    QString FDefaultActiveStatus;
};

// The one MDI manager, brought to front when open.
KVLIB_EXPORT void ManagePatientsMDI(QWidget *ParentForm);
// A new simulated-modal manager of the form handler (the application's when nil) choosing one
// person for ResultIntf; what Select answers. Without the view right of "Patients", a silent
// abort.
KVLIB_EXPORT bool SelectPatientFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                           TZOLTFormHandler *FormHandler);
KVLIB_EXPORT bool SelectPatient(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
// Every highlighted row goes to ResultIntf, Done only with the last.
KVLIB_EXPORT bool MultiSelectPatient(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);

// Opens a patient window the caller has just made: one whose opening failed goes again instead
// of lingering unseen.
template <class F> bool OpenPatientWindow(TfrmZOLTForm *Form, F &&Open) {
    QPointer<TfrmZOLTForm> Guard(Form);
    try {
        return Open();
    } catch (...) {
        if (Guard && !Guard->Releasing())
            Guard->Release();
        throw;
    }
}
