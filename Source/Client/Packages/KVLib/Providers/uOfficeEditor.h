#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/DateTime.h"

#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QWidget;
class TDBEdit;
class TfraDBImage;
class TZOLTDBPhoneEdit;

// "Office Information": the practice's one office row (OfficeID 1) with its addresses, phones,
// the payment types it takes, a secondary report header and the weekly hours. Saving tells the
// open windows (message 4).
class KVLIB_EXPORT TfrmOfficeEditor final : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmOfficeEditor, TfrmZOLTEditor)

public:
    // The pages of the page control, as EditOfficeMDIOpenToPage counts them.
    enum TPage { pgOfficeInformation = 0, pgPaymentsAccepted = 1, pgOfficeHours = 2 };
    // The hours grid's columns.
    enum THoursColumn { hcDay = 0, hcPreset = 1, hcStart = 2, hcEnd = 3 };
    // A preset of 1 or more: no hours that day; stored as the day's start value.
    enum THoursPreset { hpCustom = 0, hpNoHoursOnDay = 1 };

    explicit TfrmOfficeEditor(TComponent *AOwner);
    ~TfrmOfficeEditor() override;

    // Office 1.
    using TfrmZOLTEditor::Edit;
    bool Edit(QWidget *AParentForm) override;

    void FormNeedString(int Kind, QString &Text) override;
    // A practice without its office row gets one on the first save.
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;

    // Sunday first; a preset of 1 or more shows "N/A" for both times.
    void FillHoursGrid();
    // The row's preset, start and end as they will be stored.
    int HoursPreset(int Row) const;
    TDateTime HoursStart(int Row) const;
    TDateTime HoursEnd(int Row) const;
    // "hh:mm AM/PM".
    static QString HoursText(TDateTime Time);
    // The typed text read inside 08:00 AM to 05:00 PM; 08:00 AM when it cannot be read.
    static TDateTime ParseHoursText(const QString &Text);

    QTabWidget *pgcOffice = nullptr;
    QWidget *tabOfficeInformation = nullptr;
    QWidget *tabPaymentsAccepted = nullptr;
    QWidget *tabOfficeHours = nullptr;
    TDBEdit *edtOfficeName = nullptr;
    TDBEdit *edtZipcode = nullptr;
    TDBEdit *edtPhysicalZipcode = nullptr;
    TZOLTDBPhoneEdit *edtPhoneNumber = nullptr;
    TZOLTDBPhoneEdit *edtFaxNumber = nullptr;
    TfraDBImage *fraLogo = nullptr;
    QCheckBox *chkCash = nullptr;
    QCheckBox *chkChecks = nullptr;
    QCheckBox *chkDebitCards = nullptr;
    QCheckBox *chkCreditCards = nullptr;
    // Shown only while "Credit Cards" is checked.
    QWidget *pnlCreditCards = nullptr;
    QCheckBox *chkVisa = nullptr;
    QCheckBox *chkMasterCard = nullptr;
    QCheckBox *chkAmericanExpress = nullptr;
    QCheckBox *chkDiscover = nullptr;
    QCheckBox *chkCVVRequired = nullptr;
    QPlainTextEdit *memReportHeader = nullptr;
    QTableWidget *grdHours = nullptr;

private:
    struct TFlagBox {
        QCheckBox *Box;
        const char *Field;
    };
    QCheckBox *AddFlagBox(QWidget *Parent, const QString &Caption, const char *Field, int Left,
                          int Top);
    // A box at Left with its caption: in the caption column at the left edge, or, for a box
    // further right, just before the box.
    TDBEdit *AddEdit(QWidget *Parent, const QString &Caption, const QString &Field, int Top,
                     int Width, int Left = 160);
    void ShowFlags();
    void WriteFlag(const char *Field, bool Value);
    void EditRecord();
    void UpdateCreditCards();
    void SetPreset(int Row, int Preset);
    void HoursCellChanged(int Row, int Column);
    void ShowHoursRow(int Row);
    void ZipcodeChanged(const QString &Prefix);

    std::vector<TFlagBox> FFlags;
    std::array<QComboBox *, 7> FPresets{};
    // Start and end per row, as typed or as stored.
    std::array<TDateTime, 7> FStarts{};
    std::array<TDateTime, 7> FEnds{};
    bool FFilling = false;
};

// The open office editor brought to front, or a new MDI one on office 1.
KVLIB_EXPORT void EditOfficeMDI(QWidget *ParentForm);
KVLIB_EXPORT TfrmOfficeEditor *EditOfficeMDIReturnForm(QWidget *ParentForm);
// The same, switched to the page (0 "Office Information", 1 "Payments Accepted / Other", 2
// "Office Hours").
KVLIB_EXPORT TfrmOfficeEditor *EditOfficeMDIOpenToPage(QWidget *ParentForm, int PageIndex);
// An application-modal office editor, freed after; true when it saved.
KVLIB_EXPORT bool EditOffice(QWidget *ParentForm);
