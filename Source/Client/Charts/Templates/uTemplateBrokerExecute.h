#pragma once

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// How a new section of an encounter is made from a template broker: "USR" opens the user
// template editor, a drop-in type writes its section at once, any other type does nothing.
void AddTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                 std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                 const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
                 const QString &BridgeType, TDateTime EncounterDate);

// The user template editor, which the clinical templates bring; until then the opener below
// says so.
void AddUserTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                     std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                     const QString &BrokerClass, const QString &BridgeType);
using TUserTemplateOpener = std::function<void(
    const QString &TemplateBrokerID, const QString &EncounterID, std::int32_t PatientID,
    QWidget *ParentForm, int OrderID, const QString &BrokerClass, const QString &BridgeType)>;
// An empty opener brings the stand-in back.
void SetUserTemplateOpener(TUserTemplateOpener Opener);

// The editor that fits the broker type for an existing section; the clinical templates bring
// them, until then the opener below says so.
void EditTemplate(const QString &TemplateBrokerID, std::int32_t PatientID,
                  const QString &EncounterID, QWidget *ParentForm, const QString &BrokerType,
                  const QString &BridgeID);
using TTemplateEditOpener = std::function<void(
    const QString &TemplateBrokerID, std::int32_t PatientID, const QString &EncounterID,
    QWidget *ParentForm, const QString &BrokerType, const QString &BridgeID)>;
void SetTemplateEditOpener(TTemplateEditOpener Opener);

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

class TTemplateBrokerDropInExecute {
public:
    // A new section (ChBridge row, new GUID key) of the drop-in type at OrderID, in a
    // transaction of its own with OwnTransaction, else in the caller's; then message 90 for it.
    // Filling its values from the chart is the clinical templates' part: the section is made
    // empty. Answers the new section's ID. In the caller's transaction, AfterCommit (when given)
    // takes the message, so that nobody hears of a section a refused commit never stored.
    static QString AddDropInTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                                     bool OwnTransaction, QWidget *ParentForm, int OrderID,
                                     const QString &BrokerLabel, const QString &BrokerClass,
                                     const QString &BrokerType, const QString &BridgeType,
                                     std::int32_t PatientID, TDateTime EncounterDate,
                                     std::vector<std::function<void()>> *AfterCommit = nullptr);
};
