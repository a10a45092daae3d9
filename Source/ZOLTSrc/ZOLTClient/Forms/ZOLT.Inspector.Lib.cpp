/*
 * Reads and writes a check row as a bool; any text but ValueChecked reads as false.
 */
#include "ZOLT.Inspector.Lib.h"

#include "UI/Inspector.h"

bool ZOLTInspectorLib::GetTextCheckRowValue(const TInspectorCheckRow *Row) {
    return Row->Text() == Row->ValueChecked();
}

void ZOLTInspectorLib::SetTextCheckRowValue(TInspectorCheckRow *Row, bool Value) {
    Row->SetText(Value ? Row->ValueChecked() : Row->ValueUnchecked());
}
