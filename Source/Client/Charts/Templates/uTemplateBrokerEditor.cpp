#include "uTemplateBrokerEditor.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateSvcClient.h"

// The editor window itself is still to come: until then neither opens one.
bool uTemplateBrokerEditor::AddTemplateBroker(QWidget *) {
    return false;
}

bool uTemplateBrokerEditor::EditTemplateBroker(const QString &TemplateBrokerID, QWidget *) {
    if (TTemplateSvcClient::TemplateBrokerIsSystemBroker(TemplateBrokerID)) {
        uTemplateBrokerManager::ShowSystemBrokerRefusal();
        return false;
    }
    return false;
}
