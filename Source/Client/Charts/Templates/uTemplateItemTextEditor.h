#pragma once

#include "uZOLTForm.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class IZOLTObjMan;
class QPlainTextEdit;
class QPushButton;

// The free-text section editor: one text, kept as a PlainText object under the new section's
// key. The clinical templates bring the full editor; saving stays as it is here.
class TfrmTemplateItemTextEditor : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmTemplateItemTextEditor, TfrmZOLTForm)

public:
    explicit TfrmTemplateItemTextEditor(TComponent *AOwner);
    ~TfrmTemplateItemTextEditor() override;

    void Add(const QString &EncounterID, std::int32_t PatientID, QWidget *ParentForm,
             const QString &TemplateClass, const QString &BridgeType, int OrderID);
    // Inserts the section at the order, the class's sections at or above it one place down,
    // then message 90; the new section's ID.
    QString Save();
    // The globals' object manager unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

    QPlainTextEdit *memText = nullptr;
    QPushButton *bbnSave = nullptr;

private:
    QString FEncounterID;
    std::int32_t FPatientID = 0;
    QString FTemplateClass;
    QString FBridgeType;
    int FOrderID = 0;
    TInterfacePtr<IZOLTObjMan> FObjMan;
};
