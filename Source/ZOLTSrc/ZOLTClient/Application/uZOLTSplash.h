#pragma once

#include "KVLibGlobal.h"

#include <QFrame>
#include <QWidget>

class QLabel;
class TKelLabelList;

// The start-up window: a notice, the logo, the application's name and the four start-up
// steps, the current one highlighted. The globals advance it while they initialise.
class KVLIB_EXPORT TfrmZOLTSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmZOLTSplash(QWidget *Parent = nullptr);
    ~TfrmZOLTSplash() override;

    // Highlights the next step, and none once past the last, and paints at once.
    void IncSplashList();
    // The highlighted step counted from 0: the step count when none is highlighted.
    int SelectedItem() const { return FSelectedItem; }
    // The caption of the highlighted step; empty when none is.
    QString SelectedCaption() const;

    QFrame *pnlMain = nullptr;
    QLabel *lblNotice = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblAppName = nullptr;
    TKelLabelList *lstSteps = nullptr;

private:
    void ShowSelected();

    int FSelectedItem = 0;
};
