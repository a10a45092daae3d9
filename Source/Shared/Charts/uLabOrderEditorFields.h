/*
 * Holds a lab order's columns as compile-time tables that code can loop over. Fields and
 * ServerStamps describe each column by name, kind, size and optional caption through TField, while
 * CytologyFlags lists bare names because its columns all share one shape, a single character. No
 * name stands in two of the tables, so a pass over all three meets each column once. A new column
 * therefore goes into exactly one of them, chosen by who sets it and whether it is a cytology
 * flag. Everything is constant, so there is no state to set up and no order of use to keep.
 */
#pragma once

// The columns of a lab order as its editor and the server's "LabOrderEditor" table have them,
// in one list for both.
namespace LabOrderEditorFields {

// Memo is free text without a stated width, as LABORDERCOMMENTS shows, whereas Text goes with a
// width. Whole and fractional numbers are kept apart: GAWEEKS is Integer, GADECIMAL is Float.
enum class TKind { Text, Integer, Float, DateTime, Memo };

// Rows fill this by position, so a member added or moved here has to be matched in the rows of
// both Fields and ServerStamps.
struct TField {
    // Points at a string literal, which lives as long as the program, so nobody frees it.
    const char *Name;
    TKind Kind;
    // The width of a Text column, for example 32 for LABORDERID and 1 for FASTING. The other four
    // kinds carry 0 in both tables, which means no width applies rather than an empty column.
    int Size;
    // The name the server's complaints use; none: the field's.
    const char *Caption;
};

using K = TKind;

// A complaint about PATIENTID speaks of "Patient", while one about DONORAGE, whose caption is
// nullptr, uses the column name itself. The specimen's collection date and time are two separate
// DateTime columns.
inline constexpr TField Fields[] = {
    {"LABORDERID", K::Text, 32, nullptr},
    {"PATIENTID", K::Integer, 0, "Patient"},
    {"ENCOUNTERID", K::Text, 32, "Encounter"},
    {"LABID", K::Text, 32, "Lab"},
    {"DOCTORID", K::Integer, 0, "Provider"},
    {"USERID", K::Integer, 0, "User"},
    {"LOCATIONID", K::Integer, 0, "Location"},
    {"SERVICEDATE", K::DateTime, 0, "Service Date"},
    {"SPECIMENCOLLECTIONDATE", K::DateTime, 0, "Specimen Collection Date"},
    {"SPECIMENCOLLECTIONTIME", K::DateTime, 0, "Specimen Collection Time"},
    {"FASTING", K::Text, 1, "Fasting"},
    {"BILLTYPE", K::Text, 1, "Bill Type"},
    {"LABORDERCOMMENTS", K::Memo, 0, "Lab Order Comments"},
    {"SPECIMENID", K::Integer, 0, nullptr},
    {"COLLECTIONVOLUMEML", K::Integer, 0, "Collection Volume"},
    {"HEIGHTIN", K::Integer, 0, "Height"},
    {"WEIGHTLBS", K::Integer, 0, "Weight"},
    {"SOURCEOFSPECIMEN", K::Text, 30, nullptr},
    {"PATIENTRACE", K::Text, 1, nullptr},
    {"HISPANICHERITAGE", K::Text, 1, nullptr},
    {"BLOODLEADTYPE", K::Text, 1, nullptr},
    {"BLOODLEADPURPOSE", K::Text, 1, nullptr},
    {"ISBLOODLEAD", K::Text, 1, nullptr},
    {"ISAFP", K::Text, 1, nullptr},
    {"GAWEEKS", K::Integer, 0, nullptr},
    {"GADAYS", K::Integer, 0, nullptr},
    {"GADECIMAL", K::Float, 0, nullptr},
    {"GADATEOFCALC", K::DateTime, 0, nullptr},
    {"GACALCMETHOD", K::Text, 1, nullptr},
    {"GACALCMETHODDATE", K::DateTime, 0, nullptr},
    {"FETUSCOUNT", K::Integer, 0, nullptr},
    {"OTHERINDICATIONS", K::Text, 1, nullptr},
    {"PREVELEVATEDAFP", K::Text, 1, nullptr},
    {"DONOREGG", K::Text, 1, nullptr},
    {"PRIORDOWNSYNDROME", K::Text, 1, nullptr},
    {"PRIORFIRSTTRIMESTER", K::Text, 1, nullptr},
    {"PRIORSECONDTRIMESTER", K::Text, 1, nullptr},
    {"FAMILYHXNTD", K::Text, 1, nullptr},
    {"PRIORPREGWITHDOWNSYNDROME", K::Text, 1, nullptr},
    {"INSULINDEPENDENT", K::Text, 1, nullptr},
    {"DONORAGE", K::Integer, 0, nullptr},
    {"AFPADDITIONALINFO", K::Text, 20, nullptr},
    {"NUCHALTRANSLUCENCY", K::Float, 0, nullptr},
    {"NUCHALTRANSLUCENCYTWIN", K::Float, 0, nullptr},
    {"CROWNRUMPLEN", K::Float, 0, nullptr},
    {"CROWNRUMPLENTWIN", K::Float, 0, nullptr},
    {"CROWNRUMPDATE", K::DateTime, 0, nullptr},
    {"CHORIONICITYTYPE", K::Text, 1, nullptr},
    {"SONOGRAPHERLASTNAME", K::Text, 25, nullptr},
    {"SONOGRAPHERFIRSTNAME", K::Text, 15, nullptr},
    {"SONOGRAPHERIDNUMBER", K::Text, 20, nullptr},
    {"SONOGRAPHERCREDBY", K::Text, 1, nullptr},
    {"ULTRASOUNDSITENUMBER", K::Text, 20, nullptr},
    {"READINGPHYSICIANID", K::Text, 20, nullptr},
    {"ISCYTOLOGY", K::Text, 1, nullptr},
    {"LASTMENSTRUALPERIOD", K::DateTime, 0, nullptr},
    {"GYNPREVCYTOLOGYDATESRESULTS", K::Text, 25, nullptr},
    {"ISLABCORPCOR", K::Text, 1, nullptr},
};

// The cytology flags, one character each.
inline constexpr const char *CytologyFlags[] = {
    "CYT_PREVTRT_NONE",          "CYT_PREVTRT_HYST",         "CYT_PREVTRT_CONIZA",
    "CYT_PREVTRT_COLPBX",        "CYT_PREVTRT_LASERVAP",     "CYT_PREVTRT_CYRO",
    "CYT_PREVTRT_RADIATION",     "CYT_PREVCYT_NEGATIVE",     "CYT_PREVCYT_ATYPICAL",
    "CYT_PREVCYT_DYSPLASIA",     "CYT_PREVCYT_CAINSITU",     "CYT_PREVCYT_INVASIVE",
    "CYT_PREVCYT_OTHER",         "CYT_GYNSRC_CERVICAL",      "CYT_GYNSRC_ENDOCERVICAL",
    "CYT_GYNSRC_LABIAVULVA",     "CYT_GYNSRC_VAGINAL",       "CYT_GYNSRC_ENDOMETRIAL",
    "CYT_GYNSRC_HYSTSUPRA",      "CYT_COLLTECH_SWABSPATULA", "CYT_COLLTECH_BRUSHSPATULA",
    "CYT_COLLTECH_SPATULAALONE", "CYT_COLLTECH_BRUSHALONE",  "CYT_COLLTECH_BROOMALONE",
    "CYT_COLLTECH_OTHER",        "CYT_OPTINF_PREGNANT",      "CYT_OPTINF_LACTATING",
    "CYT_OPTINF_ORALCONTRA",     "CYT_OPTINF_MENOPAUSAL",    "CYT_OPTINF_ESTRORX",
    "CYT_OPTINF_PMPBLEEDING",    "CYT_OPTINF_POSTPART",      "CYT_OPTINF_IUD",
    "CYT_OPTINF_ALLOTHERPAT",
};

// Set by the server alone: by Sign, Release, the lab's answers and the requisitions.
inline constexpr TField ServerStamps[] = {
    {"EDISTATUS", K::Text, 1, nullptr},         {"BEENPRINTED", K::Text, 1, nullptr},
    {"SIGNEDUSERID", K::Integer, 0, nullptr},   {"SIGNEDDATETIME", K::DateTime, 0, nullptr},
    {"RELEASEDUSERID", K::Integer, 0, nullptr}, {"RELEASEDDATETIME", K::DateTime, 0, nullptr},
};

} // namespace LabOrderEditorFields
