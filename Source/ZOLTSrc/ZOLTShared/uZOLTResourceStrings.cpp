/*
 * Defines the user-interface texts of this unit, each as a function without arguments that looks
 * its English text up in the installed translations when it is called. One macro generates all the
 * functions, so they behave alike and share a single translation context. Nothing is cached: a
 * caller that keeps the returned string keeps the language of that moment, while a new call picks
 * up a translator installed since. The texts are returned as they stand, so a caller has to fill
 * in the placeholders some of them hold.
 */
#include "uZOLTResourceStrings.h"

#include <QCoreApplication>

// Name becomes the function and must match its declaration, or callers fail to link. Text is both
// the lookup key and the fallback: when no installed translator knows it under this context, the
// English text itself comes back. Rewording an entry, or changing the context string, therefore
// cuts it off from its existing translations until those are updated too. For example, the entry
// for rs_Passwords expands to a function that returns translate("uZOLTResourceStrings",
// "Passwords"). The macro is undefined at the end of the list, so the name can be defined again
// elsewhere with another context.
#define KV_RESOURCE_STRING(Name, Text)                                                             \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTResourceStrings", Text);                          \
    }

// Adjacent literals are joined before the lookup, so an entry spread over several lines is one
// key, and its line breaks and indents belong to that key. An entry with %s must keep the
// placeholder in translation: filled with "record", "Add a new %s" reads "Add a new record". The &
// in captions such as "&Ok" marks the keyboard shortcut letter. Not every entry is prose:
// ERRORS.TXT and RptOpt are a file name and a table name that pass through the same lookup, so
// translating them changes the name that callers get.
KV_RESOURCE_STRING(sZOLTInvalidCurr, "This is not a valid currency format.")
KV_RESOURCE_STRING(sZOLTInvalidCurrDesc, "Enter an amount such as:\n\r"
                                         "  100\n\r"
                                         "  100.50\n\r"
                                         "  1,250.00\n\r"
                                         "  -25.75")
KV_RESOURCE_STRING(sZOLTInvalidTime, "This is not a valid time.")
KV_RESOURCE_STRING(sZOLTInvalidTimeDesc, "Enter a time such as:\n\r"
                                         "  8\n\r"
                                         "  800\n\r"
                                         "  8a\n\r"
                                         "  8:00 AM")
KV_RESOURCE_STRING(sZOLTInvalidPhone, "This is not a valid phone number.")
KV_RESOURCE_STRING(sZOLTInvalidPhoneDesc,
                   "Enter a phone number of 7 or 10 digits, such as:\n\r"
                   "  201-3344\n\r"
                   "  (555) 201-3344\n\r"
                   "When only 7 digits are entered the default area code will be appended.")
KV_RESOURCE_STRING(sZOLTInvalidDate, "This is not a valid date.")
KV_RESOURCE_STRING(sZOLTInvalidDateDesc, "Enter a date such as:\n\r"
                                         "  1/15/2024\n\r"
                                         "  01/15/24\n\r"
                                         "  011524")
KV_RESOURCE_STRING(rs_ErrorLogFileName, "ERRORS.TXT")
KV_RESOURCE_STRING(rs_HintbbnHelp, "Help")
KV_RESOURCE_STRING(rs_HintbbnSearch, "Search")
KV_RESOURCE_STRING(rs_HintbbnClear, "Clear the search")
KV_RESOURCE_STRING(rs_HintbbnShowAll, "Show all")
KV_RESOURCE_STRING(rs_HintbbnClose, "Close")
KV_RESOURCE_STRING(rs_HintbbnOk, "Ok")
KV_RESOURCE_STRING(rs_HintbbnCancel, "Cancel")
KV_RESOURCE_STRING(rs_HintbbnOkAndAdd, "Ok and add another")
KV_RESOURCE_STRING(rs_ReadOnly, " - READ ONLY")
KV_RESOURCE_STRING(rs_ZOLTCloseHint, "Close this window")
KV_RESOURCE_STRING(rs_ZOLTSearchHelpHint, "Help on this search")
KV_RESOURCE_STRING(rs_ZOLTConfirmExit, "Are you sure you want to exit?")
KV_RESOURCE_STRING(sZOLTCommonCaptionOk, "&Ok")
KV_RESOURCE_STRING(sZOLTCommonCaptionCancel, "&Cancel")
KV_RESOURCE_STRING(sZOLTCommonCaptionHelp, "&Help")
KV_RESOURCE_STRING(sZOLTCommonCaptionClose, "&Close")
KV_RESOURCE_STRING(rs_ZOLTEditorSaveHint, "Save changes to the current %s")
KV_RESOURCE_STRING(rs_ZOLTEditorSaveAndCloseHint, "Save changes to the current %s and close")
KV_RESOURCE_STRING(rs_ZOLTEditorSaveAndAddHint, "Save changes to the current %s and add another")
KV_RESOURCE_STRING(rs_ZOLTEditorCancelHint, "Cancel changes to the current %s")
KV_RESOURCE_STRING(rs_ZOLTSearchAddHint, "Add a new %s")
KV_RESOURCE_STRING(rs_ZOLTSearchEditHint, "Edit the selected %s")
KV_RESOURCE_STRING(rs_ZOLTSearchDeleteHint, "Delete the selected %s")
KV_RESOURCE_STRING(rs_ZOLTSearchSelectHint, "Select the highlighted %s")
KV_RESOURCE_STRING(rs_ZOLTSearchSearchHint, "Search for matching records")
KV_RESOURCE_STRING(rs_ZOLTSearchClearHint, "Clear the search criteria")
KV_RESOURCE_STRING(rs_ZOLTSearchShowAllHint, "Show all records")
KV_RESOURCE_STRING(rs_HintbbnPreview, "Preview")
KV_RESOURCE_STRING(rs_HintbbnGraphPreview, "Preview the graph")
KV_RESOURCE_STRING(rs_HintbbnFirstPage, "First page")
KV_RESOURCE_STRING(rs_HintbbnPreviousPage, "Previous page")
KV_RESOURCE_STRING(rs_HintbbnNextPage, "Next page")
KV_RESOURCE_STRING(rs_HintbbnLastPage, "Last page")
KV_RESOURCE_STRING(rs_HintbbnZoomToWidth, "Zoom to the page width")
KV_RESOURCE_STRING(rs_HintbbnZoomToFit, "Zoom to fit the whole page")
KV_RESOURCE_STRING(rs_Hintbbn1to1, "Actual size")
KV_RESOURCE_STRING(rs_HintbbnSaveToFile, "Save to a file")
KV_RESOURCE_STRING(rs_HintbbnPrint, "Print")
KV_RESOURCE_STRING(rs_HintbbnPrintSetup, "Printer setup")
KV_RESOURCE_STRING(rs_HintbbnReportExportSave, "Export the report")
KV_RESOURCE_STRING(rs_HintbbnCopyToClipboard, "Copy to the clipboard")
KV_RESOURCE_STRING(rs_HintbbnSaveToBitmap, "Save as a picture")
KV_RESOURCE_STRING(rs_HintbbnPrintGraph, "Print the graph")
KV_RESOURCE_STRING(rs_HintbbnEditGraph, "Edit the graph")
KV_RESOURCE_STRING(rs_NoEditMultipleRecords, "Multiple records cannot be edited")
KV_RESOURCE_STRING(
    rs_NoEditMultipleExplain,
    "Only one record can be edited at a time.  Select a single record and try again.")
KV_RESOURCE_STRING(rs_ManageInstructions,
                   "Search for the records you want, then add, edit or delete them.")
KV_RESOURCE_STRING(rs_SelectInstructions, "Search for the record you want, then select it.")
KV_RESOURCE_STRING(rs_NoMatchingRecordsFound, "No matching records were found.")
KV_RESOURCE_STRING(rs_CancelChangesCaption, "Cancel Changes")
KV_RESOURCE_STRING(rs_CancelChanges, "Are you sure you want to cancel your changes?")
KV_RESOURCE_STRING(sZOLTVerifyLogOut, "Are you sure you want to log out?")
KV_RESOURCE_STRING(rs_CurrPasswordBlank, "The current password cannot be blank.")
KV_RESOURCE_STRING(rs_NewPasswordBlank, "The new password cannot be blank.")
KV_RESOURCE_STRING(rs_NewPasswordVerifyBlank, "Enter the new password a second time to verify it.")
KV_RESOURCE_STRING(rs_Passwords, "Passwords")
KV_RESOURCE_STRING(rs_PasswordsDoNotMatch, "The passwords do not match.")
KV_RESOURCE_STRING(sZOLTWrongPassword, "The password you entered is not correct.")
KV_RESOURCE_STRING(sZOLTWrongPasswordCaption, "Wrong Password")
KV_RESOURCE_STRING(sZOLTReenterPassword, "Please enter your password again.")
KV_RESOURCE_STRING(rs_NotLoggedOn, "You are not logged on.")
KV_RESOURCE_STRING(rs_ErrorSettingPassword, "The password could not be set.")
KV_RESOURCE_STRING(rs_CouldNotFindConfigVar, "Configuration profile %s was not found!")
KV_RESOURCE_STRING(rs_CouldNotFindConfigItemVar, "Configuration variable %s was not found!")
KV_RESOURCE_STRING(rs_HintbbnOkLogin, "Log on")
KV_RESOURCE_STRING(rs_HintbbnCancelLogin, "Cancel logging on")
KV_RESOURCE_STRING(rs_CouldNotCreateConfigTable, "The configuration table could not be created.")
KV_RESOURCE_STRING(rs_PurgeLogByDate, "Purge the entries older than a date")
KV_RESOURCE_STRING(rs_PurgeLogByNumber, "Keep only the most recent entries")
KV_RESOURCE_STRING(rs_PurgeEntireLog, "Purge the entire log")
KV_RESOURCE_STRING(rs_PurgeExplanation,
                   "Purging removes log entries for good.  Choose which entries to purge.")
KV_RESOURCE_STRING(rs_StartDateGreaterThanEndDate,
                   "The start date cannot be greater that the end date.  Enter a start date that "
                   "is less than the end date.")
KV_RESOURCE_STRING(rs_ReportOptionsTableName, "RptOpt")
KV_RESOURCE_STRING(rs_CustomFieldDefDelete,
                   "Are you sure you want to delete this custom field definition?")
KV_RESOURCE_STRING(rs_CustomFieldDefNameBlank, "The custom field name cannot be blank.")

#undef KV_RESOURCE_STRING
