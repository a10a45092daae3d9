#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReport.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAging;
class TdatAppointmentData;
class TdatDoctorsData;
class TdatOfficeData;
class TdatPatientData;
class TdatReferData;
class TMemDataSet;
class TQRBand;
class TQRCustomBand;
class TQRGroup;
class TQRLabel;
class TQRShape;
class TQRSubDetail;
class TZOLTAbstractQuery;

enum class TSuperbillType { stSingle, stAppointment, stSample };
enum class TSuperbillPrintMode { pmDefault, pmOverride };

// What to print; the caller fills the members its mode needs. Owned by the form.
class KVLIB_EXPORT TSuperbillOptionSet : public TObject {
public:
    // Below 0: each page prints its provider's own definition.
    int SuperbillID = -1;
    int PatientID = 0;
    // 0 or below: the patient's default provider.
    int DoctorID = 0;
    int LocationID = 0;
    TSuperbillType SuperbillType = TSuperbillType::stSingle;
    TDateTime StartDate;
    TDateTime EndDate;
    // Appointment type keys, comma separated; empty: every type.
    QString ApptTypeIDs;
    bool Preview = false;
    TDateTime VisitDate;
    // 0: the whole range.
    int AppointmentID = 0;
    // For pages without a provider.
    int DefaultSuperbillID = -1;
    // 0 or below: every resource.
    int ResourceID = 0;
    bool IncludeNewPatients = true;
    bool IncludeExistingPatients = true;
    bool IncludeCancelledAppointments = true;
};

// One group of the definition laid out, with its items.
struct TSuperbillLayoutGroup {
    int GroupID = 0;
    QString Name;
    bool ColumnBreak = false;
    bool PageBreak = false;
    // Code and name of each item, in order.
    std::vector<std::pair<QString, QString>> Items;
};

// The superbills of one patient, of appointments or a sample of a definition, one record of
// cdsMain per patient page, in four columns of groups and items under the patient's header.
// Printed (not previewed) pages draw a superbill number each and record it in SBTrack. The
// caller creates the form, fills FOptions and calls Superbill; the form releases itself.
class KVLIB_EXPORT TfrmSuperbill : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmSuperbill, TfrmZOLTReport)

public:
    explicit TfrmSuperbill(TComponent *AOwner = nullptr);
    ~TfrmSuperbill() override;

    // Gathers the pages of the mode and starts the print or preview. Raises EROException
    // for appointment type keys that are not whole numbers.
    void Superbill();
    // The pages as Superbill gathered them, without printing (what Superbill runs first).
    void GatherPages();
    // No pages: the information box and a silent abort.
    void OpenDatasets() override;
    // Makes the finished pages as a print (numbers drawn) or a preview would, without the
    // printer; what Superbill's job prints.
    void PreparePages(bool APreview);
    // Print in the preview runs this report again for the printer with the same options, so
    // that the paper has its numbers and tracking rows.
    std::function<void()> PreviewPrintRequest() override;

    // The definition of the current page (of cdsMain), laid out when it differs from the one
    // laid out; -1 when the page has none.
    int ChooseDefinition();
    // Reads and lays out RealSuperbillID.
    void SetUpSuperbill();

    TSuperbillOptionSet *FOptions = nullptr;
    TMemDataSet *cdsMain = nullptr;
    int RealSuperbillID = -1;
    int PassedSuperbillID = -1;
    TSuperbillPrintMode PrintMode = TSuperbillPrintMode::pmDefault;
    int DoctorID = -1;
    int Count = 0;
    // How often a definition was laid out.
    int LayoutCount = 0;
    // The numbers drawn by this form's prints, in page order.
    QStringList PrintedNumbers;

    // The definition laid out.
    QString SuperbillTitle;
    std::vector<TSuperbillLayoutGroup> Groups;
    bool ShowDiagnosisExplain = false, ShowReferral = false, ShowExcuse = false,
         ShowSignature = false, ShowRecall = false, CompactFooter = false,
         ShowInsuranceDetails = false;
    int LineThickness = 1, HeaderSize = 8, ItemSize = 6, ItemSpacing = 0;

    std::unique_ptr<TAging> Aging;
    TdatPatientData *datPatientData = nullptr;
    TdatDoctorsData *datDoctorsData = nullptr;
    TdatOfficeData *datOfficeData = nullptr;
    TdatAppointmentData *datAppointmentData = nullptr;
    TdatReferData *datReferData = nullptr;

    TQRBand *bndPageHeader = nullptr;
    TQRGroup *grpPage = nullptr;
    TQRSubDetail *bndGroup = nullptr;
    TQRBand *bndPageFooter = nullptr;
    TMemDataSet *cdsGroups = nullptr;

    // A header or footer label by name ("PatientName", "SuperbillNumber", ...).
    TQRLabel *HeaderLabel(const QString &Name) const { return FLabels.value(Name); }

private:
    void AddPatientPage(TZOLTAbstractQuery &Query, bool Appointment);
    void AddNewPatientPage(TZOLTAbstractQuery &Query);
    void CopyAppointment(TZOLTAbstractQuery &Query);
    void GatherAppointments();
    void BuildLayout();
    TQRLabel *AddLabel(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                       double Width, const QString &Caption = QString());
    void SetText(const QString &Name, const QString &Text);
    void FillOfficeBlock();
    void FillPatientHeader();
    void FillSampleHeader();
    // Draws the page's number and records it, in one transaction.
    QString TrackPage(int PatientID);
    void ApplyFooterForm();
    int PageProvider() const;

    std::unique_ptr<TSuperbillOptionSet> FOwnedOptions;
    QHash<QString, TQRLabel *> FLabels;
    QList<TQRShape *> FRuled;
    QList<TQRLabel *> FFooterLabels;
    TQRLabel *lblTitle = nullptr;
    bool FPrinting = false;
};
