#pragma once

#include "KVLibGlobal.h"
#include "uZOLTRichViewGlobals.h"

#include "RTL/Components.h"

#include <QString>

class QWidget;
class TdatZOLTSpellCheckRichview;
class TRichViewEdit;

enum class TRVAFileOperation { rvafoOpen, rvafoSave, rvafoExport, rvafoInsert };

// The edit actions other modules' rich-text editors attach to: the action panel's settings,
// the Office import and the spell module the descendant provides.
class KVLIB_EXPORT TdatZOLTRichViewEditActions : public TComponent {
    KV_CLASS(TdatZOLTRichViewEditActions, TComponent)

public:
    explicit TdatZOLTRichViewEditActions(TComponent *AOwner);
    ~TdatZOLTRichViewEditActions() override;
    // Asks NeedSpellCheckRichView for the spell module (after construction: the call is virtual).
    virtual void AfterConstruction();

    // The default control of the panel and the spell module's editor.
    void SetActiveRichView(TRichViewEdit *RV);
    // Checks the panel's default control, the dialog belonging to its top-most form.
    void SpellCheck();
    // The spell module's verdict; every word passes without one.
    bool WordAcceptable(const QString &aWord) const;
    // The panel's custom file operation: an open through a custom filter (index above 0) is
    // imported with Office converter (index - 1) and answers true; others are the panel's.
    bool CustomFileOperation(TRVAFileOperation Operation, const QString &FileName, int FilterIndex,
                             TRichViewEdit *Editor);

    TdatZOLTSpellCheckRichview *SpellModule() const { return FSpellCheck; }

    TRVActionPanelSettings rcpMain;

protected:
    virtual TdatZOLTSpellCheckRichview *NeedSpellCheckRichView();

private:
    TdatZOLTSpellCheckRichview *FSpellCheck = nullptr;
};
