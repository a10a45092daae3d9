/*
 * Answers an editor's callback through optional functions and gives the editor interfaces and
 * their wrapper base their destructors. A header or footer function fills only the left text; the
 * centre and right texts stay as the caller passed them, and an unset function changes nothing.
 */
#include "uZOLTObjectInclude.h"

IZOLTObjectEditorCallback::~IZOLTObjectEditorCallback() = default;

IZOLTObjectEditorPlugInIntf::~IZOLTObjectEditorPlugInIntf() = default;

TZOLTObjectEditorCallbackEvents::TZOLTObjectEditorCallbackEvents() = default;

TZOLTObjectEditorCallbackEvents::~TZOLTObjectEditorCallbackEvents() = default;

void TZOLTObjectEditorCallbackEvents::GetHeader(TObject *, int, int, QString &LeftSide, QString &,
                                                QString &) {
    if (OnHeaderText)
        LeftSide = OnHeaderText();
}

void TZOLTObjectEditorCallbackEvents::GetFooter(TObject *, int, int, QString &LeftSide, QString &,
                                                QString &) {
    if (OnFooterText)
        LeftSide = OnFooterText();
}

void TZOLTObjectEditorCallbackEvents::OnModified(TObject *) {
    if (OnChange)
        OnChange();
}

TZOLTObjectEditorPlugInWrapper::TZOLTObjectEditorPlugInWrapper() = default;

TZOLTObjectEditorPlugInWrapper::~TZOLTObjectEditorPlugInWrapper() = default;
