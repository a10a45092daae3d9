#pragma once

#include "uPregnancyRecordPage.h"

#include <optional>

class TdatACOGv5;
class TField;
class TQRChildBand;

// Form C of the antepartum record, the progress record: allergies and consents, the problem and
// medication lists, the dating of the pregnancy, and the grid of progress visits, fifteen a
// page, taken in turn from the job's visits, with the comments of the page's own visits beside
// them. Comments the box cannot hold go on to a sheet of their own after the page.
class TfrmACOGv5FormC : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormC, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormC(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormC() override;

    void FillForm();
    void ClearFields() override;

    // The grid's cells. Null values are nullopt.
    // "3/50/-2": each part "-" when null, a positive station with "+"; empty when all are null.
    static QString CervixText(std::optional<int> Dilation, std::optional<int> Effacement,
                              std::optional<int> Station);
    // "BR", "VTX", "TR" for the breech, vertex and TR codes; anything else as stored.
    static QString PresentationText(const QString &Code);
    // "Y" / "N" for T / F, else empty.
    static QString FetalMovementText(const QString &Flag);
    // "+" / "o" for T / F, else empty.
    static QString PretermSignsText(const QString &Flag);
    // The albumin and glucose readings by their captions, "/" between; empty when neither.
    static QString UrineText(std::optional<int> Albumin, std::optional<int> Glucose);
    // The interval and its unit code in lower case ("2w").
    static QString NextAppointmentText(std::optional<int> Interval, const QString &Unit);
    // The first letters of the names that are not empty.
    static QString ProviderInitials(const QString &First, const QString &Middle,
                                    const QString &Last);

    // Where the job places the problems and the comments (first Form C page).
    TQRCustomLabel *boxProblems = nullptr;
    TQRCustomLabel *boxComments = nullptr;
    // The progress comments beside the grid, what they carry on to, and the label saying so.
    TQRCustomLabel *boxProgressComments = nullptr;
    TQRCustomLabel *memoProgressOverflow = nullptr;
    TQRCustomLabel *lblProgressContinued = nullptr;
    TZOLTAbstractQuery *qryChPrgncy3 = nullptr;

protected:
    void PageBeforePrint() override;

private:
    TdatACOGv5 &Job() const;
    // Fills the grid with the job's next visits; the comments of those visits.
    QString FillVisits();

    TQRChildBand *FOverflowBand = nullptr;
};

// A nullable whole number of a row.
std::optional<int> ACOGv5Number(const TField &Field);
