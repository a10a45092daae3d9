#pragma once

#include <QWidget>

class QLabel;

// The window the service shows when it runs as a program for testing rather than as the
// user's daemon.
class TfrmMain : public QWidget {
public:
    // HelpFile: the suite's help file in the program folder, empty when there is none.
    TfrmMain(const QString &InstanceID, const QString &HelpFile, QWidget *Parent = nullptr);
    ~TfrmMain() override;

    static constexpr int HelpContext = 1379;

    QLabel *InstanceLabel() const { return FInstanceLabel; }
    QLabel *HelpLink() const { return FHelpLink; }

private:
    QLabel *FInstanceLabel = nullptr;
    QLabel *FHelpLink = nullptr;
};
