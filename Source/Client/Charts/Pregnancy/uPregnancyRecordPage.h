#pragma once

#include "uZOLTReport.h"

#include <QHash>
#include <QString>

#include <functional>

class TDataSet;
class TQRCheckBox;
class TQRCustomBand;
class TQRCustomLabel;
class TQRPrintable;
class TZOLTAbstractQuery;
class TdatPregnancyRecordJob;
class TdatUserData;

// What every page of a printed pregnancy record shares. A page is made with its print job,
// which it keeps in FData from the start, and reads its layout (Layouts/<Layout>.layout, the
// component text form of qrpReport) before anything else happens: Letter paper with 0.5 in
// margins and the whole page on one band, printed once a run. The fields of a layout that carry
// the tag 255 are data fields, emptied before every print; a data label named after a column of
// the page's own row shows that column (dates as "mm/dd/yyyy"), everything else is filled by
// the page. No page names a logging name, so printing one writes no audit line.
class TfrmPregnancyRecordPage : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyRecordPage, TfrmZOLTReport)

public:
    // Raises when the layout cannot be read.
    TfrmPregnancyRecordPage(TComponent *AOwner, TdatPregnancyRecordJob *AData,
                            const QString &Layout);
    ~TfrmPregnancyRecordPage() override;

    TdatPregnancyRecordJob *FData = nullptr;

    // Each run starts with the band to print once more.
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;

    // The band holding the page (the layout's first).
    TQRCustomBand *Band() const { return FBand; }
    // The layout's object of that name; raises "<layout> has no <class> <name>" when it has no
    // such object of that class, so a page and its layout cannot drift apart unnoticed.
    TQRCustomLabel *Label(const QString &Name) const;
    TQRCheckBox *CheckBox(const QString &Name) const;

    // Empties every data label and unchecks every data check box of the band.
    virtual void ClearFields();

    // A flag of the pregnancy record answers yes when its text begins with T, Y, t or y.
    static bool FlagIsTrue(const QString &Flag);
    // The date as "mm/dd/yyyy"; empty for a null field.
    static QString DateText(const TDataSet &Row, const QString &FieldName);
    // A whole number as stored; empty for a null field.
    static QString NumberText(const TDataSet &Row, const QString &FieldName);
    static QString Text(const TDataSet &Row, const QString &FieldName);
    // "Electronically signed by: <first middle last, suffix> on <date time>" for a user key
    // above 0 of a user that exists; else empty.
    static QString SignatureText(TdatUserData &Users, const TDataSet &Row,
                                 const QString &UserIDField, const QString &DateTimeField);

protected:
    // Before the page's band prints (each run): the base empties the fields and fills the
    // header line.
    virtual void PageBeforePrint();
    // The patient and provider of the header line, from the job.
    void FillHeader();
    // The patient's last, first and middle name under LASTNAME, FIRSTNAME and MIDDLENAME.
    void FillPatientName();
    // Every data label named after a field of Row shows the field's text.
    void FillFromRow(const TDataSet &Row);
    // The page's own query: every column of Table for the job's pregnancy.
    TZOLTAbstractQuery *NewPregnancyQuery(const QString &Table);
    // What a page does before its band prints: empties its fields, fills the header, reads its
    // row and fills the page from it only when the pregnancy has one, then lets the row go.
    void PrintOwnRow(TZOLTAbstractQuery &Query, const std::function<void()> &FillForm);

    void SetLabel(const QString &Name, const QString &Caption);
    void SetCheck(const QString &Name, bool Checked);

private:
    TQRPrintable *Object(const QString &Name, const char *ClassName) const;

    QString FLayout;
    TQRCustomBand *FBand = nullptr;
    // Set when the report starts; the first request for a detail row takes it.
    bool FMoreData = false;
    QHash<QString, TQRPrintable *> FObjects;
};
