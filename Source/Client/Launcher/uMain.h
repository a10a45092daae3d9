#pragma once

#include "uZOLTServiceManagementFrame.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The service administrator's window: the two services of this workstation, named with its
// instance ID, on the service management frame.
class TfrmMain : public QWidget {
public:
    // Raises what the frame's Init raises (a program missing from the program folder).
    // HelpFile: the suite's help file in the program folder, empty when there is none.
    TfrmMain(const QString &InstanceID, const QString &HelpFile, QWidget *Parent = nullptr);
    ~TfrmMain() override;

    static constexpr int HelpContext = 1379;

    TfraZOLTServiceManagement *ServiceMan() const { return FServiceMan; }
    QLabel *InstanceLabel() const { return FInstanceLabel; }
    QPushButton *bbnClose() const { return FClose; }
    QPushButton *bbnHelp() const { return FHelp; }

    void bbnCloseClick();
    void bbnHelpClick();

private:
    QString FHelpFile;
    TfraZOLTServiceManagement *FServiceMan = nullptr;
    QLabel *FInstanceLabel = nullptr;
    QPushButton *FClose = nullptr;
    QPushButton *FHelp = nullptr;
};

// The table the window gives the frame.
QList<TZOLTServiceManagementService> KelvaSvcAdminServices();
