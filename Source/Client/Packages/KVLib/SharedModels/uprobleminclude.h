#pragma once

#include "KVLibGlobal.h"

#include <QString>

class TKelDBIDComboBox;

// The captions of a chart problem's codes, decided by the first character of the stored value.
// An empty severity or condition reads as "U" (Not Specified); an empty course as unknown.
KVLIB_EXPORT QString GetProblemSeverityName(const QString &Code);
KVLIB_EXPORT QString GetProblemConditionName(const QString &Code);
KVLIB_EXPORT QString GetProblemCourseName(const QString &Code);

KVLIB_EXPORT void FillProblemConditionComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillProblemSeverityComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillProblemCourseComboBox(TKelDBIDComboBox &ComboBox);
