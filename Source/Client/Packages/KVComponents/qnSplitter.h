#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QWidget>

enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// A splitter 9 pixels thick with a painted grip. It sits against an aligned control of its
// parent and drags that control's edge.
class KVCOMPONENTS_EXPORT TqnSplitter : public QWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TqnSplitter, TControl)

public:
    explicit TqnSplitter(TComponent *owner = nullptr);
    ~TqnSplitter() override;

    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value) { FBeveled = value; }
    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool value) { FAutoSnap = value; }
    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = value; }

    // Where the grip goes along the splitter: start and length; an empty range when there is
    // none.
    std::pair<int, int> GripRange() const;
    // The control whose edge the splitter drags; nullptr when none touches it.
    TControl *FindControl() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool Horizontal() const;
    void KeepThickness();

    bool FBeveled = false;
    bool FAutoSnap = false;
    int FMinSize = 30;
    TControl *FDragging = nullptr;
    QPoint FDownAt;
    int FStartSize = 0;
};

namespace qnSplitter {
KVCOMPONENTS_EXPORT void Register();
} // namespace qnSplitter
