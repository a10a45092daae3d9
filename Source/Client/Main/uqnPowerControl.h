#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Tells the program about suspend and resume. The system's power messages of the original
// platform have no counterpart here, so nothing calls the four operations but a caller of our
// own; each does nothing while the component is disabled.
class TqnPowerControl : public QObject {
    Q_OBJECT

public:
    explicit TqnPowerControl(QObject *Owner = nullptr);
    ~TqnPowerControl() override;

    QString Version() const { return QStringLiteral("1.0"); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

    // True when the suspend may go ahead (no handler denied it).
    bool QuerySuspend();
    void Suspend();
    void ResumeSuspend();
    void ResumeCritical();

    std::function<void(QObject *Sender, bool &DenySuspend)> OnQuerySuspend;
    std::function<void(QObject *Sender)> OnSuspend;
    std::function<void(QObject *Sender)> OnResumeSuspend;
    std::function<void(QObject *Sender)> OnResumeCritical;

private:
    bool FEnabled = true;
};
