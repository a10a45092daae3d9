#pragma once

#include "uZOLTEditor.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QSplitter;
class TDBEdit;
class TfrmTemplateSelectionSubform;
class TRichViewEdit;
class TRVStyle;
class TDataSet;
class TZOLTDataList;

// The editor of a user template note section (a ChBridge row of a "USR" broker): its
// description, the template selection form filling the window and, behind a splitter, the
// section's note text as the note engine writes it. Saving writes the section and its answers in
// one transaction and then tells the open windows (message 90). A new section first moves the
// sections of its owner and class at or after its place one down. In test mode (encounter
// "TEST", as the broker editor tests a broker) nothing is written.
class TfrmUserTemplate : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmUserTemplate, TfrmZOLTEditor)

public:
    explicit TfrmUserTemplate(TComponent *AOwner);
    ~TfrmUserTemplate() override;

    bool Add(const QString &TemplateBrokerID, const QString &EncounterID, std::int32_t PatientID,
             const QString &BridgeType, const QString &TemplateBrokerClass, int OrderID,
             QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void OpenDatasets() override;
    bool CheckValidity() override { return true; }
    void SaveChanges() override;
    void FormDestroy(TObject *Sender) override;

    bool TestMode() const { return FTestMode; }

    TDBEdit *edtDescription = nullptr;
    QSplitter *splPreview = nullptr;
    QWidget *pnlSubform = nullptr;
    QLabel *lblPreview = nullptr;
    TRichViewEdit *rvwPreview = nullptr;
    TfrmTemplateSelectionSubform *frmSubform = nullptr;

private:
    void FillNewRecord();
    void StoreDividerPos();

    std::unique_ptr<TZOLTDataList> FSettings;
    QString FTemplateBrokerID;
    QString FEncounterID;
    std::int32_t FPatientID = 0;
    QString FBridgeType;
    QString FTemplateBrokerClass;
    int FOrderID = 0;
    bool FTestMode = false;
    bool FAdding = false;
    // Not stored yet: the first save makes room for it among its class.
    bool FNewSection = false;
};

// The preview's style sheet, numbered as the note engine writes.
const TRVStyle &UserTemplatePreviewStyle();

// Makes room for a new section (the record of Section): the sections of its owner, patient and
// class at or after its position move one place down. In the caller's transaction.
void MoveSectionsDownForNew(TDataSet &Section);
