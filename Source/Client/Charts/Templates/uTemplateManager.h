#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExGrid.h"

#include <QString>

class QWidget;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// The templates manager: encounter templates (ChTemplt) searched by name (anywhere, in any letter
// case, taken literally) and active status. Every template opens in the structured template
// editor; Delete makes a template inactive. 86 and 87 search again.
class TfrmTemplateManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmTemplateManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmTemplateManager(TComponent *AOwner);
    ~TfrmTemplateManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    QString FocusedTemplateID() const;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowTemplateName = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString SearchedName(bool ShowAll) const;
};

// The navigator's "Templates".
class TTemplateManagerWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemExecuteIntf,
                                public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    TTemplateManagerWrapper();
    ~TTemplateManagerWrapper() override;
    void Execute(const QString &CustomStrData) override;
};

namespace uTemplateManager {
// The open manager to front, else a new MDI one managing.
void ManageTemplates(QWidget *ParentForm);
// After the "Templates" delete right and, with Verify, the question: the template is made
// inactive and message 87 sent.
bool DeleteTemplate(const QString &TemplateID, bool Verify, QWidget *Manager);
// The navigator's "Templates" and "Template Brokers" under the clinical libraries.
void RegisterItems();
} // namespace uTemplateManager

// The same as uTemplateManager::ManageTemplates.
void ManageTemplatesMDI(QWidget *ParentForm);
