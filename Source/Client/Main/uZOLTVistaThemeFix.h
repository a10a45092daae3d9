#pragma once

#include <QObject>

class QWidget;

// Repaints forms whose controls lose their drawing after a theme change. Only themed Windows
// needs it; here the owner is remembered and nothing else happens.
class TZOLTVistaThemeFix : public QObject {
    Q_OBJECT

public:
    explicit TZOLTVistaThemeFix(QWidget *Owner);
    ~TZOLTVistaThemeFix() override;

    bool RepaintAll() const { return FRepaintAll; }
    void SetRepaintAll(bool Value) { FRepaintAll = Value; }
    // False on this system: no repaint is ever needed.
    static bool Active();

private:
    bool FRepaintAll = true;
};
