/*
 * Defines the short words, captions and messages shared across subsystems, each as a function that
 * translates its English text on every call. A macro generates the functions, and they all use one
 * translation context named after this unit.
 */
#include "uZOLTSharedResourceStrings.h"

#include <QCoreApplication>

// The context string keeps these entries apart from equal texts elsewhere, so a translation filed
// under another context is not found here. Without a translation the function returns Text
// unchanged, which also makes Text the key that translation files must match exactly.
#define KV_RESOURCE_STRING(Name, Text)                                                             \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTSharedResourceStrings", Text);                    \
    }

// Each differing text is a key of its own: "None", "< None >" and "< None Selected >" need three
// translations. Case counts as well, so the lower-case "and" or "of" is looked up as written. The
// %s in "Could not load %s" has to survive translation, because the caller puts the name there.
KV_RESOURCE_STRING(sZOLTOf, "of")
KV_RESOURCE_STRING(sZOLTFor, "for")
KV_RESOURCE_STRING(sZOLTFrom, "from")
KV_RESOURCE_STRING(sZOLTTo, "to")
KV_RESOURCE_STRING(sZOLTBy, "by")
KV_RESOURCE_STRING(sZOLTLogOut, "Log Out")
KV_RESOURCE_STRING(sZOLTAll, "All")
KV_RESOURCE_STRING(sZOLTAny, "Any")
KV_RESOURCE_STRING(sZOLTNotApp, "N/A")
KV_RESOURCE_STRING(sZOLTNone, "None")
KV_RESOURCE_STRING(sZOLTUnknown, "Unknown")
KV_RESOURCE_STRING(sZOLTOther, "Other")
KV_RESOURCE_STRING(sZOLTDate, "Date")
KV_RESOURCE_STRING(sZOLTTime, "Time")
KV_RESOURCE_STRING(sZOLTYes, "Yes")
KV_RESOURCE_STRING(sZOLTNo, "No")
KV_RESOURCE_STRING(sZOLTAnd, "and")
KV_RESOURCE_STRING(sZOLTGroupedBy, "Grouped By")
KV_RESOURCE_STRING(sZOLTMonth, "Month")
KV_RESOURCE_STRING(sZOLTDay, "Day")
KV_RESOURCE_STRING(sZOLTYear, "Year")
KV_RESOURCE_STRING(sZOLTNoneSelectedEdit, "< None Selected >")
KV_RESOURCE_STRING(sZOLTNoneEdit, "< None >")
KV_RESOURCE_STRING(sZOLTAllEdit, "< All >")
KV_RESOURCE_STRING(sZOLTAnyEdit, "< Any >")
KV_RESOURCE_STRING(sZOLTOtherEdit, "< Other >")
KV_RESOURCE_STRING(sZOLTMultipleEdit, "< Multiple >")
KV_RESOURCE_STRING(sZOLTQuestion, "Question")
KV_RESOURCE_STRING(sZOLTProblem, "Problem")
KV_RESOURCE_STRING(sZOLTError, "Error")
KV_RESOURCE_STRING(sZOLTSolution, "Solution")
KV_RESOURCE_STRING(sZOLTSuggestion, "Suggestion")
KV_RESOURCE_STRING(sZOLTExplanation, "Explanation")
KV_RESOURCE_STRING(sZOLTWarning, "Warning!")
KV_RESOURCE_STRING(sZOLTHint, "Hint")
KV_RESOURCE_STRING(sZOLTTip, "Tip")
KV_RESOURCE_STRING(sZOLTExample, "Example")
KV_RESOURCE_STRING(sZOLTConfirmDelete, "Confirm Delete")
KV_RESOURCE_STRING(sZOLTConfirm, "Confirm")
KV_RESOURCE_STRING(sZOLTNotification, "Notification")
KV_RESOURCE_STRING(sZOLTInformation, "Information")
KV_RESOURCE_STRING(sZOLTClipboard, "Clipboard")
KV_RESOURCE_STRING(sZOLTPermissionDenied, "Permission Denied")
KV_RESOURCE_STRING(sZOLTCAPSLOCKExplain, "The CAPS LOCK key is currently on.  This may prevent you "
                                         "from entering your password correctly.")
KV_RESOURCE_STRING(sZOLTCAPSLOCKOn, "CAPS LOCK On")
KV_RESOURCE_STRING(sZOLTDoNotHavePermission, "You do not have permission to do this task.")
KV_RESOURCE_STRING(sZOLTDeleteNoPermission, "You do not have permission to delete this item.")
KV_RESOURCE_STRING(sZOLTCouldNotLoadDLL, "Could not load %s")
KV_RESOURCE_STRING(sZOLTNoDefaultPrinter,
                   "There is no default printer.  Reports cannot be printed, and the print preview "
                   "may not look right.  If you add a printer later, restart the application "
                   "before printing.")
KV_RESOURCE_STRING(sZOLTSystem, "System")

#undef KV_RESOURCE_STRING
