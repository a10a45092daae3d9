#pragma once

#include <vector>

struct TDataMiningCriteriaDecl;

// The data-mining window's clinical criteria, in the group "Clinical": Medications, Problems,
// Lab Results, Allergies and Encounter Date. Every value is a bound parameter.
namespace DataMiningClinical {
inline constexpr char GroupID[] = "2B7A89912F7A43E1A4C59C46F7CA5D8F";
inline constexpr char MedicationsItemID[] = "22B1E7E6DAF8477F94044D288971F6F3";
inline constexpr char ProblemsItemID[] = "1DF46EE5D27A4584903BADE4098A7489";
inline constexpr char LabResultsItemID[] = "E7A32FBC13A544A6BD459360D772862A";
inline constexpr char AllergiesItemID[] = "B900F9362AB14FEB8D33CC15D6128A9A";
inline constexpr char EncounterDateItemID[] = "8819A0F1F06E4970BB5900E653D5FD3D";

const std::vector<TDataMiningCriteriaDecl> &Types();
// The group and its five items on the module's plug-in object.
void Register();
} // namespace DataMiningClinical
