#pragma once

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IZOLTObjMan;
class QWidget;
class TdatEncounterData;
class TdatTemplateDropInExecute;

// How a new section of an encounter is made from a template broker: "USR" opens the user
// template editor, a drop-in type writes its section at once, any other type does nothing.
void AddTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                 std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                 const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
                 const QString &BridgeType, TDateTime EncounterDate);

// A new user template section in a sizeable user template editor (TfrmUserTemplate).
void AddUserTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                     std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                     const QString &BrokerClass, const QString &BridgeType);
using TUserTemplateOpener = std::function<void(
    const QString &TemplateBrokerID, const QString &EncounterID, std::int32_t PatientID,
    QWidget *ParentForm, int OrderID, const QString &BrokerClass, const QString &BridgeType)>;
// Takes AddUserTemplate's place while set (the encounter windows' tests watch what they ask for);
// an empty opener brings the editor back.
void SetUserTemplateOpener(TUserTemplateOpener Opener);

// The broker editor's test of a broker: a user template editor in test mode (encounter "TEST",
// patient -1), which writes nothing.
void TestTemplateBroker(const QString &TemplateBrokerID, QWidget *ParentForm);

// Reopens an existing section in the editor of its broker type: "USR" in a user template editor,
// "VIT", "EDU", "TXT" and "IMG" in the section editors their subsystems register below; any
// other type does nothing.
void EditTemplate(const QString &TemplateBrokerID, std::int32_t PatientID,
                  const QString &EncounterID, QWidget *ParentForm, const QString &BrokerType,
                  const QString &BridgeID);
// What a section editor gets to open an existing section.
struct TTemplateSectionEdit {
    QString TemplateBrokerID;
    std::int32_t PatientID = 0;
    QString EncounterID;
    QString BridgeID;
    QWidget *ParentForm = nullptr;
};
using TTemplateSectionEditor = std::function<void(const TTemplateSectionEdit &Section)>;
// The editor of one broker type's sections ("VIT" the vitals editor, "EDU" the patient
// education selection, "TXT" the free-text and "IMG" the image section editor); until one is
// set, its subsystem's stand-in says which brings it. An empty editor brings the stand-in back.
void SetTemplateSectionEditor(const QString &BrokerType, TTemplateSectionEditor Editor);

// One note section (ChBridge row) as the editors write it.
struct TEncounterSectionRow {
    QString BridgeID;
    QString EncounterID;
    std::int32_t PatientID = 0;
    QString BridgeType;
    TDateTime BridgeDate;
    int OrderID = 0;
    QString BrokerID;
    QString BrokerName;
    QString BrokerLabel;
    QString BrokerType;
    QString BrokerClass;
};
// Inserted on the main connection, in the open transaction if there is one.
void InsertEncounterSection(const TEncounterSectionRow &Row);

// A drop-in section: one ChBridge row whose values (ChTmpVal rows) are taken from the chart when
// it is added: "AGY" the allergies, "PRO" the chronic problems and "MED" the chronic medications
// of the other encounters, "VIT" the latest vitals of the encounter's day, "CHS" the coded family
// history and copies of the patient's family, social and past medical history sections.
class TTemplateBrokerDropInExecute {
public:
    TTemplateBrokerDropInExecute();
    ~TTemplateBrokerDropInExecute();
    TTemplateBrokerDropInExecute(const TTemplateBrokerDropInExecute &) = delete;
    TTemplateBrokerDropInExecute &operator=(const TTemplateBrokerDropInExecute &) = delete;

    // The globals' object manager (for the free texts CHS copies) unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &AObjMan);

    // A new section (ChBridge row, new GUID key) of the drop-in type at OrderID with its values,
    // in a transaction of its own with OwnTransaction, else in the caller's; then message 90 for
    // it (also for a type that is not a drop-in, which writes nothing). A failure (a free text
    // that cannot be copied among them) writes nothing and sends no message. Answers the new
    // section's ID. In the caller's transaction, AfterCommit (when given) takes the message, so
    // that nobody hears of a section a refused commit never stored.
    QString Add(const QString &TemplateBrokerID, const QString &EncounterID, bool OwnTransaction,
                int OrderID, const QString &BrokerLabel, const QString &BrokerClass,
                const QString &BrokerType, const QString &BridgeType, std::int32_t PatientID,
                TDateTime EncounterDate, std::vector<std::function<void()>> *AfterCommit = nullptr);
    // Add on a worker of its own.
    static QString AddDropInTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                                     bool OwnTransaction, QWidget *ParentForm, int OrderID,
                                     const QString &BrokerLabel, const QString &BrokerClass,
                                     const QString &BrokerType, const QString &BridgeType,
                                     std::int32_t PatientID, TDateTime EncounterDate,
                                     std::vector<std::function<void()>> *AfterCommit = nullptr);

private:
    struct TDropInValue {
        QString ValueItemID;
        QString ItemType;
        QString ItemValue;
        QString GrammaticText;
        QString NewLineBefore;
        QString NewLineAfter;
        QString RenderInParent;
        int OrderID = 0;
    };
    // A history section whose values are copied with their order moved on by Offset.
    struct TDropInCopy {
        QString SourceBridgeID;
        int Offset = 0;
    };

    // OrdID, then one more.
    int TakeNumber();
    void AddValue(const char *ItemType, const QString &ItemValue, const QString &GrammaticText,
                  const QString &NewLineBefore, const QString &NewLineAfter,
                  const QString &RenderInParent, int OrderID,
                  const QString &ValueItemID = QString());
    void AddTextLine(const QString &Line, int OrderID);
    void AddBlankLine();
    void FillAllergies(int PatientID);
    void FillProblems(int PatientID, const QString &EncounterID);
    void FillMedications(int PatientID, const QString &EncounterID);
    void FillVitals(int PatientID, TDateTime EncounterDate);
    void FillFamilyHistory(int PatientID);
    void FillHealthSummary(int PatientID);
    void WriteRows(const TEncounterSectionRow &Row);

    int OrdID = 0;
    std::unique_ptr<TdatTemplateDropInExecute> datDropIn;
    std::unique_ptr<TdatEncounterData> datEnc;
    TInterfacePtr<IZOLTObjMan> ObjMan;
    std::vector<TDropInValue> FValues;
    std::vector<TDropInCopy> FCopies;
};
