/*
 * Declares the pregnancy editor window: a table and a data source for each part of the record, the
 * controls of the tabs, and the signature state of the signed sections. Callers come in through
 * the free functions at the end or through Add; the Build methods make the pages, and NewRows and
 * NewMemo tie controls to a data source. The signature flags and labels are parallel arrays
 * indexed by TPregnancySignature, so the enum and both arrays have to change together.
 */
#pragma once

#include "uKelvaEditorDA.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TDoctorSelectDataFrame;
class TInspector;
class TKelDBDatePicker;
class TLocationSelectDataFrame;
class TStringList;
class TZOLTSelectDataGenericConsumerStringLists;
class TdxDBGrid;

namespace PregnancyRows {
// A forward declaration is enough for the pointers below, but deleting a row binding needs the
// full type, so code that fills or destroys FRows must see its definition.
class TRowBinding;
}

// The sections of the pregnancy record that are signed, each by its label.
enum class TPregnancySignature { psLabs, psScreening, psExam, psPostpartum1, psPostpartum2 };

// One pregnancy of a patient with its seven sections, its progress visits and its interim
// contacts, in nine tabs, all saved together in one call of the pregnancy service. A past
// pregnancy keeps only its delivery summary.
class TfrmPregnancyEditor : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmPregnancyEditor(TComponent *AOwner);
    // Has to stay out of line: the unique_ptr members point to types that are only declared here,
    // and an inline destructor could not delete them.
    ~TfrmPregnancyEditor() override;

    // Both deletes are static and get the key and the asking editor as arguments, so they need no
    // instance of this window.
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    using TfrmKelvaEditorDA::Add;
    // An Add declared here hides the inherited overloads, which is why the using line above is
    // needed; without it, calls through this class would find this form alone.
    bool Add(std::int32_t PatientID, bool PastInfoOnly, QWidget *AParentForm);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    bool PastOnly() const { return FPastOnly; }
    bool Signed(TPregnancySignature Section) const;
    // Asks, then signs the section into its table (stored with the pregnancy's save).
    void SignSection(TPregnancySignature Section);
    void PullProblems();
    void PullMedications();
    // Exchanges the focused problem (medication) with the one below (+1) or above (-1).
    void MoveProblem(int Direction);
    void MoveMedication(int Direction);
    void AddProgress();
    void EditProgress();
    void DeleteProgress();
    void AddContact();
    void EditContact();
    void DeleteContact();
    void UpdateGridButtons();
    void UpdateMoveButtons();

    // The tables, in the order they are saved.
    TDAMemDataTable *tblCHPRGNCY1 = nullptr;
    TDAMemDataTable *tblCHPRGNCY2 = nullptr;
    TDAMemDataTable *tblCHPRGNCY3 = nullptr;
    TDAMemDataTable *tblCHPRGNCY4 = nullptr;
    TDAMemDataTable *tblCHPRGNCY5 = nullptr;
    TDAMemDataTable *tblCHPRGNCYDTAIL = nullptr;
    TDAMemDataTable *tblCHPRGNCYPOST1 = nullptr;
    TDAMemDataTable *tblCHPRGNCYPOST2 = nullptr;
    TDAMemDataTable *tblCHPRGNCYPOSTDTAIL = nullptr;
    // One data source for each table above, paired by the end of the name. NewRows and NewMemo
    // take the data source, not the table.
    TDataSource *dsrCHPRGNCY1 = nullptr;
    TDataSource *dsrCHPRGNCY2 = nullptr;
    TDataSource *dsrCHPRGNCY3 = nullptr;
    TDataSource *dsrCHPRGNCY4 = nullptr;
    TDataSource *dsrCHPRGNCY5 = nullptr;
    TDataSource *dsrCHPRGNCYDTAIL = nullptr;
    TDataSource *dsrCHPRGNCYPOST1 = nullptr;
    TDataSource *dsrCHPRGNCYPOST2 = nullptr;
    TDataSource *dsrCHPRGNCYPOSTDTAIL = nullptr;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabDelivery = nullptr;
    QWidget *tabMedHx = nullptr;
    QWidget *tabScreen = nullptr;
    QWidget *tabProblems = nullptr;
    QWidget *tabProgress = nullptr;
    QWidget *tabLabs = nullptr;
    QWidget *tabEducation = nullptr;
    QWidget *tabPost = nullptr;
    QWidget *tabPostCont = nullptr;
    QGroupBox *grpDelivery = nullptr;
    QGroupBox *grpPostDelivery = nullptr;
    QGroupBox *grpPregnancyInfo = nullptr;
    QCheckBox *chkDischarged = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TKelDBDatePicker *dtpEDD = nullptr;
    TKelDBDatePicker *dtpDateFirstSeen = nullptr;
    TKelDBDatePicker *dtpDischargeDate = nullptr;
    TInspector *insProblems = nullptr;
    TInspector *insMeds = nullptr;
    QAction *actPullProblems = nullptr;
    QAction *actProblemUp = nullptr;
    QAction *actProblemDown = nullptr;
    QAction *actPullMeds = nullptr;
    QAction *actMedUp = nullptr;
    QAction *actMedDown = nullptr;
    TdxDBGrid *grdProgress = nullptr;
    QAction *actProgressAdd = nullptr;
    QAction *actProgressEdit = nullptr;
    QAction *actProgressDelete = nullptr;
    TdxDBGrid *grdContacts = nullptr;
    QAction *actContactAdd = nullptr;
    QAction *actContactEdit = nullptr;
    QAction *actContactDelete = nullptr;
    // By TPregnancySignature.
    QLabel *lblSignatures[5] = {};

    // Each inspector of the window with its rows, by name ("insDelivery", ...).
    PregnancyRows::TRowBinding *Rows(const QString &Name) const;
    QPlainTextEdit *Memo(const QString &FieldName) const;

private:
    void BuildControls();
    QWidget *BuildDelivery();
    QWidget *BuildMedHx();
    QWidget *BuildScreen();
    QWidget *BuildProblems();
    QWidget *BuildProgress();
    QWidget *BuildLabs();
    QWidget *BuildEducation();
    QWidget *BuildPost();
    QWidget *BuildPostCont();
    PregnancyRows::TRowBinding *NewRows(const QString &Name, TDataSource *Source, QWidget *Parent);
    QPlainTextEdit *NewMemo(const QString &FieldName, TDataSource *Source, QWidget *Parent);
    QLabel *NewSignatureLabel(TPregnancySignature Section, QWidget *Parent);
    void ApplyPastOnly();
    void RefreshSignatures();
    void Lock(TPregnancySignature Section, bool Locked);
    int FocusedSlot(TInspector *Inspector) const;
    void MarkModified();
    void FillNamePicks();

    std::int32_t FPatientID = 0;
    bool FPastOnly = false;
    // Indexed by the section's position in TPregnancySignature, as lblSignatures is: psLabs is 0
    // and psPostpartum2 is 4. The size 5 is written out in both arrays, so a sixth section would
    // index past their ends until both are widened.
    bool FSigned[5] = {};
    // Owns the bindings. The vector holds pointers, so growing it does not move a binding, and one
    // obtained from Rows stays valid. FMemos, by contrast, holds plain pointers and deletes
    // nothing.
    std::vector<std::unique_ptr<PregnancyRows::TRowBinding>> FRows;
    std::vector<QPlainTextEdit *> FMemos;
    // The four lists are declared before FLocations and FProviders. Members are destroyed in
    // reverse order, so the two consumers go first and the lists outlive them; keep that order.
    std::unique_ptr<TStringList> FLocationIDs;
    std::unique_ptr<TStringList> FLocationNames;
    std::unique_ptr<TStringList> FProviderIDs;
    std::unique_ptr<TStringList> FProviderNames;
    std::unique_ptr<TZOLTSelectDataGenericConsumerStringLists> FLocations;
    std::unique_ptr<TZOLTSelectDataGenericConsumerStringLists> FProviders;
};

namespace uPregnancyEditor {
// Opens the editor on a pregnancy, or adds one (past or current) for a patient.
void EditPregnancy(const QString &PregnancyID, QWidget *ParentForm);
void AddPregnancy(std::int32_t PatientID, bool PastInfoOnly, QWidget *ParentForm);
} // namespace uPregnancyEditor
