#pragma once

#include "uFastReportRichViewClient.h"
#include "uZOLTFrame.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class IZOLTObjMan;
class QPagedPaintDevice;
class TfrxChild;
class TfrxMemoView;
class TfrxPageHeader;
class TRichViewEdit;
class TTemplateBrokerInfo;

// The printed and faxed note: the header block on every page above the document.
class TEnconterNoteReport : public TFastReportRichViewClient {
    KV_CLASS(TEnconterNoteReport, TFastReportRichViewClient)

public:
    explicit TEnconterNoteReport(TComponent *AOwner = nullptr);
    ~TEnconterNoteReport() override;

    void Print(TRichViewEdit *ARichView, bool Preview, const QString &ReportTitle,
               const QString &EncounterHeader);
    void Fax(TRichViewEdit *ARichView, const QString &ReportTitle, const QString &EncounterHeader);

    TfrxPageHeader *PageHeader1 = nullptr;
    TfrxMemoView *txtHeader = nullptr;
    TfrxMemoView *txtPageNumber = nullptr;
    TfrxChild *Child1 = nullptr;

private:
    QString FEncounterHeader;
};

// The read-only view of one encounter's note, with its three ways onto paper.
class TfraEncounterNoteFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraEncounterNoteFrame, TZOLTFrame)

public:
    explicit TfraEncounterNoteFrame(TComponent *AOwner);
    ~TfraEncounterNoteFrame() override;

    // The engine's exceptions pass on; the view keeps what was rendered before.
    void GenerateNote(const QString &EncounterID, std::int32_t PatientID,
                      QList<TTemplateBrokerInfo *> *Items, const QStringList *ShowList);
    void Clear();
    void SetData(const QString &EncounterID, std::int32_t PatientID);

    // Straight from the view through the print dialog, a header line on every page.
    void Print();
    // Formats the view for the device's pages and paints them with their header lines; the
    // page count.
    int PrintTo(QPagedPaintDevice &Device);
    // The report's preview with the header block.
    void PrintEx();
    void Fax();

    // "Could not find encounter" for an unknown encounter.
    QString EncounterHeader() const;
    // The direct print's line above page PageNo of PageCount.
    QString PageHeaderLine(int PageNo, int PageCount) const;
    // Read for the direct print: the patient, phone, office and visit date.
    void ReadPrintData();

    const QString &EncounterID() const { return FEncounterID; }
    std::int32_t PatientID() const { return FPatientID; }
    // How many notes this frame has generated.
    int Generations() const { return FGenerations; }
    // The note engine's object manager; none: the session's.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);
    // The report of the last PrintEx or Fax.
    TEnconterNoteReport *Report() const { return FReport.get(); }

    TRichViewEdit *rveMain = nullptr;

private:
    TEnconterNoteReport &NewReport();

    QString FEncounterID;
    std::int32_t FPatientID = 0;
    QString FPatientName;
    QString FPhoneNumber;
    QString FOfficeName;
    TDateTime FVisitDate;
    int FGenerations = 0;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    std::unique_ptr<TEnconterNoteReport> FReport;
};

// The note frame's style sheet: the note engine writes by these numbers.
class TRVStyle;
struct TFontInfo;
const TRVStyle &EncounterNoteFrameStyle();
// The note's styles in the font of Normal: "Normal text", then "Bolded" when asked, "Heading",
// "Subheading", "Keywords", "Jump 1", "Jump 2"; the paragraph styles "Paragraph Style" and
// "Centered".
TRVStyle EncounterNoteStyleSheet(bool Bolded, const TFontInfo &Normal);
