#pragma once

#include "DB/DB.h"

#include <initializer_list>
#include <tuple>

class TComponent;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDBEdit;
class TDataSource;
class TKelDBDatePicker;
class TZOLTDBTimeEdit;

// The controls and tables the lab windows make alike, each named after its field.
namespace LabWindows {

// A table of the window's adapter: its fields (the first KeyFields of them the key) and the
// parameters it is read with.
TDAMemDataTable *NewTable(TComponent *Owner, TDARemoteDataAdapter *Adapter, const char *Name,
                          std::initializer_list<std::tuple<const char *, TFieldType, int>> Fields,
                          std::initializer_list<const char *> Params, int KeyFields = 1);
TDBEdit *NewEdit(TComponent *Owner, TDataSource *Source, const char *Field);
TKelDBDatePicker *NewDate(TComponent *Owner, TDataSource *Source, const char *Field);
TZOLTDBTimeEdit *NewTime(TComponent *Owner, TDataSource *Source, const char *Field);

} // namespace LabWindows
