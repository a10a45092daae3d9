#pragma once

#include "uZOLTConstHelper.h"

#include <QString>

#include <memory>

class TStrings;

// The code lists of the pregnancy record: the one-character code each column stores and the
// caption shown or printed for it. Shared by the EMR module (its editors fill their drop-downs
// from them, its printouts turn codes back into captions) and the local server (the captions of
// the delivery and anesthesia codes in the list of a patient's pregnancies). Items stand in the
// order of the drop-down entries; codes are kept as stored, even where another letter of the
// word had to be taken.

// DELIVERYTYPE.
class TPregnancyDeliveryTypes : public TZOLTConstListStr {
public:
    TPregnancyDeliveryTypes();
    ~TPregnancyDeliveryTypes() override;

    TZOLTConstItemStr *const Vaginal;  // "V"
    TZOLTConstItemStr *const CSection; // "C"
    TZOLTConstItemStr *const Forceps;  // "F"
    TZOLTConstItemStr *const Vacuum;   // "U"
    TZOLTConstItemStr *const SAB;      // "S", spontaneous miscarriage or abortion
    TZOLTConstItemStr *const EAB;      // "E", elective abortion
};

// ANESTHESIA.
class TPregnancyAnesthesiaTypes : public TZOLTConstListStr {
public:
    TPregnancyAnesthesiaTypes();
    ~TPregnancyAnesthesiaTypes() override;

    TZOLTConstItemStr *const General;  // "G"
    TZOLTConstItemStr *const Spinal;   // "S"
    TZOLTConstItemStr *const Epidural; // "E"
    TZOLTConstItemStr *const None;     // "N"
    TZOLTConstItemStr *const Local;    // "L"
    TZOLTConstItemStr *const Other;    // "O"
};

// PRESENTATION of a progress visit.
class TPregnancyPresentation : public TZOLTConstListStr {
public:
    TPregnancyPresentation();
    ~TPregnancyPresentation() override;

    TZOLTConstItemStr *const Breech; // "B"
    TZOLTConstItemStr *const Vertex; // "V"
    TZOLTConstItemStr *const Tr;     // "T"
};

// MHLMP.
class TPregnancyLMP : public TZOLTConstListStr {
public:
    TPregnancyLMP();
    ~TPregnancyLMP() override;

    TZOLTConstItemStr *const Definite; // "D"
    TZOLTConstItemStr *const Approx;   // "A"
    TZOLTConstItemStr *const Unknown;  // "U"
};

// NEODISPOSITION.
class TPregnancyPostpartumDisposition : public TZOLTConstListStr {
public:
    TPregnancyPostpartumDisposition();
    ~TPregnancyPostpartumDisposition() override;

    TZOLTConstItemStr *const HomeWithMother; // "H"
    TZOLTConstItemStr *const Transfer;       // "T"
    TZOLTConstItemStr *const StillBirth;     // "S"
    TZOLTConstItemStr *const InHospital;     // "I"
    TZOLTConstItemStr *const NeonatalDeath;  // "N"
    TZOLTConstItemStr *const Other;          // "O"
};

// MIFEEDINGMETHOD and FEEDINGMETHOD.
class TPregnancyPostpartumFeeding : public TZOLTConstListStr {
public:
    TPregnancyPostpartumFeeding();
    ~TPregnancyPostpartumFeeding() override;

    TZOLTConstItemStr *const Breast; // "R"
    TZOLTConstItemStr *const Bottle; // "B"
};

// SEX of the baby.
class TPregnancySex : public TZOLTConstListStr {
public:
    TPregnancySex();
    ~TPregnancySex() override;

    TZOLTConstItemStr *const Male;   // "M"
    TZOLTConstItemStr *const Female; // "F"
};

// LABOR.
class TPregnancyLabor : public TZOLTConstListStr {
public:
    TPregnancyLabor();
    ~TPregnancyLabor() override;

    TZOLTConstItemStr *const None;        // "N"
    TZOLTConstItemStr *const Spontaneous; // "S"
    TZOLTConstItemStr *const Induced;     // "I"
    TZOLTConstItemStr *const Augmented;   // "A"
};

// The eight lists, made in this order.
class TPregnancyConsts : public TObject {
public:
    TPregnancyConsts();
    ~TPregnancyConsts() override;

    const std::unique_ptr<TPregnancyDeliveryTypes> DeliveryTypes;
    const std::unique_ptr<TPregnancyAnesthesiaTypes> AnesthesiaTypes;
    const std::unique_ptr<TPregnancyPresentation> Presentation;
    const std::unique_ptr<TPregnancyLMP> LMP;
    const std::unique_ptr<TPregnancyPostpartumDisposition> Disposition;
    const std::unique_ptr<TPregnancyPostpartumFeeding> Feeding;
    const std::unique_ptr<TPregnancySex> Sex;
    const std::unique_ptr<TPregnancyLabor> Labor;
};

// The one instance, made on first use and freed when the module (or the server) unloads.
// Callers never free it.
TPregnancyConsts &PregnancyConsts();

// The choices that are not kept as lists. Each clears both lists, then appends the code of each
// entry to Vals and its caption to Desc, in step. A blank entry (empty code and caption) lets a
// drop-down clear its column.
//
// ILBLOODTYPERES: "A", "B", "C" (captioned "AB"), "O".
void FillBloodTypeList(TStrings &Vals, TStrings &Desc);
// ILHIVRES: "P" (captioned "Positve", so spelled), "N", "D".
void FillHIVResultList(TStrings &Vals, TStrings &Desc);
// OLHGBRES: "1" AA to "7" ^A2.
void FillHgbElectrophoresisList(TStrings &Vals, TStrings &Desc);
// W8AMNIOTICRES: blank, "N" Normal, "A" Abnormal.
void FillAmnioticFluidResultList(TStrings &Vals, TStrings &Desc);
// The examination findings PEHEENT to PELYMPHNODES and PERECTUM: blank, "N", "A".
void FillExamFindingList(TStrings &Vals, TStrings &Desc);
// PEADNEXA: "N" Normal, "M" Mass.
void FillAdnexaList(TStrings &Vals, TStrings &Desc);
// PEDIAGCONJUGATE: "R" Reached, "X" No.
void FillDiagonalConjugateList(TStrings &Vals, TStrings &Desc);
// PESPINES: "G" Average, "P" Prominent, "B" Blunt.
void FillSpinesList(TStrings &Vals, TStrings &Desc);
// PESUBPUBICARCH: "N" Normal, "W" Wide, "O" Narrow.
void FillSubpubicArchList(TStrings &Vals, TStrings &Desc);
// PEGYNECOIDPELVICTYPE: "Y" Yes, "X" No.
void FillGynecoidPelvicTypeList(TStrings &Vals, TStrings &Desc);
// NEXTAPPOINTMENTTYPE of a progress visit: "D" Days, "W" Weeks.
void FillAppointmentIntervalUnitList(TStrings &Vals, TStrings &Desc);
// PRESENTATION of a progress visit: blank, then the presentation list.
void FillPresentationList(TStrings &Vals, TStrings &Desc);
// URINEALBUMIN and URINEGLUCOSE (integers, their codes the decimal texts): blank, "0" Neg, "1"
// +1 to "4" +4, "-1" Trace.
void FillUrineDipstickList(TStrings &Vals, TStrings &Desc);

// The caption of a stored urine value: -1 "Trace", 0 "Neg", 1 to 4 "+1" to "+4"; any other
// value is shown as its number, so that it never reads as a negative result.
QString UrineDipstickCaption(int Value);
