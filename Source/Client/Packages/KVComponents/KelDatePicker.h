#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/DateTime.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TKelButton;
class TKelCalendar;
class TKelDatePicker;

enum class TKelDatePickerJumpDirection { jdForward, jdBackward };

// The drop-down of a date picker: its calendar with month and year buttons, a jump to a month
// and year, and a jump by days, months and years from today.
class KVCOMPONENTS_EXPORT TfrmDatePicker : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDatePicker(TKelDatePicker *picker);
    ~TfrmDatePicker() override;

    TKelDatePicker *KelDatePicker;
    TKelCalendar *cldCalendar;
    QLabel *lblCalendarMonth;
    QToolButton *spdPrevYear, *spdPrevMonth, *spdNextMonth, *spdNextYear, *spdToday, *spdExpand,
        *spdClose;
    QWidget *grpJumpToDate, *grpJumpFromToday;
    QComboBox *cbxMonth;
    QSpinBox *updYear;
    QRadioButton *rdoBack, *rdoForward;
    QSpinBox *updQuickDays, *updQuickMonths, *updQuickYears;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);
    // The calendar goes to today, then by the three counts, back when Back is chosen.
    void QuickJump();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void CalendarChanged();
    void MonthChosen(int index);
    void YearChanged();
    void PlaceBelowPicker();

    bool FExpanded = false;
    bool FSyncing = false;
};

// The date field: "__/__/____" typed digit by digit with zeros, separators and century filled
// in, checked when left, with a clear button and a calendar drop-down at its right end.
class KVCOMPONENTS_EXPORT TKelDatePicker : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TKelDatePicker, TControl)

public:
    explicit TKelDatePicker(TComponent *owner = nullptr);
    ~TKelDatePicker() override;

    // 0 is no date.
    TDateTime SelectedDate() const { return FSelectedDate; }
    virtual void SetSelectedDate(TDateTime value);
    virtual void ClearDate();
    void DropDown();
    void MoveDate(TDateTime SomeDate, int DeltaYear, int DeltaMonth, int DeltaDay);

    bool AbleToClear() const { return FAbleToClear; }
    void SetAbleToClear(bool value);
    bool ButtonTabStop() const { return FButtonTabStop; }
    void SetButtonTabStop(bool value);
    bool ShowButtonHints() const { return FShowButtonHints; }
    void SetShowButtonHints(bool value);
    bool ClickClosesPickForm() const { return FClickClosesPickForm; }
    void SetClickClosesPickForm(bool value) { FClickClosesPickForm = value; }
    bool PickFormIsModal() const { return FPickFormIsModal; }
    void SetPickFormIsModal(bool value) { FPickFormIsModal = value; }
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool value) { FFlatButtons = value; }
    bool ExpandByDefault() const { return FExpandByDefault; }
    void SetExpandByDefault(bool value) { FExpandByDefault = value; }
    bool InterpretTwoDigitYears() const { return FInterpretTwoDigitYears; }
    void SetInterpretTwoDigitYears(bool value) { FInterpretTwoDigitYears = value; }
    TKelDatePickerJumpDirection DefaultJumpDirection() const { return FDefaultJumpDirection; }
    void SetDefaultJumpDirection(TKelDatePickerJumpDirection value) {
        FDefaultJumpDirection = value;
    }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }

    // The open drop-down, else nullptr.
    TfrmDatePicker *PickForm() const { return frmDatePicker; }
    TKelButton *PickButton() const { return bbnPickDate; }
    TKelButton *ClearButton() const { return bbnClearDate; }

    // Replaces the invalid-date message.
    TNotifyEvent OnInvalid;
    std::function<void(TObject *sender, QChar &key)> OnKeyPress;

protected:
    void DoEnter() override;
    void DoExit() override;
    // The exit check: answers false (after the message) for an invalid date.
    bool ValidateText();
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Stores the date part, keeps the time of day, shows the pattern.
    void ApplySelectedDate(TDateTime value);
    QString FLastValue;
    TKelButton *bbnPickDate;
    TKelButton *bbnClearDate;

private:
    friend class TfrmDatePicker;
    void TypeKey(QChar key);
    void ClearSelection();
    void PlaceButtons();

    TDateTime FSelectedDate;
    bool FAbleToClear = true;
    bool FButtonTabStop = true;
    bool FShowButtonHints = true;
    bool FClickClosesPickForm = true;
    bool FPickFormIsModal = false;
    bool FFlatButtons = true;
    bool FExpandByDefault = false;
    bool FInterpretTwoDigitYears = true;
    QPointer<TfrmDatePicker> frmDatePicker;
    TKelDatePickerJumpDirection FDefaultJumpDirection = TKelDatePickerJumpDirection::jdBackward;
};

namespace KelDatePicker {
// The text of an empty picker.
inline const QString EmptyDate = QStringLiteral("__/__/____");
KVCOMPONENTS_EXPORT void Register();
} // namespace KelDatePicker
