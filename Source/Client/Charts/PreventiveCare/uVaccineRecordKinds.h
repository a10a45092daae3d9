#pragma once

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>

struct TKelvaRecordKind;
class TDAWhereBuilder;
class TDAWhereExpression;
class TDataSet;
class TField;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class TDataSource;
class TZOLTButtonEdit;
class TKelDBIDComboBox;
class TObject;
enum class TZOLTDataChangeMessageChangeType;

// The three vaccine libraries as record kinds of the service "VaccineSvc": vaccines
// ("Vaccines"), their manufacturers ("VACCINEMANUFACTURER") and lots ("VACCINELOT"). The module's
// registrations give their permissions and data IDs, so the kinds register nothing themselves.
const TKelvaRecordKind &VaccineRecordKind();
const TKelvaRecordKind &VaccineManufacturerRecordKind();
const TKelvaRecordKind &VaccineLotRecordKind();

namespace VaccineWindows {

// The managers' "Active Status" (0 any, 1 active only, 2 inactive only): the flag field equal
// to "F" for "Active Only", "T" for "Inactive Only", nothing for "Any".
TDAWhereExpression *ActiveStatusExp(TDAWhereBuilder &Where, const QString &TableName,
                                    const QString &FieldName, int Status);

// A box of a 'T'/'F' field of the source's dataset: checked for "T"; a click puts the record in
// edit and writes the field (and marks the window modified through the data source). Shown again
// whenever the record changes.
void BindFlagCheck(QCheckBox *Box, TDataSource *Source, const QString &FieldName);

// The same for the text of a memo field (written as it is typed) and an integer field in a spin
// box (its lowest value, shown blank, is an empty field; written only when the user changes it).
void BindMemo(QPlainTextEdit *Memo, TDataSource *Source, const QString &FieldName);
void BindSpin(QSpinBox *Spin, TDataSource *Source, const QString &FieldName);

// The user's choice in the box goes into its field at once (the box itself writes it only when
// left), so that what follows the field's change follows the choice.
void WriteWhenChosen(TKelDBIDComboBox *Box);

// Tells the open windows of a change of vaccinations ("Vaccinations", the vaccination's key or
// none), naming the encounter they belong to and the patient ("PATIENT") when known; what the
// server's change event says too, without waiting for its poll.
void AnnounceVaccinations(TObject *Sender, TZOLTDataChangeMessageChangeType Change,
                          const QString &VaccinationID, const QString &EncounterID,
                          std::int32_t PatientID = 0);

// A date as "mm/dd/yyyy".
QString DateText(TDateTime Value);

// The field as a date "mm/dd/yyyy" wherever it is shown.
void ShowAsDate(TField *Field);

// A link text whose click opens the address in the user's browser.
QLabel *NewWebLink(QWidget *Parent, const QString &Text, const QString &URL);

// A second button of the box, with the clear picture, running Clear.
void AddClearButton(TZOLTButtonEdit *Box, std::function<void()> Clear);

// The audit entry of a save of the patient's chart record (action 1 added, 2 changed).
void AuditSave(bool Added, std::int32_t PatientID, const QString &What);

// The logged-in user; -1 without one.
int LoggedInUserID();

// The public code tables of vaccines and of their manufacturers.
QString CVXCodeListURL();
QString MVXCodeListURL();

} // namespace VaccineWindows
