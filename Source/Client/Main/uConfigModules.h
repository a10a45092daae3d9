#pragma once

#include "uZOLTConfigureInclude.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDataSource;
class TMemDataSet;
class TZOLTModuleList;
class TdxDBGrid;

// The administration panel "Loaded Modules": the workstation's persisted module list, edited in
// a table until the configure window's OK calls Save. The list takes effect at the next start.
class TfrmZOLTConfigModules : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConfigModules, TfrmZOLTConfigurePanel)

public:
    // AModules is the stored list (nil takes the persisted configuration's); AProgramFolder,
    // ending in "/", where the files are looked for (empty: the running program's folder).
    explicit TfrmZOLTConfigModules(TComponent *AOwner, TZOLTModuleList *AModules = nullptr,
                                   const QString &AProgramFolder = QString());
    ~TfrmZOLTConfigModules() override;

    // The table's names, in its order, into the stored list.
    void DoSave() override;

    void LoadModules();
    // The files as the open dialog returned them (full paths), in its order.
    void AddModules(const QStringList &Files);
    void UpdateControls();
    void bbnAddClick();
    void bbnRemoveClick();

    // The upper-cased file name may be added; every name here.
    virtual bool IsModuleAllowed(const QString &UpperFileName);

    const QString &ProgramFolder() const { return FProgramFolder; }
    // The table's names in its order.
    QStringList ModuleNames() const;

    TMemDataSet *memModules = nullptr;
    TDataSource *dsrModules = nullptr;
    TdxDBGrid *grdModules = nullptr;
    QLabel *lblNoModules = nullptr;
    QLabel *lblRestart = nullptr;
    QToolBar *tbrConfigurePlugins = nullptr;
    QMenu *popModules = nullptr;
    QAction *bbnAdd = nullptr;
    QAction *bbnRemove = nullptr;

protected:
    // The open-file dialog; empty when cancelled.
    virtual QStringList SelectModuleFiles();

private:
    TZOLTModuleList *Modules() const;
    void Problem(const QString &Text);

    TZOLTModuleList *FModules = nullptr;
    QString FProgramFolder;
    // Upper-cased names of listed files the folder lacks.
    QSet<QString> FMissing;
};

// The product's panel: the program's own file and the two shared libraries are the core and
// may not be listed as modules.
class TfrmConfigModules : public TfrmZOLTConfigModules {
    Q_OBJECT
    KV_CLASS(TfrmConfigModules, TfrmZOLTConfigModules)

public:
    using TfrmZOLTConfigModules::TfrmZOLTConfigModules;
    ~TfrmConfigModules() override;

    bool IsModuleAllowed(const QString &UpperFileName) override;
    // The file names refused, as they are installed.
    static QStringList CoreFileNames();
};
