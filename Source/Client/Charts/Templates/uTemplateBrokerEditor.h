#pragma once

#include <QString>

class QWidget;

namespace uTemplateBrokerEditor {
// A new broker in its editor.
bool AddTemplateBroker(QWidget *ParentForm);
// A system broker is refused (the server is asked each time); else the broker's editor.
bool EditTemplateBroker(const QString &TemplateBrokerID, QWidget *ParentForm);
} // namespace uTemplateBrokerEditor
