#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTFrame.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;
class TProblemSvcClient;

// The patient's chronic problem list (active problems of course "C") with the stamp of its last
// review: problems are added here, edited here when they belong to no encounter, removed, and
// the list marked reviewed. Reloads on the problem messages of its patient.
class TfrmProblemSubform : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmProblemSubform, TfrmZOLTDBForm)

public:
    explicit TfrmProblemSubform(TComponent *AOwner);
    ~TfrmProblemSubform() override;

    // Binds to the patient and loads the rows and the review stamp; read only: nothing is
    // added, edited, removed or reviewed.
    void Init(std::int32_t PatientID, bool ReadOnly = false);
    void LoadProblems();
    void LoadProblemsReview();
    void UpdateFormActions();

    void AddProblemClick();
    void EditClick();
    void RemoveClick();
    void ReviewedClick();
    void ConvertClick();

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const { return FPatientID; }
    // The header as shown: "  Chronic Problems (...)".
    QString HeaderText() const;
    // The focused row's key; empty without rows.
    QString FocusedProblemID() const;
    // How often the rows were read, for the tests of the messages.
    int Loads() const { return FLoads; }

    QLabel *lblHeader = nullptr;
    QToolBar *tbrProblems = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actRemove = nullptr;
    QAction *actReviewed = nullptr;
    QMenu *pmnProblems = nullptr;
    QAction *actConvert = nullptr;
    TClientDataSet *memProblems = nullptr;
    TDataSource *dsrProblems = nullptr;
    TdxDBGrid *tlsProblems = nullptr;
    QLabel *lblNoProblems = nullptr;

private:
    bool HasRows() const;
    void ShowHeader();

    std::int32_t FPatientID = 0;
    bool FReadOnlyList = false;
    TProblemSvcClient *FProblemSvcClient = nullptr;
    bool FReviewed = false;
    TDateTime FLastReviewedDate;
    int FLoads = 0;
};

// The Summary tab's frame of the chronic problem list.
class TfraFrameProblems : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraFrameProblems, TZOLTFrame)

public:
    explicit TfraFrameProblems(TComponent *AOwner);
    ~TfraFrameProblems() override;

    void Init(std::int32_t PatientID, bool ReadOnly = false);
    TfrmProblemSubform *Problems() const { return FProblems; }
    std::int32_t PatientID() const;

private:
    TfrmProblemSubform *FProblems = nullptr;
};
