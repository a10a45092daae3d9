#pragma once

#include "uZOLTPopupForm.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class TKelButton;
class TPatVisitDrawGrid;
class TPatientVisitLister;

// The charge chosen: TransactionID 0 for "Unapplied or Pre-Payment" (then only the patient is
// given).
using TChargeSelectDropDownCallback =
    std::function<void(std::int32_t TransactionID, std::int32_t DetailID, std::int32_t PatientID,
                       std::int32_t DoctorID, std::int32_t LocationID, TDateTime TransactionDate,
                       const QString &TransactionType, const QString &PatientName)>;

// The list that drops under the allocation grid's "Apply To:" box: the patient's charges, or the
// family's, the paid ones hidden unless asked for, and on request a button for an unapplied or
// pre-payment. A real click on a row (a left button pressed in the list first), Enter or Space
// chooses it; the choice goes to the callback and the list closes. It closes without a choice
// when another window becomes active. Made with the application as owner; frees itself on close.
class TfrmChargeSelectDropDown : public TZOLTPopupForm {
    Q_OBJECT
    KV_CLASS(TfrmChargeSelectDropDown, TZOLTPopupForm)

public:
    explicit TfrmChargeSelectDropDown(TComponent *AOwner);
    ~TfrmChargeSelectDropDown() override;

    // A new drop-down under ParentControl (above it where the screen ends), filled, with the
    // row of SelectedTransactionID current when it is listed; shown, not modal. The lister is
    // the caller's and must outlive the list.
    static TfrmChargeSelectDropDown *Open(std::int32_t PatientID, QWidget *ParentControl,
                                          TPatientVisitLister *APatientVisitLister,
                                          TChargeSelectDropDownCallback SelectCallback,
                                          std::int32_t SelectedTransactionID, bool AllowUnapplied);

    // Fills the list again from the display options.
    void rdoPatientOnlyClick();
    // The current row to the callback, then closed; nothing with an empty list.
    void ChooseCurrent();
    void bbnUnappliedClick();

    QRadioButton *rdoPatientOnly = nullptr;
    QRadioButton *rdoPatientAndFamily = nullptr;
    QCheckBox *chkHidePaid = nullptr;
    TPatVisitDrawGrid *drwCharges = nullptr;
    QFrame *pnlUnapplied = nullptr;
    TKelButton *bbnUnapplied = nullptr;
    QLabel *imgNoCharges = nullptr;
    QLabel *lblNoCharges = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Fill();

    TChargeSelectDropDownCallback FResultProc;
    std::int32_t FPatientID = 0;
    bool FAllowUnapplied = false;
    TPatientVisitLister *FPatientVisitLister = nullptr;
    bool FMouseDown = false;
};
