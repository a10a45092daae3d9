/*
 * Declares the shared texts as functions that take nothing and return a translated string by
 * value. Each is defined by one macro entry in the matching source file, so a name added here
 * needs an entry there, and a renamed one must change in both places.
 */
#pragma once

#include "KVCoreGlobal.h"

#include <QString>

// Texts every subsystem shares. Functions rather than constants, so a translation installed
// after start-up still applies.
KVCORE_EXPORT QString sZOLTOf();
KVCORE_EXPORT QString sZOLTFor();
KVCORE_EXPORT QString sZOLTFrom();
KVCORE_EXPORT QString sZOLTTo();
KVCORE_EXPORT QString sZOLTBy();
KVCORE_EXPORT QString sZOLTLogOut();
KVCORE_EXPORT QString sZOLTAll();
KVCORE_EXPORT QString sZOLTAny();
KVCORE_EXPORT QString sZOLTNotApp();
KVCORE_EXPORT QString sZOLTNone();
KVCORE_EXPORT QString sZOLTUnknown();
KVCORE_EXPORT QString sZOLTOther();
KVCORE_EXPORT QString sZOLTDate();
KVCORE_EXPORT QString sZOLTTime();
KVCORE_EXPORT QString sZOLTYes();
KVCORE_EXPORT QString sZOLTNo();
// Lower case, like sZOLTOf and sZOLTTo, so it fits inside a phrase.
KVCORE_EXPORT QString sZOLTAnd();
KVCORE_EXPORT QString sZOLTGroupedBy();
KVCORE_EXPORT QString sZOLTMonth();
KVCORE_EXPORT QString sZOLTDay();
KVCORE_EXPORT QString sZOLTYear();
// The texts of the Edit functions stand in angle brackets, such as "< None >", which sets them
// apart from plain words like sZOLTNone.
KVCORE_EXPORT QString sZOLTNoneSelectedEdit();
KVCORE_EXPORT QString sZOLTNoneEdit();
KVCORE_EXPORT QString sZOLTAllEdit();
KVCORE_EXPORT QString sZOLTAnyEdit();
KVCORE_EXPORT QString sZOLTOtherEdit();
KVCORE_EXPORT QString sZOLTMultipleEdit();
KVCORE_EXPORT QString sZOLTQuestion();
KVCORE_EXPORT QString sZOLTProblem();
KVCORE_EXPORT QString sZOLTError();
KVCORE_EXPORT QString sZOLTSolution();
KVCORE_EXPORT QString sZOLTSuggestion();
KVCORE_EXPORT QString sZOLTExplanation();
// The text already ends in an exclamation mark, so callers need not add one.
KVCORE_EXPORT QString sZOLTWarning();
KVCORE_EXPORT QString sZOLTHint();
KVCORE_EXPORT QString sZOLTTip();
KVCORE_EXPORT QString sZOLTExample();
KVCORE_EXPORT QString sZOLTConfirmDelete();
KVCORE_EXPORT QString sZOLTConfirm();
KVCORE_EXPORT QString sZOLTNotification();
KVCORE_EXPORT QString sZOLTInformation();
KVCORE_EXPORT QString sZOLTClipboard();
KVCORE_EXPORT QString sZOLTPermissionDenied();
KVCORE_EXPORT QString sZOLTCAPSLOCKExplain();
KVCORE_EXPORT QString sZOLTCAPSLOCKOn();
KVCORE_EXPORT QString sZOLTDoNotHavePermission();
KVCORE_EXPORT QString sZOLTDeleteNoPermission();
// "Could not load %s", %s being the library's name.
KVCORE_EXPORT QString sZOLTCouldNotLoadDLL();
KVCORE_EXPORT QString sZOLTNoDefaultPrinter();
KVCORE_EXPORT QString sZOLTSystem();
