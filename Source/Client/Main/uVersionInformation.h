#pragma once

#include "uZOLTChoice.h"

#include <QString>
#include <QStringList>

class QLabel;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;

// Every plug-in file the program has loaded, with its version, date and folder, and the
// database version of the connected server.
class TfrmZOLTVersionInformation : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTVersionInformation, TfrmZOLTChoice)

public:
    explicit TfrmZOLTVersionInformation(TComponent *AOwner);
    ~TfrmZOLTVersionInformation() override;

    // Keeps AFiles (full paths), loads, centres over ParentForm and shows.
    void Open(const QStringList &AFiles, QWidget *ParentForm);
    virtual void LoadVersions();

    QStringList Files;
    QLabel *lblDBVer = nullptr;
    QLabel *txtDBVer = nullptr;
    TMemDataSet *memFiles = nullptr;
    TDataSource *dsrFiles = nullptr;
    TdxDBGrid *grdFiles = nullptr;

protected:
    // The server's database version, asked only while a connection is set; empty without one.
    virtual QString DatabaseVersion();
};

// The product's window.
class TfrmVersionInformation : public TfrmZOLTVersionInformation {
    Q_OBJECT
    KV_CLASS(TfrmVersionInformation, TfrmZOLTVersionInformation)

public:
    explicit TfrmVersionInformation(TComponent *AOwner);
    ~TfrmVersionInformation() override;
};

// The plug-in manager's files in load order, full paths.
QStringList LoadedPlugInFiles();
// What the menu item and the status bar's version panel do.
TfrmVersionInformation *OpenVersionInformation();
