#pragma once

#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TUnitParseCache;
class TdxDBGrid;

// "Update Vital Values": brings the stored values of the chosen numeric vitals into the form
// their unit's parse script gives now. Each stored text is parsed; a number that reads other
// than the text replaces it (and its number), one transaction per reading; test only lists
// what would change and changes nothing. OK runs a pass over the chosen readings and leaves
// the dialog open with its messages. Values of the same text are parsed once and rewritten
// together.
class TfrmAdminToolsVitalValuesUpdate : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmAdminToolsVitalValuesUpdate, TfrmZOLTChoice)

public:
    explicit TfrmAdminToolsVitalValuesUpdate(TComponent *AOwner);
    ~TfrmAdminToolsVitalValuesUpdate() override;

    // The active numeric vitals that have a unit, read once as the window opens.
    void LoadReadings();
    // One pass over the chosen readings in list order; a reading whose unit has no parse
    // script gets its line and the pass goes on. Ends with "Complete!".
    void RunUpdate();
    // One reading's values: checked, parsed, listed and (unless TestOnly) written.
    void UpdateVitalValues(const QString &ReadDefinitionID, const QString &ReadName, bool TestOnly,
                           const QString &ParseScript, const QString &UnitID);
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    void UpdateActions();
    // The messages' lines.
    QStringList Messages() const;

    QLabel *lblNote = nullptr;
    QToolBar *barSelect = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *itmSelectNone = nullptr;
    QAction *itmInvertSelection = nullptr;
    QMenu *mnuSelect = nullptr;
    TdxDBGrid *grdReadings = nullptr;
    QLabel *lblNoReadings = nullptr;
    QCheckBox *chkTestOnly = nullptr;
    QPlainTextEdit *memMessages = nullptr;
    QLabel *lblProgress = nullptr;
    // ReadName, ReadDefinitionID, Selected, UnitID, ParseScript.
    TClientDataSet *memReadings = nullptr;
    TDataSource *dsrReadings = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetSelection(const std::function<bool(bool)> &Selected);
    void AddMessage(const QString &Line);
    void SetRunning(bool Running);

    std::unique_ptr<TUnitParseCache> FParseCache;
};

// The admin tools' "Update Vital Values": the dialog, application-modal and centred.
class TVitalValuesUpdateWrapper : public TZOLTInterfacedObject,
                                  public IZOLTPlugInItemIntf,
                                  public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
