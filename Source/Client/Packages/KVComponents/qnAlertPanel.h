#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QFont>
#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TCustomImageList;
class TqnAlertPanel;

using TqnAlertExpand = std::function<void(TObject *sender, int newHeight)>;

// One alert line: a rounded box with a 16 x 16 image and one line of text. Its widgets are
// children of the panel and go with the alert.
class KVCOMPONENTS_EXPORT TqnAlert : public TObject {
public:
    explicit TqnAlert(TqnAlertPanel *master);
    ~TqnAlert() override;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    QString Caption() const;
    void SetCaption(const QString &value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    QFont Font() const;
    void SetFont(const QFont &value);

    QWidget *Shape() const { return FShape; }
    QLabel *Label() const { return FLabel; }
    QLabel *Image() const { return FImage; }

private:
    QWidget *FShape;
    QLabel *FLabel;
    QLabel *FImage;
    int FImageIndex = -1;
    TColor FColor;
    TqnAlertPanel *FMaster;
};

// Short alert lines in two columns; the panel grows to fit them and tells OnExpand.
class KVCOMPONENTS_EXPORT TqnAlertPanel : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TqnAlertPanel, TControl)

public:
    explicit TqnAlertPanel(TComponent *owner = nullptr);
    ~TqnAlertPanel() override;

    // The caller sets Caption, ImageIndex and, if wanted, Color and Font.
    TqnAlert *AddAlert();
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    void UpdateAlerts();

    int AlertCount() const { return int(FAlerts.size()); }
    TqnAlert *Alerts(int index) const { return FAlerts.at(std::size_t(index)).get(); }
    // Not owned; cleared when the list goes.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    TColor DefaultAlertColor() const { return FDefaultAlertColor; }
    void SetDefaultAlertColor(TColor value) { FDefaultAlertColor = value; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    // How many times the alerts were laid out.
    int LayoutCount() const { return FLayoutCount; }

    TqnAlertExpand OnExpand;

protected:
    void Notification(TComponent *component, TOperation operation) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool FUpdating = false;
    std::vector<std::unique_ptr<TqnAlert>> FAlerts;
    TCustomImageList *FImages = nullptr;
    TColor FDefaultAlertColor;
    int FUpdDepth = 0;
    int FBorderWidth = 0;
    int FLayoutCount = 0;
};

namespace qnAlertPanel {
KVCOMPONENTS_EXPORT void Register();
} // namespace qnAlertPanel
